/*
 * Checks the placeholder text that the builder uses when a real source is lacking. Pages from
 * samplePages must fill the collection's page count, carry the marking, and name just the work
 * they belong to, so that a title search finds the right run of pages. The sample Bible and Qur'an
 * must have the real verse counts, and the same arguments must give the same text again. The
 * catalogue is loaded first, as titles and page totals are read from it.
 */
#include "SampleText.h"
#include "modMain.h"

#include <QTest>

using namespace Qt::StringLiterals;

class tst_SampleText : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { modMain::InitCatalogue(); }
    void worksOfTheCatalogue_data();
    void worksOfTheCatalogue();
    void titleWordsKeptOutOfTheText();
    void sameEveryRun();
    void markingAfterTheMarker();
};

void tst_SampleText::worksOfTheCatalogue_data()
{
    QTest::addColumn<int>("collection");
    for (int c = 0; c <= 4; ++c)
        QTest::addRow("collection %d", c) << c;
}

void tst_SampleText::worksOfTheCatalogue()
{
    QFETCH(int, collection);
    QStringList titles;
    // The table is shared by all collections, and one with fewer works ends in empty titles. The
    // limit is tested before the cell is read.
    for (int p = 0; p < modMain::BookListSize && !modMain::BookList[p][collection].isEmpty(); ++p)
        titles << modMain::BookList[p][collection];
    QVERIFY(!titles.isEmpty());
    const int total = modMain::PageTotal[collection].toInt();
    const std::vector<QString> pages = builder::samplePages(collection, titles, total);
    QCOMPARE(int(pages.size()), total);

    // Each work on a run of pages, in list order, its title on every one and no other title.
    int work = 0;
    QList<int> pagesOfWork(titles.size(), 0);
    for (int p = 0; p < total; ++p) {
        const QString& page = pages[p];
        QVERIFY2(page.contains(builder::sampleMarking()), qPrintable(u"page %1"_s.arg(p + 1)));
        // A page without the current title must open the next work. The step is one at a time, so
        // a work that was skipped or came out of order fails the title check below.
        if (!page.contains(titles[work], Qt::CaseInsensitive))
            ++work;
        // Comes before work is used as an index again, so too many steps end in a message and not
        // in a read past the list.
        QVERIFY2(work < titles.size(), qPrintable(u"page %1 carries no title in order"_s.arg(p + 1)));
        for (int t = 0; t < titles.size(); ++t) {
            QCOMPARE(page.contains(titles[t], Qt::CaseInsensitive), t == work);
        }
        ++pagesOfWork[work];
    }
    // Allows one page less than an even share, rounded down: 90 pages for 3 works would ask for at
    // least 29 each.
    for (int t = 0; t < titles.size(); ++t)
        QVERIFY2(pagesOfWork[t] >= total / titles.size() - 1, qPrintable(titles[t]));
}

void tst_SampleText::titleWordsKeptOutOfTheText()
{
    // Titles made of the generator's own words: without care they would turn up everywhere.
    const QStringList titles = {u"The River"_s, u"Songs of the Evening Star"_s, u"Bread"_s};
    const std::vector<QString> pages = builder::samplePages(0, titles, 90);
    for (int p = 0; p < 90; ++p) {
        // Gives work 0 for pages 0 to 29, 1 for 30 to 59 and 2 for 60 to 89, so three works must
        // share 90 pages evenly.
        const int work = p * 3 / 90;
        for (int t = 0; t < 3; ++t)
            QCOMPARE(pages[p].contains(titles[t], Qt::CaseInsensitive), t == work);
    }
}

void tst_SampleText::sameEveryRun()
{
    const QStringList titles = {u"One"_s, u"Two"_s};
    QCOMPARE(builder::samplePages(3, titles, 40), builder::samplePages(3, titles, 40));
    // The collection number has to influence the text, or two collections with the same titles
    // would read alike.
    QVERIFY(builder::samplePages(3, titles, 40) != builder::samplePages(4, titles, 40));
    // The stand-ins have the real shape: 31,102 verses ending in Revelation 22:21, 6,236 verses.
    const auto verses = builder::sampleBibleVerses();
    QCOMPARE(verses.size(), std::size_t(31102));
    // Books count from 0, so 65 is the last of 66, while chapters and verses count from 1.
    QCOMPARE(verses.back().book, 65);
    QCOMPARE(verses.back().chapter, 22);
    QCOMPARE(verses.back().verse, 21);
    QCOMPARE(builder::sampleBibleVerses()[1000].text, verses[1000].text);
    const auto surahs = builder::sampleQuranSurahs();
    QCOMPARE(surahs.size(), std::size_t(114));
    // Index 1 is surah 2, the longest with its 286 verses; a later test looks up 2:255 in such
    // text.
    QCOMPARE(surahs[1].verses.size(), std::size_t(286));
    std::size_t quranVerses = 0;
    for (const auto& s : surahs)
        quranVerses += s.verses.size();
    QCOMPARE(quranVerses, std::size_t(6236));
}

void tst_SampleText::markingAfterTheMarker()
{
    std::vector<QString> pages = {u"--Genesis\n1:1 a"_s, u"--Exodus"_s, u"2:1. b"_s};
    builder::markPages(pages, true);
    QCOMPARE(pages[0], u"--Genesis\n"_s + builder::sampleMarking() + u"\n1:1 a"_s);
    // A page that is nothing but a marker still gets the marking, on a new line after it.
    QCOMPARE(pages[1], u"--Exodus\n"_s + builder::sampleMarking());
    std::vector<QString> quran = {u"2:1. b"_s};
    // With false no book marker is expected, so the marking goes on top of the page.
    builder::markPages(quran, false);
    QCOMPARE(quran[0], builder::sampleMarking() + u"\n2:1. b"_s);
}

QTEST_GUILESS_MAIN(tst_SampleText)
#include "tst_sampletext.moc"
