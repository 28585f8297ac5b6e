/*
 * Drives a real main window over small page stores written to test folders, then checks what the
 * user would see and what ends up on disk. A typical test writes its stores with makeStore, opens
 * the window with openWindow, acts through viewer::controls, and reads the dialogs raised from
 * messages(). Stores have to be in place before the window opens, because binding happens during
 * the load. The dialog record and the settings log are shared state, so a test that counts later
 * entries clears them first. Several tests also check that no override cursor is left behind.
 */
#include "DataControl.h"
#include "DataControlBar.h"
#include "Dialogs.h"
#include "HelpViewer.h"
#include "Layout.h"
#include "RecordStore.h"
#include "RichTextView.h"
#include "SettingsStore.h"
#include "TestSupport.h"
#include "Twips.h"
#include "frmMain.h"
#include "frmWorking.h"
#include "modMain.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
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
using testsupport::execSql;
using testsupport::messages;
using testsupport::standardPages;

namespace {

// Returns only the start of the message, up to where the first address would follow, so callers
// compare it with startsWith and never with the whole text.
QString missingText(int t)
{
    // Built here piece by piece as the user sees it, apart from the addresses.
    return modMain::DbFile[t] + u" ("_s + modMain::AuthorName[t] + u") database not found.\n\n"_s +
           u"You can download it for FREE, (Yes, FREE) from "_s;
}

// A file that cannot be opened gives an empty array, the same result as an empty file. A caller
// comparing contents therefore has to know that the file exists; jetStoreOffered checks its copy
// first.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The main window: binding the stores, the page caption, the study notes and the tab change.
class TestFrmMainStores : public testsupport::MainWindowSuite
{
    Q_OBJECT
private slots:
    // Qt Test finds these slots by name. It runs init and cleanup around each test function, and
    // around each data row of a test that has them, so rows do not share a window.
    void init();
    void cleanup();

    void loadSequence();
    void controlsNamedAndReachable();
    // Qt Test pairs a slot ending in _data with the test of the same name, and calls that test
    // once for each row. The column names and types here must match the QFETCH lines in the test.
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
    void readAheadFollowsWhatIsShownAndSearched();
};

// The check matters: when init fails, Qt Test does not go on to the test function, so no test runs
// on a half-prepared set of folders.
void TestFrmMainStores::init()
{
    QVERIFY(setUp());
}

void TestFrmMainStores::cleanup()
{
    tearDown();
}

// Goes through the load by hand instead of using openWindow, because the progress bar has to be
// watched before Form_Load starts. The working window must exist by then, so ShowWorking comes
// first.
void TestFrmMainStores::loadSequence()
{
    makeStore(m_data, 0, standardPages(0));
    modMain::LoadSettings(state());
    // Set after LoadSettings, so that the test's own folder stands whatever the settings supplied.
    state().AppState.DataPath = m_data;
    Dialogs::clearAsked();

    // Each step as the progress bar moves: the message of the step before, and the window's state.
    struct Step {
        // The new position of the bar. QProgressBar emits valueChanged only when the value differs
        // from the last one, so setting the same value twice would add one step, not two.
        int value;
        QString previousMessage;
        bool mainLoading;
        bool tabHidden;
    };
    QList<Step> steps;
    frmMain w(state());
    modMain::ShowWorking();
    frmWorking* working = modMain::WorkingWindow();
    QVERIFY(working);
    // Sender and receiver live in the same thread, so the lambda runs inside the call that moves
    // the bar. It therefore sees the window in the middle of Form_Load, before the label is given
    // the text of the new step.
    connect(working->pbWorking, &QProgressBar::valueChanged, this, [&](int value) {
        steps.append(
            {value, working->lblWorking->text(), w.MainLoading, viewer::controls(w).tabMain()->isHidden()});
    });
    w.Form_Load();

    const QList<int> values = {30, 65, 70, 80, 85, 95};
    // Within this test the name hides the messages() function used elsewhere for the dialogs.
    // Entry k is the text belonging to values[k], and it is seen one step later: when the bar
    // reaches 65 the label still reads "Assigning Settings".
    const QStringList messages = {u"Assigning Settings"_s, u"Loading Databases"_s,  u"Assigning Values"_s,
                                  u"Creating Screen"_s,    u"Data Control Inits"_s, u"Coloring Text"_s};
    // Checked before the loop, which indexes both lists by the number of steps recorded.
    QCOMPARE(steps.size(), values.size());
    for (int k = 0; k < steps.size(); ++k) {
        QCOMPARE(steps[k].value, values[k]);
        if (k > 0)
            QCOMPARE(steps[k].previousMessage, messages[k - 1]);
        // True for k = 0 to 3, which are the values 30, 65, 70 and 80; by 85 the flag is off and
        // the tab control is no longer hidden.
        QCOMPARE(steps[k].mainLoading, k <= 3); // cleared within the "Creating Screen" step
        QCOMPARE(steps[k].tabHidden, k <= 3);   // shown by the first layout
    }
    QVERIFY(modMain::WorkingWindow() == nullptr); // unloaded at the end
    QVERIFY(w.NotesHidden);
    QVERIFY(state().DbLoaded(0));
    QCOMPARE(w.windowTitle(), u"Orvani Search for Windows 95"_s);
    // Each pointer set during the load must have been taken back, since Qt keeps override cursors
    // on a stack and one left over would stay for the whole application.
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

// Finds the controls by object name, as a script or an assistive tool would, then checks that each
// has an accessible name and can be reached with the Tab key.
void TestFrmMainStores::controlsNamedAndReachable()
{
    makeStore(m_data, 0, standardPages(0));
    auto w = openWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));

    QStringList names = {u"tabMain"_s, u"txtholytext_0"_s, u"pnlPage"_s};
    for (int k = 0; k < viewer::ButtonCount; ++k)
        names << u"cmdMain_%1"_s.arg(k);
    for (const QString& name : names) {
        auto* c = w->findChild<QWidget*>(name);
        QVERIFY2(c, qPrintable(name));
        // A name of its own or, for a label, the text it shows.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
        QVERIFY2(a && !a->text(QAccessible::Name).isEmpty(), qPrintable(name));
        // Tests the one bit, not the whole value, so Qt::StrongFocus, which combines tab and click
        // focus, passes as well.
        QVERIFY2(c->focusPolicy() & Qt::TabFocus, qPrintable(name));
    }
    QCOMPARE(viewer::controls(*w).txtholytext(6)->accessibleName(), u"The Bible page"_s);
    QCOMPARE(viewer::controls(*w).txtNote(6)->accessibleName(), u"The Bible study note"_s);
    QCOMPARE(viewer::controls(*w).txtNote(6)->objectName(), u"txtNote_6"_s);
    QCOMPARE(viewer::controls(*w).cmdMain(4)->accessibleName(), u"Show All Adjacent Pages (Reset)"_s);
    QCOMPARE(viewer::controls(*w).statMain()->objectName(), u"statMain"_s);
    QCOMPARE(w->findChild<QAction*>(u"mnuSearch_1"_s), viewer::controls(*w).mnuSearch(1));
    for (QToolButton* b :
         {viewer::controls(*w).dataBar(0)->firstButton(), viewer::controls(*w).dataBar(0)->previousButton(),
          viewer::controls(*w).dataBar(0)->nextButton(), viewer::controls(*w).dataBar(0)->lastButton()})
        QVERIFY(b->focusPolicy() & Qt::TabFocus);

    // Tab moves the focus from the page view on through the navigation bar.
    viewer::controls(*w).txtholytext(0)->setFocus();
    // Focus arrives through the event loop once the window is active, so the check is retried
    // instead of made once.
    QTRY_VERIFY(viewer::controls(*w).txtholytext(0)->hasFocus());
    // The key goes to whichever widget holds the focus, as a real key press would, so the step
    // tests the tab order itself.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), viewer::controls(*w).dataBar(0)->firstButton());
}

// The rows set the search order: current folder, then data folder, then fixed folder. Each row
// drops the winner of the row before, so every place gets its turn as the first one holding a
// store.
void TestFrmMainStores::bindsFromTheFirstPlaceFound_data()
{
    QTest::addColumn<QStringList>("folders"); // where a store of collection 1 lies: current, data, fixed
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("boundFrom");

    QTest::newRow("current folder wins over the data folder")
        << QStringList{u"current"_s, u"data"_s, u"fixed"_s} << QString() << u"current"_s;
    QTest::newRow("data folder wins over the fixed folder")
        << QStringList{u"data"_s, u"fixed"_s} << QString() << u"data"_s;
    QTest::newRow("fixed folder alone") << QStringList{u"fixed"_s} << QString() << u"fixed"_s;
    // Matters on file systems that tell upper and lower case apart, where a lookup by the exact
    // name would miss this file.
    QTest::newRow("name in another letter case") << QStringList{u"data"_s} << u"QUORVALE.MDB"_s << u"data"_s;
}

// Writes the same collection to several folders and finds out from the page text which copy was
// opened.
void TestFrmMainStores::bindsFromTheFirstPlaceFound()
{
    QFETCH(QStringList, folders);
    QFETCH(QString, fileName);
    QFETCH(QString, boundFrom);

    makeStore(m_data, 0, standardPages(0));
    const QMap<QString, QString> folderOf{
        {u"current"_s, m_current}, {u"data"_s, m_data}, {u"fixed"_s, m_fixed}};
    QString expectedPath;
    for (const QString& f : folders) {
        // The folder's key is passed on to the page texts as a marker. With "data" as the winner
        // the first page reads "Collection 1 page 1 data", so a wrong choice shows in the text as
        // well as in the path.
        const QString path = makeStore(folderOf[f], 1, standardPages(1, f), fileName);
        if (f == boundFrom)
            expectedPath = QFileInfo(path).absoluteFilePath();
    }

    auto w = openWindow();
    QVERIFY(!w->unloaded());
    QVERIFY(state().DbLoaded(1));
    // The page store and the note store must name the same file; notes bound to another copy would
    // be saved beside the wrong pages.
    QCOMPARE(viewer::controls(*w).data(1).databaseName(), expectedPath);
    QCOMPARE(viewer::controls(*w).note(1).databaseName(), expectedPath);
    QVERIFY(viewer::controls(*w).note(1).isOpen());
    QCOMPARE(viewer::controls(*w).txtholytext(1)->text(), u"Collection 1 page 1 "_s + boundFrom);
    QVERIFY(messages().isEmpty());

    // The note store of that file follows the page store.
    viewer::controls(*w).data(1).recordset().findFirst(u"index = 4"_s);
    QCOMPARE(viewer::controls(*w).note(1).recordset().field(u"index"_s).toInt(), 4);
}

// A missing store other than the first does not stop the program. Its controls stay hidden and
// disabled, and choosing its tab gives a message and leads back to the tab shown before.
void TestFrmMainStores::missingStoreOfAnotherCollection()
{
    makeStore(m_data, 0, standardPages(0));
    makeStore(m_data, 1, standardPages(1));
    auto w = openWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(messages().isEmpty()); // reported only when its tab is chosen

    QVERIFY(!state().DbLoaded(3));
    QVERIFY(!viewer::controls(*w).txtholytext(3)->isVisible());
    QVERIFY(!viewer::controls(*w).txtholytext(3)->isEnabled());
    QVERIFY(!viewer::controls(*w).txtNote(3)->isVisible());
    QVERIFY(!viewer::controls(*w).txtNote(3)->isEnabled());
    QVERIFY(viewer::controls(*w).note(3).databaseName().isEmpty());

    viewer::controls(*w).tabMain()->setCurrentIndex(3);
    const QList<Dialogs::Asked> asked = messages();
    QCOMPARE(asked.size(), 1);
    // The text is checked in three pieces, start, middle and end, which leaves out the addresses
    // standing between them.
    QVERIFY2(asked[0].text.startsWith(missingText(3)), qPrintable(asked[0].text));
    QVERIFY(asked[0].text.contains(
        u"\nOnce you have downloaded it, unzip the file into the Search directory: \n"_s + m_data +
        u"\n\nYou can also order a disk that will add this database for you "
        "automatically from "_s));
    QVERIFY(asked[0].text.endsWith(u" for $5."_s));
    QCOMPARE(asked[0].icon, Dialogs::Icon::Warning);
    QCOMPARE(asked[0].buttons, Dialogs::Buttons::Ok);

    QCOMPARE(viewer::controls(*w).tabMain()->currentIndex(), 0);
    QVERIFY(viewer::controls(*w).txtholytext(0)->isVisible());
    QVERIFY(!viewer::controls(*w).txtholytext(3)->isVisible());
    QVERIFY(viewer::controls(*w).dataBar(0)->isVisible());
    // After a load the status bar reads "Orvani Search", as tabChangeSteps shows. The description
    // of tab 0 here means that the way back went through the steps of a tab change and did not
    // merely reset the index.
    QCOMPARE(w->statMainText(), modMain::TabDescription[0]);
    QCOMPARE(viewer::controls(*w).pnlPage()->text(), u"Page: 1 of 201"_s);
    QVERIFY(!w->unloaded());
}

// The first collection is required. Its absence gives the usual download message, then a second
// one naming the data folder, and the window unloads itself during the load. The object itself
// lives on, so the test can still question it.
void TestFrmMainStores::missingStoreOfTheFirstCollection()
{
    makeStore(m_data, 1, standardPages(1));
    auto w = openWindow();

    const QList<Dialogs::Asked> asked = messages();
    QCOMPARE(asked.size(), 2);
    QVERIFY2(asked[0].text.startsWith(missingText(0)), qPrintable(asked[0].text));
    QCOMPARE(asked[1].text, u"You MUST have Zenthar.mdb on this system. Make sure it is in "_s + m_data);
    QCOMPARE(asked[1].icon, Dialogs::Icon::Warning);

    // The window unloaded: the shut-down ran and saved the settings.
    QVERIFY(w->unloaded());
    QVERIFY(!w->isVisible());
    const QStringList written = platform::SettingsStore::writeLog();
    QVERIFY2(written.contains(u"Path"_s) && written.contains(u"WindowHeight"_s),
             qPrintable(written.join(u',')));
    QCOMPARE(platform::SettingsStore::read(u"Path"_s, QString()), m_data);

    // A second unload (the window closed again) does nothing more.
    platform::SettingsStore::clearLogs();
    // The log was emptied just before, so a single setting written by a second shut-down would
    // show up here.
    w->close();
    QVERIFY(platform::SettingsStore::writeLog().isEmpty());
}

// Covers a file that is found but is not a database. Unlike a missing store, which stays silent
// until its tab is chosen, this one is reported during the load.
void TestFrmMainStores::unreadableStoreIsReportedAndMissing()
{
    makeStore(m_data, 0, standardPages(0));
    // The folder and the name are joined without a separator, so m_data has to end in one.
    QFile garbage(m_data + modMain::DbFile[2]);
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();

    auto w = openWindow();
    const QList<Dialogs::Asked> asked = messages();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].icon, Dialogs::Icon::Warning);
    QVERIFY2(asked[0].text.contains(modMain::DbFile[2]), qPrintable(asked[0].text));
    QVERIFY(!state().DbLoaded(2));
    QVERIFY(!viewer::controls(*w).data(2).isOpen());
    QVERIFY(!viewer::controls(*w).txtholytext(2)->isEnabled());

    // From then on it is unbound like a missing store, but its tab gives the reason, not a download.
    const QString reason = asked[0].text;
    Dialogs::clearAsked();
    viewer::controls(*w).tabMain()->setCurrentIndex(2);
    QCOMPARE(messages().size(), 1);
    QVERIFY(!messages()[0].text.startsWith(missingText(2)));
    QVERIFY(messages()[0].text.contains(reason));
    QCOMPARE(viewer::controls(*w).tabMain()->currentIndex(), 0);
}

void TestFrmMainStores::jetStoreOffered_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("declined") << int(Dialogs::No);
    QTest::newRow("accepted, but the file holds no pages table") << int(Dialogs::Yes);
}

// A Jet file in place of a store leads to a question whether to convert it. Both answers end the
// same way here: refused, nothing is tried; accepted, the conversion fails for want of a pages
// table. The file must come through byte for byte and with no backup beside it.
void TestFrmMainStores::jetStoreOffered()
{
    QFETCH(int, answer);
    const QString jet = QStringLiteral(OSEARCH_TESTDATA_DIR) + u"/jet/testV1997.mdb"_s;
    if (!QFile::exists(jet))
        QSKIP("the Jet test files are not there");

    makeStore(m_data, 0, standardPages(0));
    const QString path = m_data + modMain::DbFile[1];
    QVERIFY(QFile::copy(jet, path));
    // Taken before the window opens, since the load is what may touch the file.
    const QByteArray before = fileBytes(path);

    // The list holds the reply to the question, which comes up while openWindow is still running
    // the load.
    auto w = openWindow({answer});
    const QList<Dialogs::Asked> asked = messages();
    QVERIFY(!asked.isEmpty());
    QCOMPARE(asked[0].buttons, Dialogs::Buttons::YesNo);
    QVERIFY2(asked[0].text.startsWith(u"Quorvale.mdb (Quorvale) is an Access (Jet) database"_s),
             qPrintable(asked[0].text));
    if (answer == Dialogs::Yes) {
        QCOMPARE(asked.size(), 2);
        QVERIFY(asked[1].text.startsWith(u"Error in Converting Database: \n\n"_s));
        QCOMPARE(asked[1].icon, Dialogs::Icon::Warning);
    } else {
        QCOMPARE(asked.size(), 1);
    }
    // Either way nothing changed and the collection counts as missing.
    QVERIFY(!state().DbLoaded(1));
    QCOMPARE(fileBytes(path), before);
    QVERIFY(!QFile::exists(path + u".jet.bak"_s));
    QVERIFY(!viewer::controls(*w).txtholytext(1)->isEnabled());
}

// The rows fix where the study note mark begins: a note of one character gives no mark, one of two
// characters does. The three short page texts are 11 characters each, for instance "First page."
// with 5 letters, a space and 5 more characters.
void TestFrmMainStores::pageCaptionAndNote_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("noteShown");
    QTest::addColumn<int>("textLength");

    const QString mark = u"    (This page has a STUDY NOTE)"_s;
    QTest::newRow("Null note") << 1 << u"Page: 1 of 201"_s << QString() << 11;
    QTest::newRow("note of one character") << 2 << u"Page: 2 of 201"_s << u"x"_s << 11;
    QTest::newRow("note of two characters") << 3 << u"Page: 3 of 201"_s + mark << u"xy"_s << 11;
    QTest::newRow("empty note, empty page text") << 4 << u"Page: 4 of 201"_s << QString() << 0;
    // The caption shows the page's index, not its position: page 9 is the fifth of the six records
    // written, yet the caption says 9. Nor does the total of 201 come from counting records.
    QTest::newRow("Null page text after a gap") << 9 << u"Page: 9 of 201"_s + mark << u"A longer note"_s << 0;
    QTest::newRow("very long page") << 12 << u"Page: 12 of 201"_s << QString() << 200000;
}

// Moves the page store to the row's page and checks that caption, note box, page text and note
// store have all followed.
void TestFrmMainStores::pageCaptionAndNote()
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
    // Turns the placeholder text into a real SQL NULL, which differs from the empty text of page
    // 4. The column name is quoted because INDEX is an SQL keyword. An empty result from execSql
    // stands for success.
    QCOMPARE(execSql(path, "UPDATE holytext SET holytext = NULL WHERE \"index\" = 9"), QString());

    auto w = openWindow();
    QVERIFY(!w->unloaded());
    QCOMPARE(viewer::controls(*w).pnlPage()->text(), u"Page: 1 of 201"_s);

    viewer::controls(*w).data(0).recordset().findFirst(u"index = "_s + QString::number(page));
    QVERIFY(!viewer::controls(*w).data(0).recordset().noMatch());
    QCOMPARE(viewer::controls(*w).pnlPage()->text(), caption);
    QCOMPARE(viewer::controls(*w).txtNote(0)->toPlainText(), noteShown);
    QCOMPARE(viewer::controls(*w).txtholytext(0)->textLength(), textLength);
    QCOMPARE(viewer::controls(*w).note(0).recordset().field(u"index"_s).toInt(), page);
    QVERIFY(messages().isEmpty());
    QVERIFY(QApplication::overrideCursor() == nullptr); // the reposition set the pointer back

    // CheckNoteExistance writes the same caption.
    viewer::controls(*w).pnlPage()->clear();
    w->CheckNoteExistance();
    QCOMPARE(viewer::controls(*w).pnlPage()->text(), caption);
}

// Indexes 1, 2 and 7 leave a gap, so "next" and "previous" have to go by record and not by adding
// or subtracting one.
void TestFrmMainStores::navigationBarAndKeys()
{
    const std::vector<Page> pages = {
        {1, u"one"_s, QVariant()}, {2, u"two"_s, QVariant()}, {7, u"seven"_s, u"n7"_s}};
    makeStore(m_data, 0, pages);
    auto w = openWindow();
    platform::DataControlBar* bar = viewer::controls(*w).dataBar(0);
    QCOMPARE(bar->objectName(), u"data_0"_s);
    QCOMPARE(bar->captionText(), modMain::DataCaption[0]);
    QCOMPARE(bar->firstButton()->accessibleName(), u"First"_s);
    QCOMPARE(bar->lastButton()->accessibleName(), u"Last"_s);

    bar->previousButton()->click(); // already at the first page: stays there
    QCOMPARE(viewer::controls(*w).pnlPage()->text(), u"Page: 1 of 201"_s);
    bar->lastButton()->click();
    QCOMPARE(viewer::controls(*w).pnlPage()->text(), u"Page: 7 of 201    (This page has a STUDY NOTE)"_s);
    QCOMPARE(viewer::controls(*w).txtNote(0)->toPlainText(), u"n7"_s);
    bar->nextButton()->click(); // past the last page: stays on it
    QCOMPARE(viewer::controls(*w).pnlPage()->text(), u"Page: 7 of 201    (This page has a STUDY NOTE)"_s);
    QCOMPARE(viewer::controls(*w).txtholytext(0)->text(), u"seven"_s);

    // The actions are numbered 0 first, 1 previous, 2 next, 3 last. Starting from page 7 the calls
    // below visit 2, 1, 2 and 7, so each action makes a move that can be told apart.
    viewer::controls(*w).navigationAction(1)->trigger();
    QCOMPARE(viewer::controls(*w).txtholytext(0)->text(), u"two"_s);
    QCOMPARE(viewer::controls(*w).txtNote(0)->toPlainText(), QString());
    viewer::controls(*w).navigationAction(0)->trigger();
    QCOMPARE(viewer::controls(*w).txtholytext(0)->text(), u"one"_s);
    viewer::controls(*w).navigationAction(2)->trigger();
    QCOMPARE(viewer::controls(*w).txtholytext(0)->text(), u"two"_s);
    viewer::controls(*w).navigationAction(3)->trigger();
    QCOMPARE(viewer::controls(*w).txtholytext(0)->text(), u"seven"_s);
    QVERIFY(QApplication::overrideCursor() == nullptr);
    // The tooltip is compared in the platform's own spelling of the shortcut, which differs
    // between systems.
    QVERIFY(bar->firstButton()->toolTip().contains(
        viewer::controls(*w).navigationAction(0)->shortcut().toString(QKeySequence::NativeText)));
}

// Shows that a click on the navigation bar lets waiting events run first and moves the page
// afterwards, with the hourglass on meanwhile.
void TestFrmMainStores::pendingEventsRunBeforeThePageMoves()
{
    makeStore(m_data, 0, standardPages(0));
    auto w = openWindow();
    QCOMPARE(viewer::controls(*w).pnlPage()->text(), u"Page: 1 of 201"_s);

    // An event already waiting when the user asks for the next page.
    bool ran = false;
    QString captionThen;
    bool busyThen = false;
    // Queued, so it waits for the event loop instead of running at once. This test never enters
    // the loop itself, so the lambda can only run inside the click below. It writes to locals by
    // reference, which is sound because they outlive that click.
    QMetaObject::invokeMethod(
        w.get(),
        [&] {
            ran = true;
            captionThen = viewer::controls(*w).pnlPage()->text();
            busyThen =
                QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        },
        Qt::QueuedConnection);
    viewer::controls(*w).dataBar(0)->nextButton()->click();

    QVERIFY(ran);
    QCOMPARE(captionThen, u"Page: 1 of 201"_s); // it ran before the move
    QVERIFY(busyThen);                          // under the hourglass
    QCOMPARE(viewer::controls(*w).pnlPage()->text(), u"Page: 2 of 201"_s);
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

// A store with the right table but no records counts as loaded, so nothing is said until its tab
// is chosen.
void TestFrmMainStores::storeWithoutPages()
{
    makeStore(m_data, 0, standardPages(0));
    makeStore(m_data, 1, {});
    auto w = openWindow();
    QVERIFY(state().DbLoaded(1));
    QVERIFY(messages().isEmpty());

    viewer::controls(*w).tabMain()->setCurrentIndex(1);
    const QList<Dialogs::Asked> asked = messages();
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked[0].text.startsWith(u"No Current Record. Please contact "_s), qPrintable(asked[0].text));
    QVERIFY(asked[0].text.contains(u" and tell me.\n"_s));
    QCOMPARE(asked[0].icon, Dialogs::Icon::None);
    QCOMPARE(viewer::controls(*w).pnlPage()->text(), u"Page: 1 of 201"_s); // the caption keeps its text

    // Nowhere to go: the navigation bar and its keys do nothing.
    Dialogs::clearAsked();
    viewer::controls(*w).dataBar(1)->nextButton()->click();
    viewer::controls(*w).dataBar(1)->firstButton()->click();
    viewer::controls(*w).navigationAction(3)->trigger();
    QVERIFY(messages().isEmpty());
    // The tab stays chosen, unlike that of a missing store, which goes back to the tab before.
    QCOMPARE(viewer::controls(*w).tabMain()->currentIndex(), 1);
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

// Each row is one way to leave a page whose note has just been edited. They share the same
// expectation: the edit reaches the file without a separate save.
void TestFrmMainStores::noteWrittenBackOnLeaving_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("next page on the navigation bar") << u"bar"_s;
    QTest::newRow("next page by keyboard") << u"key"_s;
    QTest::newRow("page store moved by another command") << u"command"_s;
    QTest::newRow("tab change") << u"tab"_s;
    QTest::newRow("window closed") << u"close"_s;
}

// Types a note on page 1, leaves by the given route, then reads the file afresh to see what was
// stored.
void TestFrmMainStores::noteWrittenBackOnLeaving()
{
    QFETCH(QString, route);
    const QString path = makeStore(m_data, 0, standardPages(0));
    makeStore(m_data, 1, standardPages(1));
    auto w = openWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    viewer::controls(*w).cmdMain(5)->click(); // notes shown
    QVERIFY(viewer::controls(*w).txtNote(0)->isVisible());

    QTest::keyClicks(viewer::controls(*w).txtNote(0), u"My own note"_s);
    QCOMPARE(viewer::controls(*w).txtNote(0)->toPlainText(), u"My own note"_s);

    if (route == u"bar"_s)
        viewer::controls(*w).dataBar(0)->nextButton()->click();
    else if (route == u"key"_s)
        QTest::keyClick(viewer::controls(*w).txtNote(0), Qt::Key_PageDown, Qt::AltModifier);
    else if (route == u"command"_s)
        viewer::controls(*w).data(0).recordset().findFirst(u"index = 3"_s);
    else if (route == u"tab"_s)
        viewer::controls(*w).tabMain()->setCurrentIndex(1);
    else
        w->close();

    // Read from the file and not from the window, which would show the typed text even if it had
    // never been written. The list counts from 0, so at(0) is page 1.
    const std::vector<Page> stored = platform::RecordStore::readPages(path);
    QCOMPARE(stored.at(0).note.toString(), u"My own note"_s);
    // Pages 2 and 3 are where the bar, key and command routes arrive. An empty note there shows
    // that the text was saved before the move and not onto the page moved to.
    QVERIFY(stored.at(1).note.toString().isEmpty());
    QVERIFY(stored.at(2).note.toString().isEmpty());

    if (route == u"close"_s) {
        QVERIFY(w->unloaded());
        return;
    }
    // The tab route is left out because collection 0 stays on page 1, so its note box rightly
    // keeps the text.
    if (route != u"tab"_s) {
        QVERIFY(viewer::controls(*w).txtNote(0)->toPlainText().isEmpty()); // the note of the new page
        viewer::controls(*w).data(0).recordset().moveFirst();
        QCOMPARE(viewer::controls(*w).txtNote(0)->toPlainText(), u"My own note"_s);
        QCOMPARE(viewer::controls(*w).pnlPage()->text(), u"Page: 1 of 201    (This page has a STUDY NOTE)"_s);
    }
}

// A note that cannot be saved must be reported, but it does not hold the user on the page: the
// move to page 2 still goes through.
void TestFrmMainStores::failedNoteWriteIsShown()
{
    const QString path = makeStore(m_data, 0, standardPages(0));
    auto w = openWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    viewer::controls(*w).cmdMain(5)->click();
    QTest::keyClicks(viewer::controls(*w).txtNote(0), u"Lost?"_s);
    QCOMPARE(viewer::controls(*w).txtNote(0)->toPlainText(), u"Lost?"_s);

    // Another program is writing the file (reading it stays possible) while the note is written.
    sqlite3* other = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
    sqlite3_busy_timeout(other, 10000);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, where a plain BEGIN would wait for the
    // first write. The lock has to be held across the click, because that is when the note is
    // written.
    QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    viewer::controls(*w).dataBar(0)->nextButton()->click();
    QCOMPARE(viewer::controls(*w).pnlPage()->text(), u"Page: 2 of 201"_s);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    const QList<Dialogs::Asked> asked = messages();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].icon, Dialogs::Icon::Warning);
    QVERIFY2(asked[0].text.startsWith(u"Error in Saving the Study Note of The Zenthar: \n\n"_s),
             qPrintable(asked[0].text));
}

// Follows the window from tab 0 to 2, then 1, then 0, checking at each stop that status text,
// buttons, menus, views and caption belong to the new tab.
void TestFrmMainStores::tabChangeSteps()
{
    for (int i : {0, 1, 2})
        makeStore(m_data, i, standardPages(i));
    auto w = openWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(w->statMainText(), u"Orvani Search"_s);
    QVERIFY(!viewer::controls(*w).cmdMain(3)->isEnabled()); // all-pages mode after the load

    // Sets only the stored flag and leaves the screen alone. The buttons and menus enabled below
    // must therefore have been set by the tab change reading that flag.
    state().setTabFoundMode(2, true); // as a query on collection 2 leaves it
    viewer::controls(*w).tabMain()->setCurrentIndex(2);
    QCOMPARE(w->statMainText(), modMain::TabDescription[2]);
    for (int k : {2, 3, 4})
        QVERIFY2(viewer::controls(*w).cmdMain(k)->isEnabled(), qPrintable(QString::number(k)));
    for (int k : {1, 2, 3})
        QVERIFY2(viewer::controls(*w).mnuSearch(k)->isEnabled(), qPrintable(QString::number(k)));
    QVERIFY(!viewer::controls(*w).mnuTool(0)->isEnabled()); // only SetFoundMode sets it
    QVERIFY(viewer::controls(*w).txtholytext(2)->isVisible());
    QVERIFY(!viewer::controls(*w).txtholytext(0)->isVisible());
    QVERIFY(viewer::controls(*w).dataBar(2)->isVisible());
    QVERIFY(!viewer::controls(*w).dataBar(0)->isVisible());
    QCOMPARE(viewer::controls(*w).pnlPage()->text(), u"Page: 1 of 1450"_s);
    // 70 twips to the right of the navigation bar, give or take the rounding to pixels
    QVERIFY(std::abs(viewer::controls(*w).pnlPage()->x() -
                     (viewer::controls(*w).dataBar(2)->geometry().right() + 1 + 70 / 15)) <= 1);

    viewer::controls(*w).tabMain()->setCurrentIndex(1);
    QCOMPARE(w->statMainText(), modMain::TabDescription[1]);
    // Found mode is kept for each tab: collection 1 had no query, so the controls that tab 2
    // enabled are switched off again.
    for (int k : {2, 3, 4})
        QVERIFY(!viewer::controls(*w).cmdMain(k)->isEnabled());
    for (int k : {1, 2, 3})
        QVERIFY(!viewer::controls(*w).mnuSearch(k)->isEnabled());

    // With the notes shown, only the current tab's note box is visible.
    QVERIFY(!viewer::controls(*w).txtNote(1)->isVisible());
    viewer::controls(*w).cmdMain(5)->click();
    QVERIFY(viewer::controls(*w).txtNote(1)->isVisible());
    viewer::controls(*w).tabMain()->setCurrentIndex(0);
    QVERIFY(viewer::controls(*w).txtNote(0)->isVisible());
    QVERIFY(!viewer::controls(*w).txtNote(1)->isVisible());
    QVERIFY(!viewer::controls(*w).txtNote(2)->isVisible());
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestFrmMainStores::readAheadFollowsWhatIsShownAndSearched()
{
    // A tab shown has its notes read ahead, not its pages; its pages are read once the collection
    // is searched, and the query finds the same pages before they are taken up and after.
    m_lib->makeStore(0, standardPages(0), m_data, {}, true);
    auto w = openWindow();
    // Attached before the window is shown, so that a read finishing early is still counted.
    QSignalSpy notesRead(&viewer::controls(*w).note(0), &platform::DataControl::readAheadDone);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QTRY_COMPARE(notesRead.size(), 1);
    viewer::controls(*w).note(0).preparePagesInBackground();
    QVERIFY(!viewer::controls(*w).note(0).isReadingAhead()); // held already
    platform::DataControl& data = viewer::controls(*w).data(0);
    QVERIFY(!data.isReadingAhead());
    // The asterisks are Access-style wildcards. The pattern matches one page, so the record count
    // and the page number together identify the result.
    data.setRecordSource(u"SELECT holytext,index FROM holytext WHERE holytext like \"*page 3*\""_s);
    data.refresh();
    QVERIFY(data.isReadingAhead());
    // Asked while the background read is still going on, so the query has to answer correctly
    // without the prepared pages.
    QCOMPARE(data.recordset().recordCount(), 1);
    QCOMPARE(data.recordset().pageNumber(), 3);
    // Runs the event loop until the read is over. The refresh after it repeats the same query with
    // the pages at hand, and the result must not change.
    QTRY_VERIFY(!data.isReadingAhead());
    data.refresh();
    QCOMPARE(data.recordset().recordCount(), 1);
    QCOMPARE(data.recordset().pageNumber(), 3);
}

// Supplies main(), which creates the application object and runs the slots. The include after it
// is needed because a Q_OBJECT class defined in a .cpp file has its moc output compiled into that
// same file.
QTEST_MAIN(TestFrmMainStores)
#include "tst_frmmainstores.moc"
