// The command-line search run as a program over the built library and over small libraries of the
// test's own. What it prints is checked against the test's own reading of the stores (SQLite, a
// plain verse split and a plain pattern match), not against the search code; and its query text
// against the query dialog's.

#include "SearchCommand.h"
#include "SearchOpeners.h"
#include "StoreFixture.h"
#include "TestSupport.h"
#include "frmMain.h"
#include "frmQuery.h"
#include "modMain.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The stores made by the build. Tests that change or damage a store work on copies or on stores of
// their own, because the expected results are read from here.
const QString Library = QStringLiteral(OSEARCH_SHARE_DIR);

// ---- the test's own reading of a store ----

struct OwnPage {
    qint64 index = 0;
    QString text;
    QString note; // "" for none
};

// Opens the store read-only and gives its pages in index order, the order in which the tests
// expect the program to print. A store that cannot be read gives no pages, which the page counts
// in initTestCase() would reveal.
std::vector<OwnPage> readStore(const QString& path)
{
    std::vector<OwnPage> pages;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        // SQLite may hand out a handle even when opening fails, and it still has to be closed;
        // closing a null handle does nothing.
        sqlite3_close(db);
        return pages;
    }
    sqlite3_stmt* st = nullptr;
    // The column name is quoted because INDEX is an SQL keyword. If preparing fails, st stays
    // null: the loop is skipped and finalizing does nothing.
    sqlite3_prepare_v2(db, "SELECT \"index\", holytext, note FROM holytext ORDER BY \"index\"", -1, &st,
                       nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        const auto text = [&](int col) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
            // A NULL column comes as a null pointer, so a page without a note and one with an
            // empty note look the same to the tests.
            return p ? QString::fromUtf8(p) : QString();
        };
        pages.push_back({sqlite3_column_int64(st, 0), text(1), text(2)});
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return pages;
}

// Reads each store once and keeps it for the whole run. A std::map does not move its entries when
// others are added, so the returned references stay valid. The catalogue must be filled first,
// since the file name comes from it.
const std::vector<OwnPage>& pagesOf(int collection)
{
    static std::map<int, std::vector<OwnPage>> held;
    auto it = held.find(collection);
    if (it == held.end())
        it = held.emplace(collection, readStore(Library + u'/' + modMain::DbFile[collection])).first;
    return it->second;
}

// One result as the program should print it: a Bible or Qur'an verse, or a paragraph in the other
// collections.
struct OwnVerse {
    qint64 page = 0;
    QString reference;
    QString book; // Bible: the marker it stands under
    // For the Qur'an the chapter is the surah; paragraphs leave both at 0.
    int chapter = 0, verse = 0;
    // The words of a query are tried on this form, number included, so a pattern such as 1# can
    // match in the number "3:16".
    QString lines; // its lines as the page has them, joined by "\n"
    QString text;  // its words, after the number
};

// Bible: "chapter:verse text" lines under "--Book"; Qur'an: "surah:verse. text" lines, "Surah"
// headings; elsewhere paragraphs between blank lines. A line that starts nothing continues the verse.
std::vector<OwnVerse> splitPage(const OwnPage& p, int collection)
{
    // A Bible verse needs a blank after its number, "23:1 The", and a Qur'an verse a full stop,
    // "2:255. God". Both give chapter, verse and text as captures 1 to 3.
    static const QRegularExpression bibleVerse(u"^(\\d+):(\\d+)[ \\t]+(.*)$"_s);
    static const QRegularExpression quranVerse(u"^(\\d+):(\\d+)\\.\\s*(.*)$"_s);
    const bool bible = collection == modMain::BibleCollection;
    const bool quran = collection == modMain::QuranCollection;
    std::vector<OwnVerse> out;
    // Starts empty on each page and is not carried over from the one before, so verses above a
    // page's first marker have the bare number as their reference.
    QString book;
    bool open = false;
    int paragraph = 0;
    for (QString line : p.text.split(u'\n')) {
        // A line that ended in CR LF would otherwise keep its CR in the verse's lines and text.
        if (line.endsWith(u'\r'))
            line.chop(1);
        // A blank line ends the verse or paragraph, so text after it is not added to what came
        // before.
        if (line.trimmed().isEmpty()) {
            open = false;
            continue;
        }
        if (bible && line.trimmed().startsWith(u"--"_s)) {
            // "--Psalms" becomes "Psalms", the name used in the references that follow.
            book = line.trimmed().mid(2).trimmed();
            open = false;
            continue;
        }
        if (quran && line.startsWith(u"Surah "_s)) {
            open = false;
            continue;
        }
        // For the other collections the match is made but not used; the condition below lets only
        // the Bible and the Qur'an have numbered verses.
        const QRegularExpressionMatch m = (bible ? bibleVerse : quranVerse).match(line);
        if ((bible || quran) && m.hasMatch()) {
            OwnVerse v;
            v.page = p.index;
            v.book = book;
            v.chapter = m.captured(1).toInt();
            v.verse = m.captured(2).toInt();
            const QString number = m.captured(1) + u':' + m.captured(2);
            // "John 3:16" in the Bible, "2:255" in the Qur'an.
            v.reference = bible ? (book.isEmpty() ? number : book + u' ' + number) : number;
            v.lines = line;
            v.text = m.captured(3);
            out.push_back(v);
            open = true;
        } else if (open) {
            // The two forms part here: a verse going over two lines keeps the line end in lines
            // and gets a blank in text.
            out.back().lines += u'\n' + line;
            out.back().text += u' ' + line;
        } else if (!bible && !quran) {
            // In the Bible and the Qur'an a loose line with no verse open is dropped. Elsewhere it
            // starts a paragraph, numbered from 1 on each page, so the third on page 40 has the
            // reference "..., page 40 ¶3".
            OwnVerse v;
            v.page = p.index;
            v.reference =
                u"%1, page %2 \u00b6%3"_s.arg(modMain::AuthorName[collection]).arg(p.index).arg(++paragraph);
            v.lines = line;
            v.text = line;
            out.push_back(v);
            open = true;
        }
    }
    return out;
}

// A pattern of the store's dialect as a regular expression of the test's own: * ? # [..] [!..].
QString patternRegex(const QString& pattern)
{
    // Translates one character or set at a time. For example "l?ve" becomes "l.ve", "1#" becomes
    // "1\d" and "right*ness" becomes "right.*ness".
    QString rx;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'*') {
            rx += u".*"_s;
        } else if (c == u'?') {
            rx += u'.';
        } else if (c == u'#') {
            rx += u"\\d"_s;
        } else if (c == u'[') {
            // The pattern must have a "]" for each "[" that opens a set, or the position would be
            // lost here. Patterns without one are given to the program alone, in errors().
            const qsizetype end = pattern.indexOf(u']', i + 1);
            // "[!a-z]" gives the set "!a-z" and in the end "[^a-z]". Escaping turns the "-" into
            // "\-", which would make it a plain character, so it is turned back to keep a-z a
            // range.
            QString set = pattern.mid(i + 1, end - i - 1);
            // Moves to the "]", and the loop's own step goes past it.
            i = end;
            if (set.startsWith(u'!'))
                rx += u"[^"_s + QRegularExpression::escape(set.mid(1)).replace(u"\\-"_s, u"-"_s) + u']';
            else
                rx += u'[' + QRegularExpression::escape(set).replace(u"\\-"_s, u"-"_s) + u']';
        } else {
            // Characters such as "." or "(" mean themselves in the store's dialect, so they are
            // escaped.
            rx += QRegularExpression::escape(QString(c));
        }
    }
    return rx;
}

// The query: words (boxes) joined by AND/OR, AND binding first; a work term beside it.
struct OwnQuery {
    // An entry can be a phrase with blanks in it, such as "mercy seat".
    QStringList words;
    QStringList joins; // joins[i] stands before words[i + 1]
    bool whole = false;
    QString work; // the work's title; "" none

    // Tells whether the word's pattern occurs somewhere in the text, whatever the case. The dot
    // matches line ends as well, so a "*" can reach from one line of a verse or page into the
    // next.
    bool holds(const QString& text, const QString& word) const
    {
        // For whole words no word character may stand on either side, so "peace" is not found in
        // "peacemaker". A \b would not do for a pattern that starts or ends with a non-word
        // character, as it would then ask for a word character beside it. Unicode properties make
        // accented letters count as word characters.
        QString rx = patternRegex(word);
        if (whole)
            rx = u"(?<![\\w])"_s + rx + u"(?![\\w])"_s;
        return QRegularExpression(rx, QRegularExpression::CaseInsensitiveOption |
                                          QRegularExpression::DotMatchesEverythingOption |
                                          QRegularExpression::UseUnicodePropertiesOption)
            .match(text)
            .hasMatch();
    }
    // Keeps the AND group being read in group and the finished groups in any. For mercy AND lord
    // OR wrath and a text with only "wrath", the first group is false, the OR starts a new one,
    // and "wrath" makes that true, so the text holds.
    bool wordsHold(const QString& text) const
    {
        bool any = false;
        bool group = true;
        for (qsizetype i = 0; i < words.size(); ++i) {
            if (i > 0 && joins[i - 1] == u"OR"_s) {
                any = any || group;
                group = true;
            }
            group = group && holds(text, words[i]);
        }
        // The last group has no OR after it to add it to any, so it is added here. With no words
        // at all the answer is true.
        return any || group;
    }
};

// The verses come from the pages found, but a page can be found without giving a verse: faith AND
// grace holds for a page that has the two words in different verses.
struct OwnResult {
    std::vector<qint64> pages;
    std::vector<OwnVerse> verses;
};

// The expected answer, in two steps: first the pages whose whole text holds the query, then the
// verses on them that hold it by themselves. Both lists are in page order, and the tests compare
// them row by row.
OwnResult evaluate(const OwnQuery& q, int collection)
{
    const bool bible = collection == modMain::BibleCollection;
    // In the Bible the title is looked for with its marker, as in "--Psalms", so a verse that only
    // mentions the name does not count.
    const QString workTerm = (bible ? u"--"_s : QString()) + q.work;
    const auto workHolds = [&](const QString& text) {
        return q.work.isEmpty() || text.contains(workTerm, Qt::CaseInsensitive);
    };
    OwnResult r;
    for (const OwnPage& p : pagesOf(collection)) {
        // Without words the work alone decides; without a work workHolds() is true for any text.
        if (!(q.words.isEmpty() || q.wordsHold(p.text)) || !workHolds(p.text))
            continue;
        r.pages.push_back(p.index);
        for (const OwnVerse& v : splitPage(p, collection)) {
            // The work on the verse's book in the Bible, on its page elsewhere.
            if (bible && !workHolds(u"--"_s + v.book))
                continue;
            // A query of a work alone takes all the verses that stand under it.
            if (q.words.isEmpty() || q.wordsHold(v.lines))
                r.verses.push_back(v);
        }
    }
    return r;
}

// "Corinthians II" as the store's marker writes it, or "2 Corinthians" as a reader does.
bool sameReference(const QString& shown, const QString& own)
{
    if (shown == own)
        return true;
    // "Corinthians II 3:4" splits into "Corinthians", "II" and "3:4", and is compared as "2
    // Corinthians 3:4".
    static const QRegularExpression roman(u"^(.+) (I|II|III) (\\d+:\\d+)$"_s);
    const QRegularExpressionMatch m = roman.match(own);
    if (!m.hasMatch())
        return false;
    // For I, II and III the number of letters is the number meant; the expression lets no other
    // numeral through.
    const int n = m.captured(2).size();
    return shown == u"%1 %2 %3"_s.arg(n).arg(m.captured(1), m.captured(3));
}

// What one run of the program left behind.
struct Run {
    // Stays -1 for a run that did not finish or that crashed. The tests expect 0 when something
    // was found, 1 when nothing was, and 2 for an error.
    int status = -1;
    QString out, err;
    // The output under --json is one object on each line. A line that does not parse becomes an
    // empty object, whose fields then differ from the expected ones.
    std::vector<QJsonObject> json() const
    {
        std::vector<QJsonObject> rows;
        for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts))
            rows.push_back(QJsonDocument::fromJson(line.toUtf8()).object());
        return rows;
    }
};

// A fingerprint of a folder's paths and file contents, to be compared with a later one of the same
// folder. A changed byte, a renamed file or a new one, such as a journal beside a store, gives
// another digest. Permissions and times do not count.
QByteArray digestOfFolder(const QString& folder)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QStringList entries;
    while (it.hasNext())
        entries.append(it.next());
    // The iterator promises no order, and the digest depends on it.
    entries.sort();
    for (const QString& e : std::as_const(entries)) {
        h.addData(e.toUtf8());
        QFile f(e);
        // Folders count by their path alone.
        if (QFileInfo(e).isFile() && f.open(QIODevice::ReadOnly))
            h.addData(f.readAll());
    }
    return h.result();
}

} // namespace

// Most tests give the same question to the program, through run(), and to evaluate() or
// splitPage(), and compare the answers. The colour test calls the program's entry function in this
// process, and the last test compares query text with the dialog's.
class tst_SearchCli : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void verses_data();
    void verses();
    void everyCollection_data();
    void everyCollection();
    void counts();
    void pagesAndLimit();
    void passages_data();
    void passages();
    void notesAndNothingWritten();
    void errors_data();
    void errors();
    void damagedAndMissingStores();
    void readersOwnLibrary();
    void colour_data();
    void colour();
    void queryTextIsTheDialogs_data();
    void queryTextIsTheDialogs();

private:
    Run run(const QStringList& args, const QString& workingFolder = {}) const;
    // The HOME of the programs started by run(). It is new for each test and data row, so an
    // OSearch folder made there by one test cannot be found by the next.
    std::unique_ptr<QTemporaryDir> m_home;
};

void tst_SearchCli::initTestCase()
{
    // Must come before pagesOf(), which takes file names from the catalogue.
    modMain::InitCatalogue();
    // A skip in initTestCase() skips the tests of the whole class.
    if (!QFile::exists(Library + u"/Bible.mdb"_s))
        QSKIP("The built library is not there");
    // readStore() gives no pages when it fails, so this makes sure the tests' own reading is
    // complete before results are measured against it.
    for (int c = 0; c < modMain::CollectionCount; ++c)
        QCOMPARE(qint64(pagesOf(c).size()), modMain::PageTotal[c].toLongLong());
}

void tst_SearchCli::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
}

// Runs the program in the test's home, or in the given folder, and waits up to 60 seconds for it.
Run tst_SearchCli::run(const QStringList& args, const QString& workingFolder) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A home and settings of the test's own: the user's library and settings are never read.
    env.insert(u"HOME"_s, m_home->path());
    env.insert(u"XDG_CONFIG_HOME"_s, m_home->path() + u"/.config"_s);
    // A setting in the environment of whoever runs the tests must not change the output.
    env.remove(u"NO_COLOR"_s);
    p.setProcessEnvironment(env);
    // A library in the current folder is preferred to others, so the program must not start in
    // whatever folder the tests were run from.
    p.setWorkingDirectory(workingFolder.isEmpty() ? m_home->path() : workingFolder);
    p.start(QStringLiteral(OSEARCH_SEARCH_EXE), args);
    Run r;
    // Also reached when the program could not be started; the status is then still -1 and both
    // texts are empty.
    if (!p.waitForFinished(60000))
        return r;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    // The exit code means something only after a normal exit, so a crash is given as -1.
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

// Each row holds a query twice over: in parts for evaluate(), and as the material from which
// verses() writes the command line.
void tst_SearchCli::verses_data()
{
    QTest::addColumn<int>("collection");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("joins");
    QTest::addColumn<bool>("whole");
    // The two differ where the program has to find the title itself: "1 Cor" is typed and
    // "Corinthians I" is what evaluate() looks for.
    QTest::addColumn<QString>("work");      // as typed
    QTest::addColumn<QString>("workTitle"); // as the catalogue has it
    const int bible = modMain::BibleCollection;
    const int quran = modMain::QuranCollection;
    QTest::newRow("two words AND") << bible << QStringList{u"faith"_s, u"grace"_s} << QStringList{u"AND"_s}
                                   << false << QString() << QString();
    QTest::newRow("AND then OR") << bible << QStringList{u"mercy"_s, u"lord"_s, u"wrath"_s}
                                 << QStringList{u"AND"_s, u"OR"_s} << false << QString() << QString();
    // Read strictly from left to right, this would ask for "lost" in each verse. With AND binding
    // first, "shepherd" alone is enough.
    QTest::newRow("OR then AND") << bible << QStringList{u"shepherd"_s, u"sheep"_s, u"lost"_s}
                                 << QStringList{u"OR"_s, u"AND"_s} << false << QString() << QString();
    QTest::newRow("pattern *") << bible << QStringList{u"right*ness"_s} << QStringList{} << false << QString()
                               << QString();
    // Asks for a character before "joy" that is not a letter from a to z, so a verse with only
    // "enjoy" is not found.
    QTest::newRow("pattern [!a-z]") << bible << QStringList{u"[!a-z]joy"_s} << QStringList{} << false
                                    << QString() << QString();
    // The "1#" may be met by the verse's own number, for instance 12:3, since the number belongs
    // to the lines searched.
    QTest::newRow("pattern ? and #") << bible << QStringList{u"l?ve"_s, u"1#"_s} << QStringList{u"AND"_s}
                                     << false << QString() << QString();
    QTest::newRow("phrase") << bible << QStringList{u"mercy seat"_s} << QStringList{} << false << QString()
                            << QString();
    // The same word as in the row below, here found inside longer words too.
    QTest::newRow("anywhere") << bible << QStringList{u"peace"_s} << QStringList{} << false << QString()
                              << QString();
    QTest::newRow("whole words") << bible << QStringList{u"peace"_s} << QStringList{} << true << QString()
                                 << QString();
    QTest::newRow("whole words, two") << bible << QStringList{u"love"_s, u"neighbour"_s}
                                      << QStringList{u"AND"_s} << true << QString() << QString();
    QTest::newRow("work: a book") << bible << QStringList{u"mercy"_s} << QStringList{} << false << u"Psalms"_s
                                  << u"Psalms"_s;
    QTest::newRow("work: a book as Go To reads it")
        << bible << QStringList{u"charity"_s} << QStringList{} << false << u"1 Cor"_s << u"Corinthians I"_s;
    // No words, so the book's verses are all expected.
    QTest::newRow("work alone") << bible << QStringList{} << QStringList{} << false << u"Jude"_s << u"Jude"_s;
    QTest::newRow("Qur'an") << quran << QStringList{u"mercy"_s, u"forgiv*"_s} << QStringList{u"AND"_s}
                            << false << QString() << QString();
    // Collection 1 has paragraphs instead of numbered verses, and its work title stands in the
    // page text without the "--".
    QTest::newRow("paragraphs, a work") << 1 << QStringList{u"garden"_s} << QStringList{} << false
                                        << u"hidden garden"_s << u"The Hidden Garden"_s;
    // Seven is the most a query can have; errors_data() has a row with eight.
    QTest::newRow("seven words") << bible << QStringList{u"cubit"_s, u"talent"_s, u"shekel"_s, u"ephah"_s,
                                                         u"homer"_s, u"omer"_s,   u"bath"_s}
                                 << QStringList{u"OR"_s, u"OR"_s, u"OR"_s, u"OR"_s, u"OR"_s, u"OR"_s} << false
                                 << QString() << QString();
    // verses() recognises this row by its name, so the two must be changed together.
    QTest::newRow("nothing found") << bible << QStringList{u"qqzzxv"_s} << QStringList{} << false << QString()
                                   << QString();
}

void tst_SearchCli::verses()
{
    QFETCH(int, collection);
    QFETCH(QStringList, words);
    QFETCH(QStringList, joins);
    QFETCH(bool, whole);
    QFETCH(QString, work);
    QFETCH(QString, workTitle);

    // The name goes in lower case and comes back in the output as ShortName() writes it.
    QStringList args{u"--json"_s, u"-c"_s, cli::ShortName(collection).toLower()};
    if (whole)
        args << u"-w"_s;
    if (!work.isEmpty())
        args << u"--work"_s << work;
    // The query as one argument, as a shell user quotes it.
    QString query;
    // Puts a connector before each word but the first: "mercy AND lord OR wrath".
    for (qsizetype i = 0; i < words.size(); ++i)
        query += (i > 0 ? u' ' + joins[i - 1] + u' ' : QString()) + words[i];
    if (!query.isEmpty())
        args << query;
    const Run r = run(args);

    // Takes the catalogue's title, while the program was given what was typed.
    const OwnResult own = evaluate({words, joins, whole, workTitle}, collection);
    // Every row but the last finds something: a reading that found nothing would prove nothing.
    QCOMPARE(own.verses.empty(), QByteArray(QTest::currentDataTag()) == "nothing found");
    QCOMPARE(r.status, own.verses.empty() ? 1 : 0);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    const std::vector<QJsonObject> rows = r.json();
    // Must stand before the loop, which uses one index for both lists.
    QCOMPARE(rows.size(), own.verses.size());
    for (size_t k = 0; k < rows.size(); ++k) {
        const OwnVerse& v = own.verses[k];
        QCOMPARE(rows[k].value(u"collection"_s).toString(), cli::ShortName(collection));
        QCOMPARE(rows[k].value(u"page"_s).toInteger(), v.page);
        QVERIFY2(sameReference(rows[k].value(u"reference"_s).toString(), v.reference),
                 qPrintable(rows[k].value(u"reference"_s).toString() + u" / "_s + v.reference));
        // Blanks are evened out on both sides, so the words are compared and not the way wrapped
        // lines were joined.
        QCOMPARE(rows[k].value(u"text"_s).toString().simplified(), v.text.simplified());
    }
}

void tst_SearchCli::everyCollection_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("joins");
    QTest::addColumn<int>("limit"); // -1: none
    QTest::newRow("few pages") << QStringList{u"peace"_s, u"light"_s} << QStringList{u"AND"_s} << -1;
    // Most pages of the sample collections: each collection's found pages are read in many runs.
    QTest::newRow("many pages") << QStringList{u"faith"_s, u"grace"_s} << QStringList{u"AND"_s} << -1;
    // 500 rows must run out after the first collection and before the last one ends;
    // everyCollection() checks both.
    QTest::newRow("a limit inside a later collection")
        << QStringList{u"faith"_s, u"grace"_s} << QStringList{u"AND"_s} << 500;
}

void tst_SearchCli::everyCollection()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, joins);
    QFETCH(int, limit);
    // No -c is every collection, in catalogue order; the same as -c all.
    const OwnQuery q{words, joins, false, {}};
    // The words and connectors go as separate arguments here. The last comparison of the test
    // gives them again as a single one.
    QStringList query;
    for (qsizetype k = 0; k < words.size(); ++k) {
        if (k > 0)
            query << joins[k - 1];
        query << words[k];
    }
    QStringList limited;
    if (limit >= 0)
        limited << u"--limit"_s << QString::number(limit);
    const Run r = run(QStringList{u"--json"_s} + limited + query);
    QCOMPARE(r.status, 0);
    std::vector<std::pair<QString, QString>> own;
    for (int c = 0; c < modMain::CollectionCount; ++c) {
        for (const OwnVerse& v : evaluate(q, c).verses)
            own.emplace_back(cli::ShortName(c), v.reference);
        // If the first collection filled the limit, the row would not show that counting goes on
        // from one collection to the next.
        if (c == 0 && limit >= 0)
            QVERIFY(own.size() < size_t(limit)); // the first collection alone does not fill it
    }
    if (limit >= 0) {
        // There must be more results than the limit allows, or it would cut off nothing. Only then
        // is the expected list shortened to it.
        QVERIFY(own.size() > size_t(limit));
        own.resize(size_t(limit));
    }
    const std::vector<QJsonObject> rows = r.json();
    QCOMPARE(rows.size(), own.size());
    for (size_t k = 0; k < rows.size(); ++k) {
        QCOMPARE(rows[k].value(u"collection"_s).toString(), own[k].first);
        QVERIFY2(sameReference(rows[k].value(u"reference"_s).toString(), own[k].second),
                 qPrintable(rows[k].value(u"reference"_s).toString() + u" / "_s + own[k].second));
    }
    // Written in capitals and with the query in one argument, it must still print exactly the same
    // text.
    QCOMPARE(run(QStringList{u"--json"_s, u"-c"_s, u"ALL"_s} + limited + QStringList{query.join(u' ')}).out,
             r.out);
}

void tst_SearchCli::counts()
{
    const OwnQuery q{{u"mercy"_s, u"lord"_s, u"wrath"_s}, {u"AND"_s, u"OR"_s}, false, {}};
    const Run r = run({u"--count"_s, u"--json"_s, u"-c"_s, u"all"_s, u"mercy AND lord OR wrath"_s});
    QCOMPARE(r.status, 0);
    const std::vector<QJsonObject> rows = r.json();
    // One row for each collection, at its place in the catalogue, so the index serves as the
    // collection number below.
    QCOMPARE(int(rows.size()), modMain::CollectionCount);
    for (int c = 0; c < modMain::CollectionCount; ++c) {
        const OwnResult own = evaluate(q, c);
        QCOMPARE(rows[size_t(c)].value(u"collection"_s).toString(), cli::ShortName(c));
        // Pages and verses are counted apart, because a page can hold the query without a single
        // verse on it doing so.
        QCOMPARE(rows[size_t(c)].value(u"pages"_s).toInteger(), qint64(own.pages.size()));
        QCOMPARE(rows[size_t(c)].value(u"verses"_s).toInteger(), qint64(own.verses.size()));
    }
    // The text form says the same per collection, by the reader's name.
    const Run text = run({u"--count"_s, u"-c"_s, u"the bible"_s, u"mercy AND lord OR wrath"_s});
    const OwnResult bible = evaluate(q, modMain::BibleCollection);
    // Compared as a whole, so the wording and the line end are fixed here as well.
    QCOMPARE(text.out,
             u"The Bible: %1 pages, %2 verses\n"_s.arg(bible.pages.size()).arg(bible.verses.size()));
    // A count of nothing is found nothing.
    QCOMPARE(run({u"--count"_s, u"-c"_s, u"Bible"_s, u"qqzzxv"_s}).status, 1);
}

void tst_SearchCli::pagesAndLimit()
{
    const OwnQuery q{{u"faith"_s}, {}, true, {}};
    const OwnResult own = evaluate(q, modMain::BibleCollection);
    // With more than five pages the limit of 3 used below does cut the list.
    QVERIFY(own.pages.size() > 5);
    const Run all = run({u"--pages"_s, u"--json"_s, u"-w"_s, u"-c"_s, u"Bible"_s, u"faith"_s});
    std::vector<qint64> shown;
    for (const QJsonObject& o : all.json()) {
        shown.push_back(o.value(u"page"_s).toInteger());
        QVERIFY(o.value(u"text"_s).toString().contains(u"faith"_s, Qt::CaseInsensitive));
    }
    QCOMPARE(shown, own.pages);
    const Run some = run({u"--pages"_s, u"--limit"_s, u"3"_s, u"-w"_s, u"-c"_s, u"Bible"_s, u"faith"_s});
    const QStringList lines = some.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    // The two blanks after the number belong to the check: without them "page 1" would also accept
    // a line for page 12.
    for (int k = 0; k < 3; ++k)
        QVERIFY2(lines[k].startsWith(u"The Bible page %1  "_s.arg(own.pages[size_t(k)])),
                 qPrintable(lines[k]));
    // The limit holds across collections too, and for the verses.
    QCOMPARE(run({u"--limit"_s, u"4"_s, u"peace"_s}).out.count(u'\n'), 4);
    // Nothing may be printed with a limit of 0, and the status is that of a search that found
    // nothing.
    QCOMPARE(run({u"--limit"_s, u"0"_s, u"peace"_s}).status, 1);
}

void tst_SearchCli::passages_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("collection");
    QTest::addColumn<QString>("book"); // the marker; "" outside the Bible
    // The four numbers give the expected passage as a start, chapter and from, and an end,
    // endChapter and to, both included.
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("endChapter");
    QTest::addColumn<int>("to"); // 0: the end chapter's last verse
    const int bible = modMain::BibleCollection;
    const int quran = modMain::QuranCollection;
    QTest::newRow("one verse") << QStringList{u"--ref"_s, u"John 3:16"_s} << bible << u"John"_s << 3 << 16
                               << 3 << 16;
    QTest::newRow("a range") << QStringList{u"--ref"_s, u"John 3:16-18"_s} << bible << u"John"_s << 3 << 16
                             << 3 << 18;
    QTest::newRow("a chapter") << QStringList{u"--ref"_s, u"1 Cor 13"_s} << bible << u"Corinthians I"_s << 13
                               << 1 << 13 << 0;
    // The verses come from more than one page, so the program has to read on past the page where
    // the chapter starts.
    QTest::newRow("a long chapter over pages")
        << QStringList{u"--ref"_s, u"Ps 119"_s} << bible << u"Psalms"_s << 119 << 1 << 119 << 0;
    QTest::newRow("chapters") << QStringList{u"--ref"_s, u"Ps 23-24"_s} << bible << u"Psalms"_s << 23 << 1
                              << 24 << 0;
    QTest::newRow("over a chapter's end")
        << QStringList{u"--ref"_s, u"Ruth 1:21-2:3"_s} << bible << u"Ruth"_s << 1 << 21 << 2 << 3;
    // In a book of one chapter a single number is a verse, so "Jude 25" is 1:25 and not chapter
    // 25.
    QTest::newRow("a book of one chapter")
        << QStringList{u"--ref"_s, u"Jude 25"_s} << bible << u"Jude"_s << 1 << 25 << 1 << 25;
    // Genesis has 50 chapters, so the end lies beyond the book. The verses up to its last one are
    // expected, not an error and not verses of the next book.
    QTest::newRow("to the book's end")
        << QStringList{u"--ref"_s, u"Gen 50:24-51:3"_s} << bible << u"Genesis"_s << 50 << 24 << 51 << 3;
    // A reference without a book's name is looked up in the Qur'an.
    QTest::newRow("Qur'an verse") << QStringList{u"--ref"_s, u"2:255"_s} << quran << QString() << 2 << 255
                                  << 2 << 255;
    QTest::newRow("Qur'an range") << QStringList{u"--ref"_s, u"Q 2:255-257"_s} << quran << QString() << 2
                                  << 255 << 2 << 257;
    QTest::newRow("a surah") << QStringList{u"--ref"_s, u"Q 112"_s} << quran << QString() << 112 << 1 << 112
                             << 0;
    // Chapter 0 marks a row that asks for a page, with its number in from.
    QTest::newRow("a page") << QStringList{u"-c"_s, u"Quorvale"_s, u"--ref"_s, u"page 40"_s} << 1 << QString()
                            << 0 << 40 << 0 << 40;
}

void tst_SearchCli::passages()
{
    QFETCH(QStringList, args);
    QFETCH(int, collection);
    QFETCH(QString, book);
    QFETCH(int, chapter);
    QFETCH(int, from);
    QFETCH(int, endChapter);
    QFETCH(int, to);
    std::vector<OwnVerse> own;
    for (const OwnPage& p : pagesOf(collection))
        for (const OwnVerse& v : splitPage(p, collection)) {
            if (chapter == 0) { // a page: its paragraphs
                if (p.index == from)
                    own.push_back(v);
                continue;
            }
            // Places are ordered by chapter first and by verse within it. For Ruth 1:21-2:3 this
            // takes 1:21 to the end of chapter 1 and 2:1 to 2:3; 1:20 fails the first test and 2:4
            // the second.
            const bool after = v.chapter > chapter || (v.chapter == chapter && v.verse >= from);
            const bool before =
                v.chapter < endChapter || (v.chapter == endChapter && (to == 0 || v.verse <= to));
            // For the Qur'an both names are empty, because splitPage() sets a book only in the
            // Bible.
            if (v.book == book && after && before)
                own.push_back(v);
        }
    // An empty expectation would mean that the row's numbers are wrong, not that the program is
    // right.
    QVERIFY(!own.empty());
    const Run r = run(args << u"--json"_s);
    QCOMPARE(r.status, 0);
    const std::vector<QJsonObject> rows = r.json();
    QCOMPARE(rows.size(), own.size());
    for (size_t k = 0; k < rows.size(); ++k) {
        QVERIFY2(sameReference(rows[k].value(u"reference"_s).toString(), own[k].reference),
                 qPrintable(rows[k].value(u"reference"_s).toString() + u" / "_s + own[k].reference));
        QCOMPARE(rows[k].value(u"page"_s).toInteger(), own[k].page);
        QCOMPARE(rows[k].value(u"text"_s).toString().simplified(), own[k].text.simplified());
    }
}

void tst_SearchCli::notesAndNothingWritten()
{
    // A library of the test's own: the built stores, and notes written behind the program's back.
    QTemporaryDir lib;
    // The notes go into copies, so the built library stays without them.
    for (int c = 0; c < modMain::CollectionCount; ++c)
        QVERIFY(QFile::copy(Library + u'/' + modMain::DbFile[c], lib.filePath(modMain::DbFile[c])));
    const QString bible = lib.filePath(u"Bible.mdb"_s);
    // The doubled apostrophe is SQL's way of writing one, so the note reads "Moses' rod, and the
    // sea".
    QCOMPARE(testsupport::execSql(
                 bible, "UPDATE holytext SET note = 'Moses'' rod, and the sea' WHERE \"index\" = 60"),
             QString());
    // The note has two lines with the word in each, in different cases, and must still come out as
    // one result.
    QCOMPARE(testsupport::execSql(
                 bible, "UPDATE holytext SET note = 'no ROD here?\nyes: rod' WHERE \"index\" = 2000"),
             QString());
    // A note that does not match, to show that a page is not listed merely for having one.
    QCOMPARE(testsupport::execSql(bible, "UPDATE holytext SET note = 'unrelated' WHERE \"index\" = 7"),
             QString());
    QCOMPARE(testsupport::execSql(lib.filePath(modMain::DbFile[0]),
                                  "UPDATE holytext SET note = 'a rod of iron' WHERE \"index\" = 3"),
             QString());
    // Every store read-only, as an installed library is.
    for (int c = 0; c < modMain::CollectionCount; ++c)
        QFile::setPermissions(lib.filePath(modMain::DbFile[c]),
                              QFileDevice::ReadOwner | QFileDevice::ReadUser);
    // Taken after the notes and permissions are set and before the first run, so a difference at
    // the end comes from the program.
    const QByteArray before = digestOfFolder(lib.path());
    const QByteArray homeBefore = digestOfFolder(m_home->path());

    const Run r = run({u"--library"_s, lib.path(), u"--notes"_s, u"rod"_s, u"--json"_s});
    QCOMPARE(r.status, 0);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    std::vector<std::tuple<QString, qint64, QString, QString>> own;
    for (int c = 0; c < modMain::CollectionCount; ++c)
        for (const OwnPage& p : readStore(lib.filePath(modMain::DbFile[c])))
            if (p.note.contains(u"rod"_s, Qt::CaseInsensitive)) {
                // A note is shown with the reference of the first verse on its page.
                const std::vector<OwnVerse> verses = splitPage(p, c);
                own.emplace_back(cli::ShortName(c), p.index,
                                 verses.empty() ? QString() : verses.front().reference, p.note);
            }
    // Pages 60 and 2000 of the Bible and page 3 of the first collection.
    QCOMPARE(own.size(), size_t(3));
    const std::vector<QJsonObject> rows = r.json();
    QCOMPARE(rows.size(), own.size());
    for (size_t k = 0; k < rows.size(); ++k) {
        QCOMPARE(rows[k].value(u"collection"_s).toString(), std::get<0>(own[k]));
        QCOMPARE(rows[k].value(u"page"_s).toInteger(), std::get<1>(own[k]));
        QVERIFY(sameReference(rows[k].value(u"reference"_s).toString(), std::get<2>(own[k])));
        QCOMPARE(rows[k].value(u"note"_s).toString(), std::get<3>(own[k]));
    }
    // An apostrophe in the text is only a character of it.
    const Run quoted = run({u"--library"_s, lib.path(), u"-c"_s, u"Bible"_s, u"--notes"_s, u"Moses' rod"_s});
    // Status 0 shows that the apostrophe was looked for as text and did not break the query.
    QCOMPARE(quoted.status, 0);
    QCOMPARE(quoted.out.count(u'\n'), 1);
    QVERIFY(quoted.out.startsWith(u"The Bible page 60, "_s));
    QCOMPARE(run({u"--library"_s, lib.path(), u"--notes"_s, u"nowhere at all"_s}).status, 1);
    // Queries and passages as well: the stores, their folder and the home are as they were.
    QCOMPARE(run({u"--library"_s, lib.path(), u"peace"_s}).status, 0);
    QCOMPARE(run({u"--library"_s, lib.path(), u"--ref"_s, u"Ps 23"_s}).status, 0);
    // The digest covers names too, so a file left beside the stores would show as well as a
    // changed store.
    QCOMPARE(digestOfFolder(lib.path()), before);
    QCOMPARE(digestOfFolder(m_home->path()), homeBefore);
}

void tst_SearchCli::errors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("said"); // each in the message
    QTest::newRow("unknown collection lists the names")
        << QStringList{u"-c"_s, u"Nowhere"_s, u"peace"_s}
        << QStringList{u"\"Nowhere\""_s,
                       u"Zenthar, Quorvale, Miravent, Taldrin, Various, Hindu, Bible, Quran"_s};
    // "Q" begins both Quorvale and Quran, so the program must name the two instead of choosing.
    QTest::newRow("a name that fits two")
        << QStringList{u"-c"_s, u"Q"_s, u"peace"_s} << QStringList{u"Quorvale"_s, u"Quran"_s};
    QTest::newRow("bad pattern as the dialog says it")
        << QStringList{u"-c"_s, u"Bible"_s, u"[a-z"_s}
        << QStringList{
               u"The text \"[a-z\" has a \"[\" without its \"]\". To look for the character \"[\" itself, "
               u"write \"[[]\"."_s};
    // The pattern is the second word of the query and no collection is named; the message must
    // still point at that word.
    QTest::newRow("bad pattern, every collection")
        << QStringList{u"peace AND joy["_s} << QStringList{u"\"joy[\""_s};
    // One word more than the seven that a query can have.
    QTest::newRow("eight words") << QStringList{u"a OR b OR c OR d OR e OR f OR g OR h"_s}
                                 << QStringList{u"seven"_s};
    QTest::newRow("connector first") << QStringList{u"AND"_s, u"peace"_s}
                                     << QStringList{u"starts with AND"_s};
    QTest::newRow("connector last") << QStringList{u"peace"_s, u"OR"_s} << QStringList{u"ends with OR"_s};
    QTest::newRow("two connectors") << QStringList{u"peace AND OR joy"_s} << QStringList{u"OR follows AND"_s};
    QTest::newRow("no words") << QStringList{u"-c"_s, u"Bible"_s} << QStringList{u"no word to look for"_s};
    QTest::newRow("unknown book for a work")
        << QStringList{u"-c"_s, u"Bible"_s, u"--work"_s, u"Hezekiah"_s, u"x"_s} << QStringList{u"Hezekiah"_s};
    // The message is expected to give a title that does exist in the collection as well.
    QTest::newRow("unknown work") << QStringList{u"-c"_s, u"Quorvale"_s, u"--work"_s, u"Nothing"_s, u"x"_s}
                                  << QStringList{u"Nothing"_s, u"Hymns of the First Light"_s};
    QTest::newRow("work without a collection")
        << QStringList{u"--work"_s, u"Psalms"_s, u"x"_s} << QStringList{u"-c"_s};
    QTest::newRow("unknown book") << QStringList{u"--ref"_s, u"Hezekiah 3:1"_s}
                                  << QStringList{u"There is no book \"Hezekiah\" in the Bible"_s};
    QTest::newRow("range backwards") << QStringList{u"--ref"_s, u"John 3:18-16"_s}
                                     << QStringList{u"ends before it begins"_s};
    QTest::newRow("page without a collection")
        << QStringList{u"--ref"_s, u"page 5"_s} << QStringList{u"one collection"_s};
    QTest::newRow("query and reference")
        << QStringList{u"--ref"_s, u"John 3:16"_s, u"peace"_s} << QStringList{u"one of them"_s};
    QTest::newRow("bad limit") << QStringList{u"--limit"_s, u"many"_s, u"peace"_s} << QStringList{u"many"_s};
    // The value is attached with "=", because --color may stand without one and a separate word
    // would be taken as part of the query.
    QTest::newRow("bad colour") << QStringList{u"--color=sometimes"_s, u"peace"_s}
                                << QStringList{u"sometimes"_s};
    QTest::newRow("unknown option") << QStringList{u"--frobnicate"_s, u"peace"_s}
                                    << QStringList{u"frobnicate"_s};
    QTest::newRow("pages and count") << QStringList{u"--pages"_s, u"--count"_s, u"peace"_s}
                                     << QStringList{u"--pages"_s, u"--count"_s};
    QTest::newRow("no such library") << QStringList{u"--library"_s, u"/nonexistent/lib"_s, u"peace"_s}
                                     << QStringList{u"/nonexistent/lib"_s};
}

void tst_SearchCli::errors()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, said);
    const Run r = run(args);
    // Apart from 1, so a script can tell a wrong call from a search that found nothing.
    QCOMPARE(r.status, 2);
    // Messages go to the error output alone and never mix with results passed on to another
    // program.
    QVERIFY2(r.out.isEmpty(), qPrintable(r.out));
    QVERIFY(r.err.startsWith(u"osearch-search: "_s));
    for (const QString& s : said)
        QVERIFY2(r.err.contains(s), qPrintable(r.err));
}

void tst_SearchCli::damagedAndMissingStores()
{
    QTemporaryDir lib;
    // Only two stores are copied; the rest of the catalogue is absent from this library.
    for (int c : {0, modMain::BibleCollection})
        QVERIFY(QFile::copy(Library + u'/' + modMain::DbFile[c], lib.filePath(modMain::DbFile[c])));
    // A store missing is named, the others are still searched, and the status is an error's.
    Run r = run({u"--library"_s, lib.path(), u"--count"_s, u"peace"_s});
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.contains(lib.filePath(u"Quorvale.mdb"_s)), qPrintable(r.err));
    QVERIFY(r.out.contains(u"The Bible: "_s));
    QVERIFY(r.out.contains(u"The Zenthar: "_s));
    // A damaged store is named.
    QFile damaged(lib.filePath(u"Bible.mdb"_s));
    // From here on the Bible store exists and has a size, but its content is not a database.
    QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write(QByteArray(8192, 'x'));
    // Closed before the next run, so that the bytes are in the file when the program opens it.
    damaged.close();
    // Every collection at once: the damaged one is named among the missing ones, in catalogue
    // order, and what the others found is printed as they print it alone.
    r = run({u"--library"_s, lib.path(), u"grace"_s});
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.contains(lib.filePath(u"Bible.mdb"_s)), qPrintable(r.err));
    // Taldrin and Quran are absent and the Bible between them is damaged, so the order shows that
    // the two kinds of trouble are reported in one sequence.
    QVERIFY(r.err.indexOf(lib.filePath(u"Taldrin.mdb"_s)) < r.err.indexOf(lib.filePath(u"Bible.mdb"_s)));
    QVERIFY(r.err.indexOf(lib.filePath(u"Bible.mdb"_s)) < r.err.indexOf(lib.filePath(u"Quran.mdb"_s)));
    const Run first = run({u"--library"_s, lib.path(), u"-c"_s, u"Zenthar"_s, u"grace"_s});
    QCOMPARE(first.status, 0);
    // Only the Zenthar store can be read by now, so the output of the full search must be the same
    // as that of a search in it alone.
    QCOMPARE(r.out, first.out);
    // The same damage met by a query, a passage and a search in the notes.
    for (const QStringList& args :
         {QStringList{u"-c"_s, u"Bible"_s, u"peace"_s}, QStringList{u"--ref"_s, u"John 3:16"_s},
          QStringList{u"-c"_s, u"bible"_s, u"--notes"_s, u"x"_s}}) {
        r = run(QStringList{u"--library"_s, lib.path()} + args);
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(lib.filePath(u"Bible.mdb"_s)), qPrintable(r.err));
    }
    // A folder in a store's place is no store.
    QVERIFY(QFile::remove(lib.filePath(u"Bible.mdb"_s)));
    QVERIFY(QDir(lib.path()).mkdir(u"Bible.mdb"_s));
    r = run({u"--library"_s, lib.path(), u"-c"_s, u"Bible"_s, u"peace"_s});
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.contains(lib.filePath(u"Bible.mdb"_s)), qPrintable(r.err));
}

void tst_SearchCli::readersOwnLibrary()
{
    // Without ~/OSearch: the library beside the program (the build's, as an install's).
    QTemporaryDir elsewhere;
    // The word that finds nothing in the built Bible, as in the last row of verses_data(), so
    // finding it later points to another store.
    const QString marked = u"qqzzxv"_s;
    Run r = run({u"-c"_s, u"Bible"_s, marked}, elsewhere.path());
    // Status 1 and no message: a library was found and searched. Without one the status would be
    // 2.
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    QCOMPARE(run({u"-c"_s, u"Bible"_s, u"--count"_s, u"peace"_s}, elsewhere.path()).out,
             run({u"--library"_s, Library, u"-c"_s, u"Bible"_s, u"--count"_s, u"peace"_s}).out);

    // With ~/OSearch: the reader's own copy, with whatever is in it.
    const QString own = m_home->path() + u"/OSearch/"_s;
    // Once this folder exists, the same command line must lead to another library.
    QVERIFY(QDir().mkpath(own));
    testsupport::writeStore(own + u"Zenthar.mdb"_s, testsupport::standardPages(0));
    testsupport::writeStore(
        own + u"Bible.mdb"_s,
        {{1, u"--Genesis\n1:1 In the beginning "_s + marked + u" was there."_s, QVariant()}});
    r = run({u"-c"_s, u"Bible"_s, u"--json"_s, marked}, elsewhere.path());
    // The word stands only in the store just written, so finding it proves which library was read.
    QCOMPARE(r.status, 0);
    QCOMPARE(r.json().size(), size_t(1));
    QCOMPARE(r.json().front().value(u"reference"_s).toString(), u"Genesis 1:1"_s);
    // The current folder, when it holds a library, comes first, as for the reader.
    testsupport::writeStore(elsewhere.filePath(u"Zenthar.mdb"_s), testsupport::standardPages(0));
    testsupport::writeStore(elsewhere.filePath(u"Bible.mdb"_s),
                            {{1, u"--Ruth\n1:1 Not here."_s, QVariant()}});
    // The word is still in ~/OSearch but not in this folder's Bible, so finding nothing shows that
    // the current folder came first.
    QCOMPARE(run({u"-c"_s, u"Bible"_s, marked}, elsewhere.path()).status, 1);
    QCOMPARE(run({u"-c"_s, u"Bible"_s, u"--ref"_s, u"Ruth 1:1"_s}, elsewhere.path()).out,
             u"Ruth 1:1  Not here.\n"_s);
}

void tst_SearchCli::colour_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("terminal");      // the output is one
    // Null and empty are different values in this column: null removes the variable, and empty
    // sets it to an empty text.
    QTest::addColumn<QByteArray>("noColor"); // NO_COLOR; unset when null
    QTest::addColumn<QByteArray>("term");
    QTest::addColumn<bool>("coloured");
    const QByteArray unset;
    const QByteArray xterm = "xterm-256color";
    QTest::newRow("terminal") << QStringList{} << true << unset << xterm << true;
    QTest::newRow("not a terminal") << QStringList{} << false << unset << xterm << false;
    QTest::newRow("dumb terminal") << QStringList{} << true << unset << QByteArray("dumb") << false;
    QTest::newRow("NO_COLOR") << QStringList{} << true << QByteArray("1") << xterm << false;
    // The variable is set but empty, which must not turn colour off.
    QTest::newRow("NO_COLOR empty") << QStringList{} << true << QByteArray("") << xterm << true;
    QTest::newRow("never, terminal") << QStringList{u"--color=never"_s} << true << unset << xterm << false;
    QTest::newRow("always, no terminal")
        << QStringList{u"--color=always"_s} << false << unset << xterm << true;
    // The option on the command line outweighs the variable; without the option the same variable
    // turns colour off in the row "NO_COLOR".
    QTest::newRow("always beats NO_COLOR")
        << QStringList{u"--color=always"_s} << true << QByteArray("1") << xterm << true;
    QTest::newRow("auto, no terminal") << QStringList{u"--color=auto"_s} << false << unset << xterm << false;
    // --color with no value is --color=auto, as in grep.
    QTest::newRow("alone, terminal") << QStringList{u"--color"_s} << true << unset << xterm << true;
    QTest::newRow("alone, no terminal") << QStringList{u"--color"_s} << false << unset << xterm << false;
    QTest::newRow("colour alone") << QStringList{u"--colour"_s} << true << unset << xterm << true;
    QTest::newRow("alone, NO_COLOR") << QStringList{u"--color"_s} << true << QByteArray("1") << xterm
                                     << false;
    QTest::newRow("grep's yes") << QStringList{u"--color=yes"_s} << false << unset << xterm << true;
    QTest::newRow("grep's none") << QStringList{u"--colour=none"_s} << true << unset << xterm << false;
    QTest::newRow("grep's tty") << QStringList{u"--color=tty"_s} << false << unset << xterm << false;
    // Holds even with a terminal and --color=always, since escape codes would spoil the rows for a
    // program that reads them.
    QTest::newRow("JSON is never coloured")
        << QStringList{u"--json"_s, u"--color=always"_s} << true << unset << xterm << false;
}

void tst_SearchCli::colour()
{
    QFETCH(QStringList, options);
    QFETCH(bool, terminal);
    QFETCH(QByteArray, noColor);
    QFETCH(QByteArray, term);
    QFETCH(bool, coloured);
    // Through the program's own entry, to say whether its output is a terminal.
    const auto runOn = [terminal](const QStringList& args) {
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        const int status =
            cli::Run(QStringList{u"osearch-search"_s, u"--library"_s, Library} + args, out, err, terminal);
        // The file was written up to its end, so reading has to start again from the beginning.
        std::rewind(out);
        QByteArray text;
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0)
            text.append(buffer, qsizetype(n));
        std::fclose(out);
        std::fclose(err);
        return std::make_pair(status, text);
    };
    const QByteArray oldTerm = qgetenv("TERM");
    // The environment belongs to the whole process and run() copies it for the programs it starts.
    // The guard puts it right even when a failed check leaves the function early.
    const auto restore = qScopeGuard([&] {
        qunsetenv("NO_COLOR");
        qputenv("TERM", oldTerm);
    });
    // An unset variable must really be removed, since an empty one is a row of its own.
    if (noColor.isNull())
        qunsetenv("NO_COLOR");
    else
        qputenv("NO_COLOR", noColor);
    qputenv("TERM", term);
    // The option goes right before the word: "--color loved" leaves "loved" the word looked for.
    const auto [status, text] = runOn(QStringList{u"-c"_s, u"Bible"_s, u"--limit"_s, u"1"_s, u"-w"_s} +
                                      options + QStringList{u"loved"_s});
    QCOMPARE(status, 0);
    QVERIFY2(text.contains("loved"), text.constData());
    if (coloured) {
        // The output opens with the code for magenta, which colours the reference. The word found
        // stands in bold red and the colour is reset right after it.
        QVERIFY2(text.startsWith("\x1b[35m"), text.constData());
        QVERIFY2(text.contains("\x1b[01;31mloved\x1b[m"), text.constData());
    } else {
        // Without colour not one escape character may be left, not even a reset.
        QVERIFY2(!text.contains('\x1b'), text.constData());
    }
    // A passage has no words to colour; its reference is coloured alone.
    const QByteArray passage =
        runOn(options + QStringList{u"-c"_s, u"Bible"_s, u"--ref"_s, u"John 3:16"_s}).second;
    QVERIFY(passage.contains("John 3:16"));
    QVERIFY(!passage.contains("\x1b[01;31m"));
    QCOMPARE(passage.startsWith("\x1b[35m"), coloured);
}

void tst_SearchCli::queryTextIsTheDialogs_data()
{
    QTest::addColumn<int>("collection");
    // The boxes and args columns say the same query in two ways: as the reader fills in the dialog
    // and as it is typed on the command line.
    QTest::addColumn<QStringList>("boxes"); // what the dialog's boxes hold, in order
    QTest::addColumn<QStringList>("joins");
    QTest::addColumn<QString>("work"); // the dialog's work list item; "" Search All Texts
    QTest::addColumn<QStringList>("args");
    const int bible = modMain::BibleCollection;
    QTest::newRow("one word") << bible << QStringList{u"faith"_s} << QStringList{} << QString()
                              << QStringList{u"faith"_s};
    QTest::newRow("AND, OR") << bible << QStringList{u"mercy"_s, u"lord"_s, u"wrath"_s}
                             << QStringList{u"AND"_s, u"OR"_s} << QString()
                             << QStringList{u"mercy AND lord OR wrath"_s};
    QTest::newRow("words as arguments")
        << bible << QStringList{u"faith"_s, u"grace"_s} << QStringList{u"AND"_s} << QString()
        << QStringList{u"faith"_s, u"AND"_s, u"grace"_s};
    // Neighbouring arguments form one phrase until an AND or OR comes, so "mercy" and "seat" fill
    // a single box. The double quotes are part of the text looked for.
    QTest::newRow("a phrase, a quote")
        << 1 << QStringList{u"mercy seat"_s, u"say \"yes\""_s} << QStringList{u"OR"_s} << QString()
        << QStringList{u"mercy"_s, u"seat"_s, u"OR"_s, u"say \"yes\""_s};
    QTest::newRow("patterns") << bible << QStringList{u"right*ness"_s, u"[!a-z]joy"_s}
                              << QStringList{u"AND"_s} << QString()
                              << QStringList{u"right*ness AND [!a-z]joy"_s};
    QTest::newRow("seven boxes") << 3 << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s, u"g"_s}
                                 << QStringList{u"AND"_s, u"OR"_s, u"OR"_s, u"AND"_s, u"AND"_s, u"OR"_s}
                                 << QString() << QStringList{u"a AND b OR c OR d AND e AND f OR g"_s};
    // The dialog's list has the full title, while the command line gets "ps" and must arrive at
    // the same book.
    QTest::newRow("a Bible book") << bible << QStringList{u"mercy"_s} << QStringList{} << u"Psalms"_s
                                  << QStringList{u"--work"_s, u"ps"_s, u"mercy"_s};
    QTest::newRow("a work alone") << 1 << QStringList{} << QStringList{} << u"The Hidden Garden"_s
                                  << QStringList{u"--work"_s, u"The Hidden Garden"_s};
    // Here the option follows the query, which must make no difference.
    QTest::newRow("a work and words")
        << 2 << QStringList{u"unity"_s, u"peace"_s} << QStringList{u"OR"_s} << u"Discourses on Unity"_s
        << QStringList{u"unity OR peace"_s, u"--work"_s, u"discourses"_s};
    QTest::newRow("the Qur'an") << modMain::QuranCollection << QStringList{u"mercy"_s} << QStringList{}
                                << QString() << QStringList{u"mercy"_s};
}

// Fills in the real query dialog, takes the query text it makes, and compares it with what the
// program prints under --print-query for the same query.
void tst_SearchCli::queryTextIsTheDialogs()
{
    QFETCH(int, collection);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, joins);
    QFETCH(QString, work);
    QFETCH(QStringList, args);

    // The query dialog on the main window, as the reader fills it in.
    testsupport::Library lib;
    QVERIFY(lib.isValid());
    for (int c = 0; c < modMain::CollectionCount; ++c)
        lib.makeStore(c, testsupport::standardPages(c));
    // Done before the click on Search, after which the dialog is expected to exist.
    search::RegisterOpeners(lib.state());
    std::unique_ptr<frmMain> main = lib.openWindow();
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    viewer::controls(*main).cmdMain(modMain::at(modMain::MainButton::Search))->click();
    frmQuery* d = frmQuery::instance();
    QVERIFY(d);
    // The list has an order of its own, so the collection number is turned into a position.
    // Choosing there must also bring the main window to that collection's tab.
    d->cboAuthor()->setCurrentIndex(lib.state().AuthorComboPos(collection));
    QCOMPARE(viewer::controls(*main).tabMain()->currentIndex(), collection);
    // Boxes the row does not use are emptied, so nothing in them can enter the query text.
    for (int i = 0; i < modMain::QueryWordCount; ++i)
        d->txtQuery(i)->setText(i < boxes.size() ? boxes[i] : QString());
    // Position 0 is AND and 1 is OR. Connectors beyond the row's own are set to OR; with no word
    // after them they must leave no trace in the text.
    for (int j = 0; j < modMain::JoinCount; ++j)
        d->cboAndOr(j)->setCurrentIndex(j < joins.size() && joins[j] == u"AND"_s ? 0 : 1);
    if (!work.isEmpty()) {
        const int at = d->cboBooks()->findText(work);
        // Refuses a title that is not in the list, which gives -1, and the first entry as well.
        QVERIFY(at > 0);
        d->cboBooks()->setCurrentIndex(at);
    }
    // Leaves the query text in the shared state under the collection's number, from where it is
    // read next.
    QVERIFY(d->MakeSQLString());
    const QString dialog = lib.state().QuerySQL(collection);
    QVERIFY(!dialog.isEmpty());
    d->close();
    // Carries out deletions that closing the dialog may have put off, so they are done before the
    // main window goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    main.reset();

    const Run r = run(QStringList{u"--print-query"_s, u"-c"_s, cli::ShortName(collection)} + args);
    QCOMPARE(r.status, 0);
    // The texts must be equal to the character, with only a line end added.
    QCOMPARE(r.out, dialog + u'\n');
    if (work.isEmpty()) // Search All Collections: the dialog's text with no work chosen
        QCOMPARE(run(QStringList{u"--print-query"_s, u"-c"_s, u"all"_s} + args).out, dialog + u'\n');
}

// A full QApplication is needed for the window and the dialog, unlike in the builder's tests.
QTEST_MAIN(tst_SearchCli)
#include "tst_searchcli.moc"
