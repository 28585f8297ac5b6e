// SPDX-License-Identifier: GPL-2.0-or-later
// The importer's command line: options reach the import functions, failures give a message
// and a non-zero exit status.

#include "RecordStore.h"
#include "StoreFixture.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
namespace RS = platform::RecordStore;

// Runs the real importer as a child process and judges it by exit status, output and the store it
// leaves. init() gives each test and each data row a new folder, so no row meets the out.mdb of
// another.
class tst_ImportCli : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void runs_data();
    void runs();
    void jetInPlaceWithMapping();
    void damagedStoreNotReplaced();
    void storesLeftAsTheyAre_data();
    void storesLeftAsTheyAre();

private:
    int run(const QStringList& args, QString* err, QString* out = nullptr);
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Returns the exit code, or -1 when the program did not start, did not finish within 60 seconds or
// crashed. The tests expect 0 or 1, so -1 always fails them. When the wait fails, err and out are
// left untouched.
int tst_ImportCli::run(const QStringList& args, QString* err, QString* out)
{
    QProcess p;
    // Lets the argument lists use bare file names, which the child resolves in this test's folder.
    p.setWorkingDirectory(m_dir->path());
    p.start(QStringLiteral(OSEARCH_IMPORT_EXE), args);
    if (!p.waitForFinished(60000))
        return -1;
    *err = QString::fromUtf8(p.readAllStandardError());
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

void tst_ImportCli::runs_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("pages"); // of out.mdb afterwards, -1: no store

    QTest::newRow("tsv pages") << QStringList{u"in.tsv"_s, u"out.mdb"_s} << 0 << QString() << 3;
    // The source has three verses and two pages are asked for, so a result of 3 would mean that
    // the page count was ignored.
    QTest::newRow("verses on the pages asked")
        << QStringList{u"--format"_s, u"text"_s,   u"--verses"_s, u"--pages"_s,
                       u"2"_s,        u"in.txt"_s, u"out.mdb"_s}
        << 0 << QString() << 2;
    // big.tsv numbers its second row 127, one past the limit of 126. No store may remain, not even
    // one with the valid first row.
    QTest::newRow("collection bounds the page numbers")
        << QStringList{u"--collection"_s, u"5"_s, u"big.tsv"_s, u"out.mdb"_s} << 1
        << u"out of range (1 to 126)"_s << -1;
    QTest::newRow("verses need a page count")
        << QStringList{u"--verses"_s, u"in.txt"_s, u"out.mdb"_s} << 1 << u"--pages"_s << -1;
    QTest::newRow("unknown format") << QStringList{u"--format"_s, u"xml"_s, u"in.tsv"_s, u"out.mdb"_s} << 1
                                    << u"unknown format"_s << -1;
    QTest::newRow("no store named") << QStringList{u"in.tsv"_s} << 1 << u"store"_s << -1;
}

void tst_ImportCli::runs()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(int, pages);
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(m_dir->filePath(name));
        // A failure here returns from the lambda only: it is recorded, and the test itself goes
        // on.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // Every row gets all three sources; its arguments decide which of them is read.
    write(u"in.tsv"_s, "index\tholytext\n1\ta\n2\tb\n3\tc\n");
    write(u"big.tsv"_s, "index\tholytext\n1\ta\n127\tb\n");
    write(u"in.txt"_s, "1:1 a\n\n1:2 b\n\n1:3 c\n");
    QString err;
    QCOMPARE(run(args, &err), status);
    QVERIFY2(err.contains(message), qPrintable(err));
    const QString store = m_dir->filePath(u"out.mdb"_s);
    // A refused import must leave no store file behind at all, rather than an empty one.
    QCOMPARE(QFile::exists(store), pages >= 0);
    if (pages >= 0)
        QCOMPARE(int(RS::readPages(store).size()), pages);
}

void tst_ImportCli::jetInPlaceWithMapping()
{
    const QString jet = QStringLiteral(OSEARCH_TESTDATA_DIR "/jet/testV1997.mdb");
    if (!QFile::exists(jet))
        QSKIP("The Jet test file testV1997.mdb is not on this machine.");
    const QString copy = m_dir->filePath(u"old.mdb"_s);
    QVERIFY(QFile::copy(jet, copy));
    // A copy takes over the permissions of its source, which may be read-only, and the conversion
    // has to write to this file.
    QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner));
    QString err;
    QCOMPARE(run({u"--in-place"_s, u"--table"_s, u"Table1"_s, u"--text-column"_s, u"A"_s, u"--index-column"_s,
                  u""_s, u"--note-column"_s, u"B"_s, u"old.mdb"_s},
                 &err),
             0);
    // Converting in place puts the new store under the old name, so the Jet file must survive
    // beside it.
    QVERIFY(QFile::exists(copy + u".jet.bak"_s));
    const std::vector<RS::Page> pages = RS::readPages(copy);
    QCOMPARE(int(pages.size()), 2);
    QCOMPARE(pages[0].note.toString(), u"b"_s);
}

// A store whose header is damaged cannot tell whether it holds notes: --replace leaves it.
void tst_ImportCli::damagedStoreNotReplaced()
{
    const QString store = m_dir->filePath(u"out.mdb"_s);
    RS::create(store);
    RS::writePages(store, {{1, u"old"_s, u"my study note"_s}});
    QFile f(store);
    // ReadWrite keeps the rest of the file, where WriteOnly would cut it to nothing. The 100 bytes
    // cover exactly the SQLite file header, so the pages behind it, the note among them, are still
    // there.
    QVERIFY(f.open(QIODevice::ReadWrite) && f.write(QByteArray(100, '\xee')) == 100);
    f.close();
    QFile in(m_dir->filePath(u"in.txt"_s));
    QVERIFY(in.open(QIODevice::WriteOnly) && in.write("new\n") == 4);
    in.close();
    QString err, out;
    QCOMPARE(run({u"--replace"_s, u"in.txt"_s, u"out.mdb"_s}, &err, &out), 1);
    QVERIFY2(!out.contains(u"Wrote"_s), qPrintable(out));
    QVERIFY2(err.contains(u"out.mdb"_s) && err.contains(u"study notes"_s), qPrintable(err));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The damaged bytes must still be in place: a rewritten store would start with a proper
    // header.
    QCOMPARE(f.read(100), QByteArray(100, '\xee'));
}

// The setup names are matched as strings in storesLeftAsTheyAre(). "converted" has no branch
// there, because the plain store made for every row but the pipes is already what it needs.
void tst_ImportCli::storesLeftAsTheyAre_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    // Reading a pipe with no writer waits for ever: it is no source.
    QTest::newRow("pipe as a text source")
        << u"pipe"_s << QStringList{u"in.txt"_s, u"out.mdb"_s} << u"not a regular file"_s;
    QTest::newRow("pipe as a Jet source")
        << u"pipe"_s << QStringList{u"--format"_s, u"jet"_s, u"in.txt"_s, u"out.mdb"_s}
        << u"not a regular file"_s;
    QTest::newRow("pipe converted in place")
        << u"pipe"_s << QStringList{u"--in-place"_s, u"in.txt"_s} << u"not a regular file"_s;
    // A note on a row without a page number is a note all the same.
    QTest::newRow("note on a row without a page number")
        << u"unnumbered note"_s << QStringList{u"--replace"_s, u"in.txt"_s, u"out.mdb"_s} << u"study note"_s;
    QTest::newRow("write-protected store")
        << u"read-only"_s << QStringList{u"--replace"_s, u"in.txt"_s, u"out.mdb"_s} << u"write-protected"_s;
    QTest::newRow("store converted already") << u"converted"_s << QStringList{u"--in-place"_s, u"out.mdb"_s}
                                             << u"already an Orvani Search store"_s;
}

// Each refusal names the reason, and the store is left byte for byte as it was.
void tst_ImportCli::storesLeftAsTheyAre()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const QString source = m_dir->filePath(u"in.txt"_s);
    const QString store = m_dir->filePath(u"out.mdb"_s);
    if (setup == u"pipe"_s) {
        // No store is made in this case, so the comparison at the end has empty bytes on both
        // sides.
        QCOMPARE(::mkfifo(QFile::encodeName(source).constData(), 0600), 0);
    } else {
        QFile in(source);
        QVERIFY(in.open(QIODevice::WriteOnly) && in.write("new\n") == 4);
        in.close();
        RS::create(store);
        // The page has no note, so a refusal in the write-protected case cannot come from the
        // check for study notes.
        RS::writePages(store, {{1, u"old"_s, QVariant()}});
        if (setup == u"unnumbered note"_s) {
            // Goes through SQL directly to get a row whose page number is NULL. The column name is
            // quoted because INDEX is an SQL keyword.
            QCOMPARE(testsupport::execSql(store, "INSERT INTO holytext (holytext, \"index\", note) "
                                                 "VALUES ('stray', NULL, 'my note')"),
                     QString());
        } else if (setup == u"read-only"_s) {
            QVERIFY(QFile::setPermissions(store, QFile::ReadOwner | QFile::ReadGroup));
        }
    }
    QFile before(store);
    // Taken after the setup and before the run, so the added note row counts as part of the
    // original.
    const QByteArray bytes = before.open(QIODevice::ReadOnly) ? before.readAll() : QByteArray();
    before.close();

    QString err, out;
    // An importer that opened the pipe and waited for a writer would run into the time limit in
    // run() and give -1 instead of 1.
    QCOMPARE(run(args, &err, &out), 1);
    QVERIFY2(err.contains(message), qPrintable(err));
    QVERIFY2(!out.contains(u"Wrote"_s) && !out.contains(u"Converted"_s), qPrintable(out));
    QFile after(store);
    QCOMPARE(after.open(QIODevice::ReadOnly) ? after.readAll() : QByteArray(), bytes);
    // Equal bytes would not reveal an importer that lifted the write protection and then gave up,
    // so the permission is checked as well.
    if (setup == u"read-only"_s)
        QVERIFY(!(QFile::permissions(store) & QFile::WriteOwner));
}

// No widgets are involved; a core application is enough to run child processes.
QTEST_GUILESS_MAIN(tst_ImportCli)
#include "tst_importcli.moc"
