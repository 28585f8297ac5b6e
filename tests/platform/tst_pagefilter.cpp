#include "DataControl.h"
#include "JetLike.h"
#include "PageFilter.h"
#include "PageStoreQuery.h"
#include "QueryDialect.h"
#include "QueryRun.h"
#include "RecordStore.h"
#include "SearchIndex.h"
#include "SqliteDb.h"
#include "StoreCaches.h"
#include "StoreFixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <limits>
#include <optional>
#include <thread>
#include <utility>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

const QStringList Words = {u"light"_s, u"darkness"_s, u"God"_s,   u"said"_s,         u"water"_s,
                           u"earth"_s, u"heaven"_s,   u"peace"_s, u"justice"_s,      u"ox"_s,
                           u"place"_s, u"wight"_s,    u"night"_s, u"QUR'ÁN"_s,       u"Straße"_s,
                           u"ΛΌΓΟΣ"_s, u"λογος"_s,    u"3:16 "_s, u"say \"amen\""_s, u"Melchisedec"_s};

// Pages of words drawn from Words: some empty, one Null, one very long, a few in the ASCII
// letters only, many beyond them.
std::vector<RecordStore::Page> mixedPages(int count)
{
    std::vector<RecordStore::Page> pages;
    quint32 seed = 11;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
    for (int i = 1; i <= count; ++i) {
        QStringList text;
        const int n = i == 40 ? 20000 : int(next() % 14);
        for (int w = 0; w < n; ++w)
            text << Words[int(next() % Words.size())];
        RecordStore::Page p{i, text.join(u' '), {}};
        if (i == 13)
            p.text = QString(); // stored as Null
        pages.push_back(p);
    }
    return pages;
}

QList<int> matching(const std::vector<RecordStore::Page>& pages, const QueryDialect::Condition& c)
{
    QList<int> found;
    for (const auto& p : pages) {
        const auto value = [&p](QueryDialect::Column col) -> QVariant {
            if (col == QueryDialect::Column::Index)
                return p.index;
            if (col == QueryDialect::Column::Holytext)
                return p.text.isNull() ? QVariant() : QVariant(p.text);
            return {};
        };
        if (QueryDialect::evaluate(c, value))
            found << p.index;
    }
    return found;
}

// Conditions that the index, the page filter and the matcher each treat their own way.
QStringList preparedConditions()
{
    return {
        u"holytext like \"*Melchisedec*\""_s,
        u"holytext like \"*peace*\"AND holytext LIKE \"*justice*\""_s,
        u"holytext like \"*light*\"AND holytext LIKE \"*God*\"OR holytext LIKE \"*water*\"AND holytext "
        u"LIKE "
        u"\"*earth*\"OR holytext LIKE \"*heaven*\"AND holytext LIKE \"*said*\""_s,
        u"holytext like \"*qur'án*\"OR holytext LIKE \"*STRASSE*\""_s,
        u"holytext like \"*λόγος*\""_s,
        u"holytext like \"*pea?e*\""_s,
        u"holytext like \"*[lnw]ight*\""_s,
        u"holytext like \"*ox*\"AND holytext LIKE \"*peace*\""_s,
        u"holytext like \"*light*\"OR index = 13"_s,
        u"holytext like \"*the*\""_s,
        u"holytext like \"*Zarathustra*\""_s, // on no page: the index's empty answer
        u"holytext like \"*ox*\""_s,          // no run of three: neither the index nor the sketches narrow
        u"holytext like \"*qwxzv*\""_s,       // on no page, of letters the sketches let through
    };
}

// A page store as the main window opens one: read-only, on all pages.
void openOnAllPages(DataControl& data, const QString& file)
{
    data.setDatabaseName(file);
    data.setReadOnly(true);
    data.setRecordSource(u"holytext"_s);
    data.refresh();
}

QList<int> foundPages(DataControl& dc)
{
    QList<int> pages;
    auto& rs = dc.recordset();
    if (rs.recordCount() == 0)
        return pages;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        pages << rs.field(u"index"_s).toInt();
    return pages;
}

} // namespace

class TestPageFilter : public QObject
{
    Q_OBJECT
private slots:
    void neverLeavesOutAMatch_data();
    void neverLeavesOutAMatch();
    void sketchesSizedToThePages_data();
    void sketchesSizedToThePages();
    void preparedPageStoreFindsTheSame();
    void preparingKeepsTheRecordSet();
    void partsOnThePoolFindTheSame();
    void coldCountOnThePoolFindsTheSame();
    void indexDecidesAsTheMatcher_data();
    void indexDecidesAsTheMatcher();
    void indexDecidesOnTheLibrary();
    void storesQueriedOnThreadsFindTheSame();
    void allPagesFollowAnotherProgram_data();
    void allPagesFollowAnotherProgram();
    void readAheadFindsTheSame_data();
    void readAheadFindsTheSame();
    void readAheadDroppedAfterAChange_data();
    void readAheadDroppedAfterAChange();
    void noteReadAheadFollowsTheNotes();
    void readAheadEndsWithItsControl();
    void searchedStoreReadsAhead();
    void laterFoundPagesMatchedOnDemand_data();
    void laterFoundPagesMatchedOnDemand();
    void laterFoundPagesAfterAChange_data();
    void laterFoundPagesAfterAChange();
};

void TestPageFilter::neverLeavesOutAMatch_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<bool>("narrows"); // the filter leaves pages out at all
    QTest::newRow("rare long word") << u"holytext like \"*Melchisedec*\""_s << true;
    QTest::newRow("upper case") << u"holytext like \"*MELCHISEDEC*\""_s << true;
    QTest::newRow("two words AND") << u"holytext like \"*peace*\"AND holytext LIKE \"*justice*\""_s << true;
    QTest::newRow("three ANDs ORed")
        << u"holytext like \"*light*\"AND holytext LIKE \"*God*\"OR holytext LIKE \"*water*\"AND holytext "
           u"LIKE "
           u"\"*earth*\"OR holytext LIKE \"*heaven*\"AND holytext LIKE \"*said*\"AND holytext LIKE \"*night*\""_s
        << true;
    QTest::newRow("beyond ASCII, other case") << u"holytext like \"*qur'án*\""_s << true;
    QTest::newRow("sharp s") << u"holytext like \"*STRASSE*\"OR holytext LIKE \"*straße*\""_s << true;
    QTest::newRow("Greek capitals") << u"holytext like \"*λόγος*\""_s << true;
    QTest::newRow("runs around ?") << u"holytext like \"*pea?e*\""_s << true;
    QTest::newRow("class in a run") << u"holytext like \"*[n]ight*\""_s << true;
    QTest::newRow("classes cut runs") << u"holytext like \"*[lnw]ight*\""_s << true;
    QTest::newRow("anchored") << u"holytext like \"say*\""_s << true;
    QTest::newRow("digits and a pattern digit") << u"holytext like \"*3:1#*\""_s << true;
    QTest::newRow("quote doubled") << u"holytext like \"*say \"\"amen\"\"*\""_s << true;
    QTest::newRow("short word") << u"holytext like \"*ox*\""_s << false;
    QTest::newRow("short word ORed") << u"holytext like \"*ox*\"OR holytext LIKE \"*peace*\""_s << false;
    QTest::newRow("short word ANDed") << u"holytext like \"*ox*\"AND holytext LIKE \"*peace*\""_s << true;
    QTest::newRow("page number ANDed") << u"holytext like \"*light*\"AND index = 7"_s << true;
    QTest::newRow("page number ORed") << u"holytext like \"*light*\"OR index = 13"_s << false;
    QTest::newRow("index as text") << u"index like \"*12*\""_s << false;
    QTest::newRow("star only") << u"holytext like \"*\""_s << false;
}

void TestPageFilter::neverLeavesOutAMatch()
{
    QFETCH(QString, condition);
    QFETCH(bool, narrows);
    const std::vector<RecordStore::Page> pages = mixedPages(300);
    std::vector<std::string> texts;
    JetLike::FoldedText folded;
    for (const RecordStore::Page& p : pages) {
        folded.setText(p.text);
        texts.emplace_back(folded.bytes());
    }
    PageFilter::Sketches sketches;
    sketches.build(pages.size(), [&texts](size_t i) { return std::string_view(texts[i]); });
    const QueryDialect::Condition c = QueryDialect::parseCriteria(condition);
    const PageFilter::Filter filter(c);
    QCOMPARE(filter.narrows(), narrows);

    const std::vector<quint64> candidates = filter.candidates(sketches);
    QCOMPARE(candidates.size(), (pages.size() + 63) / 64);
    const auto candidate = [&](size_t i) { return (candidates[i / 64] >> (i % 64) & 1) != 0; };
    int left = 0;
    for (size_t i = 0; i < pages.size(); ++i)
        left += candidate(i) ? 1 : 0;
    for (int page : matching(pages, c))
        QVERIFY2(candidate(size_t(page - 1)), qPrintable(u"page %1 left out"_s.arg(page)));
    // No page beyond the last; where the filter narrows, most pages without the words go.
    if (candidates.size() * 64 > pages.size())
        QCOMPARE(candidates.back() >> (pages.size() % 64), quint64(0));
    if (!narrows)
        QCOMPARE(left, int(pages.size()));
    else if (QTest::currentDataTag() == QByteArrayLiteral("rare long word"))
        QVERIFY2(left < int(pages.size()) / 2, qPrintable(QString::number(left)));
}

void TestPageFilter::sketchesSizedToThePages_data()
{
    QTest::addColumn<int>("pageLength"); // about, on the mean
    QTest::addColumn<unsigned>("bits");
    QTest::newRow("short pages") << 40 << 512u;
    QTest::newRow("verses") << 700 << 1024u;
    QTest::newRow("chapters") << 1500 << 2048u;
    QTest::newRow("long pages") << 6000 << 4096u;
}

void TestPageFilter::sketchesSizedToThePages()
{
    // Pages of made-up words (as many distinct trigrams as prose has), now and then one of Words:
    // at every size of sketch, a page that meets a condition is never left out, and a word on no
    // page leaves out most of them.
    QFETCH(int, pageLength);
    QFETCH(unsigned, bits);
    quint32 seed = 5;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
    std::vector<RecordStore::Page> pages;
    for (int i = 1; i <= 200; ++i) {
        QString text;
        while (text.size() < pageLength) {
            if (next() % 8 == 0) {
                text += Words[int(next() % Words.size())];
            } else {
                for (int k = 0, n = 2 + int(next() % 7); k < n; ++k)
                    text += QChar(u'a' + int(next() % 26));
            }
            text += u' ';
        }
        pages.push_back({i, text, {}});
    }
    std::vector<std::string> texts;
    JetLike::FoldedText folded;
    for (const RecordStore::Page& p : pages) {
        folded.setText(p.text);
        texts.emplace_back(folded.bytes());
    }
    PageFilter::Sketches sketches;
    sketches.build(pages.size(), [&texts](size_t i) { return std::string_view(texts[i]); });
    QCOMPARE(sketches.bits(), bits);

    for (const QString& condition :
         {u"holytext like \"*Melchisedec*\""_s, u"holytext like \"*peace*\"AND holytext LIKE \"*justice*\""_s,
          u"holytext like \"*qur'án*\"OR holytext LIKE \"*STRASSE*\""_s, u"holytext like \"*λόγος*\""_s,
          u"holytext like \"*[lnw]ight*\""_s, u"holytext like \"*Zarathustra*\""_s}) {
        const QueryDialect::Condition c = QueryDialect::parseCriteria(condition);
        const std::vector<quint64> candidates = PageFilter::Filter(c).candidates(sketches);
        const auto candidate = [&](size_t i) { return (candidates[i / 64] >> (i % 64) & 1) != 0; };
        const QList<int> found = matching(pages, c);
        for (int page : found)
            QVERIFY2(candidate(size_t(page - 1)),
                     qPrintable(u"%1: page %2 left out"_s.arg(condition).arg(page)));
        if (found.isEmpty()) {
            int left = 0;
            for (size_t i = 0; i < pages.size(); ++i)
                left += candidate(i) ? 1 : 0;
            QVERIFY2(left < int(pages.size()) / 2, qPrintable(u"%1: %2 left"_s.arg(condition).arg(left)));
        }
    }
}

void TestPageFilter::preparedPageStoreFindsTheSame()
{
    // Every condition of the table, on a page store that read its pages beforehand, as the
    // main window has it do, and on one that did not: the pages the matcher finds, each way.
    QTemporaryDir dir;
    const std::vector<RecordStore::Page> pages = mixedPages(300);
    for (const bool index : {true, false}) {
        const QString file =
            testsupport::writeStore(dir.filePath(index ? u"i.mdb"_s : u"p.mdb"_s), pages, index);
        DataControl prepared;
        openOnAllPages(prepared, file);
        prepared.preparePages();
        DataControl cold;
        cold.setDatabaseName(file);
        cold.setReadOnly(true);
        const QStringList conditions = preparedConditions();
        for (const QString& condition : conditions) {
            const QList<int> expected = matching(pages, QueryDialect::parseCriteria(condition));
            const QString query = u"SELECT holytext,index FROM holytext WHERE "_s + condition;
            prepared.setRecordSource(query);
            prepared.refresh();
            QCOMPARE(foundPages(prepared), expected);
            cold.setRecordSource(query);
            cold.refresh();
            QCOMPARE(foundPages(cold), expected);
            // A find with the same words on all pages steps through the same pages.
            prepared.setRecordSource(u"holytext"_s);
            prepared.refresh();
            QList<int> stepped;
            for (prepared.recordset().findFirst(condition); !prepared.recordset().noMatch();
                 prepared.recordset().findNext(condition))
                stepped << prepared.recordset().field(u"index"_s).toInt();
            QCOMPARE(stepped, expected);
        }
    }
}

// Enough pages for a folded copy to be matched in parts on the worker pool: the pages the matcher
// finds one by one, in page order, alone and with another thread's queries at the same time.
void TestPageFilter::partsOnThePoolFindTheSame()
{
    QTemporaryDir dir;
    const std::vector<RecordStore::Page> pages = mixedPages(40000);
    const QString file = testsupport::writeStore(dir.filePath(u"many.mdb"_s), pages);
    const QStringList conditions = preparedConditions();
    QList<QList<int>> expected;
    for (const QString& c : conditions)
        expected << matching(pages, QueryDialect::parseCriteria(c));
    // One connection and one copy a thread.
    const auto runAll = [&](QList<QList<int>>& found) {
        sqlite::Database db = sqlite::openStore(file, sqlite::Database::Mode::ReadOnly);
        PageCache cache(SearchIndex::detect(db).countsTextChanges);
        cache.refresh(db);
        Statements statements;
        for (const QString& c : conditions) {
            const auto prepared = prepareSource(u"SELECT holytext,index FROM holytext WHERE "_s + c, false);
            std::vector<Row> rows;
            forEachMatch(db, *prepared, true, &cache, nullptr, statements, rows);
            QList<int> list;
            for (const Row& r : rows)
                list << int(r.page);
            found << list;
        }
    };
    QList<QList<int>> alone, together, beside;
    runAll(alone);
    std::thread other([&] { runAll(beside); });
    runAll(together);
    other.join();
    // Never prepared, counted as an idle window counts: a slice of pages at a time, each slice
    // in parts, until none are left.
    QList<QList<int>> sliced;
    {
        sqlite::Database db = sqlite::openStore(file, sqlite::Database::Mode::ReadOnly);
        PageCache cache(SearchIndex::detect(db).countsTextChanges);
        Statements statements;
        for (const QString& c : conditions) {
            const auto prepared = prepareSource(u"SELECT holytext,index FROM holytext WHERE "_s + c, false);
            Unmatched rest;
            std::vector<Row> rows = runQuery(db, prepared->where(), true, &cache, statements, rest);
            int slices = 0;
            while (rest.any() && ++slices < 100000)
                matchUnmatched(db, *prepared, true, cache, statements, rest, rows,
                               std::numeric_limits<size_t>::max(), QDeadlineTimer(2));
            QList<int> list;
            for (const Row& r : rows)
                list << int(r.page);
            sliced << list;
        }
    }
    for (qsizetype i = 0; i < conditions.size(); ++i) {
        QCOMPARE(alone[i], expected[i]);
        QCOMPARE(together[i], expected[i]);
        QCOMPARE(beside[i], expected[i]);
        QCOMPARE(sliced[i], expected[i]);
    }
}

void TestPageFilter::coldCountOnThePoolFindsTheSame()
{
    // Enough pages that the count of a store never prepared is matched in parts, each on its own
    // connection: from the index's candidates, or read in full where the index cannot narrow.
    QTemporaryDir dir;
    const std::vector<RecordStore::Page> pages = mixedPages(6000);
    const QString file = testsupport::writeStore(dir.filePath(u"many.mdb"_s), pages);
    const QStringList conditions = preparedConditions();
    QList<QList<int>> expected;
    for (const QString& c : conditions)
        expected << matching(pages, QueryDialect::parseCriteria(c));
    const auto countAll = [&](QList<QList<int>>& found) {
        sqlite::Database db = sqlite::openStore(file, sqlite::Database::Mode::ReadOnly);
        PageCache cache(SearchIndex::detect(db).countsTextChanges);
        Statements statements;
        for (const QString& c : conditions) {
            const auto prepared = prepareSource(u"SELECT holytext,index FROM holytext WHERE "_s + c, false);
            Unmatched rest;
            std::vector<Row> rows = runQuery(db, prepared->where(), true, &cache, statements, rest);
            matchUnmatched(db, *prepared, true, cache, statements, rest, rows,
                           std::numeric_limits<size_t>::max(), QDeadlineTimer(QDeadlineTimer::Forever));
            QList<int> list;
            for (const Row& r : rows)
                list << int(r.page);
            found << list;
        }
    };
    QList<QList<int>> alone, together, beside;
    countAll(alone);
    std::thread other([&] { countAll(beside); });
    countAll(together);
    other.join();
    for (qsizetype i = 0; i < conditions.size(); ++i) {
        QCOMPARE(alone[i], expected[i]);
        QCOMPARE(together[i], expected[i]);
        QCOMPARE(beside[i], expected[i]);
    }
    // Both ways of reading the rest have pages enough for parts.
    for (const QString& c : {u"holytext like \"*Melchisedec*\""_s, u"holytext like \"*ox*\""_s})
        QVERIFY2(expected[conditions.indexOf(c)].size() > 1200, qPrintable(c));
}

// The found pages of a condition on a store never prepared: the first found page, then the rest
// all at once (the whole count), a slice at a time (an idle window's), in one go without the
// folded copy's cache (a find's), or counted by a page store that showed every page before.
QList<QList<int>> coldCounts(const QString& file, const QString& condition)
{
    sqlite::Database db = sqlite::openStore(file, sqlite::Database::Mode::ReadOnly);
    const auto prepared = prepareSource(u"SELECT holytext,index FROM holytext WHERE "_s + condition, false);
    const auto pagesOf = [](const std::vector<Row>& rows) {
        QList<int> list;
        for (const Row& r : rows)
            list << int(r.page);
        return list;
    };
    QList<QList<int>> found;
    for (const bool sliced : {false, true}) {
        PageCache cache(SearchIndex::detect(db).countsTextChanges);
        Statements statements;
        Unmatched rest;
        std::vector<Row> rows = runQuery(db, prepared->where(), true, &cache, statements, rest);
        if (sliced) {
            while (rest.any())
                matchUnmatched(db, *prepared, true, cache, statements, rest, rows, rows.size() + 7,
                               QDeadlineTimer(QDeadlineTimer::Forever));
        } else {
            matchUnmatched(db, *prepared, true, cache, statements, rest, rows,
                           std::numeric_limits<size_t>::max(), QDeadlineTimer(QDeadlineTimer::Forever));
        }
        found << pagesOf(rows);
    }
    Statements statements;
    std::vector<Row> rows;
    forEachMatch(db, *prepared, true, nullptr, nullptr, statements, rows);
    found << pagesOf(rows);
    // As the window counts: every page shown first, then the query, its rows taken from them.
    DataControl data;
    openOnAllPages(data, file);
    data.setRecordSource(prepared->text);
    data.refresh();
    found << foundPages(data);
    return found;
}

void TestPageFilter::indexDecidesAsTheMatcher_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<bool>("decides"); // the index's pages are the found pages, no text read
    const auto like = [](const QString& p) { return u"holytext like \"%1\""_s.arg(p); };
    QTest::newRow("three letters") << like(u"*igh*"_s) << true;
    QTest::newRow("other case") << like(u"*GOD*"_s) << true;
    QTest::newRow("beyond ASCII, other case") << like(u"*R'Á*"_s) << true;
    QTest::newRow("sharp s") << like(u"*aße*"_s) << true;
    QTest::newRow("final sigma folded") << like(u"*ΓΟΣ*"_s) << true;
    QTest::newRow("digits and a colon") << like(u"*3:1*"_s) << true;
    QTest::newRow("a quote, a blank") << like(u"*y \"\"a*"_s) << false;
    QTest::newRow("a quote") << like(u"*\"\"am*"_s) << true;
    QTest::newRow("class of one") << like(u"*[l]ig*"_s) << true;
    QTest::newRow("double stars") << like(u"**ght**"_s) << true;
    QTest::newRow("AND") << like(u"*the*"_s) + u" AND "_s + like(u"*GOD*"_s) << true;
    QTest::newRow("OR") << like(u"*ace*"_s) + u" OR "_s + like(u"*ΓΟΣ*"_s) << true;
    QTest::newRow("AND of ORs") << u"("_s + like(u"*wat*"_s) + u" OR "_s + like(u"*hea*"_s) + u") AND ("_s +
                                       like(u"*sai*"_s) + u" OR "_s + like(u"*dar*"_s) + u")"_s
                                << true;
    QTest::newRow("on no page") << like(u"*qzx*"_s) << true;
    QTest::newRow("four letters") << like(u"*ight*"_s) << false;
    QTest::newRow("two letters") << like(u"*ox*"_s) << false;
    QTest::newRow("one of any") << like(u"*t?e*"_s) << false;
    QTest::newRow("a class") << like(u"*[lw]ig*"_s) << false;
    QTest::newRow("anchored") << like(u"say*"_s) << false;
    QTest::newRow("at the end") << like(u"*ace"_s) << false;
    QTest::newRow("with a blank") << like(u"*6 s*"_s) << false;
    QTest::newRow("ANDed with more letters") << like(u"*the*"_s) + u" AND "_s + like(u"*peace*"_s) << false;
    QTest::newRow("ORed with a page") << like(u"*the*"_s) + u" OR index = 13"_s << false;
    QTest::newRow("page number") << like(u"*the*"_s) + u" AND index = 13"_s << false;
}

void TestPageFilter::indexDecidesAsTheMatcher()
{
    QFETCH(QString, condition);
    QFETCH(bool, decides);
    const QueryDialect::Condition c = QueryDialect::parseCriteria(condition);
    QCOMPARE(SearchIndex::Plan(c).indexDecides(), decides);
    // Whole words are never decided by the index: "the" is in "there".
    QueryDialect::Condition whole = c;
    QueryDialect::matchWholeWords(whole);
    QVERIFY(!SearchIndex::Plan(whole).indexDecides());

    static QTemporaryDir dir;
    static const std::vector<RecordStore::Page> pages = [] {
        std::vector<RecordStore::Page> p = mixedPages(3000);
        // A zero character is a blank in the index.
        p[20].text = u"light\0sai wat"_s;
        // Each trigram of "ight" and of "peace", not the words.
        p[21].text = u"ligh ght pea eace"_s;
        return p;
    }();
    static const QString file = testsupport::writeStore(dir.filePath(u"decided.mdb"_s), pages);
    const QList<int> expected = matching(pages, c);
    for (const QList<int>& found : coldCounts(file, condition))
        QCOMPARE(found, expected);
    if (QTest::currentDataTag() == QByteArrayLiteral("three letters"))
        QVERIFY(expected.size() > 1000);
}

void TestPageFilter::indexDecidesOnTheLibrary()
{
    // The stores as built, against the matcher: the words of the query dialog's tests, and runs
    // of three taken from their own pages, beyond ASCII first.
    const QStringList stores = QDir(QStringLiteral(OSEARCH_SHARE_DIR)).entryList({u"*.mdb"_s}, QDir::Files);
    if (stores.isEmpty())
        QSKIP("The library has not been built: build the target library.");
    int decided = 0;
    for (const QString& name : stores) {
        const QString file = QDir(QStringLiteral(OSEARCH_SHARE_DIR)).filePath(name);
        const std::vector<RecordStore::Page> pages = RecordStore::readPages(file);
        QStringList runs = {u"the"_s, u"LOR"_s, u"'s "_s, u"god"_s, u"and"_s};
        QStringList wide;
        for (size_t i = 0; i < pages.size() && wide.size() < 6; i += 1 + pages.size() / 40) {
            const QList<uint> cps = JetLike::fold(pages[i].text).toUcs4();
            for (qsizetype k = 0; k + 3 <= cps.size(); ++k) {
                const QString run =
                    QString::fromUcs4(reinterpret_cast<const char32_t*>(cps.constData()) + k, 3);
                if (std::any_of(run.begin(), run.end(), [](QChar ch) { return ch.unicode() >= 0x80; }) &&
                    !run.contains(u' ') && !run.contains(u'*') && !run.contains(u'?') &&
                    !run.contains(u'#') && !run.contains(u'[') && !run.contains(u'\"') &&
                    !wide.contains(run)) {
                    wide << run;
                    break;
                }
            }
        }
        runs << wide;
        for (const QString& run : std::as_const(runs)) {
            const QString condition = u"holytext like \"*%1*\""_s.arg(run);
            const QueryDialect::Condition c = QueryDialect::parseCriteria(condition);
            if (!SearchIndex::Plan(c).indexDecides())
                continue;
            ++decided;
            const QList<int> expected = matching(pages, c);
            for (const QList<int>& found : coldCounts(file, condition))
                QCOMPARE(found, expected);
        }
    }
    QVERIFY(decided > int(stores.size()) * 4);
}

// Page stores each queried from threads of their own at once, as the library-wide search queries
// them: every condition finds the matcher's pages and the first found page's text, never prepared
// (counted in parts) and with the folded copy held; a file that is no store says what a page store
// says of it.
void TestPageFilter::storesQueriedOnThreadsFindTheSame()
{
    QTemporaryDir dir;
    const std::vector<RecordStore::Page> pages = mixedPages(6000);
    const QStringList conditions = preparedConditions();
    QList<QList<int>> expected;
    for (const QString& c : conditions)
        expected << matching(pages, QueryDialect::parseCriteria(c));
    std::vector<std::unique_ptr<PageStoreQuery>> stores;
    for (const bool index : {true, false})
        stores.push_back(std::make_unique<PageStoreQuery>(
            testsupport::writeStore(dir.filePath(index ? u"i.mdb"_s : u"p.mdb"_s), pages, index)));
    struct Run {
        QList<QList<int>> found;
        QList<QPair<int, QString>> first;
        QString error;
    };
    for (const bool prepared : {false, true}) {
        if (prepared) {
            for (auto& s : stores)
                s->prepare();
            for (auto& s : stores)
                QTRY_VERIFY_WITH_TIMEOUT(s->isPrepared(), 20000);
        }
        // Two threads a store, all at once.
        std::vector<Run> runs(2 * stores.size());
        std::vector<std::thread> threads;
        for (size_t k = 0; k < runs.size(); ++k)
            threads.emplace_back([&, k] {
                try {
                    for (const QString& c : conditions) {
                        const PageStoreQuery::Found f =
                            stores[k / 2]->run(u"SELECT holytext,index FROM holytext WHERE "_s + c, false);
                        runs[k].found << QList<int>(f.pages.begin(), f.pages.end());
                        runs[k].first << qMakePair(f.firstIndex, f.firstText);
                    }
                } catch (const StoreError& e) {
                    runs[k].error = e.description();
                }
            });
        for (std::thread& t : threads)
            t.join();
        for (const Run& run : runs) {
            QCOMPARE(run.error, QString());
            for (qsizetype i = 0; i < conditions.size(); ++i) {
                QCOMPARE(run.found[i], expected[i]);
                if (!expected[i].isEmpty()) {
                    QCOMPARE(run.first[i].first, expected[i].first());
                    QCOMPARE(run.first[i].second, pages[size_t(expected[i].first() - 1)].text);
                }
            }
        }
    }

    const QString notAStore = dir.filePath(u"not.mdb"_s);
    QFile f(notAStore);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    const QString query = u"SELECT holytext,index FROM holytext WHERE "_s + conditions.first();
    QString dataControlSays;
    try {
        DataControl data;
        data.setDatabaseName(notAStore);
        data.setReadOnly(true);
        data.setRecordSource(query);
        data.refresh();
    } catch (const StoreError& e) {
        dataControlSays = e.description();
    }
    QVERIFY(!dataControlSays.isEmpty());
    PageStoreQuery bad(notAStore);
    try {
        bad.run(query, false);
        QFAIL("a file that is no store was searched");
    } catch (const StoreError& e) {
        QCOMPARE(e.description(), dataControlSays);
    }
}

void TestPageFilter::preparingKeepsTheRecordSet()
{
    QTemporaryDir dir;
    const QString file = testsupport::writeStore(dir.filePath(u"s.mdb"_s), mixedPages(50));
    DataControl data;
    data.setDatabaseName(file);
    data.setReadOnly(true);
    data.setRecordSource(u"SELECT holytext,index FROM holytext WHERE holytext like \"*light*\""_s);
    data.refresh();
    data.recordset().moveNext();
    const int count = data.recordset().recordCount();
    const int page = data.recordset().field(u"index"_s).toInt();
    int moves = 0;
    connect(&data, &DataControl::reposition, this, [&moves] { ++moves; });
    data.preparePages();
    data.preparePages(); // once read, nothing more
    QCOMPARE(data.recordset().recordCount(), count);
    QCOMPARE(data.recordset().field(u"index"_s).toInt(), page);
    QCOMPARE(moves, 0);

    // A control never opened has nothing to read; a writable one (a note store) reads its
    // notes and keeps its place too.
    DataControl note;
    note.setDatabaseName(file);
    note.preparePages();
    QVERIFY(!note.isOpen());
    note.setRecordSource(u"holytext"_s);
    note.refresh();
    note.recordset().moveLast();
    note.preparePages();
    QCOMPARE(note.recordset().recordCount(), 50);
    QCOMPARE(note.recordset().absolutePosition(), 49);
}

void TestPageFilter::allPagesFollowAnotherProgram_data()
{
    QTest::addColumn<bool>("searchIndex");
    QTest::newRow("store with the search index") << true;
    QTest::newRow("store without it") << false;
}

void TestPageFilter::allPagesFollowAnotherProgram()
{
    // The list of all pages comes from the pages read beforehand while they are the file's.
    QFETCH(bool, searchIndex);
    QTemporaryDir dir;
    const QString file = testsupport::writeStore(dir.filePath(u"s.mdb"_s),
                                                 {{1, u"one"_s, {}}, {3, u"three"_s, {}}}, searchIndex);
    DataControl data;
    openOnAllPages(data, file);
    data.preparePages();
    data.setRecordSource(u"SELECT holytext, index FROM HOLYTEXT"_s);
    data.refresh();
    QCOMPARE(foundPages(data), (QList<int>{1, 3}));
    // Another program adds a page and changes another meanwhile.
    RecordStore::writePages(file, {{2, u"two"_s, {}}, {3, u"drei"_s, {}}});
    data.refresh();
    QCOMPARE(foundPages(data), (QList<int>{1, 2, 3}));
    data.setRecordSource(u"SELECT holytext,index FROM holytext WHERE holytext like \"*t*\""_s);
    data.refresh();
    QCOMPARE(foundPages(data), (QList<int>{2}));
    data.preparePages();
    data.setRecordSource(u"holytext"_s);
    data.refresh();
    QCOMPARE(foundPages(data), (QList<int>{1, 2, 3}));
    data.setRecordSource(u"SELECT holytext,index FROM holytext WHERE holytext like \"*three*\""_s);
    data.refresh();
    QCOMPARE(foundPages(data), QList<int>());
}

void TestPageFilter::readAheadFindsTheSame_data()
{
    QTest::addColumn<bool>("searchIndex");
    QTest::newRow("store with the search index") << true;
    QTest::newRow("store without it") << false;
}

void TestPageFilter::readAheadFindsTheSame()
{
    // A query before the pages are read on their own thread, while they are read and after they
    // are taken up: the pages the matcher finds, each time; a find steps through the same.
    QFETCH(bool, searchIndex);
    QTemporaryDir dir;
    const std::vector<RecordStore::Page> pages = mixedPages(300);
    const QString file = testsupport::writeStore(dir.filePath(u"s.mdb"_s), pages, searchIndex);
    for (const QString& condition : preparedConditions()) {
        const QList<int> expected = matching(pages, QueryDialect::parseCriteria(condition));
        const QString query = u"SELECT holytext,index FROM holytext WHERE "_s + condition;
        DataControl data;
        openOnAllPages(data, file);
        data.setRecordSource(query);
        data.refresh();
        QCOMPARE(foundPages(data), expected); // before
        // (A query the index cannot narrow has read the pages itself: nothing is left to read.)
        QSignalSpy done(&data, &DataControl::readAheadDone);
        data.preparePagesInBackground();
        data.refresh();
        QCOMPARE(foundPages(data), expected); // during, or just after
        QTRY_VERIFY(!data.isReadingAhead());
        data.refresh();
        QCOMPARE(foundPages(data), expected); // after
        // Taken up: nothing is left to read.
        data.preparePagesInBackground();
        QVERIFY(!data.isReadingAhead());
        QVERIFY(done.size() <= 1);
        data.setRecordSource(u"holytext"_s);
        data.refresh();
        QList<int> stepped;
        for (data.recordset().findFirst(condition); !data.recordset().noMatch();
             data.recordset().findNext(condition))
            stepped << data.recordset().field(u"index"_s).toInt();
        QCOMPARE(stepped, expected);
    }
}

void TestPageFilter::readAheadDroppedAfterAChange_data()
{
    QTest::addColumn<bool>("searchIndex");
    QTest::newRow("store with the search index") << true;
    QTest::newRow("store without it") << false;
}

void TestPageFilter::readAheadDroppedAfterAChange()
{
    // Another program changes a page after the pages were read on their own thread and before
    // they are taken up: what was read is dropped, and the queries see the change.
    QFETCH(bool, searchIndex);
    QTemporaryDir dir;
    const QString file = testsupport::writeStore(dir.filePath(u"s.mdb"_s),
                                                 {{1, u"one"_s, {}}, {2, u"two"_s, {}}}, searchIndex);
    DataControl data;
    openOnAllPages(data, file);
    data.preparePagesInBackground();
    // No events run meanwhile, so the read cannot be taken up before the change.
    QThread::msleep(300);
    RecordStore::writePages(file, {{2, u"twofold"_s, {}}, {3, u"three"_s, {}}});
    QTRY_VERIFY(!data.isReadingAhead());
    // Nothing was taken up, so there is still something to read.
    data.preparePagesInBackground();
    QVERIFY(data.isReadingAhead());
    QTRY_VERIFY(!data.isReadingAhead());
    data.setRecordSource(u"SELECT holytext,index FROM holytext WHERE holytext like \"*twofold*\""_s);
    data.refresh();
    QCOMPARE(foundPages(data), QList<int>{2});
    data.setRecordSource(u"holytext"_s);
    data.refresh();
    QCOMPARE(foundPages(data), (QList<int>{1, 2, 3}));
    data.setRecordSource(u"SELECT holytext,index FROM holytext WHERE holytext like \"*t*\""_s);
    data.refresh();
    QCOMPARE(foundPages(data), (QList<int>{2, 3}));
}

void TestPageFilter::noteReadAheadFollowsTheNotes()
{
    // A note store's notes read on their own thread; a note this control writes before they are
    // taken up has them dropped, one written after is kept in them: the note search sees both.
    QTemporaryDir dir;
    const QString file =
        testsupport::writeStore(dir.filePath(u"n.mdb"_s),
                                {{1, u"one"_s, u"alpha"_s}, {2, u"two"_s, {}}, {3, u"three"_s, u"gamma"_s}});
    DataControl note;
    note.setDatabaseName(file);
    note.setRecordSource(u"holytext"_s);
    std::optional<QString> edit;
    note.bind(
        u"note"_s, [](const QVariant&) {}, [&edit] { return std::exchange(edit, std::nullopt); });
    note.refresh();
    note.preparePagesInBackground();
    QVERIFY(note.isReadingAhead());
    QThread::msleep(300);
    edit = u"beta"_s;
    note.recordset().moveNext(); // the note of page 1 written
    QTRY_VERIFY(!note.isReadingAhead());
    QList<int> found;
    for (note.recordset().findFirst(u"note like '*beta*'"_s); !note.recordset().noMatch();
         note.recordset().findNext(u"note like '*beta*'"_s))
        found << note.recordset().field(u"index"_s).toInt();
    QCOMPARE(found, QList<int>{1});
    note.recordset().findFirst(u"note like '*alpha*'"_s);
    QVERIFY(note.recordset().noMatch());

    // Read by another control and taken up this time; a later write is kept in it.
    DataControl other;
    other.setDatabaseName(file);
    other.setRecordSource(u"holytext"_s);
    other.bind(
        u"note"_s, [](const QVariant&) {}, [&edit] { return std::exchange(edit, std::nullopt); });
    other.refresh();
    other.preparePagesInBackground();
    QTRY_VERIFY(!other.isReadingAhead());
    other.preparePagesInBackground();
    QVERIFY(!other.isReadingAhead());
    other.recordset().findFirst(u"index = 2"_s);
    edit = u"delta"_s;
    other.recordset().moveNext();
    other.recordset().findFirst(u"note like '*delta*'"_s);
    QVERIFY(!other.recordset().noMatch());
    QCOMPARE(other.recordset().field(u"index"_s).toInt(), 2);
    other.recordset().findFirst(u"note like '*beta*'"_s);
    QCOMPARE(other.recordset().field(u"index"_s).toInt(), 1);
}

void TestPageFilter::readAheadEndsWithItsControl()
{
    // A control closed, pointed at another file or destroyed while its pages are read: the read
    // ends with it, and nothing of the first file is taken up for the second.
    QTemporaryDir dir;
    const std::vector<RecordStore::Page> pages = mixedPages(2000);
    const QString first = testsupport::writeStore(dir.filePath(u"a.mdb"_s), pages);
    const QString second = testsupport::writeStore(dir.filePath(u"b.mdb"_s), {{7, u"seven"_s, {}}});
    {
        auto data = std::make_unique<DataControl>();
        openOnAllPages(*data, first);
        data->preparePagesInBackground();
        data.reset();
    }
    DataControl data;
    openOnAllPages(data, first);
    data.preparePagesInBackground();
    data.close();
    QVERIFY(!data.isReadingAhead());
    data.refresh();
    data.preparePagesInBackground();
    data.setDatabaseName(second);
    data.refresh();
    QVERIFY(!data.isReadingAhead());
    QTest::qWait(100);
    QCOMPARE(foundPages(data), QList<int>{7});
    data.setRecordSource(u"SELECT holytext,index FROM holytext WHERE holytext like \"*e*\""_s);
    data.refresh();
    QCOMPARE(foundPages(data), QList<int>{7});
}

void TestPageFilter::searchedStoreReadsAhead()
{
    // A page store asked to read ahead once searched does so after its first query on the page
    // text that the index narrowed, and not before; one not asked never does.
    QTemporaryDir dir;
    const std::vector<RecordStore::Page> pages = mixedPages(300);
    const QString file = testsupport::writeStore(dir.filePath(u"s.mdb"_s), pages);
    const QString condition = u"holytext like \"*peace*\"AND holytext LIKE \"*justice*\""_s;
    const QList<int> expected = matching(pages, QueryDialect::parseCriteria(condition));
    for (const bool asked : {true, false}) {
        DataControl data;
        data.setDatabaseName(file);
        data.setReadOnly(true);
        data.setReadAheadAfterSearch(asked);
        data.setRecordSource(u"holytext"_s);
        data.refresh();
        data.recordset().findFirst(u"index = 3"_s);
        QVERIFY(!data.isReadingAhead());
        data.setRecordSource(u"SELECT holytext,index FROM holytext WHERE "_s + condition);
        data.refresh();
        QCOMPARE(data.isReadingAhead(), asked);
        QCOMPARE(foundPages(data), expected);
        QTRY_VERIFY(!data.isReadingAhead());
        data.refresh();
        QCOMPARE(foundPages(data), expected);
        // Once taken up there is nothing left to read.
        data.refresh();
        QVERIFY(!data.isReadingAhead());
    }
}

void TestPageFilter::laterFoundPagesMatchedOnDemand_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("stepped through") << u"moves"_s;
    QTest::newRow("counted when idle") << u"idle"_s;
    QTest::newRow("counted at once") << u"count"_s;
    QTest::newRow("the last page asked for") << u"last"_s;
    QTest::newRow("folded copy taken up on the way") << u"readahead"_s;
    QTest::newRow("a find on the way") << u"find"_s;
}

// A query on a store never read beforehand shows its first found page before the others are
// matched; however the rest are then matched, they are the pages the matcher finds, the count
// is announced once, and the place in the record set stays.
void TestPageFilter::laterFoundPagesMatchedOnDemand()
{
    QFETCH(QString, how);
    int countedLater = 0;
    QTemporaryDir dir;
    const std::vector<RecordStore::Page> pages = mixedPages(300);
    const QString file = testsupport::writeStore(dir.filePath(u"s.mdb"_s), pages);
    for (const QString& condition : preparedConditions()) {
        const QList<int> expected = matching(pages, QueryDialect::parseCriteria(condition));
        DataControl data;
        openOnAllPages(data, file);
        QSignalSpy known(&data, &DataControl::recordCountKnown);
        data.setRecordSource(u"SELECT holytext,index FROM holytext WHERE "_s + condition);
        data.refresh();
        Recordset& rs = data.recordset();
        QCOMPARE(rs.eof(), expected.isEmpty());
        if (expected.isEmpty()) {
            QVERIFY(rs.recordCountKnown());
            continue;
        }
        QCOMPARE(rs.field(u"index"_s).toInt(), expected.first());
        const bool counted = !rs.recordCountKnown();
        countedLater += counted;
        QList<int> stepped{expected.first()};
        if (how == u"idle") {
            QTRY_VERIFY(rs.recordCountKnown());
        } else if (how == u"count") {
            QCOMPARE(rs.recordCount(), expected.size());
        } else if (how == u"last") {
            rs.moveLast();
            QCOMPARE(rs.field(u"index"_s).toInt(), expected.last());
            QCOMPARE(rs.absolutePosition(), expected.size() - 1);
            rs.moveFirst();
        } else if (how == u"readahead") {
            rs.moveNext();
            if (!rs.eof())
                stepped << rs.field(u"index"_s).toInt();
            data.preparePagesInBackground();
            QTRY_VERIFY(!data.isReadingAhead());
        } else if (how == u"find") {
            rs.findFirst(u"index = %1"_s.arg(expected.last()));
            QVERIFY(!rs.noMatch());
            QCOMPARE(rs.absolutePosition(), expected.size() - 1);
            rs.moveFirst();
        }
        for (rs.moveNext(); !rs.eof() && stepped.size() <= expected.size(); rs.moveNext()) {
            QCOMPARE(rs.absolutePosition(), stepped.size());
            stepped << rs.field(u"index"_s).toInt();
        }
        QCOMPARE(stepped, expected);
        QVERIFY(rs.recordCountKnown());
        QCOMPARE(rs.recordCount(), expected.size());
        QCOMPARE(rs.pageNumbers().size(), size_t(expected.size()));
        // Once for a set counted after its first page; never for one matched whole at once.
        QCOMPARE(known.size(), counted ? 1 : 0);
        QTest::qWait(10);
        QCOMPARE(known.size(), counted ? 1 : 0);
    }
    // Most of the table's queries find more than one page.
    QVERIFY(countedLater >= 5);
}

void TestPageFilter::laterFoundPagesAfterAChange_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("searchIndex");
    QTest::newRow("the index's candidates") << u"peace"_s << true;
    QTest::newRow("no run of three: every page") << u"ea"_s << true;
    QTest::newRow("without the index") << u"peace"_s << false;
}

// Another program changes the pages after the first found page is shown: the pages after it
// are those of the file as it is now.
void TestPageFilter::laterFoundPagesAfterAChange()
{
    QFETCH(QString, word);
    QFETCH(bool, searchIndex);
    QTemporaryDir dir;
    const QString file = testsupport::writeStore(
        dir.filePath(u"s.mdb"_s),
        {{1, u"peace"_s, {}}, {2, u"peace"_s, {}}, {3, u"peace"_s, {}}, {4, u"none"_s, {}}}, searchIndex);
    DataControl data;
    data.setDatabaseName(file);
    data.setReadOnly(true);
    data.setRecordSource(u"SELECT holytext,index FROM holytext WHERE holytext like \"*%1*\""_s.arg(word));
    data.refresh();
    QCOMPARE(data.recordset().field(u"index"_s).toInt(), 1);
    QVERIFY(!data.recordset().recordCountKnown());
    RecordStore::writePages(file, {{2, u"war"_s, {}}, {4, u"peace at last"_s, {}}, {5, u"peace"_s, {}}});
    QCOMPARE(data.recordset().pageNumbers(), (std::vector<qint64>{1, 3, 4, 5}));
    data.recordset().moveNext();
    QCOMPARE(data.recordset().field(u"index"_s).toInt(), 3);
}

QTEST_GUILESS_MAIN(TestPageFilter)
#include "tst_pagefilter.moc"
