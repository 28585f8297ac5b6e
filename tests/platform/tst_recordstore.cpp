/*
 * Checks a store file from creation through writing, reading back and indexing to the refusal of
 * damaged or foreign files. Pages are written through RecordStore and searched through a
 * DataControl on the same file, so both have to agree on its format. init() provides a fresh
 * directory, so no file carries over from one test or data row to the next. check() answers with
 * an empty string for a good store and with a message otherwise, whereas reading a bad store ends
 * in a StoreError.
 */
#include "DataControl.h"
#include "RecordStore.h"
#include "StoreFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace platform;
using testsupport::execSql;

class TestRecordStore : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void writeAndReadBack();
    void prepareForSearchIsIdempotentAndFollowsWrites();
    void badFiles_data();
    void badFiles();
    void isJetFile_data();
    void isJetFile();

private:
    // Valid only once init() has run, because m_dir is null until then.
    QString path(const QString& name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// Returns the numbers of the pages whose text contains the word, in the order of the record set,
// or an empty list. The word goes into the quoted pattern as it is, so callers pass plain words
// without quotes or pattern characters.
QList<int> pagesWith(const QString& file, const QString& word)
{
    DataControl dc;
    dc.setDatabaseName(file);
    dc.setReadOnly(true);
    dc.setRecordSource(u"SELECT holytext, index FROM holytext WHERE holytext like \"*%1*\""_s.arg(word));
    dc.refresh();
    QList<int> pages;
    for (auto& rs = dc.recordset(); rs.hasCurrent(); rs.moveNext())
        pages << rs.field(u"index"_s).toInt();
    return pages;
}

} // namespace

void TestRecordStore::init()
{
    // Qt Test calls init() before each test function and each data row. Assigning the new
    // directory destroys the previous one, which removes its files.
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestRecordStore::writeAndReadBack()
{
    const QString file = path(u"Zenthar.mdb"_s);
    RecordStore::create(file);
    // The pages go in as 3, 1, 2 and must come back in order of their number. Page 3 starts
    // without a note, while page 2 has one that is an empty string.
    RecordStore::writePages(file,
                            {{3, u"third"_s, {}}, {1, u"first"_s, u"a note"_s}, {2, u"second"_s, u""_s}});
    // Writing a page number again replaces that page.
    RecordStore::writePages(file, {{3, u"third, again"_s, u"n3"_s}});

    const auto pages = RecordStore::readPages(file);
    // The second write of page 3 must not add a fourth page.
    QCOMPARE(pages.size(), size_t(3));
    QCOMPARE(pages[0].index, 1);
    QCOMPARE(pages[0].note, QVariant(u"a note"_s));
    QCOMPARE(pages[1].note, QVariant(u""_s));
    QCOMPARE(pages[2].text, u"third, again"_s);
    QCOMPARE(pages[2].note, QVariant(u"n3"_s));
    QCOMPARE(RecordStore::check(file), QString());

    // create() replaces what was there.
    RecordStore::create(file);
    QVERIFY(RecordStore::readPages(file).empty());
}

void TestRecordStore::prepareForSearchIsIdempotentAndFollowsWrites()
{
    const QString file = path(u"Index.mdb"_s);
    RecordStore::create(file);
    RecordStore::writePages(file,
                            {{1, u"Peace be"_s, {}}, {2, u"no such word"_s, {}}, {3, u"PEACEMAKERS"_s, {}}});
    RecordStore::prepareForSearch(file);
    // The second call meets an index that is already there and must leave the search results below
    // intact.
    RecordStore::prepareForSearch(file);
    {
        // The inner block destroys this DataControl before the file is written again.
        DataControl dc;
        dc.setDatabaseName(file);
        dc.setRecordSource(u"holytext"_s);
        dc.refresh();
        QVERIFY(dc.hasSearchIndex());
    }
    // The match ignores case and finds the word inside a longer one, so PEACEMAKERS on page 3
    // counts as well as Peace on page 1.
    QCOMPARE(pagesWith(file, u"peace"_s), (QList<int>{1, 3}));
    // The index follows later writes: changed, new and deleted pages.
    RecordStore::writePages(file, {{1, u"war"_s, {}}, {4, u"peace at last"_s, {}}});
    // A tool without the store's functions cannot change page text behind the index's back.
    QCOMPARE(execSql(file, "DELETE FROM holytext WHERE \"index\" = 3"), u"no such function: osearch_fold"_s);
    QCOMPARE(execSql(file, "UPDATE holytext SET note = 'fine' WHERE \"index\" = 3"), QString());
    // Page 1 now holds war and has left the result, page 4 is new, and page 3 is still found
    // because the delete failed.
    QCOMPARE(pagesWith(file, u"peace"_s), (QList<int>{3, 4}));
    QCOMPARE(pagesWith(file, u"war"_s), (QList<int>{1}));
    QCOMPARE(RecordStore::check(file), QString());
}

void TestRecordStore::badFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << u"Missing.mdb"_s << u"was not found"_s;
    QTest::newRow("not a database") << u"Text.mdb"_s << u"is not a usable store"_s;
    // The expected reason is just the file name, which leaves the wording of the message open.
    QTest::newRow("truncated") << u"Truncated.mdb"_s << u"Truncated.mdb"_s;
    // SQLite opens a file of zero bytes as an empty database, so the problem shows only when the
    // table is looked for.
    QTest::newRow("empty file") << u"Empty.mdb"_s << u"has no table holytext"_s;
    QTest::newRow("no table") << u"NoTable.mdb"_s << u"has no table holytext"_s;
    QTest::newRow("no note column") << u"NoNote.mdb"_s << u"lacks the column note"_s;
}

void TestRecordStore::badFiles()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    const QString file = path(name);
    // Missing.mdb matches none of these branches, so no file is made for it.
    if (name == u"Text.mdb"_s) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 54 bytes times 40 give 2160, well past the 100 byte header of an SQLite file, so the
        // content is refused and not the length. Leaving the block closes the file and flushes it
        // before check() reads it.
        f.write(QByteArray("This is no database, just a long enough line of text. ").repeated(40));
    } else if (name == u"Truncated.mdb"_s) {
        RecordStore::create(file);
        std::vector<RecordStore::Page> pages;
        // 400 pages of 400 characters each make 160,000 characters, so halving the file cuts off
        // pages that hold data.
        for (int i = 1; i <= 400; ++i)
            pages.push_back({i, QString(u"page text "_s).repeated(40), {}});
        RecordStore::writePages(file, pages);
        QFile f(file);
        QVERIFY(f.resize(f.size() / 2));
    } else if (name == u"Empty.mdb"_s) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (name == u"NoTable.mdb"_s) {
        QCOMPARE(execSql(file, "CREATE TABLE pages (holytext TEXT, \"index\" INTEGER, note TEXT)"),
                 QString());
    } else if (name == u"NoNote.mdb"_s) {
        QCOMPARE(execSql(file, "CREATE TABLE holytext (holytext TEXT, \"index\" INTEGER)"), QString());
    }

    const QString message = RecordStore::check(file);
    QVERIFY2(message.contains(name) && message.contains(reason), qPrintable(message));
    try {
        RecordStore::readPages(file);
        QFAIL("read a bad store");
    } catch (const StoreError& e) {
        QVERIFY2(e.description().contains(name), qPrintable(e.description()));
    }
    DataControl dc;
    dc.setDatabaseName(file);
    dc.setRecordSource(u"holytext"_s);
    // The setters stand outside the try, so the error has to come from refresh() or from walking
    // the records.
    try {
        dc.refresh();
        // A truncated file may still open; then its damage shows when its pages are read.
        for (auto& rs = dc.recordset(); rs.hasCurrent(); rs.moveNext())
            (void)rs.field(u"holytext"_s);
        QFAIL("opened a bad store");
    } catch (const StoreError& e) {
        QVERIFY2(e.description().contains(name), qPrintable(e.description()));
    }
}

void TestRecordStore::isJetFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("expected");
    QTest::newRow("Jet 3 file") << QStringLiteral(OSEARCH_TESTDATA_DIR "/jet/testV1997.mdb") << true;
    QTest::newRow("Jet 4 file") << QStringLiteral(OSEARCH_TESTDATA_DIR "/jet/testUnicodeCompV2003.mdb")
                                << true;
    // The names store and missing are markers that isJetFile() turns into paths, because a _data
    // function runs before init() has made the directory for the row.
    QTest::newRow("our own store") << u"store"_s << false;
    QTest::newRow("missing file") << u"missing"_s << false;
}

void TestRecordStore::isJetFile()
{
    QFETCH(QString, file);
    QFETCH(bool, expected);
    // The markers are resolved before the existence check; otherwise the missing file row would be
    // skipped instead of tested.
    if (file == u"store"_s) {
        file = path(u"Own.mdb"_s);
        RecordStore::create(file);
    } else if (file == u"missing"_s) {
        file = path(u"Missing.mdb"_s);
    } else if (!QFile::exists(file)) {
        QSKIP("the Jet test files are not beside this checkout (../shared/testdata/jet)");
    }
    QCOMPARE(RecordStore::isJetFile(file), expected);
}

QTEST_GUILESS_MAIN(TestRecordStore)
#include "tst_recordstore.moc"
