// SPDX-License-Identifier: GPL-2.0-or-later
// The main window's commands: the six buttons, the menus, the page view's popup menu, and the
// two modes of a collection tab as the found-page commands step through them.

#include "frmMain.h"

#include "Captions.h"
#include "CollectionTab.h"
#include "CopyReference.h"
#include "DataControl.h"
#include "Dialogs.h"
#include "HelpViewer.h"
#include "NotesExport.h"
#include "RichTextView.h"
#include "frmAbout.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

using namespace Qt::StringLiterals;
using modMain::at;
using modMain::Form;
using modMain::MainButton;
using platform::Dialogs;

namespace {
// The popup's study-note item before its first opening.
const char* const PopupNoteCaption = QT_TRANSLATE_NOOP("frmMain", "View/Hide Notes");

// The selection goes to the clipboard as text, without its styles; from a page of the Bible or
// the Qur'an with the reference of its verses, when the reader chose that in Options.
void copyAsText(const QTextCursor& selection, int pageOf = -1, const QString& pageText = {})
{
    // selection() gives a document fragment, whose toPlainText() ends paragraphs with ordinary
    // newlines; QTextCursor::selectedText() would leave Unicode paragraph separators in the
    // clipboard text.
    QString text = selection.selection().toPlainText();
    // The default pageOf of -1 is what the note box's copy passes, so a note never gets a
    // reference. For a page, pageText must be the plain text of the same document the selection
    // lies in, because the selection's start and end are positions in that document.
    if (pageOf >= 0 && viewer::CopyWithReference())
        text = viewer::TextWithReference(text, viewer::SelectionReference(pageOf, pageText,
                                                                          selection.selectionStart(),
                                                                          selection.selectionEnd()));
    QGuiApplication::clipboard()->setText(text);
}
} // namespace

// Builds the one popup shared by the page views, then hooks each tab's page view and note box into
// eventFilter. The page views and note boxes have to exist before this runs.
void frmMain::buildPopupMenu()
{
    m_mnuPopText = new QMenu(this);
    m_mnuPopText->setObjectName(u"mnuPopText"_s);
    m_mnuPopText->setAccessibleName(tr("Page view menu"));
    const QString captions[modMain::TextItemCount] = {tr("Copy"),
                                                      tr("Change How All Texts Look"),
                                                      tr(PopupNoteCaption),
                                                      u"-"_s,
                                                      tr("&Search (Query) for many pages"),
                                                      u"-"_s,
                                                      tr("Find text on current page only"),
                                                      tr("&Find text on any one page"),
                                                      tr("Find text in your &notes")};
    // A caption's place in the array is the number that mnuText_Click casts to a TextItem, so the
    // captions must stay in the order of that enum. Separators use up numbers too: with "-" at 3
    // and 5, the query item is 4, the current-page find is 6 and the notes search is 8.
    for (int k = 0; k < modMain::TextItemCount; ++k) {
        QAction* a =
            captions[k] == u"-"_s ? m_mnuPopText->addSeparator() : m_mnuPopText->addAction(captions[k]);
        a->setObjectName(u"mnuText_%1"_s.arg(k));
        if (!a->isSeparator())
            connect(a, &QAction::triggered, this, [this, k] { mnuText_Click(k); });
        m_mnuText[k] = a;
    }

    for (int i = 0; i < N; ++i) {
        // Both the view and its viewport are watched because a Qt scroll area receives key events
        // itself, while mouse and paint events arrive at the viewport.
        platform::RichTextView* view = txtholytext(i);
        view->viewport()->installEventFilter(this);
        view->installEventFilter(this);
        txtNote(i)->installEventFilter(this);
        txtNote(i)->viewport()->installEventFilter(this);
        // A Linux desktop opens a context menu from the keyboard too.
        auto* key = new QAction(view);
        key->setShortcuts({QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)});
        // With the widget context the keys work only while this view has the focus. A window-wide
        // context would make the same two keys ambiguous among the N views that each register
        // them.
        key->setShortcutContext(Qt::WidgetShortcut);
        view->addAction(key);
        connect(key, &QAction::triggered, this, [this, view] {
            const QRect caret = view->cursorRect();
            // cursorRect() is in viewport coordinates and may lie outside the visible part after
            // scrolling. The menu opens under the caret when its centre can be seen, else at the
            // view's top left corner.
            const QPoint at =
                view->viewport()->rect().contains(caret.center()) ? caret.bottomLeft() : QPoint(0, 0);
            ShowTextPopup(view->viewport()->mapToGlobal(at));
        });
    }
}

// Sees the events of the page views and note boxes before they do. Returning true ends an event
// here; whatever is not claimed goes on to QMainWindow, so a paint, for one, still reaches the
// view after the work done for it.
bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    const auto overPageView = [this, watched] {
        for (const viewer::CollectionTab* tab : m_tabs)
            if (watched == tab->pageView() || watched == tab->pageView()->viewport())
                return true;
        return false;
    };
    // Qt sends ShortcutOverride before a shortcut fires, so that the focused widget can accept it
    // and keep the key for itself.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        // Ctrl+C is Edit > Copy in the page and in the note box alike: a box's own copy would
        // skip its rules (the page's selection first, a notice when nothing is selected).
        for (int i = 0; i < N; ++i)
            if (watched == txtNote(i) || watched == txtholytext(i)) {
                // Both lines are needed: returning true keeps the box from seeing the event and
                // accepting it, and ignore() leaves it unaccepted, so Qt goes on to fire the
                // menu's shortcut.
                event->ignore();
                return true;
            }
    }
    if (hintReadOnlyTyping(watched, event) || zoomByWheel(watched, event))
        return true;
    if (event->type() == QEvent::Paint) {
        // This runs at each repaint of a page, so the call has to be cheap and bear repeating.
        // Only the tab whose own viewport is being painted is asked to prepare.
        for (int i = 0; i < N; ++i)
            if (watched == txtholytext(i)->viewport())
                tab(i).preparePagesWhenIdle();
    } else if (event->type() == QEvent::MouseButtonPress && overPageView()) {
        auto* press = static_cast<QMouseEvent*>(event);
        // The press is consumed and never reaches the view, so it cannot disturb the selection
        // that the popup's Copy is about to use. Other buttons fall through to the view.
        if (press->button() == Qt::RightButton) {
            ShowTextPopup(press->globalPosition().toPoint());
            return true;
        }
    } else if (event->type() == QEvent::ContextMenu && overPageView()) {
        // The right-button press opened it already; the keyboard goes through the shortcut.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::ShowTextPopup(const QPoint& globalPos)
{
    // The popup item borrows the main button's present caption at each opening, so ToggleStudyNote
    // needs to change the wording in one place only.
    m_mnuText[at(modMain::TextItem::StudyNote)]->setText(m_cmdMain[at(MainButton::StudyNote)]->text());
    // popup() returns at once; the chosen item arrives later through its triggered signal in
    // mnuText_Click.
    m_mnuPopText->popup(globalPos);
}

// A command is enabled exactly when an opener for its form is registered. Each state is set
// outright, on or off, so this can run again after the openers change. The button, the menus, the
// popup and the library commands must all have been built first.
void frmMain::enableRegisteredCommands()
{
    using modMain::SearchItem;
    using modMain::TextItem;
    const bool find = m_state.hasOpener(Form::HolyTextFind);
    const bool query = m_state.hasOpener(Form::Query);
    const bool notes = m_state.hasOpener(Form::NoteSearch);
    const bool options = m_state.hasOpener(Form::Options);
    // One opener can govern several controls: the find form's covers this button, two Search menu
    // items and two popup items, five in all. A new way into a form needs its own line here.
    m_cmdMain[at(MainButton::FindText)]->setEnabled(find);
    m_cmdMain[at(MainButton::Search)]->setEnabled(query);
    m_mnuSearch[at(SearchItem::Query)]->setEnabled(query);
    m_mnuSearch[at(SearchItem::FindOnPage)]->setEnabled(find);
    m_mnuSearch[at(SearchItem::FindAnyPage)]->setEnabled(find);
    m_mnuSearch[at(SearchItem::FindInNotes)]->setEnabled(notes);
    m_mnuTool[at(modMain::ToolItem::Options)]->setEnabled(options);
    m_mnuText[at(TextItem::ChangeLooks)]->setEnabled(options);
    m_mnuText[at(TextItem::Query)]->setEnabled(query);
    m_mnuText[at(TextItem::FindOnPage)]->setEnabled(find);
    m_mnuText[at(TextItem::FindAnyPage)]->setEnabled(find);
    m_mnuText[at(TextItem::FindInNotes)]->setEnabled(notes);
    m_mnuSearchAll->setEnabled(m_state.hasOpener(Form::SearchAll));
    m_mnuGoTo->setEnabled(m_state.hasOpener(Form::GoTo));
    m_mnuFoundVerses->setEnabled(m_state.hasOpener(Form::FoundVerses));
}

void frmMain::wireMenus()
{
    // Connects each item to its menu's handler with the item's index as the argument. Separators
    // are skipped but keep their index, so the numbers still match the enum the handler casts to.
    const auto wire = [this](const auto& items, void (frmMain::*handler)(int)) {
        for (int k = 0; k < int(items.size()); ++k)
            if (!items[std::size_t(k)]->isSeparator())
                connect(items[std::size_t(k)], &QAction::triggered, this,
                        [this, handler, k] { (this->*handler)(k); });
    };
    wire(m_mnuFile, &frmMain::mnuFile_Click);
    wire(m_mnuEdit, &frmMain::mnuEdit_Click);
    wire(m_mnuSearch, &frmMain::mnuSearch_Click);
    wire(m_mnuTool, &frmMain::mnuTool_Click);
    wire(m_mnuHelp, &frmMain::mnuHelp_Click);
    // Make Index follows the found-page switch; until then it waits for a query.
    m_mnuTool[at(modMain::ToolItem::MakeIndex)]->setEnabled(false);
    // Comes after the arrays are wired, since it places a command relative to an entry of
    // m_mnuFile. What it adds is in no array and is connected there, one by one.
    buildLibraryCommands();
}

// Gives back an action that is not connected to anything yet: the caller connects it and keeps the
// pointer if it must be enabled or disabled later. The menu owns the action.
QAction* frmMain::addCommand(QMenu* menu, const QString& caption, const QString& name,
                             const QKeySequence& keys)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    a->setShortcut(keys);
    return a;
}

void frmMain::buildLibraryCommands()
{
    // Not in the menu arrays: their indexes are the system's numbers and stay as they are.
    QMenu* search = menuBar()->findChild<QMenu*>(u"mnuSearchMenu"_s);
    // The menus are looked up by object name and used straight away, so the menu bar must already
    // hold both under exactly these names.
    QMenu* file = menuBar()->findChild<QMenu*>(u"mnuFileMenu"_s);
    search->addSeparator()->setObjectName(u"mnuSearchLibrary"_s);
    m_mnuSearchAll = addCommand(search, tr("Search All &Collections\u2026"), u"mnuSearchAll"_s,
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(m_mnuSearchAll, &QAction::triggered, this, [this] { m_state.open(Form::SearchAll); });
    m_mnuGoTo =
        addCommand(search, tr("&Go To Reference\u2026"), u"mnuGoTo"_s, QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(m_mnuGoTo, &QAction::triggered, this, [this] { m_state.open(Form::GoTo); });
    m_mnuFoundVerses = addCommand(search, tr("Found &Verses\u2026"), u"mnuFoundVerses"_s,
                                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    connect(m_mnuFoundVerses, &QAction::triggered, this, [this] { m_state.open(Form::FoundVerses); });

    // Before the separator above Exit.
    m_mnuExportNotes = new QAction(tr("Export Study &Notes\u2026"), file);
    m_mnuExportNotes->setObjectName(u"mnuExportNotes"_s);
    // The new item goes in front of the action passed. Passing Exit itself would put the export
    // between the separator and Exit.
    file->insertAction(m_mnuFile[at(modMain::FileItem::Exit) - 1], m_mnuExportNotes);
    connect(m_mnuExportNotes, &QAction::triggered, this,
            [this] { viewer::ExportStudyNotes(m_state, *this); });
}

void frmMain::cmdMain_Click(int k)
{
    // The pointer is taken off again after the switch, so a case has to end in break; a return
    // from inside it would leave the busy pointer on.
    SetBusyPointer(true);
    switch (MainButton(k)) {
    case MainButton::FindText:
        m_state.open(Form::HolyTextFind, int(modMain::FindMode::AnyPage));
        break;
    case MainButton::Search:
        m_state.open(Form::Query);
        break;
    case MainButton::PreviousFound:
        ShowFoundPage(false);
        break;
    case MainButton::NextFound:
        ShowFoundPage(true);
        break;
    case MainButton::Reset:
        ResetToAllPages();
        break;
    case MainButton::StudyNote:
        ToggleStudyNote();
        break;
    }
    SetBusyPointer(false);
}

void frmMain::ShowFoundPage(bool forward)
{
    // currentIndex() is -1 when there is no tab, which must be ruled out before t is used as an
    // index.
    const int t = m_tabMain->currentIndex();
    if (t < 0 || !m_state.DbLoaded(t))
        return;
    try {
        // A true result means there was no further found page in that direction: the page is
        // formatted again and the reader is told. ColorText below runs in both cases.
        if (tab(t).stepFoundPage(forward)) {
            FormatText();
            QApplication::beep();
            Dialogs::message(tr("There are no more pages containing your query."),
                             Dialogs::Icon::Information);
        }
        ColorText();
    } catch (const platform::StoreError& e) {
        Dialogs::message(tr("Error in Moving to Found Page: \n\n%1").arg(e.description()));
    }
}

void frmMain::ResetToAllPages()
{
    const int t = m_tabMain->currentIndex();
    // Found mode is switched off before the tab is checked, so it ends even when no tab is
    // current.
    m_state.SetFoundMode(false);
    if (t < 0)
        return;
    // The page view is given the page the reset ends on, not the first page on the way there.
    const modMain::PageViewsHeld held(this);
    // The named guard above lives until the function returns, so the whole reset runs while the
    // views are held. An unnamed temporary would be gone before this call.
    tab(t).backToAllPages();
}

void frmMain::ToggleStudyNote()
{
    const int t = m_tabMain->currentIndex();
    QPushButton* button = m_cmdMain[at(MainButton::StudyNote)];
    // The caption names what the next click will do, not the present state: while the notes are
    // hidden the button offers to view them, so showing them changes it to the Hide wording.
    if (NotesHidden) {
        button->setText(viewer::KeepingMenuLetters(tr("Hide Study &Note"), menuBar()->actions()));
        NotesHidden = false;
        MainFormResize();
        // The note box is shown and given the focus only for a loaded collection; the flag and the
        // caption change regardless.
        if (t >= 0 && m_state.DbLoaded(t)) {
            txtNote(t)->show();
            txtNote(t)->setFocus();
        }
    } else {
        button->setText(viewer::KeepingMenuLetters(tr("View Study &Note"), menuBar()->actions()));
        NotesHidden = true;
        MainFormResize();
    }
    // Taken from the caption just set, so it must follow both branches. The tooltip in turn reads
    // the accessible name, which keeps the three in step.
    button->setAccessibleName(viewer::WithoutMnemonic(button->text()));
    button->setToolTip(button->accessibleName());
    MoveDataControl(t);
}

void frmMain::mnuFile_Click(int k)
{
    switch (modMain::FileItem(k)) {
    case modMain::FileItem::Print:
        DoPrint();
        break;
    case modMain::FileItem::Export:
        ExportText();
        break;
    case modMain::FileItem::Exit:
        close();
        break;
    }
}

// Copies the page's selection if there is one, else the note's, and then drops what was copied.
// With text selected in both, the first Copy takes the page's and clears it, so a second Copy
// reaches the note's.
void frmMain::mnuEdit_Click(int k)
{
    if (modMain::EditItem(k) != modMain::EditItem::Copy)
        return;
    const int t = m_tabMain->currentIndex();
    if (t < 0)
        return;
    platform::RichTextView* view = tab(t).styledPageView();
    QPlainTextEdit* noteBox = txtNote(t);
    const bool pageSelected = view->textCursor().hasSelection();
    if (!pageSelected && !noteBox->textCursor().hasSelection()) {
        Dialogs::message(tr("Please highlight some text first."), Dialogs::Icon::Information);
        return;
    }
    // Selection start 0: the selection goes and the caret stands at the start.
    if (pageSelected) {
        // The copy comes before the caret is moved, because copyAsText reads the selection from
        // the view's cursor.
        copyAsText(view->textCursor(), t, view->document()->toPlainText());
        // textCursor() returns a copy, so the moved cursor has to be set back for the view to
        // change. setPosition() moves the anchor along with the caret, which is what clears the
        // selection.
        QTextCursor c = view->textCursor();
        c.setPosition(0);
        view->setTextCursor(c);
    } else {
        copyAsText(noteBox->textCursor());
        QTextCursor c = noteBox->textCursor();
        c.setPosition(0);
        noteBox->setTextCursor(c);
    }
}

// Unlike Edit > Copy, this looks at the page only, never at the note box, and leaves the selection
// standing.
void frmMain::PopupCopy()
{
    const int t = m_tabMain->currentIndex();
    if (t < 0)
        return;
    platform::RichTextView* view = tab(t).styledPageView();
    if (!view->textCursor().hasSelection()) {
        Dialogs::message(tr("Please highlight some text first."), Dialogs::Icon::Information);
        return;
    }
    copyAsText(view->textCursor(), t, view->document()->toPlainText());
}

// The first four items press the matching main button instead of repeating its work. click() does
// nothing on a disabled button, so such an item has no effect while its button is off.
void frmMain::mnuSearch_Click(int k)
{
    using modMain::SearchItem;
    switch (SearchItem(k)) {
    case SearchItem::Query:
        m_cmdMain[at(MainButton::Search)]->click();
        break;
    case SearchItem::FindPrevious:
        m_cmdMain[at(MainButton::PreviousFound)]->click();
        break;
    case SearchItem::FindNext:
        m_cmdMain[at(MainButton::NextFound)]->click();
        break;
    case SearchItem::ShowAll:
        m_cmdMain[at(MainButton::Reset)]->click();
        break;
    // The two find items open the same form and differ only in the mode, which is passed along as
    // an int.
    case SearchItem::FindOnPage:
        m_state.open(Form::HolyTextFind, int(modMain::FindMode::ThisPage));
        break;
    case SearchItem::FindAnyPage:
        m_state.open(Form::HolyTextFind, int(modMain::FindMode::AnyPage));
        break;
    case SearchItem::FindInNotes:
        m_state.open(Form::NoteSearch);
        break;
    }
}

void frmMain::mnuTool_Click(int k)
{
    switch (modMain::ToolItem(k)) {
    case modMain::ToolItem::MakeIndex:
        m_state.open(Form::Index);
        break;
    case modMain::ToolItem::Options:
        m_state.open(Form::Options);
        break;
    }
}

void frmMain::mnuHelp_Click(int k)
{
    switch (modMain::HelpItem(k)) {
    case modMain::HelpItem::Contents:
        platform::HelpViewer::showContents(this, m_state.HelpFile);
        break;
    case modMain::HelpItem::About:
        ShowAbout();
        break;
    }
}

// The numbers 3 and 5 never arrive, since those entries are separators and were not connected.
void frmMain::mnuText_Click(int k)
{
    using modMain::TextItem;
    switch (TextItem(k)) {
    case TextItem::Copy:
        PopupCopy();
        break;
    case TextItem::ChangeLooks:
        m_state.open(Form::Options);
        break;
    case TextItem::StudyNote:
        // Goes through the main button, whose caption this item displays, so the two cannot come
        // to mean different things.
        m_cmdMain[at(MainButton::StudyNote)]->click();
        break;
    case TextItem::Query:
        m_state.open(Form::Query);
        break;
    case TextItem::FindOnPage:
        m_state.open(Form::HolyTextFind, int(modMain::FindMode::ThisPage));
        break;
    case TextItem::FindAnyPage:
        m_state.open(Form::HolyTextFind, int(modMain::FindMode::AnyPage));
        break;
    case TextItem::FindInNotes:
        m_state.open(Form::NoteSearch);
        break;
    }
}

void frmMain::ShowAbout()
{
    // show() returns at once and the window has to outlive this call, so it is made on the heap
    // and not as a local object.
    auto* about = new frmAbout(this, m_state.AppState.DataPath);
    about->show();
}
