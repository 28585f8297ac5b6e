// SPDX-License-Identifier: GPL-2.0-or-later
// The dialect parser on any text, as a record source and as criteria. A condition it accepts
// gives the same answer compiled (as the data control runs it, on text and on folded text) as
// the reference evaluator, and its index query and the page store's filter keep the page
// whenever the page matches.
// Input: the text, then optionally a zero byte and the page text, a zero byte and the note,
// a zero byte and the page number.

#include "IndexProbe.h"
#include "JetLike.h"
#include "PageFilter.h"
#include "QueryDialect.h"
#include "SearchIndex.h"

#include <QList>
#include <optional>

using namespace Qt::StringLiterals;
using platform::StoreError;
namespace QD = platform::QueryDialect;
namespace JetLike = platform::JetLike;

namespace {

// One page as a condition sees it. A Null text or note is kept apart from an empty one, while the
// index always has a value.
struct Row {
    std::optional<QString> text; // nullopt: Null
    std::optional<QString> note;
    qint64 index = 1;
};

// Takes the reference answer once and holds each compiled form to it in both directions. The index
// query and the page filter are tested only when the answer is true, because they may keep a page
// that does not match but must not drop one that does.
void check(const QD::Condition& c, const Row& row, IndexProbe& probe, const QString& source)
{
    const auto value = [&row](QD::Column col) -> QVariant {
        switch (col) {
        case QD::Column::Holytext:
            return row.text ? QVariant(*row.text) : QVariant();
        case QD::Column::Note:
            return row.note ? QVariant(*row.note) : QVariant();
        case QD::Column::Index:
            return QVariant(row.index);
        }
        return {};
    };
    const bool expected = QD::evaluate(c, value);

    // These arrays must outlive the calls to matches below, since rowText hands out pointers into
    // them.
    const QByteArray text = row.text ? row.text->toUtf8() : QByteArray();
    const QByteArray note = row.note ? row.note->toUtf8() : QByteArray();
    const QByteArray number = QByteArray::number(row.index);
    const auto rowText = [&](QD::Column col) -> QD::RowText {
        switch (col) {
        case QD::Column::Holytext:
            // An empty text still gives a non-null pointer with length 0, so it stays distinct
            // from the default RowText that stands for Null.
            return row.text ? QD::RowText{text.constData(), size_t(text.size())} : QD::RowText{};
        case QD::Column::Note:
            return row.note ? QD::RowText{note.constData(), size_t(note.size())} : QD::RowText{};
        case QD::Column::Index:
            return {number.constData(), size_t(number.size())};
        }
        return {};
    };
    // The slots are text, number, note. foldedValue picks one by the numeric value of the column,
    // so this order has to agree with the Column enum.
    JetLike::FoldedText folded[3];
    folded[0].setUtf8(text.constData(), size_t(text.size()));
    folded[1].setUtf8(number.constData(), size_t(number.size()));
    folded[2].setUtf8(note.constData(), size_t(note.size()));
    const auto foldedValue = [&](QD::Column col) -> const JetLike::FoldedText* {
        // A Null column has an empty folded slot, so it must be caught here or it would be read as
        // an empty string.
        if ((col == QD::Column::Holytext && !row.text) || (col == QD::Column::Note && !row.note))
            return nullptr;
        return &folded[int(col)];
    };

    const platform::SearchIndex::Plan plan(c);
    const QString shown = source + u"\n"_s + c.describe();
    if (plan.condition().matches(row.index, false, rowText) != expected)
        fuzzFailure("the compiled condition differs from the reference", shown);
    if (plan.condition().matchesFolded(row.index, false, foldedValue) != expected)
        fuzzFailure("the compiled condition on folded text differs from the reference", shown);
    // The plan carries a condition of its own, so compiling the original separately tells a fault
    // in the plan from one in the compiler.
    if (QD::CompiledCondition(c).matches(row.index, false, rowText) != expected)
        fuzzFailure("a condition compiled afresh differs from the reference", shown);
    // An empty candidate query gives the index nothing to look up, so there is nothing to compare.
    if (expected && row.text && !plan.candidateQuery().isEmpty() &&
        !probe.finds(*row.text, plan.candidateQuery()))
        fuzzFailure("the index query leaves out a matching page", shown + u"\n"_s + plan.candidateQuery());
    // The page store's own filter over its folded pages, on the conditions it runs there.
    if (expected && row.text && !plan.condition().reads(QD::Column::Note)) {
        const platform::PageFilter::Filter filter(plan.where());
        platform::PageFilter::Sketches sketches;
        // The sketches cover a single page, whose bytes are the folded text, so bit 0 of the first
        // element is the one that counts: 1 or 3 keeps the page, 2 drops it.
        sketches.build(1, [&folded](size_t) { return folded[0].bytes(); });
        if (filter.narrows() && !(filter.candidates(sketches).at(0) & 1))
            fuzzFailure("the page filter leaves out a matching page", shown);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static IndexProbe probe;
    // Splitting yields at least one part even for empty input, so parts[0] exists. An input of
    // "a", zero, zero gives three parts: the query, an empty text and an empty note that is not
    // Null. Parts after the fourth are ignored.
    const QList<QByteArray> parts =
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
    const QString source = QString::fromUtf8(parts[0]);
    Row row;
    row.text = parts.size() > 1 ? QString::fromUtf8(parts[1]) : u"In the beginning God created the heaven"_s;
    if (parts.size() > 2)
        row.note = QString::fromUtf8(parts[2]);
    // A number that does not parse, or overflows 64 bits, leaves the index at 1.
    if (parts.size() > 3) {
        bool ok = false;
        const qint64 n = parts[3].toLongLong(&ok);
        if (ok)
            row.index = n;
    }
    // A second row with Null text, Null note and index 0, so each condition also meets Null
    // whatever the input holds.
    Row empty;
    empty.index = 0;

    std::vector<QD::Condition> conditions;
    try {
        QD::Query q = QD::parseRecordSource(source);
        if (q.columns.empty())
            fuzzFailure("a record source selects no column", source);
        // A record source without a condition is accepted but adds nothing to check.
        if (q.where)
            conditions.push_back(std::move(*q.where));
    } catch (const StoreError& e) {
        if (!e.description().startsWith(u"Syntax error in the query: "_s))
            fuzzFailure("a rejected query is not told as a syntax error", e.description());
    }
    // Parsed in a try of its own, so that a source rejected as a query is still tried as criteria.
    // One input can thus give zero, one or two conditions.
    try {
        conditions.push_back(QD::parseCriteria(source));
    } catch (const StoreError& e) {
        if (!e.description().startsWith(u"Syntax error in the criteria: "_s))
            fuzzFailure("rejected criteria are not told as a syntax error", e.description());
    }
    for (const QD::Condition& c : conditions) {
        check(c, row, probe, source);
        check(c, empty, probe, source);
    }
    return 0;
}
