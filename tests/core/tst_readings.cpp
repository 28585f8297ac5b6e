/*
 * Tests how modMain turns stored text and mixed-type cells into numbers, flags and text, then
 * checks the fixed catalogue and the query memory of a new State. The reading tests are table
 * driven: Qt Test calls the _data method first, then runs the slot of the same name once per row,
 * fetching the columns by name. The catalogue tests read global arrays, so they call InitCatalogue
 * before looking at them and can be run singly. The last test creates two State objects one after
 * the other and looks at the second.
 */
#include "modMain.h"

#include <QTest>

using namespace Qt::StringLiterals;
using modMain::Value;

class tst_Readings : public QObject
{
    Q_OBJECT
private slots:
    void numericValue_data();
    void numericValue();
    void wholeNumberReading_data();
    void wholeNumberReading();
    void flagReading_data();
    void flagReading();
    void valueCells_data();
    void valueCells();
    void catalogueRows();
    void worksOfEachCollection();
    void bibleList();
    void rememberedQueriesStartEmpty();
};

void tst_Readings::numericValue_data()
{
    // Column names and types must match the QFETCH lines in numericValue; a mismatch shows up when
    // the test runs, not when it is compiled.
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("whole") << u"12"_s << 12.0;
    QTest::newRow("negative") << u"-1"_s << -1.0;
    QTest::newRow("plus sign") << u"+7"_s << 7.0;
    QTest::newRow("fraction") << u"13.5"_s << 13.5;
    QTest::newRow("leading point") << u".5"_s << 0.5;
    QTest::newRow("leading blanks") << u"   42"_s << 42.0;
    QTest::newRow("leading tab") << u"\t9"_s << 9.0;
    // Reading takes the numeric start and ignores the rest: "12normal.rpt" gives 12, and "1.2.3"
    // below gives 1.2 because a second point cannot continue the number.
    QTest::newRow("stops at letters") << u"12normal.rpt"_s << 12.0;
    QTest::newRow("stops at blank inside") << u"12 34"_s << 12.0;
    QTest::newRow("second point ends it") << u"1.2.3"_s << 1.2;
    QTest::newRow("exponent") << u"1e3"_s << 1000.0;
    // An e needs digits after it: "1e3" is 1000, while "5e" falls back to the 5 before the letter.
    QTest::newRow("bare e is not an exponent") << u"5e"_s << 5.0;
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("blanks only") << u"   "_s << 0.0;
    QTest::newRow("not a number") << u"MS Sans Serif"_s << 0.0;
    QTest::newRow("sign alone") << u"-"_s << 0.0;
    QTest::newRow("point alone") << u"."_s << 0.0;
    QTest::newRow("letter first") << u"x12"_s << 0.0;
    QTest::newRow("colour") << u"16711680"_s << 16711680.0;
}

void tst_Readings::numericValue()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    // QCOMPARE allows a tiny relative difference between doubles, but for an expected 0 that
    // tolerance is nil, so unreadable texts must give exactly 0.
    QCOMPARE(modMain::NumericValue(text), expected);
}

void tst_Readings::wholeNumberReading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("expected");
    QTest::newRow("twips") << u"10800"_s << 10800;
    QTest::newRow("fraction rounds") << u"10799.6"_s << 10800;
    // A half goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Rounding halves upwards
    // would pass the next row but give 3 here.
    QTest::newRow("half rounds to even down") << u"2.5"_s << 2;
    QTest::newRow("half rounds to even up") << u"3.5"_s << 4;
    QTest::newRow("negative") << u"-300"_s << -300;
    QTest::newRow("leading blanks") << u"  1500"_s << 1500;
    QTest::newRow("not a number stays 0") << u"wide"_s << 0;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("largest") << u"2147483647"_s << 2147483647;
    // One step past the qint32 limits gives 0; the value is neither clamped to the limit nor
    // wrapped round.
    QTest::newRow("too large stays 0") << u"2147483648"_s << 0;
    QTest::newRow("too small stays 0") << u"-2147483649"_s << 0;
}

void tst_Readings::wholeNumberReading()
{
    QFETCH(QString, text);
    QFETCH(qint32, expected);
    QCOMPARE(modMain::WholeNumberReading(text), expected);
}

void tst_Readings::flagReading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint16>("expected");
    // The casts are needed: a bare -1 is an int, and Qt Test rejects a cell whose type differs
    // from the column's qint16.
    QTest::newRow("true") << u"-1"_s << qint16(-1);
    QTest::newRow("false") << u"0"_s << qint16(0);
    QTest::newRow("other number kept") << u"5"_s << qint16(5);
    // The text is rounded, not cut: -0.6 becomes -1 and stays a true flag, where dropping the
    // fraction would give 0, false.
    QTest::newRow("fraction rounds") << u"-0.6"_s << qint16(-1);
    QTest::newRow("leading blanks") << u" -1"_s << qint16(-1);
    // Flags are read as numbers. The word "True" has no numeric start, so it yields 0, which is
    // false.
    QTest::newRow("word reads false") << u"True"_s << qint16(0);
    QTest::newRow("empty reads false") << QString() << qint16(0);
    QTest::newRow("upper bound") << u"32767"_s << qint16(32767);
    QTest::newRow("lower bound") << u"-32768"_s << qint16(-32768);
    QTest::newRow("above range stays 0") << u"32768"_s << qint16(0);
    QTest::newRow("below range stays 0") << u"-32769"_s << qint16(0);
}

void tst_Readings::flagReading()
{
    QFETCH(QString, text);
    QFETCH(qint16, expected);
    QCOMPARE(modMain::FlagReading(text), expected);
}

void tst_Readings::valueCells_data()
{
    QTest::addColumn<Value>("cell");
    QTest::addColumn<double>("number");
    QTest::addColumn<bool>("isTrue");
    QTest::addColumn<QString>("written");
    QTest::newRow("text true") << Value(u"-1"_s) << -1.0 << true << u"-1"_s;
    QTest::newRow("text false") << Value(u"0"_s) << 0.0 << false << u"0"_s;
    QTest::newRow("text other number") << Value(u"2"_s) << 2.0 << true << u"2"_s;
    // The text comes back with both blanks, while the number skips the leading one and stops at
    // the trailing one.
    QTest::newRow("text with blanks kept as read") << Value(u" 13 "_s) << 13.0 << true << u" 13 "_s;
    QTest::newRow("text not a number") << Value(u"yes"_s) << 0.0 << false << u"yes"_s;
    // True counts as -1, not 1, in both number and text, which is the form flagReading expects of
    // a stored flag.
    QTest::newRow("bool true") << Value(true) << -1.0 << true << u"-1"_s;
    QTest::newRow("bool false") << Value(false) << 0.0 << false << u"0"_s;
    QTest::newRow("int colour") << Value(16711680) << 16711680.0 << true << u"16711680"_s;
    QTest::newRow("double size") << Value(13.5) << 13.5 << true << u"13.5"_s;
    QTest::newRow("whole double") << Value(12.0) << 12.0 << true << u"12"_s;
    // In binary, 0.1 + 0.2 is about 0.30000000000000004. The number keeps that sum, but the text
    // must be the short 0.3.
    QTest::newRow("double without binary noise") << Value(0.1 + 0.2) << 0.1 + 0.2 << true << u"0.3"_s;
    QTest::newRow("empty cell") << Value() << 0.0 << false << QString();
}

void tst_Readings::valueCells()
{
    QFETCH(Value, cell);
    QFETCH(double, number);
    QFETCH(bool, isTrue);
    QFETCH(QString, written);
    QCOMPARE(modMain::ValueNumber(cell), number);
    QCOMPARE(modMain::ValueIsTrue(cell), isTrue);
    QCOMPARE(modMain::ValueText(cell), written);
    // What is written must read back as the same flag.
    QCOMPARE(modMain::ValueIsTrue(Value(modMain::ValueText(cell))), isTrue);
}

void tst_Readings::catalogueRows()
{
    modMain::InitCatalogue();
    // The lists run parallel: position c in each belongs to collection c. Collection 4, for
    // example, is Various.mdb with the name "Other Orvani", the tab "Institutions/other" and the
    // bar "Various Authors", so one caption cannot be derived from another.
    const QStringList files = {u"Zenthar.mdb"_s, u"Quorvale.mdb"_s, u"Miravent.mdb"_s, u"Taldrin.mdb"_s,
                               u"Various.mdb"_s, u"Hindu.mdb"_s,    u"Bible.mdb"_s,    u"Quran.mdb"_s};
    const QStringList names = {u"The Zenthar"_s,  u"Quorvale"_s,       u"Miravent"_s,  u"Taldrin Osperane"_s,
                               u"Other Orvani"_s, u"Hindu Writings"_s, u"The Bible"_s, u"The Qur'\u00e1n"_s};
    const QStringList totals = {u"201"_s,  u"1724"_s, u"1450"_s, u"1464"_s,
                                u"1151"_s, u"126"_s,  u"3098"_s, u"686"_s};
    const QStringList tabs = {u"The Zenthar"_s,      u"Quorvale"_s,           u"Miravent"_s,
                              u"Taldrin Osperane"_s, u"Institutions/other"_s, u"Hindu Writings"_s,
                              u"The Bible"_s,        u"The Qur'\u00e1n"_s};
    const QStringList bars = {u"The Zenthar"_s,     u"Quorvale"_s,       u"Miravent"_s, u"Taldrin Osperane"_s,
                              u"Various Authors"_s, u"Hindu Writings"_s, u"Bible"_s,    u"Qur'\u00e1n"_s};
    for (int c = 0; c < modMain::CollectionCount; ++c) {
        QCOMPARE(modMain::DbFile[c], files.at(c));
        QCOMPARE(modMain::AuthorName[c], names.at(c));
        QCOMPARE(modMain::PageTotal[c], totals.at(c));
        QCOMPARE(modMain::TabCaption[c], tabs.at(c));
        QCOMPARE(modMain::DataCaption[c], bars.at(c));
        QVERIFY(!modMain::TabDescription[c].isEmpty());
        QVERIFY(!modMain::TabDescription[c].contains(u'\n'));
    }
    QCOMPARE(modMain::TabDescription[5], u"The Bhagavad-Gita (Hindu Writings)"_s);
    QCOMPARE(modMain::TabDescription[6], u"The Bible (Old and New Testament)"_s);
    QCOMPARE(modMain::TabDescription[7], u"The Qur'\u00e1n"_s);
    // Each description of 0..4 names its own collection.
    QVERIFY(modMain::TabDescription[0].contains(u"Zenthar"_s));
    QVERIFY(modMain::TabDescription[3].contains(u"Taldrin Osperane"_s));
}

void tst_Readings::worksOfEachCollection()
{
    modMain::InitCatalogue();
    // Number of titles per collection, in the order of the file list in catalogueRows. Collections
    // 5 and 7 have no titles at all.
    const int counts[modMain::CollectionCount] = {1, 7, 11, 8, 5, 0, 66, 0};
    for (int c = 0; c < modMain::CollectionCount; ++c) {
        QStringList works;
        for (int p = 0; p < modMain::BookListSize; ++p) {
            // Titles must fill the positions from 0 without a gap. In collection 1, with 7 works,
            // position 7 may be empty but position 3 may not; a title too many is caught by the
            // size check after the loop.
            if (!modMain::BookList[p][c].isEmpty())
                works.append(modMain::BookList[p][c]);
            else
                QVERIFY2(p >= counts[c], qPrintable(u"gap at %1 in collection %2"_s.arg(p).arg(c)));
        }
        QCOMPARE(works.size(), counts[c]);
        // The Bible cannot keep the rule below: "Corinthians I" is part of "Corinthians II".
        if (c == modMain::BibleCollection)
            continue;
        // A query limited to a work looks for its title in the page text: no title may hold
        // another of its collection, in any letter case.
        for (const QString& a : std::as_const(works)) {
            QVERIFY(a.size() >= 2);
            for (const QString& b : std::as_const(works)) {
                // Comparing addresses skips just the title itself, so the same title listed twice
                // still fails. This relies on both loops walking the one list without copying it.
                if (&a != &b)
                    QVERIFY2(!a.contains(b, Qt::CaseInsensitive), qPrintable(a + u" holds "_s + b));
            }
        }
    }
}

void tst_Readings::bibleList()
{
    modMain::InitCatalogue();
    const auto book = [](int p) { return modMain::BookList[p][modMain::BibleCollection]; };
    QCOMPARE(book(0), u"Genesis"_s);
    QCOMPARE(book(38), u"Malachi"_s);
    // Ties the constant to the list: Matthew stands five books before Romans at 44, so
    // NewTestamentStart has to be 39, right after Malachi at 38.
    QCOMPARE(book(modMain::NewTestamentStart), u"Matthew"_s);
    QCOMPARE(book(44), u"Romans"_s);
    QCOMPARE(book(45), u"Corinthians I"_s);
    QCOMPARE(book(46), u"Corinthians II"_s);
    QCOMPARE(book(47), u"Galatians"_s);
    QCOMPARE(book(61), u"John I"_s);
    QCOMPARE(book(65), u"Revelation"_s);
    QStringList all;
    for (int p = 0; p < modMain::BookListSize; ++p)
        all.append(book(p));
    // Besides repeated names this catches spare positions: an empty entry would survive as a 67th
    // distinct text.
    all.removeDuplicates();
    QCOMPARE(all.size(), 66);
}

void tst_Readings::rememberedQueriesStartEmpty()
{
    // Words left in the state of an earlier run do not reach a new one.
    {
        // The block destroys this State before the next one is built, so anything still found
        // later would have to be kept outside the object.
        modMain::State earlier;
        std::array<QString, modMain::QueryWordCount> words;
        words[3] = u"left over"_s;
        std::array<QString, modMain::JoinCount> joins;
        joins[5] = u"AND"_s;
        earlier.rememberQuery(2, words, joins);
        earlier.rememberQuery(7, words, joins);
    }
    const modMain::State state;
    for (int c = 0; c < modMain::CollectionCount; ++c) {
        for (int t = 0; t < modMain::QueryWordCount; ++t)
            QVERIFY(state.OldQueryText(t, c).isEmpty());
        // Joins start as "OR", not as empty text. The earlier State was given "AND", so a leftover
        // would differ from the default.
        for (int j = 0; j < modMain::JoinCount; ++j)
            QCOMPARE(state.OldQueryJoin(j, c), u"OR"_s);
    }
}

QTEST_GUILESS_MAIN(tst_Readings)
#include "tst_readings.moc"
