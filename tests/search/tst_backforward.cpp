/*
 * Drives the main window through its own buttons, menus and keys, and checks what its history
 * keeps and what Back and Forward bring back. A fresh library and window are built for each test;
 * a move is then made through a helper or a form, the event loop runs until the move is recorded,
 * and the place shown is compared with the one before it. A place is a tab, a page and, on found
 * pages, the query that found them, so the checks read the recordset and the found mode as well as
 * the page number. Every check of the history count relies on settle() having run after the
 * command.
 */
#include "DataControl.h"
#include "DataControlBar.h"
#include "Dialogs.h"
#include "LibraryFixture.h"
#include "RichTextView.h"
#include "SearchOpeners.h"
#include "TestSupport.h"
#include "frmGoTo.h"
#include "frmHolyTextFind.h"
#include "frmIndex.h"
#include "frmMain.h"
#include "frmNoteSearch.h"
#include "frmQuery.h"
#include "frmSearchAll.h"
#include "modMain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;
using platform::Dialogs;
using testsupport::messages;

// Back and Forward through the real windows: each kind of move a command makes is one step,
// page-by-page moves join, and Back restores the page, the tab and the mode.
class TestBackForward : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() and cleanup() around each test function and around each row of a _data
    // table, so no row sees the history or the forms of another.
    void init();
    void cleanup();

    void eachMoveIsAStep_data();
    void eachMoveIsAStep();
    void pageByPageMovesJoin();
    void fromFoundPagesToJudeAndBack();
    void backKeepsWholeWords();
    void backAcrossAnotherTabsQuery();
    void menuAndKeys();
    void focusGoesWhereTheReaderTypes_data();
    void focusGoesWhereTheReaderTypes();
    void typingIntoThePageGivesAHint();

private:
    // These helpers check with QVERIFY, which on failure returns from the helper alone. The
    // failure is recorded, but the calling test runs on.
    void settle();
    void runQuery(int collection, const QString& word, bool wholeWords = false);
    void goTo(const QString& typed);

    // The order matters: members are destroyed in reverse, so the window goes before the library
    // whose state it was opened on.
    std::unique_ptr<testsupport::Library> m_lib;
    std::unique_ptr<frmMain> m_main;
};

namespace {
constexpr int Bible = modMain::BibleCollection;
// Compared letter for letter with a tab's recordSource(), so it has to match the text the program
// uses when no query is on.
const QString AllPages = u"SELECT holytext, index FROM HOLYTEXT"_s;
// None of the fixture's verses has this word, so the note search can find it only in the one note
// that init() writes.
const QString NotedWord = u"passover"_s;
// A page number counted from 1, as the pages' index is. The vector position is one less.
constexpr int NotedPage = 30;

// Reads the page from the tab's current record, not from a label, so it tells where the data
// stands even before the window is repainted.
int currentPage(frmMain& m, int t)
{
    return viewer::controls(m).data(t).recordset().field(u"index"_s).toInt();
}

// Text for failure messages, such as "tab 1 page 12 found: SELECT ...". The query is put in last,
// so a percent sign and digit inside it are not taken for a placeholder.
QString describe(const viewer::Place& p)
{
    return u"tab %1 page %2%3"_s.arg(p.tab).arg(p.page).arg(p.found ? u" found: "_s + p.query : QString());
}

// Carries out the deletes that deleteLater() has queued, for all objects at once. Other kinds of
// posted event stay in the queue, as the event type is given.
void deleteUnloaded()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

// The openers and the stores have to be in place before the window opens.
void TestBackForward::init()
{
    m_lib = std::make_unique<testsupport::Library>();
    QVERIFY(m_lib->isValid());
    search::RegisterOpeners(m_lib->state());
    for (int c = 0; c < modMain::CollectionCount; ++c) {
        // Leaves this collection without a store, so the window is also run with one tab not
        // loaded.
        if (c == 5)
            continue;
        std::vector<fixture::Page> pages = c == Bible                      ? fixture::BiblePages()
                                           : c == modMain::QuranCollection ? fixture::QuranPages()
                                                                           : fixture::SamplePages(c);
        // The notes are no part of the page text, so a test may call BiblePages() again and get
        // the same text on the same pages.
        if (c == Bible)
            pages[NotedPage - 1].note = NotedWord + u" kept here"_s;
        m_lib->makeStore(c, pages);
    }
    m_main = m_lib->openWindow();
    m_main->show();
    Dialogs::clearAsked();
}

// Forms are top-level windows of their own and are not deleted with m_main. One left open could be
// handed to the next test by its instance().
void TestBackForward::cleanup()
{
    // topLevelWidgets() returns a list of its own, so deleting widgets inside the loop does not
    // disturb the walk. The main window is passed over because m_main owns it and deletes it
    // below.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != m_main.get() &&
            (qobject_cast<frmGoTo*>(w) || qobject_cast<frmHolyTextFind*>(w) || qobject_cast<frmIndex*>(w) ||
             qobject_cast<frmNoteSearch*>(w) || qobject_cast<frmSearchAll*>(w) || qobject_cast<frmQuery*>(w)))
            delete w;
    deleteUnloaded();
    // Window first, then library: the window works on the library's state and stores.
    m_main.reset();
    m_lib.reset();
}

// Several short waits instead of one, because work done in one turn of the event loop may post
// more for the next. Without this call a test could read the history before the move is in it, or
// two moves could be taken as one.
void TestBackForward::settle()
{
    // A move is remembered once the program is idle after its command.
    for (int i = 0; i < 5; ++i)
        QTest::qWait(2);
    deleteUnloaded();
}

// Runs a query as a reader does, through the Search button and the form. The word needs at least
// one hit in the collection, since found mode is checked at the end.
void TestBackForward::runQuery(int collection, const QString& word, bool wholeWords)
{
    viewer::controls(*m_main).cmdMain(modMain::at(modMain::MainButton::Search))->click();
    frmQuery* d = frmQuery::instance();
    QVERIFY(d);
    // The combo box has its own order, so the collection number is turned into a row first.
    d->cboAuthor()->setCurrentIndex(m_lib->state().AuthorComboPos(collection));
    // Each word field is written, the unused ones with an empty text, so that words kept from an
    // earlier query cannot narrow this one.
    for (int i = 0; i < modMain::QueryWordCount; ++i)
        d->txtQuery(i)->setText(i == 0 ? word : QString());
    d->chkWholeWord()->setChecked(wholeWords);
    d->cmdQuery(frmQuery::OK)->click();
    // Checked before any wait: the query has to be finished when the click returns.
    QVERIFY(m_lib->state().FoundMode(collection));
    settle();
}

// Takes a reference or a page, such as "Jude 25" or "page 10". It fails if any message has been
// shown so far, so it suits only tests that expect none.
void TestBackForward::goTo(const QString& typed)
{
    frmGoTo* g = frmGoTo::Open(m_lib->state());
    g->txtGoTo()->setText(typed);
    g->cmdGoTo(frmGoTo::Go)->click();
    QVERIFY2(messages().isEmpty(), qPrintable(messages().value(0).text));
    settle();
}

// The first column picks the branch in eachMoveIsAStep(), so a new row needs a branch there with
// the same text. A text without a branch makes no move and fails at the samePlace() check.
void TestBackForward::eachMoveIsAStep_data()
{
    QTest::addColumn<QString>("move");
    QTest::addColumn<bool>("fromFoundPages"); // the move starts on the Bible's found pages
    QTest::newRow("a query") << u"query"_s << false;
    QTest::newRow("the next found page") << u"next found"_s << true;
    QTest::newRow("the previous found page") << u"previous found"_s << true;
    QTest::newRow("reset to all pages") << u"reset"_s << true;
    QTest::newRow("Go To Reference") << u"go to"_s << false;
    QTest::newRow("Go To from found pages") << u"go to"_s << true;
    QTest::newRow("a Search All row") << u"search all"_s << false;
    QTest::newRow("the index") << u"index"_s << true;
    QTest::newRow("Find on any page") << u"find"_s << false;
    QTest::newRow("the note search") << u"note search"_s << false;
    QTest::newRow("the navigation bar's First") << u"first"_s << false;
    QTest::newRow("the navigation bar's Last") << u"last"_s << false;
    QTest::newRow("another tab") << u"tab"_s << false;
}

// One pattern for every kind of move: note the place and the count, make the move, expect one more
// entry, then go Back and Forward and expect both places whole.
void TestBackForward::eachMoveIsAStep()
{
    QFETCH(QString, move);
    QFETCH(bool, fromFoundPages);
    viewer::controls(*m_main).tabMain()->setCurrentIndex(Bible);
    settle();
    if (fromFoundPages) {
        runQuery(Bible, u"light"_s);
        // Not at either end, so that a step either way moves.
        viewer::controls(*m_main).cmdMain(modMain::at(modMain::MainButton::NextFound))->click();
        settle();
    } else {
        goTo(u"page 10"_s);
    }
    const viewer::Place before = m_main->placeShown();
    const int steps = m_main->history().count();
    // The history has to stand at its newest entry. With entries ahead, a new move would drop them
    // and the count would not rise by exactly one.
    QCOMPARE(m_main->history().position(), steps - 1);

    if (move == u"query"_s) {
        runQuery(Bible, u"mercy"_s);
    } else if (move == u"next found"_s || move == u"previous found"_s || move == u"reset"_s) {
        // All three buttons work on found pages, so their rows start with a query.
        const auto button = move == u"next found"_s       ? modMain::MainButton::NextFound
                            : move == u"previous found"_s ? modMain::MainButton::PreviousFound
                                                          : modMain::MainButton::Reset;
        viewer::controls(*m_main).cmdMain(modMain::at(button))->click();
        if (move == u"reset"_s) // the same page, now among all pages: a place of its own
            QCOMPARE(currentPage(*m_main, Bible), int(before.page));
    } else if (move == u"go to"_s) {
        goTo(u"Jude 25"_s);
    } else if (move == u"search all"_s) {
        frmSearchAll* w = frmSearchAll::Open(m_lib->state());
        w->txtQuery(0)->setText(u"mercy"_s);
        QVERIFY(w->SearchAllCollections());
        w->OpenResult(0); // the first collection's row: another tab
    } else if (move == u"index"_s) {
        // The index is opened while found pages are on. The last row has to lead to another place
        // than the start, or the samePlace() check below fails.
        QVERIFY(m_lib->state().open(modMain::Form::Index));
        frmIndex* f = frmIndex::instance();
        QVERIFY(f);
        settle();
        f->lstIndex()->setCurrentRow(f->lstIndex()->count() - 1);
        f->CmdIndex(frmIndex::GoTo)->click();
    } else if (move == u"find"_s) {
        // The form is opened in the mode that looks through any page, not just the one shown. The
        // start is page 10, and the plan puts Revelation last, so the search has to leave that
        // page.
        QVERIFY(m_lib->state().open(modMain::Form::HolyTextFind, int(modMain::FindMode::AnyPage)));
        frmHolyTextFind* f = frmHolyTextFind::instance();
        f->txtHolytextFind()->setText(u"Revelation"_s);
        f->cmdHolyTextFind(frmHolyTextFind::Find)->click();
    } else if (move == u"note search"_s) {
        viewer::controls(*m_main).mnuSearch(modMain::at(modMain::SearchItem::FindInNotes))->trigger();
        frmNoteSearch* f = frmNoteSearch::instance();
        QVERIFY(f);
        f->txtNoteSearch()->setText(NotedWord);
        f->cmdNoteSearch(frmNoteSearch::Ok)->click();
        // Page 30 is the only one with the note, and the start was page 10, so landing here proves
        // that the notes were searched.
        QCOMPARE(currentPage(*m_main, Bible), NotedPage);
    } else if (move == u"first"_s) {
        viewer::controls(*m_main).dataBar(Bible)->firstButton()->click();
    } else if (move == u"last"_s) {
        viewer::controls(*m_main).dataBar(Bible)->lastButton()->click();
    } else if (move == u"tab"_s) {
        viewer::controls(*m_main).tabMain()->setCurrentIndex(3);
    }
    settle();
    // Taken after settle(), when the place is both shown and recorded. Forward must be off now,
    // since a new move leaves nothing ahead.
    const viewer::Place after = m_main->placeShown();
    QVERIFY2(!after.samePlace(before), qPrintable(describe(after)));
    QCOMPARE(m_main->history().count(), steps + 1);
    QVERIFY(viewer::controls(*m_main).mnuBack()->isEnabled());
    QVERIFY(!viewer::controls(*m_main).mnuForward()->isEnabled());

    // Back works at once, so its result is checked with no wait. The tab, the found mode and the
    // record source are checked apart from samePlace(), as they show that the window and its data
    // really follow the place.
    m_main->GoBack();
    QVERIFY2(m_main->placeShown().samePlace(before), qPrintable(describe(m_main->placeShown())));
    QCOMPARE(viewer::controls(*m_main).tabMain()->currentIndex(), before.tab);
    QCOMPARE(m_lib->state().FoundMode(before.tab), before.found);
    QCOMPARE(viewer::controls(*m_main).data(before.tab).recordSource(),
             before.found ? before.query : AllPages);
    QVERIFY(viewer::controls(*m_main).mnuForward()->isEnabled());
    // Showing it is no step of its own.
    settle();
    // Going back changes tab, page and query, which are moves in themselves. If they were
    // recorded, the count would grow here and the way forward would be lost.
    QCOMPARE(m_main->history().count(), steps + 1);

    m_main->GoForward();
    QVERIFY2(m_main->placeShown().samePlace(after), qPrintable(describe(m_main->placeShown())));
    QCOMPARE(m_lib->state().FoundMode(after.tab), after.found);
    QVERIFY(!viewer::controls(*m_main).mnuForward()->isEnabled());
    QVERIFY2(messages().isEmpty(), qPrintable(messages().value(0).text));
}

// Counts the pages through: from 10 three steps give 13, the key gives 14, and the previous button
// gives 13. All five moves make one entry, so Back goes straight to 10.
void TestBackForward::pageByPageMovesJoin()
{
    viewer::controls(*m_main).tabMain()->setCurrentIndex(Bible);
    settle();
    goTo(u"page 10"_s);
    const int steps = m_main->history().count();
    platform::DataControlBar* bar = viewer::controls(*m_main).dataBar(Bible);
    for (int k = 0; k < 3; ++k) {
        bar->nextButton()->click();
        settle();
    }
    viewer::controls(*m_main).navigationAction(2)->trigger(); // the next-page key
    settle();
    bar->previousButton()->click();
    settle();
    QCOMPARE(currentPage(*m_main, Bible), 13);
    QCOMPARE(m_main->history().count(), steps + 1);

    m_main->GoBack();
    QCOMPARE(currentPage(*m_main, Bible), 10);
    m_main->GoForward();
    QCOMPARE(currentPage(*m_main, Bible), 13);

    // After Back, a page move is a new step and the one ahead goes.
    m_main->GoBack();
    bar->nextButton()->click();
    settle();
    QCOMPARE(currentPage(*m_main, Bible), 11);
    // The count is the same as before though a move was made: the entry for page 13 was dropped
    // and the one for page 11 took its place.
    QCOMPARE(m_main->history().count(), steps + 1);
    QVERIFY(!viewer::controls(*m_main).mnuForward()->isEnabled());
}

void TestBackForward::fromFoundPagesToJudeAndBack()
{
    // A reader on the found pages of a query jumps to a reference and comes back.
    viewer::controls(*m_main).tabMain()->setCurrentIndex(Bible);
    settle();
    runQuery(Bible, u"light"_s);
    viewer::controls(*m_main).cmdMain(modMain::at(modMain::MainButton::NextFound))->click();
    settle();
    // This is the second found page: the query shows the first and the button moves on by one. The
    // last part of the test depends on that.
    const int foundPage = currentPage(*m_main, Bible);
    const QString query = viewer::controls(*m_main).data(Bible).recordSource();
    QVERIFY(query != AllPages);

    goTo(u"Jude 25"_s);
    // Jude has a single chapter, so "Jude 25" means verse 1:25 and the tag is "[Jude 1:25]". The
    // page is looked up by that tag, apart from the program's own way of finding references.
    const int judePage = fixture::PageHolding(fixture::BiblePages(), u"[Jude 1:25]"_s);
    QCOMPARE(currentPage(*m_main, Bible), judePage);
    QVERIFY(!m_lib->state().FoundMode(Bible));

    // Alt+Left, as the reader presses it.
    m_main->activateWindow();
    // Shortcuts are matched only in the active window, so the key press has to wait until the
    // window system has made it active.
    QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    QTest::keyClick(m_main.get(), Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(currentPage(*m_main, Bible), foundPage);
    QVERIFY(m_lib->state().FoundMode(Bible));
    QCOMPARE(viewer::controls(*m_main).data(Bible).recordSource(), query);
    QVERIFY(viewer::controls(*m_main).cmdMain(modMain::at(modMain::MainButton::NextFound))->isEnabled());
    // The label is compared only up to "of", so the test does not depend on the number that
    // follows.
    QVERIFY(viewer::controls(*m_main).pnlPage()->text().startsWith(u"Page: %1 of "_s.arg(foundPage)));

    // Alt+Right: Jude again, among all pages.
    QTest::keyClick(m_main.get(), Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(currentPage(*m_main, Bible), judePage);
    QVERIFY(!m_lib->state().FoundMode(Bible));
    QCOMPARE(viewer::controls(*m_main).data(Bible).recordSource(), AllPages);
    QVERIFY(!viewer::controls(*m_main).cmdMain(modMain::at(modMain::MainButton::NextFound))->isEnabled());

    // Back once more: the found-page steps go on from the page left.
    QTest::keyClick(m_main.get(), Qt::Key_Left, Qt::AltModifier);
    // The page must be greater than foundPage, not equal. If Back had run the query again and
    // stayed at its first page, this step would give foundPage itself.
    viewer::controls(*m_main).cmdMain(modMain::at(modMain::MainButton::NextFound))->click();
    QVERIFY(currentPage(*m_main, Bible) > foundPage);
    QVERIFY(m_lib->state().FoundMode(Bible));
    QVERIFY2(messages().isEmpty(), qPrintable(messages().value(0).text));
}

// The choice is checked in two places: the state's flag for the query and the data control's flag
// for the text. The count shows that the same pages were found again.
void TestBackForward::backKeepsWholeWords()
{
    // Back to the found pages of a whole-words query finds and highlights whole words again.
    viewer::controls(*m_main).tabMain()->setCurrentIndex(Bible);
    settle();
    runQuery(Bible, u"light"_s, true);
    QVERIFY(m_lib->state().QueryWholeWords(Bible));
    const int foundCount = viewer::controls(*m_main).data(Bible).recordset().recordCount();

    goTo(u"Jude 25"_s);
    m_main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    QTest::keyClick(m_main.get(), Qt::Key_Left, Qt::AltModifier);
    QVERIFY(m_lib->state().FoundMode(Bible));
    QVERIFY(m_lib->state().QueryWholeWords(Bible));
    QVERIFY(viewer::controls(*m_main).data(Bible).wholeWords());
    QCOMPARE(viewer::controls(*m_main).data(Bible).recordset().recordCount(), foundCount);
}

// Guards the menu order and the shortcuts against later additions.
void TestBackForward::menuAndKeys()
{
    // The system's menus first, in their order; Go and Bookmarks after them, Help last.
    QStringList titles;
    for (QAction* a : m_main->menuBar()->actions())
        titles << a->text();
    QCOMPARE(titles.mid(0, 4), (QStringList{u"&File"_s, u"&Edit"_s, u"&Search"_s, u"&Tools"_s}));
    QCOMPARE(titles.last(), u"&Help"_s);
    // indexOf() gives -1 for a title that is absent, so these two comparisons also prove that both
    // menus exist.
    QVERIFY(titles.indexOf(u"&Go"_s) > 3);
    QVERIFY(titles.indexOf(u"&Bookmarks"_s) > titles.indexOf(u"&Go"_s));
    QCOMPARE(viewer::controls(*m_main).mnuBack()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Left));
    QCOMPARE(viewer::controls(*m_main).mnuForward()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Right));
    // Nothing to go back to at the start.
    QCOMPARE(m_main->history().count(), 1);
    QVERIFY(!viewer::controls(*m_main).mnuBack()->isEnabled());
    QVERIFY(!viewer::controls(*m_main).mnuForward()->isEnabled());
    // No key of the window is taken twice.
    QList<QKeySequence> keys;
    for (QAction* a : m_main->findChildren<QAction*>()) {
        // The page views' own menu key is each view's.
        if (a->shortcut().isEmpty() || a->shortcutContext() == Qt::WidgetShortcut)
            continue;
        QVERIFY2(!keys.contains(a->shortcut()), qPrintable(a->shortcut().toString()));
        keys << a->shortcut();
    }
}

// Three moves with the notes hidden and shown make six rows, named like "go to, notes shown".
void TestBackForward::focusGoesWhereTheReaderTypes_data()
{
    QTest::addColumn<QString>("move");
    QTest::addColumn<bool>("notesShown");
    for (const QString& move : {u"go to"_s, u"search all"_s, u"index"_s})
        for (const bool shown : {false, true})
            QTest::addRow("%s, notes %s", qPrintable(move), shown ? "shown" : "hidden") << move << shown;
}

void TestBackForward::focusGoesWhereTheReaderTypes()
{
    QFETCH(QString, move);
    QFETCH(bool, notesShown);
    viewer::controls(*m_main).tabMain()->setCurrentIndex(Bible);
    if (notesShown)
        viewer::controls(*m_main).cmdMain(modMain::at(modMain::MainButton::StudyNote))->click();
    // Holds for both kinds of row: the notes start hidden, and one click on the button shows them.
    QCOMPARE(m_main->NotesHidden, !notesShown);
    // The focus starts elsewhere: on a button of the row.
    viewer::controls(*m_main).cmdMain(modMain::at(modMain::MainButton::Search))->setFocus();
    if (move == u"go to"_s) {
        goTo(u"Jude 25"_s);
    } else if (move == u"search all"_s) {
        frmSearchAll* w = frmSearchAll::Open(m_lib->state());
        w->txtQuery(0)->setText(u"mercy"_s);
        QVERIFY(w->SearchAllCollections());
        w->OpenResult(int(w->results().size()) - 1); // the Qur'an's row
    } else {
        runQuery(Bible, u"light"_s);
        QVERIFY(m_lib->state().open(modMain::Form::Index));
        frmIndex* f = frmIndex::instance();
        f->lstIndex()->setCurrentRow(1);
        f->CmdIndex(frmIndex::GoTo)->click();
    }
    settle();
    // Read after the move, because a Search All row opens on another tab and the expected field
    // belongs to that tab.
    const int t = viewer::controls(*m_main).tabMain()->currentIndex();
    // With notes shown the reader types in the note, otherwise the page takes the keys. The cast
    // gives both branches of the condition one type.
    QWidget* expected = notesShown ? static_cast<QWidget*>(viewer::controls(*m_main).txtNote(t))
                                   : viewer::controls(*m_main).txtholytext(t);
    // Tries again for a while, as the focus may arrive only after further events.
    QTRY_COMPARE(QApplication::focusWidget(), expected);
}

void TestBackForward::typingIntoThePageGivesAHint()
{
    viewer::controls(*m_main).tabMain()->setCurrentIndex(Bible);
    // The plan gives John's third chapter 36 verses and the others 4, so 3:16 exists in the
    // fixture.
    goTo(u"John 3:16"_s);
    platform::RichTextView* view = viewer::controls(*m_main).txtholytext(Bible);
    QTRY_COMPARE(QApplication::focusWidget(), view);
    const QString page = view->text();
    QTest::keyClicks(view, u"love"_s);
    QCOMPARE(view->text(), page);
    QCOMPARE(m_main->statMainText(),
             u"The page cannot be typed into: \"View Study Note\" opens this page's note for writing."_s);
    // Keys that move about the page are no typing.
    viewer::controls(*m_main).tabMain()->setCurrentIndex(0);
    viewer::controls(*m_main).tabMain()->setCurrentIndex(Bible);
    const QString description = m_main->statMainText();
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(m_main->statMainText(), description);
    // With the notes shown the hint points below.
    viewer::controls(*m_main).cmdMain(modMain::at(modMain::MainButton::StudyNote))->click();
    // The key is sent straight to the page view, so it arrives there even if showing the notes has
    // moved the focus.
    QTest::keyClick(view, Qt::Key_A);
    QCOMPARE(m_main->statMainText(), u"The page cannot be typed into. Your note goes in the box below it."_s);
}

void TestBackForward::backAcrossAnotherTabsQuery()
{
    // A place keeps its own whole-words choice, though a query on another tab has cleared the
    // shared one since: on the built library's Bible and Qur'\u00e1n.
    m_main.reset();
    m_lib = std::make_unique<testsupport::Library>();
    QVERIFY(m_lib->isValid());
    search::RegisterOpeners(m_lib->state());
    const int quran = modMain::QuranCollection;
    for (const int c : {Bible, quran}) {
        const QString built = QDir(QStringLiteral(OSEARCH_SHARE_DIR)).filePath(modMain::DbFile[c]);
        // QFile::copy() does not overwrite and returns false if the target exists, so the new
        // library's folder must not hold these files yet. The copy has to be done before the
        // window opens.
        QVERIFY2(QFile::copy(built, QDir(m_lib->data()).filePath(modMain::DbFile[c])), qPrintable(built));
    }
    m_main = m_lib->openWindow();
    m_main->show();
    Dialogs::clearAsked();
    // Taken only now, from the new window; controls taken from the one deleted above would point
    // to dead widgets.
    viewer::MainWindowControls ctl = viewer::controls(*m_main);

    runQuery(quran, u"Lot"_s, true);
    // This number and the 18 further down come from the text of the built library, so a change to
    // that text can change them.
    QCOMPARE(ctl.data(quran).recordset().recordCount(), 18);
    // The setting that this query clears is the reason for the test: the Qur'an's place must not
    // pick it up on the way back.
    runQuery(Bible, u"Melchisedec"_s, false);
    ctl.tabMain()->setCurrentIndex(quran);
    settle();
    for (int k = 0; k < 2; ++k) {
        ctl.cmdMain(modMain::at(modMain::MainButton::NextFound))->click();
        settle();
    }
    const int page = currentPage(*m_main, quran);
    // This change of tab is the newest step, so a single Back returns to the found page reached by
    // the second click.
    ctl.tabMain()->setCurrentIndex(Bible);
    settle();

    m_main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    QTest::keyClick(m_main.get(), Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(ctl.tabMain()->currentIndex(), quran);
    QVERIFY(m_lib->state().FoundMode(quran));
    QVERIFY(ctl.data(quran).wholeWords());
    QCOMPARE(ctl.data(quran).recordset().recordCount(), 18);
    QCOMPARE(currentPage(*m_main, quran), page);
    // The query starts on found page 1 and two clicks lead to 3, so Back has restored the position
    // within the found pages and not just the query.
    QCOMPARE(ctl.foundPlaceText(), u"Found page 3 of 18"_s);
}

// Widgets, focus and shortcuts need a full QApplication, which this macro creates before it runs
// the tests.
QTEST_MAIN(TestBackForward)
#include "tst_backforward.moc"
