#pragma once
// The store's query dialect, read by our own parser:
//   SELECT cols FROM holytext [WHERE expr]   or the bare table name "holytext"
//   expr: terms "column like 'pattern'" and "index = n", AND binding tighter than OR,
//   parentheses; literals in "..." or '...' with the delimiting quote doubled; names in
//   any letter case. Anything else is rejected with a StoreError saying what and where.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace platform::QueryDialect {

enum class Column { Holytext, Index, Note };
QString columnName(Column c);
std::optional<Column> columnFromName(QStringView name); // any letter case

struct Condition
{
    enum class Kind { Like, Equals, And, Or };
    Kind kind = Kind::Like;
    Column column = Column::Holytext; // Like, Equals
    QString pattern;                  // Like, as written between the quotes, undoubled
    qint64 number = 0;                // Equals
    std::vector<Condition> operands;  // And, Or: two or more

    // A readable form with explicit grouping, for tests and messages: (a OR (b AND c)).
    QString describe() const;
};

struct Query
{
    std::vector<Column> columns; // in the order selected; all three for "*" or a bare table name
    std::optional<Condition> where;

    bool selects(Column c) const;
};

// A record source: "holytext" or a SELECT. Throws StoreError.
Query parseRecordSource(const QString& text);
// A criteria text of a find: the part after WHERE. Throws StoreError.
Condition parseCriteria(const QString& text);

// The condition on one record; a Null value never matches. value() gives the column's value.
bool evaluate(const Condition& c, const std::function<QVariant(Column)>& value);

// The condition as SQL over the table holytext, every literal a parameter (appended to
// params in order). With searchIndex, like-terms on holytext whose pattern holds a literal
// run of three or more characters are narrowed through the trigram index holytext_search
// first; osearch_like still decides every row.
QString toSql(const Condition& c, bool searchIndex, QVariantList& params);

// The trigram query of a pattern (its literal runs of 3+ characters, quoted), or "" when
// the pattern has none and the index cannot narrow it.
QString searchIndexQuery(const QString& pattern);

} // namespace platform::QueryDialect
