/*
 * Exercises bookmarks with Qt Test in three layers: how a bookmark gets its name and verse from a
 * page's text, how the store writes and reads its file, and how the main window and the bookmarks
 * window use both. A test works on a new library made by init(), with the bookmarks file inside
 * that library's folder. The earlier tests call the naming functions and BookmarkStore directly;
 * the later ones open the main window, act through its menus, buttons and keys, and then look at
 * the window's own list or at a second store that reads the file. cleanup() takes windows down
 * before the library they were opened on.
 */
#include "Bookmarks.h"
#include "DataControl.h"
#include "DataControlBar.h"
#include "DesktopColors.h"
#include "Dialogs.h"
#include "LibraryFixture.h"
#include "NotesExport.h"
#include "RichTextView.h"
#include "SearchOpeners.h"
#include "SettingsStore.h"
#include "TestSupport.h"
#include "VerseLines.h"
#include "frmBookmarks.h"
#include "frmFoundVerses.h"
#include "frmGoTo.h"
#include "frmIndex.h"
#include "frmMain.h"
#include "frmQuery.h"
#include "modMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;
using platform::Dialogs;
using testsupport::messages;
using viewer::Bookmark;
using viewer::BookmarkStore;

// Bookmarks: added, renamed and deleted, kept over a restart in a readable file beside the
// settings, a damaged file reported and kept aside; through the main window and its window.
class TestBookmarks : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before and cleanup() after each test function, and for a test with data
    // around each row of it, also when the test failed. So no row sees the bookmarks of the row
    // before.
    void init();
    void cleanup();

    // A slot whose name ends in _data is not run as a test: Qt Test calls it first to fill the
    // table for the slot of the same name, which then runs once for each row.
    void defaultNames_data();
    void defaultNames();
    void atTheVerse_data();
    void atTheVerse();
    void versesKeptInTheFile();
    void namesReadFromTheFile_data();
    void namesReadFromTheFile();
    void addRenameDeleteAndRestart();
    void twoProgramsShareOneFile();
    void aDamagedFileIsKeptAside_data();
    void aDamagedFileIsKeptAside();
    void aFileThatCannotBeWritten();

    void ctrlDAddsThePageShown();
    void theWindowRenamesDeletesAndOpens();
    void theWindowsOwnLetters();
    void keptOverARestartOfTheProgram();
    void aDamagedFileAtStart();
    void atTheVerseOverARestart();
    void atTheVerseTheIndexMarked();

private:
    // Asked for anew at each call, because the path lies in the folder of the library that init()
    // has just made; a path kept from an earlier test would point into another folder.
    QString file() const { return BookmarkStore::defaultFile(); }
    // Declared before m_main, so that even without cleanup() the window is destroyed first:
    // members go in the reverse of their order here.
    std::unique_ptr<testsupport::Library> m_lib;
    // Stays null in the tests that work on the store or the naming functions alone.
    std::unique_ptr<frmMain> m_main;
};

namespace {
// The same number is stored in a bookmark, picks the name out of modMain::AuthorName and is the
// index of the collection's tab, so the tests compare it directly with tabMain()->currentIndex().
constexpr int Bible = modMain::BibleCollection;
constexpr int Quran = modMain::QuranCollection;

// The page is read from the record that the collection's data control stands on, not from anything
// drawn. A value that is no number would come out as 0.
int currentPage(frmMain& m, int t)
{
    return viewer::controls(m).data(t).recordset().field(u"index"_s).toInt();
}

// A file that cannot be opened and an empty one both give an empty array, so a comparison proves
// something only against content that is not empty.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The folder is made first because QFile creates a file but not the folders above it: a test may
// write the bookmarks file before a store has ever done so. What the file held before is dropped.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Puts name, collection and page into one string, as in "John 3:6 (7:2800)", so that a single
// comparison of two lists checks the content and the order of the bookmarks, and a failure prints
// readable text.
QStringList namesOf(const std::vector<Bookmark>& items)
{
    QStringList out;
    for (const Bookmark& b : items)
        out << u"%1 (%2:%3)"_s.arg(b.name).arg(b.collection).arg(b.page);
    return out;
}

QStringList names(const BookmarkStore& s)
{
    return namesOf(s.items());
}

// A window dropped with deleteLater() lives on until the event loop runs its deferred delete,
// which does not happen by itself inside a test function. This sends those events at once, for
// whatever object they wait, so that a following instance() check sees the window gone.
void deleteUnloaded()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

void TestBookmarks::init()
{
    // Made new each time, so a test starts without a bookmarks file unless it writes one itself.
    m_lib = std::make_unique<testsupport::Library>();
    QVERIFY(m_lib->isValid());
    // The openers are registered on the state of this one library, so this has to be repeated for
    // each new library.
    search::RegisterOpeners(m_lib->state());
    fixture::MakeLibrary(*m_lib);
    // The bookmarks go beside this test's own settings, in its own folder.
    QVERIFY2(QDir::cleanPath(file()).startsWith(QDir::cleanPath(m_lib->root())), qPrintable(file()));
}

void TestBookmarks::cleanup()
{
    // A failed check returns from its test at once and may leave these windows open. They go
    // first, then the deletes still pending, then the main window, and the library last, because
    // each of these was opened on what is destroyed after it.
    if (frmBookmarks* w = frmBookmarks::instance())
        delete w;
    if (frmGoTo* w = frmGoTo::instance())
        delete w;
    deleteUnloaded();
    m_main.reset();
    m_lib.reset();
}

// Each row gives a page's text and the name expected from its first verse. The book's name is
// taken from a "--" line that stands before that verse; in the second row "--Acts" comes only
// after 4:1, so the name is the bare "4:1". The full stop after a Qur'an number is not part of the
// name, and in collection 0 a line that begins with "3:16" is ordinary text.
void TestBookmarks::defaultNames_data()
{
    QTest::addColumn<int>("collection");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name"); // "" for the collection's name and the page
    QTest::newRow("Bible: its first verse")
        << Bible << u"--John\n3:16 For God so loved\n3:17 For"_s << u"John 3:16"_s;
    QTest::newRow("Bible: a page that goes on from an earlier one")
        << Bible << u"4:1 Then\n4:2 And\n--Acts\n1:1 The former"_s << u"4:1"_s;
    QTest::newRow("Qur'an") << Quran << u"Heading\n\n2:255. Allah\n2:256. There"_s << u"2:255"_s;
    QTest::newRow("another collection") << 0 << u"Some text\n3:16 is no verse here"_s << QString();
    QTest::newRow("a Bible page without a verse") << Bible << u"Preface"_s << QString();
}

void TestBookmarks::defaultNames()
{
    QFETCH(int, collection);
    QFETCH(QString, text);
    QFETCH(QString, name);
    // An empty name in the table stands for the name used when there is no verse to go by. It is
    // put together here from the collection's name, for example "The Zenthar, page 57" for
    // collection 0.
    if (name.isEmpty())
        name = modMain::AuthorName[collection] + u", page 57"_s;
    QCOMPARE(viewer::DefaultBookmarkName(collection, 57, text), name);
}

// The rows set what a reader has done on the page (marked verses, a caret, a selection) against
// the bookmark that must come of it. Marked verses are given by the text of their first and last
// line and the caret by the text it stands at; atTheVerse() turns both into positions.
void TestBookmarks::atTheVerse_data()
{
    QTest::addColumn<int>("collection");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("marked"); // the first and last marked verse line, or none
    QTest::addColumn<QString>("caret");      // the caret at this text, or none
    QTest::addColumn<int>("selected");       // the selection's length from the caret
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("marks"); // the verse numbers marked when it opens
    // One page with the cases the rows need: it begins with the end of a chapter, has a blank
    // line, has a verse that goes on over a second line without a number, and passes into another
    // book.
    const QString psalms = u"--Psalms\n22:31 They shall come\n\n23:1 The LORD is my shepherd;\nI shall not "
                           "want.\n23:2 He maketh me\n23:3 He restoreth\n--Proverbs\n1:1 The proverbs"_s;
    QTest::newRow("nothing to go by: the page's first verse")
        << Bible << psalms << QStringList{} << QString() << 0 << u"Psalms 22:31"_s << QStringList{u"22:31"_s};
    QTest::newRow("the verse under the caret")
        << Bible << psalms << QStringList{} << u"maketh"_s << 0 << u"Psalms 23:2"_s << QStringList{u"23:2"_s};
    QTest::newRow("a line that goes on with its verse") << Bible << psalms << QStringList{} << u"I shall"_s
                                                        << 0 << u"Psalms 23:1"_s << QStringList{u"23:1"_s};
    QTest::newRow("the caret on a blank line: the page's first verse")
        << Bible << psalms << QStringList{} << u"\n\n23:1"_s << 0 << u"Psalms 22:31"_s
        << QStringList{u"22:31"_s};
    // Thirty characters from "He maketh" reach to the end of the 23:3 line: 12 for the rest of
    // 23:2, one line break, and 17 for the line of 23:3. The bookmark is still for 23:2 alone,
    // since the verse in which the selection begins decides.
    QTest::newRow("the first verse selected") << Bible << psalms << QStringList{} << u"He maketh"_s << 30
                                              << u"Psalms 23:2"_s << QStringList{u"23:2"_s};
    // The selection begins on a line that belongs to no verse. Its 14 characters are "--Proverbs",
    // the line break and "1:1", so it just takes in the number of the first verse after the
    // marker, and that verse is used.
    QTest::newRow("a selection from a book's marker") << Bible << psalms << QStringList{} << u"--Proverbs"_s
                                                      << 14 << u"Proverbs 1:1"_s << QStringList{u"1:1"_s};
    QTest::newRow("a range marked") << Bible << psalms << QStringList{u"23:1 "_s, u"23:3 "_s} << u"23:3"_s
                                    << 0 << u"Psalms 23:1\u20133"_s
                                    << QStringList{u"23:1"_s, u"23:2"_s, u"23:3"_s};
    QTest::newRow("a range over a chapter's end")
        << Bible << psalms << QStringList{u"22:31 "_s, u"23:1 "_s} << QString() << 0
        << u"Psalms 22:31\u201323:1"_s << QStringList{u"22:31"_s, u"23:1"_s};
    QTest::newRow("Qur'an") << Quran << u"Surah 2\n2:255. Allah\n2:256. No compulsion"_s
                            << QStringList{u"2:255."_s, u"2:256."_s} << QString() << 0 << u"2:255\u2013256"_s
                            << QStringList{u"2:255"_s, u"2:256"_s};
    // Without a verse the caret has no effect: the name falls back to collection and page, and the
    // empty list of marks also means that atVerse must be false.
    QTest::newRow("a page without verses")
        << 0 << u"Title\n\n3:16 is no verse here"_s << QStringList{} << u"is no"_s << 0
        << modMain::AuthorName[0] + u", page 57"_s << QStringList{};
}

void TestBookmarks::atTheVerse()
{
    QFETCH(int, collection);
    QFETCH(QString, text);
    QFETCH(QStringList, marked);
    QFETCH(QString, caret);
    QFETCH(int, selected);
    QFETCH(QString, name);
    QFETCH(QStringList, marks);
    viewer::ReaderAt at;
    // Fields that a row does not set keep the defaults of ReaderAt, which stand for nothing marked
    // and no caret. The positions are those of the first occurrence in the text, so the texts in
    // the table have to be chosen with that in mind.
    if (!marked.isEmpty()) {
        at.markFrom = int(text.indexOf(marked.first()));
        at.markTo = int(text.indexOf(marked.last()));
    }
    if (!caret.isEmpty()) {
        at.selStart = int(text.indexOf(caret));
        at.selLength = selected;
    }
    const Bookmark b = viewer::BookmarkAt(collection, 57, text, at);
    QCOMPARE(b.name, name);
    // The table needs no column of its own for this: a bookmark is at a verse exactly when the row
    // expects marks.
    QCOMPARE(b.atVerse, !marks.isEmpty());
    QStringList got;
    // The marks are pairs of position and length in the page's text. Cutting them out again shows
    // that they cover the verse number alone, "2:255" without the full stop that follows it.
    for (const auto& [position, length] : viewer::BookmarkMarks(b, text))
        got << text.mid(position, length);
    QCOMPARE(got, marks);
}

// Sends a range and a plain page bookmark through the file's text and back. The range must return
// as book, chapter and verse numbers, since its marks are worked out again from these on the
// page's text; the plain one must not gain a verse on the way.
void TestBookmarks::versesKeptInTheFile()
{
    const QString page = u"--Psalms\n23:1 The LORD\n23:2 He maketh\n23:3 He restoreth"_s;
    viewer::ReaderAt at;
    at.markFrom = int(page.indexOf(u"23:1"_s));
    at.markTo = int(page.indexOf(u"23:3"_s));
    const Bookmark range = viewer::BookmarkAt(Bible, 40, page, at);
    std::vector<Bookmark> read;
    QString reason;
    QVERIFY(viewer::ReadBookmarksText(viewer::BookmarksText({range, {u"page"_s, 2, 9}}).toUtf8(), &read,
                                      &reason));
    QCOMPARE(read.size(), std::size_t(2));
    QVERIFY(read[0].atVerse);
    QCOMPARE(read[0].book, u"Psalms"_s);
    QCOMPARE((QList<int>{read[0].chapter, read[0].verse, read[0].endChapter, read[0].endVerse}),
             (QList<int>{23, 1, 23, 3}));
    // Worked out from the fields just read, not from the bookmark that was written: 23:1 to 23:3
    // gives three verse numbers on this page.
    QCOMPARE(int(viewer::BookmarkMarks(read[0], page).size()), 3);
    QVERIFY(!read[1].atVerse);

    // A file written before verses were kept, and verses that are not whole: their pages.
    const QByteArray old = R"({"format": "Orvani Search bookmarks", "version": 1, "bookmarks": [
        {"name": "John 3:6", "collection": 7, "page": 2800},
        {"name": "odd", "collection": 7, "page": 3, "verses": {"chapter": "three", "verse": 1,
         "endChapter": 3, "endVerse": 1}}]})";
    // The second entry has a chapter that is text, not a number. That costs it its verses only,
    // not its place in the list, unlike a bad page or collection, for which the whole file is
    // refused. The vector still held two bookmarks from the read above, so the size checked next
    // also shows that reading replaces its content.
    QVERIFY2(viewer::ReadBookmarksText(old, &read, &reason), qPrintable(reason));
    QCOMPARE(read.size(), std::size_t(2));
    QCOMPARE(namesOf(read), (QStringList{u"John 3:6 (7:2800)"_s, u"odd (7:3)"_s}));
    QVERIFY(!read[0].atVerse && !read[1].atVerse);
}

void TestBookmarks::namesReadFromTheFile_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown"); // "" for the collection's name and the page
    // Invisible Unicode direction characters, written as escapes so that they can be seen here:
    // the first strong isolate, the pop directional isolate that closes it, and the right-to-left
    // override.
    const QString fsi = u"\u2068"_s, pdi = u"\u2069"_s, rlo = u"\u202E"_s;
    QTest::newRow("a plain name") << u"John 3:16"_s << u"John 3:16"_s;
    // Each kind of break becomes one blank, and "\r\n" together gives one, not two.
    QTest::newRow("line breaks") << u"First\nsecond\r\nthird\u2028fourth\tend"_s
                                 << u"First second third fourth end"_s;
    // The override would also turn round what follows the name in the same row of the list.
    // Wrapped in an isolate, it ends at the closing character, so the name is kept as stored and
    // its effect stays inside it.
    QTest::newRow("an override left open")
        << (rlo + u"The Zenthar, page 200"_s) << (fsi + rlo + u"The Zenthar, page 200"_s + pdi);
    QTest::newRow("Hebrew") << u"\u05D1\u05E8\u05D0\u05E9\u05D9\u05EA 1:1"_s
                            << (fsi + u"\u05D1\u05E8\u05D0\u05E9\u05D9\u05EA 1:1"_s + pdi);
    // A name that is already wrapped is not wrapped again. Without this rule it would grow by two
    // characters each time the file is read and written.
    QTest::newRow("already isolated") << (fsi + u"\u05D0"_s + pdi) << (fsi + u"\u05D0"_s + pdi);
    // A closing character with nothing to close would end the isolate put around the name too
    // early, so it is dropped before the name is wrapped.
    QTest::newRow("a closing isolate that closes nothing")
        << (pdi + u"\u05D0"_s) << (fsi + u"\u05D0"_s + pdi);
    // Two closing characters at the end: the first closes the isolate that the name itself left
    // open, the second the one put around it.
    QTest::newRow("an isolate left open") << (u"a\u2067b"_s) << (fsi + u"a\u2067b"_s + pdi + pdi);
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("blanks and line breaks") << u"  \n\r\n "_s << QString();
    // Nothing is left to see once blanks and direction characters are set aside, so this counts as
    // no name and gets the default, as an empty one does.
    QTest::newRow("direction marks alone") << (rlo + u"\u200F "_s) << QString();
}

// A name as the file has it may come from another program or a hand: the list shows each
// bookmark on one row of its own, in its own direction.
void TestBookmarks::namesReadFromTheFile()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    if (shown.isEmpty())
        shown = modMain::AuthorName[Bible] + u", page 7"_s;
    std::vector<Bookmark> one{{stored, Bible, 7}};
    std::vector<Bookmark> read;
    QString reason;
    QVERIFY2(viewer::ReadBookmarksText(viewer::BookmarksText(one).toUtf8(), &read, &reason),
             qPrintable(reason));
    QCOMPARE(read.size(), std::size_t(1));
    QCOMPARE(read[0].name, shown);
    // Read again as written, the name stays as it is.
    std::vector<Bookmark> again;
    QVERIFY(viewer::ReadBookmarksText(viewer::BookmarksText(read).toUtf8(), &again, &reason));
    QCOMPARE(again[0].name, shown);
    // The same holds for a name given in the program.
    BookmarkStore store;
    // There is no file yet, as the texts above were written and read in memory only. Loading then
    // succeeds with an empty list, and add() creates the file.
    QVERIFY(store.load(&reason));
    QString error;
    QVERIFY(store.add({stored, Bible, 7}, &error));
    QCOMPARE(store.items().back().name, shown);
}

// Makes the changes through one store, lets it go, and looks first at the bytes of the file and
// then at what a second store reads from them. Three bookmarks are added, number 1 is renamed and
// number 0 removed, so the second and third remain, in their order.
void TestBookmarks::addRenameDeleteAndRestart()
{
    QString error;
    {
        BookmarkStore s;
        QString problem;
        QVERIFY(s.load(&problem)); // no file yet: no bookmarks
        QVERIFY(s.items().empty());
        QVERIFY(s.add({u"John 3:16"_s, Bible, 57}, &error));
        QVERIFY(s.add({u"Throne verse"_s, Quran, 40}, &error));
        QVERIFY(s.add({u"Zenthar & more \"quoted\"\nline"_s, 0, 3}, &error));
        QVERIFY(s.rename(1, u"Qur'\u00e1n 2:255, the Throne"_s, &error));
        QVERIFY(s.remove(0, &error));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    // Written each time, as text a reader can read, with no temporary file left beside it.
    const QByteArray text = readAll(file());
    QVERIFY(text.contains("\"name\": \"Qur'\xc3\xa1n 2:255, the Throne\""));
    QVERIFY(text.contains("\"collectionName\": \"The Zenthar\""));
    QVERIFY(!text.contains("John 3:16"));
    QCOMPARE(QDir(QFileInfo(file()).absolutePath()).entryList({u"*bookmarks*"_s}, QDir::Files),
             QStringList{QFileInfo(file()).fileName()});

    // A restart reads them back as they were.
    BookmarkStore again;
    QString problem;
    QVERIFY(again.load(&problem));
    QCOMPARE(names(again), (QStringList{u"Qur'\u00e1n 2:255, the Throne (7:40)"_s,
                                        u"Zenthar & more \"quoted\" line (0:3)"_s}));
    // Out of range: nothing happens.
    QVERIFY(again.rename(5, u"x"_s, &error));
    // Neither index is in the list of two, yet both calls return true: a bookmark that is not
    // there is no error, and the return value reports only whether the change could be kept.
    QVERIFY(again.remove(-1, &error));
    QCOMPARE(again.items().size(), std::size_t(2));
}

// Each row is a file that must be refused as a whole, with a piece of the reason given to the
// user. The checks go from the outside in: readable JSON, then the format entry, then each
// bookmark. The number in the reason counts from 1, and the last row shows that a whole first
// bookmark does not rescue the file.
void TestBookmarks::aDamagedFileIsKeptAside_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    QTest::newRow("cut off") << QByteArray("{\"format\": \"Orvani Search bookmarks\", \"bookmarks\": [{\"na")
                             << u"it is not readable"_s;
    QTest::newRow("another program's file")
        << QByteArray("{\"bookmarks\": []}") << u"it is not a bookmarks file"_s;
    // The length is passed because the bytes begin with a zero, at which a plain C string would
    // already end and leave the array empty.
    QTest::newRow("not text at all") << QByteArray("\x00\x01\xff\xfe", 4) << u"it is not readable"_s;
    // Collections are numbered from 0 to 7, so 8 is the first number out of range.
    QTest::newRow("a collection beyond the eight")
        << QByteArray(
               "{\"format\": \"Orvani Search bookmarks\", \"bookmarks\": [{\"name\": \"a\", \"collection\": "
               "8, \"page\": 1}]}")
        << u"bookmark 1 is not whole"_s;
    QTest::newRow("a page that is no number")
        << QByteArray(
               "{\"format\": \"Orvani Search bookmarks\", \"bookmarks\": [{\"name\": \"a\", \"collection\": "
               "1, \"page\": 1}, {\"name\": \"b\", \"collection\": 1, \"page\": \"x\"}]}")
        << u"bookmark 2 is not whole"_s;
}

void TestBookmarks::aDamagedFileIsKeptAside()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    writeAll(file(), content);
    BookmarkStore s;
    QString problem;
    QVERIFY(!s.load(&problem));
    QVERIFY(s.items().empty());
    const QString aside = file() + u".damaged"_s;
    // Only the beginning is compared here: the expected text takes everything after "read: ",
    // which is six characters long, from the message itself. The reason and the path of the file
    // kept aside are looked for by the next two checks.
    QCOMPARE(problem, u"The bookmarks file %1 could not be read: "_s.arg(QDir::toNativeSeparators(file())) +
                          problem.mid(problem.indexOf(u"read: "_s) + 6));
    QVERIFY2(problem.contains(reason), qPrintable(problem));
    QVERIFY2(problem.contains(QDir::toNativeSeparators(aside)), qPrintable(problem));
    // Kept whole, byte for byte; the new bookmarks start a file of their own.
    QCOMPARE(readAll(aside), content);
    QVERIFY(!QFile::exists(file()));
    QString error;
    // The store can be used straight after a failed load. As the damaged file was moved away, this
    // writes a new one under the usual name and cannot overwrite what was kept.
    QVERIFY(s.add({u"new"_s, 1, 2}, &error));
    QCOMPARE(readAll(aside), content);

    // A second damaged file does not replace the first one kept.
    writeAll(file(), content);
    BookmarkStore second;
    QVERIFY(!second.load(&problem));
    QCOMPARE(readAll(aside), content);
    // The first copy has exactly the name in aside; the second needs a different one, so the
    // pattern leaves room for something after ".damaged".
    QCOMPARE(QDir(QFileInfo(file()).absolutePath()).entryList({u"*.damaged*"_s}, QDir::Files).size(), 2);
}

void TestBookmarks::aFileThatCannotBeWritten()
{
    // Its folder is a file: nothing can be written there, and each change says so.
    const QString blocker = m_lib->root() + u"/notafolder"_s;
    writeAll(blocker, "x");
    BookmarkStore s(blocker + u"/bookmarks.json"_s);
    QString problem, error;
    // A path with no file at its end counts as no bookmarks yet, so loading does not fail here.
    // Only the first change, which has to write, finds out that the folder cannot exist, whatever
    // rights the test runs with.
    QVERIFY(s.load(&problem));
    QVERIFY(!s.add({u"a"_s, 0, 1}, &error));
    QVERIFY2(error.startsWith(u"The bookmarks could not be written to "_s), qPrintable(error));
    QCOMPARE(s.items().size(), std::size_t(1)); // kept for the run
}

void TestBookmarks::ctrlDAddsThePageShown()
{
    m_main = m_lib->openWindow();
    m_main->show();
    // Messages are collected across windows and actions. Clearing them here makes the later
    // isEmpty() check speak only for what this test does from now on.
    Dialogs::clearAsked();
    QCOMPARE(viewer::controls(*m_main).mnuAddBookmark()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    QVERIFY(viewer::controls(*m_main).mnuBookmarks()->menuAction()->isVisible());

    // A Bible page: named by its first verse.
    frmGoTo* g = frmGoTo::Open(m_lib->state());
    g->txtGoTo()->setText(u"John 3:16"_s);
    g->cmdGoTo(frmGoTo::Go)->click();
    deleteUnloaded();
    const int johnPage = currentPage(*m_main, Bible);
    m_main->activateWindow();
    // A shortcut is handled only in the active window, and a window system may take a moment to
    // activate one, so the key is sent after waiting for it.
    QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    QTest::keyClick(m_main.get(), Qt::Key_D, Qt::ControlModifier);
    // A page of a collection without verses: by its collection and page.
    viewer::controls(*m_main).tabMain()->setCurrentIndex(0);
    viewer::controls(*m_main).dataBar(0)->lastButton()->click();
    viewer::controls(*m_main).mnuAddBookmark()->trigger();

    const auto& items = m_main->bookmarks().items();
    QCOMPARE(items.size(), std::size_t(2));
    // At the verse Go To marked.
    const QString johnName = u"John 3:16"_s;
    QCOMPARE(items[0].name, johnName);
    QCOMPARE(items[0].collection, Bible);
    QCOMPARE(items[0].page, johnPage);
    QCOMPARE(items[1].name, u"The Zenthar, page %1"_s.arg(fixture::SamplePageCount));
    QCOMPARE(m_main->statMainText(), u"Bookmark added: The Zenthar, page %1"_s.arg(fixture::SamplePageCount));
    QVERIFY(messages().isEmpty());

    // Listed in the menu, after its two commands; a listed one opens its page.
    QAction* listed = m_main->findChild<QAction*>(u"mnuBookmark_0"_s);
    // The actions are found by object name, which counts from 0, while the text shown to the user
    // counts from 1: mnuBookmark_0 reads "&1. John 3:16", with 1 as its menu letter.
    QVERIFY(listed);
    QCOMPARE(listed->text(), u"&1. "_s + johnName);
    listed->trigger();
    QCOMPARE(viewer::controls(*m_main).tabMain()->currentIndex(), Bible);
    QCOMPARE(currentPage(*m_main, Bible), johnPage);
    QVERIFY(!m_lib->state().FoundMode(Bible));
    // Opening it is a step: Back returns to the Zenthar's last page.
    m_main->GoBack();
    QCOMPARE(viewer::controls(*m_main).tabMain()->currentIndex(), 0);
    QCOMPARE(currentPage(*m_main, 0), fixture::SamplePageCount);
}

// Two programs keep bookmarks in one file: each change goes into what the file holds then, so
// neither loses what the other added, renamed or deleted.
void TestBookmarks::twoProgramsShareOneFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(u"bookmarks.json"_s);
    // A file written before bookmarks had ids.
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"({"format": "Orvani Search bookmarks", "version": 1,
                    "bookmarks": [{"name": "old", "collection": 0, "page": 4}]})");
    }
    // Opens a third store on the file at each call, so it shows what is on disk and not what a or
    // b has in its list. A load that fails returns its message as the only entry, which then
    // appears in the failed comparison.
    const auto names = [&file] {
        BookmarkStore now(file);
        QString problem;
        if (!now.load(&problem))
            return QStringList{problem};
        QStringList out;
        for (const Bookmark& b : now.items())
            out << b.name;
        return out;
    };
    QString error;
    // Two stores on one path stand for the two programs. Each has its own list, which is brought
    // up to date only when that store itself makes a change.
    BookmarkStore a(file), b(file);
    QVERIFY(a.load(&error));
    QVERIFY(b.load(&error));
    for (int k = 0; k < 3; ++k)
        QVERIFY(a.add({u"a%1"_s.arg(k), 0, k + 1}, &error));
    QVERIFY(b.add({u"b0"_s, 1, 9}, &error));
    QCOMPARE(names(), (QStringList{u"old"_s, u"a0"_s, u"a1"_s, u"a2"_s, u"b0"_s}));
    QCOMPARE(b.items().size(), std::size_t(5)); // b lists what a added

    // a renames a1 (its list does not hold b0 yet), b deletes a2 and the old one.
    QVERIFY(a.rename(2, u"renamed"_s, &error));
    // The index counts in b's own list, which has been old, a0, a1, a2, b0 since its last change,
    // so 3 is a2. That change also brings in a's rename and leaves old, a0, renamed, b0, so 0 is
    // then the old one.
    QVERIFY(b.remove(3, &error));
    QVERIFY(b.remove(0, &error));
    QCOMPARE(names(), (QStringList{u"a0"_s, u"renamed"_s, u"b0"_s}));
    // A rename of one the other deleted leaves it deleted.
    QCOMPARE(a.items()[3].name, u"a2"_s);
    // In a's list a2 is still number 3, though the file now has only three bookmarks. The change
    // follows the bookmark and not its position, finds it gone, and returns true; a's list then
    // shrinks to the three in the file.
    QVERIFY(a.rename(3, u"back?"_s, &error));
    QCOMPARE(names(), (QStringList{u"a0"_s, u"renamed"_s, u"b0"_s}));
    QCOMPARE(a.items().size(), std::size_t(3));
    // Both add at once, one after the other: both are kept.
    QVERIFY(a.add({u"a3"_s, 0, 7}, &error));
    QVERIFY(b.add({u"b1"_s, 2, 8}, &error));
    QCOMPARE(names(), (QStringList{u"a0"_s, u"renamed"_s, u"b0"_s, u"a3"_s, u"b1"_s}));
    // The ids are in the file, the old bookmark's too once it was read and written.
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Five bookmarks are in the file at this point, so five ids. The search includes the quotation
    // marks, so that it counts the key and not the same letters inside another word.
    QCOMPARE(QString::fromUtf8(f.readAll()).count(u"\"id\""_s), 5);
}

void TestBookmarks::theWindowRenamesDeletesAndOpens()
{
    QString error;
    {
        // This store is gone before the main window is opened, so the window can know of these
        // bookmarks only through the file.
        BookmarkStore s;
        QVERIFY(s.add({u"first"_s, 0, 5}, &error));
        QVERIFY(s.add({u"second"_s, 3, 7}, &error));
        QVERIFY(s.add({u"third"_s, 5, 1}, &error)); // collection 5 is not loaded
    }
    m_main = m_lib->openWindow();
    m_main->show();
    Dialogs::clearAsked();
    viewer::controls(*m_main).mnuOrganizeBookmarks()->trigger();
    frmBookmarks* w = frmBookmarks::instance();
    QVERIFY(w);
    QCOMPARE(w->lstBookmarks()->count(), 3);
    QCOMPARE(w->lstBookmarks()->item(1)->text(),
             u"second  \u2014  "_s + modMain::AuthorName[3] + u", page 7"_s);
    // Every control named for a screen reader.
    for (int k = 0; k < frmBookmarks::ButtonCount; ++k)
        QVERIFY(!w->cmdBookmarks(k)->accessibleName().isEmpty());
    QCOMPARE(w->lstBookmarks()->accessibleName(), u"Bookmarks"_s);

    // Rename: the name box holds the chosen one's name.
    w->lstBookmarks()->setCurrentRow(1);
    QCOMPARE(w->txtBookmarkName()->text(), u"second"_s);
    // Blanks at both ends are removed and the two in the middle become one, so the stored name is
    // "my place". The change must show in the store, in the list and in the main window's menu
    // without reopening anything.
    w->txtBookmarkName()->setText(u"  my  place "_s);
    w->cmdBookmarks(frmBookmarks::Rename)->click();
    QCOMPARE(m_main->bookmarks().items()[1].name, u"my place"_s);
    QVERIFY(w->lstBookmarks()->item(1)->text().startsWith(u"my place"_s));
    QCOMPARE(m_main->findChild<QAction*>(u"mnuBookmark_1"_s)->text(), u"&2. my place"_s);
    // An empty name is refused.
    w->txtBookmarkName()->setText(u"  "_s);
    w->cmdBookmarks(frmBookmarks::Rename)->click();
    // value(0) gives an empty message when none was recorded, so a missing message fails the
    // comparison instead of reading past the end of the list.
    QCOMPARE(messages().value(0).text, u"Please type a name for the bookmark."_s);
    QCOMPARE(m_main->bookmarks().items()[1].name, u"my place"_s);

    // Delete asks first; No keeps it.
    Dialogs::clearAsked();
    w->lstBookmarks()->setCurrentRow(0);
    // The answer has to be queued before the click, as the question is asked and answered inside
    // the click itself.
    Dialogs::queueAnswer(Dialogs::No);
    w->cmdBookmarks(frmBookmarks::Delete)->click();
    QCOMPARE(messages().value(0).text, u"Delete the bookmark \"first\"?"_s);
    QCOMPARE(m_main->bookmarks().items().size(), std::size_t(3));
    Dialogs::queueAnswer(Dialogs::Yes);
    w->cmdBookmarks(frmBookmarks::Delete)->click();
    QCOMPARE(m_main->bookmarks().items().size(), std::size_t(2));
    QCOMPARE(w->lstBookmarks()->count(), 2);

    // From the keyboard: Enter in the name box renames, Delete in the list deletes (asked first).
    w->lstBookmarks()->setCurrentRow(1);
    w->txtBookmarkName()->setText(u"by keys"_s);
    QTest::keyClick(w->txtBookmarkName(), Qt::Key_Return);
    QCOMPARE(m_main->bookmarks().items()[1].name, u"by keys"_s);
    // Enter in a dialog often presses a default button as well; here it must rename and leave the
    // window open.
    QVERIFY(frmBookmarks::instance());
    // Added through the main window while the bookmarks window is open: its list has to follow,
    // and the new row becomes the current one, which is the one the Delete key then acts on.
    m_main->AddBookmark();
    QCOMPARE(w->lstBookmarks()->count(), 3);
    QCOMPARE(w->lstBookmarks()->currentRow(), 2); // the new one, chosen
    Dialogs::queueAnswer(Dialogs::Yes);
    QTest::keyClick(w->lstBookmarks(), Qt::Key_Delete);
    QCOMPARE(m_main->bookmarks().items().size(), std::size_t(2));
    QCOMPARE(m_main->bookmarks().items()[1].name, u"by keys"_s);

    // A bookmark of a collection not loaded says so and stays.
    Dialogs::clearAsked();
    // Row 1 is the bookmark of collection 5, renamed to "by keys" above. As it cannot be opened,
    // the window has to stay for another choice.
    w->lstBookmarks()->setCurrentRow(1);
    w->cmdBookmarks(frmBookmarks::Open)->click();
    QVERIFY2(messages().value(0).text.endsWith(u"cannot be shown: its store is not loaded."_s),
             qPrintable(messages().value(0).text));
    QVERIFY(frmBookmarks::instance());

    // Open: the page shown, the window gone, the page view ready for the keyboard.
    Dialogs::clearAsked();
    // Row 0 is "my place", stored for collection 3 and page 7, the two values checked after the
    // click.
    w->lstBookmarks()->setCurrentRow(0);
    w->cmdBookmarks(frmBookmarks::Open)->click();
    QVERIFY(messages().isEmpty());
    QCOMPARE(viewer::controls(*m_main).tabMain()->currentIndex(), 3);
    QCOMPARE(currentPage(*m_main, 3), 7);
    deleteUnloaded();
    QVERIFY(!frmBookmarks::instance());

    // What the window did is in the file.
    BookmarkStore again;
    QString problem;
    QVERIFY(again.load(&problem));
    QCOMPARE(names(again), (QStringList{u"my place (3:7)"_s, u"by keys (5:1)"_s}));
}

void TestBookmarks::theWindowsOwnLetters()
{
    QString error;
    {
        BookmarkStore s;
        QVERIFY(s.add({u"first"_s, 0, 5}, &error));
    }
    m_main = m_lib->openWindow();
    m_main->show();
    Dialogs::clearAsked();
    viewer::controls(*m_main).mnuOrganizeBookmarks()->trigger();
    frmBookmarks* w = frmBookmarks::instance();
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    for (int k = 0; k < frmBookmarks::ButtonCount; ++k)
        QVERIFY2(w->cmdBookmarks(k)->text().contains(u'&'), qPrintable(w->cmdBookmarks(k)->text()));
    QCOMPARE(w->cmdBookmarks(frmBookmarks::Close)->accessibleName(), u"Close"_s);
    // The name label's letter takes the focus to the box, not to a menu of the main window.
    w->lstBookmarks()->setFocus();
    // Sent to the native window handle and not to a widget, so the key takes the way of a real one
    // through the window, where labels and buttons with a letter are looked up.
    QTest::keyClick(w->windowHandle(), Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->txtBookmarkName()));
    // Closing may delete the window while the test still waits for it. The QPointer turns null by
    // itself then, where the plain pointer w would be left dangling.
    const QPointer<frmBookmarks> window(w);
    QTest::keyClick(w->windowHandle(), Qt::Key_C, Qt::AltModifier);
    QVERIFY(!QApplication::activePopupWidget());
    QTRY_VERIFY(!window || !window->isVisible()); // the button's click is animated
    deleteUnloaded();
    QVERIFY(!frmBookmarks::instance());
    QVERIFY(messages().isEmpty());
}

void TestBookmarks::keptOverARestartOfTheProgram()
{
    m_main = m_lib->openWindow();
    viewer::controls(*m_main).tabMain()->setCurrentIndex(3);
    // A window opens this collection on its first page, so one step forward gives page 2, which
    // the default name and the stored page both have to show after the restart.
    viewer::controls(*m_main).dataBar(3)->nextButton()->click();
    m_main->AddBookmark();
    m_main->Unload(true);
    m_main.reset();

    m_main = m_lib->openWindow();
    QCOMPARE(names(m_main->bookmarks()), QStringList{modMain::AuthorName[3] + u", page 2 (3:2)"_s});
    QVERIFY(m_main->OpenBookmark(0));
    QCOMPARE(viewer::controls(*m_main).tabMain()->currentIndex(), 3);
    QCOMPARE(currentPage(*m_main, 3), 2);
}

void TestBookmarks::aDamagedFileAtStart()
{
    writeAll(file(), "not bookmarks");
    m_main = m_lib->openWindow();
    // The messages are not cleared before this: the warning comes while the window is being
    // opened, and exactly one is expected.
    const auto asked = messages();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].icon, Dialogs::Icon::Warning);
    QVERIFY2(asked[0].text.contains(QDir::toNativeSeparators(file() + u".damaged"_s)),
             qPrintable(asked[0].text));
    QCOMPARE(readAll(file() + u".damaged"_s), QByteArray("not bookmarks"));
    QVERIFY(m_main->bookmarks().items().empty());
}

// Adds four bookmarks, each with the reader's place set in a different way, restarts the program,
// and opens each one again. After opening, the page, the colour of the verse numbers and the caret
// must match what was kept.
void TestBookmarks::atTheVerseOverARestart()
{
    m_main = m_lib->openWindow();
    m_main->show();
    Dialogs::clearAsked();
    // Goes to a place through the Go To window and closes it again, so that the next call starts
    // with a new one. A message would mean that the typed reference was not accepted, and the
    // steps after it would then test the wrong page.
    const auto goTo = [&](const QString& typed) {
        frmGoTo* g = frmGoTo::Open(m_lib->state());
        g->txtGoTo()->setText(typed);
        g->cmdGoTo(frmGoTo::Go)->click();
        QVERIFY2(messages().isEmpty(), qPrintable(messages().value(0).text));
        g->cmdGoTo(frmGoTo::Close)->click();
        deleteUnloaded();
    };
    const auto ctrlD = [&] {
        m_main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
        QTest::keyClick(m_main.get(), Qt::Key_D, Qt::ControlModifier);
    };
    // Belongs to the present main window, so it has to be fetched again after the restart further
    // down.
    platform::RichTextView* view = viewer::controls(*m_main).txtholytext(Bible);

    // The verse Go To marked.
    goTo(u"John 3:16"_s);
    ctrlD();
    // A Found Verses row, one that is not its page's first verse.
    viewer::controls(*m_main).cmdMain(modMain::at(modMain::MainButton::Search))->click();
    frmQuery* q = frmQuery::instance();
    QVERIFY(q);
    q->cboAuthor()->setCurrentIndex(m_lib->state().AuthorComboPos(Bible));
    q->txtQuery(0)->setText(u"garden"_s);
    q->cmdQuery(frmQuery::OK)->click();
    frmFoundVerses* found = frmFoundVerses::Open(m_lib->state());
    int row = 0;
    const auto& rows = found->model().list().rows;
    // Skips the rows whose verse is also the first on its page. For those the default name equals
    // the reference, and the test could not tell a bookmark at the found verse from one that only
    // knows its page.
    while (row < int(rows.size()) &&
           rows[size_t(row)].verse.reference ==
               viewer::DefaultBookmarkName(Bible, rows[size_t(row)].page, rows[size_t(row)].pageText))
        ++row;
    QVERIFY(row < int(rows.size()));
    const QString foundName = rows[size_t(row)].verse.reference;
    QVERIFY(found->ShowVerse(row));
    found->close();
    ctrlD();
    // A selection inside Psalm 23.
    goTo(u"Ps 23"_s);
    const int inside = int(view->text().indexOf(u"[Psalms 23:3]"_s));
    QVERIFY(inside > 0);
    // The fixture puts a tag before each verse. Six characters from the third on select "alms 2"
    // inside "[Psalms 23:3]", which is enough for the bookmark to be at that verse and not at the
    // one Go To went to.
    view->setSelStart(inside + 3);
    view->setSelLength(6);
    ctrlD();
    // A range, kept as a range.
    goTo(u"Ps 23:2-4"_s);
    ctrlD();
    const QStringList expected{u"John 3:16"_s, foundName, u"Psalms 23:3"_s, u"Psalms 23:2\u20134"_s};
    QStringList got;
    for (const Bookmark& b : m_main->bookmarks().items())
        got << b.name;
    QCOMPARE(got, expected);
    QCOMPARE(m_main->findChild<QAction*>(u"mnuBookmark_0"_s)->text(), u"&1. John 3:16"_s);
    // A copy, not a reference: the store it comes from is destroyed with the window, while the
    // pages and verses are needed for the comparisons after the restart.
    const std::vector<Bookmark> kept = m_main->bookmarks().items();

    m_main->Unload(true);
    m_main.reset();
    m_main = m_lib->openWindow();
    m_main->show();
    Dialogs::clearAsked();
    view = viewer::controls(*m_main).txtholytext(Bible);
    // Go To's style as the page draws it.
    const QColor marker =
        modMain::SearchWordColor(m_lib->state().Settings, modMain::QueryWordCount - 1,
                                 modMain::PageBackColor(m_lib->state().Settings, QApplication::palette()));
    for (int i = 0; i < int(expected.size()); ++i) {
        QCOMPARE(m_main->bookmarks().items()[size_t(i)].name, expected[i]);
        // The first from the menu, the others from the bookmarks window.
        if (i == 0) {
            m_main->findChild<QAction*>(u"mnuBookmark_0"_s)->trigger();
        } else {
            viewer::controls(*m_main).mnuOrganizeBookmarks()->trigger();
            frmBookmarks* w = frmBookmarks::instance();
            QVERIFY(w);
            QVERIFY(w->lstBookmarks()->item(i)->text().startsWith(expected[i] + u"  \u2014  "_s));
            w->lstBookmarks()->setCurrentRow(i);
            w->cmdBookmarks(frmBookmarks::Open)->click();
            deleteUnloaded();
        }
        QVERIFY(messages().isEmpty());
        QCOMPARE(viewer::controls(*m_main).tabMain()->currentIndex(), Bible);
        QCOMPARE(currentPage(*m_main, Bible), int(kept[size_t(i)].page));
        // Every verse number of it marked in Go To's style, the first at the caret.
        const QString text = view->text();
        const auto marks = viewer::BookmarkMarks(kept[size_t(i)], text);
        QCOMPARE(int(marks.size()), i == 3 ? 3 : 1);
        // For a single verse the tag is what follows the last blank of its name, so "John 3:16"
        // gives "3:16", also when the book's name itself has blanks. The range is written out,
        // because its name leaves out 23:3 and shortens 23:4.
        const QStringList tags = expected[i] == u"Psalms 23:2\u20134"_s
                                     ? QStringList{u"23:2"_s, u"23:3"_s, u"23:4"_s}
                                     : QStringList{expected[i].section(u' ', -1)};
        for (int k = 0; k < int(marks.size()); ++k) {
            QCOMPARE(text.mid(marks[size_t(k)].first, marks[size_t(k)].second), tags[k]);
            QTextCursor c(view->document());
            // charFormat() tells the format of the character before the cursor. One position
            // further on it therefore describes the first character of the mark and not the one in
            // front of it.
            c.setPosition(marks[size_t(k)].first + 1);
            QCOMPARE(c.charFormat().foreground().color(), marker);
        }
        QCOMPARE(view->selStart(), marks.front().first);
    }
}

// Searches for a word, goes to a line of the index and bookmarks the page then shown. The name
// must be that of the verse in which the line's first search word stands, although the page begins
// with another verse.
void TestBookmarks::atTheVerseTheIndexMarked()
{
    m_main = m_lib->openWindow();
    m_main->show();
    Dialogs::clearAsked();
    viewer::controls(*m_main).cmdMain(modMain::at(modMain::MainButton::Search))->click();
    frmQuery* q = frmQuery::instance();
    QVERIFY(q);
    q->cboAuthor()->setCurrentIndex(m_lib->state().AuthorComboPos(Bible));
    q->txtQuery(0)->setText(u"garden"_s);
    q->cmdQuery(frmQuery::OK)->click();
    frmIndex* index = frmIndex::Open(m_lib->state());
    QVERIFY(index);
    // A line whose first search word is not in its page's first verse; the verse is the one
    // whose fixture tag stands before the word.
    const std::vector<fixture::Page> pages = fixture::BiblePages();
    // Looks back from a position for the nearest "[" and takes the text up to "]". "[Psalms 23:3]"
    // is cut at its last blank, since a book's name may have blanks of its own; the book goes
    // through ReaderBookName() and " 23:3" is put back behind it.
    const auto tagBefore = [](const QString& text, qsizetype at) {
        const QString tag = text.mid(text.lastIndexOf(u'[', at) + 1).section(u']', 0, 0);
        const qsizetype blank = tag.lastIndexOf(u' ');
        return modMain::ReaderBookName(tag.left(blank)) + tag.mid(blank);
    };
    int row = 0;
    QString expected;
    for (; row < index->lstIndex()->count(); ++row) {
        // The index lists pages from 1, while the fixture's vector begins at 0.
        const QString& text = pages[size_t(index->IndexPages()[row] - 1)].text;
        const qsizetype at = text.indexOf(index->lstIndex()->item(row)->text().left(40));
        QVERIFY(at > 0);
        expected = tagBefore(text, at);
        // The first "]" on the page ends the first tag, so this compares the line's verse with the
        // page's first one. The loop stops at the first line where they differ, as only there does
        // the index's own mark matter.
        if (expected != tagBefore(text, text.indexOf(u']')))
            break;
    }
    // Reaching the end of the list would mean that the fixture has no such line, and the rest
    // would prove nothing.
    QVERIFY(row < index->lstIndex()->count());
    index->lstIndex()->setCurrentRow(row);
    index->lstIndex()->item(row)->setSelected(true);
    index->CmdIndex_Click(frmIndex::GoTo);
    deleteUnloaded();
    QVERIFY(messages().isEmpty());
    viewer::controls(*m_main).mnuAddBookmark()->trigger();
    QCOMPARE(m_main->bookmarks().items().back().name, expected);
}

// Supplies main() with a QApplication, which the windows need. The moc output is included after it
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestBookmarks)
#include "tst_bookmarks.moc"
