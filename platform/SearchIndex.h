// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The search index of a store, and the one place that knows its schema: a contentless trigram
// table over the folded page text keyed by page number, the triggers that keep it in step with
// holytext, and a count of the changes of page text. The index only narrows the pages a
// condition can match; the matcher (JetLike) decides every match.

#include "QueryDialect.h"
#include "SqliteDb.h"
#include "StoreError.h"

#include <QString>

namespace platform::SearchIndex {

// Registers on a connection the SQL function that folds text as JetLike does, which the index
// and its triggers are built over. Throws StoreError.
void registerFunctions(sqlite::Database& db);

// Builds the index, its triggers and the change count afresh over the pages there are; the
// count goes on from where it was. Runs inside the caller's transaction. Throws StoreError.
void build(sqlite::Database& db);

struct Presence {
    // The index with all its triggers; without them it could be stale and is not used.
    bool trusted = false;
    // Those triggers also count the changes of page text (an index of an earlier build does not).
    bool countsTextChanges = false;
};
Presence detect(sqlite::Database& db);

// Reads what the index reads before its first answer on a connection (its structure and
// settings), so that the first query on the connection does not. Throws StoreError.
void warm(sqlite::Database& db);

// A statement whose one row is the count of page text changes; only where countsTextChanges.
sqlite::Statement textVersion(sqlite::Database& db);

// The index query of a pattern: the perRun rarest trigrams of each literal run of three or more
// characters, quoted and ANDed; "" when the pattern has no such run. Two narrow the pages nearly
// as well as all of them; more leave out the pages that hold each of a word's parts but not the
// word, where every page let through is read.
QString candidateQuery(const QString& pattern, int perRun = 2);
// The index query of a whole condition: every page it leaves out fails the condition.
// "" when the index cannot narrow it (a term without such a run on an OR path).
QString candidateQuery(const QueryDialect::Condition& c, int perRun = 2);

// Trigrams per run in a plan's query: a word on no page is then an empty answer, not dozens of
// pages to read.
constexpr int PlanTrigramsPerRun = 6;

// The candidate pages of an index query, as one column of page numbers in ascending order.
// The query is a bound parameter, never part of the SQL.
sqlite::Statement candidatePages(sqlite::Database& db, const QString& query);
// The same a run at a time: ?1 the query, ?2 the page after which the run starts, ?3 the most
// pages in it.
sqlite::Statement candidatePagesAfter(sqlite::Database& db);
// The rows of the candidate pages in page order: rowid, "index", holytext, note.
sqlite::Statement candidateRows(sqlite::Database& db, const QString& query);

// What a record source or a find runs, made once for its text: the condition compiled (each
// pattern once, as the parser compiled it) and the index query that narrows its pages.
class Plan
{
public:
    explicit Plan(QueryDialect::Condition where);

    const QueryDialect::Condition& where() const { return m_where; }
    const QueryDialect::CompiledCondition& condition() const { return m_condition; }
    // "" when the index cannot narrow the pages: then every page is matched. Up to
    // PlanTrigramsPerRun trigrams of each run.
    const QString& candidateQuery() const { return m_candidateQuery; }
    // Every page the index lets through meets the condition, and no other: each of its terms
    // looks for a run of exactly three characters anywhere in the page text, one trigram of the
    // index, so its pages are counted without their text read.
    bool indexDecides() const { return m_indexDecides; }

private:
    QueryDialect::Condition m_where;
    QueryDialect::CompiledCondition m_condition;
    QString m_candidateQuery;
    bool m_indexDecides = false;
};

} // namespace platform::SearchIndex
