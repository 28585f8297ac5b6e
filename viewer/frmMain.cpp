// SPDX-License-Identifier: GPL-2.0-or-later
// Construction of the main window, its menus, its buttons and its unload.

#include "frmMain.h"

#include "BusyPointer.h"
#include "Captions.h"
#include "CollectionTab.h"
#include "DataControl.h"
#include "DataControlBar.h"
#include "Dialogs.h"
#include "HelpViewer.h"
#include "RichTextView.h"
#include "TabRelayout.h"
#include "Twips.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyleOptionButton>
#include <QTabWidget>

#include <utility>

using namespace Qt::StringLiterals;
using platform::DataControl;
using platform::Dialogs;
namespace Twips = platform::Twips;

namespace {
// The row's captions are long for their buttons: like the classic command button, the caption
// wraps onto a second line instead of being cut off.
class WrappingButton : public QPushButton
{
public:
    explicit WrappingButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
    {
        setProperty("captionWraps", true);
    }

    // The height the whole caption needs, wrapped at the given width, in the button's own font.
    int heightFor(int width) const
    {
        QStyleOptionButton option;
        initStyleOption(&option);
        const QRect room = roomIn(QRect(0, 0, width, 1 << 16), option);
        return QFontMetrics(font()).boundingRect(room, Flags, text()).height() + 2 + 2 * frame(option);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString caption = option.text;
        option.text.clear();
        style()->drawControl(QStyle::CE_PushButton, &option, &p, this);
        const QRect room = roomIn(rect(), option);
        // A caption that needs more lines than the button holds gets a smaller type.
        QFont f = font();
        while (f.pointSizeF() > 6 &&
               QFontMetrics(f).boundingRect(room, Flags, caption).height() > room.height())
            f.setPointSizeF(f.pointSizeF() - 0.5);
        p.setFont(f);
        style()->drawItemText(&p, room, Flags, palette(), isEnabled(), caption, QPalette::ButtonText);
    }

private:
    static constexpr int Flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    int frame(const QStyleOptionButton& option) const
    {
        return style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    }
    QRect roomIn(const QRect& r, const QStyleOptionButton& option) const
    {
        const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this) / 2 + 1;
        return r.adjusted(margin, 1, -margin, -1);
    }
};

// Translated where the buttons are made: a translation is loaded after these are.
const char* const ButtonCaptions[viewer::ButtonCount] = {
    QT_TRANSLATE_NOOP("frmMain", "&Find Text"),
    QT_TRANSLATE_NOOP("frmMain", "Advanced &Search"),
    QT_TRANSLATE_NOOP("frmMain", "Show &Previous Found Page"),
    QT_TRANSLATE_NOOP("frmMain", "Show &Next Found Page"),
    QT_TRANSLATE_NOOP("frmMain", "Show &All Adjacent Pages (Reset)"),
    QT_TRANSLATE_NOOP("frmMain", "View Study &Note"),
};
} // namespace

int frmMain::buttonRowHeightFor(int width) const
{
    // The row as drawn, unless a caption wrapped at that width needs more lines than it holds in
    // the button's own font: then as high as the highest caption needs, so that none is cut.
    int height = 0;
    for (const QPushButton* b : m_cmdMain)
        height = std::max(height, static_cast<const WrappingButton*>(b)->heightFor(width));
    return height;
}

frmMain::frmMain(modMain::State& state, QWidget* parent) : QMainWindow(parent), m_state(state)
{
    setObjectName(u"frmMain"_s);
    setWindowTitle(tr("Orvani Search for Windows 95"));
    setAccessibleName(tr("Orvani Search"));
    buildControls();
    buildMenus();
    for (QPushButton* b : m_cmdMain)
        b->setText(viewer::KeepingMenuLetters(b->text(), menuBar()->actions()));
    buildShortcuts();
    buildPopupMenu();
    enableRegisteredCommands();

    // The window's own checks keep it at least 1000 x 1000 twips; the layout's minimum would
    // stop that check from ever seeing a smaller size.
    if (layout())
        layout()->setSizeConstraint(QLayout::SetNoConstraint);

    modMain::FoundCommands found;
    found.currentTab = [this] { return m_tabMain->currentIndex(); };
    found.enableFoundCommands = [this](bool enabled) {
        using modMain::at;
        const std::pair<modMain::MainButton, modMain::SearchItem> pairs[] = {
            {modMain::MainButton::PreviousFound, modMain::SearchItem::FindPrevious},
            {modMain::MainButton::NextFound, modMain::SearchItem::FindNext},
            {modMain::MainButton::Reset, modMain::SearchItem::ShowAll}};
        for (const auto& [b, item] : pairs) {
            m_cmdMain[at(b)]->setEnabled(enabled);
            m_mnuSearch[at(item)]->setEnabled(enabled);
        }
    };
    found.enableMakeIndex = [this](bool enabled) { m_mnuTool[0]->setEnabled(enabled); };
    m_state.RegisterFoundCommands(found);
    m_state.setMainWindow(this);
}

frmMain::~frmMain()
{
    m_state.RegisterFoundCommands({});
    if (m_state.mainWindow() == this)
        m_state.setMainWindow(nullptr);
    // Nobody is asked anything while the window goes.
    m_quietUnload = true;
    // The tabs' stores write a pending note back from the note boxes when they go, so they
    // go while the boxes still exist.
    for (viewer::CollectionTab*& t : m_tabs)
        delete std::exchange(t, nullptr);
}

platform::RichTextView* frmMain::txtholytext(int i) const
{
    return tab(i).pageView();
}

QPlainTextEdit* frmMain::txtNote(int i) const
{
    return tab(i).noteBox();
}

platform::DataControl& frmMain::data(int i) const
{
    return tab(i).pages();
}

platform::DataControl& frmMain::note(int i) const
{
    return tab(i).notes();
}

platform::DataControlBar* frmMain::dataBar(int i) const
{
    return tab(i).bar();
}

void frmMain::buildControls()
{
    m_client = new QWidget(this);
    m_client->setObjectName(u"client"_s);
    setCentralWidget(m_client);

    m_tabMain = new QTabWidget(m_client);
    m_tabMain->setObjectName(u"tabMain"_s);
    m_tabMain->setAccessibleName(tr("Collections"));
    for (int i = 0; i < N; ++i) {
        auto* page = new QWidget;
        page->setObjectName(u"tabPage_%1"_s.arg(i));
        m_tabMain->addTab(page, modMain::TabCaption[i]);
    }
    m_tabMain->hide(); // until the first layout
    new viewer::TabRelayout(m_tabMain);

    // Never lower than the caption's font needs; the layout widens it for its longest caption.
    const int barWidth = Twips::toPixelsX(viewer::DataControlWidth);
    const int barHeight = std::max(Twips::toPixelsY(viewer::DataControlHeight), fontMetrics().height() + 6);
    viewer::CollectionTab::Frame frame;
    frame.pageViewsHeld = [this] { return m_pageViewHolds > 0; };
    frame.quiet = [this] { return m_quietUnload; };
    frame.unloaded = [this] { return m_unloaded; };
    frame.askAboutNote = [this](const QString& question) { return askAboutNote(question); };
    for (int i = 0; i < N; ++i) {
        auto* tab = new viewer::CollectionTab(i, m_state, m_tabMain, QSize(barWidth, barHeight), frame, this);
        m_tabs[std::size_t(i)] = tab;
        DataControl* data = &tab->pages();
        // The found pages of a query are counted after its first is shown.
        connect(data, &DataControl::recordCountKnown, this, [this, i] {
            if (m_tabMain->currentIndex() == i) {
                showFoundPlace();
                describePlace();
            }
        });
        connect(data, &DataControl::validate, this, [this, i] { data_Validate(i); });
        connect(data, &DataControl::reposition, this, [this, i](int) { data_Reposition(i); });
    }

    m_pnlPage = new QLabel(m_tabMain);
    m_pnlPage->setObjectName(u"pnlPage"_s);
    // No accessible name: a screen reader reads the caption itself.
    m_pnlPage->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_pnlPage->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pnlPage->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_pnlPage->setFocusPolicy(Qt::TabFocus);
    m_pnlPage->resize(m_pnlPage->width(), Twips::toPixelsY(viewer::PageCaptionHeight));

    const int buttonHeight = Twips::toPixelsY(500);
    for (int k = 0; k < viewer::ButtonCount; ++k) {
        const QString caption = tr(ButtonCaptions[k]);
        auto* b = new WrappingButton(caption, m_client);
        b->setToolTip(viewer::WithoutMnemonic(caption));
        b->setObjectName(u"cmdMain_%1"_s.arg(k));
        b->setAccessibleName(viewer::WithoutMnemonic(caption));
        b->setAutoDefault(false);
        b->resize(b->width(), buttonHeight);
        connect(b, &QPushButton::clicked, this, [this, k] { cmdMain_Click(k); });
        m_cmdMain[k] = b;
    }

    m_statMain = statusBar();
    m_statMain->setObjectName(u"statMain"_s);
    m_statMain->setAccessibleName(tr("Status"));
    m_statMain->setSizeGripEnabled(false);
    // A widget, not a status message, so that the tips of the menus do not wipe it out.
    m_statText = new QLabel(tr("Orvani Search"), m_statMain);
    m_statText->setObjectName(u"statMainText"_s);
    m_statMain->addWidget(m_statText, 1);
    m_statFound = new QLabel(m_statMain);
    m_statFound->setObjectName(u"statFoundPlace"_s);
    m_statMain->addPermanentWidget(m_statFound);

    connect(m_tabMain, &QTabWidget::currentChanged, this, &frmMain::onTabChanged);
}

void frmMain::buildMenus()
{
    struct Item {
        QString caption;
        QKeySequence keys;
    };
    const auto fill = [this](const QString& title, const QString& name, const QList<Item>& items,
                             QAction** out) {
        QMenu* menu = menuBar()->addMenu(title);
        menu->setObjectName(name + u"Menu"_s);
        for (int k = 0; k < items.size(); ++k) {
            QAction* a = nullptr;
            if (items[k].caption == u"-"_s) {
                a = menu->addSeparator();
            } else {
                a = menu->addAction(items[k].caption);
                a->setShortcut(items[k].keys);
            }
            a->setObjectName(u"%1_%2"_s.arg(name).arg(k));
            out[k] = a;
        }
    };
    const QKeySequence none;
    const auto ctrl = [](Qt::Key key) { return QKeySequence(Qt::CTRL | key); };

    fill(tr("&File"), u"mnuFile"_s,
         {{tr("&Print"), ctrl(Qt::Key_P)},
          {u"-"_s, none},
          {tr("&Export to Text File"), none},
          {u"-"_s, none},
          {tr("E&xit"), ctrl(Qt::Key_X)}},
         m_mnuFile.data());
    fill(tr("&Edit"), u"mnuEdit"_s, {{tr("&Copy"), ctrl(Qt::Key_C)}}, m_mnuEdit.data());
    fill(tr("&Search"), u"mnuSearch"_s,
         {{tr("&Search (Query) for many pages"), ctrl(Qt::Key_S)},
          {tr("Find P&revious"), ctrl(Qt::Key_R)},
          {tr("Find &Next"), ctrl(Qt::Key_N)},
          {tr("Show &All Adjacent Pages"), ctrl(Qt::Key_A)},
          {u"-"_s, none},
          {tr("&Find text on current page only"), none},
          {tr("&Find text on any one page"), ctrl(Qt::Key_F)},
          {u"-"_s, none},
          {tr("Find text in your &notes"), ctrl(Qt::Key_Y)}},
         m_mnuSearch.data());
    fill(tr("&Tools"), u"mnuTool"_s,
         {{tr("Make &Index"), ctrl(Qt::Key_I)}, {tr("&Options (Color/Size etc..)"), ctrl(Qt::Key_O)}},
         m_mnuTool.data());
    fill(tr("&Help"), u"mnuHelp"_s, {{tr("&Contents"), none}, {u"-"_s, none}, {tr("&About"), none}},
         m_mnuHelp.data());
    buildHistoryCommands();
    buildBookmarkCommands();
    buildZoomCommands();
    // The menus added after the system's own stand before Help, which stays last.
    if (QMenu* help = m_mnuHelp[0] ? qobject_cast<QMenu*>(m_mnuHelp[0]->parent()) : nullptr) {
        menuBar()->removeAction(help->menuAction());
        menuBar()->addAction(help->menuAction());
    }

    wireMenus();
}

void frmMain::buildShortcuts()
{
    const QKeySequence keys[4] = {
        QKeySequence(Qt::ALT | Qt::Key_Home), QKeySequence(Qt::ALT | Qt::Key_PageUp),
        QKeySequence(Qt::ALT | Qt::Key_PageDown), QKeySequence(Qt::ALT | Qt::Key_End)};
    const QString names[4] = {tr("First page"), tr("Previous page"), tr("Next page"), tr("Last page")};
    for (int k = 0; k < 4; ++k) {
        auto* a = new QAction(names[k], this);
        a->setObjectName(u"navigation_%1"_s.arg(k));
        a->setShortcut(keys[k]);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, [this, k] {
            const int t = m_tabMain->currentIndex();
            if (t < 0 || !m_state.DbLoaded(t))
                return;
            platform::DataControlBar* bar = dataBar(t);
            switch (k) {
            case 0:
                bar->moveFirst();
                break;
            case 1:
                bar->movePrevious();
                markPlainMove();
                break;
            case 2:
                bar->moveNext();
                markPlainMove();
                break;
            default:
                bar->moveLast();
                break;
            }
        });
        m_navigation[k] = a;
    }
    const auto text = [&keys](int k) { return keys[k].toString(QKeySequence::NativeText); };
    for (viewer::CollectionTab* tab : m_tabs)
        tab->bar()->setShortcutTexts(text(0), text(1), text(2), text(3));
}

QString frmMain::foundPlaceText() const
{
    return m_statFound->text();
}

void frmMain::showFoundPlace()
{
    const int t = m_tabMain->currentIndex();
    QString text;
    if (t >= 0 && m_state.FoundMode(t) && m_state.DbLoaded(t)) {
        const platform::Recordset& rs = data(t).recordset();
        if (!rs.hasCurrent())
            text.clear();
        else if (!rs.recordCountKnown())
            text = tr("Found page %1, counting the found pages").arg(rs.absolutePosition() + 1);
        else
            text = tr("Found page %1 of %2").arg(rs.absolutePosition() + 1).arg(rs.recordCount());
    }
    m_statFound->setText(text);
    m_statFound->setAccessibleName(text);
}

QString frmMain::statMainText() const
{
    return m_statText->text();
}

void frmMain::SetBusyPointer(bool busy)
{
    platform::SetBusyPointer(busy);
}

QRect frmMain::geometryTwips() const
{
    // The form RestoreMainWindow gives back at the next start.
    return modMain::WindowTwips(this);
}

void frmMain::Unload(bool quiet)
{
    if (m_unloaded)
        return;
    if (m_askingNote) {
        // Closing the stores now would pull them from under the write that asks. The question
        // takes its default (keep both notes), and the unload follows once that write is over.
        m_unloadWaits = true;
        m_quietUnload = m_quietUnload || quiet;
        Dialogs::closeOpenMessage();
        return;
    }
    m_unloaded = true;
    m_quietUnload = quiet;
    keepLastPlaces();
    // Every note the user typed reaches its store file before the program ends.
    for (viewer::CollectionTab* tab : m_tabs)
        tab->closeNotes();
    modMain::ShutDown(m_state, this, geometryTwips());
    hide();
    QCoreApplication::quit();
    // The end that cannot wait (a logout, SIGTERM): quit asks every window, and a dialog that
    // keeps itself open would keep the program running; exit leaves every event loop.
    if (quiet)
        QCoreApplication::exit(0);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // The unload cannot be cancelled; it may only have to wait for the write of a note.
    Unload();
    if (!m_unloaded) {
        event->ignore();
        return;
    }
    event->accept();
}
