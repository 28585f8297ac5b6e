/*
 * Drives a real frmMain over small page stores in a temporary folder and checks what a user would
 * see: captions, notes, colours, geometry and messages. init() gives every test fresh folders, a
 * fresh settings file and reset mode flags; the test then writes its files with makeStore() and
 * usually loads the window with openWindow(). The files have to exist first, because loading the
 * window decides which collections count as present. Dialogs run in test mode, with answers queued
 * beforehand and the questions read back through messages(). The modMain globals outlive a window,
 * which is why init() resets them.
 */
#include "DataControl.h"
#include "DataControlBar.h"
#include "Dialogs.h"
#include "HelpViewer.h"
#include "Layout.h"
#include "RecordStore.h"
#include "RichTextView.h"
#include "SettingsStore.h"
#include "Twips.h"
#include "frmMain.h"
#include "frmWorking.h"
#include "modMain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include <sqlite3.h>

#include <memory>

using namespace Qt::StringLiterals;
using platform::Dialogs;
using platform::RecordStore::Page;

namespace {

// Picks the message boxes out of the dialog log in the order they were asked. The result is a
// copy, so a list taken earlier stays as it was after Dialogs::clearAsked(), while a new call
// reads the log again.
QList<Dialogs::Asked> messages()
{
    QList<Dialogs::Asked> out;
    for (const Dialogs::Asked& a : Dialogs::asked())
        if (a.kind == u"message"_s)
            out.append(a);
    return out;
}

// Gives only the opening of the message, so callers compare it with startsWith().
QString missingText(int t)
{
    // Built here piece by piece as the user sees it, apart from the addresses.
    return modMain::DbFile[t] + u" ("_s + modMain::AuthorName[t] + u") database not found.\n\n"_s +
           u"You can download it for FREE, (Yes, FREE) from "_s;
}

// A file that cannot be opened gives an empty array and no error, so a caller should first make
// sure the file is there, as jetStoreOffered() does by checking its copy.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs one statement on a store file behind the program's back.
void execSql(const QString& path, const char* sql)
{
    // sqlite3_open creates a file that does not exist, so the path has to be one that makeStore()
    // returned. A failed QCOMPARE leaves only this helper; the test that called it continues,
    // marked as failed.
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

} // namespace

// Qt Test runs initTestCase() once, and init() and cleanup() around each test function and around
// each row of a _data table. A row therefore never sees the files of the row before it.
class TestFrmMain : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadSequence();
    void controlsNamedAndReachable();
    void bindsFromTheFirstPlaceFound_data();
    void bindsFromTheFirstPlaceFound();
    void missingStoreOfAnotherCollection();
    void missingStoreOfTheFirstCollection();
    void unreadableStoreIsReportedAndMissing();
    void jetStoreOffered_data();
    void jetStoreOffered();

    void pageCaptionAndNote_data();
    void pageCaptionAndNote();
    void navigationBarAndKeys();
    void pendingEventsRunBeforeThePageMoves();
    void storeWithoutPages();
    void noteWrittenBackOnLeaving_data();
    void noteWrittenBackOnLeaving();
    void failedNoteWriteIsShown();

    void tabChangeSteps();
    void formatTextLeavesMissingStoresAlone();
    void colorTextOnlyInFoundPageMode_data();
    void colorTextOnlyInFoundPageMode();
    void foundPageCommands();
    void resetWithoutACurrentFoundPage();
    void studyNoteToggle();
    void windowLayoutFitsTogether_data();
    void windowLayoutFitsTogether();
    void keepsTheMinimumSize();
    void minimisedWindowIsLeftAlone();
    void exitAndHelpContents();

private:
    std::unique_ptr<frmMain> openWindow(const QVariantList& answers = {});
    // Writes a store and returns its path. An empty fileName means the name that the catalogue
    // holds for the collection.
    QString makeStore(const QString& folder, int collection, const std::vector<Page>& pages,
                      const QString& fileName = {});
    std::vector<Page> standardPages(int collection, const QString& tag = {});

    // Owns the folder that holds all files of the running test; resetting it deletes them.
    std::unique_ptr<QTemporaryDir> m_root;
    // Each path ends in a slash, because makeStore() and the tests append file names to it by
    // plain concatenation.
    QString m_current, m_data, m_fixed;
    // Handed to modMain by address, so it is a member that lives as long as the override does:
    // from init() until cleanup() passes nullptr.
    modMain::FolderCandidates m_candidates;
    // The working folder the test program was started in. init() changes it for each test and
    // cleanup() returns to it.
    QString m_startFolder;
};

void TestFrmMain::initTestCase()
{
    // Sends QStandardPaths to separate test locations, so a run does not touch the files of the
    // person running it.
    QStandardPaths::setTestModeEnabled(true);
    Dialogs::setTestMode(true);
    // Fixes the unit conversion at 15 twips a pixel in both directions, whatever the display. The
    // screen set next is then 15360 by 11520 twips, and the pixel numbers in the layout tests hold
    // on every machine.
    platform::Twips::setPerPixelForTesting(15, 15);
    modMain::SetScreenSizeForTesting(1024 * 15, 768 * 15);
    m_startFolder = QDir::currentPath();
}

void TestFrmMain::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    QDir root(m_root->path());
    for (const char* sub : {"current", "data", "fixed"})
        QVERIFY(root.mkdir(QString::fromLatin1(sub)));
    m_current = root.filePath(u"current/"_s);
    m_data = root.filePath(u"data/"_s);
    m_fixed = root.filePath(u"fixed/"_s);
    // The working folder becomes the empty "current" folder, so a store lying where the tests were
    // started cannot be found by accident.
    QVERIFY(QDir::setCurrent(m_current));

    // The settings file does not exist yet in the new folder, so no test reads values that another
    // one saved.
    platform::SettingsStore::setFileForTesting(root.filePath(u"settings.ini"_s));
    m_candidates = {};
    m_candidates.currentFolder = m_current;
    m_candidates.defaultPath = m_data;
    m_candidates.fixedFolder = m_fixed;
    m_candidates.openDialogFolder = m_root->path();
    modMain::SetFolderCandidatesForTesting(&m_candidates);

    modMain::InitCatalogue();
    // These flags are global and a test may leave them set, as tabChangeSteps() does with
    // FoundMode[2]. Without the reset a later window could start in found-page mode.
    for (int i = 0; i < modMain::CollectionCount; ++i) {
        modMain::FoundMode[i] = false;
        modMain::DbLoaded[i] = false;
    }
    // Words left by colorTextOnlyInFoundPageMode() would otherwise still be there for the next
    // test.
    for (QString& w : modMain::SearchWord)
        w.clear();
    Dialogs::clearAsked();
}

void TestFrmMain::cleanup()
{
    Dialogs::clearAsked();
    // Leaves the temporary folder before m_root deletes it further down; some systems refuse to
    // remove a folder that is a process's working folder.
    QDir::setCurrent(m_startFolder);
    modMain::SetFolderCandidatesForTesting(nullptr);
    platform::SettingsStore::setFileForTesting(QString());
    m_root.reset();
}

// Builds pages 1 to 5 with Null notes. With the default empty tag the text still ends in the space
// before the third placeholder, as in "Collection 0 page 1 ", and tests that compare the whole
// text count on that space.
std::vector<Page> TestFrmMain::standardPages(int collection, const QString& tag)
{
    std::vector<Page> pages;
    for (int n = 1; n <= 5; ++n)
        pages.push_back({n, u"Collection %1 page %2 %3"_s.arg(collection).arg(n).arg(tag), QVariant()});
    return pages;
}

// The collection number only selects the default file name; the page texts come from the caller.
// Passing an empty page list leaves a valid store without pages, which storeWithoutPages() needs.
QString TestFrmMain::makeStore(const QString& folder, int collection, const std::vector<Page>& pages,
                               const QString& fileName)
{
    const QString path = folder + (fileName.isEmpty() ? modMain::DbFile[collection] : fileName);
    platform::RecordStore::create(path);
    platform::RecordStore::writePages(path, pages);
    return path;
}

// Returns a window that has run Form_Load but has not been shown by this helper, so tests that
// look at isVisible() or the focus call show() first. It can also come back already unloaded, when
// the store of collection 0 is missing.
std::unique_ptr<frmMain> TestFrmMain::openWindow(const QVariantList& answers)
{
    // The settings as the program reads them at start, with the data folder of this test.
    modMain::LoadSettings();
    // Has to follow LoadSettings(), which would otherwise replace the test's folder with the one
    // from the settings.
    modMain::AppState.DataPath = m_data;
    modMain::AppState.WindowLeft = modMain::AppState.WindowTop = 0;
    // In twips: 9000 is 600 pixels and 7000 is about 467 at the fixed 15 twips a pixel.
    modMain::AppState.WindowWidth = 9000;
    modMain::AppState.WindowHeight = 7000;
    Dialogs::clearAsked();
    // The answers have to be queued before Form_Load, since the load itself may ask a question,
    // such as the one about a Jet file.
    for (const QVariant& a : answers)
        Dialogs::queueAnswer(a);
    auto w = std::make_unique<frmMain>();
    w->Form_Load();
    return w;
}

// ---------------------------------------------------------------------------------------------

void TestFrmMain::loadSequence()
{
    // This test builds the window by hand instead of through openWindow(), because it has to
    // connect to the progress bar between ShowWorking() and Form_Load().
    makeStore(m_data, 0, standardPages(0));
    modMain::LoadSettings();
    modMain::AppState.DataPath = m_data;
    Dialogs::clearAsked();

    // Each step as the progress bar moves: the message of the step before, and the window's state.
    struct Step {
        int value;
        QString previousMessage;
        bool mainLoading;
        bool tabHidden;
    };
    QList<Step> steps;
    frmMain w;
    modMain::ShowWorking();
    frmWorking* working = modMain::WorkingWindow();
    QVERIFY(working);
    // The slot runs inside the bar's change of value, while the label still shows the text of the
    // step before. That is why steps[k] is compared with messages[k - 1], for example 65 with
    // "Assigning Settings".
    connect(working->pbWorking, &QProgressBar::valueChanged, this, [&](int value) {
        steps.append({value, working->lblWorking->text(), w.MainLoading, w.tabMain()->isHidden()});
    });
    w.Form_Load();

    const QList<int> values = {30, 65, 70, 80, 85, 95};
    const QStringList messages = {u"Assigning Settings"_s, u"Loading Databases"_s,  u"Assigning Values"_s,
                                  u"Creating Screen"_s,    u"Data Control Inits"_s, u"Coloring Text"_s};
    // Comes before the loop because the loop uses the index k in both lists.
    QCOMPARE(steps.size(), values.size());
    for (int k = 0; k < steps.size(); ++k) {
        QCOMPARE(steps[k].value, values[k]);
        if (k > 0)
            QCOMPARE(steps[k].previousMessage, messages[k - 1]);
        // True for the values 30, 65, 70 and 80, false for 85 and 95.
        QCOMPARE(steps[k].mainLoading, k <= 3); // cleared within the "Creating Screen" step
        QCOMPARE(steps[k].tabHidden, k <= 3);   // shown by the first layout
    }
    QVERIFY(modMain::WorkingWindow() == nullptr); // unloaded at the end
    QVERIFY(w.NotesHidden);
    QVERIFY(modMain::DbLoaded[0]);
    QCOMPARE(w.windowTitle(), u"Orvani Search for Windows 95"_s);
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestFrmMain::controlsNamedAndReachable()
{
    makeStore(m_data, 0, standardPages(0));
    auto w = openWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));

    QStringList names = {u"tabMain"_s, u"txtholytext_0"_s, u"pnlPage"_s};
    // Adds one name for each button, cmdMain_0 onwards, so a new button is covered as soon as
    // ButtonCount grows.
    for (int k = 0; k < viewer::ButtonCount; ++k)
        names << u"cmdMain_%1"_s.arg(k);
    for (const QString& name : names) {
        auto* c = w->findChild<QWidget*>(name);
        QVERIFY2(c, qPrintable(name));
        // An empty accessible name would leave a screen reader with nothing to say for the
        // control.
        QVERIFY2(!c->accessibleName().isEmpty(), qPrintable(name));
        QVERIFY2(c->focusPolicy() & Qt::TabFocus, qPrintable(name));
    }
    // Only collection 0 has a store here, so these lines also show that the views of a missing
    // collection get their names.
    QCOMPARE(w->txtholytext(6)->accessibleName(), u"The Bible page"_s);
    QCOMPARE(w->txtNote(6)->accessibleName(), u"The Bible study note"_s);
    QCOMPARE(w->txtNote(6)->objectName(), u"txtNote_6"_s);
    QCOMPARE(w->cmdMain(4)->accessibleName(), u"Show All Adjacent Pages (Reset)"_s);
    QCOMPARE(w->statMain()->objectName(), u"statMain"_s);
    QCOMPARE(w->findChild<QAction*>(u"mnuSearch_1"_s), w->mnuSearch(1));
    for (QToolButton* b : {w->dataBar(0)->firstButton(), w->dataBar(0)->previousButton(),
                           w->dataBar(0)->nextButton(), w->dataBar(0)->lastButton()})
        QVERIFY(b->focusPolicy() & Qt::TabFocus);

    // Tab moves the focus from the page view on through the navigation bar.
    w->txtholytext(0)->setFocus();
    // Focus may arrive later through the event loop, hence the waiting form of the check.
    QTRY_VERIFY(w->txtholytext(0)->hasFocus());
    // The key goes to the widget that really holds the focus. If the page view kept Tab for
    // itself, the focus would not reach the first navigation button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w->dataBar(0)->firstButton());
}

void TestFrmMain::bindsFromTheFirstPlaceFound_data()
{
    QTest::addColumn<QStringList>("folders"); // where a store of collection 1 lies: current, data, fixed
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("boundFrom");

    // All three folders hold a store in this row, the next one drops "current" and the third keeps
    // only "fixed", so the rows together prove the order of the search.
    QTest::newRow("current folder wins over the data folder")
        << QStringList{u"current"_s, u"data"_s, u"fixed"_s} << QString() << u"current"_s;
    QTest::newRow("data folder wins over the fixed folder")
        << QStringList{u"data"_s, u"fixed"_s} << QString() << u"data"_s;
    QTest::newRow("fixed folder alone") << QStringList{u"fixed"_s} << QString() << u"fixed"_s;
    // On a file system that tells letter cases apart, this file is found only if the search itself
    // ignores case.
    QTest::newRow("name in another letter case") << QStringList{u"data"_s} << u"QUORVALE.MDB"_s << u"data"_s;
}

void TestFrmMain::bindsFromTheFirstPlaceFound()
{
    QFETCH(QStringList, folders);
    QFETCH(QString, fileName);
    QFETCH(QString, boundFrom);

    // Collection 0 gets a store in nearly every test, because the window unloads itself without
    // one.
    makeStore(m_data, 0, standardPages(0));
    const QMap<QString, QString> folderOf{
        {u"current"_s, m_current}, {u"data"_s, m_data}, {u"fixed"_s, m_fixed}};
    QString expectedPath;
    for (const QString& f : folders) {
        // The folder name becomes the tag in the page text, so the text on screen tells which of
        // the files was bound, for example "Collection 1 page 1 data".
        const QString path = makeStore(folderOf[f], 1, standardPages(1, f), fileName);
        if (f == boundFrom)
            expectedPath = QFileInfo(path).absoluteFilePath();
    }

    auto w = openWindow();
    QVERIFY(!w->unloaded());
    QVERIFY(modMain::DbLoaded[1]);
    QCOMPARE(w->data(1).databaseName(), expectedPath);
    // Pages and notes of a collection have to come from the same file, or a note would be stored
    // beside another copy's pages.
    QCOMPARE(w->note(1).databaseName(), expectedPath);
    QVERIFY(w->note(1).isOpen());
    QCOMPARE(w->txtholytext(1)->text(), u"Collection 1 page 1 "_s + boundFrom);
    QVERIFY(messages().isEmpty());

    // The note store of that file follows the page store.
    w->data(1).recordset().findFirst(u"index = 4"_s);
    // Only the page store was moved; the note store reaching index 4 shows that it is kept in
    // step.
    QCOMPARE(w->note(1).recordset().field(u"index"_s).toInt(), 4);
}

void TestFrmMain::missingStoreOfAnotherCollection()
{
    makeStore(m_data, 0, standardPages(0));
    makeStore(m_data, 1, standardPages(1));
    auto w = openWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(messages().isEmpty()); // reported only when its tab is chosen

    // From here to the tab change, the widgets of a collection without a store are hidden and
    // disabled, and its note store has no file name.
    QVERIFY(!modMain::DbLoaded[3]);
    QVERIFY(!w->txtholytext(3)->isVisible());
    QVERIFY(!w->txtholytext(3)->isEnabled());
    QVERIFY(!w->txtNote(3)->isVisible());
    QVERIFY(!w->txtNote(3)->isEnabled());
    QVERIFY(w->note(3).databaseName().isEmpty());

    // The tab-change handler runs within this call, so the message is already in the log on the
    // next line.
    w->tabMain()->setCurrentIndex(3);
    const QList<Dialogs::Asked> asked = messages();
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked[0].text.startsWith(missingText(3)), qPrintable(asked[0].text));
    // The message is checked in pieces, leaving out the addresses that stand between them.
    QVERIFY(asked[0].text.contains(
        u"\nOnce you have downloaded it, unzip the file into the Search directory: \n"_s + m_data +
        u"\n\nYou can also order a disk that will add this database for you "
        "automatically from "_s));
    QVERIFY(asked[0].text.endsWith(u" for $5."_s));
    QCOMPARE(asked[0].icon, Dialogs::Icon::Warning);
    QCOMPARE(asked[0].buttons, Dialogs::Buttons::Ok);

    // The choice is undone: the index returns to 0, and the page view, navigation bar, status line
    // and caption of that tab are back as they were.
    QCOMPARE(w->tabMain()->currentIndex(), 0);
    QVERIFY(w->txtholytext(0)->isVisible());
    QVERIFY(!w->txtholytext(3)->isVisible());
    QVERIFY(w->dataBar(0)->isVisible());
    QCOMPARE(w->statMainText(), modMain::TabDescription[0]);
    QCOMPARE(w->pnlPage()->text(), u"Page: 1 of 201"_s);
    QVERIFY(!w->unloaded());
}

void TestFrmMain::missingStoreOfTheFirstCollection()
{
    // Only collection 1 has a store, which is not enough: collection 0 is the one the window
    // cannot do without.
    makeStore(m_data, 1, standardPages(1));
    auto w = openWindow();

    const QList<Dialogs::Asked> asked = messages();
    // The usual message about a missing store comes first, then the one that says the file is
    // required. Both belong to the load, before any tab is chosen.
    QCOMPARE(asked.size(), 2);
    QVERIFY2(asked[0].text.startsWith(missingText(0)), qPrintable(asked[0].text));
    QCOMPARE(asked[1].text, u"You MUST have Zenthar.mdb on this system. Make sure it is in "_s + m_data);
    QCOMPARE(asked[1].icon, Dialogs::Icon::Warning);

    // The window unloaded: the shut-down ran and saved the settings.
    QVERIFY(w->unloaded());
    QVERIFY(!w->isVisible());
    // The names of the settings written so far. Path and WindowHeight stand for the whole save at
    // shut-down.
    const QStringList written = platform::SettingsStore::writeLog();
    QVERIFY2(written.contains(u"Path"_s) && written.contains(u"WindowHeight"_s),
             qPrintable(written.join(u',')));
    QCOMPARE(platform::SettingsStore::read(u"Path"_s, QString()), m_data);

    // A second unload (the window closed again) does nothing more.
    platform::SettingsStore::clearLogs();
    // The log was emptied just before, so an empty log afterwards means that close() did not save
    // a second time.
    w->close();
    QVERIFY(platform::SettingsStore::writeLog().isEmpty());
}

void TestFrmMain::unreadableStoreIsReportedAndMissing()
{
    makeStore(m_data, 0, standardPages(0));
    QFile garbage(m_data + modMain::DbFile[2]);
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    // Such content is not a SQLite database, so the file is found by name but cannot be opened as
    // a store.
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();

    auto w = openWindow();
    const QList<Dialogs::Asked> asked = messages();
    // A damaged file is reported during the load, while an absent one is reported only when its
    // tab is chosen.
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].icon, Dialogs::Icon::Warning);
    QVERIFY2(asked[0].text.contains(modMain::DbFile[2]), qPrintable(asked[0].text));
    QVERIFY(!modMain::DbLoaded[2]);
    QVERIFY(!w->data(2).isOpen());
    QVERIFY(!w->txtholytext(2)->isEnabled());

    // From then on it is a missing store like any other.
    Dialogs::clearAsked();
    // The second report has the wording for a missing store, and the tab goes back to 0 as it does
    // for an absent file.
    w->tabMain()->setCurrentIndex(2);
    QCOMPARE(messages().size(), 1);
    QVERIFY(messages()[0].text.startsWith(missingText(2)));
    QCOMPARE(w->tabMain()->currentIndex(), 0);
}

void TestFrmMain::jetStoreOffered_data()
{
    QTest::addColumn<int>("answer");
    // The value is queued as the user's reply to the Yes/No question asked during the load.
    QTest::newRow("declined") << int(Dialogs::No);
    QTest::newRow("accepted, but the file holds no pages table") << int(Dialogs::Yes);
}

void TestFrmMain::jetStoreOffered()
{
    QFETCH(int, answer);
    const QString jet = QStringLiteral(OSEARCH_TESTDATA_DIR) + u"/jet/testV1997.mdb"_s;
    // The sample files are optional; without them the row is skipped rather than failed.
    if (!QFile::exists(jet))
        QSKIP("the Jet test files are not there");

    makeStore(m_data, 0, standardPages(0));
    const QString path = m_data + modMain::DbFile[1];
    QVERIFY(QFile::copy(jet, path));
    // Taken before the window opens, so the comparison at the end covers everything the load did
    // to the file.
    const QByteArray before = fileBytes(path);

    auto w = openWindow({answer});
    const QList<Dialogs::Asked> asked = messages();
    QVERIFY(!asked.isEmpty());
    QCOMPARE(asked[0].buttons, Dialogs::Buttons::YesNo);
    QVERIFY2(asked[0].text.startsWith(u"Quorvale.mdb (Quorvale) is an Access (Jet) database"_s),
             qPrintable(asked[0].text));
    // Yes leads to a second message, because the conversion fails on a file without the pages
    // table. No ends the matter after the question.
    if (answer == Dialogs::Yes) {
        QCOMPARE(asked.size(), 2);
        QVERIFY(asked[1].text.startsWith(u"Error in Converting Database: \n\n"_s));
        QCOMPARE(asked[1].icon, Dialogs::Icon::Warning);
    } else {
        QCOMPARE(asked.size(), 1);
    }
    // Either way nothing changed and the collection counts as missing.
    QVERIFY(!modMain::DbLoaded[1]);
    QCOMPARE(fileBytes(path), before);
    // No backup copy may be left behind when the conversion did not take place.
    QVERIFY(!QFile::exists(path + u".jet.bak"_s));
    QVERIFY(!w->txtholytext(1)->isEnabled());
}

// ---------------------------------------------------------------------------------------------

void TestFrmMain::pageCaptionAndNote_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("noteShown");
    QTest::addColumn<int>("textLength");

    // The mark appears for notes of two or more characters: "x" gives the plain caption, "xy"
    // gives the caption with the mark.
    const QString mark = u"    (This page has a STUDY NOTE)"_s;
    // The length 11 is that of "First page."; the texts of pages 2 and 3 have the same length on
    // purpose, so one number serves three rows.
    QTest::newRow("Null note") << 1 << u"Page: 1 of 201"_s << QString() << 11;
    QTest::newRow("note of one character") << 2 << u"Page: 2 of 201"_s << u"x"_s << 11;
    QTest::newRow("note of two characters") << 3 << u"Page: 3 of 201"_s + mark << u"xy"_s << 11;
    QTest::newRow("empty note, empty page text") << 4 << u"Page: 4 of 201"_s << QString() << 0;
    QTest::newRow("Null page text after a gap") << 9 << u"Page: 9 of 201"_s + mark << u"A longer note"_s << 0;
    // The full 200000 characters have to arrive in the view, which shows that a long page is not
    // cut.
    QTest::newRow("very long page") << 12 << u"Page: 12 of 201"_s << QString() << 200000;
}

void TestFrmMain::pageCaptionAndNote()
{
    QFETCH(int, page);
    QFETCH(QString, caption);
    QFETCH(QString, noteShown);
    QFETCH(int, textLength);

    const std::vector<Page> pages = {
        {1, u"First page."_s, QVariant()},
        {2, u"Second page"_s, u"x"_s},
        {3, u"Third page."_s, u"xy"_s},
        {4, QString(), u""_s},
        {9, u"placeholder"_s, u"A longer note"_s}, // pages 5 to 8 are not there
        {12, QString(200000, u'w'), QVariant()},
    };
    const QString path = makeStore(m_data, 0, pages);
    // Null text is set directly in the file, after the store was written with a placeholder. The
    // view has to show it as empty text, with length 0.
    execSql(path, "UPDATE holytext SET holytext = NULL WHERE \"index\" = 9");

    auto w = openWindow();
    QVERIFY(!w->unloaded());
    QCOMPARE(w->pnlPage()->text(), u"Page: 1 of 201"_s);

    w->data(0).recordset().findFirst(u"index = "_s + QString::number(page));
    // Without this check a failed search could leave page 1 current, and the row for page 1 would
    // pass without having found anything.
    QVERIFY(!w->data(0).recordset().noMatch());
    QCOMPARE(w->pnlPage()->text(), caption);
    QCOMPARE(w->txtNote(0)->toPlainText(), noteShown);
    QCOMPARE(w->txtholytext(0)->textLength(), textLength);
    // The note store has to stand on the same page number, also across the gap from 4 to 9.
    QCOMPARE(w->note(0).recordset().field(u"index"_s).toInt(), page);
    QVERIFY(messages().isEmpty());
    QVERIFY(QApplication::overrideCursor() == nullptr); // the reposition set the pointer back

    // CheckNoteExistance writes the same caption.
    w->pnlPage()->clear();
    // The caption was emptied on the line before, so the text compared next can only come from
    // this call.
    w->CheckNoteExistance();
    QCOMPARE(w->pnlPage()->text(), caption);
}

void TestFrmMain::navigationBarAndKeys()
{
    // The gap between 2 and 7 separates page number from position: the last of three pages has to
    // read "Page: 7", not "Page: 3".
    const std::vector<Page> pages = {
        {1, u"one"_s, QVariant()}, {2, u"two"_s, QVariant()}, {7, u"seven"_s, u"n7"_s}};
    makeStore(m_data, 0, pages);
    auto w = openWindow();
    platform::DataControlBar* bar = w->dataBar(0);
    QCOMPARE(bar->objectName(), u"data_0"_s);
    QCOMPARE(bar->captionText(), modMain::DataCaption[0]);
    QCOMPARE(bar->firstButton()->accessibleName(), u"First"_s);
    QCOMPARE(bar->lastButton()->accessibleName(), u"Last"_s);

    bar->previousButton()->click(); // already at the first page: stays there
    QCOMPARE(w->pnlPage()->text(), u"Page: 1 of 201"_s);
    bar->lastButton()->click();
    QCOMPARE(w->pnlPage()->text(), u"Page: 7 of 201    (This page has a STUDY NOTE)"_s);
    QCOMPARE(w->txtNote(0)->toPlainText(), u"n7"_s);
    bar->nextButton()->click(); // past the last page: stays on it
    QCOMPARE(w->pnlPage()->text(), u"Page: 7 of 201    (This page has a STUDY NOTE)"_s);
    QCOMPARE(w->txtholytext(0)->text(), u"seven"_s);

    // The actions are numbered 0 first, 1 previous, 2 next, 3 last. From page 7 the calls below
    // lead to 2, then 1, then 2, then 7.
    w->navigationAction(1)->trigger();
    QCOMPARE(w->txtholytext(0)->text(), u"two"_s);
    QCOMPARE(w->txtNote(0)->toPlainText(), QString());
    w->navigationAction(0)->trigger();
    QCOMPARE(w->txtholytext(0)->text(), u"one"_s);
    w->navigationAction(2)->trigger();
    QCOMPARE(w->txtholytext(0)->text(), u"two"_s);
    w->navigationAction(3)->trigger();
    QCOMPARE(w->txtholytext(0)->text(), u"seven"_s);
    QVERIFY(QApplication::overrideCursor() == nullptr);
    // The button tells the user its key, written the way the platform writes shortcuts.
    QVERIFY(bar->firstButton()->toolTip().contains(
        w->navigationAction(0)->shortcut().toString(QKeySequence::NativeText)));
}

void TestFrmMain::pendingEventsRunBeforeThePageMoves()
{
    makeStore(m_data, 0, standardPages(0));
    auto w = openWindow();
    QCOMPARE(w->pnlPage()->text(), u"Page: 1 of 201"_s);

    // An event already waiting when the user asks for the next page.
    bool ran = false;
    QString captionThen;
    bool busyThen = false;
    // A queued call is only delivered when events are processed. Nothing in the test does that, so
    // it can run only if the click handler processes waiting events itself.
    QMetaObject::invokeMethod(
        w.get(),
        [&] {
            ran = true;
            captionThen = w->pnlPage()->text();
            busyThen =
                QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        },
        Qt::QueuedConnection);
    w->dataBar(0)->nextButton()->click();

    QVERIFY(ran);
    QCOMPARE(captionThen, u"Page: 1 of 201"_s); // it ran before the move
    // The wait cursor is already set when the waiting event runs, so the handler sets it before it
    // processes events.
    QVERIFY(busyThen);                          // under the hourglass
    QCOMPARE(w->pnlPage()->text(), u"Page: 2 of 201"_s);
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestFrmMain::storeWithoutPages()
{
    makeStore(m_data, 0, standardPages(0));
    makeStore(m_data, 1, {});
    auto w = openWindow();
    // A store without pages still counts as loaded, unlike a missing or unreadable one, so the
    // load gives no message.
    QVERIFY(modMain::DbLoaded[1]);
    QVERIFY(messages().isEmpty());

    w->tabMain()->setCurrentIndex(1);
    const QList<Dialogs::Asked> asked = messages();
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked[0].text.startsWith(u"No Current Record. Please contact "_s), qPrintable(asked[0].text));
    QVERIFY(asked[0].text.contains(u" and tell me.\n"_s));
    QCOMPARE(asked[0].icon, Dialogs::Icon::None);
    QCOMPARE(w->pnlPage()->text(), u"Page: 1 of 201"_s); // the caption keeps its text

    // Nowhere to go: the navigation bar and its keys do nothing.
    Dialogs::clearAsked();
    w->dataBar(1)->nextButton()->click();
    w->dataBar(1)->firstButton()->click();
    w->navigationAction(3)->trigger();
    QVERIFY(messages().isEmpty());
    // The tab stays chosen, whereas a missing store would have sent the user back to tab 0.
    QCOMPARE(w->tabMain()->currentIndex(), 1);
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

// Each row is another way to leave a page with an edited note; all of them have to save it.
void TestFrmMain::noteWrittenBackOnLeaving_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("next page on the navigation bar") << u"bar"_s;
    QTest::newRow("next page by keyboard") << u"key"_s;
    QTest::newRow("page store moved by another command") << u"command"_s;
    QTest::newRow("tab change") << u"tab"_s;
    QTest::newRow("window closed") << u"close"_s;
}

void TestFrmMain::noteWrittenBackOnLeaving()
{
    QFETCH(QString, route);
    const QString path = makeStore(m_data, 0, standardPages(0));
    makeStore(m_data, 1, standardPages(1));
    auto w = openWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // The note box is hidden after the load and has to be shown before it can be typed in.
    w->cmdMain(5)->click(); // notes shown
    QVERIFY(w->txtNote(0)->isVisible());

    // Real key events change the box as a user would, so the write-back has to notice the edit by
    // itself.
    QTest::keyClicks(w->txtNote(0), u"My own note"_s);
    QCOMPARE(w->txtNote(0)->toPlainText(), u"My own note"_s);

    if (route == u"bar"_s)
        w->dataBar(0)->nextButton()->click();
    else if (route == u"key"_s)
        QTest::keyClick(w->txtNote(0), Qt::Key_PageDown, Qt::AltModifier);
    else if (route == u"command"_s)
        w->data(0).recordset().findFirst(u"index = 3"_s);
    else if (route == u"tab"_s)
        w->tabMain()->setCurrentIndex(1);
    else
        w->close();

    // Reads the file directly rather than through the window, so text that is only held in the
    // note box would not pass.
    const std::vector<Page> stored = platform::RecordStore::readPages(path);
    QCOMPARE(stored.at(0).note.toString(), u"My own note"_s);
    // The text belongs to the page that was left. Finding it on page 2 or 3 would mean that the
    // save came after the move.
    QVERIFY(stored.at(1).note.toString().isEmpty());
    QVERIFY(stored.at(2).note.toString().isEmpty());

    if (route == u"close"_s) {
        QVERIFY(w->unloaded());
        return;
    }
    // A tab change does not move page 1 of collection 0, so its note box rightly keeps the text
    // and the checks below do not apply.
    if (route != u"tab"_s) {
        QVERIFY(w->txtNote(0)->toPlainText().isEmpty()); // the note of the new page
        w->data(0).recordset().moveFirst();
        QCOMPARE(w->txtNote(0)->toPlainText(), u"My own note"_s);
        QCOMPARE(w->pnlPage()->text(), u"Page: 1 of 201    (This page has a STUDY NOTE)"_s);
    }
}

void TestFrmMain::failedNoteWriteIsShown()
{
    const QString path = makeStore(m_data, 0, standardPages(0));
    auto w = openWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->cmdMain(5)->click();
    QTest::keyClicks(w->txtNote(0), u"Lost?"_s);
    QCOMPARE(w->txtNote(0)->toPlainText(), u"Lost?"_s);

    // Another program is writing the file (reading it stays possible) while the note is written.
    sqlite3* other = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once: other connections can still read the file
    // but cannot write to it. The window can therefore load page 2 while the save of the note for
    // page 1 fails.
    QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    w->dataBar(0)->nextButton()->click();
    // A failed save does not hold the user on the page; the move goes through and the error is
    // shown once.
    QCOMPARE(w->pnlPage()->text(), u"Page: 2 of 201"_s);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    const QList<Dialogs::Asked> asked = messages();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].icon, Dialogs::Icon::Warning);
    QVERIFY2(asked[0].text.startsWith(u"Error in Saving the Study Note of The Zenthar: \n\n"_s),
             qPrintable(asked[0].text));
}

// ---------------------------------------------------------------------------------------------

void TestFrmMain::tabChangeSteps()
{
    // Collections 0 to 2 get stores, so no tab chosen in this test brings up the message about a
    // missing one.
    for (int i : {0, 1, 2})
        makeStore(m_data, i, standardPages(i));
    auto w = openWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(w->statMainText(), u"Orvani Search"_s);
    QVERIFY(!w->cmdMain(3)->isEnabled()); // all-pages mode after the load

    modMain::FoundMode[2] = true; // as a query on collection 2 leaves it
    w->tabMain()->setCurrentIndex(2);
    QCOMPARE(w->statMainText(), modMain::TabDescription[2]);
    // Buttons 2, 3 and 4 and the menu entries 1 to 3 follow the mode of the chosen tab: on for tab
    // 2, off again for tab 1.
    for (int k : {2, 3, 4})
        QVERIFY2(w->cmdMain(k)->isEnabled(), qPrintable(QString::number(k)));
    for (int k : {1, 2, 3})
        QVERIFY2(w->mnuSearch(k)->isEnabled(), qPrintable(QString::number(k)));
    QVERIFY(!w->mnuTool(0)->isEnabled()); // only SetFoundMode sets it
    QVERIFY(w->txtholytext(2)->isVisible());
    QVERIFY(!w->txtholytext(0)->isVisible());
    QVERIFY(w->dataBar(2)->isVisible());
    QVERIFY(!w->dataBar(0)->isVisible());
    // The total after "of" differs between collections, 201 for the first and 1450 here, and does
    // not count the pages in the store, which holds five.
    QCOMPARE(w->pnlPage()->text(), u"Page: 1 of 1450"_s);
    // 70 twips to the right of the navigation bar, give or take the rounding to pixels
    QVERIFY(std::abs(w->pnlPage()->x() - (w->dataBar(2)->geometry().right() + 1 + 70 / 15)) <= 1);

    // FoundMode[1] was left false, so the commands have to be switched off again on arrival.
    w->tabMain()->setCurrentIndex(1);
    QCOMPARE(w->statMainText(), modMain::TabDescription[1]);
    for (int k : {2, 3, 4})
        QVERIFY(!w->cmdMain(k)->isEnabled());
    for (int k : {1, 2, 3})
        QVERIFY(!w->mnuSearch(k)->isEnabled());

    // With the notes shown, only the current tab's note box is visible.
    QVERIFY(!w->txtNote(1)->isVisible());
    // The button toggles the notes for the window as a whole: after the change to tab 0 they are
    // still shown, for that tab.
    w->cmdMain(5)->click();
    QVERIFY(w->txtNote(1)->isVisible());
    w->tabMain()->setCurrentIndex(0);
    QVERIFY(w->txtNote(0)->isVisible());
    QVERIFY(!w->txtNote(1)->isVisible());
    QVERIFY(!w->txtNote(2)->isVisible());
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestFrmMain::formatTextLeavesMissingStoresAlone()
{
    makeStore(m_data, 0, standardPages(0));
    auto w = openWindow();
    QVERIFY(!modMain::DbLoaded[3]);
    // Whatever look the views of the missing collection have, they keep it.
    platform::RichTextView* missing = w->txtholytext(3);
    // The view needs some text, because the character format below is read from the first fragment
    // and an empty document has none.
    missing->setText(u"left as it was"_s);
    missing->setBackColor(255);
    // Copies taken before the change, to be compared after FormatText() has run.
    const QTextCharFormat before = missing->document()->begin().begin().fragment().charFormat();
    const QPalette noteBefore = w->txtNote(3)->palette();
    const QFont noteFontBefore = w->txtNote(3)->font();

    // Colours are numbers with red in the lowest byte: 65280 is pure green, 16711680 pure blue and
    // 65535 yellow, which is what the QColor values below spell out.
    modMain::Settings.BackColor = 65280;
    modMain::Settings.MainColor = 16711680;
    modMain::Settings.MainFontSize = 17;
    modMain::Settings.NoteBackColor = 65535;
    modMain::Settings.NoteFontSize = 19;
    w->FormatText();

    // A loaded collection takes the new looks.
    QCOMPARE(w->txtholytext(0)->palette().color(QPalette::Base), QColor(0, 255, 0));
    const QTextCharFormat loaded = w->txtholytext(0)->document()->begin().begin().fragment().charFormat();
    QCOMPARE(loaded.foreground().color(), QColor(0, 0, 255));
    QCOMPARE(loaded.fontPointSize(), 17.0);
    QCOMPARE(w->txtNote(0)->palette().color(QPalette::Base), QColor(255, 255, 0));
    QCOMPARE(w->txtNote(0)->font().pointSizeF(), 19.0);

    // Still the red set above as 255, not the new green.
    QCOMPARE(missing->palette().color(QPalette::Base), QColor(255, 0, 0));
    QVERIFY(missing->document()->begin().begin().fragment().charFormat() == before);
    QCOMPARE(w->txtNote(3)->palette().color(QPalette::Base), noteBefore.color(QPalette::Base));
    QCOMPARE(w->txtNote(3)->font(), noteFontBefore);
}

void TestFrmMain::colorTextOnlyInFoundPageMode_data()
{
    // The two columns are combined in full: colouring depends on the mode alone, not on how
    // ColorText is reached.
    QTest::addColumn<bool>("foundMode");
    QTest::addColumn<bool>("byTabChange"); // else ColorText called on the current tab
    QTest::newRow("all-pages mode, called") << false << false;
    QTest::newRow("all-pages mode, tab change") << false << true;
    QTest::newRow("found-page mode, called") << true << false;
    QTest::newRow("found-page mode, tab change") << true << true;
}

void TestFrmMain::colorTextOnlyInFoundPageMode()
{
    QFETCH(bool, foundMode);
    QFETCH(bool, byTabChange);
    makeStore(m_data, 0, standardPages(0));
    makeStore(m_data, 1, standardPages(1));
    auto w = openWindow();
    // Entry 0 of the size and colour lists goes with SearchWord[0]. The size 23 is used below to
    // recognise coloured characters.
    modMain::Settings.QueryFontSize[0] = u"23"_s;
    modMain::Settings.QueryColor[0] = u"255"_s;
    // Written in capitals while the page has "page", so the match has to ignore case.
    modMain::SearchWord[0] = u"PAGE"_s; // "Collection 1 page 1 ": positions 13 to 16
    modMain::FoundMode[1] = foundMode;
    if (byTabChange) {
        w->tabMain()->setCurrentIndex(1);
    } else {
        // With the signals blocked, the tab changes without its handler, so any colouring seen
        // afterwards comes from the direct call.
        w->tabMain()->blockSignals(true);
        w->tabMain()->setCurrentIndex(1);
        w->tabMain()->blockSignals(false);
        w->ColorText();
    }

    platform::RichTextView* v = w->txtholytext(1);
    QCOMPARE(v->text(), u"Collection 1 page 1 "_s);
    const auto sizeAt = [v](int pos) {
        QTextCursor c(v->document());
        // charFormat() describes the character before the cursor, so position 13 in the text is
        // read with the cursor at 14.
        c.setPosition(pos + 1);
        return c.charFormat().fontPointSize();
    };
    for (int pos = 0; pos < v->textLength(); ++pos) {
        const bool inWord = pos >= 13 && pos < 17;
        // Tests both directions at once: in found-page mode the four characters of the word have
        // the size and no other character does; in all-pages mode none has it.
        QCOMPARE(sizeAt(pos) == 23.0, foundMode && inWord);
    }
    // The other tab's page is never looked at.
    for (int pos = 0; pos < w->txtholytext(0)->textLength(); ++pos) {
        QTextCursor c(w->txtholytext(0)->document());
        c.setPosition(pos + 1);
        // That page also contains the word "page", so it would show the size if it were searched
        // too.
        QVERIFY(c.charFormat().fontPointSize() != 23.0);
    }
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestFrmMain::foundPageCommands()
{
    makeStore(m_data, 0, standardPages(0));
    auto w = openWindow();
    // As a query leaves the tab: found-page mode over pages 2 and 4.
    modMain::SetFoundMode(true);
    // The stars are wildcards. Of the five standard pages only numbers 2 and 4 match, which makes
    // a found set of two.
    w->data(0).setRecordSource(
        u"SELECT holytext,index FROM holytext WHERE holytext like \"*page 2*\" OR holytext like \"*page 4*\""_s);
    // Runs the new query; the caption then shows the first found page.
    w->data(0).refresh();
    QCOMPARE(w->pnlPage()->text(), u"Page: 2 of 201"_s);
    QVERIFY(w->cmdMain(2)->isEnabled());

    const QString noMore = u"There are no more pages containing your query."_s;
    // Already on the first of the two found pages, so the command only gives the message and the
    // page stays.
    w->cmdMain(2)->click(); // before the first found page
    QCOMPARE(messages().size(), 1);
    QCOMPARE(messages()[0].text, noMore);
    QCOMPARE(messages()[0].icon, Dialogs::Icon::Information);
    QCOMPARE(w->pnlPage()->text(), u"Page: 2 of 201"_s);

    Dialogs::clearAsked();
    w->mnuSearch(2)->trigger(); // "Find Next" presses cmdMain(3)
    QCOMPARE(w->pnlPage()->text(), u"Page: 4 of 201"_s);
    QVERIFY(messages().isEmpty());
    // Page 4 is the last found page, so the same message comes again from the other end.
    w->cmdMain(3)->click();
    QCOMPARE(messages().size(), 1);
    QCOMPARE(w->pnlPage()->text(), u"Page: 4 of 201"_s);

    // Reset: the same page among all pages, the found-page commands off.
    w->cmdMain(4)->click();
    QVERIFY(!modMain::FoundMode[0]);
    QCOMPARE(w->data(0).recordSource(), u"SELECT holytext, index FROM HOLYTEXT"_s);
    // The reset remembers the page number across the change of query. Simply starting the full set
    // again would show page 1.
    QCOMPARE(w->pnlPage()->text(), u"Page: 4 of 201"_s);
    // Back from the two found pages to all five.
    QCOMPARE(w->data(0).recordset().recordCount(), 5);
    for (int k : {2, 3, 4})
        QVERIFY(!w->cmdMain(k)->isEnabled());
    QVERIFY(!w->mnuTool(0)->isEnabled());
    // Page 5 was not in the found set, so reaching it proves that navigation runs over all pages
    // again.
    w->dataBar(0)->nextButton()->click();
    QCOMPARE(w->pnlPage()->text(), u"Page: 5 of 201"_s);
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestFrmMain::resetWithoutACurrentFoundPage()
{
    makeStore(m_data, 0, standardPages(0));
    auto w = openWindow();
    // A found set that holds no page (the file changed under the query): no page to remember.
    modMain::SetFoundMode(true);
    w->data(0).setRecordSource(u"SELECT holytext,index FROM holytext WHERE holytext like \"*nowhere*\""_s);
    w->data(0).refresh();
    // Makes sure that the set is really empty; otherwise the reset would have a page to return to
    // and this test would repeat foundPageCommands().
    QVERIFY(!w->data(0).recordset().hasCurrent());

    // The steps after the first ignore that error and still run: all pages again, from the first.
    w->cmdMain(4)->click();
    QVERIFY(!modMain::FoundMode[0]);
    QCOMPARE(w->data(0).recordSource(), u"SELECT holytext, index FROM HOLYTEXT"_s);
    QCOMPARE(w->data(0).recordset().recordCount(), 5);
    // With no page number to go back to, the reset ends on the first page of the full set.
    QCOMPARE(w->pnlPage()->text(), u"Page: 1 of 201"_s);
    QCOMPARE(w->txtholytext(0)->text(), u"Collection 0 page 1 "_s);
    QVERIFY(messages().isEmpty());
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestFrmMain::studyNoteToggle()
{
    makeStore(m_data, 0, standardPages(0));
    auto w = openWindow();
    w->resize(600, 450);
    w->show();
    // Waits for an active window, not just a visible one, because a widget can only hold the focus
    // in an active window.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QPushButton* toggle = w->cmdMain(5);
    // The text has a mnemonic mark at first; the texts set by the toggle further down have none.
    QCOMPARE(toggle->text(), u"View Study &Note"_s);
    QVERIFY(w->NotesHidden);
    QVERIFY(!w->txtNote(0)->isVisible());
    // Kept to check that hiding the notes gives the page view back its exact height.
    const int hiddenHeight = w->txtholytext(0)->height();
    toggle->setFocus();

    toggle->click();
    QCOMPARE(toggle->text(), u"Hide Study Note"_s);
    QVERIFY(!w->NotesHidden);
    QVERIFY(w->txtNote(0)->isVisible());
    QTRY_VERIFY(w->txtNote(0)->hasFocus()); // ready to write in
    // The height in twips that page and note share: the tab control less 720. With a tab control
    // of 400 pixels that is 6000 - 720 = 5280 twips, and the page view gets 73 percent, 3854 twips
    // or about 257 pixels.
    const double room = w->tabMain()->height() * 15.0 - 720;
    QVERIFY2(std::abs(w->txtholytext(0)->height() - 0.73 * room / 15) <= 1,
             qPrintable(QString::number(w->txtholytext(0)->height())));
    // QRect::bottom() is the last row inside the rectangle, so one more is the first row below.
    // The note starts there, without a gap or overlap.
    QCOMPARE(w->txtNote(0)->y(), w->txtholytext(0)->geometry().bottom() + 1);
    QCOMPARE(w->txtNote(0)->geometry().bottom() + 1, w->dataBar(0)->y()); // down to the navigation bar
    QCOMPARE(w->txtNote(0)->x(), w->txtholytext(0)->x());
    QCOMPARE(w->txtNote(0)->width(), w->txtholytext(0)->width());
    QVERIFY(w->dataBar(0)->isVisible());

    toggle->click();
    QCOMPARE(toggle->text(), u"View Study Note"_s);
    QVERIFY(w->NotesHidden);
    QVERIFY(!w->txtNote(0)->isVisible());
    QCOMPARE(w->txtholytext(0)->height(), hiddenHeight);
    QVERIFY(w->txtholytext(0)->geometry().bottom() < w->dataBar(0)->y());

    toggle->click();
    QCOMPARE(toggle->text(), u"Hide Study Note"_s);
}

void TestFrmMain::windowLayoutFitsTogether_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("notes");
    QTest::addColumn<int>("statusHeight"); // 0: as the style draws it
    // In twips this inner size is 8745 by 6195; the layout itself works with the outer size, which
    // includes the frame.
    QTest::newRow("worked numbers") << QSize(583, 413) << false << 0;
    QTest::newRow("worked numbers, notes shown") << QSize(583, 413) << true << 0;
    QTest::newRow("large") << QSize(1200, 900) << true << 0;
    QTest::newRow("small") << QSize(400, 200) << false << 0;
    // bars taller than the system allowed for, as on today's desktops
    QTest::newRow("tall status bar") << QSize(583, 413) << true << 60;
}

void TestFrmMain::windowLayoutFitsTogether()
{
    QFETCH(QSize, size);
    QFETCH(bool, notes);
    QFETCH(int, statusHeight);
    makeStore(m_data, 0, standardPages(0));
    auto w = openWindow();
    // Fixed before the window is shown, so the first layout already has to reckon with the tall
    // bar.
    if (statusHeight > 0)
        w->statusBar()->setFixedHeight(statusHeight);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    if (notes)
        w->cmdMain(5)->click();
    w->resize(size);
    // The window system may apply the new size later. The events processed on the next line let
    // the layout catch up before anything is measured.
    QTRY_COMPARE(w->size(), size);
    QApplication::processEvents();
    QCOMPARE(w->windowTitle(), u"Orvani Search for Windows 95"_s);

    // What the layout computes for the outer size, put on the widgets.
    viewer::LayoutInput in;
    // The layout function takes the outer size with the frame, in twips, so the input is built
    // from frameGeometry() and not from size().
    in.windowWidth = w->frameGeometry().width() * 15.0;
    in.windowHeight = w->frameGeometry().height() * 15.0;
    in.notesHidden = !notes;
    // Everything above and below the central widget: frame, menu bar and status bar together. A
    // status bar of 60 pixels adds 900 twips to it.
    in.chromeHeight = (w->frameGeometry().height() - w->centralWidget()->height()) * 15.0;
    const viewer::MainLayout l = viewer::ComputeMainLayout(in);
    // If the layout did not fit, the tab control would keep its old geometry and the comparison
    // below would mean nothing.
    QVERIFY(l.fits);
    QCOMPARE(w->tabMain()->geometry(), QRect(0, 0, platform::Twips::toPixelsX(l.tabMain.width),
                                             platform::Twips::toPixelsY(l.tabMain.height)));
    QVERIFY(w->tabMain()->isVisible());

    const QRect client = w->centralWidget()->geometry();
    const QRect status = w->statusBar()->geometry();
    for (int k = 0; k < viewer::ButtonCount; ++k) {
        const QRect b = w->cmdMain(k)->geometry();
        // bottom() + 1 is the first row under the tab control, and one more pixel is the gap of 15
        // twips.
        QCOMPARE(b.top(), w->tabMain()->geometry().bottom() + 2); // 15 twips under the tab control
        QVERIFY(b.right() < client.width());
        if (k > 0)
            QVERIFY(b.left() > w->cmdMain(k - 1)->geometry().right());
        // the row lies above the status bar
        QVERIFY2(client.top() + b.bottom() < status.top(), qPrintable(QString::number(k)));
    }
    // The bar, the panel and the page view are all placed relative to the tab control, so they are
    // compared with each other and with its width and height, not with the window.
    const QRect bar = w->dataBar(0)->geometry();
    const QRect panel = w->pnlPage()->geometry();
    const QRect page = w->txtholytext(0)->geometry();
    QVERIFY(bar.bottom() < w->tabMain()->height());
    QCOMPARE(panel.top(), bar.top());
    QVERIFY(panel.left() > bar.right());
    QVERIFY(panel.right() < w->tabMain()->width());
    QVERIFY(page.right() < w->tabMain()->width());
    // The page must start below the row of tabs, or its first lines would be covered.
    QVERIFY(page.top() > w->tabMain()->tabBar()->geometry().bottom());
    QVERIFY(page.bottom() < bar.top());
    if (notes)
        QCOMPARE(w->txtNote(0)->geometry().bottom() + 1, bar.top());
}

void TestFrmMain::keepsTheMinimumSize()
{
    makeStore(m_data, 0, standardPages(0));
    auto w = openWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // The geometry before the window shrinks, compared below to show that the layout left the tab
    // control alone.
    const QRect tabBefore = w->tabMain()->geometry();

    w->resize(20, 30);
    // 1000 twips are 66.7 pixels. A side of 66 pixels is 990 twips and too small, so it has to
    // grow to 67, which is 1005.
    QTRY_VERIFY(w->frameGeometry().width() * 15 >= 1000 && w->frameGeometry().height() * 15 >= 1000);
    // Allows less than one pixel above the minimum, so the window grows to the limit and no
    // further.
    QVERIFY(w->frameGeometry().width() * 15 < 1000 + 15);
    QVERIFY(w->frameGeometry().height() * 15 < 1000 + 15);
    // Too low for the tab control: it keeps its geometry and stays visible.
    QCOMPARE(w->tabMain()->geometry(), tabBefore);
    QVERIFY(w->tabMain()->isVisible());

    // Only the side that is too small grows.
    w->resize(800, 30);
    QTRY_VERIFY(w->frameGeometry().height() * 15 >= 1000);
    // The width was large enough and keeps its 800 pixels while the height is corrected.
    QCOMPARE(w->width(), 800);
}

void TestFrmMain::minimisedWindowIsLeftAlone()
{
    makeStore(m_data, 0, standardPages(0));
    auto w = openWindow();
    w->resize(600, 450);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QRect tabBefore = w->tabMain()->geometry();

    w->setWindowState(Qt::WindowMinimized);
    QVERIFY(w->isMinimized());
    // The size changes while the window is minimised, and Form_Resize() is then called directly as
    // well, so neither route may lay out the widgets.
    w->resize(900, 700);
    w->Form_Resize();
    QCOMPARE(w->tabMain()->geometry(), tabBefore);

    w->setWindowState(Qt::WindowNoState);
    QTRY_VERIFY(!w->isMinimized());
    // The layout that was held back happens once the window is restored.
    QTRY_VERIFY(w->tabMain()->geometry() != tabBefore);
    // The tab control is 8 pixels, or 120 twips, narrower than the outer window.
    QCOMPARE(w->tabMain()->width(), w->frameGeometry().width() - 8);
}

void TestFrmMain::exitAndHelpContents()
{
    makeStore(m_data, 0, standardPages(0));
    auto w = openWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(w->mnuHelp(0)->isEnabled());
    w->mnuHelp(0)->trigger();
    // The help window is looked up by its owner, so the check at the end of the test asks about
    // the same one.
    QVERIFY(platform::HelpViewer::window(w.get()) != nullptr);

    QCOMPARE(w->mnuFile(4)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    QCOMPARE(w->mnuSearch(1)->text(), u"Find P&revious"_s);
    QVERIFY(!w->mnuTool(1)->isEnabled()); // the options dialog is not there yet

    // Empties the log, so that finding Path in it later proves that the Exit command saved the
    // settings.
    platform::SettingsStore::clearLogs();
    w->mnuFile(4)->trigger();
    QVERIFY(w->unloaded());
    QVERIFY(!w->isVisible());
    QVERIFY(platform::SettingsStore::writeLog().contains(u"Path"_s));
    QVERIFY(platform::HelpViewer::window(w.get()) == nullptr); // shut-down closed the help window
}

// Supplies main() with an application object. The .moc file below has to be included because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
