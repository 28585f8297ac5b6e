/*
 * Checks the full-text index that narrows a wildcard search before the page texts themselves are
 * compared. Small stores are written to a temporary folder, altered through SQL where a test needs
 * it, and asked for candidates. SearchIndex turns a pattern or a parsed condition into a query,
 * and candidatePages or candidateRows runs it. The rule is one-sided: candidates may include pages
 * that do not match but must not leave out one that does. An empty query means that the index
 * cannot narrow the search.
 */
#include "JetLike.h"
#include "QueryDialect.h"
#include "RecordStore.h"
#include "SearchIndex.h"
#include "SqliteDb.h"
#include "StoreFixture.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace platform;
using sqlite::Database;
using sqlite::Statement;

namespace {

// Takes the condition by value and works down through its operands, so the caller's tree keeps its
// compiled patterns.
QueryDialect::Condition withoutCompiled(QueryDialect::Condition c)
{
    c.compiled.reset();
    for (QueryDialect::Condition& o : c.operands)
        o = withoutCompiled(o);
    return c;
}

// The first name sqlite_master lists for a kind of object made by the index; "" when none.
QString firstOf(Database& db, const char* sql)
{
    Statement s(db, sql);
    // Declared after the statement so that it is destroyed first, resetting the statement once the
    // result has been copied out.
    Statement::Reset r(s);
    return s.step() ? s.columnText(0) : QString();
}

qint64 versionOf(Database& db)
{
    Statement s = SearchIndex::textVersion(db);
    // A SELECT left unfinished would keep its read open on the file, while the callers go on to
    // write to the same store and rebuild its index.
    Statement::Reset r(s);
    // -1 stands for no row at all, so that a missing count fails the check for a value above 0.
    return s.step() ? s.columnInt(0) : -1;
}

QList<qint64> pagesOf(Statement s)
{
    QList<qint64> pages;
    Statement::Reset r(s);
    while (s.step())
        pages << s.columnInt(0);
    return pages;
}

} // namespace

class TestSearchIndex : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void detection_data();
    void detection();
    void countsOnlyPageTextChanges();
    void candidatePagesAscend();
    void patternSearchIndexQuery_data();
    void patternSearchIndexQuery();
    void conditionSearchIndexQuery_data();
    void conditionSearchIndexQuery();
    void deepConditionQuery_data();
    void deepConditionQuery();
    void zeroCharacters_data();
    void zeroCharacters();

private:
    QString makeStore(bool index);
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSearchIndex::init()
{
    // Runs before each row. Replacing the pointer removes the folder of the run before, so a store
    // altered by one row is not seen by the next.
    m_dir = std::make_unique<QTemporaryDir>();
}

// The tests below count on these texts: "peace" is in 10, 30 and 40, "grace" in 30 and 50, and
// only page 20 has a note.
QString TestSearchIndex::makeStore(bool index)
{
    // Written out of page order.
    return testsupport::writeStore(m_dir->filePath(u"Zenthar.mdb"_s),
                                   {{30, u"Grace and peace"_s, {}},
                                    {10, u"Peace be with you"_s, {}},
                                    {50, u"Amazing grace"_s, {}},
                                    {20, u"The light shineth"_s, u"see John"_s},
                                    {40, u"Blessed are the peacemakers"_s, {}}},
                                   index);
}

void TestSearchIndex::detection_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<bool>("counts");
    QTest::newRow("as built") << u""_s << true << true;
    QTest::newRow("no index") << u"no index"_s << false << false;
    // A stale index is worse than none.
    QTest::newRow("a trigger missing") << u"drop trigger"_s << false << false;
    QTest::newRow("the index table missing") << u"drop table"_s << false << false;
    // As an earlier build left it: the index kept in step, the changes not counted.
    QTest::newRow("a trigger that does not count") << u"uncounted"_s << true << false;
    // Built before the fold took ’ for ': it holds the page's own marks, and a query typed
    // with ' would pass those pages over.
    QTest::newRow("quotation marks not folded") << u"old fold"_s << false << false;
}

// What build() makes, detect() recognises: the one owner of the schema names both.
void TestSearchIndex::detection()
{
    QFETCH(QString, change);
    QFETCH(bool, trusted);
    QFETCH(bool, counts);
    const QString file = makeStore(change != u"no index"_s);
    {
        // This connection is closed at the end of the block, so detect() later reads the altered
        // schema from the file through a fresh one.
        Database db = sqlite::openStore(file, Database::Mode::ReadWrite);
        const QString trigger =
            firstOf(db, "SELECT name FROM sqlite_master WHERE type = 'trigger' ORDER BY name");
        if (change == u"drop trigger"_s) {
            QVERIFY(!trigger.isEmpty());
            db.exec(u"DROP TRIGGER \"%1\""_s.arg(trigger).toUtf8().constData());
        } else if (change == u"drop table"_s) {
            const QString table = firstOf(
                db,
                "SELECT name FROM sqlite_master WHERE type = 'table' AND sql LIKE 'CREATE VIRTUAL TABLE%'");
            QVERIFY(!table.isEmpty());
            db.exec(u"DROP TABLE \"%1\""_s.arg(table).toUtf8().constData());
        } else if (change == u"old fold"_s) {
            // The loss of this one table is enough for detect() to reject the index, although the
            // index and its triggers are still there.
            db.exec("DROP TABLE holytext_search_quotes");
        } else if (change == u"uncounted"_s) {
            // The same trigger without its last statement, the count.
            Statement s(db, "SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ?");
            // Parameters are numbered from 1, while the columns read below are numbered from 0.
            s.bindText(1, trigger);
            QVERIFY(s.step());
            QString sql = s.columnText(0);
            // Ends the read before the schema is changed under it. The trigger's SQL has been
            // copied out by then.
            s.reset();
            const qsizetype before = sql.size();
            // Cuts from the last statement through END: "BEGIN a; b; END" becomes "BEGIN a;END".
            // The size check below catches a trigger of another shape, which would otherwise be
            // put back unchanged and test nothing.
            sql.replace(QRegularExpression(u"[^;]*;\\s*END$"_s), u"END"_s);
            QVERIFY(sql.size() < before);
            db.exec(u"DROP TRIGGER \"%1\""_s.arg(trigger).toUtf8().constData());
            db.exec(sql.toUtf8().constData());
        }
    }
    Database db = sqlite::openStore(file, Database::Mode::ReadOnly);
    const SearchIndex::Presence p = SearchIndex::detect(db);
    QCOMPARE(p.trusted, trusted);
    QCOMPARE(p.countsTextChanges, counts);
}

void TestSearchIndex::countsOnlyPageTextChanges()
{
    const QString file = makeStore(true);
    Database db = sqlite::openStore(file, Database::Mode::ReadWrite);
    const qint64 built = versionOf(db);
    QVERIFY(built > 0);
    db.exec("UPDATE holytext SET note = 'a note' WHERE \"index\" = 10");
    // A note is not page text, so readers that hold pages by this count need not drop them.
    QCOMPARE(versionOf(db), built);
    db.exec("UPDATE holytext SET holytext = 'War' WHERE \"index\" = 10");
    QCOMPARE(versionOf(db), built + 1);
    db.exec("INSERT INTO holytext (holytext, \"index\", note) VALUES ('New', 60, NULL)");
    db.exec("DELETE FROM holytext WHERE \"index\" = 20");
    // One each for the update, the insert and the delete.
    QCOMPARE(versionOf(db), built + 3);
    // Building again never counts back: a reader may hold pages of an earlier count.
    RecordStore::prepareForSearch(file);
    QVERIFY(versionOf(db) > built + 3);
    // The index followed every change.
    QCOMPARE(pagesOf(SearchIndex::candidatePages(db, SearchIndex::candidateQuery(u"*war*"_s))),
             (QList<qint64>{10}));
}

void TestSearchIndex::candidatePagesAscend()
{
    const QString file = makeStore(true);
    Database db = sqlite::openStore(file, Database::Mode::ReadOnly);
    const QString query = SearchIndex::candidateQuery(u"*PEACE*"_s);
    QVERIFY(!query.isEmpty());
    // The data control merges them with its page cache, which holds the pages ascending.
    QCOMPARE(pagesOf(SearchIndex::candidatePages(db, query)), (QList<qint64>{10, 30, 40}));
    // Runs the same query but returns whole rows: the page number in column 1, the text in column
    // 2 and in column 3 a null for these pages, which were written without a note.
    Statement rows = SearchIndex::candidateRows(db, query);
    Statement::Reset r(rows);
    QList<qint64> pages;
    while (rows.step()) {
        pages << rows.columnInt(1);
        QVERIFY(JetLike::matches(u"*peace*"_s, rows.columnText(2)));
        QVERIFY(rows.columnIsNull(3));
    }
    QCOMPARE(pages, (QList<qint64>{10, 30, 40}));
}

void TestSearchIndex::patternSearchIndexQuery_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("terms"); // trigrams expected: at most two per run of 3+
    // "peace" has three trigrams, pea, eac and ace, of which at most two go into the query.
    QTest::newRow("one word") << u"*peace*"_s << 2;
    QTest::newRow("two runs, short one dropped") << u"*light*of*world*"_s << 4;
    QTest::newRow("exactly three characters") << u"*God*"_s << 1;
    // The question mark leaves the runs "pe" and "ce", both shorter than a trigram.
    QTest::newRow("run broken by a question mark") << u"*pe?ce*"_s << 0;
    QTest::newRow("double quote inside") << u"*a\"b*"_s << 1;
    QTest::newRow("too short to narrow") << u"*ab*"_s << 0;
    // Three characters but six UTF-16 units. Counting units would find four trigrams and cut
    // characters in half.
    QTest::newRow("three code points beyond BMP") << u"*\U0001D538\U0001D539\U0001D53B*"_s << 1;
    QTest::newRow("beyond ASCII, folded") << u"*QUR'ÁN*"_s << 2;
    // A pattern that does not parse gives no query instead of an error.
    QTest::newRow("invalid pattern") << u"*[abc"_s << 0;
}

// Each term must be a quoted trigram of the folded pattern's literal runs: anything else
// could leave out a page that matches.
void TestSearchIndex::patternSearchIndexQuery()
{
    QFETCH(QString, pattern);
    QFETCH(int, terms);
    const QString query = SearchIndex::candidateQuery(pattern);
    const JetLike::Pattern p(pattern);
    QStringList found;
    qsizetype i = 0;
    while (i < query.size()) {
        // Reads the query back into its terms: each is in double quotes, and a single blank
        // separates it from the next.
        QCOMPARE(query[i], u'"');
        QString term;
        for (++i; i < query.size(); ++i) {
            if (query[i] == u'"') {
                // Two quotes in a row stand for one inside the term, a lone one ends it. So "a""b"
                // is read as the three characters a"b.
                if (i + 1 < query.size() && query[i + 1] == u'"') {
                    term += u'"';
                    ++i;
                    continue;
                }
                break;
            }
            term += query[i];
        }
        ++i; // closing quote
        found << term;
        if (i < query.size()) {
            QCOMPARE(query[i], u' ');
            ++i;
        }
    }
    QCOMPARE(found.size(), terms);
    for (const QString& t : found) {
        // Counted in code points, since a term beyond the BMP has a QString size of 6.
        QCOMPARE(t.toUcs4().size(), 3);
        const QStringList runs = p.literalRuns();
        QVERIFY2(std::any_of(runs.begin(), runs.end(), [&t](const QString& r) { return r.contains(t); }),
                 qPrintable(t));
    }
}

void TestSearchIndex::conditionSearchIndexQuery_data()
{
    QTest::addColumn<QString>("criteria");
    QTest::addColumn<QString>("query");
    QTest::newRow("single term") << u"holytext like '*God*'"_s << u"\"god\""_s;
    // The first pattern is too short for a trigram and is dropped. Under AND that is allowed,
    // because fewer terms can only let more pages through.
    QTest::newRow("AND keeps what narrows")
        << u"holytext like '*ab*' AND holytext like '*xyz*'"_s << u"\"xyz\""_s;
    QTest::newRow("AND of two") << u"holytext like '*abc*' AND holytext like '*xyz*'"_s
                                << u"(\"abc\") AND (\"xyz\")"_s;
    QTest::newRow("OR of two") << u"holytext like '*abc*' OR holytext like '*xyz*'"_s
                               << u"(\"abc\") OR (\"xyz\")"_s;
    // A page may match by the short pattern alone. A query for "abc" would miss it, so the whole
    // OR gives no query.
    QTest::newRow("OR with a term that cannot narrow")
        << u"holytext like '*abc*' OR holytext like '*xy*'"_s << u""_s;
    QTest::newRow("note is not indexed") << u"note like '*abc*'"_s << u""_s;
    QTest::newRow("note beside page text in AND")
        << u"note like '*abc*' AND holytext like '*xyz*'"_s << u"\"xyz\""_s;
    QTest::newRow("page number alone") << u"index = 4"_s << u""_s;
    // AND binds more tightly than OR, and the query has to show that grouping in its brackets.
    QTest::newRow("a OR (b AND c)")
        << u"holytext like '*abc*' OR holytext like '*def*' AND holytext like '*ghi*'"_s
        << u"(\"abc\") OR ((\"def\") AND (\"ghi\"))"_s;
}

void TestSearchIndex::conditionSearchIndexQuery()
{
    QFETCH(QString, criteria);
    QFETCH(QString, query);
    const QueryDialect::Condition parsed = QueryDialect::parseCriteria(criteria);
    QCOMPARE(SearchIndex::candidateQuery(parsed), query);
    // The plan reads the patterns as the parser compiled them; a condition built without
    // them gives the same.
    QCOMPARE(SearchIndex::Plan(parsed).candidateQuery(), query);
    QCOMPARE(SearchIndex::candidateQuery(withoutCompiled(parsed)), query);
}

void TestSearchIndex::deepConditionQuery_data()
{
    QTest::addColumn<int>("depth");
    QTest::newRow("2 deep") << 2;
    QTest::newRow("12 deep") << 12;
    QTest::newRow("30 deep") << 30;
    QTest::newRow("256 deep, as deep as the dialect goes") << 256;
}

// The index's own query language nests far less deeply than the dialect; a deep condition
// still gets a query the index takes, which leaves out no page the condition matches.
void TestSearchIndex::deepConditionQuery()
{
    QFETCH(int, depth);
    // The outermost term is an OR: pages with its word match however deep the rest goes.
    static const QStringList words{u"peace"_s, u"grace"_s, u"light"_s, u"bless"_s};
    QString criteria = u"holytext like '*the*'"_s;
    // Builds from the inside out, and the last step, where depth - i is 1, is an OR. A depth of 2
    // gives: grace OR (peace AND (the)). The levels alternate so that neighbouring ones cannot be
    // merged into one flat list.
    for (int i = 0; i < depth; ++i)
        criteria = u"holytext like '*%1*' %2 (%3)"_s.arg(words[i % words.size()],
                                                         (depth - i) % 2 ? u"OR"_s : u"AND"_s, criteria);
    const QueryDialect::Condition c = QueryDialect::parseCriteria(criteria);
    const QString file = makeStore(true);
    Database db = sqlite::openStore(file, Database::Mode::ReadOnly);
    const QString query = SearchIndex::candidateQuery(c);
    QList<qint64> candidates;
    // Without a query every page has to be compared, so there is no candidate list that could lack
    // one.
    if (!query.isEmpty()) {
        try {
            candidates = pagesOf(SearchIndex::candidatePages(db, query));
        } catch (const StoreError& e) {
            QFAIL(qPrintable(e.description()));
        }
    }
    int matched = 0;
    // Compares each page with the condition directly, which gives the true matches without help
    // from the index.
    for (const RecordStore::Page& p : RecordStore::readPages(file)) {
        const auto value = [&p](QueryDialect::Column col) -> QVariant {
            return col == QueryDialect::Column::Index      ? QVariant(p.index)
                   : col == QueryDialect::Column::Holytext ? QVariant(p.text)
                                                           : p.note;
        };
        if (!QueryDialect::evaluate(c, value))
            continue;
        ++matched;
        // Checked in this direction only: candidates that do not match are allowed.
        if (!query.isEmpty())
            QVERIFY2(candidates.contains(p.index), qPrintable(u"page %1"_s.arg(p.index)));
    }
    // If no page matched, the loop would have checked nothing.
    QVERIFY(matched > 0);
}

void TestSearchIndex::zeroCharacters_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::newRow("a word after the zero") << u"*peace*"_s;
    QTest::newRow("a word before it") << u"*grace*"_s;
    QTest::newRow("a zero in the pattern") << u"*ace\u0000and*"_s;
}

// A page text may hold a zero character (a text file can), where the index's own tokenizer
// would stop; the index still leaves out no page that matches.
void TestSearchIndex::zeroCharacters()
{
    QFETCH(QString, pattern);
    const QString text = u"grace\u0000and peace"_s;
    // Makes sure that the page really matches, or its absence from the candidates would be right.
    QVERIFY(JetLike::matches(pattern, text));
    const QString file = testsupport::writeStore(m_dir->filePath(u"Zenthar.mdb"_s),
                                                 {{1, text, {}}, {2, u"other"_s, {}}}, true);
    Database db = sqlite::openStore(file, Database::Mode::ReadOnly);
    const QString query = SearchIndex::candidateQuery(pattern);
    // All three patterns hold a run long enough to narrow, so an empty query would dodge the check
    // instead of passing it.
    QVERIFY(!query.isEmpty());
    try {
        QCOMPARE(pagesOf(SearchIndex::candidatePages(db, query)), (QList<qint64>{1}));
    } catch (const StoreError& e) {
        QFAIL(qPrintable(e.description()));
    }
}

// Needs no widgets or screen, so a plain core application is enough.
QTEST_GUILESS_MAIN(TestSearchIndex)
#include "tst_searchindex.moc"
