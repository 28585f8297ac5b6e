// SPDX-License-Identifier: GPL-2.0-or-later
// Checks the library the build wrote into the share folder, when it is there.

#include "RecordStore.h"
#include "modMain.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;
namespace RS = platform::RecordStore;

// Works from the outside in: first that the store files exist, then that each has the right pages,
// then that known titles and verses can be found in the text. The tests share the pages cached by
// pagesOf(), which reads a store the first time it is asked for.
class tst_BuiltLibrary : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void stores_data();
    void stores();
    void worksFoundAsMarkers_data();
    void worksFoundAsMarkers();
    void lookupsFindTheirVerses();

private:
    std::vector<RS::Page> pagesOf(int collection);
    QString m_share = QStringLiteral(OSEARCH_SHARE_DIR);
    std::map<int, std::vector<RS::Page>> m_pages;
};

void tst_BuiltLibrary::initTestCase()
{
    // Comes before any use of the catalogue arrays, here and in the data functions.
    modMain::InitCatalogue();
    for (int c = 0; c < modMain::CollectionCount; ++c) {
        // One missing store is enough to skip the whole suite, since a skip in initTestCase()
        // applies to every test.
        if (!QFileInfo::exists(QDir(m_share).filePath(modMain::DbFile[c])))
            QSKIP(
                qPrintable(u"The library has not been built into %1 (no %2): build the target library."_s.arg(
                    m_share, modMain::DbFile[c])));
    }
}

std::vector<RS::Page> tst_BuiltLibrary::pagesOf(int collection)
{
    auto it = m_pages.find(collection);
    // The lookup comes first because emplace() would evaluate readPages(), and so read the file,
    // even for a collection already cached.
    if (it == m_pages.end())
        it = m_pages.emplace(collection, RS::readPages(QDir(m_share).filePath(modMain::DbFile[collection])))
                 .first;
    return it->second;
}

void tst_BuiltLibrary::stores_data()
{
    QTest::addColumn<int>("collection");
    for (int c = 0; c < modMain::CollectionCount; ++c)
        QTest::newRow(qPrintable(modMain::DbFile[c])) << c;
}

void tst_BuiltLibrary::stores()
{
    QFETCH(int, collection);
    const QString path = QDir(m_share).filePath(modMain::DbFile[collection]);
    QCOMPARE(RS::check(path), QString());
    const std::vector<RS::Page> pages = pagesOf(collection);
    const int total = modMain::PageTotal[collection].toInt();
    // A wrong count ends the test here, which keeps pages[i] below within bounds.
    QCOMPARE(int(pages.size()), total);
    qsizetype length = 0, longest = 0;
    for (int i = 0; i < total; ++i) {
        // Pages must come in order, without gaps or duplicates: the third one, i = 2, has to carry
        // index 3.
        QCOMPARE(pages[i].index, i + 1);
        QVERIFY2(!pages[i].text.isEmpty(), qPrintable(u"page %1"_s.arg(i + 1)));
        length += pages[i].text.size();
        longest = std::max(longest, pages[i].text.size());
    }
    const double mean = double(length) / total;
    // Guards against text piled onto one page. Lengths 100, 100 and 400 have a mean of 200 and
    // just pass; with 401 the limit is about 400.7 and the check fails.
    QVERIFY2(longest <= 2 * mean, qPrintable(u"longest page %1, mean %2"_s.arg(longest).arg(mean)));
    if (collection <= 5) {
        for (const RS::Page& p : pages)
            QVERIFY2(p.text.contains(u"Sample text"_s), qPrintable(u"page %1"_s.arg(p.index)));
    }
}

void tst_BuiltLibrary::worksFoundAsMarkers_data()
{
    QTest::addColumn<int>("collection");
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("marker");
    for (int c = 0; c <= 4; ++c) {
        // A shorter list ends at its first empty title; the bound is tested before the entry is
        // read.
        for (int p = 0; p < modMain::BookListSize && !modMain::BookList[p][c].isEmpty(); ++p)
            QTest::addRow("%d: %s", c, qPrintable(modMain::BookList[p][c]))
                << c << modMain::BookList[p][c] << modMain::BookList[p][c];
    }
    const int bible = modMain::BibleCollection;
    // Bible titles are sought as a heading line, such as "--Psalms" and a line break. The break
    // keeps a title from matching a longer one that begins the same way.
    for (int p = 0; p < modMain::BookListSize; ++p)
        QTest::addRow("Bible: %s", qPrintable(modMain::BookList[p][bible]))
            << bible << modMain::BookList[p][bible] << u"--"_s + modMain::BookList[p][bible] + u'\n';
}

void tst_BuiltLibrary::worksFoundAsMarkers()
{
    QFETCH(int, collection);
    QFETCH(QString, marker);
    const std::vector<RS::Page> pages = pagesOf(collection);
    QVERIFY(
        std::any_of(pages.begin(), pages.end(), [&](const RS::Page& p) { return p.text.contains(marker); }));
}

void tst_BuiltLibrary::lookupsFindTheirVerses()
{
    const std::vector<RS::Page> bible = pagesOf(modMain::BibleCollection);
    QVERIFY(std::any_of(bible.begin(), bible.end(), [](const RS::Page& p) {
        // Verse and heading must be on the same page. The space after "23:1" keeps 23:10 to 23:19
        // from matching.
        return p.text.contains(u"23:1 "_s) && p.text.contains(u"--Psalms"_s);
    }));
    for (const RS::Page& p : bible)
        QVERIFY2(p.text.startsWith(u"--"_s), qPrintable(u"Bible page %1"_s.arg(p.index)));
    const std::vector<RS::Page> quran = pagesOf(modMain::QuranCollection);
    QVERIFY(std::any_of(quran.begin(), quran.end(),
                        [](const RS::Page& p) { return p.text.contains(u"2:255."_s); }));
}

QTEST_GUILESS_MAIN(tst_BuiltLibrary)
#include "tst_builtlibrary.moc"
