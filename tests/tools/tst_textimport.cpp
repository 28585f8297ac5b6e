/*
 * Imports small source files into page stores and checks both the pages that result and the cases
 * that must be refused. Most tests write a source with write(), call importers::importText with a
 * store path in the same folder, and read the store back through RecordStore. A refused import has
 * to explain itself in the error text and leave the folder as it was. The later tests put
 * something at the store path first: the replace argument may overwrite a store without notes or
 * an empty file, but not one whose notes are present or cannot be ruled out, and not a Jet file.
 */
#include "RecordStore.h"
#include "TextImport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;
using importers::Layout;
using importers::SourceFormat;
using importers::TextImportOptions;
namespace RS = platform::RecordStore;

// Layout values travel through a test table as QVariants, which needs the type to be known to Qt's
// meta-type system.
Q_DECLARE_METATYPE(importers::SourceFormat)
Q_DECLARE_METATYPE(importers::Layout)

class tst_TextImport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void pagesFromEachFormat_data();
    void pagesFromEachFormat();
    void versesLaidOutOnPages();
    void otherEncoding_data();
    void otherEncoding();
    void badInput_data();
    void badInput();
    void existingStoreKept();
    void storeWithNotesNeverReplaced_data();
    void storeWithNotesNeverReplaced();
    void damagedStoreWithNotesKept_data();
    void damagedStoreWithNotesKept();
    void emptyFileReplaced();
    void jetFileNeverReplaced();

private:
    QString write(const QString& name, const QByteArray& bytes);
    // Replaced in init(), which deletes the folder of the test or data row before.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_TextImport::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

// Gives back the full path, ready to pass to the importer. A fixture that cannot be written ends
// the program, since a check in this helper could not stop the calling test.
QString tst_TextImport::write(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir->filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write the fixture");
    return path;
}

void tst_TextImport::pagesFromEachFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("texts");
    // Runs parallel to texts and notes: entry i is the page number that the i-th record of the
    // source must receive. The order is that of the source, not of the store.
    QTest::addColumn<QList<int>>("indexes");
    QTest::addColumn<QStringList>("notes"); // "" for none

    // The byte order mark must not end up in the text, CRLF becomes a plain line break, and
    // several blank lines in a row separate two paragraphs just as one does.
    QTest::newRow("text paragraphs, CRLF and BOM")
        << u"a.txt"_s << QByteArray("\xEF\xBB\xBFOne\r\nline two\r\n\r\n\r\nThree \xC3\xA9\r\n")
        << QStringList{u"One\nline two"_s, u"Three \u00e9"_s} << QList<int>{1, 2}
        << QStringList{u""_s, u""_s};
    // The file holds a backslash followed by n or t, and two backslashes in the note; reading
    // turns them into a line break, a tab and one backslash. The first record has an empty note
    // and page 2, so columns must be matched by their header names.
    QTest::newRow("tsv with escapes, columns in any order")
        << u"a.tsv"_s
        << QByteArray("note\tindex\tholytext\n\t2\tfirst\\nsecond\nmy \\\\ note\t1\ttab\\there\n")
        << QStringList{u"first\nsecond"_s, u"tab\there"_s} << QList<int>{2, 1}
        << QStringList{u""_s, u"my \\ note"_s};
    // "text" is accepted as a heading in place of "holytext". With no index column the records are
    // numbered 1, 2 in file order.
    QTest::newRow("tsv without index")
        << u"a.tsv"_s << QByteArray("text\nA\nB\n") << QStringList{u"A"_s, u"B"_s} << QList<int>{1, 2}
        << QStringList{u""_s, u""_s};
    QTest::newRow("json objects and texts")
        << u"a.json"_s
        << QByteArray(
               R"([{"holytext":"x","index":3,"note":"n\u00f6te"}, "plain", {"text":"y","note":null,"index":1}])")
        << QStringList{u"x"_s, u"plain"_s, u"y"_s} << QList<int>{3, 2, 1}
        << QStringList{u"n\u00f6te"_s, u""_s, u""_s};
}

void tst_TextImport::pagesFromEachFormat()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, indexes);
    QFETCH(QStringList, notes);
    const QString source = write(name, content);
    const QString store = m_dir->filePath(u"s.db"_s);
    TextImportOptions options;
    // Chosen from the file's extension, which is why each row gives a file name.
    options.format = importers::formatForFile(source);
    QString error;
    QVERIFY2(importers::importText(source, store, options, false, &error), qPrintable(error));
    QVERIFY(RS::check(store).isEmpty());

    std::vector<RS::Page> pages = RS::readPages(store);
    QCOMPARE(int(pages.size()), texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        // Found by number, because rows such as 3, 2, 1 have a source order that differs from the
        // page order.
        const auto it = std::find_if(pages.begin(), pages.end(),
                                     [&](const RS::Page& p) { return p.index == indexes[i]; });
        QVERIFY(it != pages.end());
        QCOMPARE(it->text, texts[i]);
        // Either a null or an empty value is accepted for a page without a note, as the reader of
        // a note sees no text in both cases.
        if (notes[i].isEmpty())
            QVERIFY(it->note.isNull() || it->note.toString().isEmpty());
        else
            QCOMPARE(it->note.toString(), notes[i]);
    }
}

void tst_TextImport::versesLaidOutOnPages()
{
    QByteArray content;
    // Blank lines make each verse a record of its own. The filler adds 0 to 40 characters (none
    // for verse 9, 40 for verse 8), so the pages cannot be filled by simply counting verses.
    for (int v = 1; v <= 40; ++v)
        content += "1:" + QByteArray::number(v) + " verse text " + QByteArray(v % 9 * 5, 'x') + "\n\n";
    const QString source = write(u"verses.txt"_s, content);
    const QString store = m_dir->filePath(u"v.db"_s);
    TextImportOptions options;
    options.layout = Layout::Verses;
    options.pageCount = 7;
    QString error;
    QVERIFY2(importers::importText(source, store, options, false, &error), qPrintable(error));
    const std::vector<RS::Page> pages = RS::readPages(store);
    QCOMPARE(int(pages.size()), 7);
    QStringList lines;
    for (int p = 0; p < 7; ++p) {
        // The layout numbers the pages itself, from 1 up, and they are read back in that order.
        QCOMPARE(pages[p].index, p + 1);
        lines += pages[p].text.split(u'\n');
    }
    // One line for each verse over the seven pages means that none was dropped, repeated or broken
    // in two.
    QCOMPARE(lines.size(), 40);
    // The words after the number matter: "1:1" alone would also match the lines of 1:10 to 1:19.
    for (int v = 1; v <= 40; ++v)
        QVERIFY(lines[v - 1].startsWith(u"1:%1 verse text"_s.arg(v)));
}

void tst_TextImport::otherEncoding_data()
{
    QTest::addColumn<QString>("encoding");
    // Content with zero bytes is given with its length, because a plain C string would end at the
    // first zero. The UTF-16 row counts 16 bytes: the byte order mark, five characters and the two
    // halves of U+1F64F, D83D and DE4F, low byte first. Its literal is split so that the C after
    // \xFE is not read as another hex digit.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("text");
    // The bytes 0xE9 and 0xE8 as they stand here are not valid UTF-8, so the right text appears
    // only if the encoding option is obeyed.
    QTest::newRow("Latin-1") << u"ISO-8859-1"_s << QByteArray("Caf\xE9 cr\xE8me\n")
                             << u"Caf\u00e9 cr\u00e8me"_s;
    // A character beyond the BMP is a surrogate pair, which is valid.
    QTest::newRow("UTF-16LE with BOM and a surrogate pair")
        << u"UTF-16LE"_s
        << QByteArray("\xFF\xFE"
                      "C\0a\0f\0\xE9\0 \0\x3D\xD8\x4F\xDE\n\0",
                      16)
        << u"Caf\u00e9 \U0001F64F"_s;
}

void tst_TextImport::otherEncoding()
{
    QFETCH(QString, encoding);
    QFETCH(QByteArray, content);
    QFETCH(QString, text);
    const QString source = write(u"other.txt"_s, content);
    TextImportOptions options;
    options.encoding = encoding;
    // Reads the source without making a store, so what is tested here is the decoding alone.
    const std::vector<RS::Page> pages = importers::readTextSource(source, options);
    QCOMPARE(pages.size(), std::size_t(1));
    QCOMPARE(pages[0].text, text);
}

void tst_TextImport::badInput_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Layout>("layout");
    // 0 sets no total. Page numbers are then limited by 32767, as the message in one of the rows
    // shows, while a total of 4 limits them to 1 to 4.
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QStringList>("message"); // parts the message must hold besides the file name

    const Layout P = Layout::Pages;
    // 0xC3 opens a two-byte character, but 0x28 is a plain "(" and cannot continue it. The message
    // must turn the place of the bad byte into a line number.
    QTest::newRow("text not UTF-8, named by line")
        << u"bad.txt"_s << QByteArray("good\nfine\nbad \xC3\x28 byte\n") << P << 0 << u"UTF-8"_s
        << QStringList{u"line 3"_s, u"not valid UTF-8"_s};
    // Qt decodes these without an error of its own.
    QTest::newRow("UTF-16 cut off in its last unit") << u"bad.txt"_s << QByteArray("a\0b", 3) << P << 0
                                                     << u"UTF-16LE"_s << QStringList{u"not valid UTF-16LE"_s};
    // The second unit is D800, the first half of a pair, followed by an ordinary "b". The literal
    // is split so that the b is not read as part of \xD8.
    QTest::newRow("UTF-16 with a lone surrogate")
        << u"bad.txt"_s
        << QByteArray("a\0\0\xD8"
                      "b\0",
                      6)
        << P << 0 << u"UTF-16LE"_s << QStringList{u"not valid UTF-16LE"_s};
    // The second unit is 0x110000, one past the last code point, 0x10FFFF.
    QTest::newRow("UTF-32 beyond Unicode") << u"bad.txt"_s << QByteArray("a\0\0\0\0\0\x11\0", 8) << P << 0
                                           << u"UTF-32LE"_s << QStringList{u"not valid UTF-32LE"_s};
    QTest::newRow("unknown encoding") << u"bad.txt"_s << QByteArray("x") << P << 0 << u"klingon-8"_s
                                      << QStringList{u"unknown text encoding"_s, u"klingon-8"_s};
    QTest::newRow("tsv without a text column") << u"bad.tsv"_s << QByteArray("index\tnote\n1\tx\n") << P << 0
                                               << u"UTF-8"_s << QStringList{u"line 1"_s, u"holytext"_s};
    QTest::newRow("tsv record short of fields")
        << u"bad.tsv"_s << QByteArray("index\tholytext\n1\ta\n2\n") << P << 0 << u"UTF-8"_s
        << QStringList{u"line 3"_s, u"field"_s};
    QTest::newRow("page number repeated")
        << u"bad.tsv"_s << QByteArray("index\tholytext\n1\ta\n2\tb\n1\tc\n") << P << 0 << u"UTF-8"_s
        << QStringList{u"line 4"_s, u"repeated"_s, u"line 2"_s};
    QTest::newRow("page number zero") << u"bad.tsv"_s << QByteArray("index\tholytext\n0\ta\n") << P << 0
                                      << u"UTF-8"_s << QStringList{u"line 2"_s, u"out of range"_s};
    QTest::newRow("page number over the total")
        << u"bad.tsv"_s << QByteArray("index\tholytext\n1\ta\n5\tb\n") << P << 4 << u"UTF-8"_s
        << QStringList{u"line 3"_s, u"out of range (1 to 4)"_s};
    QTest::newRow("page number past what the reader shows")
        << u"bad.tsv"_s << QByteArray("index\tholytext\n40000\ta\n") << P << 0 << u"UTF-8"_s
        << QStringList{u"line 2"_s, u"out of range"_s};
    QTest::newRow("page number not a number")
        << u"bad.tsv"_s << QByteArray("index\tholytext\n1\ta\nii\tb\n") << P << 0 << u"UTF-8"_s
        << QStringList{u"line 3"_s, u"\"ii\""_s};
    // The value after the colon is absent on the third line. The parser's position must be
    // reported as a line, as in the text formats.
    QTest::newRow("json broken") << u"bad.json"_s << QByteArray("[\n\"a\",\n{\"holytext\": }\n]") << P << 0
                                 << u"UTF-8"_s << QStringList{u"line 3"_s, u"not valid JSON"_s};
    QTest::newRow("json fraction as page number")
        << u"bad.json"_s << QByteArray(R"(["a", {"holytext":"b","index":2.5}])") << P << 0 << u"UTF-8"_s
        << QStringList{u"record 2"_s, u"whole number"_s};
    // Whole, but beyond any page number (and any integer the number could be read into).
    QTest::newRow("json page number far out of range")
        << u"bad.json"_s << QByteArray(R"(["a", {"holytext":"b","index":5.5e119}])") << P << 0 << u"UTF-8"_s
        << QStringList{u"record 2"_s, u"out of range (1 to 32767)"_s};
    QTest::newRow("json page number far below range")
        << u"bad.json"_s << QByteArray(R"([{"holytext":"b","index":-1e30}])") << P << 0 << u"UTF-8"_s
        << QStringList{u"record 1"_s, u"out of range"_s};
    // A record without a number takes its place in the file, which may be taken already.
    QTest::newRow("json place of a record taken")
        << u"bad.json"_s << QByteArray(R"([{"holytext":"x","index":2},"y"])") << P << 0 << u"UTF-8"_s
        << QStringList{u"record 2"_s, u"repeated"_s};
    // JSON records are named by their count in the array, starting from 1, because several can
    // stand on one line.
    QTest::newRow("json record without text") << u"bad.json"_s << QByteArray(R"([{"index":1}])") << P << 0
                                              << u"UTF-8"_s << QStringList{u"record 1"_s, u"no text"_s};
    // A JSON escape can name half of a surrogate pair, which no text holds; SQLite would get "?".
    QTest::newRow("json text with a lone surrogate")
        << u"bad.json"_s << QByteArray(R"(["fine", "half \ud800 a pair"])") << P << 0 << u"UTF-8"_s
        << QStringList{u"record 2"_s, u"surrogate"_s};
    QTest::newRow("json note with a lone low surrogate")
        << u"bad.json"_s << QByteArray(R"([{"holytext":"a","note":"x\udc00"}])") << P << 0 << u"UTF-8"_s
        << QStringList{u"record 1"_s, u"note"_s, u"surrogate"_s};
    QTest::newRow("json not an array") << u"bad.json"_s << QByteArray(R"({"holytext":"a"})") << P << 0
                                       << u"UTF-8"_s << QStringList{u"array"_s};
    // The file has bytes but nothing except separators, and it must not turn into a store without
    // pages.
    QTest::newRow("empty file") << u"bad.txt"_s << QByteArray("\n\n") << P << 0 << u"UTF-8"_s
                                << QStringList{u"no records"_s};
    QTest::newRow("fewer verses than pages") << u"bad.txt"_s << QByteArray("a\n\nb\n\nc\n") << Layout::Verses
                                             << 4 << u"UTF-8"_s << QStringList{u"3 verses"_s, u"4 pages"_s};
    QTest::newRow("a verse with a note")
        << u"bad.tsv"_s << QByteArray("holytext\tnote\na\t\nb\tmine\n") << Layout::Verses << 1 << u"UTF-8"_s
        << QStringList{u"line 3"_s, u"note"_s};
}

void tst_TextImport::badInput()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(Layout, layout);
    QFETCH(int, pageCount);
    QFETCH(QString, encoding);
    QFETCH(QStringList, message);
    const QString source = write(name, content);
    const QString store = m_dir->filePath(u"target.db"_s);
    TextImportOptions options;
    options.format = importers::formatForFile(source);
    options.layout = layout;
    options.pageCount = pageCount;
    options.encoding = encoding;
    QString error;
    // Replacing is off, but there is no store yet, so the refusal can come only from the source or
    // the options.
    QVERIFY(!importers::importText(source, store, options, false, &error));
    QVERIFY2(error.contains(name), qPrintable(error));
    for (const QString& part : message)
        QVERIFY2(error.contains(part), qPrintable(error));
    QVERIFY(!QFile::exists(store));
    // The source must be the one file in the folder. Hidden files are listed too, so a
    // half-written store or a temporary file under another name is noticed.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
}

void tst_TextImport::existingStoreKept()
{
    const QString store = m_dir->filePath(u"s.db"_s);
    RS::create(store);
    RS::writePages(store, {{1, u"old"_s, {}}});
    const QString source = write(u"new.txt"_s, "new\n");
    QString error;
    // Without leave to replace, an existing store stops the import even though it holds no notes.
    // The old text is read back before the second try, which is allowed to replace it.
    QVERIFY(!importers::importText(source, store, {}, false, &error));
    QVERIFY2(error.contains(u"s.db"_s) && error.contains(u"exists"_s), qPrintable(error));
    QCOMPARE(RS::readPages(store).front().text, u"old"_s);

    QVERIFY2(importers::importText(source, store, {}, true, &error), qPrintable(error));
    QCOMPARE(RS::readPages(store).front().text, u"new"_s);
}

namespace {

// Overwrites the first page of the named table or index with garbage.
void damage(const QString& store, const char* name)
{
    // Looks up the root page and the page size through SQLite and then overwrites that page in the
    // plain file, since SQLite itself would not write such content. A check that fails here leaves
    // only this function, so the callers make sure afterwards that RS::check finds fault with the
    // store.
    sqlite3* db = nullptr;
    QVERIFY(sqlite3_open_v2(QFile::encodeName(store).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    QVERIFY(sqlite3_prepare_v2(db,
                               "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
                               "WHERE name = ?",
                               -1, &s, nullptr) == SQLITE_OK);
    sqlite3_bind_text(s, 1, name, -1, SQLITE_STATIC);
    QVERIFY(sqlite3_step(s) == SQLITE_ROW);
    const qint64 page = sqlite3_column_int64(s, 0), size = sqlite3_column_int64(s, 1);
    // The statement goes first, because sqlite3_close refuses to close a connection with open
    // statements. Both are gone before the file is changed underneath.
    sqlite3_finalize(s);
    sqlite3_close(db);
    QFile f(store);
    // Pages count from 1, so page 5 of 4096 bytes starts at byte 16384. Page 1 is ruled out
    // because it holds the file header and the schema. ReadWrite keeps the rest of the file, where
    // WriteOnly would cut it to nothing.
    QVERIFY(page > 1 && f.open(QIODevice::ReadWrite) && f.seek((page - 1) * size));
    QCOMPARE(f.write(QByteArray(size, '\xee')), size);
}

} // namespace

void tst_TextImport::storeWithNotesNeverReplaced_data()
{
    QTest::addColumn<bool>("damaged");
    QTest::newRow("sound store") << false;
    // Its pages and notes can still be read.
    QTest::newRow("store with a damaged search index") << true;
}

void tst_TextImport::storeWithNotesNeverReplaced()
{
    QFETCH(bool, damaged);
    const QString store = m_dir->filePath(u"s.db"_s);
    RS::create(store);
    // The note is on the second page and not the first, so the error must have looked beyond page
    // 1 to name it.
    RS::writePages(store, {{1, u"old"_s, {}}, {2, u"old two"_s, u"my study note"_s}});
    if (damaged) {
        // Comes before the damage, so that the search tables exist and one of them can be found by
        // name. The holytext table with the pages and notes is not touched.
        RS::prepareForSearch(store);
        damage(store, "holytext_search_docsize");
        QVERIFY(!RS::check(store).isEmpty());
    }
    QFile f(store);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Read after the damage, as the store must stay as the import found it, neither replaced nor
    // repaired.
    const QByteArray before = f.readAll();
    f.close();
    const QString source = write(u"new.txt"_s, "new\n");
    QString error;
    // Replacing is on, so the note is what has to stop the import.
    QVERIFY(!importers::importText(source, store, {}, true, &error));
    QVERIFY2(error.contains(u"s.db"_s) && error.contains(u"study notes"_s) && error.contains(u"page 2"_s),
             qPrintable(error));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

void tst_TextImport::damagedStoreWithNotesKept_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a damaged table page") << u"table page"_s;
    QTest::newRow("a truncated file") << u"truncated"_s;
    QTest::newRow("a damaged header") << u"header"_s;
}

// Notes that cannot all be read may be there: the store is kept, whatever --replace says.
void tst_TextImport::damagedStoreWithNotesKept()
{
    QFETCH(QString, kind);
    const QString store = m_dir->filePath(u"s.db"_s);
    RS::create(store);
    std::vector<RS::Page> pages;
    // 300 pages of 280 to 360 characters spread the table over many database pages. The single
    // note sits on page 250, well towards the end.
    for (int i = 1; i <= 300; ++i)
        pages.push_back(
            {i, u"page %1 "_s.arg(i).repeated(40), i == 250 ? QVariant(u"my study note"_s) : QVariant()});
    RS::writePages(store, pages);
    RS::prepareForSearch(store);
    if (kind == u"table page"_s) {
        // Hits the root page of the table itself, through which its rows are reached, unlike the
        // search table damaged in the test before.
        damage(store, "holytext");
    } else {
        // Cutting the file in half takes away whole database pages. The other case overwrites the
        // first 100 bytes, which are the SQLite file header, so the file no longer looks like a
        // database.
        QFile f(store);
        if (kind == u"truncated"_s)
            QVERIFY(f.resize(f.size() / 2));
        else
            QVERIFY(f.open(QIODevice::ReadWrite) && f.write(QByteArray(100, '\xee')) == 100);
    }
    // Makes sure that the damage took hold; otherwise the test would merely repeat the case of a
    // sound store with notes.
    QVERIFY(!RS::check(store).isEmpty());
    QFile f(store);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    const QString source = write(u"new.txt"_s, "new\n");
    QString error;
    QVERIFY(!importers::importText(source, store, {}, true, &error));
    // The message cannot be expected to name a page here. It has to say that study notes are the
    // reason and that the store was left alone.
    QVERIFY2(error.contains(u"s.db"_s) && error.contains(u"study notes"_s) &&
                 error.contains(u"left as it is"_s),
             qPrintable(error));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

// An empty file holds nothing to lose.
void tst_TextImport::emptyFileReplaced()
{
    const QString store = write(u"s.db"_s, QByteArray());
    const QString source = write(u"new.txt"_s, "new\n");
    QString error;
    // Even an empty file counts as existing, so it too is replaced only when the caller asks for
    // that.
    QVERIFY(!importers::importText(source, store, {}, false, &error));
    QVERIFY2(importers::importText(source, store, {}, true, &error), qPrintable(error));
    QCOMPARE(RS::readPages(store).front().text, u"new"_s);
}

void tst_TextImport::jetFileNeverReplaced()
{
    const QString jet = QStringLiteral(OSEARCH_TESTDATA_DIR "/jet/testV1997.mdb");
    if (!QFile::exists(jet))
        QSKIP("The Jet test file testV1997.mdb is not on this machine.");
    const QString store = m_dir->filePath(u"Zenthar.mdb"_s);
    QVERIFY(QFile::copy(jet, store));
    const QString source = write(u"new.txt"_s, "new\n");
    QString error;
    // Refused because of the file's format, whatever its content and although replacing is on. The
    // error must say so by naming Access/Jet.
    QVERIFY(!importers::importText(source, store, {}, true, &error));
    QVERIFY2(error.contains(u"Zenthar.mdb"_s) && error.contains(u"Access/Jet"_s), qPrintable(error));
    QVERIFY(RS::isJetFile(store));
}

QTEST_GUILESS_MAIN(tst_TextImport)
#include "tst_textimport.moc"
