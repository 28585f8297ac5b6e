// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Running a data control's record source or find criteria over its store: the text parsed and
// planned once, the pages matched from the folded copy, the index or the file, and a query the
// index narrows answered up to its first found page at once with the rest left unmatched.

#include "PageFilter.h"
#include "QueryDialect.h"
#include "SearchIndex.h"
#include "SqliteDb.h"
#include "StoreCaches.h"

#include <QDeadlineTimer>
#include <QString>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// A query's found pages not matched yet: the index's candidates after the last page matched.
// They are matched as a move or the count needs them, and a slice at a time when the window is
// idle, so that the first found page shows without every candidate page read before it.
struct Unmatched {
    QString narrow; // the index query, while it may let more pages through
    // Without the index's help (a word without a run of three letters, a store without the index)
    // every page after the last one read is a candidate, read from the file in page order.
    bool scan = false;
    qint64 after = std::numeric_limits<qint64>::min(); // the last page asked about
    std::vector<qint64> pages;                         // ascending: the index's latest run of candidates
    size_t next = 0;                                   // the first of them not matched yet
    int run = 8;      // candidates to ask for next: a few for the first found page, then
                      // thousands, few enough that the index hands them over within a slice
    qint64 since = 0; // the file's counter when the index was first asked (or the copy was held)
    // With the folded copy held: the candidates' positions in it, those from heldNext on unmatched.
    std::vector<size_t> held;
    size_t heldNext = 0;

    bool any() const { return next < pages.size() || !narrow.isEmpty() || scan || heldNext < held.size(); }
};

// A page store's statements for matching found pages a run at a time, prepared once a
// connection (with what the index reads before its first answer).
struct Statements {
    std::unique_ptr<sqlite::Statement> candidates; // SearchIndex::candidatePagesAfter
    std::unique_ptr<sqlite::Statement> pageRow;    // one page's row by its page number
    std::unique_ptr<sqlite::Statement> scan;       // the rows of a run of pages after one
    std::unique_ptr<sqlite::Statement> rowOf;      // one page's row id, its text not read

    // index: also what asks the index (a store with the index only).
    void prepare(sqlite::Database& db, bool index);
};

// A record source or a criteria text as parsed and planned, kept while the text stays the
// same: a page store runs its query again and again, a find its criteria.
struct Prepared {
    QString text;
    bool wholeWords = false;   // the same text matched by whole words is another plan
    QueryDialect::Query query; // record sources
    std::optional<SearchIndex::Plan> plan;
    std::optional<PageFilter::Filter> filter; // beside plan

    const Prepared* where() const { return plan ? this : nullptr; }
};

std::shared_ptr<const Prepared> prepareSource(const QString& text, bool wholeWords);
// What a page store says when its record source does not select a field asked for.
QString fieldNotSelected(const QString& name);
std::shared_ptr<const Prepared> prepareCriteria(const QString& text, QueryDialect::Condition c,
                                                bool wholeWords);

// The rows meeting a prepared condition, in page order, appended to out. The SQL is fixed: the
// trigram query is the only text that reaches SQLite, as a bound parameter, and the matcher
// decides every row. A page store's folded copy is used only when it is held: it is never read
// here. Throws StoreError.
void forEachMatch(sqlite::Database& db, const Prepared& prepared, bool searchIndex, PageCache* cache,
                  NoteCache* notes, Statements& statements, std::vector<Row>& out);

// The rows of a record source (every page without where); rest gets what a query that the index
// narrows leaves unmatched after its first found page. Throws StoreError.
std::vector<Row> runQuery(sqlite::Database& db, const Prepared* where, bool searchIndex, PageCache* cache,
                          Statements& statements, Unmatched& rest);

// Matches rest's pages into rows (those of source, matched so far) until rows has want, until
// passes or none are left; when the file changed since the index was asked, or the folded copy
// is held now, the pages after the last found are asked again (from the copy, in one go).
// allPages: every page of the store, read while the file's counter stood at rest.since (else
// null): where the index decides the condition, the found pages' rows are taken from it. Throws
// StoreError.
void matchUnmatched(sqlite::Database& db, const Prepared& source, bool searchIndex, PageCache& cache,
                    Statements& statements, Unmatched& rest, std::vector<Row>& rows, size_t want,
                    const QDeadlineTimer& until, const std::vector<Row>* allPages = nullptr);

// The condition reads a column for which selects() is false.
bool readsUnselected(const QueryDialect::Condition& c,
                     const std::function<bool(QueryDialect::Column)>& selects);

} // namespace platform
