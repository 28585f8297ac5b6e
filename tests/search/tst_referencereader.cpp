/*
 * Checks the two halves of looking up a typed reference: reading the text into kind, book,
 * chapter, verse and range end, and then finding that place in a list of page texts. Most finder
 * rows pass through the reader first, so they begin by checking that it gave no message. The
 * fixture's verses carry a tag naming themselves, such as "[John 3:16]", which lets a row tell
 * where the verse lies without using the finder. Verse searches run twice, over pages with indexed
 * markers and without, and must agree. The catalogue of book names has to be filled before the
 * rows run.
 */
#include "LibraryFixture.h"
#include "ReferenceReader.h"
#include "modMain.h"

#include <QTest>

using namespace Qt::StringLiterals;
using search::Reference;

// Typed references read into their parts, and the verse found from the page markers.
class TestReferenceReader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void readsWhatAReaderTypes_data();
    void readsWhatAReaderTypes();
    void unknownAndUnclearBooks_data();
    void unknownAndUnclearBooks();
    void everyCatalogueNameIsItsOwnBook();

    void versesOnTheFixturePages_data();
    void versesOnTheFixturePages();
    void missingPartsAreNamed_data();
    void missingPartsAreNamed();
    void aBookIsReadOnlyBetweenItsMarkers_data();
    void aBookIsReadOnlyBetweenItsMarkers();
    void pageNumbers();

    void oneChapterBooksByTheirVerse_data();
    void oneChapterBooksByTheirVerse();
    void rangesAreRead_data();
    void rangesAreRead();
    void aRangeIsMarkedOnItsPage_data();
    void aRangeIsMarkedOnItsPage();
};

namespace {
using K = Reference::Kind;

// Leaves the marker list empty and the last field false, which is the unindexed form of a page.
std::vector<search::PageText> asPageTexts(const std::vector<fixture::Page>& pages)
{
    std::vector<search::PageText> out;
    for (const fixture::Page& p : pages)
        out.push_back({p.index, p.text, {}, false});
    return out;
}

// Takes the pages by value, so the caller's list stays unindexed and the two forms can be
// compared.
std::vector<search::PageText> indexed(std::vector<search::PageText> pages)
{
    search::IndexMarkers(pages);
    return pages;
}

// The same answer whether the pages' markers are indexed or read from the text.
search::Finding findVerse(const std::vector<search::PageText>& pages, const Reference& r)
{
    const auto find = [&r](const std::vector<search::PageText>& p) {
        // A Qur'an reference has no book, so its surah travels in the chapter field.
        return r.kind == Reference::Kind::Quran ? search::FindQuranVerse(p, r.chapter, r.verse)
                                                : search::FindBibleVerse(p, r.book, r.chapter, r.verse);
    };
    const search::Finding plain = find(pages);
    const search::Finding quick = find(indexed(pages));
    if (plain.page != quick.page || plain.position != quick.position || plain.message != quick.message)
        qWarning("indexed pages give page %d (%s), unindexed %d (%s)", quick.page, qPrintable(quick.message),
                 plain.page, qPrintable(plain.message));
    // Page -2 differs from the -1 that a row expects for a verse not found. A disagreement between
    // the two searches therefore cannot pass as an ordinary miss.
    return plain.page == quick.page && plain.message == quick.message ? plain
                                                                      : search::Finding{-2, -1, 0, {}};
}

// Compares with the catalogue directly instead of calling search::FindBook, so the rows on markers
// do not depend on how typed names are resolved. Gives -1 for a name that is not there.
int bookAt(const QString& name)
{
    for (int b = 0; b < 66; ++b)
        if (modMain::BookList[b][modMain::BibleCollection] == name)
            return b;
    return -1;
}
} // namespace

void TestReferenceReader::initTestCase()
{
    // Both bookAt and the test over the catalogue's names read BookList, so it must be filled
    // before them.
    modMain::InitCatalogue();
}

void TestReferenceReader::readsWhatAReaderTypes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("book");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("verse");
    QTest::addColumn<int>("page");
    // The page column is 0 here because the test does not compare it for a Bible reference.
    const auto bible = [](const char* row, const QString& typed, const QString& book, int c, int v) {
        QTest::newRow(row) << typed << int(K::Bible) << book << c << v << 0;
    };
    bible("full name", u"John 3:16"_s, u"John"_s, 3, 16);
    bible("short form", u"jn 3:16"_s, u"John"_s, 3, 16);
    bible("dot between", u"Jn 3.16"_s, u"John"_s, 3, 16);
    bible("numeral before, short", u"1 Cor 13:4"_s, u"Corinthians I"_s, 13, 4);
    bible("numeral joined", u"1co 13:4"_s, u"Corinthians I"_s, 13, 4);
    // A chapter without a verse reads as its verse 1, here 13:1.
    bible("roman numeral, chapter alone", u"I Corinthians 13"_s, u"Corinthians I"_s, 13, 1);
    bible("catalogue's own form", u"Corinthians II 5:17"_s, u"Corinthians II"_s, 5, 17);
    bible("chapter alone", u"Ps 23"_s, u"Psalms"_s, 23, 1);
    bible("first word of a long name", u"Song 2:1"_s, u"Song of Solomon"_s, 2, 1);
    bible("letter case and blanks", u"  SONG   of  solomon 2 : 1 "_s, u"Song of Solomon"_s, 2, 1);
    // The numeral decides the book: without it the same name and numbers would be the gospel.
    bible("John's letters are not his gospel", u"1 John 4:8"_s, u"John I"_s, 4, 8);
    bible("third letter", u"3 Jn 1:2"_s, u"John III"_s, 1, 2);
    bible("numeral in words", u"Second Kings 2:11"_s, u"Kings II"_s, 2, 11);
    // "Phil" begins both Philippians and Philemon, and "jud" below begins both Judges and Jude.
    // These short forms have one fixed meaning instead of being refused as unclear.
    bible("Phil is Philippians", u"Phil 4:13"_s, u"Philippians"_s, 4, 13);
    bible("Philemon's own short form", u"Phlm 1:6"_s, u"Philemon"_s, 1, 6);
    bible("jud is Jude, not Judges", u"jud 1:3"_s, u"Jude"_s, 1, 3);
    bible("prefix of one name only", u"Rev 21:4"_s, u"Revelation"_s, 21, 4);
    // Only the start is compared here; the end of a range has its own rows further down.
    bible("a range reads as its first verse", u"John 3:16-18"_s, u"John"_s, 3, 16);
    bible("comma between", u"Gen 1,3"_s, u"Genesis"_s, 1, 3);

    const auto quran = [](const char* row, const QString& typed, int s, int v) {
        QTest::newRow(row) << typed << int(K::Quran) << QString() << s << v << 0;
    };
    // Two numbers without any book name are taken as surah and verse.
    quran("surah and verse", u"2:255"_s, 2, 255);
    quran("last surah", u"114:6"_s, 114, 6);
    quran("Q before", u"Q 2:255"_s, 2, 255);
    quran("Q joined", u"q2:255"_s, 2, 255);
    quran("the name", u"Qur'\u00e1n 2:255"_s, 2, 255);
    quran("surah alone", u"Surah 36"_s, 36, 1);
    quran("a typographic apostrophe", u"Qur\u2019an 1:1"_s, 1, 1);

    // For a page the chapter and verse columns are fillers, as the test compares just the page
    // number.
    QTest::newRow("page") << u"page 57"_s << int(K::Page) << QString() << 0 << 0 << 57;
    QTest::newRow("p joined") << u"p57"_s << int(K::Page) << QString() << 0 << 0 << 57;
    QTest::newRow("p. and letter case") << u"P. 12"_s << int(K::Page) << QString() << 0 << 0 << 12;
}

void TestReferenceReader::readsWhatAReaderTypes()
{
    QFETCH(QString, typed);
    QFETCH(int, kind);
    QFETCH(QString, book);
    QFETCH(int, chapter);
    QFETCH(int, verse);
    QFETCH(int, page);
    const Reference r = search::ReadReference(typed);
    QVERIFY2(r.message.isEmpty(), qPrintable(r.message));
    QCOMPARE(int(r.kind), kind);
    // Compared for each kind: a Qur'an or page reference must hold a book value whose name is
    // empty.
    QCOMPARE(search::BookName(r.book), book);
    if (kind == int(K::Page)) {
        QCOMPARE(r.page, page);
    } else {
        QCOMPARE(r.chapter, chapter);
        QCOMPARE(r.verse, verse);
    }
}

void TestReferenceReader::unknownAndUnclearBooks_data()
{
    // The message column holds the beginning of the expected text, so a row can leave out the
    // suggestions or examples that follow.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("no such book") << u"Hezekiah 1:1"_s
                                  << u"There is no book \"Hezekiah\" in the Bible. The nearest names are "_s;
    QTest::newRow("a misspelling") << u"Jhon 3:16"_s << u"There is no book \"Jhon\" in the Bible."_s;
    // The list names John once and leaves his letters out, which need a numeral to be meant.
    QTest::newRow("several books begin so")
        << u"Jo 3:16"_s << u"\"Jo\" could be Joshua, Job, Joel, Jonah or John: type more of the name."_s;
    QTest::newRow("numbered book without its numeral")
        << u"Samuel 3:1"_s << u"\"Samuel\" could be 1 Samuel or 2 Samuel: type more of the name."_s;
    // A numeral before and another after the name contradict each other, so the name is reported
    // as typed.
    QTest::newRow("two numerals") << u"1 Kings II 1:1"_s
                                  << u"There is no book \"1 Kings II\" in the Bible."_s;
    QTest::newRow("no number") << u"hello"_s << u"\"hello\" is not a reference."_s;
    QTest::newRow("nothing") << u"   "_s << u"Type a Bible reference such as"_s;
    // The number does not fit a 32-bit int, whose largest value is 2147483647. It must be refused
    // with a message of its own, not wrapped into some other chapter.
    QTest::newRow("number beyond any chapter")
        << u"John 99999999999:1"_s << u"The number 99999999999 is too large"_s;
}

void TestReferenceReader::unknownAndUnclearBooks()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    const Reference r = search::ReadReference(typed);
    QCOMPARE(int(r.kind), int(K::Invalid));
    QVERIFY2(r.message.startsWith(message), qPrintable(r.message));
}

void TestReferenceReader::everyCatalogueNameIsItsOwnBook()
{
    // The nearest names of a misspelt book are real names, the intended one first.
    for (int b = 0; b < 66; ++b) {
        const QString name = modMain::BookList[b][modMain::BibleCollection];
        // A full name must win over longer names that begin with it: "John" is the gospel although
        // "John I" starts the same way.
        QCOMPARE(search::FindBook(name), b);
        QCOMPARE(search::FindBook(name.toUpper()), b);
    }
    QCOMPARE(search::NearestBooks(u"Genisis"_s).value(0), u"Genesis"_s);
    QCOMPARE(search::NearestBooks(u"Jhon"_s).value(0), u"John"_s);
    QCOMPARE(search::NearestBooks(u"Revalation"_s).value(0), u"Revelation"_s);
    // Ezekiel has to be among the suggestions, but its place in the list is left open.
    QVERIFY(search::NearestBooks(u"Hezekiah"_s).contains(u"Ezekiel"_s));
    // Even a name that resembles nothing gets as many suggestions as were asked for.
    QCOMPARE(search::NearestBooks(u"xyz"_s, 3).size(), 3);
}

void TestReferenceReader::versesOnTheFixturePages_data()
{
    QTest::addColumn<QString>("typed");
    // The tag uses the catalogue's name of the book, not the typed form: "1 Cor 13:4" is looked
    // for as "[Corinthians I 13:4]".
    QTest::addColumn<QString>("tag"); // the verse's own tag in its text
    QTest::newRow("a book that begins inside a page") << u"John 1:1"_s << u"[John 1:1]"_s;
    QTest::newRow("the long chapter") << u"John 3:16"_s << u"[John 3:16]"_s;
    QTest::newRow("the last verse of a book") << u"John 21:4"_s << u"[John 21:4]"_s;
    QTest::newRow("first book, first verse") << u"Gen 1:1"_s << u"[Genesis 1:1]"_s;
    QTest::newRow("chapter alone") << u"Ps 23"_s << u"[Psalms 23:1]"_s;
    QTest::newRow("numbered") << u"1 Cor 13:4"_s << u"[Corinthians I 13:4]"_s;
    QTest::newRow("one chapter book") << u"Jude 1:25"_s << u"[Jude 1:25]"_s;
    QTest::newRow("letter of John") << u"1 Jn 5:3"_s << u"[John I 5:3]"_s;
    QTest::newRow("last book") << u"Rev 22:3"_s << u"[Revelation 22:3]"_s;
    QTest::newRow("Qur'an") << u"2:255"_s << u"[Q 2:255]"_s;
    QTest::newRow("Qur'an, first verse") << u"1:1"_s << u"[Q 1:1]"_s;
    QTest::newRow("Qur'an, last verse") << u"114:6"_s << u"[Q 114:6]"_s;
    QTest::newRow("Qur'an, surah alone") << u"Q 36"_s << u"[Q 36:1]"_s;
}

void TestReferenceReader::versesOnTheFixturePages()
{
    QFETCH(QString, typed);
    QFETCH(QString, tag);
    const Reference r = search::ReadReference(typed);
    QVERIFY2(r.message.isEmpty(), qPrintable(r.message));
    const bool quran = r.kind == K::Quran;
    const std::vector<fixture::Page> pages = quran ? fixture::QuranPages() : fixture::BiblePages();
    const search::Finding f = findVerse(asPageTexts(pages), r);
    QVERIFY2(f.found(), qPrintable(f.message));
    // The expected page comes from searching the fixture's text for the tag, so it does not rest
    // on the code under test.
    QCOMPARE(f.page, fixture::PageHolding(pages, tag));
    // The marker found is the line's start, right before the tag.
    const QString& text = pages[std::size_t(f.page - 1)].text;
    const QString marker = u"%1:%2"_s.arg(r.chapter).arg(r.verse);
    QCOMPARE(text.mid(f.position, f.length), marker);
    QVERIFY(f.position == 0 || text[f.position - 1] == u'\n');
    // One character separates marker and tag in a Bible line and two in a Qur'an line. For "3:16
    // [John 3:16]" the marker is 4 long, so the tag begins 5 characters after the marker's start.
    QCOMPARE(text.mid(f.position + f.length + (quran ? 2 : 1), tag.size()), tag);
}

void TestReferenceReader::missingPartsAreNamed_data()
{
    // These references are well formed, so the reader accepts them and the refusal must come from
    // the finder.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("chapter beyond a one-chapter book")
        << u"Jude 2:1"_s << u"Jude has no chapter 2; it has 1 chapter."_s;
    QTest::newRow("chapter beyond the last")
        << u"John 22:1"_s << u"John has no chapter 22; it has 21 chapters."_s;
    QTest::newRow("verse beyond the chapter")
        << u"John 3:37"_s << u"John 3 has no verse 37; the chapter has 36 verses."_s;
    // The counts in the messages are those of the fixture's pages: it holds three chapters of
    // Genesis, and so the message says 3.
    QTest::newRow("chapter 0") << u"Gen 0:1"_s << u"Genesis has no chapter 0; it has 3 chapters."_s;
    QTest::newRow("book not in the store")
        << u"Exodus 1:1"_s << u"Exodus is not in the Bible's store: no page holds its marker \"--Exodus\"."_s;
    QTest::newRow("surah beyond the last")
        << u"115:1"_s << u"The Qur'\u00e1n has no surah 115; it has 114 surahs."_s;
    QTest::newRow("verse beyond the surah") << u"114:7"_s << u"Surah 114 has no verse 7; it has 6 verses."_s;
}

void TestReferenceReader::missingPartsAreNamed()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    const Reference r = search::ReadReference(typed);
    QVERIFY2(r.message.isEmpty(), qPrintable(r.message));
    const search::Finding f =
        findVerse(asPageTexts(r.kind == K::Quran ? fixture::QuranPages() : fixture::BiblePages()), r);
    // The message is compared whole, so singular and plural forms such as "1 chapter" and "21
    // chapters" are checked too.
    QVERIFY(!f.found());
    QCOMPARE(f.message, message);
}

void TestReferenceReader::aBookIsReadOnlyBetweenItsMarkers_data()
{
    // Pages where a book shares a page with the one before or after it: the verse lines of the
    // other book, and a marker only inside a line, are not the book's.
    QTest::addColumn<QString>("book");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("verse");
    QTest::addColumn<int>("page"); // -1: not found
    QTest::addColumn<QString>("message");
    // Lines with 24:1 and 24:3 do exist, but they stand under Luke's marker. The \"--John\" on
    // page 1 lies within a line and opens no book.
    QTest::newRow("the book before on its first page")
        << u"John"_s << 24 << 1 << -1 << u"John has no chapter 24; it has 2 chapters."_s;
    // The 3:1 on page 3 comes after the marker of Acts, and the one on page 4 belongs to John I.
    // John keeps chapter 1 from page 2 and chapter 2 from page 3.
    QTest::newRow("the book after on its last page")
        << u"John"_s << 3 << 1 << -1 << u"John has no chapter 3; it has 2 chapters."_s;
    QTest::newRow("found after the marker") << u"John"_s << 1 << 1 << 2 << QString();
    QTest::newRow("its own verse on the shared last page") << u"John"_s << 2 << 2 << 3 << QString();
    QTest::newRow("the next book from its marker on") << u"Acts"_s << 1 << 1 << 3 << QString();
    // "--John I" begins with "--John", so a marker must be compared to the end of its line.
    QTest::newRow("a longer name is another book") << u"John I"_s << 1 << 1 << 4 << QString();
}

void TestReferenceReader::aBookIsReadOnlyBetweenItsMarkers()
{
    QFETCH(QString, book);
    QFETCH(int, chapter);
    QFETCH(int, verse);
    QFETCH(int, page);
    QFETCH(QString, message);
    const std::vector<search::PageText> pages = {
        {1, u"--Luke\n24:1 Luke's. See --John in a line.\n24:2 Luke's."_s, {}, false},
        {2, u"--Luke\n24:3 Luke's.\n--John\n1:1 John's.\n1:2 John's."_s, {}, false},
        {3, u"--John\n2:1 John's.\n2:2 John's.\n--Acts\n1:1 Acts'.\n3:1 Acts'."_s, {}, false},
        {4, u"--John I\n1:1 His letter.\n3:1 His letter."_s, {}, false},
    };
    // Page 2 lists both of its markers in the order of the text, while page 1 lists Luke alone
    // despite the "--John" inside its line.
    QCOMPARE(indexed(pages)[1].markers, (QStringList{u"Luke"_s, u"John"_s}));
    QCOMPARE(indexed(pages)[0].markers, QStringList{u"Luke"_s});
    // Filled in by hand, which keeps typed names and their reading out of this test.
    Reference r;
    r.kind = K::Bible;
    r.book = bookAt(book);
    r.chapter = chapter;
    r.verse = verse;
    const search::Finding f = findVerse(pages, r);
    QCOMPARE(f.page, page);
    QCOMPARE(f.message, message);
}

void TestReferenceReader::pageNumbers()
{
    std::vector<search::PageText> pages;
    // The gaps tell a search by page number from one by position: page 57 is the third entry.
    for (const int n : {1, 2, 57, 201})
        pages.push_back({n, QString(), {}, false});
    QCOMPARE(search::FindPageNumber(pages, 57, u"The Zenthar"_s).page, 57);
    QCOMPARE(search::FindPageNumber(pages, 1, u"The Zenthar"_s).page, 1);
    const search::Finding missing = search::FindPageNumber(pages, 9999, u"The Zenthar"_s);
    QVERIFY(!missing.found());
    QCOMPARE(missing.message, u"The Zenthar has no page 9999; its pages run from 1 to 201."_s);
    // Page 3 lies between the first and the last number but is not held, and gets the same message
    // as a number beyond the end.
    QCOMPARE(search::FindPageNumber(pages, 3, u"The Zenthar"_s).message,
             u"The Zenthar has no page 3; its pages run from 1 to 201."_s);
    // Without pages there is no first or last number to report, so the message has a form of its
    // own.
    QCOMPARE(search::FindPageNumber({}, 1, u"Quorvale"_s).message, u"Quorvale has no pages."_s);
}

void TestReferenceReader::oneChapterBooksByTheirVerse_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("book");
    QTest::addColumn<int>("verse");
    // A lone number after the name of a one-chapter book is its verse: "Jude 25" becomes chapter
    // 1, verse 25.
    QTest::newRow("Jude, its last verse") << u"Jude 25"_s << u"Jude"_s << 25;
    QTest::newRow("Obadiah, short form") << u"Obad 3"_s << u"Obadiah"_s << 3;
    QTest::newRow("Philemon") << u"Philemon 6"_s << u"Philemon"_s << 6;
    QTest::newRow("third letter of John") << u"3 John 14"_s << u"John III"_s << 14;
    QTest::newRow("second letter of John") << u"2 John 5"_s << u"John II"_s << 5;
    QTest::newRow("verse 1 alone") << u"Jude 1"_s << u"Jude"_s << 1;
    QTest::newRow("chapter and verse still read as typed") << u"Jude 1:25"_s << u"Jude"_s << 25;
}

void TestReferenceReader::oneChapterBooksByTheirVerse()
{
    QFETCH(QString, typed);
    QFETCH(QString, book);
    QFETCH(int, verse);
    const Reference r = search::ReadReference(typed);
    QVERIFY2(r.message.isEmpty(), qPrintable(r.message));
    QCOMPARE(int(r.kind), int(K::Bible));
    QCOMPARE(search::BookName(r.book), book);
    QCOMPARE(r.chapter, 1);
    QCOMPARE(r.verse, verse);
    QVERIFY(!r.isRange());
    // A book of many chapters keeps reading a lone number as its chapter.
    QCOMPARE(search::ReadReference(u"John 5"_s).chapter, 5);
    // A typed chapter is kept even where the book has no such chapter. The reader does not correct
    // it, and the finder is the one to report it.
    QCOMPARE(search::ReadReference(u"Jude 2:1"_s).chapter, 2);
}

void TestReferenceReader::rangesAreRead_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("verse");
    // An end chapter of 0 means that there is no range. An end verse of 0 beside a real end
    // chapter means up to the end of that chapter.
    QTest::addColumn<int>("endChapter");
    QTest::addColumn<int>("endVerse");
    QTest::addColumn<QString>("shown"); // as DescribeReference gives it; "" for a refusal
    QTest::newRow("verses of one chapter") << u"John 3:16-18"_s << 3 << 16 << 3 << 18 << u"John 3:16-18"_s;
    QTest::newRow("en dash and blanks")
        << u"John 3:16 \u2013 18"_s << 3 << 16 << 3 << 18 << u"John 3:16-18"_s;
    QTest::newRow("across chapters") << u"John 3:35-4:2"_s << 3 << 35 << 4 << 2 << u"John 3:35-4:2"_s;
    // The start gets verse 1 and the end verse 0, so "Ps 23-24" runs from 23:1 through the whole
    // of 24.
    QTest::newRow("whole chapters") << u"Ps 23-24"_s << 23 << 1 << 24 << 0 << u"Psalms 23:1-24"_s;
    QTest::newRow("one-chapter book, verses") << u"Jude 24-25"_s << 1 << 24 << 1 << 25 << u"Jude 1:24-25"_s;
    QTest::newRow("Qur'an verses") << u"2:255-257"_s << 2 << 255 << 2 << 257 << u"Qur'\u00e1n 2:255-257"_s;
    // Start and end are the same verse, so the end fields go back to 0 and the description shows
    // no dash.
    QTest::newRow("a range of one verse is that verse")
        << u"John 3:16-16"_s << 3 << 16 << 0 << 0 << u"John 3:16"_s;
    // The four numbers are fillers in the two refused rows: the test returns before comparing
    // them.
    QTest::newRow("ends before it begins") << u"John 3:18-16"_s << 0 << 0 << 0 << 0 << QString();
    QTest::newRow("ends in an earlier chapter") << u"John 4:1-3:2"_s << 0 << 0 << 0 << 0 << QString();
}

void TestReferenceReader::rangesAreRead()
{
    QFETCH(QString, typed);
    QFETCH(int, chapter);
    QFETCH(int, verse);
    QFETCH(int, endChapter);
    QFETCH(int, endVerse);
    QFETCH(QString, shown);
    const Reference r = search::ReadReference(typed);
    if (shown.isEmpty()) {
        QCOMPARE(int(r.kind), int(K::Invalid));
        // The message quotes the text as it was typed, not the tidied form of the reference.
        QCOMPARE(r.message, u"The range \"%1\" ends before it begins."_s.arg(typed));
        return;
    }
    QVERIFY2(r.message.isEmpty(), qPrintable(r.message));
    QCOMPARE(r.chapter, chapter);
    QCOMPARE(r.verse, verse);
    QCOMPARE(r.endChapter, endChapter);
    QCOMPARE(r.endVerse, endVerse);
    QCOMPARE(search::DescribeReference(r), shown);
}

void TestReferenceReader::aRangeIsMarkedOnItsPage_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("marked"); // the tags after the markers, in order
    // A page of its own gives a row verses beyond the range, or a second book, right beside the
    // marked ones.
    QTest::addColumn<QString>("page");       // a page of its own; "" for the fixture's
    QTest::newRow("one verse") << u"John 3:16"_s << QStringList{u"[John 3:16]"_s} << QString();
    QTest::newRow("three verses") << u"John 3:16-18"_s
                                  << QStringList{u"[John 3:16]"_s, u"[John 3:17]"_s, u"[John 3:18]"_s}
                                  << QString();
    // The range ends at 114:6, the last verse the fixture holds.
    QTest::newRow("Qur'an") << u"114:5-6"_s << QStringList{u"[Q 114:5]"_s, u"[Q 114:6]"_s} << QString();
    // Verse 30 does not exist, so marking runs on to the book's end and must stop at the next
    // marker: Revelation's 1:1 stays unmarked.
    QTest::newRow("to the end of a one-chapter book, not into the next")
        << u"Jude 24-30"_s << QStringList{u"[Jude 1:24]"_s, u"[Jude 1:25]"_s}
        << u"--Jude\n1:24 [Jude 1:24] Now.\n1:25 [Jude 1:25] To the only.\n--Revelation\n1:1 [Revelation 1:1]"_s;
    // The end is compared by chapter and verse together: 4:1 is marked although its verse number
    // is below that of 3:2, and 4:2 is left out. The empty line between the chapters does not end
    // the range.
    QTest::newRow("across chapters, stopping after its end")
        << u"John 3:2-4:1"_s << QStringList{u"[John 3:2]"_s, u"[John 4:1]"_s}
        << u"--John\n3:1 [John 3:1] a\n3:2 [John 3:2] b\n\n4:1 [John 4:1] c\n4:2 [John 4:2] d"_s;
    // Unlike a verse repeated as its own end, a repeated chapter stays a range and takes in its
    // verses, but not 24:1.
    QTest::newRow("a whole chapter")
        << u"Ps 23-23"_s << QStringList{u"[Psalms 23:1]"_s, u"[Psalms 23:2]"_s}
        << u"--Psalms\n23:1 [Psalms 23:1] a\n23:2 [Psalms 23:2] b\n24:1 [Psalms 24:1]"_s;
}

void TestReferenceReader::aRangeIsMarkedOnItsPage()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, marked);
    QFETCH(QString, page);
    const Reference r = search::ReadReference(typed);
    QVERIFY2(r.message.isEmpty(), qPrintable(r.message));
    const bool quran = r.kind == K::Quran;
    // A row's own page is numbered 1, so the lookup by page number minus one fits it as well as
    // the fixture's pages.
    const std::vector<fixture::Page> pages = !page.isEmpty()
                                                 ? std::vector<fixture::Page>{{1, page, QVariant()}}
                                             : quran ? fixture::QuranPages()
                                                     : fixture::BiblePages();
    const search::Finding f = findVerse(asPageTexts(pages), r);
    QVERIFY2(f.found(), qPrintable(f.message));
    const QString& text = pages[std::size_t(f.page - 1)].text;
    // The fixture's range lies on one page: every verse of it is marked, and nothing more.
    for (const QString& tag : marked)
        QVERIFY2(text.contains(tag), qPrintable(tag));
    // The marks are positions within this one text, so it has to be the text of the page that the
    // finding names.
    const std::vector<search::Mark> marks = search::RangeMarks(r, text, f);
    QStringList tags;
    for (const search::Mark& m : marks) {
        QVERIFY(m.position == 0 || text[m.position - 1] == u'\n');
        // Steps over the marker and the characters after it to the tag's opening bracket; the
        // final + 1 below takes in the closing one. A mark with a wrong position or length yields
        // a different string and fails the comparison.
        const qsizetype open = m.position + m.length + (quran ? 2 : 1);
        tags << text.mid(open, text.indexOf(u']', open) - open + 1);
    }
    // Comparing the whole list checks the order as well, and that no verse outside the range is
    // marked.
    QCOMPARE(tags, marked);
}

// With an application: the English forms of the counted messages are installed with it.
QTEST_GUILESS_MAIN(TestReferenceReader)
#include "tst_referencereader.moc"
