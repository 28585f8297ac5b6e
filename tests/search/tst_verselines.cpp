// SPDX-License-Identifier: GPL-2.0-or-later
// One reading of a page's verse lines: pages an import can write (a blank after the book's
// marker, a tab after a verse number, CR LF line ends) give the same references in every feature
// that names a verse: the notes export, copy with reference, a bookmark's name, Found Verses and
// Go To with its ranges.

#include "Bookmarks.h"
#include "CopyReference.h"
#include "FoundVerses.h"
#include "NotesExport.h"
#include "ReferenceReader.h"
#include "VerseLines.h"
#include "modMain.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestVerseLines : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { modMain::InitCatalogue(); }
    void everyFeatureReadsThePageAlike_data();
    void everyFeatureReadsThePageAlike();
    void booksAsReadersWriteThem_data();
    void booksAsReadersWriteThem();
};

void TestVerseLines::everyFeatureReadsThePageAlike_data()
{
    QTest::addColumn<int>("collection");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("typed");      // a Go To range over the page's verses
    QTest::addColumn<QStringList>("verses"); // each verse's reference | its words
    QTest::addColumn<QString>("range");      // the notes export's label of the page
    QTest::addColumn<QString>("copied");     // copy with reference of a selection over both verses
    QTest::addColumn<QString>("bookmark");   // a new bookmark's name

    const int bible = modMain::BibleCollection;
    const QStringList john{u"John 3:16|For God so loved the world"_s,
                           u"John 3:17|For God sent not his Son"_s};
    QTest::newRow("plain page") << bible
                                << u"--John\n3:16 For God so loved the world\n3:17 For God sent not his Son"_s
                                << u"John 3:16-17"_s << john << u"John 3:16\u20133:17"_s
                                << u"John 3:16\u201317"_s << u"John 3:16"_s;
    QTest::newRow("a blank after the book")
        << bible << u"--John \n3:16 For God so loved the world\n3:17 For God sent not his Son\n"_s
        << u"John 3:16-17"_s << john << u"John 3:16\u20133:17"_s << u"John 3:16\u201317"_s << u"John 3:16"_s;
    QTest::newRow("a tab after the verse number")
        << bible << u"--John\n3:16\tFor God so loved the world\n3:17\tFor God sent not his Son"_s
        << u"John 3:16-17"_s << john << u"John 3:16\u20133:17"_s << u"John 3:16\u201317"_s << u"John 3:16"_s;
    QTest::newRow("CR LF line ends")
        << bible << u"--John\r\n3:16 For God so loved the world\r\n3:17 For God sent not his Son\r\n"_s
        << u"John 3:16-17"_s << john << u"John 3:16\u20133:17"_s << u"John 3:16\u201317"_s << u"John 3:16"_s;
    QTest::newRow("all three at once")
        << bible << u"-- John \t\r\n3:16\tFor God so loved the world\r\n3:17 \tFor God sent not his Son\r\n"_s
        << u"John 3:16-17"_s << john << u"John 3:16\u20133:17"_s << u"John 3:16\u201317"_s << u"John 3:16"_s;
    // The store's "Corinthians II" as readers write it, in every feature; Go To reads both.
    const QStringList cor{u"2 Corinthians 8:7|Therefore, as ye abound in every thing"_s,
                          u"2 Corinthians 8:8|I speak not by commandment"_s};
    QTest::newRow("a numbered book")
        << bible
        << u"--Corinthians II\n8:7 Therefore, as ye abound in every thing\n8:8 I speak not by commandment"_s
        << u"2 Cor 8:7-8"_s << cor << u"2 Corinthians 8:7\u20138:8"_s << u"2 Corinthians 8:7\u20138"_s
        << u"2 Corinthians 8:7"_s;
    QTest::newRow("a numbered book, typed as the store writes it")
        << bible
        << u"--Corinthians II\n8:7 Therefore, as ye abound in every thing\n8:8 I speak not by commandment"_s
        << u"Corinthians II 8:7-8"_s << cor << u"2 Corinthians 8:7\u20138:8"_s
        << u"2 Corinthians 8:7\u20138"_s << u"2 Corinthians 8:7"_s;
    QTest::newRow("Qur'an, CR LF line ends")
        << modMain::QuranCollection
        << u"Surah 2\r\n2:255. Allah - there is no deity\r\n2:256.\tThere shall be no compulsion\r\n"_s
        << u"2:255-256"_s
        << QStringList{u"2:255|Allah - there is no deity"_s, u"2:256|There shall be no compulsion"_s}
        << u"2:255\u20132:256"_s << u"Qur'\u00e1n 2:255\u2013256"_s << u"2:255"_s;
}

void TestVerseLines::everyFeatureReadsThePageAlike()
{
    QFETCH(int, collection);
    QFETCH(QString, page);
    QFETCH(QString, typed);
    QFETCH(QStringList, verses);
    QFETCH(QString, range);
    QFETCH(QString, copied);
    QFETCH(QString, bookmark);
    const QString first = verses.first().section(u'|', 0, 0);
    const QString lastWords = verses.last().section(u'|', 1);

    // The reader itself: the two verse lines, their numbers where the page has them.
    const std::vector<modMain::PageLine> lines = modMain::PageVerseLines(collection, page);
    QCOMPARE(int(lines.size()), 2);
    QStringList names;
    for (const modMain::PageLine& l : lines) {
        names << modMain::VerseName(l);
        QCOMPARE(page.mid(l.start, l.numberLength), u"%1:%2"_s.arg(l.chapter).arg(l.verse));
    }
    QCOMPARE(names.first(), first);

    // The notes export.
    QCOMPARE(viewer::FirstVerseReference(collection, page), first);
    QCOMPARE(viewer::PageVerseRange(collection, page), range);
    // Copy with reference: inside the first verse, and from it into the last one's words.
    const int at = int(page.indexOf(verses.first().section(u'|', 1).section(u' ', 1, 1)));
    QCOMPARE(viewer::SelectionReference(collection, page, at, at + 2),
             u"%1%2"_s.arg(collection == modMain::QuranCollection ? u"Qur'\u00e1n "_s : QString(), first));
    const int end = int(page.indexOf(lastWords) + lastWords.size());
    QCOMPARE(viewer::SelectionReference(collection, page, at, end), copied);
    // A bookmark of the page.
    QCOMPARE(viewer::DefaultBookmarkName(collection, 7, page), bookmark);

    // Found Verses: each verse named alike, its words without the number, the tab or the CR.
    QStringList split;
    for (const search::Verse& v : search::SplitVerses(page, collection, 7))
        split << v.reference + u'|' + search::VerseText(search::FoundVerse{7, page, v, true});
    QCOMPARE(split, verses);
    // ... and the verse that holds a word found on the page.
    std::array<QString, modMain::QueryWordCount> words;
    words[0] = lastWords.section(u' ', -1);
    const search::VerseQuery query(
        u"SELECT holytext,index FROM holytext WHERE holytext like \"*%1*\""_s.arg(words[0]), false, words);
    search::FoundVerseList found;
    query.addPage(found, page, collection, 7);
    QCOMPARE(found.verses, 1);
    QCOMPARE(found.rows.front().verse.reference, verses.last().section(u'|', 0, 0));

    // Go To: the first verse, and the range marked on its page; on pages read as they are and on
    // pages whose marker lines were noted first, as the window holds them.
    const search::Reference r = search::ReadReference(typed);
    QVERIFY2(r.message.isEmpty(), qPrintable(r.message));
    for (const bool noted : {false, true}) {
        std::vector<search::PageText> pages{{7, page, {}, false}};
        if (noted)
            search::IndexMarkers(pages);
        const search::Finding f = r.kind == search::Reference::Kind::Quran
                                      ? search::FindQuranVerse(pages, r.chapter, r.verse)
                                      : search::FindBibleVerse(pages, r.book, r.chapter, r.verse);
        QVERIFY2(f.found(), qPrintable(f.message));
        QCOMPARE(f.page, 7);
        QCOMPARE(page.mid(f.position, f.length), u"%1:%2"_s.arg(r.chapter).arg(r.verse));
        QStringList marked;
        for (const search::Mark& m : search::RangeMarks(r, page, f))
            marked << page.mid(m.position, m.length);
        QCOMPARE(marked,
                 (QStringList{first.section(u' ', -1), verses.last().section(u'|', 0, 0).section(u' ', -1)}));
    }
}

void TestVerseLines::booksAsReadersWriteThem_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("store");  // the catalogue's and the page markers' name
    QTest::addColumn<QString>("reader"); // as shown and copied
    QTest::newRow("2 Corinthians") << u"2 Cor 8:7"_s << u"Corinthians II"_s << u"2 Corinthians"_s;
    QTest::newRow("1 Timothy") << u"Timothy I 1:2"_s << u"Timothy I"_s << u"1 Timothy"_s;
    QTest::newRow("3 John") << u"3 John 14"_s << u"John III"_s << u"3 John"_s;
    QTest::newRow("1 Samuel") << u"First Samuel 3:1"_s << u"Samuel I"_s << u"1 Samuel"_s;
    QTest::newRow("Song of Solomon") << u"Song 2:1"_s << u"Song of Solomon"_s << u"Song of Solomon"_s;
    QTest::newRow("John") << u"jn 3:16"_s << u"John"_s << u"John"_s;
}

void TestVerseLines::booksAsReadersWriteThem()
{
    QFETCH(QString, typed);
    QFETCH(QString, store);
    QFETCH(QString, reader);
    QCOMPARE(modMain::ReaderBookName(store), reader);
    const search::Reference r = search::ReadReference(typed);
    QVERIFY2(r.message.isEmpty(), qPrintable(r.message));
    // Go To finds the book by the catalogue's name and says it as readers write it.
    QCOMPARE(search::BookName(r.book), store);
    QVERIFY(search::DescribeReference(r).startsWith(reader + u' '));
    // Also when the reader types it so.
    const search::Reference again = search::ReadReference(search::DescribeReference(r));
    QCOMPARE(again.book, r.book);
    QCOMPARE(again.chapter, r.chapter);
    QCOMPARE(again.verse, r.verse);
    // A verse that is not there is named so too.
    const std::vector<search::PageText> pages{{1, u"--%1\n1:1 In the"_s.arg(store), {}, false}};
    const search::Finding f = search::FindBibleVerse(pages, r.book, 99, 1);
    QVERIFY(!f.found());
    QVERIFY2(f.message.startsWith(reader + u" has no chapter 99"_s), qPrintable(f.message));
}

QTEST_APPLESS_MAIN(TestVerseLines)
#include "tst_verselines.moc"
