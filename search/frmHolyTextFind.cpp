/*
 * Searches the current collection for typed text, either on the page shown or from page to page
 * through its record set. Each button goes through cmdHolyTextFind_Click, which runs press() under
 * a guard and closes the window only once press() has returned. press() moves the page store,
 * brings the note store to the same page and renews the highlighting. unload() only hides the
 * dialog and sets m_closed; the click handler reads that flag to finish the closing, and press()
 * reads it to decide whether the find word is kept.
 */
#include "frmHolyTextFind.h"

#include "BusyPointer.h"
#include "Captions.h"
#include "DataControl.h"
#include "DialogParts.h"
#include "Dialogs.h"
#include "MainWindowApi.h"
#include "QueryBuilder.h"
#include "RichTextView.h"
#include "StoreError.h"
#include "Twips.h"
#include "modMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

using namespace Qt::StringLiterals;
using platform::Dialogs;

namespace search {

// The asterisks allow any text on either side, and a doubled apostrophe stays inside the quoted
// string: Qur'an gives holytext like '*Qur''an*'. The text is copied first because replace()
// changes the string it is called on.
QString HolyTextCriteria(const QString& text)
{
    return u"holytext like '*"_s + QString(text).replace(u'\'', u"''"_s) + u"*'"_s;
}

QString NoMorePagesMessage(const QString& text)
{
    return frmHolyTextFind::tr("No more pages found containing the text '%1'").arg(text);
}

} // namespace search

namespace {
platform::SingleDialog<frmHolyTextFind> theDialog;
// Added to the 1605 twips of the rest, this makes the window 1935 twips high.
constexpr double WholeWordRowTwips = 330;

// The note store follows the page shown.
void noteFollowsPage(modMain::MainWindowApi& w, int t)
{
    bool ok = false;
    // Fails when the field holds no number; the throw then keeps the note store from being moved
    // to page 0, which toLongLong returns on failure.
    const qlonglong page = w.pages(t).recordset().field(u"index"_s).toLongLong(&ok);
    if (!ok)
        throw platform::StoreError(frmHolyTextFind::tr("The page has no page number."));
    w.notes(t).recordset().findPage(page);
}
} // namespace

frmHolyTextFind::frmHolyTextFind(modMain::State& state, QWidget* parent)
    // A tool window has no taskbar entry and stays above the main window; without the system
    // menu hint there is no control box.
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_state(state)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(u"frmHolyTextFind"_s);
    setWindowTitle(tr("Find"));
    setAccessibleName(tr("Find"));
    setModal(false);
    // The test is called later, so it reads m_closed as it is then: a dialog on its way out
    // reports itself closed.
    platform::KeepInFront(this, [this] { return m_closed; });
    platform::KeepOwnMnemonics(this);
    // One line taller than the system's dialog, for the whole-words box under the find text.
    setFixedSize(platform::Twips::toPixelsX(4680), platform::Twips::toPixelsY(1605 + WholeWordRowTwips));
    buildControls();
    modMain::CenterForm(this);
    theDialog.set(this);
}

frmHolyTextFind::~frmHolyTextFind()
{
    theDialog.forget(this);
}

void frmHolyTextFind::buildControls()
{
    const QString options[2] = {tr("Search for text on this page &only."),
                                tr("Search for text on an&y one page.")};
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton(options[i], this);
        o->setObjectName(u"optFind_%1"_s.arg(i));
        o->setAccessibleName(viewer::WithoutMnemonic(options[i]));
        platform::PlaceTwips(o, 120, i == 0 ? 0 : 315, 3135, 255);
        // toggled fires for the button switched off as well as for the one switched on; only the
        // latter sets the mode.
        connect(o, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optFind_Click(i);
        });
        m_optFind[std::size_t(i)] = o;
    }
    struct ButtonSpec {
        QString caption;
        double left, top, width;
    };
    // The rows stand in the order of the Button enum, since the row number becomes the index in
    // m_cmd and the k handed to the click handler. It is not the order on screen: Find Next, row
    // 3, sits right beside Find.
    const ButtonSpec buttons[ButtonCount] = {{tr("&Find"), 105, 735, 1080},
                                             {tr("&Cancel"), 3570, 735, 975},
                                             {tr("&Advanced"), 3570, 315, 975},
                                             {tr("Find &Next"), 1260, 735, 1080},
                                             {tr("Find &Previous"), 2400, 735, 1105}};
    for (int k = 0; k < ButtonCount; ++k) {
        const ButtonSpec& b = buttons[k];
        auto* button = new QPushButton(b.caption, this);
        button->setObjectName(u"cmdHolyTextFind_%1"_s.arg(k));
        button->setAccessibleName(viewer::WithoutMnemonic(b.caption));
        platform::PlaceTwips(button, b.left, b.top, b.width, 375);
        connect(button, &QPushButton::clicked, this, [this, k] { cmdHolyTextFind_Click(k); });
        m_cmd[std::size_t(k)] = button;
    }
    m_cmd[Find]->setDefault(true);

    m_lblFindWhat = new QLabel(tr("Find What:"), this);
    m_lblFindWhat->setObjectName(u"lblFindWhat"_s);
    m_lblFindWhat->setAccessibleName(tr("Find What:"));
    platform::PlaceTwips(m_lblFindWhat, 135, 1245, 855, 255);

    m_txt = new QLineEdit(this);
    m_txt->setObjectName(u"txtHolytextFind"_s);
    m_txt->setAccessibleName(tr("Find What:"));
    platform::PlaceTwips(m_txt, 960, 1215, 3615, 285);
    m_lblFindWhat->setBuddy(m_txt);
    // Checked only now because this fires toggled and so runs optFind_Click, which uses the Find
    // Next and Find Previous buttons and the text box. Before those exist it would go through null
    // pointers.
    m_optFind[0]->setChecked(true);

    m_chkWholeWord = new QCheckBox(tr("&Whole words only ('peace' will not then find 'peaceful')"), this);
    m_chkWholeWord->setObjectName(u"chkWholeWord"_s);
    m_chkWholeWord->setAccessibleName(viewer::WithoutMnemonic(m_chkWholeWord->text()));
    platform::PlaceTwips(m_chkWholeWord, 135, 1590, 4440, 255);

    // The text first (it has the focus), then what qualifies it, then the buttons left to right
    // and the one that leaves for the query dialog last.
    setTabOrder(m_txt, m_chkWholeWord);
    setTabOrder(m_chkWholeWord, m_optFind[0]);
    setTabOrder(m_optFind[0], m_optFind[1]);
    setTabOrder(m_optFind[1], m_cmd[Find]);
    setTabOrder(m_cmd[Find], m_cmd[FindNext]);
    setTabOrder(m_cmd[FindNext], m_cmd[FindPrevious]);
    setTabOrder(m_cmd[FindPrevious], m_cmd[Cancel]);
    setTabOrder(m_cmd[Cancel], m_cmd[Advanced]);
}

frmHolyTextFind* frmHolyTextFind::instance()
{
    return theDialog.get();
}

// Any option other than 1 means this page only.
frmHolyTextFind* frmHolyTextFind::Open(modMain::State& state, int option)
{
    frmHolyTextFind* f =
        theDialog.open([&] { return new frmHolyTextFind(state, modMain::windowOf(state.mainWindow())); });
    const int i = option == 1 ? 1 : 0;
    // Checking a button that is already checked sends no toggled signal, so the handler is called
    // directly; otherwise reopening in the same mode would not put the focus back in the text box.
    if (f->m_optFind[std::size_t(i)]->isChecked())
        f->optFind_Click(i);
    else
        f->m_optFind[std::size_t(i)]->setChecked(true);
    return f;
}

// Next and Previous move between pages, so they are off while the search is held to the page
// shown.
void frmHolyTextFind::optFind_Click(int i)
{
    const bool anyPage = i == 1;
    m_cmd[FindNext]->setEnabled(anyPage);
    m_cmd[FindPrevious]->setEnabled(anyPage);
    m_txt->setFocus(Qt::OtherFocusReason);
}

// Can be called twice without harm, as when a close is waiting after a press that has already
// unloaded the dialog.
void frmHolyTextFind::unload()
{
    m_closed = true;
    theDialog.forget(this);
    // Hidden now, unloaded when the press is done: what runs after it may let events run,
    // and they must not delete the dialog under it.
    hide();
}

// Esc comes here, and so does closing the window while it is visible, through QDialog's close
// handling. Both then take the guarded path of Cancel.
void frmHolyTextFind::reject()
{
    cmdHolyTextFind_Click(Cancel);
}

void frmHolyTextFind::cmdHolyTextFind_Click(int k)
{
    if (m_closed)
        return;
    // A press the guard does not run ends here, leaving the closing to the press in progress.
    if (!m_press.run([this, k] { press(k); }))
        return;
    // A close that closeEvent put off during the press is carried out now, as Cancel.
    if (m_press.takeWaitingClose())
        press(Cancel);
    // By now the dialog is hidden, so QDialog accepts the close without calling reject(), and
    // WA_DeleteOnClose deletes it from the event loop.
    if (m_closed)
        close();
}

void frmHolyTextFind::closeEvent(QCloseEvent* event)
{
    // While the guard holds the close back the event is refused, which keeps the dialog alive
    // under the running press.
    if (m_press.holdClose()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Every button but an early return ends in the same steps after the switch. An exception from any
// of them is shown and takes the dialog away.
void frmHolyTextFind::press(int k)
{
    platform::BusyPointer busy;
    // A copy, so the criteria, the messages and the find word agree even if the box is edited
    // while a message is up.
    const QString text = m_txt->text();
    // Cancel and Advanced need no text and must work with an empty box.
    const bool searches = k == Find || k == FindNext || k == FindPrevious;
    if (searches && text.isEmpty()) {
        Dialogs::message(tr("Please enter some text to search for."), Dialogs::Icon::Information,
                         Dialogs::Buttons::Ok, {}, this);
        m_txt->setFocus(Qt::OtherFocusReason);
        return;
    }

    modMain::MainWindowApi* w = m_state.mainWindow();
    const int t = w ? w->currentTab() : -1;
    // With no collection to work on, a search does nothing, while Cancel and Advanced still take
    // the dialog away.
    if (!w || t < 0) {
        busy.done();
        if (!searches)
            unload();
        return;
    }

    const auto informNoMorePages = [this, &text] {
        Dialogs::message(search::NoMorePagesMessage(text), Dialogs::Icon::Information, Dialogs::Buttons::Ok,
                         {}, this);
    };
    try {
        platform::Recordset& pages = w->pages(t).recordset();
        const QString criteria = search::HolyTextCriteria(text);
        const bool whole = m_chkWholeWord->isChecked();
        switch (Button(k)) {
        case Find:
            // A hit on the page shown closes the dialog and gives the page the focus; a miss
            // leaves it open for another text. The page store does not move.
            if (m_optFind[0]->isChecked()) {
                if (!w->findOnShownPage(t, text, whole)) {
                    Dialogs::message(tr("Text not found on this page"), Dialogs::Icon::Information,
                                     Dialogs::Buttons::Ok, {}, this);
                } else {
                    unload();
                    w->focusPage(t);
                }
            } else {
                // The dialog stays open whether or not a page is found, ready for Find Next.
                pages.findNext(criteria, whole);
                if (pages.noMatch())
                    informNoMorePages();
            }
            break;
        case FindNext: {
            platform::Recordset& notes = w->notes(t).recordset();
            notes.moveNext();
            if (notes.eof()) {
                informNoMorePages();
                // Steps back from beyond the last note, so the note store has a current record
                // again.
                notes.movePrevious();
            }
            pages.findNext(criteria, whole);
            if (pages.noMatch())
                informNoMorePages();
            break;
        }
        case FindPrevious:
            pages.findPrevious(criteria, whole);
            if (pages.noMatch())
                informNoMorePages();
            break;
        case Cancel:
            unload();
            break;
        case Advanced:
            // Hidden before the query form opens, so the two are not up together. The object
            // itself lasts until the click handler closes it.
            unload();
            m_state.open(modMain::Form::Query);
            break;
        }

        // Run after a failed search and after Cancel too, so the note always matches whichever
        // page the store stands on.
        noteFollowsPage(*w, t);
        busy.done();
        // A closed dialog leaves an empty find word, so the text is no longer one of the words
        // highlighted next; an open one hands over its text and the whole-words choice. It must be
        // set before highlightAllWords runs.
        m_state.setFindWord(m_closed ? QString() : text, whole);
        w->highlightAllWords(t);
    } catch (const std::exception& e) {
        // The typed text goes along with the error so that the description can refer to it.
        Dialogs::message(tr("Error in Text Search: \n\n%1")
                             .arg(search::DescribeRejection(platform::describeError(e), {text})),
                         Dialogs::Icon::None, Dialogs::Buttons::Ok, {}, this);
        busy.done();
        unload();
    }
}
