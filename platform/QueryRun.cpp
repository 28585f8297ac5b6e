#include "QueryRun.h"

#include "FoldedStore.h"
#include "JetLike.h"
#include "StoreCaches.h"
#include "WorkerPool.h"

#include <algorithm>
#include <bit>
#include <exception>
#include <limits>
#include <numeric>
#include <optional>
#include <span>
#include <thread>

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

// One page's row id by its page number, from the page numbers' own index.
Statement rowOfStatement(Database& db)
{
    return Statement(db, "SELECT rowid FROM holytext WHERE \"index\" = ?");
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

// The rows of pages (ascending, from from on) that the index decides (Plan::indexDecides),
// appended to out without their text read: one walk over the page numbers' own index where
// the pages stand close together, else page by page (rowOf: Statements::rowOf).
void rowsOfPages(Database& db, Statement& rowOf, const std::vector<qint64>& pages, size_t from,
                 std::vector<Row>& out)
{
    if (from >= pages.size())
        return;
    const qint64 first = pages[from], last = pages.back();
    out.reserve(out.size() + (pages.size() - from));
    if (qint64(pages.size() - from) * 4 >= last - first + 1) {
        Statement walk(db, "SELECT rowid, \"index\" FROM holytext WHERE \"index\" BETWEEN ?1 AND ?2 "
                           "ORDER BY \"index\"");
        walk.bindInt(1, first);
        walk.bindInt(2, last);
        size_t i = from;
        while (i < pages.size() && walk.step()) {
            const qint64 page = walk.columnInt(1);
            while (i < pages.size() && pages[i] < page)
                ++i;
            if (i < pages.size() && pages[i] == page)
                out.push_back(Row{walk.columnInt(0), page});
        }
        return;
    }
    for (size_t i = from; i < pages.size(); ++i) {
        Statement::Reset r(rowOf);
        rowOf.bindInt(1, pages[i]);
        if (rowOf.step())
            out.push_back(Row{rowOf.columnInt(0), pages[i]});
    }
}

// The same from every page's row at hand (ascending), in one walk beside the pages.
void rowsAmong(const std::vector<Row>& all, const std::vector<qint64>& pages, std::vector<Row>& out)
{
    out.reserve(out.size() + pages.size());
    auto at = all.begin();
    for (const qint64 page : pages) {
        at = std::lower_bound(at, all.end(), page, [](const Row& r, qint64 p) { return r.page < p; });
        if (at == all.end())
            return;
        if (at->page == page)
            out.push_back(*at);
    }
}

// The candidates left in u (all the index has), matched on this thread; u emptied. Close
// together they are read in one walk over the pages between, the others passed.
void matchAllCandidates(Database& db, const QueryDialect::CompiledCondition& condition, Unmatched& u,
                        std::vector<Row>& rows)
{
    const std::vector<qint64>& pages = u.pages;
    if (u.next < pages.size() && qint64(pages.size() - u.next) * 4 >= pages.back() - pages[u.next] + 1) {
        Statement walk(db, "SELECT rowid, \"index\", holytext, note FROM holytext "
                           "WHERE \"index\" BETWEEN ?1 AND ?2 ORDER BY \"index\"");
        walk.bindInt(1, pages[u.next]);
        walk.bindInt(2, pages.back());
        const auto text = [&walk](Column c) { return rowText(walk, c); };
        size_t i = u.next;
        while (i < pages.size() && walk.step()) {
            const qint64 page = walk.columnInt(1);
            while (i < pages.size() && pages[i] < page)
                ++i;
            if (i < pages.size() && pages[i] == page && condition.matches(page, false, text))
                rows.push_back(Row{walk.columnInt(0), page});
        }
    } else {
        Statement row = pageRowStatement(db);
        size_t next = u.next;
        matchCandidates(
            row, condition, pages, next, [&rows](const Row& r) { rows.push_back(r); }, [] { return true; });
    }
    u = {};
}

// The index's next run of candidates after the last ones (of SearchIndex::candidatePagesAfter);
// its query is dropped once it has no more.
void nextCandidates(Statement& run, Unmatched& u)
{
    const int count = u.run;
    u.run = std::clamp(u.run * 8, 4096, 1 << 13);
    const qint64 after = u.pages.empty() ? u.after : u.pages.back();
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

// The file's pages after u.after in page order, at most a run of them, read and matched while
// more() says so; the scan ends where the file has no more pages.
template <typename Keep, typename More>
void scanPages(Statement& scan, const QueryDialect::CompiledCondition& condition, Unmatched& u, Keep keep,
               More more)
{
    const int count = u.run;
    u.run = std::clamp(u.run * 8, 4096, 1 << 13);
    Statement::Reset r(scan);
    scan.bindInt(1, u.after);
    scan.bindInt(2, count);
    const auto text = [&scan](Column c) { return rowText(scan, c); };
    int read = 0;
    while (more()) {
        if (!scan.step()) {
            if (read < count)
                u.scan = false;
            return;
        }
        ++read;
        u.after = scan.columnInt(1);
        if (condition.matches(u.after, false, text))
            keep(Row{scan.columnInt(0), u.after});
    }
}

// One run of the unmatched pages, matched while more() says so; where the index decides the
// condition, its candidates are the found pages, their text not read.
template <typename Keep, typename More>
void matchRun(Statements& statements, const SearchIndex::Plan& plan, Unmatched& u, Keep keep, More more)
{
    if (u.scan) {
        scanPages(*statements.scan, plan.condition(), u, keep, more);
        return;
    }
    if (u.next == u.pages.size())
        nextCandidates(*statements.candidates, u);
    if (!plan.indexDecides()) {
        matchCandidates(*statements.pageRow, plan.condition(), u.pages, u.next, keep, more);
        return;
    }
    Statement& rowOf = *statements.rowOf;
    for (; u.next < u.pages.size() && more(); ++u.next) {
        Statement::Reset r(rowOf);
        rowOf.bindInt(1, u.pages[u.next]);
        if (rowOf.step())
            keep(Row{rowOf.columnInt(0), u.pages[u.next]});
    }
}

// The rest of the index's candidates, all of them: those u holds and those it has not asked for.
std::vector<qint64> restOfCandidates(Statements& statements, const Unmatched& u)
{
    std::vector<qint64> candidates(u.pages.begin() + qsizetype(u.next), u.pages.end());
    if (!u.narrow.isEmpty()) {
        Statement& run = *statements.candidates;
        Statement::Reset r(run);
        run.bindText(1, u.narrow);
        run.bindInt(2, u.pages.empty() ? u.after : u.pages.back());
        run.bindInt(3, std::numeric_limits<int>::max());
        while (run.step())
            candidates.push_back(run.columnInt(0));
    }
    return candidates;
}

// The same, u left with none.
std::vector<qint64> allCandidates(Statements& statements, Unmatched& u)
{
    std::vector<qint64> candidates = restOfCandidates(statements, u);
    u = {};
    return candidates;
}

// The pages of a query after a page, left to match: the index's candidates where it narrows the
// query, else every page of the file. since: the file's counter, inside the read that begins.
Unmatched unmatchedAfter(const SearchIndex::Plan& plan, bool searchIndex, qint64 after, qint64 since)
{
    Unmatched u;
    u.since = since;
    u.after = after;
    if (searchIndex && !plan.candidateQuery().isEmpty())
        u.narrow = plan.candidateQuery();
    else
        u.scan = true;
    return u;
}

// A page store's query while the folded copy is not held: the rows up to the first match, the
// pages after it left in rest (empty when called), so that the first found page shows without
// the copy read on this thread. Nullopt when the query is not one.
std::optional<std::vector<Row>> startQuery(Database& db, const Prepared& where, bool searchIndex,
                                           PageCache* cache, Statements& statements, Unmatched& rest)
{
    const SearchIndex::Plan& plan = *where.plan;
    if (!cache || plan.condition().reads(Column::Note) || cache->isCurrent(db))
        return std::nullopt;
    cache->mapForQueries(db);
    ReadTransaction t(db);
    rest = unmatchedAfter(plan, searchIndex, std::numeric_limits<qint64>::min(), cache->version(db));
    statements.prepare(db, !rest.narrow.isEmpty());
    std::vector<Row> rows;
    // A few candidates are enough for the first found page nearly always; an empty answer of the
    // index ends the query here.
    while (rows.empty() && rest.any())
        matchRun(
            statements, plan, rest, [&rows](const Row& r) { rows.push_back(r); },
            [&rows] { return rows.empty(); });
    if (!rest.any())
        rest = {};
    return rows;
}

// The index answers nothing for the query: no page can meet it. One candidate asked for.
bool indexRulesOut(Database& db, Statements& statements, const QString& narrow)
{
    statements.prepare(db, true);
    Statement& run = *statements.candidates;
    Statement::Reset r(run);
    run.bindText(1, narrow);
    run.bindInt(2, std::numeric_limits<qint64>::min());
    run.bindInt(3, 1);
    return !run.step();
}

// Candidate pages of a folded copy (positions in it, ascending) matched from next on while more()
// says so.
template <typename Keep, typename More>
void matchHeldRun(const FoldedStore::Pages& held, const QueryDialect::CompiledCondition& condition,
                  std::span<const size_t> pages, size_t& next, Keep keep, More more)
{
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
    // A query comes long after the pages were last read: the start of a page a few candidates on
    // is fetched from memory while this one is matched.
    constexpr size_t ahead = 4;
    for (; next < pages.size() && more(); ++next) {
        if (next + ahead < pages.size())
            __builtin_prefetch(held.text.data() + held.offsets[pages[next + ahead]]);
        i = pages[next];
        if (condition.matchesFolded(held.pages[i], false, value))
            keep(Row{held.rowids[i], held.pages[i]});
    }
}

// A part is worth handing over only when it is long beside the wait for a thread to wake on a
// busy machine (a store ten times the Bible's size was no faster in parts on one): below twice
// this many pages everything is matched here.
constexpr size_t PagesPerPart = 16384;

// The candidate pages of a folded copy (positions in it, ascending) that meet the condition,
// appended to out in page order. Many pages are matched in parts on the worker pool, each part
// with values of its own, over the copy that nobody writes meanwhile.
void matchHeld(const FoldedStore::Pages& held, const QueryDialect::CompiledCondition& condition,
               std::span<const size_t> pages, std::vector<Row>& out)
{
    const auto matchRange = [&](size_t from, size_t to, std::vector<Row>& found) {
        matchHeldRun(
            held, condition, pages.first(to), from, [&found](const Row& r) { found.push_back(r); },
            [] { return true; });
    };
    const size_t parts = std::min(WorkerPool::width() * 2, pages.size() / PagesPerPart);
    if (parts <= 1) {
        matchRange(0, pages.size(), out);
        return;
    }
    std::vector<std::vector<Row>> found(parts);
    WorkerPool::run(parts, [&](size_t part) {
        matchRange(pages.size() * part / parts, pages.size() * (part + 1) / parts, found[part]);
    });
    size_t total = out.size();
    for (const std::vector<Row>& f : found)
        total += f.size();
    out.reserve(total);
    for (const std::vector<Row>& f : found)
        out.insert(out.end(), f.begin(), f.end());
}

// Pages one part of a count takes at least on the worker pool: its own connection costs about
// what matching a few dozen pages does, and on a busy machine a part waits for its thread.
constexpr size_t CountPagesPerPart = 512;

// The rest of a query's pages, all of them, matched in parts on the worker pool, each part with
// a read-only connection of its own to the file; the found rows appended to rows in page order
// and u emptied. False (rows as they were, u with the same pages left) where that is not worth it
// or cannot be sure of seeing the file as the caller does: a store without its own count of text
// changes, or a file changed since. Inside the caller's read of the file (the index asked there).
// Throws StoreError.
bool matchRestInParts(Database& db, const SearchIndex::Plan& plan, const PageCache& cache,
                      Statements& statements, Unmatched& u, std::vector<Row>& rows)
{
    if (!cache.countsTextChanges() || WorkerPool::width() < 2 || db.path().isEmpty())
        return false;
    // What is left: the index's candidates, or a range of page numbers to read in full.
    std::vector<qint64> candidates;
    qint64 lowest = 0, highest = 0;
    if (!u.scan) {
        candidates = restOfCandidates(statements, u);
        if (candidates.size() < 2 * CountPagesPerPart) {
            // Not worth parts: the caller goes on with these, without asking the index again.
            u.pages = std::move(candidates);
            u.next = 0;
            u.narrow.clear();
            return false;
        }
    } else {
        Statement range(db,
                        "SELECT count(*), min(\"index\"), max(\"index\") FROM holytext WHERE \"index\" > ?");
        range.bindInt(1, u.after);
        if (!range.step() || size_t(range.columnInt(0)) < 2 * CountPagesPerPart)
            return false;
        lowest = range.columnInt(1);
        highest = range.columnInt(2);
    }
    const size_t size = u.scan ? size_t(highest - lowest) + 1 : candidates.size();
    const size_t parts = std::min(WorkerPool::width() * 2, size / CountPagesPerPart);
    const QString path = db.path();
    const qint64 since = u.since;
    const QueryDialect::CompiledCondition& condition = plan.condition();
    std::vector<std::vector<Row>> found(parts);
    std::vector<std::exception_ptr> errors(parts);
    std::vector<char> changed(parts, 0);
    const std::thread::id caller = std::this_thread::get_id();
    WorkerPool::run(parts, [&](size_t k) {
        try {
            // The caller's parts read on its own connection, inside its read of the file; the
            // others each open one (a connection serves one thread at a time).
            std::optional<Database> opened;
            std::optional<ReadTransaction> t;
            if (std::this_thread::get_id() != caller) {
                opened.emplace(sqlite::openStore(path, Database::Mode::ReadOnly));
                // The file mapped, not read a page at a time into this connection's own cache.
                opened->exec("PRAGMA mmap_size = 268435456");
                t.emplace(*opened);
                std::unique_ptr<Statement> counter;
                if (readCounter(counter, *opened, true) != since) {
                    changed[k] = 1;
                    return;
                }
            }
            Database& own = opened ? *opened : db;
            std::vector<Row>& out = found[k];
            Statement scan(own, "SELECT rowid, \"index\", holytext, note FROM holytext "
                                "WHERE \"index\" BETWEEN ?1 AND ?2 ORDER BY \"index\"");
            Statement row = pageRowStatement(own);
            // The condition's own buffers serve one thread: this part folds into its own.
            JetLike::FoldedText folded[3];
            const Statement* at = &scan;
            const std::function<QueryDialect::RowText(Column)> text = [&](Column c) {
                return rowText(*at, c);
            };
            const auto matches = [&](qint64 page) { return condition.matches(page, false, text, folded); };
            if (u.scan) {
                // The page numbers after the last one asked about, in even runs.
                const qint64 from = lowest + qint64(size * k / parts);
                const qint64 to = lowest + qint64(size * (k + 1) / parts) - 1;
                scan.bindInt(1, from);
                scan.bindInt(2, to);
                while (scan.step()) {
                    if (matches(scan.columnInt(1)))
                        out.push_back(Row{scan.columnInt(0), scan.columnInt(1)});
                }
                return;
            }
            const size_t begin = size * k / parts, end = size * (k + 1) / parts;
            const qint64 first = candidates[begin], lastPage = candidates[end - 1];
            if (qint64(end - begin) * 4 >= lastPage - first + 1) {
                // Candidates close together: one walk over the pages between, the others passed.
                scan.bindInt(1, first);
                scan.bindInt(2, lastPage);
                size_t i = begin;
                while (i < end && scan.step()) {
                    const qint64 page = scan.columnInt(1);
                    while (i < end && candidates[i] < page)
                        ++i;
                    if (i < end && candidates[i] == page && matches(page))
                        out.push_back(Row{scan.columnInt(0), page});
                }
                return;
            }
            at = &row;
            for (size_t i = begin; i < end; ++i) {
                Statement::Reset r(row);
                row.bindInt(1, candidates[i]);
                if (row.step() && matches(row.columnInt(1)))
                    out.push_back(Row{row.columnInt(0), row.columnInt(1)});
            }
        } catch (...) {
            errors[k] = std::current_exception();
        }
    });
    if (std::any_of(changed.begin(), changed.end(), [](char c) { return c != 0; }))
        return false;
    for (const std::exception_ptr& e : errors) {
        if (e)
            std::rethrow_exception(e);
    }
    size_t total = rows.size();
    for (const std::vector<Row>& f : found)
        total += f.size();
    rows.reserve(total);
    for (const std::vector<Row>& f : found)
        rows.insert(rows.end(), f.begin(), f.end());
    u = {};
    return true;
}

bool hasOr(const QueryDialect::Condition& c)
{
    return c.kind == QueryDialect::Condition::Kind::Or ||
           std::any_of(c.operands.begin(), c.operands.end(),
                       [](const QueryDialect::Condition& o) { return hasOr(o); });
}

// The sketches let through more pages than this: the index is asked first whether any can match,
// which costs about as much as matching these.
constexpr size_t AskIndexAbove = 256;

// The positions in a folded copy of the pages that may meet a prepared condition, ascending, by
// its own filter; nullopt when the index (narrow) rules every page out.
std::optional<std::vector<size_t>> heldCandidates(Database& db, const Prepared& prepared,
                                                  const QString& narrow, const FoldedStore::Pages& held,
                                                  Statements& statements)
{
    std::vector<size_t> pages;
    const PageFilter::Filter& filter = *prepared.filter;
    if (!filter.narrows()) {
        pages.resize(held.pages.size());
        std::iota(pages.begin(), pages.end(), size_t(0));
        return pages;
    }
    // The candidates, one bit a page in page order.
    const std::vector<quint64> candidates = filter.candidates(held.sketches);
    size_t count = 0;
    for (const quint64 bits : candidates)
        count += size_t(std::popcount(bits));
    // The sketches are a few bits a trigram: a word on no page can still let many pages through,
    // where the index's answer is exact about the trigrams. Not for a condition with an OR: the
    // index's first answer to it costs about as much as the matching.
    if (count > AskIndexAbove && !narrow.isEmpty() && !hasOr(prepared.plan->where()) &&
        indexRulesOut(db, statements, narrow))
        return std::nullopt;
    pages.reserve(count);
    for (size_t w = 0; w < candidates.size(); ++w) {
        for (quint64 bits = candidates[w]; bits; bits &= bits - 1)
            pages.push_back(w * 64 + size_t(std::countr_zero(bits)));
    }
    return pages;
}

// A page store's query with the folded copy held: matched whole when its candidates are few;
// else up to its first found page, the rest left in rest, so that a query on a huge store does
// not hold the caller for its whole match. Nullopt when the query is not one.
std::optional<std::vector<Row>> startHeld(Database& db, const Prepared& where, bool searchIndex,
                                          PageCache* cache, Statements& statements, Unmatched& rest)
{
    const SearchIndex::Plan& plan = *where.plan;
    if (!cache || plan.condition().reads(Column::Note) || !cache->isCurrent(db))
        return std::nullopt;
    const FoldedStore::Pages& held = cache->held();
    std::optional<std::vector<size_t>> pages =
        heldCandidates(db, where, searchIndex ? plan.candidateQuery() : QString(), held, statements);
    std::vector<Row> rows;
    if (!pages)
        return rows;
    if (pages->size() <= PagesPerPart) {
        matchHeld(held, plan.condition(), *pages, rows);
        return rows;
    }
    rest.since = cache->version(db);
    rest.held = std::move(*pages);
    // As many pages as one part for the first found page; where none of them is found, the rest at
    // once in parts, so that a set found late or empty costs what it cost before.
    size_t tried = 0;
    matchHeldRun(
        held, plan.condition(), rest.held, rest.heldNext, [&rows](const Row& r) { rows.push_back(r); },
        [&] { return rows.empty() && tried++ < PagesPerPart; });
    if (rows.empty()) {
        matchHeld(held, plan.condition(), std::span<const size_t>(rest.held).subspan(rest.heldNext), rows);
        rest = {};
    }
    if (!rest.any())
        rest = {};
    return rows;
}

// The pages left of a query started on the folded copy it still holds, matched until rows has
// want, until passes or none are left; all of them at once in parts.
void matchHeldRest(const FoldedStore::Pages& held, const QueryDialect::CompiledCondition& condition,
                   Unmatched& u, std::vector<Row>& rows, size_t want, const QDeadlineTimer& until)
{
    if (want == std::numeric_limits<size_t>::max() && until.isForever()) {
        matchHeld(held, condition, std::span<const size_t>(u.held).subspan(u.heldNext), rows);
        u = {};
        return;
    }
    // The clock asked every few pages: a page takes a fraction of a microsecond.
    unsigned tick = 0;
    matchHeldRun(
        held, condition, u.held, u.heldNext, [&rows](const Row& r) { rows.push_back(r); },
        [&] { return rows.size() < want && (++tick % 32 != 0 || !until.hasExpired()); });
    if (!u.any())
        u = {};
}

} // namespace

void Statements::prepare(Database& db, bool index)
{
    if (!pageRow) {
        pageRow = std::make_unique<Statement>(pageRowStatement(db));
        rowOf = std::make_unique<Statement>(rowOfStatement(db));
        scan = std::make_unique<Statement>(db, "SELECT rowid, \"index\", holytext, note FROM holytext "
                                               "WHERE \"index\" > ?1 ORDER BY \"index\" LIMIT ?2");
    }
    if (index && !candidates) {
        candidates = std::make_unique<Statement>(SearchIndex::candidatePagesAfter(db));
        SearchIndex::warm(db);
    }
}

QString fieldNotSelected(const QString& name)
{
    return QStringLiteral("Item not found in this collection: the record source has no field \"%1\".")
        .arg(name);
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
                  NoteCache* notes, Statements& statements, std::vector<Row>& out)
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
    // With the copy at hand its own filter narrows the pages, in memory; without it the index
    // and the file answer (the copy is read on a thread of its own, never on the caller's).
    if (cache && !condition.reads(Column::Note) && cache->isCurrent(db)) {
        const FoldedStore::Pages& held = cache->held();
        if (const std::optional<std::vector<size_t>> pages =
                heldCandidates(db, prepared, narrow, held, statements))
            matchHeld(held, condition, *pages, out);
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
        if (plan.indexDecides()) {
            Statement rowOf = rowOfStatement(db);
            rowsOfPages(db, rowOf, candidates, 0, out);
            return;
        }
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
    // One lock of the file for the whole query: its counters, the index and the pages read in one
    // state of it, and no lock taken, file checked and let go for each statement.
    ReadTransaction t(db);
    std::vector<Row> rows;
    if (where) {
        if (std::optional<std::vector<Row>> first =
                startQuery(db, *where, searchIndex, cache, statements, rest))
            return std::move(*first);
        if (std::optional<std::vector<Row>> first =
                startHeld(db, *where, searchIndex, cache, statements, rest))
            return std::move(*first);
        forEachMatch(db, *where, searchIndex, cache, nullptr, statements, rows);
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
                    const QDeadlineTimer& until, const std::vector<Row>* allPages)
{
    const SearchIndex::Plan& plan = *source.plan;
    for (;;) {
        qint64 now = 0;
        {
            ReadTransaction t(db);
            now = cache.version(db);
            // Started on the folded copy, which still holds these pages.
            if (!u.held.empty()) {
                if (now == u.since && cache.holds(now)) {
                    matchHeldRest(cache.held(), plan.condition(), u, rows, want, until);
                    return;
                }
            } else if (now == u.since && !cache.holds(now)) {
                // Changed: the page texts are not those the index was asked of. Held: the folded
                // copy finds the rest faster than the file.
                // The whole count asked for: on the cores. An idle window's slices stay short
                // and on its thread: on a busy machine a slice in parts waited for its threads
                // longer than the window can wait to paint.
                if (want == std::numeric_limits<size_t>::max() && until.isForever() && u.any()) {
                    if (plan.indexDecides() && !u.scan) {
                        const std::vector<qint64> pages = allCandidates(statements, u);
                        if (allPages)
                            rowsAmong(*allPages, pages, rows);
                        else
                            rowsOfPages(db, *statements.rowOf, pages, 0, rows);
                        return;
                    }
                    if (matchRestInParts(db, plan, cache, statements, u, rows))
                        return;
                    if (!u.scan && u.narrow.isEmpty()) {
                        matchAllCandidates(db, plan.condition(), u, rows);
                        return;
                    }
                }
                while (u.any() && rows.size() < want && !until.hasExpired())
                    matchRun(
                        statements, plan, u, [&rows](const Row& r) { rows.push_back(r); },
                        [&] { return rows.size() < want && !until.hasExpired(); });
                return;
            }
        }
        // The pages after the last found page are those the file has now.
        const qint64 after = rows.empty() ? std::numeric_limits<qint64>::min() : rows.back().page;
        if (!cache.holds(now)) {
            u = unmatchedAfter(plan, searchIndex, after, now);
            statements.prepare(db, !u.narrow.isEmpty());
            continue;
        }
        u = {};
        std::vector<Row> all;
        forEachMatch(db, source, searchIndex, &cache, nullptr, statements, all);
        for (const Row& r : all) {
            if (r.page > after)
                rows.push_back(r);
        }
        return;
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
