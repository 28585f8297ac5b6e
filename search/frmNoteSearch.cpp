/*
 * Searches study notes for a text and shows the page of the note chosen, with that note focused. A
 * button goes through cmdNoteSearch_Click and its press guard to press, which looks for the first
 * match in the current tab or, with the box checked, has the loaded collections listed. A row of
 * that list is opened by OpenListedNote; both routes meet in showNote and end in unload. Since
 * unload only marks and hides the dialog, its members stay usable until the close() that follows.
 */
#include "frmNoteSearch.h"

#include "BusyPointer.h"
#include "Captions.h"
#include "DataControl.h"
#include "DialogParts.h"
#include "Dialogs.h"
#include "MainWindowApi.h"
#include "SampleMarking.h"
#include "StoreError.h"
#include "Twips.h"
#include "modMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using namespace Qt::StringLiterals;
using platform::Dialogs;

namespace {
// Set by the constructor and forgotten in unload as well as in the destructor, so a hidden dialog
// that still waits for its close no longer counts as the open one.
platform::SingleDialog<frmNoteSearch> theDialog;

constexpr int WidthTwips = 4680;
constexpr int HeightTwips = 1425;       // with the choice of every collection below the text
constexpr int ListedHeightTwips = 4425; // and the list of the notes found
} // namespace

frmNoteSearch::frmNoteSearch(modMain::State& state, QWidget* parent)
    // A tool window has no taskbar entry and stays above the main window; without the system
    // menu hint there is no control box.
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_state(state)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(u"frmNoteSearch"_s);
    setWindowTitle(tr("Search Notes"));
    setAccessibleName(tr("Search Notes"));
    setModal(false);
    // The callback reads m_closed at the moment it is asked, so a dialog hidden by unload reports
    // itself as closed.
    platform::KeepInFront(this, [this] { return m_closed; });
    platform::KeepOwnMnemonics(this);
    setFixedSize(platform::Twips::toPixelsX(WidthTwips), platform::Twips::toPixelsY(HeightTwips));
    buildControls();
    modMain::CenterForm(this);
    theDialog.set(this);
}

frmNoteSearch::~frmNoteSearch()
{
    theDialog.forget(this);
}

void frmNoteSearch::buildControls()
{
    const QString prompt = tr("Enter text to look for on this database's notes.");
    m_lbl = new QLabel(prompt, this);
    m_lbl->setObjectName(u"lblNoteSearch"_s);
    m_lbl->setAccessibleName(prompt);
    platform::PlaceTwips(m_lbl, 120, 240, 3255, 255);

    m_txt = new QLineEdit(this);
    m_txt->setObjectName(u"txtNoteSearch"_s);
    m_txt->setAccessibleName(prompt);
    platform::PlaceTwips(m_txt, 120, 600, 3255, 285);
    m_lbl->setBuddy(m_txt);

    const QString captions[2] = {tr("&Ok"), tr("&Cancel")};
    for (int k = 0; k < 2; ++k) {
        auto* b = new QPushButton(captions[k], this);
        b->setObjectName(u"cmdNoteSearch_%1"_s.arg(k));
        b->setAccessibleName(viewer::WithoutMnemonic(captions[k]));
        platform::PlaceTwips(b, 3600, k == 0 ? 120 : 600, 975, 375);
        // k doubles as the Button value: 0 is Ok in the upper place, 1 is Cancel below it.
        connect(b, &QPushButton::clicked, this, [this, k] { cmdNoteSearch_Click(k); });
        m_cmd[std::size_t(k)] = b;
    }
    m_cmd[Ok]->setDefault(true);

    // After the system's own controls: every collection's notes, listed.
    m_chkAll = new QCheckBox(tr("in &every collection"), this);
    m_chkAll->setObjectName(u"chkEveryCollection"_s);
    m_chkAll->setAccessibleName(tr("in every collection"));
    platform::PlaceTwips(m_chkAll, 120, 1005, 3255, 255);
    m_lstNotes = new QListWidget(this);
    m_lstNotes->setObjectName(u"lstNotes"_s);
    m_lstNotes->setAccessibleName(tr("Notes found"));
    // Starts at 1365 and is 4425 - 1485 = 2940 high, so it ends at 4305 and leaves 120 below it,
    // the same margin as at the sides.
    platform::PlaceTwips(m_lstNotes, 120, 1365, WidthTwips - 240, ListedHeightTwips - 1485);
    // Without the filter, Enter in the list would go on to the default button and start the search
    // again.
    m_lstNotes->installEventFilter(this);
    m_lstNotes->hide();
    connect(m_lstNotes, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { OpenListedNote(m_lstNotes->row(item)); });

    // Creation order would put both buttons before the check box and the list, so the order is set
    // by hand.
    setTabOrder(m_txt, m_chkAll);
    setTabOrder(m_chkAll, m_lstNotes);
    setTabOrder(m_lstNotes, m_cmd[Ok]);
    setTabOrder(m_cmd[Ok], m_cmd[Cancel]);
    m_txt->setFocus(Qt::OtherFocusReason);
}

frmNoteSearch* frmNoteSearch::instance()
{
    return theDialog.get();
}

frmNoteSearch* frmNoteSearch::Open(modMain::State& state)
{
    frmNoteSearch* f =
        theDialog.open([&] { return new frmNoteSearch(state, modMain::windowOf(state.mainWindow())); });
    f->m_txt->setFocus(Qt::OtherFocusReason);
    return f;
}

void frmNoteSearch::unload()
{
    // Set before hide(), so whatever the hiding sets off already finds the dialog closed.
    m_closed = true;
    theDialog.forget(this);
    // Hidden now, unloaded when the press is done: what runs after it may let events run,
    // and they must not delete the dialog under it.
    hide();
}

void frmNoteSearch::reject()
{
    cmdNoteSearch_Click(Cancel);
}

void frmNoteSearch::cmdNoteSearch_Click(int k)
{
    if (m_closed)
        return;
    // Messages inside press let events run, so a close request can arrive meanwhile. closeEvent
    // then ignores it, and it is made good below as a Cancel once the press has ended. After
    // close() no member may be used: the dialog is set to delete itself.
    if (!m_press.run([this, k] { press(k); }))
        return;
    if (m_press.takeWaitingClose())
        press(Cancel);
    if (m_closed)
        close();
}

void frmNoteSearch::closeEvent(QCloseEvent* event)
{
    if (m_press.holdClose()) {
        event->ignore();
        return;
    }
    // QDialog::closeEvent calls reject() on a visible dialog, so this route also becomes a Cancel.
    // After unload the dialog is hidden, and the close is simply accepted.
    QDialog::closeEvent(event);
}

void frmNoteSearch::press(int k)
{
    if (k == Cancel) {
        unload();
        return;
    }
    if (m_chkAll->isChecked()) {
        listEveryCollection();
        return;
    }
    modMain::MainWindowApi* w = m_state.mainWindow();
    const int t = w ? w->currentTab() : -1;
    // Without a main window or a current tab the press does nothing and the dialog stays open.
    if (!w || t < 0)
        return;
    platform::BusyPointer busy;
    try {
        platform::Recordset& notes = w->notes(t).recordset();
        notes.findFirst(search::NoteCriteria(m_txt->text()));
        if (notes.noMatch()) {
            busy.done();
            Dialogs::message(tr("Text not found in your notes for this database."),
                             Dialogs::Icon::Information, Dialogs::Buttons::Ok, {}, this);
            return;
        }
        bool ok = false;
        const qlonglong page = notes.field(u"index"_s).toLongLong(&ok);
        // A missing or non-numeric index would convert to 0; the throw turns it into the error
        // message below instead of a jump to page 0.
        if (!ok)
            throw platform::StoreError(tr("The page of the note has no page number."));
        showNote(t, page);
        busy.done();
        unload();
        // showNote asked for this focus while the dialog was still up; it is asked for again now
        // that the dialog is hidden.
        w->focusNote(t);
    } catch (const std::exception& e) {
        // An error takes the dialog away, whereas a text not found leaves it open for another try.
        Dialogs::message(tr("Error in Note Search: \n\n%1").arg(platform::describeError(e)),
                         Dialogs::Icon::None, Dialogs::Buttons::Ok, {}, this);
        busy.done();
        unload();
    }
}

void frmNoteSearch::showNote(int t, qint64 page)
{
    modMain::MainWindowApi* w = m_state.mainWindow();
    if (w->currentTab() != t)
        w->showTab(t);
    platform::Recordset& pages = w->pages(t).recordset();
    pages.findPage(page);
    // A page outside the found pages: the tab goes back to all pages, so that the page
    // shown is the one whose note is shown.
    if (pages.noMatch() && m_state.FoundMode(t)) {
        w->backToAllPages();
        // Fetched anew, because going back to all pages may have replaced the recordset behind the
        // earlier reference. Example: with found pages 10 and 20 and a note on 15, the first
        // findPage fails, the tab returns to all pages and this one looks for 15 there.
        w->pages(t).recordset().findPage(page);
    }
    w->focusNote(t);
}

void frmNoteSearch::listEveryCollection()
{
    modMain::MainWindowApi* w = m_state.mainWindow();
    if (!w)
        return;
    const QString text = m_txt->text();
    platform::BusyPointer busy;
    // Row n of the list widget belongs to m_listed[n], so the two are cleared together and filled
    // in step.
    m_listed.clear();
    m_lstNotes->clear();
    try {
        for (int c = 0; c < modMain::CollectionCount; ++c) {
            if (!m_state.DbLoaded(c))
                continue;
            // What the reader has typed into a note box counts too.
            if (w->notes(c).isOpen())
                w->notes(c).flushEdits();
            // FindNotes is given the store's name, not the open note control, which is why pending
            // edits are flushed first.
            const QString store = w->pages(c).databaseName();
            const std::vector<search::NoteFound> found = search::FindNotes(store, c, text);
            // Asked once for each store, and only where a note was found.
            const bool sample = !found.empty() && modMain::StoreHoldsSampleText(store);
            for (const search::NoteFound& n : found) {
                m_listed.push_back({c, n.page});
                m_lstNotes->addItem(search::NoteRow(c, n, text, sample));
            }
        }
    } catch (const std::exception& e) {
        busy.done();
        Dialogs::message(tr("Error in Note Search: \n\n%1").arg(platform::describeError(e)),
                         Dialogs::Icon::None, Dialogs::Buttons::Ok, {}, this);
        return;
    }
    busy.done();
    if (m_listed.empty()) {
        m_lstNotes->hide();
        // An earlier search may have left the dialog tall, so an empty result shrinks it again.
        setFixedSize(platform::Twips::toPixelsX(WidthTwips), platform::Twips::toPixelsY(HeightTwips));
        Dialogs::message(tr("Text not found in your notes in any collection."), Dialogs::Icon::Information,
                         Dialogs::Buttons::Ok, {}, this);
        return;
    }
    setFixedSize(platform::Twips::toPixelsX(WidthTwips), platform::Twips::toPixelsY(ListedHeightTwips));
    m_lstNotes->show();
    // With a current row set and the focus in the list, Enter opens the first note at once.
    m_lstNotes->setCurrentRow(0);
    m_lstNotes->setFocus(Qt::OtherFocusReason);
}

bool frmNoteSearch::OpenListedNote(int row)
{
    modMain::MainWindowApi* w = m_state.mainWindow();
    // currentRow() is -1 when no row is chosen; with three notes listed, rows 0 to 2 pass.
    if (m_closed || !w || row < 0 || row >= int(m_listed.size()))
        return false;
    const Listed l = m_listed[size_t(row)];
    // The collection may have been unloaded since the list was made.
    if (!m_state.DbLoaded(l.collection))
        return false;
    platform::BusyPointer busy;
    try {
        showNote(l.collection, l.page);
    } catch (const std::exception& e) {
        busy.done();
        Dialogs::message(tr("Error in Note Search: \n\n%1").arg(platform::describeError(e)),
                         Dialogs::Icon::None, Dialogs::Buttons::Ok, {}, this);
        return false;
    }
    busy.done();
    unload();
    // No button press is there to close the dialog afterwards, so it is done here. Qt deletes it
    // later from the event loop, which lets the key or mouse event that led here return first.
    close();
    return true;
}

bool frmNoteSearch::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_lstNotes && e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            OpenListedNote(m_lstNotes->currentRow());
            // The key is used up even if the note could not be opened, so it does not reach the
            // default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}
