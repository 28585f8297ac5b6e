// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The store's query dialect, read by our own parser:
//   SELECT cols FROM holytext [WHERE expr]   or the bare table name "holytext"
//   expr: terms "column like 'pattern'" and "index = n", AND binding tighter than OR,
//   parentheses; literals in "..." or '...' with the delimiting quote doubled; names in
//   any letter case. Anything else is rejected with a StoreError saying what and where.

#include "StoreError.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::JetLike {
class FoldedText;
class Pattern;
} // namespace platform::JetLike

namespace platform::QueryDialect {

enum class Column { Holytext, Index, Note };
QString columnName(Column c);
std::optional<Column> columnFromName(QStringView name); // any letter case

struct Condition {
    enum class Kind { Like, Equals, And, Or };
    Kind kind = Kind::Like;
    Column column = Column::Holytext; // Like, Equals
    QString pattern;                  // Like, as written between the quotes, undoubled
    // Like: the pattern as the parser compiled it, shared by the matcher and the index query
    // made from this condition (null in a condition built by hand: compiled where used).
    std::shared_ptr<const JetLike::Pattern> compiled;
    qint64 number = 0;               // Equals
    std::vector<Condition> operands; // And, Or: two or more

    // A readable form with explicit grouping, for tests and messages: (a OR (b AND c)).
    QString describe() const;
};

struct Query {
    std::vector<Column> columns; // in the order selected; all three for "*" or a bare table name
    std::optional<Condition> where;

    bool selects(Column c) const;
};

// A record source: "holytext" or a SELECT. Throws StoreError.
Query parseRecordSource(const QString& text);
// A criteria text of a find: the part after WHERE. Throws StoreError.
Condition parseCriteria(const QString& text);

// Has every pattern of the condition match whole words only (JetLike::Words::Whole); the text
// of the condition stays as it was.
void matchWholeWords(Condition& c);

// The condition on one record; a Null value never matches. value() gives the column's value.
bool evaluate(const Condition& c, const std::function<QVariant(Column)>& value);

// A text value of a row as SQLite gives it: UTF-8; data == nullptr for Null.
struct RowText {
    const char* data = nullptr;
    size_t size = 0;
};

// A condition made ready for many rows: patterns compiled once, each text value of a
// row folded at most once however many terms read it. The same result as evaluate().
class CompiledCondition
{
public:
    explicit CompiledCondition(const Condition& c);
    ~CompiledCondition();
    CompiledCondition(CompiledCondition&&) noexcept;
    CompiledCondition& operator=(CompiledCondition&&) noexcept;

    // text(column) gives a column's value; the page number is also given as a number.
    bool matches(qint64 index, bool indexIsNull, const std::function<RowText(Column)>& text) const;
    // The same folding into scratch (three values, one a column) instead of the condition's own
    // buffers, which serve one thread.
    bool matches(qint64 index, bool indexIsNull, const std::function<RowText(Column)>& text,
                 JetLike::FoldedText* scratch) const;
    // The same with values folded already (JetLike::FoldedText); nullptr for Null.
    bool matchesFolded(qint64 index, bool indexIsNull,
                       const std::function<const JetLike::FoldedText*(Column)>& folded) const;
    // The condition reads this column.
    bool reads(Column c) const;

private:
    struct Node;
    std::unique_ptr<Node> m_root;
    std::unique_ptr<JetLike::FoldedText[]> m_scratch; // buffers kept from row to row
};

} // namespace platform::QueryDialect
