/*
 * Holds the window that searches all loaded collections to the answers of two other paths, the
 * query dialog and the Found Verses listing. Tests type words into the window, run
 * SearchAllCollections() and compare its results and rows, and the tab a row opens, with what
 * those paths give for the same words. The library built in init() has no collection 5, so from
 * row 5 on a row's number is one less than its collection's. Page counts are there when the search
 * returns, but verse counts may come later through the event loop and have to be waited for.
 */
#include "DataControl.h"
#include "DesktopColors.h"
#include "Dialogs.h"
#include "FoundVerses.h"
#include "JetLike.h"
#include "LibraryFixture.h"
#include "LibrarySearch.h"
#include "RichTextView.h"
#include "SampleMarking.h"
#include "SearchOpeners.h"
#include "TestSupport.h"
#include "Twips.h"
#include "frmMain.h"
#include "frmQuery.h"
#include "frmSearchAll.h"
#include "modMain.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

using namespace Qt::StringLiterals;
using platform::Dialogs;
using testsupport::messages;

// Every collection searched at once: the same counts as the query dialog run on each, and a row
// that opens its collection on the found pages as OK in the query dialog does.
class TestSearchAll : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void contextLine_data();
    void contextLine();

    void countsEqualTheQueryDialog_data();
    void countsEqualTheQueryDialog();
    void aRowOpensItsTabOnTheSameFoundPages_data();
    void aRowOpensItsTabOnTheSameFoundPages();
    void aRowWithoutPagesLeavesTheTab();
    void versesCountedAsFoundVersesListsThem_data();
    void versesCountedAsFoundVersesListsThem();
    void aNewerSearchReplacesAnEarlierOne();
    void refusedWords();
    void menuItemAndControls();
    void sampleTextSaidAsSuch();
    void keysFollowTheLayout();

private:
    // The library is declared first so that it outlives the window when the members are destroyed.
    std::unique_ptr<testsupport::Library> m_lib;
    std::unique_ptr<frmMain> m_main;
};

namespace {
// queryDialogPages() knows an empty result by this exact text. If the program's wording changed,
// it would return whatever pages the tab holds in place of an empty list.
const QString NoMatch = u"No pages contained the text you are looking for."_s;

// Either list may be shorter than the row of boxes: a missing word counts as empty and a missing
// join as OR.
struct Typed {
    QStringList words; // up to seven
    QStringList joins; // up to six
};

// Sets every box, so nothing typed for an earlier search stays behind. In the join boxes entry 0
// is AND and entry 1 is OR: for peace AND mercy the first box gets 0 and the other five get 1.
void fill(frmSearchAll& w, const Typed& q)
{
    for (int i = 0; i < modMain::QueryWordCount; ++i)
        w.txtQuery(i)->setText(q.words.value(i));
    for (int i = 0; i < modMain::JoinCount; ++i)
        w.cboAndOr(i)->setCurrentIndex(q.joins.value(i) == u"AND"_s ? 0 : 1);
}

// The words in the fixed-size form the search functions take, with places past the end of the list
// left empty.
search::Words wordsOf(const QStringList& list)
{
    search::Words w;
    for (int i = 0; i < modMain::QueryWordCount; ++i)
        w[std::size_t(i)] = list.value(i);
    return w;
}

// Closed windows are deleted through deleteLater(), which waits for an event loop. Running those
// deletions at once makes instance() null again and lets the next Open() start with a new window.
void deleteUnloaded()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The found pages of a tab, stepped through from the first; the store is left on the first.
QList<int> foundPages(frmMain& m, int t)
{
    QList<int> pages;
    platform::Recordset& rs = viewer::controls(m).data(t).recordset();
    rs.moveFirst();
    while (!rs.eof()) {
        pages.append(rs.field(u"index"_s).toInt());
        rs.moveNext();
    }
    // The recordset is the tab's own and not a copy, so without this the tab would be left past
    // its last page.
    rs.moveFirst();
    return pages;
}

// The query dialog on collection t with these words, OK pressed: its found pages, none when it
// said that nothing matched.
QList<int> queryDialogPages(frmMain& m, int t, const Typed& q)
{
    // The dialog is not told a collection; it searches the tab in front, so the tab has to be
    // chosen before it is opened.
    viewer::controls(m).tabMain()->setCurrentIndex(t);
    frmQuery* dialog = frmQuery::Open(m.state());
    for (int i = 0; i < modMain::QueryWordCount; ++i)
        dialog->txtQuery(i)->setText(q.words.value(i));
    for (int i = 0; i < modMain::JoinCount; ++i)
        dialog->cboAndOr(i)->setCurrentIndex(q.joins.value(i) == u"AND"_s ? 0 : 1);
    // A no-match message from an earlier call would otherwise be taken for this one's answer.
    Dialogs::clearAsked();
    dialog->cmdQuery(frmQuery::OK)->click();
    deleteUnloaded();
    // The message decides, before the tab's pages are read, because a search that finds nothing
    // need not have changed them.
    for (const Dialogs::Asked& a : messages())
        if (a.text == NoMatch)
            return {};
    return foundPages(m, t);
}
} // namespace

void TestSearchAll::init()
{
    m_lib = std::make_unique<testsupport::Library>();
    QVERIFY(m_lib->isValid());
    search::RegisterOpeners(m_lib->state());
    fixture::MakeLibrary(*m_lib);
    m_main = m_lib->openWindow();
    QVERIFY(m_main);
    // The tests count on this shape of the library: the Bible is there and collection 5 is not,
    // which fixes the rows at seven and puts the Bible in row 5.
    QVERIFY(m_lib->state().DbLoaded(modMain::BibleCollection));
    QVERIFY(!m_lib->state().DbLoaded(5));
    // Tests check the number of messages, so any from opening the window are dropped first.
    Dialogs::clearAsked();
}

// Also runs after a failed test, which returns early and can leave either window open. Both go
// before the main window and the library they work on.
void TestSearchAll::cleanup()
{
    if (frmSearchAll* w = frmSearchAll::instance())
        delete w;
    if (frmQuery* q = frmQuery::instance())
        delete q;
    deleteUnloaded();
    m_main.reset();
    m_lib.reset();
}

void TestSearchAll::contextLine_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("context");
    QTest::addColumn<int>("word");   // index of the word shown, -1 none
    QTest::addColumn<int>("length"); // its length in the context
    // The text before the word is dropped, and the first of the two places where it stands is
    // taken.
    QTest::newRow("from the first occurrence")
        << u"Before. The light shines; the light again."_s << QStringList{u"light"_s} << 100
        << u"light shines; the light again."_s << 0 << 5;
    QTest::newRow("letter case as the page has it")
        << u"In the beginning GOD created"_s << QStringList{u"god"_s} << 100 << u"GOD created"_s << 0 << 3;
    // The order typed decides, not the order on the page: light is not there, so peace, number 1,
    // is shown although mercy stands before it.
    QTest::newRow("the first word found, not the first word")
        << u"only mercy here, and peace"_s << QStringList{u"light"_s, u"peace"_s, u"mercy"_s} << 100
        << u"peace"_s << 1 << 5;
    // The two line breaks with three blanks after them become one blank, and so does the tab.
    QTest::newRow("line breaks and runs of blanks fold")
        << u"x light\n\n   and\tdark"_s << QStringList{u"light"_s} << 100 << u"light and dark"_s << 0 << 5;
    // Twelve characters end inside two (light one tw), so the line runs on to the next blank,
    // giving 13 characters and then the ellipsis.
    QTest::newRow("cut at a blank past the width, marked")
        << u"light one two three four five"_s << QStringList{u"light"_s} << 12 << u"light one two\u2026"_s
        << 0 << 5;
    // The match is 9 + 1 + 7 = 17 characters against a width of 5. Neither the width nor the blank
    // inside it cuts the match, and with nothing after it there is no ellipsis.
    QTest::newRow("a word longer than the width stays whole")
        << u"a lightning strikes"_s << QStringList{u"lightning strikes"_s} << 5 << u"lightning strikes"_s << 0
        << 17;
    // The line starts at the match itself and not at the start of the word around it, so the first
    // letters of enlightened are lost.
    QTest::newRow("inside a longer word")
        << u"the enlightened one"_s << QStringList{u"light"_s} << 100 << u"lightened one"_s << 0 << 5;
    QTest::newRow("pattern characters stand for what they match")
        << u"the LIGHT, 12 stones"_s << QStringList{u"l?ght"_s} << 100 << u"LIGHT, 12 stones"_s << 0 << 5;
    // 3:16 does not match, because the 6 after 3:1 is a digit and the set refuses digits. 4:1 with
    // the blank after it does, and that blank makes the length 4.
    QTest::newRow("a digit and a set")
        << u"see 3:16 and 4:1 too"_s << QStringList{u"#:1[!0-9]"_s} << 100 << u"4:1 too"_s << 0 << 4;
    // The run may cross a blank: the match is 'peace th', 8 characters, ending inside the word
    // that.
    QTest::newRow("a run") << u"a peace that lasts"_s << QStringList{u"pe*th"_s} << 100
                           << u"peace that lasts"_s << 0 << 8;
    // With no match the index is -1 and the length 0, and the leading line break and blanks are
    // dropped from the page's beginning.
    QTest::newRow("no word on the page: its beginning")
        << u"\n  nothing here"_s << QStringList{u"light"_s} << 100 << u"nothing here"_s << -1 << 0;
}

void TestSearchAll::contextLine()
{
    QFETCH(QString, page);
    QFETCH(QStringList, words);
    QFETCH(int, width);
    QFETCH(QString, context);
    QFETCH(int, word);
    QFETCH(int, length);
    const search::ContextLine line = search::MakeContextLine(page, wordsOf(words), width);
    QCOMPARE(line.text, context);
    QCOMPARE(line.wordIndex, word);
    QCOMPARE(line.wordLength, length);
    // The start is not in the table, so it is checked through what stands there: the piece cut out
    // must match the typed pattern. Without a found word there is no entry to look up.
    if (word >= 0)
        QVERIFY(platform::JetLike::matches(words[word], line.text.mid(line.wordStart, length)));
}

void TestSearchAll::countsEqualTheQueryDialog_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("joins");
    QTest::newRow("one word") << QStringList{u"light"_s} << QStringList{};
    QTest::newRow("AND") << QStringList{u"peace"_s, u"mercy"_s} << QStringList{u"AND"_s};
    QTest::newRow("OR") << QStringList{u"justice"_s, u"garden"_s} << QStringList{u"OR"_s};
    // The second box is empty between two filled ones, so the joins beside the gap have to be
    // treated as the query dialog treats them.
    QTest::newRow("AND before OR, a gap")
        << QStringList{u"water"_s, u""_s, u"stone"_s, u"lord"_s} << QStringList{u"OR"_s, u"AND"_s, u"OR"_s};
    // The words end up in SQL text, where a quotation mark could end a string too soon.
    QTest::newRow("a quotation mark") << QStringList{u"\"quoted\""_s} << QStringList{};
    QTest::newRow("pattern characters") << QStringList{u"l?ght"_s, u"d[a-z]rk"_s} << QStringList{u"AND"_s};
    QTest::newRow("letter case") << QStringList{u"LIGHT"_s, u"Lord"_s} << QStringList{u"OR"_s};
    // The blank at the end is part of the word and has to reach the search.
    QTest::newRow("a verse marker") << QStringList{u"3:16 "_s} << QStringList{};
    // Gives the empty case: each count is 0, the first page is -1 and the context column is blank.
    QTest::newRow("nowhere") << QStringList{u"zzyzx"_s} << QStringList{};
}

void TestSearchAll::countsEqualTheQueryDialog()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, joins);
    const Typed q{words, joins};
    frmSearchAll* w = frmSearchAll::Open(m_lib->state());
    fill(*w, q);
    QVERIFY(w->SearchAllCollections());

    // One row per loaded collection, in catalogue order.
    QList<int> listed;
    for (const search::CollectionResult& r : w->results())
        listed.append(r.collection);
    // Collection 5 is passed over because it is not loaded, which leaves seven rows.
    QCOMPARE(listed, (QList<int>{0, 1, 2, 3, 4, 6, 7}));
    QCOMPARE(w->lstResults()->topLevelItemCount(), 7);

    // Both lists go by row and not by collection: entry 5 belongs to collection 6. They are filled
    // after the search has run, so the pages the dialog leaves in the tabs cannot have influenced
    // it.
    std::vector<int> expected;
    std::vector<int> firstPages;
    for (const search::CollectionResult& r : w->results()) {
        const QList<int> pages = queryDialogPages(*m_main, r.collection, q);
        expected.push_back(int(pages.size()));
        // -1 stands for no page, as firstPage has it for a collection where nothing was found.
        firstPages.push_back(pages.isEmpty() ? -1 : pages.first());
    }
    for (std::size_t row = 0; row < w->results().size(); ++row) {
        const search::CollectionResult& r = w->results()[row];
        const QString name = modMain::AuthorName[r.collection];
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QVERIFY2(r.count == expected[row],
                 qPrintable(u"%1: %2 against %3"_s.arg(name).arg(r.count).arg(expected[row])));
        QCOMPARE(r.firstPage, firstPages[row]);
        QTreeWidgetItem* item = w->lstResults()->topLevelItem(int(row));
        QCOMPARE(item->text(frmSearchAll::NameColumn), name);
        QCOMPARE(item->text(frmSearchAll::CountColumn), QString::number(expected[row]));
        // The bar column is checked through the two numbers stored with it, the pages found and
        // the collection's total.
        QCOMPARE(item->data(frmSearchAll::BarColumn, frmSearchAll::CountRole).toInt(), expected[row]);
        QCOMPARE(item->data(frmSearchAll::BarColumn, frmSearchAll::TotalRole).toInt(),
                 modMain::PageTotal[r.collection].toInt());
        // The context line begins with a word of the query, unless nothing was found.
        if (r.count == 0) {
            QVERIFY(item->text(frmSearchAll::ContextColumn).isEmpty());
        } else {
            QVERIFY(r.context.wordIndex >= 0);
            // The index counts the boxes with empty ones included: in the row with a gap, stone is
            // 2 and not 1.
            const QString word = words[r.context.wordIndex];
            const QString shown = r.context.text.mid(r.context.wordStart, r.context.wordLength);
            QVERIFY2(platform::JetLike::matches(word, shown), qPrintable(word + u" / "_s + shown));
            QCOMPARE(item->text(frmSearchAll::ContextColumn), r.context.text);
        }
    }
}

void TestSearchAll::aRowOpensItsTabOnTheSameFoundPages_data()
{
    QTest::addColumn<int>("collection");
    QTest::addColumn<QString>("how"); // "double-click", "Enter", "call"
    QTest::newRow("the Bible by double-click") << modMain::BibleCollection << u"double-click"_s;
    QTest::newRow("the Qur'an by Enter") << modMain::QuranCollection << u"Enter"_s;
    QTest::newRow("a sample collection") << 3 << u"call"_s;
}

void TestSearchAll::aRowOpensItsTabOnTheSameFoundPages()
{
    QFETCH(int, collection);
    QFETCH(QString, how);
    const Typed q{{u"light"_s, u"mercy"_s}, {u"OR"_s}};
    const QList<int> expected = queryDialogPages(*m_main, collection, q);
    // More than one page is needed, or a tab still on all its pages and one on the found pages
    // would be harder to tell apart by stepping.
    QVERIFY(expected.size() > 1);
    // Taken while the dialog's query is still in the state, since the steps below put the state
    // back.
    const QString dialogSql = m_lib->state().QuerySQL(collection);
    // Back to all pages and to another tab, the remembered words gone.
    viewer::controls(*m_main).cmdMain(modMain::at(modMain::MainButton::Reset))->click();
    viewer::controls(*m_main).tabMain()->setCurrentIndex(0);
    modMain::State& state = m_lib->state();
    // With the words emptied and the joins set to OR for each collection, the remembered words
    // checked at the end can only have come from opening the row.
    for (int c = 0; c < modMain::CollectionCount; ++c) {
        std::array<QString, modMain::JoinCount> joins;
        joins.fill(u"OR"_s);
        state.rememberQuery(c, {}, joins);
    }
    state.setSearchWords({});

    frmSearchAll* w = frmSearchAll::Open(m_lib->state());
    fill(*w, q);
    QVERIFY(w->SearchAllCollections());
    // Rows skip collections that are not loaded, so the row is looked up: the Bible, collection 6,
    // is in row 5.
    int row = -1;
    for (int i = 0; i < int(w->results().size()); ++i)
        if (w->results()[std::size_t(i)].collection == collection)
            row = i;
    QVERIFY(row >= 0);
    QTreeWidget* list = w->lstResults();
    if (how == u"double-click"_s) {
        // The row's place and the mouse events need a window that is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QRect r = list->visualItemRect(list->topLevelItem(row));
        // A double click as the system gives it: a click, then the second press.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    } else if (how == u"Enter"_s) {
        list->setCurrentItem(list->topLevelItem(row));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
    } else {
        w->OpenResult(row);
    }

    QCOMPARE(viewer::controls(*m_main).tabMain()->currentIndex(), collection);
    QVERIFY(m_lib->state().FoundMode(collection));
    QVERIFY(viewer::controls(*m_main).cmdMain(modMain::at(modMain::MainButton::NextFound))->isEnabled());
    QCOMPARE(m_lib->state().QuerySQL(collection), dialogSql);
    QCOMPARE(viewer::controls(*m_main).data(collection).recordSource(), dialogSql);
    // Opening a row sets the query of its own collection and leaves the other collections without
    // one.
    for (int t = 0; t < modMain::CollectionCount; ++t)
        if (t != collection)
            QVERIFY(m_lib->state().QuerySQL(t).isEmpty());
    QCOMPARE(m_lib->state().SearchWord()[0], u"light"_s);
    QCOMPARE(m_lib->state().SearchWord()[1], u"mercy"_s);
    QCOMPARE(m_lib->state().OldQueryText(0, collection), u"light"_s);
    QCOMPARE(m_lib->state().OldQueryText(1, collection), u"mercy"_s);
    QCOMPARE(m_lib->state().OldQueryJoin(0, collection), u"OR"_s);
    // The page number is the second word of the caption, counted between blanks.
    QCOMPARE(viewer::controls(*m_main).pnlPage()->text().section(u' ', 1, 1),
             QString::number(expected.first()));

    // The first found page shows the first word in style 1 where it first stands.
    platform::RichTextView* view = viewer::controls(*m_main).txtholytext(collection);
    const qsizetype at = view->text().indexOf(u"light"_s, 0, Qt::CaseInsensitive);
    const qsizetype mercy = view->text().indexOf(u"mercy"_s, 0, Qt::CaseInsensitive);
    QVERIFY(at >= 0 || mercy >= 0);
    // The words are joined by OR, so the first found page may hold mercy alone. The expected
    // colour below follows the same choice: number 0 for light, number 1 for mercy.
    const int styled = int(at >= 0 ? at : mercy);
    QTextCursor c(view->document());
    // charFormat() describes the character before the cursor, so one place further on reads the
    // word's first letter; at the word's start it would read what stands before it.
    c.setPosition(styled + 1);
    const modMain::SettingsRecord& settings = m_lib->state().Settings;
    const QColor expectedColour = modMain::SearchWordColor(
        settings, at >= 0 ? 0 : 1, modMain::PageBackColor(settings, QApplication::palette()));
    QCOMPARE(c.charFormat().foreground().color(), expectedColour);

    // Comes after the checks of the first page, because stepping through the pages moves the tab's
    // recordset.
    QCOMPARE(foundPages(*m_main, collection), expected);
    // The window stays for the next row.
    QCOMPARE(frmSearchAll::instance(), w);
    QVERIFY(w->isVisible());
}

void TestSearchAll::aRowWithoutPagesLeavesTheTab()
{
    frmSearchAll* w = frmSearchAll::Open(m_lib->state());
    // Only one verse of the Bible has this in its text.
    fill(*w, {{u"Corinthians I 13:4"_s}, {}});
    QVERIFY(w->SearchAllCollections());
    QCOMPARE(w->results()[0].count, 0);
    // Row 5 is collection 6, the Bible, since collection 5 has no row.
    QCOMPARE(w->results()[5].collection, modMain::BibleCollection);
    QCOMPARE(w->results()[5].count, 1);
    // A tab that is neither the first nor the row's own, so that a switch made by mistake would
    // show.
    viewer::controls(*m_main).tabMain()->setCurrentIndex(2);
    const QString source = viewer::controls(*m_main).data(2).recordSource();
    Dialogs::clearAsked();
    w->OpenResult(0);
    QCOMPARE(messages().size(), 1);
    QCOMPARE(messages()[0].text, NoMatch);
    QCOMPARE(messages()[0].icon, Dialogs::Icon::Exclamation);
    QCOMPARE(viewer::controls(*m_main).tabMain()->currentIndex(), 2);
    QVERIFY(!m_lib->state().FoundMode(0));
    QCOMPARE(viewer::controls(*m_main).data(2).recordSource(), source);
}

void TestSearchAll::versesCountedAsFoundVersesListsThem_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("joins");
    QTest::addColumn<bool>("whole");
    QTest::newRow("one word") << QStringList{u"light"_s} << QStringList{} << false;
    // AND is judged over a page, so the two words may stand in different verses and the number of
    // verses does not follow from the number of pages.
    QTest::newRow("words apart on some pages")
        << QStringList{u"peace"_s, u"mercy"_s} << QStringList{u"AND"_s} << false;
    QTest::newRow("whole words") << QStringList{u"light"_s, u"lord"_s} << QStringList{u"OR"_s} << true;
    QTest::newRow("nowhere") << QStringList{u"zzyzx"_s} << QStringList{} << false;
}

// Each row's verses, counted off the window's thread without listing them, are those Found Verses
// lists for the same found pages.
void TestSearchAll::versesCountedAsFoundVersesListsThem()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, joins);
    QFETCH(bool, whole);
    frmSearchAll* w = frmSearchAll::Open(m_lib->state());
    fill(*w, {words, joins});
    // Set in both cases, so the result does not hang on the state the box opens with.
    w->chkWholeWord()->setChecked(whole);
    QVERIFY(w->SearchAllCollections());
    // A row's verse count is below 0 until it has been worked out, so the wait ends when no row is
    // still negative.
    const auto counted = [w] {
        return std::all_of(w->results().begin(), w->results().end(),
                           [](const search::CollectionResult& r) { return r.verses >= 0; });
    };
    QTRY_VERIFY(counted());
    // Only the first two joins are passed on; the rows of the table use one at most.
    const search::QueryOutput query =
        search::LibraryQueryText(wordsOf(words), search::Joins{joins.value(0), joins.value(1)});
    QVERIFY(query.ok);
    int found = 0;
    for (int row = 0; row < int(w->results().size()); ++row) {
        const search::CollectionResult& r = w->results()[std::size_t(row)];
        // The listing is made from the same database, found pages and whole-word choice as the
        // row, so the two numbers can differ only by the way of counting.
        const search::FoundVerseList list =
            search::FindVerses(m_lib->state().mainWindow()->pages(r.collection).databaseName(), r.collection,
                               r.pages, search::VerseQuery(query.sql, whole, wordsOf(words)));
        QCOMPARE(r.verses, list.verses);
        QCOMPARE(w->lstResults()->topLevelItem(row)->text(frmSearchAll::VersesColumn),
                 QString::number(list.verses));
        found += r.verses;
    }
    // Guards against a test that passes because both sides are 0: the words of the other rows must
    // be found somewhere. The tag is compared as text and not as a pointer.
    QCOMPARE(found > 0, QTest::currentDataTag() != QByteArrayLiteral("nowhere"));
}

// A search started while an earlier one waits for its collections (one of them slow to search):
// the rows, counts and verses shown are the newer search's, as a search of its words alone gives
// them, and they are all there when it returns.
void TestSearchAll::aNewerSearchReplacesAnEarlierOne()
{
    // The window is closed while the first collection's store is replaced, and opened again on the
    // new one.
    m_main.reset();
    std::vector<platform::RecordStore::Page> pages;
    // 20000 pages that all contain the older search's word keep that search waiting long enough
    // for the newer one to start.
    for (int p = 1; p <= 20000; ++p)
        pages.push_back(
            {p, u"The %1th page, and the next after the one before.\n\nThe end."_s.arg(p), QVariant()});
    m_lib->makeStore(0, pages);
    m_main = m_lib->openWindow();
    const Typed older{{u"the"_s}, {}};
    const Typed newer{{u"water"_s, u"stone"_s}, {u"OR"_s}};
    const auto counted = [](const frmSearchAll* w) {
        return std::all_of(w->results().begin(), w->results().end(),
                           [](const search::CollectionResult& r) { return r.verses >= 0; });
    };
    // Each row becomes one text, name|count|context|verses, so that two whole lists can be
    // compared at once.
    const auto shown = [](const frmSearchAll* w) {
        QStringList rows;
        for (int i = 0; i < w->lstResults()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = w->lstResults()->topLevelItem(i);
            rows << QStringList{item->text(frmSearchAll::NameColumn), item->text(frmSearchAll::CountColumn),
                                item->text(frmSearchAll::ContextColumn),
                                item->text(frmSearchAll::VersesColumn)}
                        .join(u'|');
        }
        return rows;
    };
    // The newer words are searched alone first, to have rows and a help text to compare with. That
    // window is then closed and deleted so the real run starts with a new one.
    frmSearchAll* alone = frmSearchAll::Open(m_lib->state());
    fill(*alone, newer);
    QVERIFY(alone->SearchAllCollections());
    QTRY_VERIFY(counted(alone));
    const QStringList expected = shown(alone);
    const QString help = alone->helpText();
    alone->cmdSearchAll_Click(frmSearchAll::Close);
    deleteUnloaded();

    frmSearchAll* w = frmSearchAll::Open(m_lib->state());
    fill(*w, older);
    bool olderBack = false;
    bool newerDone = false;
    bool newerFirst = false;
    QStringList newerCounts;
    // The timer cannot fire until events are handled, which happens while the older search waits
    // inside SearchAllCollections(). The newer search thus runs nested in the older call, and
    // newerFirst records that this call had not yet returned.
    QTimer::singleShot(0, w, [&] {
        newerFirst = !olderBack;
        fill(*w, newer);
        // A failure here leaves only the lambda; newerDone then stays false and the wait for it
        // below fails too.
        QVERIFY(w->SearchAllCollections());
        // Counts are copied at the moment the newer search returns, before any later event could
        // fill them in.
        for (const search::CollectionResult& r : w->results())
            newerCounts << QString::number(r.count);
        newerDone = true;
    });
    // The older call has to return true as well, although its search was replaced.
    QVERIFY(w->SearchAllCollections());
    olderBack = true;
    QTRY_VERIFY(newerDone);
    QVERIFY(newerFirst); // the newer search came while the earlier one waited
    QTRY_VERIFY(counted(w));
    QTest::qWait(200); // anything of the earlier search still on its way
    QCOMPARE(shown(w), expected);
    QCOMPARE(w->helpText(), help);
    // Field 1 of each joined row is its page count, which is what the newer search must already
    // have had on its return.
    QStringList counts;
    for (const QString& row : expected)
        counts << row.section(u'|', 1, 1);
    QCOMPARE(newerCounts, counts);
}

void TestSearchAll::refusedWords()
{
    frmSearchAll* w = frmSearchAll::Open(m_lib->state());
    // Text in the fourth box does not help: with the first one empty the search is refused, and
    // neither rows nor results are made.
    fill(*w, {{u""_s, u""_s, u""_s, u"light"_s}, {}});
    w->cmdSearchAll(frmSearchAll::Search)->click();
    QCOMPARE(messages().size(), 1);
    QCOMPARE(messages()[0].text, u"Please enter some text to look for in at least the first text box."_s);
    QCOMPARE(messages()[0].icon, Dialogs::Icon::Information);
    QCOMPARE(w->lstResults()->topLevelItemCount(), 0);
    QVERIFY(w->results().empty());
}

void TestSearchAll::menuItemAndControls()
{
    QAction* item = viewer::controls(*m_main).mnuSearchAll();
    QCOMPARE(item->text(), u"Search All &Collections\u2026"_s);
    QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    QVERIFY(item->isEnabled());
    // At the end of the Search menu after a separator; the menu's own items keep their places.
    QMenu* menu = m_main->findChild<QMenu*>(u"mnuSearchMenu"_s);
    const QList<QAction*> actions = menu->actions();
    // The menu's own nine items take places 0 to 8 and the separator 9, which leaves 10 for this
    // one.
    QCOMPARE(actions.indexOf(item), 10);
    QVERIFY(actions[9]->isSeparator());
    for (int k = 0; k < 9; ++k)
        QCOMPARE(actions[k], viewer::controls(*m_main).mnuSearch(k));

    item->trigger();
    frmSearchAll* w = frmSearchAll::instance();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), u"Search All Collections"_s);
    QVERIFY(w->cmdSearchAll(frmSearchAll::Search)->isDefault());
    // Each named control must have a name for screen readers. Unnamed widgets and those Qt makes
    // for itself, with names beginning qt_, are passed over.
    for (QWidget* c : w->findChildren<QWidget*>())
        if (!c->objectName().isEmpty() && !c->objectName().startsWith(u"qt_"_s))
            QVERIFY2(!QAccessible::queryAccessibleInterface(c)->text(QAccessible::Name).isEmpty(),
                     qPrintable(c->objectName()));
    QCOMPARE(w->txtQuery(0)->objectName(), u"txtQuery_0"_s);
    QCOMPARE(w->cboAndOr(5)->objectName(), u"cboAndOr_5"_s);
    QCOMPARE(w->cmdSearchAll(frmSearchAll::Close)->accessibleName(), u"Close"_s);

    // Esc closes it.
    QTest::keyClick(w, Qt::Key_Escape);
    deleteUnloaded();
    QVERIFY(!frmSearchAll::instance());

    // Without its opener the item is off.
    m_lib->state().registerOpener(modMain::Form::SearchAll, {});
    // A new window is opened because the item's state is looked at in a window that started
    // without the opener.
    m_main.reset();
    m_main = m_lib->openWindow();
    QVERIFY(!viewer::controls(*m_main).mnuSearchAll()->isEnabled());
    search::RegisterOpeners(m_lib->state());
}

void TestSearchAll::sampleTextSaidAsSuch()
{
    // The Zenthar's store holds the builder's stand-in text, marked on every page.
    m_main.reset();
    std::vector<fixture::Page> pages = fixture::SamplePages(0);
    // The marking goes on a line of its own before each page's text, and the words to be found
    // stay below it.
    for (fixture::Page& p : pages)
        p.text = modMain::SampleTextMarking() + u'\n' + p.text;
    m_lib->makeStore(0, pages);
    m_main = m_lib->openWindow();
    frmSearchAll* w = frmSearchAll::Open(m_lib->state());
    fill(*w, {{u"light"_s}, {}});
    QVERIFY(w->SearchAllCollections());
    // Names are kept by the collection number stored in the row, so the checks do not depend on
    // the order of the rows.
    QMap<int, QString> names;
    for (int i = 0; i < w->lstResults()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = w->lstResults()->topLevelItem(i);
        names[item->data(0, frmSearchAll::CollectionRole).toInt()] = item->text(frmSearchAll::NameColumn);
    }
    QCOMPARE(names.value(0), u"The Zenthar (sample text)"_s);
    // Collections without the marking keep their plain names.
    QCOMPARE(names.value(modMain::BibleCollection), modMain::AuthorName[modMain::BibleCollection]);
    QCOMPARE(names.value(1), modMain::AuthorName[1]);
    // The tab keeps the system's caption.
    QCOMPARE(viewer::controls(*m_main).tabMain()->tabText(0), modMain::TabCaption[0]);
    w->cmdSearchAll_Click(frmSearchAll::Close);
}

// Tab goes down the words, then to the buttons and the box under them, then to the results; every
// button has a letter of its own, and the letters are the dialog's though the main window's
// menus have some of them.
void TestSearchAll::keysFollowTheLayout()
{
    // The main window is shown so that its menus are there to compete for the same Alt letters.
    m_main->show();
    frmSearchAll* w = frmSearchAll::Open(m_lib->state());
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(QApplication::focusWidget(), w->txtQuery(0));
    QStringList expected;
    // Starts at 1 because the first word box already has the focus: the order is cboAndOr_0,
    // txtQuery_1, cboAndOr_1 and so on.
    for (int i = 1; i < frmSearchAll::WordCount; ++i)
        expected << u"cboAndOr_%1"_s.arg(i - 1) << u"txtQuery_%1"_s.arg(i);
    expected << u"cmdSearchAll_0"_s << u"cmdSearchAll_1"_s << u"chkWholeWord"_s << u"lstResults"_s;
    QCOMPARE(testsupport::tabOrder(w), expected);
    QVERIFY2(testsupport::buttonsWithoutOwnLetter(w).isEmpty(),
             qPrintable(testsupport::buttonsWithoutOwnLetter(w).join(u'\n')));
    auto* whole = w->findChild<QCheckBox*>(u"chkWholeWord"_s);
    QCOMPARE(whole->accessibleName(), u"Whole words only ('peace' will not then find 'peaceful')"_s);

    // The box's state is read first and the key is expected to turn it over, whichever way it
    // stood.
    const bool wasWhole = whole->isChecked();
    // Sent to the window and not to a control, so the key goes through Qt's shortcut handling,
    // where a menu of the main window could take it.
    QTest::keyClick(w->windowHandle(), Qt::Key_W, Qt::AltModifier);
    QTRY_COMPARE(whole->isChecked(), !wasWhole);
    // The results' label (the main window has a File menu on Alt+F).
    QTest::keyClick(w->windowHandle(), Qt::Key_F, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->lstResults()));
    // An open popup would mean that the main window's menu had taken the key.
    QVERIFY(!QApplication::activePopupWidget());
    // Search (the main window has a Search menu on Alt+S): nothing typed, so it is refused.
    for (int i = 0; i < frmSearchAll::WordCount; ++i)
        w->txtQuery(i)->clear();
    QTest::keyClick(w->windowHandle(), Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(!messages().isEmpty());
    QVERIFY(!QApplication::activePopupWidget());
}

QTEST_MAIN(TestSearchAll)
#include "tst_searchall.moc"
