/*
 * Checks how the search form's words, connectors and chosen work become the text of a query, and
 * how a refused pattern is explained to the user. Each row of the main table gives the form's
 * input, the exact query text and the grouping that the store's own parser reads from it. The text
 * is therefore compared twice: character by character, and by what it means once parsed. No window
 * or database is opened.
 */
#include "DataControl.h"
#include "QueryBuilder.h"
#include "QueryDialect.h"
#include "modMain.h"

#include <QTest>

using namespace Qt::StringLiterals;
using search::QueryInput;

// The query text built from the words, connectors and work choice.
class TestQueryBuilder : public QObject
{
    Q_OBJECT
private slots:
    void queryText_data();
    void queryText();
    void refusalKeepsTheWords();
    void rejectionNamesTheTextTyped_data();
    void rejectionNamesTheTextTyped();
};

namespace {
// The part common to the accepted queries; rows that use it spell out only the condition after
// WHERE.
const QString Head = u"SELECT holytext,index FROM holytext WHERE "_s;

// Fills the whole form from short lists: missing words become empty boxes and missing connectors
// become "OR". A work of 0 means that no single work is chosen, so the title then plays no part in
// the expected queries.
QueryInput input(const QStringList& words, const QStringList& joins, int collection = 0, int work = 0,
                 const QString& title = {})
{
    QueryInput in;
    for (int i = 0; i < modMain::QueryWordCount; ++i)
        in.words[std::size_t(i)] = i < words.size() ? words[i] : QString();
    for (int i = 0; i < modMain::JoinCount; ++i)
        in.joins[std::size_t(i)] = i < joins.size() ? joins[i] : u"OR"_s;
    in.collection = collection;
    in.workPosition = work;
    in.workTitle = title;
    return in;
}
} // namespace

void TestQueryBuilder::queryText_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("joins");
    QTest::addColumn<int>("collection");
    QTest::addColumn<int>("work");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("sql");      // "" when refused
    QTest::addColumn<QString>("grouping"); // the store's reading, "" when it refuses it

    // The five worked examples.
    QTest::newRow("peace AND justice")
        << QStringList{u"peace"_s, u"justice"_s} << QStringList{u"AND"_s} << 0 << 0 << QString()
        << u"SELECT holytext,index FROM holytext WHERE holytext like \"*peace*\"AND holytext LIKE \"*justice*\""_s
        << u"holytext like \"*peace*\" AND holytext like \"*justice*\""_s;
    // A word is joined by the connector just before its own box: "darkness" in box 2 uses
    // connector 1, OR, and the AND beside the empty box is ignored. In collection 6 the title is
    // looked for with "--" in front of it.
    QTest::newRow("light, empty, OR darkness in Genesis")
        << QStringList{u"light"_s, QString(), u"darkness"_s} << QStringList{u"AND"_s, u"OR"_s} << 6 << 1
        << u"Genesis"_s
        << u"SELECT holytext,index FROM holytext WHERE (holytext like \"*light*\"OR holytext LIKE \"*darkness*\") AND holytext like \"*--Genesis*\""_s
        << u"(holytext like \"*light*\" OR holytext like \"*darkness*\") AND holytext like \"*--Genesis*\""_s;
    // A work alone is enough for a query, and without words no parentheses are needed.
    QTest::newRow("no words, Exodus")
        << QStringList{} << QStringList{} << 6 << 2 << u"Exodus"_s
        << u"SELECT holytext,index FROM holytext WHERE holytext like \"*--Exodus*\""_s
        << u"holytext like \"*--Exodus*\""_s;
    // Here the book arrives as a second word, with its "--" already typed, and not as a chosen
    // work. The blank after "3:16" is kept, so the pattern does not match 3:160.
    QTest::newRow("verse lookup 3:16 in John")
        << QStringList{u"3:16 "_s, u"--John"_s} << QStringList{u"AND"_s} << 6 << 0 << QString()
        << u"SELECT holytext,index FROM holytext WHERE holytext like \"*3:16 *\"AND holytext LIKE \"*--John*\""_s
        << u"holytext like \"*3:16 *\" AND holytext like \"*--John*\""_s;
    // AND binds tighter than OR, so the boxes are not read simply from left to right.
    QTest::newRow("a OR b AND c")
        << QStringList{u"a"_s, u"b"_s, u"c"_s} << QStringList{u"OR"_s, u"AND"_s} << 0 << 0 << QString()
        << Head + u"holytext like \"*a*\"OR holytext LIKE \"*b*\"AND holytext LIKE \"*c*\""_s
        << u"holytext like \"*a*\" OR (holytext like \"*b*\" AND holytext like \"*c*\")"_s;

    // The word beside an empty box's neighbour is joined by its own connector.
    QTest::newRow("second box empty: its connector unused")
        << QStringList{u"a"_s, QString(), u"c"_s} << QStringList{u"AND"_s, u"OR"_s} << 0 << 0 << QString()
        << Head + u"holytext like \"*a*\"OR holytext LIKE \"*c*\""_s
        << u"holytext like \"*a*\" OR holytext like \"*c*\""_s;
    // With every box filled, each connector is used. The ANDs gather a with b and c with d and e;
    // f and g stay alone between the ORs.
    QTest::newRow("all seven, mixed")
        << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s, u"g"_s}
        << QStringList{u"AND"_s, u"OR"_s, u"AND"_s, u"AND"_s, u"OR"_s, u"OR"_s} << 1 << 0 << QString()
        << Head + u"holytext like \"*a*\"AND holytext LIKE \"*b*\"OR holytext LIKE \"*c*\"AND holytext LIKE "
                  "\"*d*\"AND holytext LIKE \"*e*\"OR holytext LIKE \"*f*\"OR holytext LIKE \"*g*\""_s
        << u"(holytext like \"*a*\" AND holytext like \"*b*\") OR (holytext like \"*c*\" AND holytext like "
           "\"*d*\" AND holytext like \"*e*\") OR holytext like \"*f*\" OR holytext like \"*g*\""_s;
    // The pattern stands in quotation marks, so one inside it is doubled in the text. The parser
    // undoes this, which is why the grouping shows single ones.
    QTest::newRow("quotation marks doubled")
        << QStringList{u"say \"peace\""_s} << QStringList{} << 0 << 0 << QString()
        << Head + u"holytext like \"*say \"\"peace\"\"*\""_s << u"holytext like \"*say \"peace\"*\""_s;
    // A title is treated like a word here. With a work chosen, even a single word gets
    // parentheses.
    QTest::newRow("quotation mark in a title doubled")
        << QStringList{u"w"_s} << QStringList{} << 2 << 1 << u"The \"Seven\" Valleys"_s
        << Head + u"(holytext like \"*w*\") AND holytext like \"*The \"\"Seven\"\" Valleys*\""_s
        << u"holytext like \"*w*\" AND holytext like \"*The \"Seven\" Valleys*\""_s;
    // The characters ? # * and closed brackets reach the store as typed, so a user can search with
    // patterns.
    QTest::newRow("pattern characters kept")
        << QStringList{u"l?ght"_s, u"#:1#"_s, u"[!d]ay*s"_s} << QStringList{u"AND"_s, u"OR"_s} << 0 << 0
        << QString()
        << Head + u"holytext like \"*l?ght*\"AND holytext LIKE \"*#:1#*\"OR holytext LIKE \"*[!d]ay*s*\""_s
        << u"(holytext like \"*l?ght*\" AND holytext like \"*#:1#*\") OR holytext like \"*[!d]ay*s*\""_s;
    // An unclosed "[" is the user's to make; the store refuses it later, it is not mended here.
    QTest::newRow("unclosed bracket kept") << QStringList{u"[a"_s} << QStringList{} << 0 << 0 << QString()
                                           << Head + u"holytext like \"*[a*\""_s << QString();
    // Outside collection 6 the title has no "--" in front.
    QTest::newRow("single word with a work in collection 3")
        << QStringList{u"w"_s} << QStringList{} << 3 << 4 << u"Guidance for Assemblies"_s
        << Head + u"(holytext like \"*w*\") AND holytext like \"*Guidance for Assemblies*\""_s
        << u"holytext like \"*w*\" AND holytext like \"*Guidance for Assemblies*\""_s;
    // Without the parentheses the work would bind to b alone, and every page with a would be found
    // whatever its work.
    QTest::newRow("work restricts every OR branch")
        << QStringList{u"a"_s, u"b"_s} << QStringList{u"OR"_s} << 0 << 1 << u"The Book of the Gate"_s
        << Head +
               u"(holytext like \"*a*\"OR holytext LIKE \"*b*\") AND holytext like \"*The Book of the Gate*\""_s
        << u"(holytext like \"*a*\" OR holytext like \"*b*\") AND holytext like \"*The Book of the Gate*\""_s;
    // A box is empty only if it holds no characters at all; blanks are not trimmed away.
    QTest::newRow("blanks only count as a word")
        << QStringList{u"  "_s} << QStringList{} << 0 << 0 << QString() << Head + u"holytext like \"*  *\""_s
        << u"holytext like \"*  *\""_s;

    // Without a first word but with a work, the text starts at the first filled box.
    QTest::newRow("no first word, a work, later words")
        << QStringList{QString(), QString(), u"b"_s, QString(), u"d"_s}
        << QStringList{u"AND"_s, u"AND"_s, u"OR"_s, u"AND"_s} << 6 << 1 << u"Genesis"_s
        << Head + u"(holytext like \"*b*\"AND holytext LIKE \"*d*\") AND holytext like \"*--Genesis*\""_s
        << u"(holytext like \"*b*\" AND holytext like \"*d*\") AND holytext like \"*--Genesis*\""_s;

    QTest::newRow("refused: nothing at all")
        << QStringList{} << QStringList{} << 0 << 0 << QString() << QString() << QString();
    // The same kind of input is accepted in the row with a work chosen; with no work, the first
    // box must be filled.
    QTest::newRow("refused: a later word only, all texts")
        << QStringList{QString(), u"b"_s} << QStringList{u"AND"_s} << 6 << 0 << QString() << QString()
        << QString();
}

void TestQueryBuilder::queryText()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, joins);
    QFETCH(int, collection);
    QFETCH(int, work);
    QFETCH(QString, title);
    QFETCH(QString, sql);
    QFETCH(QString, grouping);

    const QueryInput in = input(words, joins, collection, work, title);
    const search::QueryOutput out = search::MakeSQLString(in);
    // An empty expected text marks a refusal, so ok and the text must agree.
    QCOMPARE(out.ok, !sql.isEmpty());
    QCOMPARE(out.sql, sql);
    // The highlight words are the words as typed, empty boxes and quotation marks included.
    for (int i = 0; i < modMain::QueryWordCount; ++i)
        QCOMPARE(out.searchWords[std::size_t(i)], in.words[std::size_t(i)]);

    if (!out.ok)
        return;
    // The store reads the text as meant: grouping, connectors, the quotation marks undoubled.
    if (grouping.isEmpty()) {
        // The builder accepts this text; the parser is the one that throws.
        QVERIFY_THROWS_EXCEPTION(platform::StoreError, platform::QueryDialect::parseRecordSource(out.sql));
    } else {
        const platform::QueryDialect::Query q = platform::QueryDialect::parseRecordSource(out.sql);
        // Has to come before the next line, which reads the condition without checking that there
        // is one.
        QVERIFY(q.where.has_value());
        QCOMPARE(q.where->describe(), grouping);
    }
}

void TestQueryBuilder::refusalKeepsTheWords()
{
    // Only box 3 is filled and no work is chosen, so the query is refused, yet the words must
    // still come back in their own boxes.
    QueryInput in = input({QString(), QString(), QString(), u"fourth"_s}, {u"AND"_s});
    const search::QueryOutput out = search::MakeSQLString(in);
    QVERIFY(!out.ok);
    QVERIFY(out.sql.isEmpty());
    QCOMPARE(out.searchWords[3], u"fourth"_s);
    for (int i : {0, 1, 2, 4, 5, 6})
        QVERIFY(out.searchWords[std::size_t(i)].isEmpty());
    QCOMPARE(search::RefusalMessage(),
             u"Please enter some text to look for in at least the first text box."_s);
}

void TestQueryBuilder::rejectionNamesTheTextTyped_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("named"); // "": the store's own description stays
    QTest::newRow("first word") << QStringList{u"[a"_s, u"peace"_s} << u"[a"_s;
    // The faulty word is in the third box, so the search for it has to go on past a good word and
    // an empty box.
    QTest::newRow("a later word") << QStringList{u"peace"_s, QString(), u"lig[!h"_s} << u"lig[!h"_s;
    // In "[[]x" the second bracket is a member of the closed group "[[]", so neither word is at
    // fault and none may be named.
    QTest::newRow("closed, and the character itself") << QStringList{u"[ab]"_s, u"[[]x"_s} << QString();
    QTest::newRow("nothing typed") << QStringList{} << QString();
}

// A "[" without its "]" is reported with the text as the user typed it, never a position in the
// query text built from it.
void TestQueryBuilder::rejectionNamesTheTextTyped()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, named);
    // Always speaks of "[a", even in the row where "lig[!h" was typed, so the expected name can
    // only come from the list of typed words.
    const QString store =
        u"Syntax error in the record source: the pattern \"*[a*\" at character 57 has a \"[\""_s;
    const QString said = search::DescribeRejection(store, typed);
    if (named.isEmpty()) {
        // With no faulty word to name, the store's description must come back unchanged.
        QCOMPARE(said, store);
        return;
    }
    QCOMPARE(said, u"The text \"%1\" has a \"[\" without its \"]\". To look for the character \"[\" itself, "
                   u"write \"[[]\"."_s.arg(named));
}

// No widgets are used, so unlike the window tests this one runs without a GUI application.
QTEST_GUILESS_MAIN(TestQueryBuilder)
#include "tst_querybuilder.moc"
