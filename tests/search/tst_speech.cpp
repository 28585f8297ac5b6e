/*
 * Drives the main window through each way of changing page and checks what a screen reader would
 * be told afterwards. Each test run gets a fresh set of page stores and a new window from `init`,
 * performs one move through a real button, action or key, lets pending events run, then compares
 * the page view's accessible description with the recordset's own position. Events are read from
 * the log that `platform::Speech` keeps, so a test empties it after its set-up and before the
 * move. Two further checks cover keyboard focus after Ctrl+Tab and the alert sent for the status
 * text.
 */
#include "DataControl.h"
#include "DataControlBar.h"
#include "Dialogs.h"
#include "LibraryFixture.h"
#include "NotesExport.h"
#include "RichTextView.h"
#include "SearchOpeners.h"
#include "Speech.h"
#include "TestSupport.h"
#include "frmFoundVerses.h"
#include "frmGoTo.h"
#include "frmHolyTextFind.h"
#include "frmMain.h"
#include "frmNoteSearch.h"
#include "frmQuery.h"
#include "modMain.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;
using platform::Dialogs;
using testsupport::messages;

namespace {
constexpr int Bible = modMain::BibleCollection;
const QString NotedWord = u"passover"_s;
// Counted from 1, as the `index` field is; the vector element that receives the note is therefore
// 29.
constexpr int NotedPage = 30;

// What was sent to a screen reader since the last clear.
bool wasHeard(const QObject* o, QAccessible::Event type)
{
    // Both the object and the event type must match, so an alert from the status label cannot pass
    // for a change on the page view.
    for (const platform::Speech::Sent& h : platform::Speech::sent())
        if (h.object == o && h.type == type)
            return true;
    return false;
}

// Reads the text through the accessibility interface, as assistive software does. A widget without
// an interface gives an empty string, so the caller fails on the text instead of on a null
// pointer.
QString description(QWidget* w)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Description) : QString();
}

void deleteUnloaded()
{
    // A null receiver means every object: whatever was passed to `deleteLater` is destroyed now
    // instead of at some later return to the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

// A reader who cannot see the screen is told where each move went: the page view's description
// carries the page, the found page and the verse, and its change is sent.
class TestSpeech : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void eachMoveIsSpoken_data();
    void eachMoveIsSpoken();
    void backKeyOnThePageIsSpoken();
    void ctrlTabStaysOnThePage();
    void statusMessagesReachTheBus();

private:
    void settle();
    void runQuery(const QString& word);
    frmMain& main() { return *m_main; }
    // Reads the Bible recordset whichever tab is showing, so it says nothing about a move made in
    // another collection.
    int currentPage() { return viewer::controls(main()).data(Bible).recordset().field(u"index"_s).toInt(); }

    // Declared before the window so that it is destroyed after it, the same order `cleanup`
    // follows.
    std::unique_ptr<testsupport::Library> m_lib;
    std::unique_ptr<frmMain> m_main;
};

void TestSpeech::initTestCase()
{
    platform::Speech::setRecording(true);
}

void TestSpeech::cleanupTestCase()
{
    platform::Speech::setRecording(false);
}

// Qt Test calls this before each data row as well as each test, so history, found pages and open
// dialogs do not carry over from one move to the next.
void TestSpeech::init()
{
    m_lib = std::make_unique<testsupport::Library>();
    QVERIFY(m_lib->isValid());
    search::RegisterOpeners(m_lib->state());
    for (int c = 0; c < modMain::CollectionCount; ++c) {
        if (c == 5)
            continue;
        std::vector<fixture::Page> pages = c == Bible                      ? fixture::BiblePages()
                                           : c == modMain::QuranCollection ? fixture::QuranPages()
                                                                           : fixture::SamplePages(c);
        // Puts the search word in the note of one page only, which lets the note search row expect
        // exactly page 30.
        if (c == Bible)
            pages[NotedPage - 1].note = NotedWord + u" kept here"_s;
        m_lib->makeStore(c, pages);
    }
    m_main = m_lib->openWindow();
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    Dialogs::clearAsked();
}

void TestSpeech::cleanup()
{
    // The dialogs were opened on the library's state, so they go first, then the window, and the
    // library last.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != m_main.get() && (qobject_cast<frmGoTo*>(w) || qobject_cast<frmHolyTextFind*>(w) ||
                                  qobject_cast<frmNoteSearch*>(w) || qobject_cast<frmQuery*>(w) ||
                                  qobject_cast<frmFoundVerses*>(w)))
            delete w;
    deleteUnloaded();
    m_main.reset();
    m_lib.reset();
}

void TestSpeech::settle()
{
    // Several short waits instead of one: an event handled in one round may post another, which
    // the next round picks up.
    for (int i = 0; i < 5; ++i)
        QTest::qWait(2);
    deleteUnloaded();
}

void TestSpeech::runQuery(const QString& word)
{
    viewer::controls(main()).cmdMain(modMain::at(modMain::MainButton::Search))->click();
    frmQuery* d = frmQuery::instance();
    QVERIFY(d);
    d->cboAuthor()->setCurrentIndex(m_lib->state().AuthorComboPos(Bible));
    // Fills the first word and empties the others, so the query depends on the given word alone.
    for (int i = 0; i < modMain::QueryWordCount; ++i)
        d->txtQuery(i)->setText(i == 0 ? word : QString());
    d->cmdQuery(frmQuery::OK)->click();
    QVERIFY(m_lib->state().FoundMode(Bible));
    settle();
}

// `fromFoundPages` starts the row inside a query's results. An empty `verse` means the expected
// reference is worked out from the page reached.
void TestSpeech::eachMoveIsSpoken_data()
{
    QTest::addColumn<QString>("move");
    QTest::addColumn<bool>("fromFoundPages");
    QTest::addColumn<QString>("verse"); // the verse said; "" for the page's first
    QTest::newRow("Alt+PgDn") << u"next key"_s << false << QString();
    QTest::newRow("Alt+End") << u"last key"_s << false << QString();
    QTest::newRow("Alt+Home") << u"first key"_s << false << QString();
    QTest::newRow("the navigation bar's next") << u"bar next"_s << false << QString();
    QTest::newRow("Ctrl+N, the next found page") << u"next found"_s << true << QString();
    QTest::newRow("the previous found page") << u"previous found"_s << true << QString();
    QTest::newRow("Back") << u"back"_s << true << QString();
    QTest::newRow("Forward") << u"forward"_s << false << u"Jude 1:25"_s;
    QTest::newRow("Go To") << u"go to"_s << false << u"John 3:16"_s;
    QTest::newRow("Find's next page") << u"find"_s << false << QString();
    // "row" only marks the verse as not empty; the test replaces it with the reference read from
    // the list.
    QTest::newRow("a Found Verses row shown") << u"found verse"_s << true << u"row"_s;
    QTest::newRow("a note search result") << u"note search"_s << false << QString();
    QTest::newRow("Add Bookmark") << u"bookmark"_s << false << QString();
}

void TestSpeech::eachMoveIsSpoken()
{
    QFETCH(QString, move);
    QFETCH(bool, fromFoundPages);
    QFETCH(QString, verse);
    const auto ctl = viewer::controls(main());
    ctl.tabMain()->setCurrentIndex(Bible);
    frmGoTo* g = frmGoTo::Open(m_lib->state());
    // Starting on page 10 leaves room on both sides: first, next and last all lead to a different
    // page.
    g->txtGoTo()->setText(u"page 10"_s);
    g->cmdGoTo(frmGoTo::Go)->click();
    settle();
    if (fromFoundPages) {
        runQuery(u"light"_s);
        // One step forward in the results leaves an earlier found page for the "previous found"
        // row to return to.
        ctl.cmdMain(modMain::at(modMain::MainButton::NextFound))->click();
        settle();
    }
    if (move == u"back"_s) {
        frmGoTo::Open(m_lib->state())->txtGoTo()->setText(u"Jude 25"_s);
        frmGoTo::instance()->cmdGoTo(frmGoTo::Go)->click();
        settle();
    }
    // Forward needs a page that was gone back from: page 10, Jude 25, back to page 10. The move
    // under test then returns to Jude, whose verse is expected with its chapter, as "Jude 1:25".
    if (move == u"forward"_s) {
        frmGoTo::Open(m_lib->state())->txtGoTo()->setText(u"Jude 25"_s);
        frmGoTo::instance()->cmdGoTo(frmGoTo::Go)->click();
        settle();
        main().GoBack();
        settle();
    }
    platform::RichTextView* view = ctl.txtholytext(Bible);
    // Drops the events of the set-up moves, so the final check can be met only by the move itself.
    platform::Speech::clearSent();

    QString row;
    if (move == u"next key"_s) {
        ctl.navigationAction(2)->trigger();
    } else if (move == u"last key"_s) {
        ctl.navigationAction(3)->trigger();
    } else if (move == u"first key"_s) {
        ctl.navigationAction(0)->trigger();
    } else if (move == u"bar next"_s) {
        ctl.dataBar(Bible)->nextButton()->click();
    } else if (move == u"next found"_s) {
        ctl.mnuSearch(modMain::at(modMain::SearchItem::FindNext))->trigger();
    } else if (move == u"previous found"_s) {
        ctl.mnuSearch(modMain::at(modMain::SearchItem::FindPrevious))->trigger();
    } else if (move == u"back"_s) {
        ctl.mnuBack()->trigger();
    } else if (move == u"forward"_s) {
        ctl.mnuForward()->trigger();
    } else if (move == u"go to"_s) {
        frmGoTo::Open(m_lib->state())->txtGoTo()->setText(u"John 3:16"_s);
        frmGoTo::instance()->cmdGoTo(frmGoTo::Go)->click();
    } else if (move == u"find"_s) {
        QVERIFY(m_lib->state().open(modMain::Form::HolyTextFind, int(modMain::FindMode::AnyPage)));
        frmHolyTextFind* f = frmHolyTextFind::instance();
        f->txtHolytextFind()->setText(u"Revelation"_s);
        f->cmdHolyTextFind(frmHolyTextFind::Find)->click();
    } else if (move == u"found verse"_s) {
        frmFoundVerses* w = frmFoundVerses::Open(m_lib->state());
        // Rows count from 0, so showing row 3 needs at least four.
        QVERIFY(w->model().rowCount() > 3);
        row = w->model().data(w->model().index(3), search::FoundVersesModel::ReferenceRole).toString();
        QVERIFY(w->ShowVerse(3));
        verse = row;
    } else if (move == u"note search"_s) {
        ctl.mnuSearch(modMain::at(modMain::SearchItem::FindInNotes))->trigger();
        frmNoteSearch* f = frmNoteSearch::instance();
        QVERIFY(f);
        f->txtNoteSearch()->setText(NotedWord);
        f->cmdNoteSearch(frmNoteSearch::Ok)->click();
        QCOMPARE(currentPage(), NotedPage);
    } else if (move == u"bookmark"_s) {
        ctl.mnuAddBookmark()->trigger();
    }
    settle();
    QVERIFY2(messages().isEmpty(), qPrintable(messages().value(0).text));

    const QString said = description(view);
    const int page = currentPage();
    // Uses `contains`, not `startsWith`, because the bookmark row puts "Bookmark added: " ahead of
    // the page.
    QVERIFY2(said.contains(u"Page %1 of %2"_s.arg(page).arg(modMain::PageTotal[Bible])), qPrintable(said));
    if (m_lib->state().FoundMode(Bible)) {
        const platform::Recordset& rs = ctl.data(Bible).recordset();
        // `absolutePosition` counts from 0: position 1 of 5 is expected as ", found page 2 of 5",
        // or ", found page 2" while the total is not yet known.
        const QString found =
            rs.recordCountKnown()
                ? u", found page %1 of %2"_s.arg(rs.absolutePosition() + 1).arg(rs.recordCount())
                : u", found page %1"_s.arg(rs.absolutePosition() + 1);
        QVERIFY2(said.contains(found), qPrintable(said + u" / "_s + found));
    } else {
        QVERIFY2(!said.contains(u"found page"_s), qPrintable(said));
    }
    // Rows that name no verse expect the first one on the page now current, so this must be read
    // after the move.
    if (verse.isEmpty())
        verse =
            viewer::FirstVerseReference(Bible, ctl.data(Bible).recordset().field(u"holytext"_s).toString());
    QVERIFY(!verse.isEmpty());
    // The verse has to come last, after the page and any found page.
    QVERIFY2(said.endsWith(u", "_s + verse), qPrintable(said + u" / "_s + verse));
    if (move == u"bookmark"_s)
        QVERIFY2(said.startsWith(u"Bookmark added: "_s), qPrintable(said));
    QVERIFY(wasHeard(view, QAccessible::DescriptionChanged));
}

void TestSpeech::backKeyOnThePageIsSpoken()
{
    // Alt+Left pressed on the page: the page it goes back to is said there.
    const auto ctl = viewer::controls(main());
    ctl.tabMain()->setCurrentIndex(Bible);
    // Two jumps build the history: Jude 25 is the page being left and page 10 the one Alt+Left
    // must reach.
    for (const QString& to : {u"page 10"_s, u"Jude 25"_s}) {
        frmGoTo::Open(m_lib->state())->txtGoTo()->setText(to);
        frmGoTo::instance()->cmdGoTo(frmGoTo::Go)->click();
        settle();
    }
    platform::RichTextView* view = ctl.txtholytext(Bible);
    main().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    view->setFocus();
    // With the caret inside the text, Left could also move it; the page comparison below shows
    // that the key went to the history.
    view->setSelStart(5);
    platform::Speech::clearSent();
    QTest::keyClick(view, Qt::Key_Left, Qt::AltModifier);
    settle();
    QCOMPARE(currentPage(), 10);
    QVERIFY(wasHeard(view, QAccessible::DescriptionChanged));
    QVERIFY2(description(view).startsWith(u"Page 10 of "_s), qPrintable(description(view)));
}

void TestSpeech::ctrlTabStaysOnThePage()
{
    const auto ctl = viewer::controls(main());
    ctl.tabMain()->setCurrentIndex(Bible);
    settle();
    main().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    ctl.txtholytext(Bible)->setFocus();
    QTest::keyClick(ctl.txtholytext(Bible), Qt::Key_Tab, Qt::ControlModifier);
    settle();
    const int t = ctl.tabMain()->currentIndex();
    // Any other tab will do; the checks after this follow whichever one was reached.
    QVERIFY(t != Bible);
    QCOMPARE(QApplication::focusWidget(), ctl.txtholytext(t));
    // The focus lands on the page named by its collection, with its place.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(ctl.txtholytext(t));
    QCOMPARE(a->text(QAccessible::Name), modMain::AuthorName[t] + u" page"_s);
    QVERIFY2(a->text(QAccessible::Description).startsWith(u"Page 1 of "_s + modMain::PageTotal[t]),
             qPrintable(a->text(QAccessible::Description)));
}

void TestSpeech::statusMessagesReachTheBus()
{
    const auto ctl = viewer::controls(main());
    auto* status = main().findChild<QLabel*>(u"statMainText"_s);
    QVERIFY(status);
    platform::Speech::clearSent();
    // The switch changes the status text, and the alert must come from that label, not from the
    // page view.
    ctl.tabMain()->setCurrentIndex(3);
    settle();
    QCOMPARE(status->text(), modMain::TabDescription[3]);
    QVERIFY(wasHeard(status, QAccessible::Alert));
}

// Supplies the `QApplication` that the widgets need. The moc output is included because the
// `Q_OBJECT` class is defined in this source file.
QTEST_MAIN(TestSpeech)
#include "tst_speech.moc"
