#include "Dialogs.h"
#include "SettingsStore.h"
#include "Twips.h"
#include "modMain.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using platform::Dialogs;
using platform::SettingsStore;

namespace {
// Keys in the order they are read, and in the order they are written.
const QStringList LoadOrder = [] {
    // The window keys come first here, while Path comes last; SaveOrder has Path at the front. The
    // lists are compared element by element with the logs, so a key moved in the loading code has
    // to move here too.
    QStringList keys = {u"WindowTop"_s, u"WindowWidth"_s, u"WindowLeft"_s, u"WindowHeight"_s};
    // Grouped by number, not by stem: QueryFont0 to QueryStrikeThru0, then QueryFont1 and so on.
    // With the four window keys this makes 4 + 7 * 6 = 46 entries.
    for (int k = 0; k < 7; ++k) {
        for (const char16_t* stem : {u"QueryFont", u"QueryFontSize", u"QueryBold", u"QueryItalic",
                                     u"QueryUnderline", u"QueryStrikeThru"})
            keys.append(QString::fromUtf16(stem) + QString::number(k));
    }
    // The colours are read in a loop of their own after the other query keys; when saving, each is
    // written between the size and the bold flag of its number.
    for (int k = 0; k < 7; ++k)
        keys.append(u"QueryColor"_s + QString::number(k));
    // These 28 single keys bring the list to 46 + 7 + 28 = 81. "Reportname" is spelled as the
    // loading code asks for it; the saving code writes "ReportName", and the two must meet in one
    // stored key.
    keys << u"BackColor"_s << u"MainColor"_s << u"MainUnderline"_s << u"MainItalic"_s << u"MainBold"_s
         << u"MainFontSize"_s << u"MainFontName"_s << u"NoteBackColor"_s << u"NoteColor"_s
         << u"NoteUnderline"_s << u"NoteItalic"_s << u"NoteBold"_s << u"NoteFontSize"_s << u"NoteFontName"_s
         << u"NoteHeight"_s << u"IndexUnderline"_s << u"IndexItalic"_s << u"IndexBold"_s << u"IndexFontSize"_s
         << u"IndexFontName"_s << u"OptionNumPagesToPrint"_s << u"NumPagesToPrint"_s
         << u"PrintPaperMarginSize"_s << u"PrintFontSize"_s << u"Reportname"_s << u"NumIndexItems"_s
         << u"Zoom"_s << u"Path"_s;
    return keys;
}();

const QStringList SaveOrder = [] {
    // Five keys, then 7 * 7 query keys, then 27 single ones: again 81.
    QStringList keys = {u"Path"_s, u"WindowTop"_s, u"WindowWidth"_s, u"WindowLeft"_s, u"WindowHeight"_s};
    for (int k = 0; k < 7; ++k) {
        for (const char16_t* stem : {u"QueryFont", u"QueryFontSize", u"QueryColor", u"QueryBold",
                                     u"QueryItalic", u"QueryUnderline", u"QueryStrikeThru"})
            keys.append(QString::fromUtf16(stem) + QString::number(k));
    }
    // Italic comes before underline in the main, note and index groups here, the reverse of the
    // reading order.
    keys << u"BackColor"_s << u"MainColor"_s << u"MainItalic"_s << u"MainUnderline"_s << u"MainBold"_s
         << u"MainFontSize"_s << u"MainFontName"_s << u"NoteBackColor"_s << u"NoteColor"_s << u"NoteItalic"_s
         << u"NoteUnderline"_s << u"NoteBold"_s << u"NoteFontSize"_s << u"NoteFontName"_s << u"NoteHeight"_s
         << u"IndexItalic"_s << u"IndexUnderline"_s << u"IndexBold"_s << u"IndexFontSize"_s
         << u"IndexFontName"_s << u"PrintPaperMarginSize"_s << u"NumPagesToPrint"_s << u"PrintFontSize"_s
         << u"ReportName"_s << u"NumIndexItems"_s << u"OptionNumPagesToPrint"_s << u"Zoom"_s;
    return keys;
}();

// Makes two key lists comparable apart from order and letter case, so "Reportname" and
// "ReportName" count as the same key. Duplicates stay in the list, so a key listed twice on one
// side still makes the comparison fail. The argument is taken by value, which leaves the constant
// lists unchanged.
QStringList folded(QStringList keys)
{
    for (QString& k : keys)
        k = k.toLower();
    keys.sort();
    return keys;
}

QString text(const modMain::Value& v)
{
    return modMain::ValueText(v);
}
} // namespace

// Qt Test runs the private slots as tests, pairs a slot with its _data slot by name, and calls
// init and cleanup around each data row. A helper such as writeStore must stay outside the slots
// section, or it would be taken for a test.
class tst_Settings : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void defaultsOnEmptyStore_data();
    void defaultsOnEmptyStore();
    void keysReadInLoadOrder();
    void saveWritesExactlyTheKeysRead_data();
    void saveWritesExactlyTheKeysRead();
    void roundTrip();
    void badStoredTexts_data();
    void badStoredTexts();
    void keysMatchWithoutLetterCase();
    void existingEmptyTextIsNotReplacedByDefault();
    void userStoreLocation();

private:
    // Valid only after init has made the State; before that m_state is null. The _data slots run
    // before init, so code there may capture this but must not call state() right away.
    modMain::State& state() { return *m_state; }
    // Replaced by init for each row, so no loaded value carries over from one row to the next.
    std::unique_ptr<modMain::State> m_state;
    void writeStore(const QString& iniBody);
    std::unique_ptr<QTemporaryDir> dir;
    // Ends in a slash, because file names are appended to it directly and DataPath is compared
    // with it as a whole.
    QString library;
};

void tst_Settings::init()
{
    // A new folder for each row means that settings.ini does not exist yet, which is what the
    // tests of default values start from.
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    SettingsStore::setFileForTesting(dir->filePath(u"settings.ini"_s));
    Dialogs::setTestMode(true);
    Dialogs::clearAsked();
    // At 15 twips to the pixel, the 12000 by 9000 twip screen set next is 800 by 600 pixels. The
    // expected window sizes in the data rows depend on this screen.
    platform::Twips::setPerPixelForTesting(15, 15);
    modMain::SetScreenSizeForTesting(12000, 9000);

    // A library where the search finds it at once, so no dialog is asked.
    library = dir->filePath(u"lib/"_s);
    QVERIFY(QDir().mkpath(library));
    // An empty file is enough here: nothing is written to it before it is closed.
    QFile probe(library + u"Zenthar.mdb"_s);
    QVERIFY(probe.open(QIODevice::WriteOnly));
    probe.close();
    modMain::FolderCandidates c;
    // This folder is not created, so the library can't be found there and has to come from one of
    // the other candidates.
    c.currentFolder = dir->filePath(u"nowhere/"_s);
    c.defaultPath = library;
    c.fixedFolder = library;
    c.openDialogFolder = library;
    modMain::SetFolderCandidatesForTesting(&c);
    m_state = std::make_unique<modMain::State>();
}

void tst_Settings::cleanup()
{
    modMain::SetFolderCandidatesForTesting(nullptr);
    modMain::SetScreenSizeForTesting(0, 0);
    platform::Twips::setPerPixelForTesting(0, 0);
    SettingsStore::setFileForTesting({});
    Dialogs::setTestMode(false);
    // Deletes the folder with its files. It comes last, after the store has been pointed away from
    // the ini file inside it.
    dir.reset();
}

// Replaces the whole ini file with the given text. The store is detached while the file is
// truncated and rewritten, then attached again so that it reads the new content. Anything saved
// earlier in the test is lost.
void tst_Settings::writeStore(const QString& iniBody)
{
    SettingsStore::setFileForTesting({});
    QFile f(dir->filePath(u"settings.ini"_s));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(iniBody.toUtf8());
    f.close();
    SettingsStore::setFileForTesting(dir->filePath(u"settings.ini"_s));
}

// One row for each key with a fixed default, 79 in all. Path is checked in keysReadInLoadOrder, as
// its default depends on the temporary folder.
void tst_Settings::defaultsOnEmptyStore_data()
{
    using Read = std::function<QString()>;
    // The column holds a function, not a value, because the rows are built before the settings are
    // loaded. QFETCH in the test has to name the same type, or Qt Test stops with a type mismatch.
    QTest::addColumn<Read>("field");
    QTest::addColumn<QString>("expected");
    const auto row = [](const QString& key, Read field, const QString& expected) {
        QTest::newRow(qPrintable(key)) << field << expected;
    };
    // A 12000 by 9000 twip screen: nine tenths of it.
    row(
        u"WindowTop"_s, [this] { return QString::number(state().AppState.WindowTop); }, u"0"_s);
    row(
        u"WindowWidth"_s, [this] { return QString::number(state().AppState.WindowWidth); }, u"10800"_s);
    row(
        u"WindowLeft"_s, [this] { return QString::number(state().AppState.WindowLeft); }, u"0"_s);
    row(
        u"WindowHeight"_s, [this] { return QString::number(state().AppState.WindowHeight); }, u"8100"_s);
    // One default colour for each query number, so the list must keep seven entries: colours.at(k)
    // asserts when k is past the end.
    const QStringList colours = {u"255"_s, u"16711680"_s, u"4227200"_s, u"65280"_s,
                                 u"128"_s, u"3278280"_s,  u"12615808"_s};
    for (int k = 0; k < 7; ++k) {
        const QString n = QString::number(k);
        row(
            u"QueryFont"_s + n, [this, k] { return state().Settings.QueryFont[k]; }, u"MS Sans Serif"_s);
        row(
            u"QueryFontSize"_s + n, [this, k] { return text(state().Settings.QueryFontSize[k]); }, u"13"_s);
        // In these settings -1 stands for true and 0 for false. The query flags are value cells
        // and are read through text(), while flags such as MainBold are plain whole numbers.
        row(
            u"QueryBold"_s + n, [this, k] { return text(state().Settings.QueryBold[k]); }, u"-1"_s);
        row(
            u"QueryItalic"_s + n, [this, k] { return text(state().Settings.QueryItalic[k]); }, u"0"_s);
        row(
            u"QueryUnderline"_s + n, [this, k] { return text(state().Settings.QueryUnderline[k]); }, u"-1"_s);
        row(
            u"QueryStrikeThru"_s + n, [this, k] { return text(state().Settings.QueryStrikeThru[k]); },
            u"0"_s);
        row(
            u"QueryColor"_s + n, [this, k] { return text(state().Settings.QueryColor[k]); }, colours.at(k));
    }
    row(
        u"BackColor"_s, [this] { return text(state().Settings.BackColor); }, u"12632256"_s);
    row(
        u"MainColor"_s, [this] { return text(state().Settings.MainColor); }, u"0"_s);
    row(
        u"MainUnderline"_s, [this] { return QString::number(state().Settings.MainUnderline); }, u"0"_s);
    row(
        u"MainItalic"_s, [this] { return QString::number(state().Settings.MainItalic); }, u"0"_s);
    row(
        u"MainBold"_s, [this] { return QString::number(state().Settings.MainBold); }, u"0"_s);
    row(
        u"MainFontSize"_s, [this] { return text(state().Settings.MainFontSize); }, u"12"_s);
    row(
        u"MainFontName"_s, [this] { return state().Settings.MainFontName; }, u"MS Sans Serif"_s);
    row(
        u"NoteBackColor"_s, [this] { return text(state().Settings.NoteBackColor); }, u"16711680"_s);
    row(
        u"NoteColor"_s, [this] { return text(state().Settings.NoteColor); }, u"16767215"_s);
    row(
        u"NoteUnderline"_s, [this] { return QString::number(state().Settings.NoteUnderline); }, u"0"_s);
    row(
        u"NoteItalic"_s, [this] { return QString::number(state().Settings.NoteItalic); }, u"0"_s);
    row(
        u"NoteBold"_s, [this] { return QString::number(state().Settings.NoteBold); }, u"-1"_s);
    row(
        u"NoteFontSize"_s, [this] { return text(state().Settings.NoteFontSize); }, u"12"_s);
    row(
        u"NoteFontName"_s, [this] { return state().Settings.NoteFontName; }, u"MS Sans Serif"_s);
    row(
        u"NoteHeight"_s, [this] { return text(state().Settings.NoteHeight); }, u"73"_s);
    row(
        u"IndexUnderline"_s, [this] { return QString::number(state().Settings.IndexUnderline); }, u"0"_s);
    row(
        u"IndexItalic"_s, [this] { return QString::number(state().Settings.IndexItalic); }, u"0"_s);
    row(
        u"IndexBold"_s, [this] { return QString::number(state().Settings.IndexBold); }, u"0"_s);
    row(
        u"IndexFontSize"_s, [this] { return text(state().Settings.IndexFontSize); }, u"10"_s);
    row(
        u"IndexFontName"_s, [this] { return state().Settings.IndexFontName; }, u"MS Sans Serif"_s);
    row(
        u"OptionNumPagesToPrint"_s, [this] { return text(state().Settings.OptionNumPagesToPrint); }, u"0"_s);
    row(
        u"NumPagesToPrint"_s, [this] { return text(state().Settings.NumPagesToPrint); }, u"50"_s);
    row(
        u"PrintPaperMarginSize"_s, [this] { return text(state().Settings.PrintPaperMarginSize); }, u"1"_s);
    row(
        u"PrintFontSize"_s, [this] { return text(state().Settings.PrintFontSize); }, u"12"_s);
    row(
        u"Reportname"_s, [this] { return state().Settings.ReportName; }, u"12normal.rpt"_s);
    row(
        u"NumIndexItems"_s, [this] { return text(state().Settings.NumIndexItems); }, u"50"_s);
}

void tst_Settings::defaultsOnEmptyStore()
{
    QFETCH(std::function<QString()>, field);
    QFETCH(QString, expected);
    QVERIFY(modMain::LoadSettings(state()));
    // field() calls state() only now, after init and LoadSettings, so it sees the values just
    // loaded.
    QCOMPARE(field(), expected);
    // Value cells hold text until the options dialog puts something else there.
    QCOMPARE(state().Settings.QueryBold[0].typeId(), QMetaType::QString);
}

void tst_Settings::keysReadInLoadOrder()
{
    QCOMPARE(LoadOrder.size(), 81);
    QVERIFY(modMain::LoadSettings(state()));
    // The whole list is compared, so a missing, additional, repeated or misplaced read fails the
    // test, and so does a change of letter case in a key.
    QCOMPARE(SettingsStore::readLog(), LoadOrder);
    // "Path" defaults to the user's folder, which holds the library here.
    QCOMPARE(state().AppState.DataPath, library);
    QVERIFY(Dialogs::asked().isEmpty());
}

// Both rows contain one key the program does not know. The second also has a WindowLeft of 30,
// which the save must replace rather than add to.
void tst_Settings::saveWritesExactlyTheKeysRead_data()
{
    QTest::addColumn<QString>("storeBody");
    QTest::newRow("a key of another program") << u"[Orvani_Search]\nUnrelated=kept\n"_s;
    // The store reads such a file with a format error, yet it can still be written.
    QTest::newRow("a hand-edited line that is no key")
        << u"[Orvani_Search]\nUnrelated=kept\nwindow was here\nWindowLeft=30\n"_s;
}

void tst_Settings::saveWritesExactlyTheKeysRead()
{
    QFETCH(QString, storeBody);
    QCOMPARE(SaveOrder.size(), 81);
    QCOMPARE(folded(SaveOrder), folded(LoadOrder));
    writeStore(storeBody);
    QVERIFY(modMain::LoadSettings(state()));
    // Empties the logs after loading, so that the write log compared below holds what SaveSettings
    // wrote and nothing earlier.
    SettingsStore::clearLogs();
    modMain::SaveSettings(state(), QRect(1200, 600, 10800, 8100));
    QCOMPARE(SettingsStore::writeLog(), SaveOrder);
    // No key is written twice in two spellings, and a key the program does not know is left alone.
    SettingsStore::setFileForTesting(dir->filePath(u"settings.ini"_s)); // a fresh reader of the file
    const QStringList stored = SettingsStore::keys();
    // The 81 keys of the program plus Unrelated. Had the save kept both spellings of the report
    // key, there would be 83.
    QCOMPARE(stored.size(), 82);
    QVERIFY(stored.contains(u"Unrelated"_s));
    QVERIFY(stored.contains(u"ReportName"_s));
    QVERIFY(!stored.contains(u"Reportname"_s));
    // The left edge comes from the rectangle given to SaveSettings, not from the 30 stored in the
    // second row.
    QCOMPARE(SettingsStore::read(u"WindowLeft"_s, {}), u"1200"_s);
    QCOMPARE(SettingsStore::read(u"OptionNumPagesToPrint"_s, {}), u"0"_s);
}

void tst_Settings::roundTrip()
{
    QVERIFY(modMain::LoadSettings(state()));
    // A reference into the State object. It stays valid when Settings is assigned an empty value
    // below, since that assignment changes the object in place, so the later checks through s see
    // the reloaded values.
    auto& s = state().Settings;
    // What the options dialog puts into value cells: numbers and true/false.
    s.QueryBold[2] = false;
    s.QueryUnderline[2] = true;
    s.QueryStrikeThru[6] = true;
    s.QueryColor[3] = 8421504;
    s.QueryFontSize[1] = 15.5;
    s.MainFontSize = 13.5;
    s.MainColor = qint64(16711680);
    s.NoteHeight = 60;
    s.NumIndexItems = 120;
    s.MainBold = -1;
    s.NoteBold = 0;
    s.IndexItalic = -1;
    s.MainFontName = u"DejaVu Serif, Book"_s; // a comma must survive the store's list syntax
    s.QueryFont[4] = u"Liberation Sans"_s;
    s.ReportName = u"10small.rpt"_s;
    modMain::SaveSettings(state(), QRect(3000, 1500, 9000, 6000));

    // Clears what is in memory, so the checks below can pass only on values that came back from
    // the file.
    state().Settings = {};
    state().AppState = {};
    SettingsStore::setFileForTesting(dir->filePath(u"settings.ini"_s)); // a fresh reader
    QVERIFY(modMain::LoadSettings(state()));
    QCOMPARE(state().AppState.WindowLeft, 3000);
    QCOMPARE(state().AppState.WindowTop, 1500);
    QCOMPARE(state().AppState.WindowWidth, 9000);
    QCOMPARE(state().AppState.WindowHeight, 6000);
    QCOMPARE(state().AppState.DataPath, library);
    // The cell was set to false and comes back as the text "0"; true comes back as "-1". Loaded
    // cells hold text, hence the string comparisons, while ValueIsTrue and ValueNumber interpret
    // that text.
    QCOMPARE(s.QueryBold[2].toString(), u"0"_s);
    QVERIFY(!modMain::ValueIsTrue(s.QueryBold[2]));
    QCOMPARE(s.QueryUnderline[2].toString(), u"-1"_s);
    QVERIFY(modMain::ValueIsTrue(s.QueryStrikeThru[6]));
    // The neighbour of the changed flag still has its default, which would show a value stored
    // under the wrong number.
    QVERIFY(!modMain::ValueIsTrue(s.QueryStrikeThru[5]));
    QCOMPARE(modMain::ValueNumber(s.QueryColor[3]), 8421504.0);
    QCOMPARE(s.QueryFontSize[1].toString(), u"15.5"_s);
    QCOMPARE(s.MainFontSize.toString(), u"13.5"_s);
    QCOMPARE(s.MainColor.toString(), u"16711680"_s);
    QCOMPARE(s.NoteHeight.toString(), u"60"_s);
    QCOMPARE(s.NumIndexItems.toString(), u"120"_s);
    QCOMPARE(s.MainBold, qint16(-1));
    QCOMPARE(s.NoteBold, qint16(0));
    QCOMPARE(s.IndexItalic, qint16(-1));
    QCOMPARE(s.MainFontName, u"DejaVu Serif, Book"_s);
    QCOMPARE(s.QueryFont[4], u"Liberation Sans"_s);
    QCOMPARE(s.ReportName, u"10small.rpt"_s);
    QCOMPARE(s.BackColor.toString(), u"12632256"_s);
}

// Numbers are limited in two ways. A readable one is moved to the nearest bound: width 100 becomes
// 4000, height 500000 becomes 9000, note height 100 becomes 90 and -3 becomes 5. One too large to
// be read as a whole number counts as no number and gives the default: height 99999999999 becomes
// 8100 and note height 1e9 becomes 73.
void tst_Settings::badStoredTexts_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("read");
    // A size that is none gives the default (nine tenths of the 12000 x 9000 twips screen); any
    // other is at least the smallest window that opens and at most the screen.
    QTest::newRow("window size not a number") << u"WindowWidth"_s << u"wide"_s << u"10800"_s;
    QTest::newRow("window position with blanks") << u"WindowLeft"_s << u"  450"_s << u"450"_s;
    QTest::newRow("window size out of range") << u"WindowHeight"_s << u"99999999999"_s << u"8100"_s;
    QTest::newRow("window size 0") << u"WindowWidth"_s << u"0"_s << u"10800"_s;
    QTest::newRow("window size NaN") << u"WindowHeight"_s << u"nan"_s << u"8100"_s;
    QTest::newRow("window size 1e308") << u"WindowWidth"_s << u"1e308"_s << u"10800"_s;
    QTest::newRow("window size too small") << u"WindowWidth"_s << u"100"_s << u"4000"_s;
    QTest::newRow("window size beyond the screen") << u"WindowHeight"_s << u"500000"_s << u"9000"_s;
    QTest::newRow("note height above the range") << u"NoteHeight"_s << u"100"_s << u"90"_s;
    QTest::newRow("note height below the range") << u"NoteHeight"_s << u"-3"_s << u"5"_s;
    QTest::newRow("note height huge") << u"NoteHeight"_s << u"1e9"_s << u"73"_s;
    QTest::newRow("note height not a number") << u"NoteHeight"_s << u"tall"_s << u"73"_s;
    QTest::newRow("note height in the range") << u"NoteHeight"_s << u"42.4"_s << u"42"_s;
    // 40000 does not fit the 16-bit flag, whose largest value is 32767, and is read as 0.
    QTest::newRow("flag out of range") << u"MainBold"_s << u"40000"_s << u"0"_s;
    // The default of NoteBold is -1, so the 0 expected here shows that an unreadable flag turns
    // into false and not into the default.
    QTest::newRow("flag as a word") << u"NoteBold"_s << u"True"_s << u"0"_s;
    // MainFontSize is a value cell that keeps its text unchecked on loading, so even a word stays
    // as it is.
    QTest::newRow("value kept as read") << u"MainFontSize"_s << u"large"_s << u"large"_s;
}

void tst_Settings::badStoredTexts()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, read);
    writeStore(u"[Orvani_Search]\n"_s + key + u'=' + stored + u'\n');
    QVERIFY(modMain::LoadSettings(state()));
    // Maps a key to the field it fills. A new data row with another key needs an entry here:
    // value() returns an empty function for an unknown key, and calling that throws.
    const QHash<QString, std::function<QString()>> fields = {
        {u"WindowWidth"_s, [this] { return QString::number(state().AppState.WindowWidth); }},
        {u"WindowLeft"_s, [this] { return QString::number(state().AppState.WindowLeft); }},
        {u"WindowHeight"_s, [this] { return QString::number(state().AppState.WindowHeight); }},
        {u"MainBold"_s, [this] { return QString::number(state().Settings.MainBold); }},
        {u"NoteBold"_s, [this] { return QString::number(state().Settings.NoteBold); }},
        {u"MainFontSize"_s, [this] { return modMain::ValueText(state().Settings.MainFontSize); }},
        {u"NoteHeight"_s, [this] { return modMain::ValueText(state().Settings.NoteHeight); }},
    };
    QCOMPARE(fields.value(key)(), read);
    // Written back as read.
    modMain::SaveSettings(state(), QRect(0, 0, state().AppState.WindowWidth, state().AppState.WindowHeight));
    // For these three keys the corrected value must replace the bad one in the file, for example
    // 8100 in place of 99999999999. WindowLeft is left out because the rectangle above is saved
    // with its left edge at 0, whatever was loaded.
    if (key == u"NoteHeight"_s || key == u"WindowWidth"_s || key == u"WindowHeight"_s)
        QCOMPARE(SettingsStore::read(key, {}), read);
}

// Stores three keys in unusual letter case, finds them under other spellings, and checks that
// saving renames them instead of adding a second copy.
void tst_Settings::keysMatchWithoutLetterCase()
{
    writeStore(u"[Orvani_Search]\nREPORTNAME=custom.rpt\nmainfontname=Arial\nPATH="_s + library + u'\n');
    QCOMPARE(SettingsStore::read(u"Reportname"_s, u"x"_s), u"custom.rpt"_s);
    QCOMPARE(SettingsStore::read(u"ReportName"_s, u"x"_s), u"custom.rpt"_s);
    QVERIFY(SettingsStore::contains(u"reportNAME"_s));
    QVERIFY(modMain::LoadSettings(state()));
    QCOMPARE(state().Settings.ReportName, u"custom.rpt"_s);
    QCOMPARE(state().Settings.MainFontName, u"Arial"_s);

    modMain::SaveSettings(state(), QRect(0, 0, 100, 100));
    const QStringList stored = SettingsStore::keys();
    // If the old spellings stayed beside the new ones, there would be 84 keys here.
    QCOMPARE(stored.size(), 81);
    QVERIFY(stored.contains(u"ReportName"_s));
    QVERIFY(!stored.contains(u"REPORTNAME"_s));
    QVERIFY(stored.contains(u"MainFontName"_s));
    QVERIFY(!stored.contains(u"mainfontname"_s));
    QCOMPARE(SettingsStore::read(u"reportname"_s, u"x"_s), u"custom.rpt"_s);

    // The file on disk holds the one key too.
    SettingsStore::setFileForTesting({});
    // Reads the ini file with QSettings directly instead of through SettingsStore, so the check
    // does not rely on how the store matches names.
    QSettings raw(dir->filePath(u"settings.ini"_s), QSettings::IniFormat);
    raw.beginGroup(u"Orvani_Search"_s);
    QCOMPARE(raw.value(u"ReportName"_s).toString(), u"custom.rpt"_s);
    QVERIFY(!raw.contains(u"REPORTNAME"_s));
}

void tst_Settings::existingEmptyTextIsNotReplacedByDefault()
{
    // A key that is present with no text differs from a missing key. ReportName and QueryFont3
    // must load as empty, while QueryFont2, which is not in the file, gets its default.
    writeStore(u"[Orvani_Search]\nReportName=\nQueryFont3=\n"_s);
    QVERIFY(modMain::LoadSettings(state()));
    QCOMPARE(state().Settings.ReportName, QString());
    QCOMPARE(state().Settings.QueryFont[3], QString());
    QCOMPARE(state().Settings.QueryFont[2], u"MS Sans Serif"_s);
}

// Switches QStandardPaths to its test locations while asking for the path, then restores both
// settings before checking the result. The order matters because a failing QVERIFY returns at once
// and would otherwise leave the test mode on for later tests.
void tst_Settings::userStoreLocation()
{
    // Only where the store would be is asked: nothing is read from or written to it.
    QStandardPaths::setTestModeEnabled(true);
    SettingsStore::setFileForTesting({});
    const QString location = SettingsStore::location();
    SettingsStore::setFileForTesting(dir->filePath(u"settings.ini"_s));
    QStandardPaths::setTestModeEnabled(false);
#ifdef Q_OS_WIN
    QVERIFY(location.contains(u"Orrendale"_s));
#else
    QVERIFY2(location.endsWith(u"/Orrendale/Orrendale.conf"_s), qPrintable(location));
#endif
}

// Supplies main() and runs the class. The moc file is included after it because a class with
// Q_OBJECT that is defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(tst_Settings)
#include "tst_settings.moc"
