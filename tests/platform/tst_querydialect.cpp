/*
 * Checks how record source text and the shorter criteria text are parsed, and how the resulting
 * condition is judged against a record. A slot ending in _data fills a table, and the slot of the
 * same name without that ending runs once for each row, so a new case usually needs only a new
 * row. Accepted conditions are compared through describe(), refusals through the description of
 * the StoreError. Evaluation goes two ways, through evaluate() with QVariant values and through
 * CompiledCondition with raw bytes, and both must give the same answer. The slots share no state
 * except the constant query start.
 */
#include "DataControl.h"
#include "QueryDialect.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace platform;
using QueryDialect::Column;

namespace {
// The text is 42 characters long, so a condition appended to it starts at character 43. The
// positions written out in rejected_data() and the sum in nesting() depend on this length.
const QString head = u"SELECT holytext,index FROM holytext WHERE "_s;
}

// Qt Test finds the private slots by name and pairs them by the _data ending, so both halves of a
// pair have to be renamed together.
class TestQueryDialect : public QObject
{
    Q_OBJECT
private slots:
    void accepted_data();
    void accepted();
    void columns_data();
    void columns();
    void rejected_data();
    void rejected();
    void criteria_data();
    void criteria();
    void evaluate_data();
    void evaluate();
    void nesting_data();
    void nesting();
};

// The condition column holds what describe() gives, not the text that went in: column names and
// like in lower case, AND and OR in capitals, patterns in double quotes, and brackets only around
// a group that sits inside another one.
void TestQueryDialect::accepted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("condition"); // "" = no WHERE

    // The closing quote alone ends the pattern, so AND may follow it directly.
    QTest::newRow("builder AND, no blank before AND")
        << head + u"holytext like \"*peace*\"AND holytext LIKE \"*justice*\""_s
        << u"holytext like \"*peace*\" AND holytext like \"*justice*\""_s;
    QTest::newRow("builder OR group with work, no blank before OR")
        << head +
               u"(holytext like \"*light*\"OR holytext LIKE \"*darkness*\") AND holytext like \"*--Genesis*\""_s
        << u"(holytext like \"*light*\" OR holytext like \"*darkness*\") AND holytext like \"*--Genesis*\""_s;
    // Without brackets the b and c terms are joined first. Grouping from left to right would give
    // (a OR b) AND c and lose a record that matches only a.
    QTest::newRow("AND binds tighter: a OR (b AND c)")
        << head + u"holytext like \"*a*\"OR holytext LIKE \"*b*\"AND holytext LIKE \"*c*\""_s
        << u"holytext like \"*a*\" OR (holytext like \"*b*\" AND holytext like \"*c*\")"_s;
    // Reading from left to right gives this same grouping, so it is the row above that really
    // shows the precedence.
    QTest::newRow("AND binds tighter: (a AND b) OR c")
        << head + u"holytext like \"*a*\"AND holytext LIKE \"*b*\"OR holytext LIKE \"*c*\""_s
        << u"(holytext like \"*a*\" AND holytext like \"*b*\") OR holytext like \"*c*\""_s;
    // Brackets around one term add no group, so describe() shows none.
    QTest::newRow("parenthesised single term")
        << head + u"(holytext like \"*w*\") AND holytext like \"*Title*\""_s
        << u"holytext like \"*w*\" AND holytext like \"*Title*\""_s;
    QTest::newRow("nested brackets") << head + u"((holytext like '*a*'))"_s << u"holytext like \"*a*\""_s;
    QTest::newRow("all pages query") << u"SELECT holytext, index FROM HOLYTEXT"_s << u""_s;
    QTest::newRow("bare table name") << u"holytext"_s << u""_s;
    QTest::newRow("bare table name any case") << u"  HolyText "_s << u""_s;
    QTest::newRow("names and keywords in any case")
        << u"select HOLYTEXT, Index from HolyText where NOTE Like '*x*' or INDEX = 7"_s
        << u"note like \"*x*\" OR index = 7"_s;
    // A doubled quote inside a quoted pattern stands for one quote character. describe() prints
    // the resulting pattern without doubling it again, so for such a pattern its output is not the
    // text that was typed.
    QTest::newRow("double quote doubled")
        << head + u"holytext like \"*say \"\"amen\"\"*\""_s << u"holytext like \"*say \"amen\"*\""_s;
    QTest::newRow("single quote doubled")
        << head + u"holytext like '*don''t*'"_s << u"holytext like \"*don't*\""_s;
    QTest::newRow("other quote kind is plain")
        << head + u"holytext like '*say \"x\"*'"_s << u"holytext like \"*say \"x\"*\""_s;
    // The characters *, #, ? and [!a-c] gain their meaning only when a value is matched, so
    // parsing has to hand them on unchanged.
    QTest::newRow("pattern characters kept")
        << head + u"holytext like \"*3:1# [!a-c]?*\""_s << u"holytext like \"*3:1# [!a-c]?*\""_s;
    // A semicolon may end the text; rejected_data() has the row where more text follows it.
    QTest::newRow("trailing semicolon") << u"SELECT * FROM holytext;"_s << u""_s;
}

void TestQueryDialect::accepted()
{
    QFETCH(QString, text);
    QFETCH(QString, condition);
    const QueryDialect::Query q = QueryDialect::parseRecordSource(text);
    // An empty condition column stands for a query without WHERE, which must leave where unset
    // rather than hold a condition that matches everything.
    QCOMPARE(q.where.has_value(), !condition.isEmpty());
    if (q.where)
        QCOMPARE(q.where->describe(), condition);
}

void TestQueryDialect::columns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("holytext");
    QTest::addColumn<bool>("index");
    QTest::addColumn<bool>("note");
    // A bare table name selects the same columns as a star, including note, which the two column
    // list below leaves out.
    QTest::newRow("bare table") << u"holytext"_s << true << true << true;
    QTest::newRow("star") << u"SELECT * FROM holytext"_s << true << true << true;
    QTest::newRow("two columns") << u"SELECT holytext, index FROM HOLYTEXT"_s << true << true << false;
    QTest::newRow("note only") << u"SELECT Note FROM holytext"_s << false << false << true;
}

void TestQueryDialect::columns()
{
    QFETCH(QString, text);
    QFETCH(bool, holytext);
    QFETCH(bool, index);
    QFETCH(bool, note);
    const auto q = QueryDialect::parseRecordSource(text);
    QCOMPARE(q.selects(Column::Holytext), holytext);
    QCOMPARE(q.selects(Column::Index), index);
    QCOMPARE(q.selects(Column::Note), note);
}

// Positions count characters from 1 over the whole text. In the unknown table row, 21 characters
// including the blank after FROM come first, so pages starts at character 22.
void TestQueryDialect::rejected_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason"); // part of the description

    QTest::newRow("empty") << u""_s << u"the record source is empty"_s;
    QTest::newRow("unknown table") << u"SELECT holytext FROM pages"_s
                                   << u"no table \"pages\" (at character 22)"_s;
    QTest::newRow("unknown bare table") << u"verses"_s << u"no table \"verses\""_s;
    QTest::newRow("unknown column in list")
        << u"SELECT holytext, verse FROM holytext"_s << u"no column \"verse\" (at character 18)"_s;
    QTest::newRow("unknown column in condition")
        << head + u"chapter like '*a*'"_s << u"no column \"chapter\""_s;
    QTest::newRow("missing FROM") << u"SELECT holytext holytext"_s
                                  << u"expected FROM but found \"holytext\" at character 17"_s;
    // AND is known as a keyword and cannot be a column name, while NOT in the last row is read as
    // an unknown column.
    QTest::newRow("starts with a connector") << head + u"AND holytext LIKE \"*b*\""_s
                                             << u"expected a column name but found \"AND\" at character 43"_s;
    QTest::newRow("ends with a connector")
        << head + u"holytext like \"*a*\" AND"_s << u"expected a column name but found the end of the text"_s;
    // The 42 characters of the query start and the 14 of the column, like and their blanks put the
    // opening quote at 57. The error points there and not at the end of the text, where the search
    // for the closing quote gave up.
    QTest::newRow("unclosed quote") << head + u"holytext like \"*peace*"_s
                                    << u"the text starting at character 57 has no closing quote"_s;
    QTest::newRow("unclosed bracket")
        << head + u"(holytext like \"*a*\""_s << u"the bracket at character 43 is not closed"_s;
    QTest::newRow("extra closing bracket") << head + u"holytext like \"*a*\")"_s << u"unexpected \")\""_s;
    QTest::newRow("pattern without quotes")
        << head + u"holytext like peace"_s << u"expected a quoted pattern after LIKE but found \"peace\""_s;
    // The pattern is checked while parsing, so an unclosed bracket is refused before a record is
    // looked at.
    QTest::newRow("bad pattern bracket")
        << head + u"holytext like \"*[ab*\""_s << u"has a \"[\" without \"]\""_s;
    QTest::newRow("anything after the condition")
        << head + u"holytext like \"*a*\" ORDER BY index"_s << u"unexpected \"ORDER\""_s;
    QTest::newRow("a second statement")
        << head + u"holytext like '*a*'; DROP TABLE holytext"_s << u"unexpected \"DROP\""_s;
    // The error quotes the first sign alone; it is not read together with the one behind it.
    QTest::newRow("unknown operator") << head + u"holytext <> '*a*'"_s << u"unexpected \"<\""_s;
    QTest::newRow("NOT is not in the dialect")
        << head + u"NOT holytext like '*a*'"_s << u"no column \"NOT\""_s;
}

void TestQueryDialect::rejected()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);
    // A successful parse must fail the test. QFAIL leaves the function and is no StoreError, so
    // the handler below sees only what the parser threw.
    try {
        QueryDialect::parseRecordSource(text);
        QFAIL("accepted");
    } catch (const StoreError& e) {
        // Passing the description as the message makes a failing row show the text it got.
        QVERIFY2(e.description().contains(reason), qPrintable(e.description()));
        QVERIFY2(e.description().startsWith(u"Syntax error in the query: "_s), qPrintable(e.description()));
    }
}

void TestQueryDialect::criteria_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result"); // describe(), or "!" + part of the error

    QTest::newRow("index equals") << u"index = 57"_s << u"index = 57"_s;
    QTest::newRow("index equals, no blanks, capitals") << u"INDEX=3"_s << u"index = 3"_s;
    QTest::newRow("page text like") << u"holytext like '*grace*'"_s << u"holytext like \"*grace*\""_s;
    QTest::newRow("note like with apostrophe doubled")
        << u"note like '*Paul''s*'"_s << u"note like \"*Paul's*\""_s;
    QTest::newRow("number missing") << u"index = "_s
                                    << u"!expected a whole number after \"=\" but found the end"_s;
    QTest::newRow("number with letters")
        << u"index = 5a"_s << u"!\"5a\" is not a whole number (at character 9)"_s;
    // The digits form a whole number, but one past the range of a signed 64-bit integer, so it
    // must be refused rather than wrapped to some other page number.
    QTest::newRow("number too large") << u"index = 99999999999999999999"_s << u"!too large"_s;
    // Here the first character cannot begin a number, so it is reported alone as unexpected. In
    // the next row 12 does begin one and the foreign digit is taken into the same word, which is
    // then refused as a whole.
    QTest::newRow("digits beyond ASCII are no number")
        << u"index = \u0661\u0662"_s << u"!unexpected \"\u0661\" at character 9"_s;
    QTest::newRow("number ending in a digit beyond ASCII")
        << u"index = 12\u0663"_s << u"!\"12\u0663\" is not a whole number (at character 9)"_s;
    // The = sign takes a number, so a text column is refused while parsing instead of silently
    // matching nothing.
    QTest::newRow("text column equals number") << u"holytext = 5"_s << u"!holds text"_s;
    QTest::newRow("empty criteria") << u"  "_s << u"!the criteria are empty"_s;
    // parseCriteria() takes only what would follow WHERE, so SELECT is looked up as a column name.
    QTest::newRow("SELECT is not criteria")
        << u"SELECT holytext FROM holytext"_s << u"!no column \"SELECT\""_s;
}

void TestQueryDialect::criteria()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    // The leading mark picks the branch and is cut off by mid(1) before the comparison.
    if (result.startsWith(u'!')) {
        try {
            QueryDialect::parseCriteria(text);
            QFAIL("accepted");
        } catch (const StoreError& e) {
            QVERIFY2(e.description().contains(result.mid(1)), qPrintable(e.description()));
            QVERIFY(e.description().startsWith(u"Syntax error in the criteria: "_s));
        }
    } else {
        QCOMPARE(QueryDialect::parseCriteria(text).describe(), result);
    }
}

void TestQueryDialect::evaluate_data()
{
    QTest::addColumn<QString>("criteria");
    QTest::addColumn<bool>("expected");
    // The record: index 57, holytext "Light and Darkness", note Null.
    QTest::newRow("OR with one true side") << u"holytext like '*dark*' OR holytext like '*xyz*'"_s << true;
    QTest::newRow("AND with one false side")
        << u"holytext like '*dark*' AND holytext like '*xyz*'"_s << false;
    // Index 57 makes the left side true, and that decides. Were OR joined first, the false index =
    // 1 would make the whole false, as the bracketed next row expects.
    QTest::newRow("a OR (b AND c), a true") << u"index = 57 OR holytext like '*x*' AND index = 1"_s << true;
    QTest::newRow("(a OR b) AND c, c false")
        << u"(index = 57 OR holytext like '*x*') AND index = 1"_s << false;
    // A lone * matches text of any length, but a Null note has no text to match, so the result is
    // false.
    QTest::newRow("Null note matches no pattern") << u"note like '*'"_s << false;
    // LIKE on the number works on its decimal digits: 5 matches itself and # matches the 7 of 57.
    QTest::newRow("like on the page number's digits") << u"index like '5#'"_s << true;
}

void TestQueryDialect::evaluate()
{
    QFETCH(QString, criteria);
    QFETCH(bool, expected);
    // evaluate() fetches column values through this callback; the empty QVariant stands for Null.
    const auto value = [](Column c) -> QVariant {
        switch (c) {
        case Column::Holytext:
            return u"Light and Darkness"_s;
        case Column::Index:
            return 57;
        case Column::Note:
            return {};
        }
        // Reached only for a value that is none of the three named columns; without it such a call
        // would run off the end of a function that returns a value.
        return {};
    };
    const QueryDialect::Condition c = QueryDialect::parseCriteria(criteria);
    QCOMPARE(QueryDialect::evaluate(c, value), expected);
    // The compiled form the data control runs gives the same, from the row as SQLite hands it.
    const QByteArray page = u"Light and Darkness"_s.toUtf8();
    // The lambda captures page by reference and hands out a pointer into its bytes, so page has to
    // stay alive and unchanged while matches() runs. The page number is given twice, as digits
    // here and as 57 in the call, and the two must agree.
    const auto text = [&page](Column col) -> QueryDialect::RowText {
        switch (col) {
        case Column::Holytext:
            return {page.constData(), size_t(page.size())};
        case Column::Index:
            return {"57", 2};
        case Column::Note:
            return {};
        }
        return {};
    };
    QCOMPARE(QueryDialect::CompiledCondition(c).matches(57, false, text), expected);
}

void TestQueryDialect::nesting_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("alternating"); // a AND (b OR (c AND ...)) rather than ((( a )))
    QTest::addColumn<bool>("accepted");
    // 256 is the deepest nesting accepted and 257 the first refused, so the first four rows hold
    // both sides of the limit for both shapes.
    QTest::newRow("256 brackets") << 256 << false << true;
    QTest::newRow("256 brackets, AND and OR in turn") << 256 << true << true;
    QTest::newRow("257 brackets") << 257 << false << false;
    QTest::newRow("257 brackets, AND and OR in turn") << 257 << true << false;
    // Deep enough to overflow the stack of a parser without a limit.
    QTest::newRow("10000 brackets") << 10000 << false << false;
    QTest::newRow("100000 brackets, AND and OR in turn") << 100000 << true << false;
}

// Brackets nest to a depth that no query of the dialog comes near; deeper is a syntax error
// that names where it went too deep.
void TestQueryDialect::nesting()
{
    QFETCH(int, depth);
    QFETCH(bool, alternating);
    QFETCH(bool, accepted);
    QString criteria;
    qsizetype tooDeep = -1; // the first bracket past the limit
    // Depth 2 gives ((holytext like '*dark*')) in the plain shape and index = 1 OR (holytext like
    // '*x*' AND (holytext like '*dark*')) in the alternating one.
    for (int i = 0; i < depth; ++i) {
        if (alternating)
            criteria += (i % 2 ? u"holytext like '*x*' AND "_s : u"index = 1 OR "_s);
        // Counting starts at 0, so 256 is the 257th bracket. The size is taken after the
        // alternating term and before the bracket itself, which makes it the offset of that
        // bracket.
        if (i == 256)
            tooDeep = criteria.size();
        criteria += u'(';
    }
    criteria += u"holytext like '*dark*'"_s + QString(depth, u')');

    // The criteria are tried alone and behind the query start, which adds no brackets: the limit
    // stays the same and only the reported position moves.
    for (const bool whole : {false, true}) {
        const QString text = whole ? head + criteria : criteria;
        if (accepted) {
            // The query start ends in WHERE, so where is set for accepted text and may be
            // dereferenced.
            const QueryDialect::Condition c =
                whole ? *QueryDialect::parseRecordSource(text).where : QueryDialect::parseCriteria(text);
            // Page 1 "dark": the innermost term decides when the brackets alternate.
            const auto value = [](Column col) -> QVariant {
                return col == Column::Index ? QVariant(2) : QVariant(u"dark"_s);
            };
            // Plain brackets leave only the true term '*dark*'. In the alternating shape the even
            // depth of 256 makes the innermost operator an AND with the false '*x*', and the
            // levels further out add only false terms for index 2 and text dark, so the result is
            // false.
            QCOMPARE(QueryDialect::evaluate(c, value), !alternating);
            const QByteArray page("dark");
            const auto rowText = [&page](Column col) -> QueryDialect::RowText {
                return col == Column::Index ? QueryDialect::RowText{"2", 1}
                                            : QueryDialect::RowText{page.constData(), size_t(page.size())};
            };
            QCOMPARE(QueryDialect::CompiledCondition(c).matches(2, false, rowText), !alternating);
            // Skips the refusal check below, while the loop still goes on to the other form of the
            // text.
            continue;
        }
        try {
            if (whole)
                QueryDialect::parseRecordSource(text);
            else
                QueryDialect::parseCriteria(text);
            QFAIL("accepted");
        } catch (const StoreError& e) {
            // Turns the offset into a position counted from 1. For plain brackets the offset is
            // 256, which gives character 257 in the criteria and 299 behind the 42 characters of
            // the query start.
            const QString expected = u"brackets are nested more than 256 deep (at character %1)"_s.arg(
                (whole ? head.size() : 0) + tooDeep + 1);
            QVERIFY2(e.description().contains(expected), qPrintable(e.description()));
            QVERIFY2(e.description().startsWith(whole ? u"Syntax error in the query: "_s
                                                      : u"Syntax error in the criteria: "_s),
                     qPrintable(e.description()));
        }
    }
}

// Runs without a GUI application, as parsing and matching need no display. The moc output is
// included because the class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestQueryDialect)
#include "tst_querydialect.moc"
