#include "QueryRun.h"

#include "FoldedStore.h"
#include "JetLike.h"
#include "StoreCaches.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <numeric>

namespace platform {

using QueryDialect::Column;
using sqlite::Database;
using sqlite::Statement;

namespace {

// One page's row by its page number, as candidate pages are read.
Statement pageRowStatement(Database& db)
{
    return Statement(db, "SELECT rowid, \"index\", holytext, note FROM holytext WHERE \"index\" = ?");
}

// A column of the row at which s stands, s selecting rowid, "index", holytext, note.
QueryDialect::RowText rowText(const Statement& s, Column c)
{
    const int col = c == Column::Index ? 1 : c == Column::Holytext ? 2 : 3;
    if (s.columnIsNull(col))
        return {};
    const std::string_view v = s.columnUtf8(col);
    return {v.data(), v.size()};
}

// The pages the index lets through, ascending; inside the caller's read transaction.
std::vector<qint64> indexCandidates(Database& db, const QString& narrow)
{
    std::vector<qint64> candidates;
    Statement c = SearchIndex::candidatePages(db, narrow);
    Statement::Reset r(c);
    while (c.step())
        candidates.push_back(c.columnInt(0));
    std::sort(candidates.begin(), candidates.end());
    return candidates;
}

// Candidate pages of the index, matched from next on while more() says so, each page's row read
// from the file (pageRow, of pageRowStatement).
template <typename Keep, typename More>
void matchCandidates(Statement& pageRow, const QueryDialect::CompiledCondition& condition,
                     const std::vector<qint64>& pages, size_t& next, Keep keep, More more)
{
    const auto text = [&pageRow](Column c) { return rowText(pageRow, c); };
    for (; next < pages.size() && more(); ++next) {
        Statement::Reset r(pageRow);
        pageRow.bindInt(1, pages[next]);
        if (pageRow.step() && condition.matches(pageRow.columnInt(1), false, text))
            keep(Row{pageRow.columnInt(0), pageRow.columnInt(1)});
    }
}

// The index's next run of candidates after the last ones (of SearchIndex::candidatePagesAfter);
// its query is dropped once it has no more.
void nextCandidates(Statement& run, Unmatched& u)
{
    const int count = u.run;
    u.run = std::clamp(u.run * 8, 4096, 1 << 16);
    const qint64 after = u.pages.empty() ? std::numeric_limits<qint64>::min() : u.pages.back();
    u.pages.clear();
    u.next = 0;
    Statement::Reset r(run);
    run.bindText(1, u.narrow);
    run.bindInt(2, after);
    run.bindInt(3, count);
    while (run.step())
        u.pages.push_back(run.columnInt(0));
    if (qsizetype(u.pages.size()) < count)
        u.narrow.clear();
}

// A page store's query that the index narrows while the folded copy is not held: the rows up to
// the first match, the candidates after it left in rest (empty when called). Nullopt when the
// query is not one.
std::optional<std::vector<Row>> startQuery(Database& db, const Prepared& where, bool searchIndex,
                                           PageCache* cache, Statements& statements, Unmatched& rest)
{
    const SearchIndex::Plan& plan = *where.plan;
    if (!searchIndex || !cache || plan.candidateQuery().isEmpty() || plan.condition().reads(Column::Note) ||
        cache->isCurrent(db))
        return std::nullopt;
    cache->mapForQueries(db);
    ReadTransaction t(db);
    statements.prepare(db);
    std::vector<Row> rows;
    rest.since = cache->version(db);
    rest.narrow = plan.candidateQuery();
    // A few candidates are enough for the first found page nearly always; an empty answer of the
    // index ends the query here.
    while (rows.empty() && rest.any()) {
        nextCandidates(*statements.candidates, rest);
        matchCandidates(
            *statements.pageRow, plan.condition(), rest.pages, rest.next,
            [&rows](const Row& r) { rows.push_back(r); }, [&rows] { return rows.empty(); });
    }
    if (!rest.any())
        rest = {};
    return rows;
}

} // namespace

void Statements::prepare(Database& db)
{
    if (candidates)
        return;
    candidates = std::make_unique<Statement>(SearchIndex::candidatePagesAfter(db));
    pageRow = std::make_unique<Statement>(pageRowStatement(db));
    SearchIndex::warm(db);
}

std::shared_ptr<const Prepared> prepareSource(const QString& text, bool wholeWords)
{
    auto p = std::make_shared<Prepared>();
    p->text = text;
    p->wholeWords = wholeWords;
    p->query = QueryDialect::parseRecordSource(text);
    if (p->query.where && wholeWords)
        QueryDialect::matchWholeWords(*p->query.where);
    if (p->query.where) {
        p->plan.emplace(*p->query.where);
        p->filter.emplace(p->plan->where());
    }
    return p;
}

std::shared_ptr<const Prepared> prepareCriteria(const QString& text, QueryDialect::Condition c,
                                                bool wholeWords)
{
    auto p = std::make_shared<Prepared>();
    p->text = text;
    p->wholeWords = wholeWords;
    if (wholeWords)
        QueryDialect::matchWholeWords(c);
    p->plan.emplace(std::move(c));
    p->filter.emplace(p->plan->where());
    return p;
}

void forEachMatch(Database& db, const Prepared& prepared, bool searchIndex, PageCache* cache,
                  NoteCache* notes, std::vector<Row>& out)
{
    const auto keep = [&out](const Row& r) { out.push_back(r); };
    const SearchIndex::Plan& plan = *prepared.plan;
    const QueryDialect::CompiledCondition& condition = plan.condition();
    if (notes && !condition.reads(Column::Holytext)) {
        notes->refresh(db);
        const FoldedStore::Notes& held = notes->held();
        JetLike::FoldedText note;
        JetLike::FoldedText number;
        size_t i = 0;
        const std::function<const JetLike::FoldedText*(Column)> value =
            [&](Column c) -> const JetLike::FoldedText* {
            if (c == Column::Note) {
                if (held.isNull[i])
                    return nullptr;
                note.setFolded(held.notes[i]);
                return &note;
            }
            number.setText(QString::number(held.pages[i]));
            return &number;
        };
        for (; i < held.pages.size(); ++i) {
            if (condition.matchesFolded(held.pages[i], false, value))
                keep(Row{held.rowids[i], held.pages[i]});
        }
        return;
    }
    const QString narrow = searchIndex ? plan.candidateQuery() : QString();
    // The folded copy is worth building for a scan of every page; while the index narrows
    // the search and the copy is not at hand, only the candidate pages are read. With the
    // copy at hand its own filter narrows the pages, in memory.
    if (cache && !condition.reads(Column::Note) && (narrow.isEmpty() || cache->isCurrent(db))) {
        cache->refresh(db);
        const FoldedStore::Pages& held = cache->held();
        JetLike::FoldedText page;
        JetLike::FoldedText number;
        size_t i = 0;
        const std::function<const JetLike::FoldedText*(Column)> value =
            [&](Column c) -> const JetLike::FoldedText* {
            if (c == Column::Holytext) {
                if (held.isNull[i])
                    return nullptr;
                page.setFolded(held.folded(i));
                return &page;
            }
            number.setText(QString::number(held.pages[i]));
            return &number;
        };
        std::vector<size_t> pages;
        const PageFilter::Filter& filter = *prepared.filter;
        if (filter.narrows()) {
            // The candidates, one bit a page in page order.
            const std::vector<quint64> candidates = filter.candidates(held.sketches);
            for (size_t w = 0; w < candidates.size(); ++w) {
                for (quint64 bits = candidates[w]; bits; bits &= bits - 1)
                    pages.push_back(w * 64 + size_t(std::countr_zero(bits)));
            }
        } else {
            pages.resize(held.pages.size());
            std::iota(pages.begin(), pages.end(), size_t(0));
        }
        // A query comes long after the pages were last read: the start of a page a few
        // candidates on is fetched from memory while this one is matched.
        constexpr size_t ahead = 4;
        for (size_t k = 0; k < pages.size(); ++k) {
            if (k + ahead < pages.size())
                __builtin_prefetch(held.text.data() + held.offsets[pages[k + ahead]]);
            i = pages[k];
            if (condition.matchesFolded(held.pages[i], false, value))
                keep(Row{held.rowids[i], held.pages[i]});
        }
        return;
    }
    if (cache)
        cache->mapForQueries(db);
    // One read of the file for the whole query, not a lock taken and checked for each statement.
    ReadTransaction t(db);
    if (!narrow.isEmpty()) {
        // Page numbers first: an empty answer of the index ends the query before any page is
        // read, and only the pages it lets through are read and matched.
        const std::vector<qint64> candidates = indexCandidates(db, narrow);
        Statement s = pageRowStatement(db);
        size_t next = 0;
        matchCandidates(s, condition, candidates, next, keep, [] { return true; });
        return;
    }
    Statement s(db, "SELECT rowid, \"index\", holytext, note FROM holytext "
                    "WHERE \"index\" IS NOT NULL ORDER BY \"index\"");
    const auto text = [&s](Column c) { return rowText(s, c); };
    Statement::Reset r(s);
    while (s.step()) {
        if (condition.matches(s.columnInt(1), false, text))
            keep(Row{s.columnInt(0), s.columnInt(1)});
    }
}

std::vector<Row> runQuery(Database& db, const Prepared* where, bool searchIndex, PageCache* cache,
                          Statements& statements, Unmatched& rest)
{
    rest = {};
    std::vector<Row> rows;
    if (where) {
        if (std::optional<std::vector<Row>> first =
                startQuery(db, *where, searchIndex, cache, statements, rest))
            return std::move(*first);
        forEachMatch(db, *where, searchIndex, cache, nullptr, rows);
        return rows;
    }
    // Every page, as the folded copy lists them while it is current.
    if (cache && cache->isCurrent(db)) {
        const FoldedStore::Pages& held = cache->held();
        rows.reserve(held.pages.size());
        for (size_t i = 0; i < held.pages.size(); ++i)
            rows.push_back({held.rowids[i], held.pages[i]});
        return rows;
    }
    Statement s(db, "SELECT rowid, \"index\" FROM holytext WHERE \"index\" IS NOT NULL ORDER BY \"index\"");
    Statement::Reset r(s);
    while (s.step())
        rows.push_back({s.columnInt(0), s.columnInt(1)});
    return rows;
}

void matchUnmatched(Database& db, const Prepared& source, bool searchIndex, PageCache& cache,
                    Statements& statements, Unmatched& u, std::vector<Row>& rows, size_t want,
                    const QDeadlineTimer& until)
{
    bool askAgain = false;
    {
        ReadTransaction t(db);
        const qint64 now = cache.version(db);
        // Changed: the page texts are not those the index was asked of. Held: the folded copy
        // finds the rest faster than the file.
        askAgain = now != u.since || cache.holds(now);
        while (!askAgain && u.any() && rows.size() < want && !until.hasExpired()) {
            if (u.next == u.pages.size())
                nextCandidates(*statements.candidates, u);
            matchCandidates(
                *statements.pageRow, source.plan->condition(), u.pages, u.next,
                [&rows](const Row& r) { rows.push_back(r); },
                [&] { return rows.size() < want && !until.hasExpired(); });
        }
    }
    if (askAgain) {
        // The pages after the last found page are those the file has now.
        const qint64 after = rows.empty() ? std::numeric_limits<qint64>::min() : rows.back().page;
        u = {};
        std::vector<Row> all;
        forEachMatch(db, source, searchIndex, &cache, nullptr, all);
        for (const Row& r : all) {
            if (r.page > after)
                rows.push_back(r);
        }
    }
}

bool readsUnselected(const QueryDialect::Condition& c, const std::function<bool(Column)>& selects)
{
    if (c.kind == QueryDialect::Condition::Kind::And || c.kind == QueryDialect::Condition::Kind::Or)
        return std::any_of(
            c.operands.begin(), c.operands.end(),
            [&selects](const QueryDialect::Condition& o) { return readsUnselected(o, selects); });
    return !selects(c.column);
}

} // namespace platform
