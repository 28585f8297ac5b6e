/*
 * Checks the library builder from two sides: by calling builder::buildLibrary in this process, and
 * by running the builder program with QProcess. Before each test a new temporary folder gets a
 * small Qur'an JSON, and options() describes a build into that folder whose progress lines collect
 * in m_said. A test then compares the outcome given for a collection with the store itself, read
 * back as pages or as raw bytes. Several tests build more than once into the same folder, because
 * what a run does depends on the store, the stamp and the notes it finds there.
 */
#include "LibraryBuilder.h"
#include "RecordStore.h"
#include "SampleText.h"
#include "modMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using builder::Outcome;
namespace RS = platform::RecordStore;

// Stands outside the namespaces because the macro specialises a Qt template, which has to happen
// at global scope.
Q_DECLARE_METATYPE(builder::Outcome)

namespace {

// A small quran_en.json: 114 surahs of 7 verses, enough verses for the 686 pages.
QByteArray quranFixture(const QString& firstVerse)
{
    // 114 surahs of 7 verses make 798 verses, so there are 112 more verses than pages to fill.
    QJsonArray surahs;
    for (int s = 1; s <= 114; ++s) {
        QJsonArray verses;
        for (int v = 1; v <= 7; ++v) {
            // Only verse 1:1 takes the caller's text. Two fixtures with different first verses
            // therefore differ in that one verse, which is enough to count as a changed source.
            const QString text =
                s == 1 && v == 1 ? firstVerse : u"Verse %1 of surah %2, in English."_s.arg(v).arg(s);
            // The Arabic is the same in each verse; the tests look for the translation, which
            // carries the numbers.
            verses.append(
                QJsonObject{{u"id"_s, v}, {u"text"_s, u"\u0622\u064a\u0629"_s}, {u"translation"_s, text}});
        }
        surahs.append(QJsonObject{{u"id"_s, s},
                                  {u"name"_s, u"\u0633\u0648\u0631\u0629"_s},
                                  {u"transliteration"_s, u"Surah-%1"_s.arg(s)},
                                  {u"translation"_s, u"Meaning %1"_s.arg(s)},
                                  {u"total_verses"_s, 7},
                                  {u"verses"_s, verses}});
    }
    return QJsonDocument(surahs).toJson();
}

// Replaces a file that is already there, but does not create its folder. A failure ends the whole
// run through qFatal, since a QVERIFY in here would return from this helper alone and let the test
// go on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write the fixture");
}

// A file that cannot be opened reads the same as an empty one.
QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A collection with no result counts as Failed, so a test that expects Built, Kept or UpToDate
// also notices when the builder leaves a collection out.
Outcome outcomeOf(const std::vector<builder::Result>& results, int collection)
{
    for (const auto& r : results) {
        if (r.collection == collection)
            return r.outcome;
    }
    return Outcome::Failed;
}

// Changes the note in a copy of the pages and hands only that page back to writePages. An index
// that is not in the store writes nothing.
void addNote(const QString& store, int index, const QString& note)
{
    for (RS::Page& page : RS::readPages(store)) {
        if (page.index == index) {
            page.note = note;
            RS::writePages(store, {page});
        }
    }
}

// A page that is not in the store gives an invalid QVariant, whose toString() is empty, so a
// comparison with the expected note fails.
QVariant noteOf(const QString& store, int index)
{
    for (const RS::Page& page : RS::readPages(store)) {
        if (page.index == index)
            return page.note;
    }
    return {};
}

} // namespace

// Qt Test runs the private slots: initTestCase() once, init() before each test and each data row,
// and a slot ending in _data to supply the rows of the test it is named after.
class tst_LibraryBuilder : public QObject
{
    Q_OBJECT
private slots:
    // Runs before the first test because the tests take collection numbers and book names from the
    // catalogue.
    void initTestCase() { modMain::InitCatalogue(); }
    void init();
    void secondRunLeavesStoresAndNotes();
    void changedSourceRebuildsOnlyStoresWithoutNotes();
    void foreignFileKept();
    void missingSourcesGiveSampleText();
    void unusableFolderSaysWhy();
    void missingAskedSourceFails_data();
    void missingAskedSourceFails();
    void copyLeavesTheNotesBehind();
    void badQuranJsonRefused_data();
    void badQuranJsonRefused();

private:
    builder::Options options();
    // Replaced by init(); dropping the old object deletes its folder with the stores in it, so no
    // test sees another's library.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_quran;
    // The progress lines of all builds since init(), not just of the last one.
    QStringList m_said;
};

void tst_LibraryBuilder::init()
{
    // Comes first, since the path of the JSON is made from this folder.
    m_dir = std::make_unique<QTemporaryDir>();
    m_quran = m_dir->filePath(u"quran_en.json"_s);
    writeFile(m_quran, quranFixture(u"In the name of God."_s));
    m_said.clear();
}

// The progress callback keeps a pointer to this test object, so the options must not outlive it.
// The folder "share" is only named here; the builder or the test has to create it.
builder::Options tst_LibraryBuilder::options()
{
    builder::Options o;
    o.outDir = m_dir->filePath(u"share"_s);
    o.quranJson = m_quran;
    // One collection that is sample text by design and one built from a source file, so both kinds
    // go through a run without needing a Bible module.
    o.collections = {0, modMain::QuranCollection};
    o.progress = [this](const QString& line) { m_said << line; };
    return o;
}

void tst_LibraryBuilder::secondRunLeavesStoresAndNotes()
{
    const auto first = builder::buildLibrary(options());
    QCOMPARE(outcomeOf(first, 0), Outcome::Built);
    QCOMPARE(outcomeOf(first, modMain::QuranCollection), Outcome::Built);
    const QString zenthar = options().outDir + u"/Zenthar.mdb"_s;
    const QString quran = options().outDir + u"/Quran.mdb"_s;
    QCOMPARE(int(RS::readPages(zenthar).size()), 201);
    const std::vector<RS::Page> quranPages = RS::readPages(quran);
    QCOMPARE(int(quranPages.size()), 686);
    // The heading is put together from the fixture's transliteration and translation of surah 1,
    // and the verse line from the numbers "1:1." and the text given to quranFixture().
    QVERIFY(quranPages.front().text.startsWith(u"Surah 1 \u2014 Surah-1 (Meaning 1)"_s));
    QVERIFY(quranPages.front().text.contains(u"\n1:1. In the name of God."_s));
    QVERIFY(m_said.filter(u"Zenthar.mdb"_s).size() >= 1);

    // Written before the bytes are taken, so the comparison covers the note too. It also changes
    // the store after its build, and the second run must still call it up to date.
    addNote(zenthar, 5, u"my note on page five"_s);
    const QByteArray zentharBytes = contentOf(zenthar);
    const QByteArray quranBytes = contentOf(quran);
    // A store rewritten with the same content would pass the byte comparison; the time of change
    // shows that it was not written again.
    const QDateTime quranTime = QFileInfo(quran).lastModified();

    const auto second = builder::buildLibrary(options());
    QCOMPARE(outcomeOf(second, 0), Outcome::UpToDate);
    QCOMPARE(outcomeOf(second, modMain::QuranCollection), Outcome::UpToDate);
    QCOMPARE(contentOf(zenthar), zentharBytes);
    QCOMPARE(contentOf(quran), quranBytes);
    QCOMPARE(QFileInfo(quran).lastModified(), quranTime);
    QCOMPARE(noteOf(zenthar, 5).toString(), u"my note on page five"_s);
}

void tst_LibraryBuilder::changedSourceRebuildsOnlyStoresWithoutNotes()
{
    QVERIFY(outcomeOf(builder::buildLibrary(options()), 0) == Outcome::Built);
    const QString zenthar = options().outDir + u"/Zenthar.mdb"_s;
    const QString quran = options().outDir + u"/Quran.mdb"_s;
    // Page 201 is the last page of this store.
    addNote(zenthar, 201, u"kept"_s);

    // A new Qur'an text, and a stamp of Zenthar that no longer matches (as after a new builder).
    writeFile(m_quran, quranFixture(u"In the name of God, the Merciful."_s));
    // With a matching stamp the run would answer UpToDate and never come to the question of notes.
    // The stale stamp makes a rebuild due, so the note is what holds it back.
    writeFile(builder::stampPath(zenthar), "osearch-build-library 0 stale\n");
    const QByteArray zentharBytes = contentOf(zenthar);

    const auto results = builder::buildLibrary(options());
    // This store has no notes, so its changed source leads to a rebuild in the same run that keeps
    // the other.
    QCOMPARE(outcomeOf(results, modMain::QuranCollection), Outcome::Built);
    QVERIFY(RS::readPages(quran).front().text.contains(u"1:1. In the name of God, the Merciful."_s));
    QCOMPARE(outcomeOf(results, 0), Outcome::Kept);
    QCOMPARE(contentOf(zenthar), zentharBytes);
    QCOMPARE(noteOf(zenthar, 201).toString(), u"kept"_s);
    QVERIFY2(!m_said.filter(u"study notes"_s).isEmpty(), qPrintable(m_said.join(u'\n')));
}

void tst_LibraryBuilder::foreignFileKept()
{
    // An old Access store of the collection, perhaps with the reader's notes, where ours would go.
    const QString zenthar = options().outDir + u"/Zenthar.mdb"_s;
    // No build has run yet, and QFile::copy does not create folders.
    QVERIFY(QDir().mkpath(options().outDir));
    const QString jet = QStringLiteral(OSEARCH_TESTDATA_DIR "/jet/testV1997.mdb");
    if (!QFile::exists(jet))
        QSKIP("The Jet test file testV1997.mdb is not on this machine.");
    QVERIFY(QFile::copy(jet, zenthar));
    const QByteArray before = contentOf(zenthar);
    const auto results = builder::buildLibrary(options());
    QCOMPARE(outcomeOf(results, 0), Outcome::Kept);
    // The file in the way stops its own collection only; the other one is built as usual.
    QCOMPARE(outcomeOf(results, modMain::QuranCollection), Outcome::Built);
    QCOMPARE(contentOf(zenthar), before);
    QVERIFY2(!m_said.filter(u"not a usable store"_s).isEmpty(), qPrintable(m_said.join(u'\n')));
    QVERIFY(builder::sourcesText(results).contains(u"not rebuilt"_s));
}

void tst_LibraryBuilder::missingSourcesGiveSampleText()
{
    // Both sources point at paths that do not exist, but neither is marked as asked for, which is
    // what allows sample text.
    builder::Options o = options();
    o.quranJson = m_dir->filePath(u"nowhere/quran_en.json"_s);
    o.swordPath = m_dir->filePath(u"no-sword"_s);
    o.collections = {modMain::BibleCollection, modMain::QuranCollection};
    const auto results = builder::buildLibrary(o);
    for (const auto& r : results) {
        QCOMPARE(r.outcome, Outcome::Built);
        QVERIFY(r.sample);
    }
    // One such line for each of the two collections.
    QVERIFY2(m_said.filter(u"using sample text"_s).size() == 2, qPrintable(m_said.join(u'\n')));
    // The library says so beside its stores, for the About box: each stand-in and its missing source.
    const QStringList marker = builder::sampleTextMarker(results).split(u'\n', Qt::SkipEmptyParts);
    // The parts are checked by position: the Bible comes first because o.collections names it
    // first.
    QCOMPARE(marker.size(), 2);
    QVERIFY(marker[0].startsWith(u"The Bible (Bible.mdb) holds SAMPLE TEXT"_s) &&
            marker[0].contains(u"no-sword"_s));
    QVERIFY(marker[1].startsWith(u"The Qur'\u00e1n (Quran.mdb) holds SAMPLE TEXT"_s) &&
            marker[1].contains(u"quran_en.json"_s));

    const std::vector<RS::Page> bible = RS::readPages(o.outDir + u"/Bible.mdb"_s);
    QCOMPARE(int(bible.size()), 3098);
    // The pages are joined with a line end after each, so a book heading on the last line of a
    // page is still followed by one. The search below needs it: without the line end,
    // "--Corinthians II" would pass for "--Corinthians I".
    QString all;
    for (const RS::Page& p : bible) {
        QVERIFY(p.text.startsWith(u"--"_s));
        QVERIFY(p.text.contains(builder::sampleMarking()));
        all += p.text + u'\n';
    }
    for (int b = 0; b < modMain::BookListSize; ++b)
        QVERIFY(all.contains(u"--"_s + modMain::BookList[b][modMain::BibleCollection] + u"\n"_s));
    // The lookups still find what they look for in the stand-ins.
    QVERIFY(std::any_of(bible.begin(), bible.end(), [](const RS::Page& p) {
        // Both must be on the same page: the heading of the Psalms and a verse 23:1.
        return p.text.contains(u"--Psalms"_s) && p.text.contains(u"\n23:1 "_s);
    }));
    const std::vector<RS::Page> quran = RS::readPages(o.outDir + u"/Quran.mdb"_s);
    QCOMPARE(int(quran.size()), 686);
    for (const RS::Page& p : quran)
        QVERIFY(p.text.startsWith(builder::sampleMarking()));
    QVERIFY(std::any_of(quran.begin(), quran.end(),
                        [](const RS::Page& p) { return p.text.contains(u"\n2:255. "_s); }));

    // Once the real text is there, the sample store makes way for it.
    o.quranJson = m_quran;
    o.collections = {modMain::QuranCollection};
    // Builds into the folder that already holds the sample store, so Built here means that the
    // store was replaced and not taken as up to date.
    const auto real = builder::buildLibrary(o);
    QCOMPARE(outcomeOf(real, modMain::QuranCollection), Outcome::Built);
    QVERIFY(!RS::readPages(o.outDir + u"/Quran.mdb"_s).front().text.contains(builder::sampleMarking()));
    QCOMPARE(builder::sampleTextMarker(real), QString());
    // The six sample collections are sample by design: nothing stands in for them.
    o.collections = {0, 5};
    QCOMPARE(builder::sampleTextMarker(builder::buildLibrary(o)), QString());
}

void tst_LibraryBuilder::unusableFolderSaysWhy()
{
    // A file where the folder should be.
    builder::Options o = options();
    writeFile(o.outDir, "not a folder");
    const auto results = builder::buildLibrary(o);
    // A folder that cannot be made still gives one result for each collection asked for.
    QCOMPARE(int(results.size()), 2);
    for (const auto& r : results)
        QCOMPARE(r.outcome, Outcome::Failed);
    // The two filters are chained, so one and the same line must hold both the failure and its
    // cause.
    QVERIFY2(!m_said.filter(u"FAILED"_s).filter(u"Cannot create the folder"_s).isEmpty(),
             qPrintable(m_said.join(u'\n')));
    // The file in the folder's place is left as it was.
    QCOMPARE(contentOf(o.outDir), QByteArray("not a folder"));
}

// The rows are made before init() creates the folder of the row, so "@" holds its place and the
// test puts the path in.
void tst_LibraryBuilder::missingAskedSourceFails_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");
    QTest::newRow("Bible module") << QStringList{u"--collection"_s, u"6"_s, u"--bible-module"_s,
                                                 u"NoSuchModule"_s}
                                  << u"NoSuchModule"_s;
    QTest::newRow("quran-json file") << QStringList{u"--collection"_s, u"7"_s, u"--quran-json"_s,
                                                    u"@/none.json"_s}
                                     << u"none.json"_s;
}

// A source asked for by name and missing fails the run, saying which; nothing is written in its
// place. Sample text stands in only where no source was named.
void tst_LibraryBuilder::missingAskedSourceFails()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    const QString out = m_dir->filePath(u"share"_s);
    arguments.replaceInStrings(u"@"_s, m_dir->path());
    QProcess p;
    p.start(QStringLiteral(OSEARCH_BUILDER_EXE),
            QStringList{u"--out"_s, out, u"--sword-path"_s, m_dir->filePath(u"no-sword"_s)} + arguments);
    // Also false when the program could not be started.
    QVERIFY(p.waitForFinished(60000));
    // Both streams together, so the test does not depend on which of them carries the message.
    const QString said = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(p.exitCode() != 0, qPrintable(said));
    QVERIFY2(said.contains(u"FAILED"_s) && said.contains(named) && said.contains(u"asked for"_s),
             qPrintable(said));
    QVERIFY(QDir(out).entryList({u"*.mdb"_s}, QDir::Files).isEmpty());

    // Through the library: the same with the source asked for, sample text without.
    builder::Options o = options();
    o.swordPath = m_dir->filePath(u"no-sword"_s);
    o.bibleModule = u"NoSuchModule"_s;
    o.quranJson = m_dir->filePath(u"none.json"_s);
    o.collections = {modMain::BibleCollection, modMain::QuranCollection};
    // The paths stay the same for both builds below; these two flags alone decide between Failed
    // and sample text.
    o.bibleModuleAsked = o.quranJsonAsked = true;
    for (const auto& r : builder::buildLibrary(o))
        QCOMPARE(r.outcome, Outcome::Failed);
    o.bibleModuleAsked = o.quranJsonAsked = false;
    for (const auto& r : builder::buildLibrary(o)) {
        QCOMPARE(r.outcome, Outcome::Built);
        QVERIFY(r.sample);
    }
}

// What an install copies: every store, none of its notes, not even in the file's free space;
// the library copied from keeps its notes.
void tst_LibraryBuilder::copyLeavesTheNotesBehind()
{
    builder::Options o = options();
    QCOMPARE(outcomeOf(builder::buildLibrary(o), 0), Outcome::Built);
    // The 2000 characters make the note long; the byte search below looks for its opening words.
    const QString secret = u"a private study note %1"_s.arg(QString(2000, u'x'));
    addNote(o.outDir + u"/Zenthar.mdb"_s, 3, secret);
    addNote(o.outDir + u"/Quran.mdb"_s, 1, u"another"_s);
    // Several levels that do not exist yet, so the program has to create them.
    const QString installed = m_dir->filePath(u"prefix/share/osearch"_s);

    QProcess p;
    p.start(QStringLiteral(OSEARCH_BUILDER_EXE), {u"--copy-from"_s, o.outDir, u"--out"_s, installed});
    QVERIFY(p.waitForFinished(60000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    for (const QString& name : {u"Zenthar.mdb"_s, u"Quran.mdb"_s}) {
        const QString copy = installed + u'/' + name;
        const auto pages = RS::readPages(copy);
        QCOMPARE(pages.size(), RS::readPages(o.outDir + u'/' + name).size());
        for (const RS::Page& page : pages)
            QVERIFY2(page.note.isNull(), qPrintable(name + QString::number(page.index)));
        // Reading the pages would not show this: SQLite can leave the bytes of deleted content in
        // a file, so the raw file is searched.
        QVERIFY(!contentOf(copy).contains("private study note"));
        QVERIFY(RS::check(copy).isEmpty());
    }
    QCOMPARE(noteOf(o.outDir + u"/Zenthar.mdb"_s, 3).toString(), secret);
    QVERIFY(QDir(installed).entryList({u"*.tmp"_s}, QDir::Files).isEmpty());
}

void tst_LibraryBuilder::badQuranJsonRefused_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");
    QTest::newRow("not UTF-8") << QByteArray("[{\"id\":1,\"verses\":[{\"id\":1,\"translation\":\"x\xff\"}]}]")
                               << u"is not valid UTF-8"_s;
    // The JSON is complete, but the last byte announces a two-byte character whose second byte
    // never comes. The fault shows only when the decoder is asked about its state at the end.
    QTest::newRow("cut off inside a character")
        << QByteArray("[{\"id\":1,\"verses\":[{\"id\":1,\"translation\":\"x\"}]}] \xc3")
        << u"is not valid UTF-8"_s;
    QTest::newRow("surah without verses")
        << QByteArray("[{\"id\":1,\"verses\":[]}]") << u"surah 1: no verses"_s;
}

void tst_LibraryBuilder::badQuranJsonRefused()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    // Overwrites the good file from init(). A source that is there but bad gives Failed, not
    // sample text, although it is not marked as asked for.
    writeFile(m_quran, json);
    builder::Options o = options();
    o.collections = {modMain::QuranCollection};
    const auto results = builder::buildLibrary(o);
    QCOMPARE(int(results.size()), 1);
    QCOMPARE(results.front().outcome, Outcome::Failed);
    QVERIFY2(results.front().message.contains(message), qPrintable(results.front().message));
    QVERIFY2(results.front().message.contains(u"quran_en.json"_s), qPrintable(results.front().message));
    QVERIFY(!QFile::exists(o.outDir + u"/Quran.mdb"_s));
}

// Needs no display, since it starts a QCoreApplication. The moc file is included because the
// Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(tst_LibraryBuilder)
#include "tst_librarybuilder.moc"
