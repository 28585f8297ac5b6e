/*
 * Imports sample Jet databases, whole and spoilt, and reads the resulting pages back. Every test
 * gets a new temporary directory, so listing it shows whether a failed import left something
 * behind. importJet and convertJetInPlace report a failure by returning false with a message,
 * while readJetPages throws ImportError. The last test changes read limits and stderr for the
 * whole process and restores both before its final checks.
 */
#include "ImportError.h"
#include "JetImport.h"
#include "RecordStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <random>

#include <unistd.h>

using namespace Qt::StringLiterals;
using importers::JetTable;
namespace RS = platform::RecordStore;

namespace {

// The macro must expand to a string literal, since it is joined to the next one at compile time.
// The closing slash lets file names be appended directly.
const QString JetDir = QStringLiteral(OSEARCH_TESTDATA_DIR "/jet/");

// Serves only to tell whether two files have the same bytes. A file that cannot be opened gives
// the digest of no data.
QByteArray digest(const QString& path)
{
    QFile f(path);
    QCryptographicHash h(QCryptographicHash::Sha1);
    if (f.open(QIODevice::ReadOnly))
        h.addData(&f);
    return h.result();
}

} // namespace

class tst_JetImport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void unicodeTextArrivesIntact();
    void jet3WithNotesInAnotherColumn();
    void badInput_data();
    void badInput();
    void existingStoreKept();
    void convertInPlaceKeepsNotesAndBackup();
    void convertInPlaceFailureChangesNothing();
    void damagedFileReadWithinLimits();

private:
    QString copyOf(const QString& name);
    // Replaced by init() for each test; the old QTemporaryDir removes its directory and contents
    // when it is destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_JetImport::initTestCase()
{
    // A skip in initTestCase() skips all the tests of the class, so the others need not look for
    // the files themselves.
    if (!QFile::exists(JetDir + u"testV1997.mdb"_s) || !QFile::exists(JetDir + u"testUnicodeCompV2003.mdb"_s))
        QSKIP("The Jet test files (testdata/jet beside the project) are not on this machine.");
}

void tst_JetImport::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

QString tst_JetImport::copyOf(const QString& name)
{
    const QString copy = m_dir->filePath(name);
    // QFile::copy takes the permissions over from the source, so a copy of a read-only sample
    // could not be written without the second step. QVERIFY cannot be used here: on failure it
    // returns without a value, and this method has to return one.
    if (!QFile::copy(JetDir + name, copy) ||
        !QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner))
        qFatal("cannot copy the Jet file");
    return copy;
}

void tst_JetImport::unicodeTextArrivesIntact()
{
    const QString store = m_dir->filePath(u"u.db"_s);
    QString error;
    // The order is table, text column, page number column, note column; the QString() at the end
    // says that there is no note column.
    const JetTable table{u"Table"_s, u"Unicode"_s, u"ID"_s, QString()};
    QVERIFY2(importers::importJet(JetDir + u"testUnicodeCompV2003.mdb"_s, store, table, false, &error),
             qPrintable(error));
    const std::vector<RS::Page> pages = RS::readPages(store);
    QCOMPARE(int(pages.size()), 8);
    QCOMPARE(pages[0].index, 1);
    QCOMPARE(pages[0].text, u"only ascii chars"_s);
    QCOMPARE(pages[1].text, u"\u00e4\u00e4kk\u00f6si\u00e4"_s);
    QCOMPARE(pages[2].text, u"\u041c\u0438\u0440"_s);
    QCOMPARE(
        pages[3].text,
        u"\u03f0\u03b1\u1f76 \u03c4\u1f79\u03c4' \u1f10\u03b3\u1f7c \u039a\u1f7b\u03f0\u03bb\u03c9\u03c0\u03b1"_s);
    QCOMPARE(pages[4].text, u"\u6f22\u5b57\u4eee\u540d\u4ea4\u3058\u308a\u6587"_s);
    QVERIFY(pages[7].text.contains(u" !\"#$%&'()*+,-./0123456789:;<=>?@ABC"_s));
    QVERIFY(pages[7].text.endsWith(u"\u00fd\u00fe\u00ff"_s));
    // Without a note column the note must be null, which is not the same as a note with no text in
    // it.
    for (const RS::Page& p : pages)
        QVERIFY(p.note.isNull());
}

void tst_JetImport::jet3WithNotesInAnotherColumn()
{
    const QString store = m_dir->filePath(u"j3.db"_s);
    QString error;
    // No page number column: the records are numbered in table order.
    const JetTable table{u"table1"_s, u"a"_s, QString(), u"B"_s};
    QVERIFY2(importers::importJet(JetDir + u"testV1997.mdb"_s, store, table, false, &error),
             qPrintable(error));
    const std::vector<RS::Page> pages = RS::readPages(store);
    QCOMPARE(int(pages.size()), 2);
    QCOMPARE(pages[0].index, 1);
    QCOMPARE(pages[0].text, u"a"_s);
    QCOMPARE(pages[0].note.toString(), u"b"_s);
    QCOMPARE(pages[1].text, u"abcdefg"_s);
    QCOMPARE(pages[1].note.toString(), u"hijklmnop"_s);
}

void tst_JetImport::badInput_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("note");
    // Parts that must all occur in the error, so the rest of its wording is free to change.
    QTest::addColumn<QStringList>("message");

    // The second part is the name of a table the file does have: the error must also list what
    // could be chosen.
    QTest::newRow("no table holytext") << u"testV1997.mdb"_s << u"holytext"_s << u"holytext"_s << u"index"_s
                                       << u"note"_s << QStringList{u"no table \"holytext\""_s, u"Table1"_s};
    QTest::newRow("missing text column")
        << u"testUnicodeCompV2003.mdb"_s << u"Table"_s << u"holytext"_s << u"ID"_s << QString()
        << QStringList{u"no column \"holytext\""_s, u"Unicode"_s};
    QTest::newRow("missing note column") << u"testV1997.mdb"_s << u"Table1"_s << u"A"_s << QString()
                                         << u"note"_s << QStringList{u"no column \"note\""_s};
    QTest::newRow("page number zero") << u"testV1997.mdb"_s << u"Table1"_s << u"A"_s << u"D"_s << QString()
                                      << QStringList{u"record 1"_s, u"page number 0 is out of range"_s};
    QTest::newRow("page number too high") << u"testV1997.mdb"_s << u"Table1"_s << u"B"_s << u"E"_s
                                          << QString() << QStringList{u"record 1"_s, u"out of range"_s};
    // The fault is in the second record, so the error must name the record that failed and quote
    // its value.
    QTest::newRow("page number a fraction")
        << u"testV1997.mdb"_s << u"Table1"_s << u"A"_s << u"F"_s << QString()
        << QStringList{u"record 2"_s, u"444.555"_s, u"whole number"_s};
    QTest::newRow("page number a text") << u"testV1997.mdb"_s << u"Table1"_s << u"A"_s << u"B"_s << QString()
                                        << QStringList{u"record 1"_s, u"\"b\""_s};
    QTest::newRow("empty table") << u"testV1997.mdb"_s << u"Table3"_s << u"a"_s << QString() << QString()
                                 << QStringList{u"no records"_s};
    // A file that exists beside the samples but has another format, unlike the next row, where
    // there is no file at all.
    QTest::newRow("not a Jet file") << u"README.md"_s << u"holytext"_s << u"holytext"_s << u"index"_s
                                    << u"note"_s << QStringList{u"not an Access/Jet database"_s};
    QTest::newRow("no such file") << u"missing.mdb"_s << u"holytext"_s << u"holytext"_s << u"index"_s
                                  << u"note"_s << QStringList{u"does not exist"_s};
}

void tst_JetImport::badInput()
{
    QFETCH(QString, file);
    QFETCH(QString, table);
    QFETCH(QString, text);
    QFETCH(QString, index);
    QFETCH(QString, note);
    QFETCH(QStringList, message);
    const QString store = m_dir->filePath(u"target.db"_s);
    QString error;
    // False has to come with a message, and that message has to name the file as well as the parts
    // listed in the row.
    QVERIFY(!importers::importJet(JetDir + file, store, {table, text, index, note}, false, &error));
    QVERIFY2(error.contains(file), qPrintable(error));
    for (const QString& part : message)
        QVERIFY2(error.contains(part), qPrintable(error));
    // Neither a half-written store nor a temporary file may remain; Hidden is included because
    // such files often begin with a dot.
    QVERIFY(QDir(m_dir->path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

void tst_JetImport::existingStoreKept()
{
    const QString store = m_dir->filePath(u"s.db"_s);
    RS::create(store);
    // The note is what protects this store: the import is refused although the fourth argument is
    // true, and the message has to mention study notes.
    RS::writePages(store, {{1, u"mine"_s, u"a note of mine"_s}});
    const QByteArray before = digest(store);
    QString error;
    const JetTable table{u"Table"_s, u"Unicode"_s, u"ID"_s, QString()};
    QVERIFY(!importers::importJet(JetDir + u"testUnicodeCompV2003.mdb"_s, store, table, true, &error));
    QVERIFY2(error.contains(u"s.db"_s) && error.contains(u"study notes"_s), qPrintable(error));
    QCOMPARE(digest(store), before);
}

void tst_JetImport::convertInPlaceKeepsNotesAndBackup()
{
    const QString path = copyOf(u"testV1997.mdb"_s);
    const QByteArray original = digest(path);
    // An older backup stays where it is.
    QFile older(path + u".jet.bak"_s);
    QVERIFY(older.open(QIODevice::WriteOnly));
    older.write("older backup");
    older.close();

    QString backup, error;
    QVERIFY2(importers::convertJetInPlace(path, {u"Table1"_s, u"A"_s, QString(), u"B"_s}, &backup, &error),
             qPrintable(error));
    // The name ending in .jet.bak is taken by the older backup, so the new one gets the ending
    // .jet.bak.2.
    QCOMPARE(backup, path + u".jet.bak.2"_s);
    QCOMPARE(digest(backup), original);
    QVERIFY(older.open(QIODevice::ReadOnly));
    QCOMPARE(older.readAll(), QByteArray("older backup"));
    QVERIFY(!RS::isJetFile(path));
    QCOMPARE(RS::check(path), QString());
    const std::vector<RS::Page> pages = RS::readPages(path);
    QCOMPARE(int(pages.size()), 2);
    QCOMPARE(pages[1].text, u"abcdefg"_s);
    QCOMPARE(pages[1].note.toString(), u"hijklmnop"_s);
    // The converted store, the older backup and the new one; a fourth entry would be a leftover of
    // the conversion.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

void tst_JetImport::convertInPlaceFailureChangesNothing()
{
    // The file has no table holytext: the conversion is refused.
    const QString path = copyOf(u"testUnicodeCompV2003.mdb"_s);
    const QByteArray original = digest(path);
    QString backup, error;
    // This overload is given no table, and the message has to name holytext, the one it looked
    // for.
    QVERIFY(!importers::convertJetInPlace(path, &backup, &error));
    QVERIFY2(error.contains(u"testUnicodeCompV2003.mdb"_s) && error.contains(u"holytext"_s),
             qPrintable(error));
    // The backup name is reported only for a conversion that took place, so a caller can tell from
    // it whether there is a backup.
    QVERIFY(backup.isEmpty());
    QCOMPARE(digest(path), original);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{u"testUnicodeCompV2003.mdb"_s});
}

// Random bytes in a copy of a Jet file: libmdb loops for ever on some, fills memory on others and
// writes warnings without end. Each read ends within its limits, says the file is damaged or gives
// the pages as they are, and nothing of libmdb's reaches the terminal.
void tst_JetImport::damagedFileReadWithinLimits()
{
    constexpr int seconds = 2;
    // Two seconds, and 256 shifted left by 20 bits, which is 268,435,456 bytes or 256 MiB.
    importers::setJetReadLimitsForTesting(seconds, 256LL << 20);
    QFile original(JetDir + u"testV1997.mdb"_s);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    const JetTable table{u"table1"_s, u"a"_s, QString(), u"B"_s};

    QTemporaryFile said;
    QVERIFY(said.open());
    // Text buffered so far belongs to the terminal, so it is written out before the descriptor
    // changes. The swap is made on the descriptor itself, so output from C libraries that bypass
    // Qt is caught too.
    std::fflush(stderr);
    const int terminal = ::dup(STDERR_FILENO);
    ::dup2(said.handle(), STDERR_FILENO);
    int damaged = 0, warned = 0;
    // Collected and not checked at once: a QVERIFY failing inside the loop would return with
    // stderr still pointing at the file and the limits still lowered.
    QStringList failures;
    for (unsigned seed = 0; seed < 8; ++seed) {
        // The sequence of mt19937 is fixed by the C++ standard, so a seed spoils the same bytes in
        // every run and a failure can be repeated.
        std::mt19937 random(seed);
        QByteArray spoilt = bytes;
        for (int k = 0; k < 200; ++k) {
            // The first 2048 bytes stay as they are. With a file of 10,000 bytes the remainder
            // runs from 0 to 7951, so the offset runs from 2048 to 9999.
            const qsizetype at = 2048 + qsizetype(random() % unsigned(spoilt.size() - 2048));
            spoilt[at] = char(random() % 256);
        }
        const QString path = m_dir->filePath(u"damaged%1.mdb"_s.arg(seed));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(spoilt) != spoilt.size())
            qFatal("cannot write the damaged copy");
        f.close();
        QElapsedTimer t;
        t.start();
        try {
            const std::vector<RS::Page> pages = importers::readJetPages(path, table);
            // Read whole: then it is the text that is there.
            if (pages.size() != 2 || pages[0].text != u"a"_s || pages[1].note.toString() != u"hijklmnop"_s)
                failures << u"seed %1: pages that are not the file's"_s.arg(seed);
        } catch (const importers::ImportError& e) {
            damaged += e.message().contains(u"the file is damaged"_s);
        }
        // Stands after the catch, so reads that ended in an error are counted too.
        warned += importers::jetWarningsOfLastRead() > 0;
        // The limit of 2 seconds plus 10 to spare: a seed fails after more than 12,000 ms.
        if (t.elapsed() > (seconds + 10) * 1000)
            failures << u"seed %1: %2 ms"_s.arg(seed).arg(t.elapsed());
    }
    // Whatever is still buffered must land in the file before the terminal comes back, or it would
    // escape the check at the end.
    std::fflush(stderr);
    ::dup2(terminal, STDERR_FILENO);
    ::close(terminal);
    importers::setJetReadLimitsForTesting(0, 0);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    // These two show that the spoiling took effect: if every copy had read without damage or
    // warnings, the limits would not have been tried.
    QVERIFY(damaged > 0);
    QVERIFY(warned > 0);
    // The duplicated descriptor shares its position with this file, so anything written has moved
    // it forward; without the seek the read would start behind it.
    said.seek(0);
    QCOMPARE(said.readAll(), QByteArray());
}

// Needs no display: this main creates a QCoreApplication and no widgets are used here.
QTEST_GUILESS_MAIN(tst_JetImport)
#include "tst_jetimport.moc"
