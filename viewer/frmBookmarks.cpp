/*
 * Lists the reader's bookmarks in a single modeless tool window and opens, renames or deletes the
 * chosen one. Show makes the window or reuses the open one, then Refill copies the host's store
 * into the list, so a list row is also an index into the store. Buttons, double clicks and keys
 * all pass through cmdBookmarks_Click, whose guard m_press runs press and holds back any close
 * until it is over. After a rename or a deletion the list is refilled and the host is told through
 * its changed callback.
 */
#include "frmBookmarks.h"

#include "Bookmarks.h"
#include "Captions.h"
#include "DialogParts.h"
#include "Dialogs.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>

using namespace Qt::StringLiterals;
using platform::Dialogs;

namespace {
platform::SingleDialog<frmBookmarks> theWindow;

// Translated where they are shown: a translation is loaded after these are made.
const char* const Caption = QT_TRANSLATE_NOOP("frmBookmarks", "Bookmarks");
const char* const ListHelp =
    QT_TRANSLATE_NOOP("frmBookmarks", "Your bookmarks: Enter or a double click opens one");
const char* const NameHelp = QT_TRANSLATE_NOOP("frmBookmarks", "Type a new name, then press Rename");
// The order follows the Button enum, as in ButtonHelp and m_cmd: index 1 is Rename in each, and
// its object name is cmdBookmarks_1. A new button must take the same place in all of them.
const char* const ButtonCaptions[frmBookmarks::ButtonCount] = {
    QT_TRANSLATE_NOOP("frmBookmarks", "&Open"), QT_TRANSLATE_NOOP("frmBookmarks", "&Rename"),
    QT_TRANSLATE_NOOP("frmBookmarks", "&Delete"), QT_TRANSLATE_NOOP("frmBookmarks", "&Close")};
const char* const ButtonHelp[frmBookmarks::ButtonCount] = {
    QT_TRANSLATE_NOOP("frmBookmarks", "Shows the page of the bookmark chosen"),
    QT_TRANSLATE_NOOP("frmBookmarks", "Gives the bookmark chosen the name typed"),
    QT_TRANSLATE_NOOP("frmBookmarks", "Deletes the bookmark chosen"),
    QT_TRANSLATE_NOOP("frmBookmarks", "Closes this window")};
} // namespace

frmBookmarks* frmBookmarks::instance()
{
    return theWindow.get();
}

// While a window is open, the host and parent passed in go unused: the window keeps those it was
// made with. The caller does not own the result, since the window deletes itself when closed.
frmBookmarks* frmBookmarks::Show(Host host, QWidget* parent)
{
    frmBookmarks* w = theWindow.get();
    if (!w)
        w = new frmBookmarks(std::move(host), parent);
    // Also for a window already open, so bookmarks added since then appear; the choice goes back
    // to the first row.
    w->Refill(0);
    theWindow.raise(true);
    w->m_list->setFocus(Qt::OtherFocusReason);
    return w;
}

frmBookmarks::frmBookmarks(Host host, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_host(std::move(host))
{
    // Set here rather than in Show, so that instance() also finds a window made directly through
    // the public constructor.
    theWindow.set(this);
    setObjectName(u"frmBookmarks"_s);
    // Closing destroys the window, and the destructor then takes it out of theWindow, so the next
    // Show starts with a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(tr(Caption));
    setAccessibleName(tr(Caption));

    auto* grid = new QGridLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(u"lstBookmarks"_s);
    m_list->setAccessibleName(tr("Bookmarks"));
    m_list->installEventFilter(this);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { cmdBookmarks_Click(Open); });
    // Puts the chosen bookmark's name in the box, ready to edit. Row -1 comes when the list loses
    // its current row, as when it is cleared, and empties the box.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        const auto& items = m_host.store->items();
        m_name->setText(row >= 0 && row < int(items.size()) ? items[std::size_t(row)].name : QString());
    });
    grid->addWidget(m_list, 0, 0, 1, 2);

    m_lblName = new QLabel(tr("&Name:"), this);
    m_lblName->setObjectName(u"lblBookmarkName"_s);
    m_name = new QLineEdit(this);
    m_name->setObjectName(u"txtBookmarkName"_s);
    m_name->setAccessibleName(tr("Name"));
    m_name->installEventFilter(this);
    m_lblName->setBuddy(m_name);
    grid->addWidget(m_lblName, 1, 0);
    grid->addWidget(m_name, 1, 1);

    auto* buttons = new QVBoxLayout;
    for (int k = 0; k < ButtonCount; ++k) {
        const QString caption = tr(ButtonCaptions[k]);
        auto* b = new QPushButton(caption, this);
        b->setObjectName(u"cmdBookmarks_%1"_s.arg(k));
        b->setAccessibleName(viewer::WithoutMnemonic(caption));
        // Push buttons in a dialog are auto-default, and one with the focus would take Enter over
        // from Open, the default set below.
        b->setAutoDefault(false);
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, k] { cmdBookmarks_Click(k); });
        buttons->addWidget(b);
        m_cmd[std::size_t(k)] = b;
    }
    buttons->addStretch();
    m_cmd[Open]->setDefault(true);
    grid->addLayout(buttons, 0, 2, 2, 1);

    const platform::HelpLine help = platform::AddHelpLine(this, u"help"_s, tr("Status"), tr(ListHelp));
    m_helpLine = help.text;
    grid->addWidget(help.bar, 2, 0, 1, 3);
    resize(480, 300);

    setTabOrder(m_list, m_name);
    setTabOrder(m_name, m_cmd[Open]);
    for (int k = 0; k + 1 < ButtonCount; ++k)
        setTabOrder(m_cmd[std::size_t(k)], m_cmd[std::size_t(k + 1)]);
    // A tool window: its own letters before the main window's menus.
    platform::KeepOwnMnemonics(this);
}

frmBookmarks::~frmBookmarks()
{
    theWindow.forget(this);
}

QString frmBookmarks::helpText() const
{
    return m_helpLine->text();
}

void frmBookmarks::setHelp(const QString& text)
{
    m_helpLine->setText(text);
}

// Needs m_host.store to be set. A negative row means "stay on the current one".
void frmBookmarks::Refill(int row)
{
    // Read before clear(), which resets the current row to -1.
    const int keep = row >= 0 ? row : m_list->currentRow();
    m_list->clear();
    for (const viewer::Bookmark& b : m_host.store->items())
        //: a bookmark's name, then where it leads
        m_list->addItem(tr("%1  —  %2").arg(b.name, viewer::BookmarkWhere(b.collection, b.page)));
    const bool any = m_list->count() > 0;
    for (const int k : {Open, Rename, Delete})
        m_cmd[std::size_t(k)]->setEnabled(any);
    m_name->setEnabled(any);
    // After deleting row 4 of five, four remain and clamp(4, 0, 3) chooses row 3, the new last
    // one. An empty list must not get here, as the upper bound would be -1, below the lower.
    if (any)
        m_list->setCurrentRow(std::clamp(keep, 0, m_list->count() - 1));
    else
        setHelp(tr("No bookmarks yet: Ctrl+D in the main window adds one for the page shown"));
}

void frmBookmarks::cmdBookmarks_Click(int k)
{
    // A press can show a message box, whose event loop lets further clicks and closes arrive while
    // press is still using the window. A close held back meanwhile is carried out below, once
    // press has returned.
    if (!m_press.run([this, k] { press(k); }))
        return;
    if (m_press.takeWaitingClose())
        close();
}

void frmBookmarks::closeEvent(QCloseEvent* event)
{
    if (m_press.holdClose()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Escape comes here without passing closeEvent first, so the guard is asked here too.
void frmBookmarks::reject()
{
    if (m_press.holdClose())
        return;
    QDialog::reject();
}

void frmBookmarks::press(int k)
{
    const int row = m_list->currentRow();
    const int count = int(m_host.store->items().size());
    if (k == Close) {
        close();
        return;
    }
    // Disabled buttons do not rule this out: the Delete key in an empty list still arrives, with
    // row -1. The upper bound guards the index into the store below.
    if (row < 0 || row >= count) {
        Dialogs::message(tr("Please choose a bookmark first."), Dialogs::Icon::Information,
                         Dialogs::Buttons::Ok, {}, this);
        return;
    }
    QString error;
    if (k == Open) {
        // The window goes once the page is there, as Go To goes.
        if (m_host.open(row))
            close();
        return;
    }
    if (k == Rename) {
        // Trims the ends and joins inner runs of white space: "  Day   one " becomes "Day one",
        // and a name of blanks only becomes empty and is refused.
        const QString name = m_name->text().simplified();
        if (name.isEmpty()) {
            Dialogs::message(tr("Please type a name for the bookmark."), Dialogs::Icon::Information,
                             Dialogs::Buttons::Ok, {}, this);
            m_name->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (!m_host.store->rename(row, name, &error))
            Dialogs::message(error, Dialogs::Icon::Warning, Dialogs::Buttons::Ok, {}, this);
        Refill(row);
        m_host.changed();
        setHelp(tr("Renamed: %1").arg(name));
        return;
    }
    // Copied before the removal, as the status line still names the bookmark afterwards.
    const QString name = m_host.store->items()[std::size_t(row)].name;
    if (Dialogs::message(tr("Delete the bookmark \"%1\"?").arg(name), Dialogs::Icon::Question,
                         Dialogs::Buttons::YesNo, tr(Caption), this) != Dialogs::Yes)
        return;
    if (!m_host.store->remove(row, &error))
        Dialogs::message(error, Dialogs::Icon::Warning, Dialogs::Buttons::Ok, {}, this);
    Refill(row);
    m_host.changed();
    setHelp(tr("Deleted: %1").arg(name));
}

bool frmBookmarks::eventFilter(QObject* watched, QEvent* e)
{
    // QEvent::Enter is the mouse pointer moving onto a control, not the Enter key. The help line
    // thus follows both focus and pointer, and the event still goes on to the control.
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::Enter) {
        if (watched == m_list)
            setHelp(tr(ListHelp));
        else if (watched == m_name)
            setHelp(tr(NameHelp));
        for (int k = 0; k < ButtonCount; ++k)
            if (watched == m_cmd[std::size_t(k)])
                setHelp(tr(ButtonHelp[k]));
    } else if (e->type() == QEvent::KeyPress && watched == m_name) {
        // Enter in the name box renames, as the default button would open instead.
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdBookmarks_Click(Rename);
            return true;
        }
    } else if (e->type() == QEvent::KeyPress && watched == m_list) {
        // Only with the focus in the list; in the name box the Delete key keeps its editing use.
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
            cmdBookmarks_Click(Delete);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}
