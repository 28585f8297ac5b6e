#include "Dialogs.h"
#include "Files.h"
#include "HelpViewer.h"
#include "SettingsStore.h"
#include "Twips.h"
#include "modMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QWidget>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

using namespace Qt::StringLiterals;
using platform::Dialogs;
using platform::SettingsStore;

// Folders of the fixture: S stored path, D1/D2 removable drives, I1/I2 installation folders,
// C current folder, U the user's own folder, X anywhere else.
class tst_DataFolder : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around each test function, and around each data row of those
    // that have rows, so no row sees files or state left by the one before.
    void init();
    void cleanup();
    // Qt Test pairs the slots by name: fileExists_data fills the table, then fileExists runs once
    // for each of its rows. Renaming one without the other breaks the pair.
    void fileExists_data();
    void fileExists();
    void removableVolumes();
    void platformFolders();
    void searchOrder_data();
    void searchOrder();
    void openDialogPicksAnyStore();
    void cancelledSearchEndsStartUp();
    void readOnlyLibraryCopiedOnce();
    void failedCopyTakesBackWhatItCopied();
    void failedFirstCopyOpensTheLibraryReadOnly_data();
    void failedFirstCopyOpensTheLibraryReadOnly();
    void storeMissingFromTheCopyIsRestoredAndNamed();
    void writableLibraryUsedInPlace_data();
    void writableLibraryUsedInPlace();
    void shippedLibraryIsATemplate_data();
    void shippedLibraryIsATemplate();
    void unusableProbeKeepsTheLibrary_data();
    void unusableProbeKeepsTheLibrary();
    void helpFileChoice_data();
    void helpFileChoice();
    void builtInHelpCopy();
    void shutDownDeletesTemporaryStoreAndSaves_data();
    void shutDownDeletesTemporaryStoreAndSaves();

private:
    modMain::State& state() { return *m_state; }
    // Made anew by init. Within one test it lives on through repeated calls of LocateDataFolder,
    // so a second call starts from the DataPath that the first one left, like a second start of
    // the program.
    std::unique_ptr<modMain::State> m_state;
    // The result ends with a separator, so a file name can be appended directly. It also matters
    // to the search, which treats a stored path without one differently.
    QString folder(const QString& key) const { return root->path() + u'/' + key + u'/'; }
    void makeFile(const QString& path, const QByteArray& content = "store");
    std::unique_ptr<QTemporaryDir> root;
    // A test that changes a candidate hands the structure to modMain again before it runs the
    // search.
    modMain::FolderCandidates candidates;
    QString oldCurrent;
};

// Creates the parent folders as needed and replaces any earlier content, so a second call on the
// same path stands for the user changing the file. A failed check in here leaves only this helper,
// and the calling test runs on with the failure recorded.
void tst_DataFolder::makeFile(const QString& path, const QByteArray& content)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

void tst_DataFolder::init()
{
    root = std::make_unique<QTemporaryDir>();
    QVERIFY(root->isValid());
    // U is not created here. Its presence later therefore shows that a copy was made, and its
    // absence that the library was used in place.
    for (const char16_t* key : {u"S", u"D1", u"D2", u"I1", u"I2", u"C", u"X"})
        QVERIFY(QDir().mkpath(folder(QString::fromUtf16(key))));
    // Must be read before the current folder is moved into the temporary tree, as cleanup goes
    // back to it.
    oldCurrent = QDir::currentPath();
    // The process really moves into C, because relative names such as here.txt are resolved
    // against the current folder and not against the candidates.
    QDir::setCurrent(folder(u"C"_s));
    candidates = {};
    candidates.driveChain = {folder(u"D1"_s), folder(u"D2"_s)};
    candidates.installFolders = {folder(u"I1"_s), folder(u"I2"_s)};
    candidates.currentFolder = folder(u"C"_s);
    candidates.defaultPath = folder(u"U"_s);
    candidates.fixedFolder = folder(u"U"_s);
    candidates.openDialogFolder = folder(u"U"_s);
    modMain::SetFolderCandidatesForTesting(&candidates);
    // The settings file is only named here, not created, which lets a test check that nothing was
    // written to it.
    SettingsStore::setFileForTesting(root->filePath(u"settings.ini"_s));
    Dialogs::setTestMode(true);
    Dialogs::clearAsked();
    m_state = std::make_unique<modMain::State>();
}

// Runs after a failed test too, so an early return from a check cannot leak an override into the
// next case.
void tst_DataFolder::cleanup()
{
    platform::Files::setReadOnlyFoldersForTesting({});
    modMain::SetFolderCandidatesForTesting(nullptr);
    SettingsStore::setFileForTesting({});
    Dialogs::setTestMode(false);
    // Leave the tree before it is deleted, or the process would be left standing in a folder that
    // no longer exists.
    QDir::setCurrent(oldCurrent);
    root.reset();
}

void tst_DataFolder::fileExists_data()
{
    QTest::addColumn<QString>("path"); // relative to the fixture's root, or as given when absolute
    QTest::addColumn<bool>("expected");
    QTest::newRow("file") << u"S/Zenthar.mdb"_s << true;
    QTest::newRow("name in another case") << u"S/zenthar.MDB"_s << true;
    // The leading = marks a path that is passed on without the root: "=here.txt" becomes
    // "here.txt", which can only be found through the current folder C.
    QTest::newRow("relative to the current folder") << u"=here.txt"_s << true;
    QTest::newRow("folder") << u"S"_s << false;
    QTest::newRow("folder with separator") << u"S/"_s << false;
    QTest::newRow("missing file") << u"S/Quorvale.mdb"_s << false;
    QTest::newRow("missing folder") << u"Nowhere/Zenthar.mdb"_s << false;
    QTest::newRow("empty path") << QString() << false;
    // Opening a pipe for reading waits for a writer: it must not be opened at all.
    QTest::newRow("pipe") << u"S/Pipe.mdb"_s << false;
    QTest::newRow("link to a file") << u"S/Link.mdb"_s << true;
    // A link that points to itself never reaches a file, so it counts as missing, while a link to
    // a real file counts as that file.
    QTest::newRow("link in a loop") << u"S/Loop.mdb"_s << false;
}

void tst_DataFolder::fileExists()
{
    QFETCH(QString, path);
    QFETCH(bool, expected);
    makeFile(folder(u"S"_s) + u"Zenthar.mdb"_s);
    makeFile(folder(u"C"_s) + u"here.txt"_s);
    QCOMPARE(::mkfifo(QFile::encodeName(folder(u"S"_s) + u"Pipe.mdb"_s).constData(), 0600), 0);
    QVERIFY(QFile::link(folder(u"S"_s) + u"Zenthar.mdb"_s, folder(u"S"_s) + u"Link.mdb"_s));
    // The link can be made before its target exists, which is what allows it to name itself as the
    // target.
    QVERIFY(QFile::link(folder(u"S"_s) + u"Loop.mdb"_s, folder(u"S"_s) + u"Loop.mdb"_s));
    // Stays empty for the empty row, so that FileExists gets an empty path and not the root
    // folder.
    QString p;
    if (path.startsWith(u'='))
        p = path.mid(1);
    else if (!path.isEmpty())
        p = root->path() + u'/' + path;
    QCOMPARE(modMain::FileExists(p), expected);
}

// The mounts are handed over in the order G, B, F, A, E, C, D to show that the result is sorted
// and does not follow the mount order.
void tst_DataFolder::removableVolumes()
{
    const QString media = root->path() + u"/media/alice"_s;
    const QString elsewhere = root->path() + u"/mnt"_s;
    QStringList mounts;
    // Seven volumes with a library folder in assorted letter cases, one without, one with a
    // file of that name, and one mounted outside the removable roots.
    for (const char16_t* v : {u"G", u"B", u"F", u"A", u"E", u"C", u"D"}) {
        const QString volume = media + u'/' + QString::fromUtf16(v);
        // Only B gets the folder in mixed case. It must be matched regardless of case, yet
        // returned as it is spelled on disk, or the path would not open on a case-sensitive file
        // system.
        QVERIFY(QDir().mkpath(volume + (v[0] == u'B' ? u"/OSearch"_s : u"/osearch"_s)));
        mounts.append(volume);
    }
    QVERIFY(QDir().mkpath(media + u"/Empty"_s));
    mounts.append(media + u"/Empty"_s);
    makeFile(media + u"/Plain/osearch"_s);
    mounts.append(media + u"/Plain"_s);
    QVERIFY(QDir().mkpath(elsewhere + u"/Disk/osearch"_s));
    mounts.append(elsewhere + u"/Disk"_s);
    mounts.append(u"/"_s);

    // Of the seven volumes that qualify, the limit of 5 keeps A to E and drops F and G, so the cut
    // comes after the sorting. The second root does not exist here and has to be harmless.
    const QStringList found =
        platform::Files::osearchFoldersOn(mounts, {media, root->path() + u"/run/media/alice"_s}, 5);
    QCOMPARE(found, (QStringList{media + u"/A/osearch/"_s, media + u"/B/OSearch/"_s, media + u"/C/osearch/"_s,
                                 media + u"/D/osearch/"_s, media + u"/E/osearch/"_s}));
}

void tst_DataFolder::platformFolders()
{
#ifdef Q_OS_WIN
    QSKIP("The folders of Windows are fixed texts");
#else
    // Asks for the real folders of the machine, not those set by init, so the expected values are
    // worked out from the home folder and the program's location.
    const modMain::FolderCandidates c = modMain::PlatformCandidates();
    const QString home = QDir::cleanPath(QDir::homePath()) + u"/OSearch/"_s;
    QCOMPARE(c.defaultPath, home);
    QCOMPARE(c.fixedFolder, home);
    QCOMPARE(c.openDialogFolder, home);
    // The folder beside the program comes last, so that a local build's library wins.
    const QString besideProgram =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + u"/../share/osearch"_s) + u'/';
    QCOMPARE(c.installFolders, (QStringList{u"/usr/share/osearch/"_s, besideProgram}));
    QCOMPARE(c.currentFolder, QDir::currentPath() + u'/');
    // How many drives are present depends on the machine running the test, so only the upper limit
    // and the form of each entry can be checked.
    QVERIFY(c.driveChain.size() <= 5);
    for (const QString& drive : c.driveChain)
        QVERIFY2(drive.endsWith(u"/osearch/"_s, Qt::CaseInsensitive), qPrintable(drive));
#endif
}

// Two rules meet in these rows. Among the stored folder and the drives the first one holding the
// probe wins, but each install folder and then the current folder overrides what was found before.
// With S, I1 and I2 all holding it the result is I2, and adding C makes it C.
void tst_DataFolder::searchOrder_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("holding");
    QTest::addColumn<bool>("drives");
    QTest::addColumn<QString>("expected"); // empty: nowhere found, the user is asked
    const bool drives = true;
    QTest::newRow("stored folder") << u"S/"_s << QStringList{u"S"_s, u"D1"_s} << drives << u"S"_s;
    // Without its separator the stored path is no hit, although S holds the probe. D1 is empty, so
    // the search goes on to D2.
    QTest::newRow("stored path without separator moves down the drives")
        << u"S"_s << QStringList{u"S"_s, u"D2"_s} << drives << u"D2"_s;
    // The same stored path with no drives to move on to: S is accepted, and the result must end
    // with the separator that the stored text lacked.
    QTest::newRow("stored path without separator, no drives, gets one")
        << u"S"_s << QStringList{u"S"_s} << !drives << u"S"_s;
    QTest::newRow("first drive holding the stores")
        << u"S/"_s << QStringList{u"D1"_s, u"D2"_s} << drives << u"D1"_s;
    QTest::newRow("install folder wins over stored path")
        << u"S/"_s << QStringList{u"S"_s, u"I1"_s} << drives << u"I1"_s;
    QTest::newRow("second install folder wins")
        << u"S/"_s << QStringList{u"S"_s, u"I1"_s, u"I2"_s} << drives << u"I2"_s;
    QTest::newRow("current folder wins over all")
        << u"S/"_s << QStringList{u"S"_s, u"D1"_s, u"I1"_s, u"I2"_s, u"C"_s} << drives << u"C"_s;
    QTest::newRow("nowhere") << u"S/"_s << QStringList{} << drives << QString();
}

void tst_DataFolder::searchOrder()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, holding);
    QFETCH(bool, drives);
    QFETCH(QString, expected);
    if (!drives) {
        candidates.driveChain.clear();
        modMain::SetFolderCandidatesForTesting(&candidates);
    }
    // The probe is found whatever the letter case of its name.
    for (const QString& key : std::as_const(holding))
        makeFile(folder(key) + (key == u"I2"_s ? u"ZENTHAR.MDB"_s : u"Zenthar.mdb"_s));
    // Joined by hand and not through folder(), which would add a separator and hide the difference
    // between the rows "S/" and "S".
    state().AppState.DataPath = root->path() + u'/' + stored;

    const bool found = modMain::LocateDataFolder(state());
    // No answer is queued for the dialog in this row, so the search fails after two requests: the
    // open dialog, then a message.
    if (expected.isEmpty()) {
        QVERIFY(!found);
        QCOMPARE(Dialogs::asked().size(), 2);
        QCOMPARE(Dialogs::asked().at(0).kind, u"open"_s);
        return;
    }
    QVERIFY(found);
    // A shipped library found by the search is used through the user's copy of it.
    if (candidates.installFolders.contains(folder(expected))) {
        // For the row where I2 wins, the replaced folder is I2 while DataPath is U, so the source
        // of the copy is remembered apart from the folder in use.
        QCOMPARE(modMain::ReplacedLibraryFolder(), folder(expected));
        QCOMPARE(state().AppState.DataPath, folder(u"U"_s));
    } else {
        QCOMPARE(state().AppState.DataPath, folder(expected));
    }
    // Copying a shipped library that is writable happens without a word, unlike the read-only
    // case, where one message is shown.
    QVERIFY(Dialogs::asked().isEmpty());
}

void tst_DataFolder::openDialogPicksAnyStore()
{
    // The file is not the probe Zenthar.mdb that the search looks for. Any store picked in the
    // dialog is enough, and its folder becomes the data path.
    makeFile(folder(u"X"_s) + u"Quran.mdb"_s);
    // Answers have to be queued before the call that opens the dialog.
    Dialogs::queueAnswer(folder(u"X"_s) + u"Quran.mdb"_s);
    state().AppState.DataPath = folder(u"S"_s);
    QVERIFY(modMain::LocateDataFolder(state()));
    QCOMPARE(state().AppState.DataPath, folder(u"X"_s));
    const auto asked = Dialogs::asked();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.at(0).kind, u"open"_s);
    // Title and filter are compared letter by letter, so changing either text in the program means
    // changing it here as well.
    QCOMPARE(asked.at(0).title, u"Locate ANY Orvani Database"_s);
    QCOMPARE(asked.at(0).text, u"Databses (*.mdb)|*.mdb"_s);
    QCOMPARE(asked.at(0).folder, folder(u"U"_s));
}

void tst_DataFolder::cancelledSearchEndsStartUp()
{
    // A null answer stands for the user cancelling the open dialog.
    Dialogs::queueAnswer(QString());
    QVERIFY(!modMain::StartUp(state()));
    const auto asked = Dialogs::asked();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(1).kind, u"message"_s);
    QCOMPARE(asked.at(1).text,
             u"Please make sure that the *.mdb files are located in the Orvani Search folder "
             u"(usually C:\\Program Files\\OSearch)."_s);
    QCOMPARE(asked.at(1).icon, Dialogs::Icon::Critical);
    QCOMPARE(asked.at(1).buttons, Dialogs::Buttons::Ok);
    QCOMPARE(asked.at(1).title, u"Orvani Search"_s);
    // Nothing is written to the store on this way out.
    QVERIFY(SettingsStore::keys().isEmpty());
    // Start-up must not even create an empty settings file on the way to this exit.
    QVERIFY(!QFile::exists(root->filePath(u"settings.ini"_s)));
}

void tst_DataFolder::readOnlyLibraryCopiedOnce()
{
    const QString library = folder(u"I1"_s);
    makeFile(library + u"Zenthar.mdb"_s, "zenthar pages");
    makeFile(library + u"Bible.mdb"_s, "bible pages");
    makeFile(library + u"osearch.html"_s, "<html>help</html>");
    makeFile(library + u"unrelated.txt"_s);
    // The folder is only reported as read-only by platform::Files, its permissions on disk stay as
    // they were. That is why this test can still add a store to it further down.
    platform::Files::setReadOnlyFoldersForTesting({library});
    state().AppState.DataPath = folder(u"S"_s);

    QVERIFY(modMain::LocateDataFolder(state()));
    const QString user = folder(u"U"_s);
    QCOMPARE(state().AppState.DataPath, user);
    for (const char16_t* name : {u"Zenthar.mdb", u"Bible.mdb", u"osearch.html"}) {
        QFile original(library + QString::fromUtf16(name));
        QFile copy(user + QString::fromUtf16(name));
        QVERIFY(original.open(QIODevice::ReadOnly));
        // Both the bytes and the right to write are checked, since a copy that took over the
        // read-only state of its source would be useless for notes.
        QVERIFY2(copy.open(QIODevice::ReadOnly), qPrintable(copy.fileName()));
        QCOMPARE(copy.readAll(), original.readAll());
        QVERIFY(platform::Files::canWrite(copy.fileName()));
    }
    // Only the stores and the help file are taken along, not everything that lies in the library
    // folder.
    QVERIFY(!QFile::exists(user + u"unrelated.txt"_s));
    QCOMPARE(Dialogs::asked().size(), 1);
    QCOMPARE(Dialogs::asked().at(0).kind, u"message"_s);
    QCOMPARE(Dialogs::asked().at(0).icon, Dialogs::Icon::Information);
    QVERIFY(Dialogs::asked().at(0).text.contains(QDir::toNativeSeparators(user)));

    // The next start: notes written into the copy stay, a store added to the library since
    // joins the copy, and nobody is told again.
    makeFile(user + u"Zenthar.mdb"_s, "zenthar pages with notes");
    makeFile(library + u"Quorvale.mdb"_s, "quorvale pages");
    Dialogs::clearAsked();
    QVERIFY(modMain::LocateDataFolder(state()));
    QCOMPARE(state().AppState.DataPath, user);
    QFile kept(user + u"Zenthar.mdb"_s);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("zenthar pages with notes"));
    QVERIFY(QFile::exists(user + u"Quorvale.mdb"_s));
    QVERIFY(Dialogs::asked().isEmpty());
}

void tst_DataFolder::failedCopyTakesBackWhatItCopied()
{
    const QString library = folder(u"I1"_s);
    makeFile(library + u"Bible.mdb"_s);
    makeFile(library + u"Zenthar.mdb"_s);
    platform::Files::setReadOnlyFoldersForTesting({library});
    // Something in the way of the second store's copy.
    const QString user = folder(u"U"_s);
    // A folder with something in it stands at the name used for the unfinished copy. No file can
    // be opened there, and simply deleting it fails because it is not empty.
    QVERIFY(QDir().mkpath(user + u"Zenthar.mdb.part/in the way"_s));
    state().AppState.DataPath = folder(u"S"_s);

    QVERIFY(modMain::LocateDataFolder(state()));
    QCOMPARE(state().AppState.DataPath, library);
    // Bible.mdb had nothing in its way, yet it must be gone as well: the first copy is all or
    // nothing, so a later start cannot take a partial folder for a complete one.
    QVERIFY(!QFile::exists(user + u"Bible.mdb"_s));
    QVERIFY(!QFile::exists(user + u"Zenthar.mdb"_s));
    // Said, and the library is used read-only.
    QCOMPARE(Dialogs::asked().size(), 1);
    QVERIFY(state().AppState.DataReadOnly);
}

void tst_DataFolder::failedFirstCopyOpensTheLibraryReadOnly_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why"); // a part of the reason the message gives
    QTest::newRow("a file in its place") << u"file"_s << u"is a file, not a folder"_s;
    QTest::newRow("a link to nothing") << u"dangling"_s << u"which does not exist"_s;
    // The text is the system's own for a write beyond the file size limit, so this row expects
    // English system messages.
    QTest::newRow("no room") << u"full"_s << u"File too large"_s;
    QTest::newRow("home cannot be written") << u"readonly"_s << u"cannot be written to"_s;
}

// The user's copy cannot be made: the shipped library is opened read-only (never written), the
// reader is told which folder and why, and nothing half-made is left beside it.
void tst_DataFolder::failedFirstCopyOpensTheLibraryReadOnly()
{
    QFETCH(QString, kind);
    QFETCH(QString, why);
    const QString shipped = folder(u"I1"_s);
    // Each store is 8192 bytes, twice the limit of 4096 set below, so the copy breaks off in the
    // middle of a file and not when opening it.
    makeFile(shipped + u"Zenthar.mdb"_s, QByteArray(8192, 'z'));
    makeFile(shipped + u"Bible.mdb"_s, QByteArray(8192, 'b'));
    const QString home = root->path() + u"/home"_s;
    QVERIFY(QDir().mkpath(home));
    // Kept without a separator, because two of the rows need the name itself for a file or a link.
    // The candidate gets the separator added.
    const QString user = home + u"/OSearch"_s;
    candidates.defaultPath = user + u'/';
    modMain::SetFolderCandidatesForTesting(&candidates);
    if (kind == u"file"_s)
        makeFile(user, "not a folder");
    else if (kind == u"dangling"_s)
        QVERIFY(QFile::link(root->path() + u"/gone"_s, user));
    else if (kind == u"readonly"_s)
        platform::Files::setReadOnlyFoldersForTesting({home});

    // No room: a file may not grow past 4 KiB while the copy runs.
    rlimit before{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default this signal ends the process when a file grows past its limit. Ignored, it lets
    // the write fail with an error that the copying code can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (kind == u"full"_s) {
        // Only the soft limit is lowered. The hard limit stays, so the old value can be put back
        // without special rights.
        rlimit small = before;
        small.rlim_cur = 4096;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    state().AppState.DataPath = folder(u"S"_s);
    // The result is kept and checked later, because a failing check returns at once and would
    // leave the limit and the signal handling changed for the rest of the run.
    const bool located = modMain::LocateDataFolder(state());
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(located);
    QCOMPARE(state().AppState.DataPath, shipped);
    QVERIFY(state().AppState.DataReadOnly);
    // Nothing was replaced, since the shipped folder itself is the one in use.
    QVERIFY(modMain::ReplacedLibraryFolder().isEmpty());
    QCOMPARE(Dialogs::asked().size(), 1);
    const Dialogs::Asked& said = Dialogs::asked().at(0);
    QCOMPARE(said.icon, Dialogs::Icon::Warning);
    QVERIFY2(said.text.contains(QDir::toNativeSeparators(user)), qPrintable(said.text));
    QVERIFY2(said.text.contains(why), qPrintable(said.text));
    QVERIFY2(said.text.contains(u"read-only"_s), qPrintable(said.text));
    // Only what was there before: no half-made copy beside.
    QStringList beside =
        QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // In the file and dangling rows the obstacle itself remains as OSearch. In the other two the
    // home must be empty, so the user's folder may not stay behind either. Hidden and System are
    // listed too, the latter because Qt counts a broken link among them.
    QCOMPARE(beside, kind == u"file"_s || kind == u"dangling"_s ? QStringList{u"OSearch"_s} : QStringList{});
    QFile probe(shipped + u"Zenthar.mdb"_s);
    QVERIFY(probe.open(QIODevice::ReadOnly));
    QCOMPARE(probe.readAll(), QByteArray(8192, 'z'));

    // The next start that can make the copy uses it, writable.
    platform::Files::setReadOnlyFoldersForTesting({});
    // Clears the file or the link out of the way; a link is removed itself, not its target. In the
    // other rows there is nothing to remove and the result does not matter.
    QFile::remove(user);
    Dialogs::clearAsked();
    QVERIFY(modMain::LocateDataFolder(state()));
    QCOMPARE(state().AppState.DataPath, user + u'/');
    // The flag was set by the failed start on this same state, so the search has to clear it and
    // not only set it.
    QVERIFY(!state().AppState.DataReadOnly);
    QCOMPARE(QFileInfo(user + u"/Zenthar.mdb"_s).size(), 8192);
    QVERIFY(platform::Files::canWrite(user + u"/Bible.mdb"_s));
}

// A store gone from the user's copy comes back from the library it was copied from, and the
// reader is told which, once: the next start finds it there.
void tst_DataFolder::storeMissingFromTheCopyIsRestoredAndNamed()
{
    const QString shipped = folder(u"I1"_s);
    makeFile(shipped + u"Zenthar.mdb"_s, "zenthar");
    makeFile(shipped + u"Bible.mdb"_s, "bible");
    makeFile(shipped + u"Quorvale.mdb"_s, "quorvale");
    const QString user = folder(u"U"_s);
    // The notes mark these two as the user's own versions, which the restoring of Bible.mdb has no
    // reason to touch.
    makeFile(user + u"Zenthar.mdb"_s, "zenthar with notes");
    makeFile(user + u"Quorvale.mdb"_s, "quorvale with notes");
    state().AppState.DataPath = user;
    QVERIFY(modMain::LocateDataFolder(state()));
    QCOMPARE(state().AppState.DataPath, user);
    QCOMPARE(Dialogs::asked().size(), 1);
    const QString text = Dialogs::asked().at(0).text;
    // Only the store that was really missing may be named; listing the two that were there would
    // suggest that their notes had been replaced.
    QVERIFY2(text.contains(u"Bible.mdb"_s) && !text.contains(u"Quorvale.mdb"_s) &&
                 !text.contains(u"Zenthar.mdb"_s),
             qPrintable(text));
    QVERIFY2(text.contains(QDir::toNativeSeparators(user)), qPrintable(text));
    QVERIFY(QFile::exists(user + u"Bible.mdb"_s));

    Dialogs::clearAsked();
    QVERIFY(modMain::LocateDataFolder(state()));
    QVERIFY(Dialogs::asked().isEmpty());
}

void tst_DataFolder::writableLibraryUsedInPlace_data()
{
    QTest::addColumn<QString>("library");
    QTest::newRow("stored folder") << u"S"_s;
    QTest::newRow("removable drive") << u"D1"_s;
    QTest::newRow("current folder") << u"C"_s;
}

// A library the user chose or keeps is the user's own: written where it is.
void tst_DataFolder::writableLibraryUsedInPlace()
{
    QFETCH(QString, library);
    makeFile(folder(library) + u"Zenthar.mdb"_s);
    state().AppState.DataPath = folder(u"S"_s);
    QVERIFY(modMain::LocateDataFolder(state()));
    QCOMPARE(state().AppState.DataPath, folder(library));
    // Since init leaves U out, this proves that no copy was even begun.
    QVERIFY(!QDir(folder(u"U"_s)).exists());
    QVERIFY(modMain::ReplacedLibraryFolder().isEmpty());
    QVERIFY(Dialogs::asked().isEmpty());
}

void tst_DataFolder::shippedLibraryIsATemplate_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<bool>("fromCurrentFolder"); // started in the library folder itself
    QTest::newRow("installed") << u"I1"_s << false;
    QTest::newRow("beside the program") << u"I2"_s << false;
    // Here the shipped folder is also the current folder, which elsewhere is used in place. Being
    // an install folder has to count for more.
    QTest::newRow("started inside it") << u"I2"_s << true;
}

// A writable library that ships with the program is never written: the user's copy is made
// whole (the notes typed into it before come along) and used from then on, as it is.
void tst_DataFolder::shippedLibraryIsATemplate()
{
    QFETCH(QString, library);
    QFETCH(bool, fromCurrentFolder);
    const QString shipped = folder(library);
    makeFile(shipped + u"Zenthar.mdb"_s, "zenthar pages, an old note");
    makeFile(shipped + u"Bible.mdb"_s, "bible pages");
    makeFile(shipped + u"osearch.html"_s, "<html>help</html>");
    makeFile(shipped + modMain::SampleTextMarker, "The Bible (Bible.mdb) holds SAMPLE TEXT");
    if (fromCurrentFolder) {
        candidates.currentFolder = shipped;
        modMain::SetFolderCandidatesForTesting(&candidates);
    }
    const QString user = folder(u"U"_s);
    // The first pass starts with S stored and makes the copy. The second starts with the copy
    // stored, as a later start would, and must keep it even though the shipped library is found
    // again.
    for (int start = 0; start < 2; ++start) {
        state().AppState.DataPath = start == 0 ? folder(u"S"_s) : user;
        QVERIFY(modMain::LocateDataFolder(state()));
        QCOMPARE(state().AppState.DataPath, user);
        // Both sides are cleaned, so a separator at the end makes no difference.
        QCOMPARE(QDir::cleanPath(modMain::ReplacedLibraryFolder()), QDir::cleanPath(shipped));
        QVERIFY(Dialogs::asked().isEmpty());
        QFile copy(user + u"Zenthar.mdb"_s);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), start == 0 ? QByteArray("zenthar pages, an old note")
                                            : QByteArray("zenthar pages with a new note"));
        QVERIFY(QFile::exists(user + u"Bible.mdb"_s));
        QVERIFY(QFile::exists(user + u"osearch.html"_s));
        // The word that the stores hold sample text goes with them, for the About box.
        QVERIFY(QFile::exists(user + modMain::SampleTextMarker));
        copy.close();
        // The user writes a note into the copy; the next start keeps it.
        makeFile(user + u"Zenthar.mdb"_s, "zenthar pages with a new note");
    }
    // Checked after both passes: the note went into the copy, and the shipped store still has its
    // first content.
    QFile kept(shipped + u"Zenthar.mdb"_s);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("zenthar pages, an old note"));
}

// FileExists answers false for all three kinds, as its own rows show, so the search cannot rely on
// it alone to tell a broken probe from a missing one.
void tst_DataFolder::unusableProbeKeepsTheLibrary_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << u"folder"_s;
    QTest::newRow("link in a loop") << u"loop"_s;
    QTest::newRow("pipe") << u"pipe"_s;
}

// The probe of the stored library is there but cannot be read: that library is still the one,
// its broken store named when the stores are bound, never one taken from a drive instead.
void tst_DataFolder::unusableProbeKeepsTheLibrary()
{
    QFETCH(QString, kind);
    const QString probe = folder(u"S"_s) + u"Zenthar.mdb"_s;
    if (kind == u"folder"_s)
        QVERIFY(QDir().mkpath(probe));
    else if (kind == u"loop"_s)
        QVERIFY(QFile::link(probe, probe));
    else
        QCOMPARE(::mkfifo(QFile::encodeName(probe).constData(), 0600), 0);
    makeFile(folder(u"S"_s) + u"Bible.mdb"_s);
    // A sound library waits on the first drive, so a search that passed over the broken probe
    // would end up in D1.
    makeFile(folder(u"D1"_s) + u"Zenthar.mdb"_s);
    state().AppState.DataPath = folder(u"S"_s);
    QVERIFY(modMain::LocateDataFolder(state()));
    QCOMPARE(state().AppState.DataPath, folder(u"S"_s));
    // For the pipe this call must also return without waiting for a writer.
    QVERIFY(!platform::Files::whyNotReadable(probe).isEmpty());
    QVERIFY(Dialogs::asked().isEmpty());
}

void tst_DataFolder::helpFileChoice_data()
{
    QTest::addColumn<QString>("inData");    // name of the help file in the data folder, if any
    QTest::addColumn<QString>("inCurrent"); // name of the help file in the current folder, if any
    QTest::addColumn<QString>("expected");  // "data", "current" or "bare"
    QTest::newRow("both: data folder wins") << u"osearch.html"_s << u"osearch.html"_s << u"data"_s;
    // The chosen path is always spelled osearch.html; finding the file under its real spelling is
    // left to HelpViewer::resolve.
    QTest::newRow("data folder, other letter case") << u"OSearch.HTML"_s << QString() << u"data"_s;
    QTest::newRow("current folder only") << QString() << u"osearch.html"_s << u"current"_s;
    QTest::newRow("nowhere") << QString() << QString() << u"bare"_s;
}

void tst_DataFolder::helpFileChoice()
{
    QFETCH(QString, inData);
    QFETCH(QString, inCurrent);
    QFETCH(QString, expected);
    state().AppState.DataPath = folder(u"S"_s);
    if (!inData.isEmpty())
        makeFile(folder(u"S"_s) + inData, "<html>data</html>");
    if (!inCurrent.isEmpty())
        makeFile(folder(u"C"_s) + inCurrent, "<html>current</html>");
    modMain::ChooseHelpFile(state());
    if (expected == u"data"_s) {
        QCOMPARE(state().HelpFile, folder(u"S"_s) + u"osearch.html"_s);
        QCOMPARE(platform::HelpViewer::resolve(state().HelpFile),
                 QUrl::fromLocalFile(QFileInfo(folder(u"S"_s) + inData).absoluteFilePath()));
    } else {
        // The bare name is chosen both when the file is in the current folder and when it is
        // nowhere. Only resolving it tells the two apart.
        QCOMPARE(state().HelpFile, u"osearch.html"_s);
        // Compares two truths: in the "bare" row the result must be the built-in page, in the
        // "current" row it must be anything but that page.
        QCOMPARE(platform::HelpViewer::resolve(state().HelpFile) == platform::HelpViewer::builtInCopy(),
                 expected == u"bare"_s);
    }
}

void tst_DataFolder::builtInHelpCopy()
{
    const QUrl url = platform::HelpViewer::builtInCopy();
    // The built-in page is addressed by a resource URL, which QFile cannot open. A colon before
    // the URL's path gives the resource name that it accepts.
    QFile page(u":"_s + url.path());
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    // Sample words from the page, so that a build with a page lacking the licence notes or the key
    // help fails here.
    for (const char16_t* part :
         {u"Texts and licences", u"engKJV2006eb", u"quran-json", u"CC-BY-4.0", u"Ctrl+Y", u"Orrendale"})
        QVERIFY2(html.contains(QString::fromUtf16(part)), qPrintable(QString::fromUtf16(part)));
}

void tst_DataFolder::shutDownDeletesTemporaryStoreAndSaves_data()
{
    QTest::addColumn<QString>("leftover");
    QTest::newRow("temporary store left over") << u"holytext.MDB"_s;
    QTest::newRow("in another letter case") << u"holytext.mdb"_s;
    QTest::newRow("none") << QString();
}

void tst_DataFolder::shutDownDeletesTemporaryStoreAndSaves()
{
    QFETCH(QString, leftover);
    const QString data = folder(u"S"_s);
    makeFile(data + u"Zenthar.mdb"_s);
    if (!leftover.isEmpty())
        makeFile(data + leftover);
    // Done before the settings are loaded, and the path is written before that too, because
    // LoadSettings is what brings it into the state.
    modMain::InitCatalogue();
    QVERIFY(SettingsStore::write(u"Path"_s, data));
    QVERIFY(modMain::LoadSettings(state()));
    QCOMPARE(state().AppState.DataPath, data);
    modMain::ChooseHelpFile(state());

    QWidget mainWindow;
    // Opens a help window so that there is one for ShutDown to close; without it the check after
    // the call would prove nothing.
    platform::HelpViewer::showContents(&mainWindow, state().HelpFile);
    QVERIFY(platform::HelpViewer::window(&mainWindow));

    // The rectangle is left, top, width, height. Four different numbers make a mix-up of the saved
    // values visible.
    modMain::ShutDown(state(), &mainWindow, QRect(600, 300, 9000, 7000));
    QVERIFY(!platform::HelpViewer::window(&mainWindow));
    if (!leftover.isEmpty())
        QVERIFY(!QFile::exists(data + leftover));
    // Only the temporary store is deleted; the stores beside it stay.
    QVERIFY(QFile::exists(data + u"Zenthar.mdb"_s));
    // Only Path was written by the test, so the full set is there because the program saved it.
    // Adding or removing a saved setting changes this number.
    QCOMPARE(SettingsStore::keys().size(), 81);
    QCOMPARE(SettingsStore::read(u"Path"_s, {}), data);
    QCOMPARE(SettingsStore::read(u"WindowLeft"_s, {}), u"600"_s);
    QCOMPARE(SettingsStore::read(u"WindowTop"_s, {}), u"300"_s);
    QCOMPARE(SettingsStore::read(u"WindowWidth"_s, {}), u"9000"_s);
    QCOMPARE(SettingsStore::read(u"WindowHeight"_s, {}), u"7000"_s);
}

// Supplies main and the application object that the widgets need. The moc file is included after
// it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_DataFolder)
#include "tst_datafolder.moc"
