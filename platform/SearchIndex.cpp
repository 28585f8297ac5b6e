#include "SearchIndex.h"

#include "JetLike.h"

#include <QCoreApplication>

#include <algorithm>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace platform::SearchIndex {

using QueryDialect::Column;
using QueryDialect::Condition;
using sqlite::Database;
using sqlite::Statement;

namespace {

QString argText(sqlite3_value* v)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(text, sqlite3_value_bytes(v));
}

void foldFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // The index's tokenizer stops at a zero character; a blank in its place keeps the rest of the
    // page in the index (the index only narrows, so what it then also finds does no harm).
    const QByteArray folded = JetLike::fold(argText(argv[0])).replace(QChar(0), u' ').toUtf8();
    sqlite3_result_text(ctx, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

// How rare a character is in running text, roughly: English letter frequencies, blanks
// everywhere, anything beyond ASCII rare. Only the cost of a search depends on it.
int rarity(char32_t c)
{
    static const char32_t* const letters = U"etaoinshrdlcumwfgypbvkjxqz";
    if (c == U' ')
        return -10;
    for (int i = 0; letters[i]; ++i) {
        if (letters[i] == c)
            return i;
    }
    if (c >= U'0' && c <= U'9')
        return 5;
    return c < 0x80 ? 15 : 20;
}

QString candidateQuery(const JetLike::Pattern& p, int perRun)
{
    if (!p.isValid())
        return {};
    QStringList terms;
    QStringList runs;
    // No trigram holds a zero character: the index has a blank there, and its query parser
    // would stop at it.
    for (const QString& run : p.literalRuns())
        runs << run.split(QChar(0), Qt::SkipEmptyParts);
    for (const QString& run : std::as_const(runs)) {
        // Trigrams count code points, not UTF-16 units.
        const QList<uint> cps = run.toUcs4();
        if (cps.size() < 3)
            continue;
        // Every trigram of a run is in every page that holds the run; the rarest narrow the
        // pages the most for what they cost.
        std::vector<std::pair<int, QString>> trigrams;
        for (qsizetype i = 0; i + 3 <= cps.size(); ++i) {
            const QString t = QString::fromUcs4(reinterpret_cast<const char32_t*>(cps.constData()) + i, 3);
            if (std::any_of(trigrams.begin(), trigrams.end(), [&t](const auto& x) { return x.second == t; }))
                continue;
            trigrams.emplace_back(rarity(cps[i]) + rarity(cps[i + 1]) + rarity(cps[i + 2]), t);
        }
        std::stable_sort(trigrams.begin(), trigrams.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        for (size_t k = 0; k < trigrams.size() && k < size_t(perRun); ++k)
            terms << u"\"%1\""_s.arg(QString(trigrams[k].second).replace(u'"', u"\"\""_s));
    }
    return terms.join(u' ');
}

} // namespace

void registerFunctions(Database& db)
{
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    if (sqlite3_create_function_v2(db.handle(), "osearch_fold", 1, flags, nullptr, foldFunction, nullptr,
                                   nullptr, nullptr) != SQLITE_OK)
        db.fail(QCoreApplication::translate("SearchIndex", "The search function could not be registered"));
}

// The schema is written out here, and only here; detect() reads it back by the same names and
// the same count statement, so the two are changed together.
void build(Database& db)
{
    // A contentless trigram index over the folded page text, keyed by page number (row ids
    // of a table without an integer key may change on VACUUM). Without positions
    // (detail=none) it is a quarter of the size and its lookups are several times faster.
    // holytext_search_version counts the changes of page text, so that a reader's copy of
    // the pages outlives the note edits that change the file far more often.
    db.exec(
        "DROP TRIGGER IF EXISTS holytext_search_ai;"
        "DROP TRIGGER IF EXISTS holytext_search_ad;"
        "DROP TRIGGER IF EXISTS holytext_search_au;"
        "DROP TABLE IF EXISTS holytext_search;"
        "CREATE VIRTUAL TABLE holytext_search USING fts5(holytext, content='', detail=none, "
        "  tokenize='trigram case_sensitive 1');"
        "INSERT INTO holytext_search (rowid, holytext) "
        "  SELECT \"index\", osearch_fold(holytext) FROM holytext WHERE \"index\" IS NOT NULL;"
        // Never reset: a reader may hold pages counted under an earlier number.
        "CREATE TABLE IF NOT EXISTS holytext_search_version (n INTEGER NOT NULL);"
        "INSERT INTO holytext_search_version SELECT 0 "
        "  WHERE NOT EXISTS (SELECT 1 FROM holytext_search_version);"
        "UPDATE holytext_search_version SET n = n + 1;"
        // Says that the index folds as the matcher now does (’ as '): an index without it holds
        // the page's own quotation marks, and a query for "Pharaoh's" would pass its pages over.
        "CREATE TABLE IF NOT EXISTS holytext_search_quotes (folded INTEGER);"
        "CREATE TRIGGER holytext_search_ai AFTER INSERT ON holytext WHEN new.\"index\" IS NOT NULL BEGIN "
        "  INSERT INTO holytext_search (rowid, holytext) VALUES (new.\"index\", osearch_fold(new.holytext)); "
        "  UPDATE holytext_search_version SET n = n + 1; "
        "END;"
        "CREATE TRIGGER holytext_search_ad AFTER DELETE ON holytext WHEN old.\"index\" IS NOT NULL BEGIN "
        "  INSERT INTO holytext_search (holytext_search, rowid, holytext) "
        "    VALUES ('delete', old.\"index\", osearch_fold(old.holytext)); "
        "  UPDATE holytext_search_version SET n = n + 1; "
        "END;"
        "CREATE TRIGGER holytext_search_au AFTER UPDATE OF holytext, \"index\" ON holytext BEGIN "
        "  INSERT INTO holytext_search (holytext_search, rowid, holytext) "
        "    SELECT 'delete', old.\"index\", osearch_fold(old.holytext) WHERE old.\"index\" IS NOT NULL; "
        "  INSERT INTO holytext_search (rowid, holytext) "
        "    SELECT new.\"index\", osearch_fold(new.holytext) WHERE new.\"index\" IS NOT NULL; "
        "  UPDATE holytext_search_version SET n = n + 1; "
        "END;");
}

Presence detect(Database& db)
{
    Presence p;
    // The quotes table marks an index that folds quotation marks as the matcher does.
    Statement s(db, "SELECT count(*) FROM sqlite_master WHERE (type = 'table' AND name IN "
                    "('holytext_search', 'holytext_search_quotes')) "
                    "OR (type = 'trigger' AND name IN ('holytext_search_ai', 'holytext_search_ad', "
                    "'holytext_search_au'))");
    Statement::Reset r(s);
    p.trusted = s.step() && s.columnInt(0) == 5;
    if (!p.trusted)
        return p;
    // Trusted only when all three triggers keep the count.
    Statement v(
        db, "SELECT count(*) FROM sqlite_master WHERE (type = 'table' AND name = 'holytext_search_version') "
            "OR (type = 'trigger' AND name IN ('holytext_search_ai', 'holytext_search_ad', "
            "'holytext_search_au') AND sql LIKE '%UPDATE holytext_search_version SET n = n + 1%')");
    Statement::Reset rv(v);
    p.countsTextChanges = v.step() && v.columnInt(0) == 4;
    return p;
}

void warm(Database& db)
{
    Statement s = candidatePages(db, u"\"qqq\""_s);
    Statement::Reset r(s);
    s.step();
}

Statement textVersion(Database& db)
{
    return Statement(db, "SELECT n FROM holytext_search_version");
}

QString candidateQuery(const QString& pattern, int perRun)
{
    return candidateQuery(JetLike::Pattern(pattern), perRun);
}

namespace {

// FTS5's own parser overflows at a few dozen brackets; an AND or an OR deeper than this is left
// to the matcher (an AND drops it, an OR above it then cannot narrow).
constexpr int MaxQueryNesting = 16;

QString conditionQuery(const Condition& c, int depth, int perRun)
{
    switch (c.kind) {
    case Condition::Kind::Like:
        if (c.column != Column::Holytext)
            return {};
        return c.compiled ? candidateQuery(*c.compiled, perRun)
                          : SearchIndex::candidateQuery(c.pattern, perRun);
    case Condition::Kind::Equals:
        return {};
    case Condition::Kind::And:
    case Condition::Kind::Or: {
        if (depth == MaxQueryNesting)
            return {};
        QStringList parts;
        for (const Condition& o : c.operands) {
            const QString q = conditionQuery(o, depth + 1, perRun);
            // An AND may drop a term the index cannot narrow; an OR cannot.
            if (q.isEmpty() && c.kind == Condition::Kind::Or)
                return {};
            if (!q.isEmpty())
                parts << u"(%1)"_s.arg(q);
        }
        if (parts.size() == 1)
            return parts.first().mid(1, parts.first().size() - 2);
        return parts.join(c.kind == Condition::Kind::And ? u" AND "_s : u" OR "_s);
    }
    }
    return {};
}

// The index's pages are exactly the condition's (see Plan::indexDecides): the trigram table folds
// as the matcher does, and a page holds a run of three characters iff it holds that trigram. Not a
// blank: the index has one in place of a zero character. Not the replacement character: the
// index's and the matcher's readings of a malformed byte may differ in how many they give.
bool decidedByIndex(const Condition& c, int depth)
{
    switch (c.kind) {
    case Condition::Kind::Like: {
        if (c.column != Column::Holytext)
            return false;
        const std::u32string run =
            c.compiled ? c.compiled->plainSubstring() : JetLike::Pattern(c.pattern).plainSubstring();
        return run.size() == 3 && std::none_of(run.begin(), run.end(), [](char32_t ch) {
                   return ch == U' ' || ch == U'\0' || ch == U'\uFFFD';
               });
    }
    case Condition::Kind::Equals:
        return false;
    case Condition::Kind::And:
    case Condition::Kind::Or:
        return depth < MaxQueryNesting &&
               std::all_of(c.operands.begin(), c.operands.end(),
                           [depth](const Condition& o) { return decidedByIndex(o, depth + 1); });
    }
    return false;
}

} // namespace

QString candidateQuery(const Condition& c, int perRun)
{
    return conditionQuery(c, 0, perRun);
}

Statement candidatePages(Database& db, const QString& query)
{
    Statement s(db, "SELECT rowid FROM holytext_search WHERE holytext_search MATCH ?");
    s.bindText(1, query);
    return s;
}

Statement candidatePagesAfter(Database& db)
{
    return Statement(db, "SELECT rowid FROM holytext_search WHERE holytext_search MATCH ?1 AND rowid > ?2 "
                         "ORDER BY rowid LIMIT ?3");
}

Statement candidateRows(Database& db, const QString& query)
{
    Statement s(db, "SELECT rowid, \"index\", holytext, note FROM holytext WHERE \"index\" IN "
                    "(SELECT rowid FROM holytext_search WHERE holytext_search MATCH ?) ORDER BY \"index\"");
    s.bindText(1, query);
    return s;
}

Plan::Plan(Condition where)
    : m_where(std::move(where)), m_condition(m_where),
      m_candidateQuery(SearchIndex::candidateQuery(m_where, PlanTrigramsPerRun)),
      m_indexDecides(!m_candidateQuery.isEmpty() && decidedByIndex(m_where, 0))
{
}

} // namespace platform::SearchIndex
