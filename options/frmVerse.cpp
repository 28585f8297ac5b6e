#include "frmVerse.h"

#include "DialogParts.h"
#include "LookupReadings.h"
#include "MainWindowApi.h"
#include "Twips.h"
#include "frmQuery.h"
#include "modMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>

using namespace Qt::StringLiterals;
namespace Twips = platform::Twips;
using platform::IgnoringErrors;
using platform::PlaceTwipsSized;

namespace {

platform::SingleDialog<frmVerse> theDialog;

constexpr double FormWidth = 3240;
constexpr double FormHeight = 3060;
constexpr double StatusHeight = 300;

// The code of the character a key press types, or none for keys that type nothing (arrows,
// Delete) and for the dialog's own keys and editing shortcuts, which the box's filter leaves alone.
std::optional<char16_t> typedCode(const QKeyEvent* key)
{
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    switch (key->key()) {
    case Qt::Key_Backspace:
        return char16_t(8);
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return std::nullopt;
    default:
        break;
    }
    const QString text = key->text();
    if (text.isEmpty())
        return std::nullopt;
    return text.at(0).unicode();
}

} // namespace

frmVerse::frmVerse(modMain::State& state, QWidget* parent)
    // No control box, nothing to minimise or maximise.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_state(state)
{
    setObjectName(u"frmVerse"_s);
    setWindowTitle(tr("Find Book, Chapter and Verse"));
    setAccessibleName(windowTitle());
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    platform::KeepInFront(
        this, [this] { return m_unloading; },
        [this]() -> QWidget* { return modMain::windowOf(m_state.mainWindow()); });
    buildControls();
    setFixedSize(Twips::toPixelsX(FormWidth), Twips::toPixelsY(FormHeight));
}

frmVerse::~frmVerse()
{
    // A box with the focus says its editing finished as the children go, when this is no
    // frmVerse any more and the scroll bars may be gone already.
    for (QLineEdit* box : m_txt) {
        if (box)
            box->disconnect(this);
    }
    // Taken away with the window that owns it: the query dialog must not wait for it. One that
    // was unloaded has cleared the flag already, and a newer lookup may have set it again.
    if (!m_unloading)
        m_state.setLookupOpen(false);
}

frmVerse* frmVerse::instance()
{
    return theDialog.get();
}

frmVerse* frmVerse::Open(modMain::State& state)
{
    if (frmVerse* open = theDialog.raise())
        return open;
    // Owned by the query dialog, which therefore does not take it for another window.
    QWidget* owner = frmQuery::instance();
    if (!owner)
        owner = modMain::windowOf(state.mainWindow());
    auto* d = new frmVerse(state, owner);
    theDialog.set(d);
    IgnoringErrors([d] { modMain::CenterForm(d); });
    IgnoringErrors([d] { d->m_optVerse[0]->setChecked(true); });
    d->show();
    IgnoringErrors([d] { modMain::CenterForm(d); });
    d->raise();
    d->activateWindow();
    return d;
}

void frmVerse::buildControls()
{
    m_fraBible = new QGroupBox(tr("Select Book Chapter and Verse"), this);
    m_fraBible->setObjectName(u"fraBible"_s);
    PlaceTwipsSized(m_fraBible, 60, 60, FormWidth - 120, FormHeight - StatusHeight - 120);

    const QString testaments[2] = {tr("Old Testament"), tr("New Testament")};
    for (int k = 0; k < 2; ++k) {
        auto* o = new QRadioButton(testaments[k], m_fraBible);
        o->setObjectName(u"optVerse_%1"_s.arg(k));
        o->setAccessibleName(testaments[k]);
        o->installEventFilter(this);
        m_helpLines.insert(o, tr("Select the New or Old Testament"));
        // Whatever turns it on, a click, the keyboard or a screen reader's toggle, lists its books.
        connect(o, &QRadioButton::toggled, this, [this, k](bool on) {
            if (on)
                optVerse_Click(k);
        });
        m_optVerse[std::size_t(k)] = o;
    }
    PlaceTwipsSized(m_optVerse[0], 120, 300, 1440, 300);
    PlaceTwipsSized(m_optVerse[1], 1560, 300, 1440, 300);

    m_OldBook = new QComboBox(m_fraBible);
    m_OldBook->setObjectName(u"OldBook"_s);
    m_OldBook->setAccessibleName(tr("Book"));
    m_OldBook->setEditable(false);
    PlaceTwipsSized(m_OldBook, 120, 660, 2880, 360);

    const QString captions[2] = {tr("Chapter"), tr("Verse")};
    const QString names[2] = {u"txtOldChapter"_s, u"txtOldVerse"_s};
    const QString helpLines[2] = {tr("Enter a Chapter number"), tr("Enter a Verse number")};
    QFont boxFont(u"MS Sans Serif"_s);
    boxFont.setPointSizeF(13.5);
    boxFont.setBold(true);
    for (int k = 0; k < 2; ++k) {
        const double left = k == 0 ? 120 : 1620;
        auto* label = new QLabel(captions[k], m_fraBible);
        label->setObjectName(u"Label3_%1"_s.arg(k));
        PlaceTwipsSized(label, left + 300, 1110, 1080, 255);
        m_label3[std::size_t(k)] = label;

        auto* scr = new QScrollBar(Qt::Vertical, m_fraBible);
        scr->setObjectName(u"scrVerse_%1"_s.arg(k));
        scr->setAccessibleName(tr("%1 number").arg(captions[k]));
        // 1 at the top: the lower arrow raises the number.
        scr->setRange(options::ReferenceMin, options::ReferenceMax);
        scr->setSingleStep(1);
        scr->setPageStep(10);
        scr->setValue(1);
        scr->setFocusPolicy(Qt::StrongFocus);
        PlaceTwipsSized(scr, left, 1380, 255, 600);
        m_scrVerse[std::size_t(k)] = scr;

        auto* box = new QLineEdit(u"1"_s, m_fraBible);
        box->setObjectName(names[k]);
        box->setAccessibleName(captions[k]);
        box->setFont(boxFont);
        box->installEventFilter(this);
        m_helpLines.insert(box, helpLines[k]);
        PlaceTwipsSized(box, left + 300, 1410, 1080, 540);
        label->setBuddy(box);
        m_txt[std::size_t(k)] = box;

        connect(box, &QLineEdit::textChanged, this,
                [this, k] { IgnoringErrors([this, k] { boxToScrollBar(k); }); });
        connect(box, &QLineEdit::editingFinished, this, [this, k] { boxToScrollBar(k); });
        const auto toBox = [this, k](int value) {
            IgnoringErrors([this, k, value] { m_txt[std::size_t(k)]->setText(QString::number(value)); });
        };
        connect(scr, &QScrollBar::valueChanged, this, toBox);
        connect(scr, &QScrollBar::sliderMoved, this, toBox);
    }

    const QString buttons[2] = {tr("&Ok"), tr("&Cancel")};
    const QString buttonHelp[2] = {tr("Uses settings"), tr("Cancels operation")};
    for (int k = 0; k < 2; ++k) {
        auto* b = new QPushButton(buttons[k], m_fraBible);
        b->setObjectName(u"cmdChoice_%1"_s.arg(k));
        b->setAccessibleName(QString(buttons[k]).remove(u'&'));
        b->installEventFilter(this);
        m_helpLines.insert(b, buttonHelp[k]);
        connect(b, &QPushButton::clicked, this, [this, k] { cmdChoice_Click(k); });
        m_cmdChoice[std::size_t(k)] = b;
    }
    m_cmdChoice[Ok]->setDefault(true);
    m_cmdChoice[Cancel]->setAutoDefault(false);
    PlaceTwipsSized(m_cmdChoice[Ok], 120, 2160, 1320, 375);
    PlaceTwipsSized(m_cmdChoice[Cancel], 1620, 2160, 1380, 375);

    const platform::HelpLine help = platform::AddHelpLine(this, u"help"_s, tr("Help"));
    m_help = help.bar;
    m_helpText = help.text;
    PlaceTwipsSized(m_help, 0, FormHeight - StatusHeight, FormWidth, StatusHeight);

    setTabOrder(m_optVerse[0], m_optVerse[1]);
    setTabOrder(m_optVerse[1], m_OldBook);
    setTabOrder(m_OldBook, m_scrVerse[0]);
    setTabOrder(m_scrVerse[0], m_txt[0]);
    setTabOrder(m_txt[0], m_scrVerse[1]);
    setTabOrder(m_scrVerse[1], m_txt[1]);
    setTabOrder(m_txt[1], m_cmdChoice[Ok]);
    setTabOrder(m_cmdChoice[Ok], m_cmdChoice[Cancel]);
}

QString frmVerse::helpText() const
{
    return m_helpText->text();
}

void frmVerse::optVerse_Click(int k)
{
    IgnoringErrors([this] { m_OldBook->clear(); });
    IgnoringErrors([this, k] { m_OldBook->addItems(options::TestamentBooks(k)); });
    IgnoringErrors([this] { m_OldBook->setCurrentIndex(0); });
}

void frmVerse::boxToScrollBar(int k)
{
    if (const std::optional<int> v = options::ScrollValueForText(m_txt[std::size_t(k)]->text()))
        m_scrVerse[std::size_t(k)]->setValue(*v);
}

void frmVerse::cmdChoice_Click(int k)
{
    if (k == Ok) {
        const QString chapter = m_txt[0]->text();
        const QString verse = m_txt[1]->text();
        const QString book = m_OldBook->currentText();
        if (frmQuery* q = frmQuery::instance()) {
            IgnoringErrors([&] { q->txtQuery(0)->setText(options::ChapterVerseText(chapter, verse)); });
            IgnoringErrors([&] { q->txtQuery(1)->setText(options::BookMarkerText(book)); });
            IgnoringErrors([&] { q->cboAndOr(0)->setCurrentIndex(0); });
        }
    }
    unload();
}

void frmVerse::unload()
{
    close();
}

void frmVerse::reject()
{
    // Esc is "Cancel".
    cmdChoice_Click(Cancel);
}

void frmVerse::closeEvent(QCloseEvent* e)
{
    // Either button, or a close from the desktop all the same, though there is no close box:
    // the last that runs is "Cancel"'s.
    e->accept();
    if (m_unloading)
        return;
    m_unloading = true;
    theDialog.forget(this);
    m_state.setLookupOpen(false);
    // The query dialog behind takes the activation back, so that it does not take the main
    // window's for the user's turning away and set itself up afresh.
    if (frmQuery* q = frmQuery::instance(); q && q->isVisible()) {
        q->raise();
        q->activateWindow();
    }
}

bool frmVerse::eventFilter(QObject* watched, QEvent* e)
{
    switch (e->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove: {
        const auto it = m_helpLines.constFind(watched);
        if (it != m_helpLines.constEnd())
            m_helpText->setText(*it);
        break;
    }
    case QEvent::MouseButtonPress:
        // The whole number is selected, so that typing replaces it.
        for (QLineEdit* box : m_txt)
            if (watched == box)
                QTimer::singleShot(0, box, &QLineEdit::selectAll);
        break;
    case QEvent::KeyPress:
        for (QLineEdit* box : m_txt) {
            if (watched != box)
                continue;
            const std::optional<char16_t> code = typedCode(static_cast<QKeyEvent*>(e));
            if (!code)
                break;
            const options::KeyFilterResult r = options::FilterReferenceKey(box->text(), *code);
            if (r.beep)
                QApplication::beep();
            if (r.cutTo100)
                box->setText(u"100"_s);
            if (!r.keep)
                return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, e);
}
