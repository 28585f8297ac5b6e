/*
 * Checks how importers spreads verses over a fixed number of pages, along with the book names and
 * note removal that prepare the text. pageStarts is tried alone on short weight lists and on a
 * long varied one. The Bible and Qur'an composers are checked by taking their pages apart again:
 * the lines are read back in order, and the verses found must equal the input, with none lost,
 * doubled, split or moved. The text comes from a counter and not from chance, so a failure repeats
 * exactly.
 */
#include "BookNames.h"
#include "ImportError.h"
#include "Pagination.h"
#include "SwordSource.h"
#include "modMain.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using importers::Surah;
using importers::Verse;

namespace {

// Loads the catalogue itself, so a test that needs the names does not depend on another having run
// before it. The position in the list is the number that Verse::book refers to.
QStringList catalogueBibleBooks()
{
    modMain::InitCatalogue();
    QStringList names;
    for (int b = 0; b < modMain::BookListSize; ++b)
        names << modMain::BookList[b][modMain::BibleCollection];
    return names;
}

// Verse lengths that vary like real ones: mostly short, now and then a long verse.
QString verseText(int n)
{
    // Gives 4 to 26 words, and 64 to 86 when n is a multiple of 37. For n = 1, 7919 % 23 is 7,
    // which makes 11 words; n = 0 gives 64. The product fits an int up to n of about 271,000, far
    // above the 5000 used here.
    const int words = 4 + (n * 7919) % 23 + ((n % 37) == 0 ? 60 : 0);
    QStringList out;
    // The words count up from n, so n = 1 starts "w1 w2 w3". Neighbouring verses therefore differ,
    // and two that changed places are noticed. No text starts with "--" or "Surah ", which the
    // tests use to tell markers and headings from verses.
    for (int i = 0; i < words; ++i)
        out << u"w%1"_s.arg((n + i) % 50);
    return out.join(u' ');
}

} // namespace

class tst_Pagination : public QObject
{
    Q_OBJECT
private slots:
    void pageStarts_data();
    void pageStarts();
    void tooFewItemsRefused();
    void balancedLengths();
    void biblePages();
    void bibleMarkersForAllBooks();
    void bookNames_data();
    void bookNames();
    void swordNamesMatchCatalogue();
    void quranPages();
    void removeNotes_data();
    void removeNotes();
};

// A start is the 0-based position of a page's first item, so a list has one entry for each page
// and begins with 0. Ten equal items on 5 pages give 0, 2, 4, 6, 8.
void tst_Pagination::pageStarts_data()
{
    QTest::addColumn<QList<qsizetype>>("weights");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QList<int>>("starts");
    QTest::newRow("equal weights") << QList<qsizetype>(10, 1) << 5 << QList<int>{0, 2, 4, 6, 8};
    QTest::newRow("one item a page") << QList<qsizetype>(4, 9) << 4 << QList<int>{0, 1, 2, 3};
    QTest::newRow("single page") << QList<qsizetype>{3, 1, 4} << 1 << QList<int>{0};
    // The heavy item gets a page of its own rather than dragging its neighbours along.
    QTest::newRow("heavy item alone") << QList<qsizetype>{1, 1, 1, 30, 1, 1, 1} << 3 << QList<int>{0, 3, 4};
    // Every page keeps at least one item even when the weight sits at the front.
    QTest::newRow("weight at the front") << QList<qsizetype>{100, 1, 1, 1} << 4 << QList<int>{0, 1, 2, 3};
    // The item of weight 100 fills the last page alone. The four light ones before it must still
    // cover two pages, which they do as three and one.
    QTest::newRow("weight at the end") << QList<qsizetype>{1, 1, 1, 1, 100} << 3 << QList<int>{0, 3, 4};
}

void tst_Pagination::pageStarts()
{
    QFETCH(QList<qsizetype>, weights);
    QFETCH(int, pages);
    QFETCH(QList<int>, starts);
    // The table uses QList and the function std::vector, so values are converted on the way in and
    // again for the comparison.
    const std::vector<int> got =
        importers::pageStarts(std::vector<qsizetype>(weights.begin(), weights.end()), pages);
    QCOMPARE(QList<int>(got.begin(), got.end()), starts);
}

void tst_Pagination::tooFewItemsRefused()
{
    // Three items cannot fill four pages without leaving one empty, and with no pages there is
    // nowhere to put them. Both are refused with an exception, not answered with a shorter list.
    QVERIFY_THROWS_EXCEPTION(importers::ImportError, importers::pageStarts({1, 2, 3}, 4));
    QVERIFY_THROWS_EXCEPTION(importers::ImportError, importers::pageStarts({1, 2, 3}, 0));
}

// No exact starts are expected here. The test sets limits that a fair split must meet, with about
// ten verses to a page (5000 over 487).
void tst_Pagination::balancedLengths()
{
    std::vector<qsizetype> weights;
    for (int i = 0; i < 5000; ++i)
        weights.push_back(verseText(i).size() + 1);
    const int pages = 487;
    const std::vector<int> starts = importers::pageStarts(weights, pages);
    QCOMPARE(int(starts.size()), pages);
    qsizetype total = 0, longestItem = 0;
    for (qsizetype w : weights) {
        total += w;
        longestItem = std::max(longestItem, w);
    }
    const double mean = double(total) / pages;
    for (int p = 0; p < pages; ++p) {
        // The last page has no following start and runs to the end of the list.
        const int end = p + 1 < pages ? starts[p + 1] : int(weights.size());
        QVERIFY2(end > starts[p], qPrintable(u"page %1 is empty"_s.arg(p + 1)));
        qsizetype length = 0;
        for (int i = starts[p]; i < end; ++i)
            length += weights[i];
        QVERIFY2(length <= 2 * mean,
                 qPrintable(u"page %1: %2 against a mean of %3"_s.arg(p + 1).arg(length).arg(mean)));
        // Verses are not split, so a page may fall short of the mean because the next verse did
        // not fit. The shortfall allowed is the length of the longest verse.
        QVERIFY2(length >= mean - longestItem,
                 qPrintable(u"page %1: %2 against a mean of %3"_s.arg(p + 1).arg(length).arg(mean)));
    }
}

void tst_Pagination::biblePages()
{
    // Genesis spills over pages, Exodus is a single verse that starts mid-page, Leviticus follows.
    const QStringList names = catalogueBibleBooks();
    std::vector<Verse> verses;
    int n = 0;
    // v / 5 is 0 up to verse 4 and 1 from verse 5 on, so the references run 1:1 to 1:4 and then
    // 2:5 to 2:9. Genesis thus has no 2:1, which leaves that reference to Leviticus in the checks
    // below.
    for (int v = 1; v <= 9; ++v)
        verses.push_back({0, 1 + v / 5, v, verseText(n++)});
    verses.push_back({1, 1, 1, u"Exodus alone."_s});
    // This book begins at 2:1, which shows that a marker is set where the book changes and not
    // where a 1:1 is found.
    for (int v = 1; v <= 6; ++v)
        verses.push_back({2, 2, v, verseText(n++)});

    const std::vector<QString> pages = importers::composeBiblePages(verses, names, 5);
    QCOMPARE(int(pages.size()), 5);

    QStringList allLines;
    for (const QString& page : pages) {
        const QStringList lines = page.split(u'\n');
        // Holds for a page that continues a book as well, so the first line can be read as the
        // current book before any verse.
        QVERIFY2(lines.first().startsWith(u"--"_s), qPrintable(page));
        QString book = lines.first().mid(2);
        for (int i = 1; i < lines.size(); ++i) {
            if (lines[i].startsWith(u"--"_s)) {
                // A marker inside a page only stands right before a book's first verse.
                QVERIFY(i + 1 < lines.size());
                QVERIFY2(lines[i + 1].startsWith(u"1:1 "_s) || lines[i + 1].startsWith(u"2:1 "_s),
                         qPrintable(page));
                book = lines[i].mid(2);
            } else {
                // Tags the verse with the marker last seen. A verse that landed under the wrong
                // book then differs from the expected list, even if its own text is right.
                allLines << book + u'|' + lines[i];
            }
        }
    }
    // Every verse once, whole, under its own book, in order.
    QStringList expected;
    for (const Verse& v : verses)
        expected << names[v.book] + u'|' + u"%1:%2 %3"_s.arg(v.chapter).arg(v.verse).arg(v.text);
    QCOMPARE(allLines, expected);
    // Needs a page where two books begin below the top, with the single verse of Exodus closed in
    // by its own marker and the next.
    QVERIFY(std::any_of(pages.begin(), pages.end(), [](const QString& p) {
        return p.contains(u"\n--Exodus\n1:1 Exodus alone.\n--Leviticus\n2:1 "_s);
    }));
}

void tst_Pagination::bibleMarkersForAllBooks()
{
    const QStringList names = catalogueBibleBooks();
    QCOMPARE(names.size(), 66);
    std::vector<Verse> verses;
    int n = 0;
    for (int b = 0; b < 66; ++b) {
        for (int c = 1; c <= 3; ++c) {
            // Chapters have 4 to 8 verses, so the 66 books come to 1182 verses on 310 pages, a
            // little under four a page. Books therefore start at many different places on a page.
            for (int v = 1; v <= 4 + b % 5; ++v)
                verses.push_back({b, c, v, verseText(n++)});
        }
    }
    const std::vector<QString> pages = importers::composeBiblePages(verses, names, 310);
    QCOMPARE(int(pages.size()), 310);
    for (const QString& name : names) {
        const QString start = u"--"_s + name + u"\n1:1 "_s;
        QVERIFY2(std::any_of(pages.begin(), pages.end(), [&](const QString& p) { return p.contains(start); }),
                 qPrintable(name));
    }
    // "John" is also the start of "John I": the marker line still names exactly one book.
    static const QRegularExpression markerLine(u"^--(.*)$"_s, QRegularExpression::MultilineOption);
    // The pattern takes the rest of the marker line, so "--John I" is looked up as "John I" and a
    // name that was cut short or run together with other text is not found.
    for (const QString& page : pages) {
        auto it = markerLine.globalMatch(page);
        while (it.hasNext())
            QVERIFY2(names.contains(it.next().captured(1)), qPrintable(page.left(80)));
    }
}

void tst_Pagination::bookNames_data()
{
    QTest::addColumn<QString>("sword");
    QTest::addColumn<QString>("catalogue");
    QTest::newRow("plain") << u"Genesis"_s << u"Genesis"_s;
    QTest::newRow("numeral moves to the end") << u"I Samuel"_s << u"Samuel I"_s;
    QTest::newRow("two") << u"II Corinthians"_s << u"Corinthians II"_s;
    QTest::newRow("three") << u"III John"_s << u"John III"_s;
    QTest::newRow("several words") << u"Song of Solomon"_s << u"Song of Solomon"_s;
    QTest::newRow("Revelation") << u"Revelation of John"_s << u"Revelation"_s;
    QTest::newRow("a word starting with I stays") << u"Isaiah"_s << u"Isaiah"_s;
}

void tst_Pagination::bookNames()
{
    QFETCH(QString, sword);
    QFETCH(QString, catalogue);
    QCOMPARE(importers::catalogueBookName(sword), catalogue);
}

void tst_Pagination::swordNamesMatchCatalogue()
{
    const QStringList catalogue = catalogueBibleBooks();
    const QStringList sword = importers::swordCanonBookNames();
    QCOMPARE(sword.size(), 66);
    // Compared place by place, because the position in either list serves as the book number. The
    // same names in another order would put verses under the wrong books.
    for (int b = 0; b < 66; ++b)
        QCOMPARE(importers::catalogueBookName(sword[b]), catalogue[b]);
    // Positions count from 0, so 1 Corinthians, the 46th book, is 45. A book outside the 66, such
    // as Tobit, gives -1.
    QCOMPARE(importers::canonPosition(u"1Cor"_s), 45);
    QCOMPARE(importers::canonPosition(u"2Cor"_s), 46);
    QCOMPARE(importers::canonPosition(u"Tob"_s), -1);
}

void tst_Pagination::quranPages()
{
    // 114 surahs of 4 to 10 verses, scaled to fill the 686 pages of the real store.
    std::vector<Surah> surahs;
    int n = 0;
    for (int s = 1; s <= 114; ++s) {
        Surah surah;
        surah.number = s;
        surah.heading =
            importers::surahHeading(s, u"Name %1"_s.arg(s), u"Meaning"_s, u"\u0627\u0633\u0645"_s);
        // s % 7 adds 0 to 6 verses, which makes 795 in all for 686 pages. Most pages therefore
        // hold a single verse, and a heading has little room to drift away from its surah.
        for (int v = 0; v < 4 + s % 7; ++v)
            surah.verses.push_back(verseText(n++));
        surahs.push_back(surah);
    }
    const std::vector<QString> pages = importers::composeQuranPages(surahs, 686);
    QCOMPARE(int(pages.size()), 686);

    // Without a colon a heading cannot be mistaken for the "2:1. " that opens a verse line.
    QVERIFY(!surahs[1].heading.contains(u':'));
    QStringList verseLines;
    int headings = 0;
    for (const QString& page : pages) {
        const QStringList lines = page.split(u'\n');
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].startsWith(u"Surah "_s)) {
                ++headings;
                // Skips the six characters of "Surah " and takes what stands before the next
                // blank, so a line starting "Surah 12 " gives 12. Anything that is not a number
                // gives 0, which the range check stops before it is used as an index.
                const int s = lines[i].mid(6).section(u' ', 0, 0).toInt();
                QVERIFY(s >= 1 && s <= 114);
                QCOMPARE(lines[i], surahs[s - 1].heading);
                // The heading stands right before the surah's first verse, on the same page.
                QVERIFY(i + 1 < lines.size());
                QVERIFY2(lines[i + 1].startsWith(u"%1:1. "_s.arg(s)), qPrintable(page));
            } else if (!lines[i].isEmpty()) {
                // Empty lines are passed over as spacing; whatever else is not a heading has to
                // match the list of verses at the end.
                verseLines << lines[i];
            }
        }
    }
    QCOMPARE(headings, 114);
    QStringList expected;
    for (const Surah& s : surahs) {
        for (int v = 0; v < int(s.verses.size()); ++v)
            expected << u"%1:%2. %3"_s.arg(s.number).arg(v + 1).arg(s.verses[v]);
    }
    QCOMPARE(verseLines, expected);
}

// A removed note leaves one blank where two words would otherwise run together. No blank is added
// where one is there already, before punctuation, after an opening bracket or at either end of the
// text. Markup inside a note goes with it, while the markup around it stays.
void tst_Pagination::removeNotes_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("expected");
    QTest::newRow("note between two words")
        << u"<w>God</w><note placement=\"foot\">Elohim</note><w>created</w>"_s
        << u"<w>God</w> <w>created</w>"_s;
    QTest::newRow("note between bare words") << u"Yahweh<note>name</note>God"_s << u"Yahweh God"_s;
    QTest::newRow("note before punctuation") << u"<w>earth</w><note>x</note>."_s << u"<w>earth</w>."_s;
    QTest::newRow("note after a blank") << u"light <note>x</note><w>and</w>"_s << u"light <w>and</w>"_s;
    QTest::newRow("empty note element") << u"one<note n=\"a\"/>two"_s << u"one two"_s;
    QTest::newRow("notes with markup inside")
        << u"a<note><reference>1:1 </reference>b <hi>c</hi></note>d<note>e</note>"_s << u"a d"_s;
    QTest::newRow("note between quotation elements")
        << u"<w>Peter</w>,</q><note>x</note><q who=\"Jesus\"><w>and</w>"_s
        << u"<w>Peter</w>,</q> <q who=\"Jesus\"><w>and</w>"_s;
    QTest::newRow("note after an opening bracket") << u"(<note>x</note>word)"_s << u"(word)"_s;
    QTest::newRow("note at the very start") << u"<note>x</note>Word"_s << u"Word"_s;
    QTest::newRow("no notes") << u"<w>In</w> <w>the</w>"_s << u"<w>In</w> <w>the</w>"_s;
}

void tst_Pagination::removeNotes()
{
    QFETCH(QString, raw);
    QFETCH(QString, expected);
    QCOMPARE(importers::removeNotes(raw), expected);
}

QTEST_GUILESS_MAIN(tst_Pagination)
#include "tst_pagination.moc"
