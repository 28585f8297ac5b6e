/*
 * Runs the export of study notes from the File menu, reads the written file back and compares it
 * with a table of known notes. init() fills a fixture library, writes the table's notes into its
 * stores with SQL and opens the window last. The same table gives the expected text, while
 * heading() and tagRange() build the expected headings from the fixture's own verse tags instead
 * of calling the viewer functions under test. Dialog answers are queued in the order the dialogs
 * appear and before the menu item is triggered. The verse and file name helpers are also tested
 * directly, from data rows.
 */
#include "DataControl.h"
#include "Dialogs.h"
#include "LibraryFixture.h"
#include "NotesExport.h"
#include "SearchOpeners.h"
#include "TestSupport.h"
#include "frmMain.h"
#include "modMain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
using platform::Dialogs;
using testsupport::messages;

// The readable copy of the study notes: every note once, under its collection, page and first
// verse; the choice of collections; the save dialog; a failure named with its file and reason.
class TestNotesExport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void firstVerseReference_data();
    void firstVerseReference();
    void pageVerseRange_data();
    void pageVerseRange();
    void fileNames_data();
    void fileNames();
    void everyNoteOnce_data();
    void everyNoteOnce();
    void oneNoteWordedAsOne();
    void cancelledAndEmpty();
    void aFileThatCannotBeWritten();
    void menuItem();

private:
    // Gives an empty string for a file that cannot be opened, so callers check for text before
    // comparing.
    QString readFile(const QString& path);
    std::unique_ptr<testsupport::Library> m_lib;
    // Declared after m_lib so that it is destroyed first; cleanup() keeps the same order.
    std::unique_ptr<frmMain> m_main;
};

namespace {
constexpr int Bible = modMain::BibleCollection;
constexpr int Quran = modMain::QuranCollection;

struct Note {
    int collection;
    int page;
    QString stored;   // as the store holds it
    QString expected; // as the file shows it; "" when it is left out
};

const QList<Note>& notes()
{
    // Each row stands for a case. An empty note and one of blanks and line breaks are left out;
    // CRLF becomes a plain line break; a break at the end is dropped, while a blank line inside is
    // kept; an apostrophe and letters beyond Latin must come through unchanged. Collection 2 has
    // no row, which cancelledAndEmpty() relies on.
    static const QList<Note> n = {
        {0, 7, u"Zenthar note"_s, u"Zenthar note"_s},
        {1, 1, u""_s, u""_s},
        {3, 2, u"Taldrin note\r\nwith CRLF"_s, u"Taldrin note\nwith CRLF"_s},
        {Bible, 3, u"A note on the Bible,\n\nwith a blank line."_s,
         u"A note on the Bible,\n\nwith a blank line."_s},
        {Bible, 10, u"   \n "_s, u""_s},
        {Bible, 20, u"Second Bible note\n"_s, u"Second Bible note"_s},
        {Quran, 4, u"Qur'\u00e1n note, \u00e9 \u00fc \u0627\u0644\u0644\u0647"_s,
         u"Qur'\u00e1n note, \u00e9 \u00fc \u0627\u0644\u0644\u0647"_s},
    };
    return n;
}

// The first and last verse of a page from its own tags: "[Psalms 22:28]" … "[Psalms 24:3]" give
// "Psalms 22:28–24:3", "[Q 2:255]" … "[Q 2:260]" "2:255–2:260".
QString tagRange(int collection, int page)
{
    // Any collection but the Bible gets the Qur'an's pages here, so heading() calls this for those
    // two only.
    const std::vector<fixture::Page> pages =
        collection == Bible ? fixture::BiblePages() : fixture::QuranPages();
    // The first group runs up to the last space before the verse number, so a book name may itself
    // contain spaces.
    static const QRegularExpression tag(u"\\[([^\\]]+) (\\d+:\\d+)\\]"_s);
    QStringList books, verses;
    for (auto it = tag.globalMatch(pages[std::size_t(page - 1)].text); it.hasNext();) {
        const auto m = it.next();
        // An empty name is stored for the Qur'an to keep both lists the same length; first and
        // last then compare equal and no name is written.
        books << (collection == Bible ? m.captured(1) : QString());
        verses << m.captured(2);
    }
    if (verses.isEmpty())
        return QString();
    const QString from = books.first().isEmpty() ? verses.first() : books.first() + u' ' + verses.first();
    // A page with one verse gets no dash.
    if (verses.size() == 1)
        return from;
    // The second book is named only when it differs: Luke 24:53 to John 1:2 gives "Luke 24:53–John
    // 1:2".
    return from + u'\u2013' + (books.last() == books.first() ? QString() : books.last() + u' ') +
           verses.last();
}

QString heading(const Note& n)
{
    QString h = modMain::AuthorName[n.collection] + u", page "_s + QString::number(n.page);
    // The other collections have no verse numbers, so their heading ends with the page number.
    if (n.collection == Bible || n.collection == Quran)
        h += u", "_s + tagRange(n.collection, n.page);
    return h;
}
} // namespace

void TestNotesExport::init()
{
    m_lib = std::make_unique<testsupport::Library>();
    QVERIFY(m_lib->isValid());
    search::RegisterOpeners(m_lib->state());
    // Must come before the updates: UPDATE changes existing rows and adds none.
    fixture::MakeLibrary(*m_lib);
    for (const Note& n : notes()) {
        const QString path = m_lib->data() + modMain::DbFile[n.collection];
        // "index" is an SQL keyword, so the column name is quoted.
        QString sql = u"UPDATE holytext SET note = '%1' WHERE \"index\" = %2"_s;
        // Quotes are doubled for the SQL literal. replace() changes a string in place, so it works
        // on a copy of the constant row.
        sql = sql.arg(QString(n.stored).replace(u'\'', u"''"_s)).arg(n.page);
        QCOMPARE(testsupport::execSql(path, sql.toUtf8().constData()), QString());
    }
    // Opened after the updates, so that the window reads the notes as they now stand in the
    // stores.
    m_main = m_lib->openWindow();
    Dialogs::clearAsked();
}

void TestNotesExport::cleanup()
{
    m_main.reset();
    m_lib.reset();
}

QString TestNotesExport::readFile(const QString& path)
{
    // Opened without the Text flag, so line ends are not converted and a CRLF left in the file
    // would show up in the comparison.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

void TestNotesExport::firstVerseReference_data()
{
    QTest::addColumn<int>("collection");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("reference");
    QTest::newRow("Bible page") << Bible << u"--John\n3:16 For God so loved\n3:17 For God sent"_s
                                << u"John 3:16"_s;
    // The book is the one in force at the first verse, not the last one named on the page.
    QTest::newRow("Bible, book begins inside")
        << Bible << u"--Luke\n24:53 Amen.\n--John\n1:1 In the"_s << u"Luke 24:53"_s;
    QTest::newRow("Qur'an page") << Quran << u"2:255. Allah - there is no deity\n2:256. No compulsion"_s
                                 << u"2:255"_s;
    // The 3 in the surah heading is no verse; the reference comes from the line that starts with
    // chapter and verse.
    QTest::newRow("Qur'an, surah heading first")
        << Quran << u"Surah 3 \u2014 Ali 'Imran\n3:1. Alif, Lam, Meem"_s << u"3:1"_s;
    QTest::newRow("a verse number inside a line is no verse")
        << Bible << u"--Job\nsee 3:16 later"_s << QString();
    // The text would count as a verse in the Bible, so it is the collection number that rules it
    // out.
    QTest::newRow("other collections have none") << 0 << u"3:16 looks like a verse"_s << QString();
}

void TestNotesExport::firstVerseReference()
{
    QFETCH(int, collection);
    QFETCH(QString, page);
    QFETCH(QString, reference);
    QCOMPARE(viewer::FirstVerseReference(collection, page), reference);
}

void TestNotesExport::pageVerseRange_data()
{
    QTest::addColumn<int>("collection");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("label");
    // The range runs over a blank line and a change of chapter; the verses in between play no
    // part.
    QTest::newRow("the page holding Psalm 23")
        << Bible
        << u"--Psalms\n22:28 For the kingdom\n22:29 All they\n\n23:1 The LORD is my shepherd\n24:3 Who shall"_s
        << u"Psalms 22:28\u201324:3"_s;
    QTest::newRow("into the next book") << Bible << u"--Luke\n24:53 Amen.\n--John\n1:1 In the\n1:2 The same"_s
                                        << u"Luke 24:53\u2013John 1:2"_s;
    QTest::newRow("one verse") << Bible << u"--Jude\n1:25 To the only wise God"_s << u"Jude 1:25"_s;
    QTest::newRow("Qur'an") << Quran << u"Surah 2\n2:255. Allah\n2:256. No compulsion"_s
                            << u"2:255\u20132:256"_s;
    QTest::newRow("no verse") << Bible << u"--Job\nsee 3:16 later"_s << QString();
    QTest::newRow("other collections have none") << 0 << u"3:16 a\n3:17 b"_s << QString();
}

void TestNotesExport::pageVerseRange()
{
    QFETCH(int, collection);
    QFETCH(QString, page);
    QFETCH(QString, label);
    QCOMPARE(viewer::PageVerseRange(collection, page), label);
}

void TestNotesExport::fileNames_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << u"/home/r/mynotes"_s << u"/home/r/mynotes.txt"_s;
    QTest::newRow("already .txt") << u"/home/r/mynotes.txt"_s << u"/home/r/mynotes.txt"_s;
    // An extension that is already there is kept, even one other than .txt.
    QTest::newRow("another extension is the reader's") << u"/home/r/my.notes"_s << u"/home/r/my.notes"_s;
    // Only the last part of the path is searched for a dot, so "r.s" does not count as an
    // extension.
    QTest::newRow("a dot in the folder only") << u"/home/r.s/mynotes"_s << u"/home/r.s/mynotes.txt"_s;
    // A dot at the end is no extension, and the result has one dot, not two.
    QTest::newRow("a dot at the end") << u"/home/r/mynotes."_s << u"/home/r/mynotes.txt"_s;
}

void TestNotesExport::fileNames()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    // Only the string is worked out here; none of these paths is written to.
    QCOMPARE(viewer::NotesFileName(chosen), written);
}

void TestNotesExport::everyNoteOnce_data()
{
    QTest::addColumn<bool>("all");
    QTest::newRow("all collections") << true;
    QTest::newRow("the collection shown") << false;
}

void TestNotesExport::everyNoteOnce()
{
    QFETCH(bool, all);
    // Makes the Bible the collection that "This Collection" stands for.
    viewer::controls(*m_main).tabMain()->setCurrentIndex(Bible);
    // A note typed and not yet saved counts too.
    viewer::controls(*m_main).data(Bible).recordset().findFirst(u"index = 1"_s);
    // The table has no note for Bible page 1, so the typed words should be the whole note of that
    // page.
    QPlainTextEdit* box = viewer::controls(*m_main).txtNote(Bible);
    box->moveCursor(QTextCursor::End);
    // The text is only in the box at this point; the test does not save it, so the export has to
    // pick it up.
    box->insertPlainText(u"Typed just now"_s);

    // Typed without its extension, as a reader does; written with it.
    const QString file = m_lib->root() + u"/notes.txt"_s;
    // The first answer goes to the choice of collections, the second to the save dialog.
    Dialogs::queueAnswer(all ? viewer::AllCollections : viewer::ThisCollection);
    Dialogs::queueAnswer(m_lib->root() + u"/notes"_s);
    viewer::controls(*m_main).mnuExportNotes()->trigger();
    QVERIFY(!QFile::exists(m_lib->root() + u"/notes"_s));

    const QList<Dialogs::Asked> asked = Dialogs::asked();
    // The choice, the save dialog and the closing message. There is no question about replacing,
    // as notes.txt does not exist yet.
    QCOMPARE(asked.size(), 3);
    QCOMPARE(asked[0].kind, u"choice"_s);
    QCOMPARE(asked[0].choices, (QStringList{u"All Collections"_s, u"This Collection"_s, u"Cancel"_s}));
    QVERIFY(asked[0].text.contains(u"only the notes of The Bible"_s));
    QCOMPARE(asked[1].kind, u"save"_s);
    QCOMPARE(asked[1].text, u"Text File (*.txt)|*.txt"_s);

    const QString text = readFile(file);
    QVERIFY(!text.isEmpty());
    // The typed note is not in the table, so it is added to the expected ones by hand.
    QList<Note> expected = {{Bible, 1, {}, u"Typed just now"_s}};
    for (const Note& n : notes())
        expected.append(n);
    QStringList headings;
    for (const Note& n : expected) {
        // A note is wanted when it has text to show and its collection was chosen.
        const bool wanted = !n.expected.isEmpty() && (all || n.collection == Bible);
        // Counting an empty string would match at every position, so a note that is left out is
        // looked for by its heading instead.
        QCOMPARE(text.count(n.expected.isEmpty() ? heading(n) : n.expected), wanted ? 1 : 0);
        // The line break marks the end of the heading, so "page 1" is not counted inside "page
        // 10".
        QCOMPARE(text.count(heading(n) + u'\n'), wanted ? 1 : 0);
        if (wanted)
            QVERIFY(text.contains(heading(n) + u'\n' + n.expected + u"\n\n"_s));
        if (wanted)
            headings.append(heading(n));
    }
    // Collections in catalogue order, pages in page order.
    std::sort(expected.begin(), expected.end(), [](const Note& a, const Note& b) {
        // Pairs compare by collection first and then by page, which moves the typed note ahead of
        // Bible page 3.
        return std::pair(a.collection, a.page) < std::pair(b.collection, b.page);
    });
    // Starts at -1 so that a first heading at position 0 still counts as later.
    qsizetype last = -1;
    for (const Note& n : expected) {
        // These notes are not in the file; indexOf() would return -1 for them and fail the order
        // check.
        if (n.expected.isEmpty() || (!all && n.collection != Bible))
            continue;
        const qsizetype at = text.indexOf(heading(n) + u'\n');
        QVERIFY(at > last);
        last = at;
    }
    // Each note ends in a blank line and the one on Bible page 3 has another inside: 6 notes give
    // 7 for all collections, 3 notes give 4 for the Bible alone.
    QCOMPARE(text.count(u"\n\n"_s), headings.size() + 1); // one note holds a blank line itself
    // Said at the end: where, and how many.
    QCOMPARE(asked[2].icon, Dialogs::Icon::Information);
    QCOMPARE(asked[2].text,
             u"%1 study notes written to \"%2\"."_s.arg(headings.size()).arg(QDir::toNativeSeparators(file)));

    // The name with ".txt" is another file than the one the save dialog asked about: replacing
    // it is asked, and No leaves it.
    Dialogs::clearAsked();
    Dialogs::queueAnswer(viewer::AllCollections);
    Dialogs::queueAnswer(m_lib->root() + u"/notes"_s);
    Dialogs::queueAnswer(Dialogs::No);
    viewer::controls(*m_main).mnuExportNotes()->trigger();
    // messages() leaves out the save dialog, so the two entries are the choice and the question
    // about replacing.
    QCOMPARE(messages().size(), 2);
    QCOMPARE(messages()[1].text,
             u"%1 already exists.\nDo you want to replace it?"_s.arg(QDir::toNativeSeparators(file)));
    // The first export must still be there, unchanged.
    QCOMPARE(readFile(file), text);
}

void TestNotesExport::oneNoteWordedAsOne()
{
    // The Zenthar holds one note: the count is worded for one.
    viewer::controls(*m_main).tabMain()->setCurrentIndex(0);
    // The name has its extension already, so the path chosen is the path written and reported.
    const QString file = m_lib->root() + u"/one.txt"_s;
    Dialogs::queueAnswer(viewer::ThisCollection);
    Dialogs::queueAnswer(file);
    viewer::controls(*m_main).mnuExportNotes()->trigger();
    const QList<Dialogs::Asked> asked = Dialogs::asked();
    QCOMPARE(asked.size(), 3);
    QCOMPARE(asked[2].text, u"1 study note written to \"%1\"."_s.arg(QDir::toNativeSeparators(file)));
}

void TestNotesExport::cancelledAndEmpty()
{
    const QString file = m_lib->root() + u"/notes.txt"_s;
    viewer::controls(*m_main).tabMain()->setCurrentIndex(Bible);
    // Cancel on the choice: no save dialog.
    Dialogs::queueAnswer(viewer::CancelExport);
    viewer::controls(*m_main).mnuExportNotes()->trigger();
    // One entry, the choice itself, shows that Cancel ends the export before a file is asked for.
    QCOMPARE(Dialogs::asked().size(), 1);

    // The save dialog cancelled: nothing written, nothing said.
    Dialogs::clearAsked();
    Dialogs::queueAnswer(viewer::AllCollections);
    // An empty path is how a cancelled save dialog answers.
    Dialogs::queueAnswer(QString());
    viewer::controls(*m_main).mnuExportNotes()->trigger();
    QCOMPARE(Dialogs::asked().size(), 2);
    QVERIFY(!QFile::exists(file));

    // A collection without notes: said, and no file asked for.
    Dialogs::clearAsked();
    // No note was written to collection 2, so the export has nothing to write for it.
    viewer::controls(*m_main).tabMain()->setCurrentIndex(2);
    Dialogs::queueAnswer(viewer::ThisCollection);
    viewer::controls(*m_main).mnuExportNotes()->trigger();
    // The choice and the message. No path is queued, because the save dialog must not appear.
    QCOMPARE(Dialogs::asked().size(), 2);
    QCOMPARE(messages()[1].text, u"There are no study notes to export in Miravent."_s);
    QCOMPARE(messages()[1].icon, Dialogs::Icon::Information);
    QVERIFY(!QFile::exists(file));
}

void TestNotesExport::aFileThatCannotBeWritten()
{
    // The folder does not exist, so the file cannot be created in it.
    const QString file = m_lib->root() + u"/no such folder/notes.txt"_s;
    Dialogs::queueAnswer(viewer::AllCollections);
    Dialogs::queueAnswer(file);
    viewer::controls(*m_main).mnuExportNotes()->trigger();
    QCOMPARE(messages().size(), 2);
    const QString head =
        u"Error in Exporting Study Notes: \n\nThe study notes could not be written to \"%1\": "_s.arg(
            QDir::toNativeSeparators(file));
    // Only the beginning is compared, since the reason that follows comes from the system and its
    // wording may differ.
    QVERIFY2(messages()[1].text.startsWith(head), qPrintable(messages()[1].text));
    QVERIFY(messages()[1].text.size() > head.size() + 2); // the reason
    QVERIFY(!QFile::exists(file));

    // A folder in the file's place.
    Dialogs::clearAsked();
    // The folder's name ends in .txt so that the export keeps the path as it is and runs into the
    // folder.
    QVERIFY(QDir(m_lib->root()).mkdir(u"taken.txt"_s));
    Dialogs::queueAnswer(viewer::AllCollections);
    Dialogs::queueAnswer(m_lib->root() + u"/taken.txt"_s);
    viewer::controls(*m_main).mnuExportNotes()->trigger();
    // The choice and the error: a folder in the way brings an error, not a question about
    // replacing.
    QCOMPARE(messages().size(), 2);
    QVERIFY(messages()[1].text.startsWith(u"Error in Exporting Study Notes: "_s));
    // The failed export must not have removed or replaced the folder.
    QVERIFY(QFileInfo(m_lib->root() + u"/taken.txt"_s).isDir());
}

void TestNotesExport::menuItem()
{
    QAction* item = viewer::controls(*m_main).mnuExportNotes();
    QCOMPARE(item->text(), u"Export Study &Notes\u2026"_s);
    QVERIFY(item->isEnabled());
    // In the File menu before the separator above Exit; the menu array keeps its indexes.
    QMenu* menu = m_main->findChild<QMenu*>(u"mnuFileMenu"_s);
    const QList<QAction*> actions = menu->actions();
    // The export item takes position 3 and pushes the separator and Exit to 4 and 5, while in the
    // menu array they remain 3 and 4. Code that uses mnuFile(4) for Exit therefore still gets
    // Exit.
    QCOMPARE(actions.size(), 6);
    QCOMPARE(actions[0], viewer::controls(*m_main).mnuFile(0));
    QCOMPARE(actions[2], viewer::controls(*m_main).mnuFile(2));
    QCOMPARE(actions[3], item);
    QCOMPARE(actions[4], viewer::controls(*m_main).mnuFile(3));
    QCOMPARE(actions[5], viewer::controls(*m_main).mnuFile(4));
    QCOMPARE(viewer::controls(*m_main).mnuFile(4)->text(), u"E&xit"_s);
}

// Supplies main() with a QApplication, which the widgets need.
QTEST_MAIN(TestNotesExport)
#include "tst_notesexport.moc"
