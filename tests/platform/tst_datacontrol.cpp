/*
 * Tests a DataControl and its record set against small SQLite stores of pages with a text and an
 * optional note. Each test gets a new store file from init(), sets the file name, the record
 * source and perhaps read-only mode on a control, and calls refresh(), because only that opens the
 * record set. Moves and finds then change the current record, while signal spies, bound callbacks
 * and NoteBox record what the control reports, shows and collects. What reached the file is read
 * back through RecordStore rather than through the control under test. The later tests change the
 * file from outside and compare searches with and without the search index.
 */
#include "DataControl.h"
#include "JetLike.h"
#include "QueryDialect.h"
#include "RecordStore.h"
#include "SqliteDb.h"
#include "StoreFixture.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

// Spells the table in capitals, unlike the other sources here, and leaves out the note column;
// fields() relies on that to get an error for a note.
const QString allPages = u"SELECT holytext, index FROM HOLYTEXT"_s;

// Pages 10, 20, 30, 40, 50, written out of order; notes on 20 and 40.
std::vector<RecordStore::Page> fivePages()
{
    // The order 30, 10, 50, 20, 40 makes sure that an ascending result cannot simply be the order
    // of insertion. Empty braces give an invalid variant, which is stored as Null. Many expected
    // results depend on these texts: "grace" is on 30 (with a capital) and 50, "peace" on 30 and
    // 40, "light" on 20 only.
    return {{30, u"Grace and peace"_s, {}},
            {10, u"In the beginning was the Word"_s, {}},
            {50, u"Amazing grace"_s, {}},
            {20, u"The light shineth in darkness"_s, u"see John"_s},
            {40, u"Blessed are the peacemakers"_s, u"x"_s}};
}

// Walks the whole set and leaves it after the last record, so a test that also checks the current
// page has to do so before calling this. The record source must select the index column, or
// field() throws.
QList<int> foundPages(DataControl& dc)
{
    QList<int> pages;
    auto& rs = dc.recordset();
    // moveFirst() throws on an empty set, as emptySet() checks, so an empty result has to return
    // before the loop.
    if (rs.recordCount() == 0)
        return pages;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        pages << rs.field(u"index"_s).toInt();
    return pages;
}

// Reads the number through the index column, so it throws StoreError when there is no current
// record or the source does not select that column. Recordset::pageNumber() has neither the second
// limit nor the need to read the record.
int currentPage(DataControl& dc)
{
    return dc.recordset().field(u"index"_s).toInt();
}

// A page text and a note bound the way the main window binds them.
struct NoteBox {
    // The last text the control handed over. A Null note and the state without a current record
    // both arrive as an invalid variant and so both become an empty string here.
    QString shown;
    // The edit waiting to be collected. No value means that nothing was typed; an empty string is
    // a real edit that empties the note, which noteFindSeesEveryWrite() uses.
    std::optional<QString> edit;
    int shows = 0;
    // Counts how often the control asked for an edit, so a test can tell a control that did not
    // ask from one that asked and got nothing.
    int asked = 0;

    void bindTo(DataControl& dc)
    {
        // Both callbacks hold a pointer to this box, so it must stay in place until the control is
        // gone. Tests therefore declare the box before the control, since locals are destroyed in
        // reverse order.
        dc.bind(
            u"note"_s,
            [this](const QVariant& v) {
                shown = v.toString();
                ++shows;
            },
            [this]() -> std::optional<QString> {
                ++asked;
                // Hands the edit out once and clears it, so the same text cannot be saved again on
                // the next record. An empty edit afterwards also shows that the control collected
                // it.
                return std::exchange(edit, std::nullopt);
            });
    }
};

// Reads the file anew and not through a control, so it shows what was really saved. The two
// markers in angle brackets keep a Null note and a missing page apart from a note that is an empty
// text.
QString noteOf(const QString& file, int page)
{
    for (const auto& p : RecordStore::readPages(file)) {
        if (p.index == page)
            return p.note.isValid() ? p.note.toString() : u"<null>"_s;
    }
    return u"<no page>"_s;
}

} // namespace

// Qt Test runs the private slots as tests and takes the rows for a test from the slot of the same
// name ending in _data. init() runs before every row, so no row sees what another one wrote.
class TestDataControl : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void recordSourcesGiveAscendingPages_data();
    void recordSourcesGiveAscendingPages();
    void moves();
    void emptySet();
    void rejectedSourceKeepsRecordSet();
    void fields();
    void pageNumberWithoutTheRecord();

    void finds_data();
    void finds();

    void eventOrder();
    void refreshFromValidateHandler();
    void boundColumnsFollowEveryMove();

    void noteWriteBack_data();
    void noteWriteBack();
    void readOnlyControlNeverWrites();
    void twoControlsOnOneFile();
    void failedWriteIsReported();
    void writeProtectedFile();

    void noteFindSeesEveryWrite_data();
    void noteFindSeesEveryWrite();
    void pageStoreSeesLaterWrites_data();
    void pageStoreSeesLaterWrites();
    void allPagesAgainAfterAQuery_data();
    void allPagesAgainAfterAQuery();
    void heldCopyOfManyPagesFirstPageAtOnce_data();
    void heldCopyOfManyPagesFirstPageAtOnce();
    void prefilterNeverChangesResult_data();
    void prefilterNeverChangesResult();

private:
    // Writes a store into the temporary directory and returns its path. With index set to false
    // the store has no search index, and so none of the triggers that keep one up to date.
    QString makeStore(const QString& name, const std::vector<RecordStore::Page>& pages, bool index = true);
    // Owns the directory of all stores of the running test. Controls are locals of the test
    // functions, so they have closed their files before the next init() replaces it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;
};

QString TestDataControl::makeStore(const QString& name, const std::vector<RecordStore::Page>& pages,
                                   bool index)
{
    return testsupport::writeStore(m_dir->filePath(name), pages, index);
}

void TestDataControl::init()
{
    // Assigning the new directory destroys the previous one, and QTemporaryDir deletes its files
    // with it.
    m_dir = std::make_unique<QTemporaryDir>();
    m_file = makeStore(u"Zenthar.mdb"_s, fivePages());
}

void TestDataControl::recordSourcesGiveAscendingPages_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QList<int>>("pages");
    QTest::newRow("table name") << u"holytext"_s << QList<int>{10, 20, 30, 40, 50};
    QTest::newRow("all pages query") << allPages << QList<int>{10, 20, 30, 40, 50};
    // The first condition finds 30 and 50, the second 20. The result is in page order and not in
    // the order of the conditions, and "grace" also has to match "Grace" on page 30.
    QTest::newRow("query result in page order")
        << u"SELECT holytext,index FROM holytext WHERE holytext like \"*grace*\"OR holytext LIKE \"*light*\""_s
        << QList<int>{20, 30, 50};
    // AND binds tighter than OR: "word" gives page 10, and "grace" together with "peace" gives
    // page 30. Read from left to right, the condition would give only page 30, since page 10 has
    // no "peace".
    QTest::newRow("a OR (b AND c)")
        << u"SELECT holytext,index FROM holytext WHERE holytext like \"*word*\"OR holytext LIKE \"*grace*\"AND holytext LIKE \"*peace*\""_s
        << QList<int>{10, 30};
    QTest::newRow("nothing found") << u"SELECT holytext,index FROM holytext WHERE holytext like \"*zebra*\""_s
                                   << QList<int>{};
}

void TestDataControl::recordSourcesGiveAscendingPages()
{
    QFETCH(QString, source);
    QFETCH(QList<int>, pages);
    // The number given to the constructor comes back as the argument of reposition, which lets one
    // handler tell several controls apart.
    DataControl dc(3);
    dc.setDatabaseName(m_file);
    dc.setReadOnly(true);
    dc.setRecordSource(source);
    // The spy has to exist before refresh(), since refresh() itself emits the signal that is
    // counted below.
    QSignalSpy reposition(&dc, &DataControl::reposition);
    dc.refresh();
    QVERIFY(dc.isOpen());
    QCOMPARE(dc.recordset().recordCount(), pages.size());
    if (!pages.isEmpty()) {
        // Refresh makes the first record current and says so.
        QCOMPARE(reposition.size(), 1);
        QCOMPARE(reposition.at(0).at(0).toInt(), 3);
        QCOMPARE(currentPage(dc), pages.first());
    }
    // Comes last because foundPages() moves the set past its end.
    QCOMPARE(foundPages(dc), pages);
}

void TestDataControl::moves()
{
    DataControl dc;
    dc.setDatabaseName(m_file);
    dc.setRecordSource(u"holytext"_s);
    dc.refresh();
    auto& rs = dc.recordset();
    QVERIFY(!rs.bof() && !rs.eof());
    QCOMPARE(rs.absolutePosition(), 0);

    // From the last record one step further is allowed and leads to a place after the last, where
    // eof is true, the position is -1 and reading throws. A second step throws as well, and a step
    // back makes page 50 current again.
    rs.moveLast();
    QCOMPARE(currentPage(dc), 50);
    rs.moveNext();
    QVERIFY(rs.eof() && !rs.bof() && !rs.hasCurrent());
    QCOMPARE(rs.absolutePosition(), -1);
    QVERIFY_THROWS_EXCEPTION(StoreError, rs.field(u"index"_s));
    QVERIFY_THROWS_EXCEPTION(StoreError, rs.moveNext());
    rs.movePrevious();
    QCOMPARE(currentPage(dc), 50);
    QVERIFY(!rs.eof());

    rs.moveFirst();
    rs.moveNext();
    QCOMPARE(currentPage(dc), 20);
    // The first step goes from page 20 to page 10, the second to the place before the first
    // record. That place mirrors the one after the last: bof is true and eof false, and only a
    // step forward leads out of it.
    rs.movePrevious();
    rs.movePrevious();
    QVERIFY(rs.bof() && !rs.eof() && !rs.hasCurrent());
    QVERIFY_THROWS_EXCEPTION(StoreError, rs.movePrevious());
    rs.moveNext();
    QCOMPARE(currentPage(dc), 10);
    QVERIFY(!rs.bof());
}

void TestDataControl::emptySet()
{
    DataControl dc;
    dc.setDatabaseName(m_file);
    dc.setRecordSource(u"SELECT holytext,index FROM holytext WHERE holytext like \"*zebra*\""_s);
    QSignalSpy validate(&dc, &DataControl::validate);
    QSignalSpy reposition(&dc, &DataControl::reposition);
    dc.refresh();
    auto& rs = dc.recordset();
    // An empty set is the one case in these tests where bof and eof are true together. With
    // records present, at most one of them is true.
    QVERIFY(rs.bof() && rs.eof() && !rs.hasCurrent());
    QCOMPARE(rs.recordCount(), 0);
    QVERIFY_THROWS_EXCEPTION(StoreError, rs.moveFirst());
    QVERIFY_THROWS_EXCEPTION(StoreError, rs.moveLast());
    // Unlike the moves above, a find on an empty set does not throw; it only sets noMatch.
    rs.findFirst(u"index = 10"_s);
    QVERIFY(rs.noMatch());
    // Validate and Reposition come in pairs, around a record that becomes current.
    QCOMPARE(validate.size(), 0);
    QCOMPARE(reposition.size(), 0);
}

void TestDataControl::rejectedSourceKeepsRecordSet()
{
    DataControl dc;
    dc.setDatabaseName(m_file);
    dc.setRecordSource(u"holytext"_s);
    dc.refresh();
    dc.recordset().moveLast();
    // The condition starts with AND, which the parser rejects. The position in the message counts
    // from 1: the text up to and including "WHERE " has 42 characters, so the faulty word begins
    // at character 43.
    dc.setRecordSource(u"SELECT holytext,index FROM holytext WHERE AND holytext LIKE \"*b*\""_s);
    try {
        dc.refresh();
        QFAIL("accepted");
    } catch (const StoreError& e) {
        QVERIFY2(e.description().contains(u"at character 43"_s), qPrintable(e.description()));
    }
    // The failed refresh() must leave the earlier set untouched, with its five records and with
    // page 50 still current, although the record source property already holds the rejected text.
    QCOMPARE(dc.recordset().recordCount(), 5);
    QCOMPARE(currentPage(dc), 50);

    // Without a store file nothing can be opened.
    DataControl unbound;
    unbound.setRecordSource(u"holytext"_s);
    QVERIFY_THROWS_EXCEPTION(StoreError, unbound.refresh());
    // A control that has not opened a record set throws on a find, whereas an open but empty set
    // just reports no match.
    QVERIFY_THROWS_EXCEPTION(StoreError, unbound.recordset().findFirst(u"index = 1"_s));
}

void TestDataControl::fields()
{
    DataControl dc;
    dc.setDatabaseName(m_file);
    dc.setRecordSource(u"holytext"_s);
    dc.refresh();
    auto& rs = dc.recordset();
    rs.findFirst(u"index = 20"_s);
    // Column names are compared without regard to case: the source uses "holytext", and here the
    // field is asked for as "HOLYTEXT" and "Note".
    QCOMPARE(rs.field(u"HOLYTEXT"_s), QVariant(u"The light shineth in darkness"_s));
    QCOMPARE(rs.field(u"Note"_s), QVariant(u"see John"_s));
    QCOMPARE(rs.field(u"index"_s).typeId(), QMetaType::Int);
    rs.findFirst(u"index = 10"_s);
    QVERIFY(!rs.field(u"note"_s).isValid()); // Null
    QVERIFY_THROWS_EXCEPTION(StoreError, rs.field(u"verse"_s));

    // A column the record source leaves out is not a field of it.
    dc.setRecordSource(allPages);
    // The reference rs stays good across refresh(): the control fills the same Recordset object
    // again. Several tests keep such a reference while the record source changes.
    dc.refresh();
    QVERIFY_THROWS_EXCEPTION(StoreError, rs.field(u"note"_s));
    // A search condition is held to the same rule as field(): a column outside the record source
    // is an error, not merely a condition without a match.
    QVERIFY_THROWS_EXCEPTION(StoreError, rs.findFirst(u"note like '*x*'"_s));
}

// The page number of the current record comes from the record set's list of pages: it is there
// when the record cannot be read, and when the record source does not select it.
void TestDataControl::pageNumberWithoutTheRecord()
{
    // Without the search index, whose triggers another program could not run.
    const QString file = makeStore(u"Plain.mdb"_s, fivePages(), false);
    DataControl dc;
    dc.setDatabaseName(file);
    dc.setReadOnly(true);
    QVERIFY_THROWS_EXCEPTION(StoreError, dc.recordset().pageNumber()); // no record set yet
    // The letter e is on all five pages, so the whole store is found, but the index column is not
    // selected. That separates pageNumber(), which works, from the index field, which throws.
    dc.setRecordSource(u"SELECT holytext FROM holytext WHERE holytext like '*e*'"_s);
    dc.refresh();
    QList<qint64> pages;
    for (auto& rs = dc.recordset(); rs.hasCurrent(); rs.moveNext()) {
        pages << rs.pageNumber();
        QVERIFY_THROWS_EXCEPTION(StoreError, rs.field(u"index"_s));
    }
    QCOMPARE(pages, (QList<qint64>{10, 20, 30, 40, 50}));
    QVERIFY_THROWS_EXCEPTION(StoreError, dc.recordset().pageNumber()); // past the last

    dc.setRecordSource(u"holytext"_s);
    dc.refresh();
    // Makes page 20 current, so that page 30 is the next record when it is deleted from outside.
    // The list of pages was made by refresh() and is not changed by the deletion.
    dc.recordset().moveNext();
    // Another program takes the record away: it can no longer be read, its number is still known.
    QCOMPARE(testsupport::execSql(file, "DELETE FROM holytext WHERE \"index\" = 30"), QString());
    // Moving onto the deleted page succeeds; only reading a field throws. The position is 2
    // because 10, 20 and 30 still hold the places 0, 1 and 2 in the list.
    dc.recordset().moveNext();
    QVERIFY_THROWS_EXCEPTION(StoreError, dc.recordset().field(u"holytext"_s));
    QCOMPARE(dc.recordset().pageNumber(), 30);
    QCOMPARE(dc.recordset().absolutePosition(), 2);
}

void TestDataControl::finds_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("startPage"); // 0: stay on the first record
    QTest::addColumn<QString>("how");   // first, next, previous
    QTest::addColumn<QString>("criteria");
    QTest::addColumn<int>("expected"); // 0: no match

    QTest::newRow("index = n") << u"holytext"_s << 0 << u"first"_s << u"index = 40"_s << 40;
    QTest::newRow("index = n, missing page") << u"holytext"_s << 30 << u"first"_s << u"index = 35"_s << 0;
    // Page 20 is in the table but not among the pages with "grace". A find searches the record
    // set, not the whole table.
    QTest::newRow("index = n, outside a query result")
        << u"SELECT holytext,index FROM holytext WHERE holytext like \"*grace*\""_s << 0 << u"first"_s
        << u"index = 20"_s << 0;
    QTest::newRow("find first starts at the top")
        << u"holytext"_s << 50 << u"first"_s << u"holytext like '*grace*'"_s << 30;
    // The current page 30 matches too, so finding 50 shows that the search starts behind the
    // current record. Without that, repeated calls would stay on the same page.
    QTest::newRow("find next skips the current record")
        << u"holytext"_s << 30 << u"next"_s << u"holytext like '*grace*'"_s << 50;
    QTest::newRow("find next at the last match")
        << u"holytext"_s << 50 << u"next"_s << u"holytext like '*grace*'"_s << 0;
    // Page 20 exists, but it lies before the current page 40. Even a condition that names one page
    // number only looks in the direction of the search.
    QTest::newRow("find next of index = n behind")
        << u"holytext"_s << 40 << u"next"_s << u"index = 20"_s << 0;
    // Pages 30 and 40 both contain "peace". Searching backwards from 50 has to give the nearest
    // one, 40, and not the first in the set.
    QTest::newRow("find previous") << u"holytext"_s << 50 << u"previous"_s << u"holytext like '*peace*'"_s
                                   << 40;
    QTest::newRow("find previous, none before")
        << u"holytext"_s << 30 << u"previous"_s << u"holytext like '*grace*'"_s << 0;
    QTest::newRow("note like") << u"holytext"_s << 0 << u"first"_s << u"note like '*john*'"_s << 20;
    // A lone star matches any text, even an empty one, but not Null. Page 10 has a Null note, so
    // the first match is page 20.
    QTest::newRow("note like, Null notes skipped")
        << u"holytext"_s << 0 << u"first"_s << u"note like '*'"_s << 20;
    // Two apostrophes inside a text in apostrophes stand for one. No page contains the word, so
    // the row checks that the condition is understood: a wrong reading would throw instead of
    // giving no match.
    QTest::newRow("like with apostrophe doubled")
        << u"holytext"_s << 0 << u"first"_s << u"holytext like '*don''t*'"_s << 0;
}

void TestDataControl::finds()
{
    QFETCH(QString, source);
    QFETCH(int, startPage);
    QFETCH(QString, how);
    QFETCH(QString, criteria);
    QFETCH(int, expected);
    DataControl dc;
    dc.setDatabaseName(m_file);
    dc.setRecordSource(source);
    dc.refresh();
    auto& rs = dc.recordset();
    if (startPage)
        rs.findFirst(u"index = %1"_s.arg(startPage));
    // Taken after the optional jump to the start page, since it is what must still be current
    // after a search without a match. In a query result without a start page it is the first found
    // page, not page 10.
    const int before = currentPage(dc);
    // Attached after the jump to the start page, so that only the search under test is counted.
    QSignalSpy reposition(&dc, &DataControl::reposition);
    if (how == u"first"_s)
        rs.findFirst(criteria);
    else if (how == u"next"_s)
        rs.findNext(criteria);
    else
        rs.findPrevious(criteria);
    QCOMPARE(rs.noMatch(), expected == 0);
    QCOMPARE(currentPage(dc), expected ? expected : before);
    QCOMPARE(reposition.size(), expected ? 1 : 0);
    // The flag is cleared by the next successful find.
    if (expected == 0) {
        // The page that was current is surely in the set, so this search succeeds and must clear
        // the flag left by the failed one.
        rs.findFirst(u"index = %1"_s.arg(before));
        QVERIFY(!rs.noMatch());
    }
}

void TestDataControl::eventOrder()
{
    DataControl dc(5);
    dc.setDatabaseName(m_file);
    dc.setRecordSource(u"holytext"_s);
    QStringList log;
    connect(&dc, &DataControl::validate, this, [&] { log << u"validate"_s; });
    connect(&dc, &DataControl::reposition, this,
            [&](int i) { log << u"reposition %1 at %2"_s.arg(i).arg(currentPage(dc)); });
    // Bound, like the signals above, before refresh(), so that the log also covers the opening of
    // the set.
    dc.bind(
        u"note"_s, [&](const QVariant&) { log << u"show"_s; },
        [&]() -> std::optional<QString> {
            log << u"edit asked"_s;
            return std::nullopt;
        });
    dc.refresh();
    // No edit is asked for here, because before the first refresh() there is no record that an
    // edit could belong to.
    QCOMPARE(log, (QStringList{u"validate"_s, u"show"_s, u"reposition 5 at 10"_s}));
    log.clear();
    dc.recordset().moveNext();
    // The order matters: the edit is collected while page 10 is still the one being left, and only
    // then is the new note shown. The other way round, the note of page 20 would replace the typed
    // text before it was saved. Reposition comes last, so its handlers can already read the new
    // record.
    QCOMPARE(log, (QStringList{u"validate"_s, u"edit asked"_s, u"show"_s, u"reposition 5 at 20"_s}));
    log.clear();
    dc.recordset().findNext(u"holytext like '*zebra*'"_s); // no match: nothing happens
    dc.recordset().moveLast();
    // Leaving page 50 still collects the edit and refreshes the bound column, but neither signal
    // is sent, since no record becomes current.
    dc.recordset().moveNext(); // to after the last: no current record to report
    QCOMPARE(log, (QStringList{u"validate"_s, u"edit asked"_s, u"show"_s, u"reposition 5 at 50"_s,
                               u"edit asked"_s, u"show"_s}));
}

void TestDataControl::refreshFromValidateHandler()
{
    // The main window lets pending events run while it handles Validate: a query may
    // replace the record set in the middle of a move.
    DataControl dc;
    dc.setDatabaseName(m_file);
    dc.setRecordSource(u"holytext"_s);
    dc.refresh();
    bool once = true;
    connect(&dc, &DataControl::validate, this, [&] {
        // The refresh() inside this handler makes a record current and so emits validate again.
        // The flag lets only the first call through; otherwise the handler would call itself
        // without end.
        if (!std::exchange(once, false))
            return;
        dc.setRecordSource(u"SELECT holytext,index FROM holytext WHERE holytext like \"*grace*\""_s);
        dc.refresh();
    });
    dc.recordset().moveLast(); // to position 4, of a set that now has two records
    auto& rs = dc.recordset();
    QCOMPARE(rs.recordCount(), 2);
    // The move was aimed at position 4, but the set now holds only pages 30 and 50 at the
    // positions 0 and 1. The move therefore ends after the last record instead of reading beyond
    // the list, and one step back reaches page 50.
    QVERIFY(rs.eof() && !rs.hasCurrent());
    rs.movePrevious();
    QCOMPARE(currentPage(dc), 50);
}

void TestDataControl::boundColumnsFollowEveryMove()
{
    DataControl dc;
    dc.setDatabaseName(m_file);
    dc.setReadOnly(true);
    dc.setRecordSource(u"holytext"_s);
    QString page;
    QVariant lastValue;
    {
        // This object stands for the widget that shows the column. The binding lasts as long as it
        // does, while the variables the callback writes to live longer, so they can still be
        // checked afterwards.
        QObject widget;
        dc.bind(u"holytext"_s, &widget, [&](const QVariant& v) {
            page = v.toString();
            lastValue = v;
        });
        dc.refresh();
        QCOMPARE(page, u"In the beginning was the Word"_s);
        dc.recordset().findFirst(u"index = 50"_s);
        QCOMPARE(page, u"Amazing grace"_s);
        dc.recordset().moveNext();
        QVERIFY(!lastValue.isValid()); // no current record shows as empty
    }
    // Once the widget is gone its column is no longer shown.
    dc.recordset().moveFirst();
    // The move made page 10 current, which has a text. The value is still the invalid one from the
    // earlier step past the end, so the callback was not called.
    QVERIFY(!lastValue.isValid());
}

void TestDataControl::noteWriteBack_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::newRow("leaving by a move") << u"move"_s;
    QTest::newRow("leaving by a find") << u"find"_s;
    QTest::newRow("leaving to after the last") << u"eof"_s;
    QTest::newRow("refresh") << u"refresh"_s;
    // The edit was typed while the set was writable. Switching to read-only takes effect with the
    // next opening, so the refresh() must still save what belongs to the old set.
    QTest::newRow("refresh after switching to read-only") << u"readonly"_s;
    QTest::newRow("close") << u"close"_s;
    QTest::newRow("destruction, without any move") << u"destroy"_s;
    QTest::newRow("unbinding the store file") << u"unbind"_s;
    QTest::newRow("flush") << u"flush"_s;
}

void TestDataControl::noteWriteBack()
{
    QFETCH(QString, trigger);
    NoteBox box;
    {
        // Held by pointer so that one row can destroy the control in the middle of the test. The
        // box lives outside this block and so outlasts the control in every row.
        auto dc = std::make_unique<DataControl>(0);
        dc->setDatabaseName(m_file);
        dc->setRecordSource(u"holytext"_s);
        box.bindTo(*dc);
        dc->refresh();
        auto& rs = dc->recordset();
        rs.findFirst(u"index = 50"_s);
        QCOMPARE(box.shown, QString());
        // Apostrophe, double quotes and semicolon would break or change a statement that had the
        // text pasted into it. The note must come back exactly as typed, and all five pages must
        // still be there at the end.
        box.edit = u"It's my \"note\"; DROP TABLE holytext"_s;
        if (trigger == u"move"_s)
            rs.movePrevious();
        else if (trigger == u"find"_s)
            rs.findFirst(u"index = 10"_s);
        else if (trigger == u"eof"_s)
            rs.moveNext();
        else if (trigger == u"refresh"_s)
            dc->refresh();
        else if (trigger == u"readonly"_s) {
            dc->setReadOnly(true);
            dc->refresh();
        } else if (trigger == u"close"_s)
            dc->close();
        else if (trigger == u"destroy"_s)
            dc.reset();
        else if (trigger == u"unbind"_s)
            dc->setDatabaseName(QString());
        else
            dc->flushEdits();
        // An empty edit shows that the trigger itself made the control collect the text, before
        // the end of the block destroys the control and could do so too.
        QVERIFY(!box.edit);
        // Only this row uses rs again. After the row that destroys the control, the reference
        // would point to a dead object.
        if (trigger == u"move"_s) {
            rs.moveNext(); // back on page 50: the saved note is shown
            QCOMPARE(box.shown, u"It's my \"note\"; DROP TABLE holytext"_s);
        }
    }
    // Checked after the block, when the control and its connection are gone. Page 40 must keep its
    // own note, although the move in the first row makes it the current record.
    QCOMPARE(noteOf(m_file, 50), u"It's my \"note\"; DROP TABLE holytext"_s);
    QCOMPARE(noteOf(m_file, 40), u"x"_s);
    QCOMPARE(RecordStore::readPages(m_file).size(), size_t(5));
}

void TestDataControl::readOnlyControlNeverWrites()
{
    NoteBox box; // outlives the controls, which ask it for an edit as they close
    DataControl dc;
    dc.setDatabaseName(m_file);
    dc.setReadOnly(true);
    dc.setRecordSource(u"holytext"_s);
    box.bindTo(dc);
    dc.refresh();
    box.edit = u"changed"_s;
    dc.recordset().moveNext();
    dc.close();
    // The control does not even ask, instead of collecting the text and then failing to save it,
    // which would clear the edit in the box.
    QCOMPARE(box.asked, 0);
    QCOMPARE(noteOf(m_file, 10), u"<null>"_s);
}

void TestDataControl::twoControlsOnOneFile()
{
    // The page store and the note store of one collection, as the main window holds them.
    NoteBox box; // outlives the controls, which ask it for an edit as they close
    DataControl data(2), note(2);
    for (DataControl* dc : {&data, &note}) {
        dc->setDatabaseName(m_file);
        dc->setRecordSource(u"holytext"_s);
    }
    data.setReadOnly(true);
    box.bindTo(note);
    connect(&data, &DataControl::reposition, this,
            [&](int) { note.recordset().findFirst(u"index = %1"_s.arg(currentPage(data))); });
    // The note store has to open first: the first reposition of the page store runs the handler
    // above, and a find on a control without a record set throws.
    note.refresh();
    data.refresh();
    QSignalSpy failed(&note, &DataControl::writeFailed);
    for (int i = 0; i < 4; ++i) {
        // An edit belongs to the page being left. The page store moves first, its reposition makes
        // the note store follow, and that find saves the text. So "note 0" goes to page 10 and,
        // after three more steps, "note 3" to page 40, with both stores ending on page 50.
        box.edit = u"note %1"_s.arg(i);
        data.recordset().moveNext();
        // The reader holds no lock between calls, so every write went through.
        QCOMPARE(failed.size(), 0);
        // Both controls are on the same page by now, and the page store, with its own connection,
        // must already see what the note store has in the file.
        QCOMPARE(data.recordset().field(u"note"_s), note.recordset().field(u"note"_s));
    }
    QCOMPARE(noteOf(m_file, 40), u"note 3"_s);
    QCOMPARE(currentPage(data), 50);
    QCOMPARE(box.shown, QString()); // page 50 has no note
}

void TestDataControl::failedWriteIsReported()
{
    NoteBox box; // outlives the controls, which ask it for an edit as they close
    DataControl dc;
    dc.setDatabaseName(m_file);
    dc.setRecordSource(u"holytext"_s);
    box.bindTo(dc);
    dc.refresh();
    QSignalSpy failed(&dc, &DataControl::writeFailed);

    // Another program holds the file locked for writing.
    sqlite3* other = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(m_file).constData(), &other), SQLITE_OK);
    // Lets this connection wait up to ten seconds for a lock held by the control, instead of
    // failing at once with a busy error.
    sqlite3_busy_timeout(other, 10000);
    // EXCLUSIVE takes the write lock right away, where a plain BEGIN would take none before the
    // first statement. No other connection can write until the ROLLBACK.
    QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    box.edit = u"lost?"_s;
    dc.recordset().moveNext();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    QCOMPARE(failed.size(), 1);
    const QString message = failed.at(0).at(0).toString();
    QVERIFY2(message.contains(u"could not be saved"_s) && message.contains(u"Zenthar.mdb"_s) &&
                 message.contains(u"page 10"_s),
             qPrintable(message));
    QCOMPARE(currentPage(dc), 20); // the move itself went on
    // The page and the text go with the message, for whoever keeps the text safe.
    QCOMPARE(failed.at(0).at(1).toLongLong(), 10);
    QCOMPARE(failed.at(0).at(2).toString(), u"lost?"_s);

    // The page went away under the note store (another program deleted it; its text is
    // ASCII, so a plain lower case keeps the search index right).
    QCOMPARE(sqlite3_open(QFile::encodeName(m_file).constData(), &other), SQLITE_OK);
    sqlite3_busy_timeout(other, 10000);
    // SQL functions belong to one connection. The triggers of the search index call osearch_fold,
    // so without this registration the DELETE below would fail on the unknown function.
    sqlite3_create_function_v2(
        other, "osearch_fold", 1, SQLITE_UTF8, nullptr,
        [](sqlite3_context* ctx, int, sqlite3_value** argv) {
            const QByteArray lower =
                QByteArray(reinterpret_cast<const char*>(sqlite3_value_text(argv[0]))).toLower();
            // SQLITE_TRANSIENT makes SQLite copy the text before the call returns; the byte array
            // it comes from is destroyed right after that.
            sqlite3_result_text(ctx, lower.constData(), int(lower.size()), SQLITE_TRANSIENT);
        },
        nullptr, nullptr, nullptr);
    QCOMPARE(sqlite3_exec(other, "DELETE FROM holytext WHERE \"index\" = 20", nullptr, nullptr, nullptr),
             SQLITE_OK);
    sqlite3_close(other);
    // The control is still on page 20, whose row is now gone. An update that finds no row is no
    // error for SQLite, so the control has to notice it and report the text as not saved.
    box.edit = u"gone?"_s;
    dc.recordset().moveNext();
    QCOMPARE(failed.size(), 2);
    QVERIFY2(failed.at(1).at(0).toString().contains(u"page 20 could not be saved"_s),
             qPrintable(failed.at(1).at(0).toString()));
    QCOMPARE(failed.at(1).at(1).toLongLong(), 20);
    QCOMPARE(failed.at(1).at(2).toString(), u"gone?"_s);
}

void TestDataControl::writeProtectedFile()
{
    QVERIFY(QFile::setPermissions(m_file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    // With rights that ignore permissions (root in a container), an immutable file still
    // cannot be written.
    struct Immutable {
        // The destructor takes the attribute off again, also when a failed check or a skip leaves
        // the function early; otherwise the temporary directory could not be deleted. It is
        // declared before the control, so it acts after the control has closed.
        QString file;
        bool set = false;
        ~Immutable()
        {
            if (set)
                QProcess::execute(u"chattr"_s, {u"-i"_s, file});
        }
    } immutable{m_file};
    // Asks the system about the rights of the running user instead of looking at the permission
    // bits, because root may write in spite of them.
    const auto writable = [this] { return ::access(QFile::encodeName(m_file).constData(), W_OK) == 0; };
    if (writable()) {
        // If chattr is not there or not permitted, the result is not 0; the attribute is then not
        // noted as set, and the test is skipped instead of failing.
        immutable.set = QProcess::execute(u"chattr"_s, {u"+i"_s, m_file}) == 0;
        if (!immutable.set || writable())
            QSKIP("no way here to make a file unwritable");
    }
    NoteBox box; // outlives the controls, which ask it for an edit as they close
    DataControl dc;
    dc.setDatabaseName(m_file);
    dc.setRecordSource(u"holytext"_s);
    box.bindTo(dc);
    dc.refresh(); // a read-only store still reads
    QCOMPARE(dc.recordset().recordCount(), 5);
    QSignalSpy failed(&dc, &DataControl::writeFailed);
    box.edit = u"kept?"_s;
    // The failure arrives as a signal. close() does not throw, so a program that is shutting down
    // can still go on.
    dc.close();
    QCOMPARE(failed.size(), 1);
    const QString message = failed.at(0).at(0).toString();
    QVERIFY2(message.contains(u"could not be saved"_s) && message.contains(u"Zenthar.mdb"_s),
             qPrintable(message));
}

void TestDataControl::noteFindSeesEveryWrite_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("criteria");
    QTest::addColumn<QList<int>>("expected"); // the pages findFirst and findNext visit
    QTest::newRow("this control writes a note") << u"self"_s << u"note like '*zebra*'"_s << QList<int>{40};
    // Without stars the pattern has to fit the whole note. Page 40 had the note "x" until this
    // control replaced it, so a match would come from a stale copy.
    QTest::newRow("this control's old note text is gone") << u"self"_s << u"note like 'x'"_s << QList<int>{};
    QTest::newRow("this control empties a note") << u"empty"_s << u"note like '*john*'"_s << QList<int>{};
    QTest::newRow("another program writes a note")
        << u"other"_s << u"note like '*ZEBRA*'"_s << QList<int>{20, 40};
}

void TestDataControl::noteFindSeesEveryWrite()
{
    QFETCH(QString, writer);
    QFETCH(QString, criteria);
    QFETCH(QList<int>, expected);
    NoteBox box; // outlives the control, which asks it for an edit as it closes
    DataControl note;
    note.setDatabaseName(m_file);
    note.setRecordSource(u"holytext"_s);
    box.bindTo(note);
    note.refresh();
    auto& rs = note.recordset();
    // A search first, so that whatever it keeps of the notes is kept before the write.
    rs.findFirst(u"note like '*john*'"_s);
    QCOMPARE(currentPage(note), 20);
    if (writer == u"self"_s) {
        rs.findFirst(u"index = 40"_s);
        // Set only after the find has reached page 40, so that the text belongs to that page;
        // moveFirst() then leaves the page and saves it.
        box.edit = u"a zebra"_s;
        rs.moveFirst();
    } else if (writer == u"empty"_s) {
        // An empty string counts as an edit, unlike no value. It replaces "see John" on page 20,
        // the current page since the first search.
        box.edit = QString();
        rs.moveFirst();
    } else {
        QCOMPARE(
            testsupport::execSql(m_file, "UPDATE holytext SET note = 'zebra' WHERE \"index\" IN (20, 40)"),
            QString());
    }
    QList<int> visited;
    // The limit of five visits, one for each page, ends the loop if findNext() should stop moving
    // forward, so the comparison fails instead of the test hanging.
    for (rs.findFirst(criteria); !rs.noMatch() && visited.size() < 5; rs.findNext(criteria))
        visited << currentPage(note);
    QCOMPARE(visited, expected);
}

void TestDataControl::pageStoreSeesLaterWrites_data()
{
    QTest::addColumn<QString>("store");
    QTest::newRow("store with the search index") << u"index"_s;
    QTest::newRow("store without it") << u"plain"_s;
    // Triggers of an earlier build keep the index but do not count the text changes.
    QTest::newRow("index whose triggers do not count") << u"uncounted"_s;
}

void TestDataControl::pageStoreSeesLaterWrites()
{
    QFETCH(QString, store);
    const bool searchIndex = store != u"plain"_s;
    const QString file = makeStore(u"Later.mdb"_s, fivePages(), searchIndex);
    if (store == u"uncounted"_s) {
        // The replacement keeps the search index correct: it takes the old text out and puts the
        // new one in. The special 'delete' row of the full-text table needs the text exactly as it
        // was indexed, hence the same folding on both sides. A control that relied on counted
        // changes alone would miss the new text of page 30 in this row.
        const char* sql =
            "DROP TRIGGER holytext_search_au;"
            "CREATE TRIGGER holytext_search_au AFTER UPDATE OF holytext, \"index\" ON holytext BEGIN "
            "  INSERT INTO holytext_search (holytext_search, rowid, holytext) "
            "    SELECT 'delete', old.\"index\", osearch_fold(old.holytext) WHERE old.\"index\" IS NOT NULL; "
            "  INSERT INTO holytext_search (rowid, holytext) "
            "    SELECT new.\"index\", osearch_fold(new.holytext) WHERE new.\"index\" IS NOT NULL; "
            "END;";
        QCOMPARE(testsupport::execSql(file, sql), QString());
    }
    NoteBox box; // outlives the controls, which ask it for an edit as they close
    DataControl data;
    data.setDatabaseName(file);
    data.setReadOnly(true);
    const QString query = u"SELECT holytext,index FROM holytext WHERE holytext like \"*zebra*\""_s;
    data.setRecordSource(query);
    data.refresh();
    QCOMPARE(data.recordset().recordCount(), 0);
    // The note store of the same file saves a note in between: a write that leaves the
    // page texts as they were.
    DataControl note;
    note.setDatabaseName(file);
    note.setRecordSource(u"holytext"_s);
    box.bindTo(note);
    note.refresh();
    // The searched word goes into a note, not into a page text. The file has changed after that,
    // but the query on the page texts must still find nothing.
    box.edit = u"zebra"_s;
    note.recordset().moveNext();
    QCOMPARE(noteOf(file, 10), u"zebra"_s);
    data.refresh();
    QCOMPARE(data.recordset().recordCount(), 0);
    // Another program (here the library builder) changes a page while the store is open,
    // and builds the search index again.
    RecordStore::writePages(file, {{30, u"A zebra in the garden"_s, {}}});
    if (store == u"index"_s)
        RecordStore::prepareForSearch(file);
    data.refresh();
    QCOMPARE(foundPages(data), (QList<int>{30}));

    data.setRecordSource(u"holytext"_s);
    data.refresh();
    // The refresh made page 10 current, so the search goes forward from there to page 30. It also
    // makes the control read the page texts once before the next change.
    data.recordset().findNext(u"holytext like '*ZEBRA*'"_s);
    QCOMPARE(currentPage(data), 30);
    box.edit = u"zebra too"_s;
    // Saves the note of page 20, where the note store has stood since its first move. Page 50 then
    // gets a new text, so a change that does not matter to the page search comes before one that
    // does.
    note.recordset().moveNext();
    RecordStore::writePages(file, {{50, u"Zebras all"_s, {}}});
    // There is no refresh() in between: a find has to notice by itself that the texts in the file
    // have changed. Going on from page 30, it must reach page 50 with its new text.
    data.recordset().findNext(u"holytext like '*ZEBRA*'"_s);
    QCOMPARE(currentPage(data), 50);
}

void TestDataControl::allPagesAgainAfterAQuery_data()
{
    QTest::addColumn<bool>("searchIndex");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QList<int>>("expected");
    const QList<int> five{10, 20, 30, 40, 50};
    QTest::newRow("nothing found, file unchanged") << true << u"zebra"_s << QString() << five;
    QTest::newRow("pages found, file unchanged, without the index")
        << false << u"grace"_s << QString() << five;
    QTest::newRow("nothing found, a page added")
        << true << u"zebra"_s << u"add"_s << QList<int>{10, 20, 30, 40, 50, 60};
    QTest::newRow("pages found, a page deleted")
        << true << u"grace"_s << u"delete"_s << QList<int>{10, 20, 40, 50};
    QTest::newRow("nothing found, a page added, without the index")
        << false << u"zebra"_s << u"add"_s << QList<int>{10, 20, 30, 40, 50, 60};
}

// Back to every page after a query, as the main window goes after one that found nothing: the
// pages of the file as it is then, also when another program changed it meanwhile.
void TestDataControl::allPagesAgainAfterAQuery()
{
    QFETCH(bool, searchIndex);
    QFETCH(QString, word);
    QFETCH(QString, change);
    QFETCH(QList<int>, expected);
    const QString file = makeStore(u"Back.mdb"_s, fivePages(), searchIndex);
    DataControl data;
    data.setDatabaseName(file);
    data.setReadOnly(true);
    data.setRecordSource(u"holytext"_s);
    data.refresh();
    // Puts a query result in place of the full set. Going back must neither reuse that result nor
    // trust the earlier list of all pages if the file has changed since.
    data.setRecordSource(u"SELECT holytext,index FROM holytext WHERE holytext like \"*%1*\""_s.arg(word));
    data.refresh();
    if (change == u"add"_s) {
        RecordStore::writePages(file, {{60, u"Sixty"_s, {}}});
    } else if (change == u"delete"_s) {
        sqlite::Database other = sqlite::openStore(file, sqlite::Database::Mode::ReadWrite);
        other.exec("DELETE FROM holytext WHERE \"index\" = 30");
    }
    data.setRecordSource(u"holytext"_s);
    data.refresh();
    // Checked before foundPages(), which leaves the set after its last record.
    QCOMPARE(currentPage(data), expected.first());
    QCOMPARE(foundPages(data), expected);
}

void TestDataControl::heldCopyOfManyPagesFirstPageAtOnce_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("how");
    QTest::newRow("counted when idle") << u"ox"_s << u"idle"_s;
    QTest::newRow("counted at once") << u"ox"_s << u"count"_s;
    QTest::newRow("stepped through") << u"ox"_s << u"moves"_s;
    QTest::newRow("the last page asked for") << u"ox"_s << u"last"_s;
    QTest::newRow("the file changed after the first page") << u"ox"_s << u"change"_s;
    // "zz" is only in "buzz", on pages above 30000 that are divisible by 7 and not by 3. The first
    // is 30002, so most of the pages have to be matched before there is anything to show.
    QTest::newRow("first found page far on") << u"zz"_s << u"count"_s;
    QTest::newRow("on no page") << u"qz"_s << u"count"_s;
}

// A query on a folded copy of many pages, each a candidate (a word without a run of three
// letters): the first found page is shown before the rest are matched, and however the rest
// are then matched they are the pages the file holds.
void TestDataControl::heldCopyOfManyPagesFirstPageAtOnce()
{
    QFETCH(QString, word);
    QFETCH(QString, how);
    constexpr int Count = 40000;
    std::vector<RecordStore::Page> pages;
    // Every third page has "ox", which makes 13333 of the 40000 pages, from page 3 to page 39999.
    for (int i = 1; i <= Count; ++i)
        pages.push_back({i,
                         i % 3 == 0                ? u"an ox here"_s
                         : i > 30000 && i % 7 == 0 ? u"buzz"_s
                                                   : u"a lamb"_s,
                         {}});
    const QString file = makeStore(u"Many.mdb"_s, pages);
    DataControl data;
    data.setDatabaseName(file);
    data.setReadOnly(true);
    data.setRecordSource(u"holytext"_s);
    data.refresh();
    // Called while the set still holds all pages and before the query, so the query can work on
    // the copy in memory.
    data.preparePages();
    QSignalSpy known(&data, &DataControl::recordCountKnown);
    data.setRecordSource(u"SELECT holytext,index FROM holytext WHERE holytext like \"*%1*\""_s.arg(word));
    data.refresh();
    Recordset& rs = data.recordset();
    // A plain comparison that respects case is enough as a check, because the texts and the
    // searched words are all in lower case.
    const auto expectedIn = [&word](const std::vector<RecordStore::Page>& in) {
        std::vector<qint64> found;
        for (const RecordStore::Page& p : in) {
            if (p.text.contains(word))
                found.push_back(p.index);
        }
        return found;
    };
    std::vector<qint64> expected = expectedIn(pages);
    // That no page matches is known only after all of them have been tried. The count is therefore
    // final at once, and nothing is left to match later.
    if (expected.empty()) {
        QVERIFY(rs.eof());
        QVERIFY(rs.recordCountKnown());
        QCOMPARE(rs.recordCount(), 0);
        return;
    }
    QCOMPARE(rs.pageNumber(), expected.front());
    // Checked for "ox" only, where page 3 is found right at the start. For "zz" the test leaves
    // open how much is already matched by the time page 30002 is found.
    if (word == u"ox"_s)
        QVERIFY(!rs.recordCountKnown());
    if (how == u"idle"_s) {
        // Runs the event loop until the count is known, which gives the control its idle time. The
        // other rows do not wait, so there the matching is driven by their own calls.
        QTRY_VERIFY(rs.recordCountKnown());
    } else if (how == u"count"_s) {
        QCOMPARE(rs.recordCount(), int(expected.size()));
    } else if (how == u"moves"_s) {
        std::vector<qint64> stepped;
        // Goes on until eof without asking for the count, so every step must itself find the next
        // page that matches.
        for (; !rs.eof(); rs.moveNext())
            stepped.push_back(rs.pageNumber());
        QCOMPARE(stepped, expected);
        // The common checks at the end expect the first found page to be current again.
        rs.moveFirst();
    } else if (how == u"last"_s) {
        rs.moveLast();
        QCOMPARE(rs.pageNumber(), expected.back());
        QCOMPARE(rs.absolutePosition(), int(expected.size()) - 1);
        rs.moveFirst();
    } else if (how == u"change"_s) {
        // Another program takes the word off the second found page and puts it on a new last one.
        const std::vector<RecordStore::Page> changed{{6, u"a lamb"_s, {}},
                                                     {Count + 1, u"an ox at last"_s, {}}};
        RecordStore::writePages(file, changed);
        // Page numbers start at 1 and the vector at 0, so page 6 is at place 5. The expected pages
        // become 3, 9, 12 and so on, up to 39999 and the new page 40001.
        pages[5] = changed[0];
        pages.push_back(changed[1]);
        expected = expectedIn(pages);
    }
    // Asking for the whole list makes the control match whatever is left. The current record must
    // stay the first one meanwhile.
    QCOMPARE(rs.pageNumbers(), expected);
    QCOMPARE(rs.absolutePosition(), 0);
    // For "ox" the signal comes exactly once, whichever way the rest was matched. For "zz" it does
    // not come at all, so the count was already known when refresh() returned.
    QCOMPARE(known.size(), word == u"ox"_s ? 1 : 0);
}

void TestDataControl::prefilterNeverChangesResult_data()
{
    QTest::addColumn<QString>("condition");
    QTest::newRow("two words AND") << u"holytext like \"*peace*\"AND holytext LIKE \"*justice*\""_s;
    QTest::newRow("seven words mixed")
        << u"(holytext like \"*light*\"OR holytext LIKE \"*darkness*\"AND holytext LIKE \"*God*\") AND holytext like \"*said*\"OR holytext LIKE \"*water*\"AND holytext LIKE \"*earth*\"AND holytext LIKE \"*heaven*\""_s;
    QTest::newRow("upper case word") << u"holytext like \"*PEACE*\""_s;
    QTest::newRow("case beyond ASCII") << u"holytext like \"*QUR'ÁN*\""_s;
    QTest::newRow("German sharp s and capitals")
        << u"holytext like \"*STRASSE*\"OR holytext LIKE \"*straße*\""_s;
    QTest::newRow("Greek final sigma") << u"holytext like \"*ΛΟΓΟΣ*\""_s;
    // Two letters are fewer than the run of three that the index needs to narrow a search, so the
    // pages themselves have to be matched.
    QTest::newRow("short word") << u"holytext like \"*ox*\""_s;
    // The question mark stands for exactly one character, so this finds "peace" and "place", both
    // in the word list, but not "Pe ace".
    QTest::newRow("question mark inside") << u"holytext like \"*p?ace*\""_s;
    // The number sign stands for one digit, so "3:16 " with its trailing space fits.
    QTest::newRow("digits") << u"holytext like \"*3:1# *\""_s;
    // Fits "light" and "wight" but not "night"; the negated class in the next row fits "wight" and
    // "night" but not "light".
    QTest::newRow("class") << u"holytext like \"*[lw]ight*\""_s;
    QTest::newRow("negated class") << u"holytext like \"*[!l]ight*\""_s;
    // In brackets the star is an ordinary character, so only the text "a*b" fits, not every "a"
    // followed later by a "b".
    QTest::newRow("quoted star") << u"holytext like \"*a[*]b*\""_s;
    QTest::newRow("double quote in word") << u"holytext like \"*say \"\"amen\"\"*\""_s;
    // With no star in front the text has to begin this way, which only the first four pages do.
    QTest::newRow("anchored start") << u"holytext like \"In the*\""_s;
    QTest::newRow("anchored end") << u"holytext like \"*--Genesis\""_s;
    // Only page 77 consists of nothing but "peace"; many others contain the word among others.
    QTest::newRow("whole value") << u"holytext like \"peace\""_s;
    QTest::newRow("runs in order") << u"holytext like \"*earth*heaven*\""_s;
    QTest::newRow("with a page number") << u"holytext like \"*the*\"AND index = 7"_s;
    QTest::newRow("note only") << u"note like \"*peace*\""_s;
    QTest::newRow("star only") << u"holytext like \"*\""_s;
    // Characters with a meaning in the index's own query language stay plain text.
    QTest::newRow("index syntax: NEAR and brackets") << u"holytext like \"*NEAR(light dark)*\""_s;
    QTest::newRow("index syntax: column filter") << u"holytext like \"*holytext: light*\""_s;
    QTest::newRow("index syntax: caret, minus, plus") << u"holytext like \"*^-+light*\""_s;
    QTest::newRow("index syntax: connectors in a word") << u"holytext like \"*AND OR NOT*\""_s;
    QTest::newRow("index syntax: quotes") << u"holytext like '*\"\"\"light*'"_s;
}

void TestDataControl::prefilterNeverChangesResult()
{
    QFETCH(QString, condition);
    const QStringList words = {u"light"_s, u"darkness"_s, u"God"_s,   u"said"_s,    u"water"_s,
                               u"earth"_s, u"heaven"_s,   u"peace"_s, u"justice"_s, u"ox"_s,
                               u"place"_s, u"wight"_s,    u"night"_s};
    const QStringList odd = {u"QUR'ÁN"_s,  u"qur'án"_s,       u"Straße"_s, u"STRASSE"_s,
                             u"ὁ λόγος"_s, u"ΛΌΓΟΣ"_s,        u"λογος"_s,  u"3:16 "_s,
                             u"a*b"_s,     u"say \"amen\""_s, u"PEACE"_s,  u"Pe ace"_s};
    std::vector<RecordStore::Page> pages;
    // A fixed start value gives the same 300 pages in every run, so a failing row can be repeated.
    quint32 seed = 7;
    // Moves the state on and returns 16 of its middle bits. The first call turns 7 into 3429651764
    // and returns 27733; that leaves 1 when divided by 12, so page 1 gets 3 + 1 = 4 entries.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
    for (int i = 1; i <= 300; ++i) {
        QStringList text;
        const int n = 3 + int(next() % 12);
        // About one entry in nine comes from the odd list, with its capitals, accents, quotes and
        // a star, so that these patterns find something without being on every page.
        for (int w = 0; w < n; ++w)
            text << (next() % 9 == 0 ? odd[int(next() % odd.size())] : words[int(next() % words.size())]);
        if (i % 10 == 0)
            text << u"--Genesis"_s;
        // The addition binds tighter than the choice, so page 77 is the single word "peace", and
        // every other page is its optional prefix followed by the joined entries. Every fourth
        // page has its first entry as a note; the others have Null.
        pages.push_back({i, i == 77 ? u"peace"_s : (i < 5 ? u"In the "_s : QString()) + text.join(u' '),
                         i % 4 ? QVariant() : QVariant(text.first())});
    }
    const QString indexed = makeStore(u"Indexed.mdb"_s, pages, true);
    const QString plain = makeStore(u"Plain.mdb"_s, pages, false);

    // The oracle: the matcher over every page, outside SQLite.
    const auto where = QueryDialect::parseCriteria(condition);
    QList<int> expected;
    for (const auto& p : pages) {
        // Gives the matcher the value of a column on this page, with the same types a record has:
        // texts, an integer and a variant that may be Null.
        const auto value = [&p](QueryDialect::Column c) -> QVariant {
            switch (c) {
            case QueryDialect::Column::Holytext:
                return p.text;
            case QueryDialect::Column::Index:
                return p.index;
            case QueryDialect::Column::Note:
                return p.note;
            }
            return {};
        };
        if (QueryDialect::evaluate(where, value))
            expected << p.index;
    }
    std::sort(expected.begin(), expected.end());

    // A page store (read-only) matches over its folded pages in memory once a scan of every
    // page has made them, otherwise over the rows SQLite hands it, as a note store always
    // does: each way, with and without the index, gives the same.
    const QString query = u"SELECT * FROM holytext WHERE "_s + condition;
    for (const QString& file : {indexed, plain}) {
        // Together with the two files this makes four combinations, and each runs the query twice,
        // before and after a scan of every page. All eight results must equal the expected list.
        for (const bool readOnly : {true, false}) {
            DataControl dc;
            dc.setDatabaseName(file);
            dc.setReadOnly(readOnly);
            dc.setRecordSource(query);
            dc.refresh();
            QCOMPARE(dc.hasSearchIndex(), file == indexed);
            QCOMPARE(foundPages(dc), expected);

            // The star fits every text, so this refresh() goes through all pages. On the read-only
            // control the query after it can then use the folded pages in memory.
            dc.setRecordSource(u"SELECT * FROM holytext WHERE holytext like \"*\""_s);
            dc.refresh();
            dc.setRecordSource(query);
            dc.refresh();
            QCOMPARE(foundPages(dc), expected);
        }
    }
    // Equal empty lists would pass as well, so this row makes sure that its condition finds more
    // than three pages.
    if (condition == u"holytext like \"*peace*\"AND holytext LIKE \"*justice*\""_s)
        QVERIFY(expected.size() > 3); // the fixture really exercises the query
}

// Runs the tests with an event loop but without a display, which the row that counts when idle
// depends on. The moc output is included here because the class with Q_OBJECT is declared in a
// source file and not in a header.
QTEST_GUILESS_MAIN(TestDataControl)
#include "tst_datacontrol.moc"
