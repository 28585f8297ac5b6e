/*
 * Drives the main window through its buttons, menus, popup menu and keys, and checks what the user
 * would then see. A test writes a small page store into m_data, opens the window and reaches its
 * widgets through viewer::controls. Notices are not answered by hand: they are read back through
 * messages(), which clearAsked empties between steps. Openers that only record their call stand in
 * for the dialogs, and they are registered before the window opens. Rows of the _data functions
 * feed the tests of the same name, and each row gets a fresh setup.
 */
#include "Contacts.h"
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
#include "frmAbout.h"
#include "frmMain.h"
#include "frmWorking.h"
#include "modMain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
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

#include <memory>

using namespace Qt::StringLiterals;
using platform::Dialogs;
using platform::RecordStore::Page;
using testsupport::messages;
using testsupport::standardPages;

// The main window: the buttons, the menus and the popup menu.
class TestFrmMainCommands : public testsupport::MainWindowSuite
{
    Q_OBJECT
private slots:
    // Qt Test runs init before, and cleanup after, each test function and each data row, so no row
    // sees the store, window or recorded calls of another.
    void init();
    void cleanup();

    void foundPageCommands();
    void resetWithoutACurrentFoundPage();
    void studyNoteToggle();
    void exitAndHelpContents();
    void menusAndShortcuts_data();
    void menusAndShortcuts();
    void menuLettersOpenTheirMenus();
    void commandsOpenTheirWindows_data();
    void commandsOpenTheirWindows();
    void commandsWithoutTheirWindowsAreOff();
    void popupMenu();
    void popupFromTheKeyboard();
    void copy_data();
    void copy();
    void aboutBox();

private:
    // Not a slot, so Qt Test doesn't take it for a test; the tests that need the recorders call it
    // themselves.
    void registerRecorders();
    // The form and the option of each opener call, in the order of the calls.
    QList<QPair<modMain::Form, int>> m_opened;
};

void TestFrmMainCommands::init()
{
    // A failed QVERIFY in init makes Qt Test skip the test function, so no test runs on a
    // half-built setup.
    QVERIFY(setUp());
}

// Registers, for five forms, an opener that shows nothing and appends its form and option to
// m_opened. Call it before openWindow: the commands of a form without an opener are off.
void TestFrmMainCommands::registerRecorders()
{
    using modMain::Form;
    // f is captured by value because the loop variable is gone by the time a command calls the
    // opener.
    for (Form f : {Form::Query, Form::HolyTextFind, Form::Index, Form::NoteSearch, Form::Options})
        m_lib->state().registerOpener(f, [this, f](int option) { m_opened.append({f, option}); });
}

void TestFrmMainCommands::cleanup()
{
    // Emptied here because commandsOpenTheirWindows expects exactly one entry per row.
    m_opened.clear();
    tearDown();
}

// Walks a found set of two pages to both of its ends, then resets it and checks that the window
// stays on the same page but moves among all pages again.
void TestFrmMainCommands::foundPageCommands()
{
    makeStore(m_data, 0, standardPages(0));
    auto w = openWindow();
    // As a query leaves the tab: found-page mode over pages 2 and 4.
    state().SetFoundMode(true);
    // The wildcards match two of the five stored pages, so the found set is page 2, then page 4.
    viewer::controls(*w).data(0).setRecordSource(
        u"SELECT holytext,index FROM holytext WHERE holytext like \"*page 2*\" OR holytext like \"*page 4*\""_s);
    viewer::controls(*w).data(0).refresh();
    // The refresh lands on the first match. The total in the label stays 201, whatever the size of
    // the found set.
    QCOMPARE(viewer::controls(*w).pnlPage()->text(), u"Page: 2 of 201"_s);
    QVERIFY(viewer::controls(*w).cmdMain(2)->isEnabled());

    const QString noMore = u"There are no more pages containing your query."_s;
    // Page 2 is the first match, so going back gives one notice and leaves the page where it is.
    viewer::controls(*w).cmdMain(2)->click(); // before the first found page
    QCOMPARE(messages().size(), 1);
    QCOMPARE(messages()[0].text, noMore);
    QCOMPARE(messages()[0].icon, Dialogs::Icon::Information);
    QCOMPARE(viewer::controls(*w).pnlPage()->text(), u"Page: 2 of 201"_s);

    // Forgets the notice above, so that the next checks count from zero.
    Dialogs::clearAsked();
    viewer::controls(*w).mnuSearch(2)->trigger(); // "Find Next" presses cmdMain(3)
    QCOMPARE(viewer::controls(*w).pnlPage()->text(), u"Page: 4 of 201"_s);
    QVERIFY(messages().isEmpty());
    // Page 4 is the last match: the step forward gives a notice instead of moving on to page 5,
    // which is stored but not in the found set.
    viewer::controls(*w).cmdMain(3)->click();
    QCOMPARE(messages().size(), 1);
    QCOMPARE(viewer::controls(*w).pnlPage()->text(), u"Page: 4 of 201"_s);

    // Reset: the same page among all pages, the found-page commands off.
    viewer::controls(*w).cmdMain(4)->click();
    QVERIFY(!state().FoundMode(0));
    QCOMPARE(viewer::controls(*w).data(0).recordSource(), u"SELECT holytext, index FROM HOLYTEXT"_s);
    QCOMPARE(viewer::controls(*w).pnlPage()->text(), u"Page: 4 of 201"_s);
    // All five stored pages are back, not just the two matches.
    QCOMPARE(viewer::controls(*w).data(0).recordset().recordCount(), 5);
    for (int k : {2, 3, 4})
        QVERIFY(!viewer::controls(*w).cmdMain(k)->isEnabled());
    QVERIFY(!viewer::controls(*w).mnuTool(0)->isEnabled());
    // From page 4 the navigation bar now reaches page 5, which proves that the record set really
    // is the full one and stands at the right place.
    viewer::controls(*w).dataBar(0)->nextButton()->click();
    QCOMPARE(viewer::controls(*w).pnlPage()->text(), u"Page: 5 of 201"_s);
    // Null means that no override cursor is left on Qt's stack: each one set during the commands
    // was taken off again.
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

// Reset normally returns to the page that was current. Here there is none, and the reset must
// still finish: mode off, full record source, first page shown, no notice and no override cursor
// left.
void TestFrmMainCommands::resetWithoutACurrentFoundPage()
{
    makeStore(m_data, 0, standardPages(0));
    auto w = openWindow();
    // A found set that holds no page (the file changed under the query): no page to remember.
    state().SetFoundMode(true);
    // No stored page contains the word, so the refresh gives an empty record set without a current
    // record.
    viewer::controls(*w).data(0).setRecordSource(
        u"SELECT holytext,index FROM holytext WHERE holytext like \"*nowhere*\""_s);
    viewer::controls(*w).data(0).refresh();
    QVERIFY(!viewer::controls(*w).data(0).recordset().hasCurrent());

    // The steps after the first ignore that error and still run: all pages again, from the first.
    viewer::controls(*w).cmdMain(4)->click();
    QVERIFY(!state().FoundMode(0));
    QCOMPARE(viewer::controls(*w).data(0).recordSource(), u"SELECT holytext, index FROM HOLYTEXT"_s);
    QCOMPARE(viewer::controls(*w).data(0).recordset().recordCount(), 5);
    QCOMPARE(viewer::controls(*w).pnlPage()->text(), u"Page: 1 of 201"_s);
    QCOMPARE(viewer::controls(*w).txtholytext(0)->text(), u"Collection 0 page 1 "_s);
    QVERIFY(messages().isEmpty());
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

// Presses the study-note button three times and checks the caption, the NotesHidden flag, the
// focus and how the page and the note box share the room.
void TestFrmMainCommands::studyNoteToggle()
{
    makeStore(m_data, 0, standardPages(0));
    auto w = openWindow();
    w->resize(600, 450);
    w->show();
    // The window has to be active: hasFocus is false for widgets of an inactive window, and
    // isVisible is false until the window is shown.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QPushButton* toggle = viewer::controls(*w).cmdMain(5);
    QCOMPARE(toggle->text(), u"View Study &Note"_s);
    QVERIFY(w->NotesHidden);
    QVERIFY(!viewer::controls(*w).txtNote(0)->isVisible());
    // Kept to check that hiding the notes gives the page back exactly the height it had.
    const int hiddenHeight = viewer::controls(*w).txtholytext(0)->height();
    // The focus starts on the button, so that finding it in the note box later proves that the
    // toggle moved it.
    toggle->setFocus();

    toggle->click();
    QCOMPARE(toggle->text(), u"Hide Study &Note"_s);
    QVERIFY(!w->NotesHidden);
    QVERIFY(viewer::controls(*w).txtNote(0)->isVisible());
    QTRY_VERIFY(viewer::controls(*w).txtNote(0)->hasFocus()); // ready to write in
    // Layout sums are in twips, 15 to a pixel. The room is the tab control's height less 720
    // twips, and the page gets 0.73 of it. With a tab control 348 pixels high: 5220 - 720 = 4500,
    // of which 0.73 is 3285 twips or 219 pixels. One pixel either way is allowed for rounding.
    const double room = viewer::controls(*w).tabMain()->height() * 15.0 - 720;
    QVERIFY2(std::abs(viewer::controls(*w).txtholytext(0)->height() - 0.73 * room / 15) <= 1,
             qPrintable(QString::number(viewer::controls(*w).txtholytext(0)->height())));
    // QRect::bottom() is the last row inside the rectangle, so bottom() + 1 is the first row below
    // it: the note box touches the page with neither gap nor overlap.
    QCOMPARE(viewer::controls(*w).txtNote(0)->y(),
             viewer::controls(*w).txtholytext(0)->geometry().bottom() + 1);
    QCOMPARE(viewer::controls(*w).txtNote(0)->geometry().bottom() + 1,
             viewer::controls(*w).dataBar(0)->y()); // down to the navigation bar
    QCOMPARE(viewer::controls(*w).txtNote(0)->x(), viewer::controls(*w).txtholytext(0)->x());
    QCOMPARE(viewer::controls(*w).txtNote(0)->width(), viewer::controls(*w).txtholytext(0)->width());
    QVERIFY(viewer::controls(*w).dataBar(0)->isVisible());

    toggle->click();
    QCOMPARE(toggle->text(), u"View Study &Note"_s);
    QVERIFY(w->NotesHidden);
    QVERIFY(!viewer::controls(*w).txtNote(0)->isVisible());
    QCOMPARE(viewer::controls(*w).txtholytext(0)->height(), hiddenHeight);
    QVERIFY(viewer::controls(*w).txtholytext(0)->geometry().bottom() < viewer::controls(*w).dataBar(0)->y());

    // A third press shows that the toggle works again after a full round.
    toggle->click();
    QCOMPARE(toggle->text(), u"Hide Study &Note"_s);
}

// Help > Contents opens a help window for this main window, and File > Exit unloads the main
// window, writes settings and closes that help window too.
void TestFrmMainCommands::exitAndHelpContents()
{
    makeStore(m_data, 0, standardPages(0));
    auto w = openWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(viewer::controls(*w).mnuHelp(0)->isEnabled());
    viewer::controls(*w).mnuHelp(0)->trigger();
    QVERIFY(platform::HelpViewer::window(w.get()) != nullptr);

    QCOMPARE(viewer::controls(*w).mnuFile(4)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    QCOMPARE(viewer::controls(*w).mnuSearch(1)->text(), u"Find P&revious"_s);
    QVERIFY(!viewer::controls(*w).mnuTool(1)->isEnabled()); // no options dialog registered here

    // Cleared just before the exit, so that the write log holds only what shutting down writes.
    platform::SettingsStore::clearLogs();
    viewer::controls(*w).mnuFile(4)->trigger();
    QVERIFY(w->unloaded());
    QVERIFY(!w->isVisible());
    QVERIFY(platform::SettingsStore::writeLog().contains(u"Path"_s));
    QVERIFY(platform::HelpViewer::window(w.get()) == nullptr); // shut-down closed the help window
}

// One row per menu item: the menu that holds it, its index there, the caption with its & marks,
// and the shortcut.
void TestFrmMainCommands::menusAndShortcuts_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("keys");
    const auto ctrl = [](Qt::Key k) { return QKeySequence(Qt::CTRL | k); };
    // An empty sequence: such a row checks that the item has no shortcut at all.
    const QKeySequence none;
    QTest::newRow("print") << u"File"_s << 0 << u"&Print"_s << ctrl(Qt::Key_P);
    QTest::newRow("export") << u"File"_s << 2 << u"&Export to Text File"_s << none;
    QTest::newRow("exit") << u"File"_s << 4 << u"E&xit"_s << ctrl(Qt::Key_X);
    QTest::newRow("copy") << u"Edit"_s << 0 << u"&Copy"_s << ctrl(Qt::Key_C);
    QTest::newRow("query") << u"Search"_s << 0 << u"&Search (Query) for many pages"_s << ctrl(Qt::Key_S);
    QTest::newRow("find previous") << u"Search"_s << 1 << u"Find P&revious"_s << ctrl(Qt::Key_R);
    QTest::newRow("find next") << u"Search"_s << 2 << u"Find &Next"_s << ctrl(Qt::Key_N);
    QTest::newRow("show all") << u"Search"_s << 3 << u"Show &All Adjacent Pages"_s << ctrl(Qt::Key_A);
    QTest::newRow("find on page") << u"Search"_s << 5 << u"&Find text on current page only"_s << none;
    QTest::newRow("find any page") << u"Search"_s << 6 << u"&Find text on any one page"_s << ctrl(Qt::Key_F);
    QTest::newRow("notes") << u"Search"_s << 8 << u"Find text in your &notes"_s << ctrl(Qt::Key_Y);
    QTest::newRow("index") << u"Tools"_s << 0 << u"Make &Index"_s << ctrl(Qt::Key_I);
    QTest::newRow("options") << u"Tools"_s << 1 << u"&Options (Color/Size etc..)"_s << ctrl(Qt::Key_O);
    QTest::newRow("contents") << u"Help"_s << 0 << u"&Contents"_s << none;
    QTest::newRow("about") << u"Help"_s << 2 << u"&About"_s << none;
}

void TestFrmMainCommands::menusAndShortcuts()
{
    QFETCH(QString, menu);
    QFETCH(int, item);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, keys);
    makeStore(m_data, 0, standardPages(0));
    auto w = openWindow();
    // Any name other than the first four is looked up in the Help menu, so a misspelt menu name in
    // a row ends up there.
    QAction* a = menu == u"File"_s     ? viewer::controls(*w).mnuFile(item)
                 : menu == u"Edit"_s   ? viewer::controls(*w).mnuEdit(item)
                 : menu == u"Search"_s ? viewer::controls(*w).mnuSearch(item)
                 : menu == u"Tools"_s  ? viewer::controls(*w).mnuTool(item)
                                       : viewer::controls(*w).mnuHelp(item);
    QCOMPARE(a->text(), caption);
    QCOMPARE(a->shortcut(), keys);
}

// Alt and a menu's letter opens that menu at the first press: no button of the window has the
// same letter. The buttons keep theirs where no menu has it.
void TestFrmMainCommands::menuLettersOpenTheirMenus()
{
    makeStore(m_data, 0, standardPages(0));
    auto w = openWindow();
    w->show();
    w->activateWindow();
    // Alt and a letter opens a menu only in the active window, so the test waits for that before
    // it types.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    // Letters of the menus met so far, in upper case so that they compare equal to the button
    // letters below.
    QSet<QChar> menuLetters;
    for (QAction* menu : w->menuBar()->actions()) {
        if (!menu->menu())
            continue;
        // mnemonic() turns the letter after & into Alt and that key, and gives an empty sequence
        // when the text has none. key() then drops the Alt, which keyClick gets as a separate
        // modifier.
        const QKeySequence letter = QKeySequence::mnemonic(menu->text());
        QVERIFY2(!letter.isEmpty(), qPrintable(menu->text()));
        menuLetters.insert(QChar(letter[0].key()).toUpper());
        // Each round starts with the focus in the page, not in what the previous menu left behind.
        viewer::controls(*w).txtholytext(0)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), letter[0].key(), Qt::AltModifier);
        QTRY_VERIFY2(menu->menu()->isVisible(), qPrintable(menu->text()));
        // Esc closes the menu, a second Esc leaves the menu bar.
        QTest::keyClick(menu->menu(), Qt::Key_Escape);
        QTest::keyClick(w->menuBar(), Qt::Key_Escape);
        QTRY_VERIFY(!menu->menu()->isVisible());
    }
    // Runs after all menus have been gathered, so each button is held against the full set of
    // letters. A button without a letter passes.
    for (int k = 0; k < viewer::ButtonCount; ++k) {
        const QKeySequence letter = QKeySequence::mnemonic(viewer::controls(*w).cmdMain(k)->text());
        if (!letter.isEmpty())
            QVERIFY2(!menuLetters.contains(QChar(letter[0].key()).toUpper()),
                     qPrintable(viewer::controls(*w).cmdMain(k)->text()));
    }
    QCOMPARE(viewer::controls(*w).cmdMain(int(modMain::MainButton::PreviousFound))->text(),
             u"Show &Previous Found Page"_s);
    QCOMPARE(viewer::controls(*w).cmdMain(int(modMain::MainButton::NextFound))->text(),
             u"Show &Next Found Page"_s);
    QCOMPARE(viewer::controls(*w).cmdMain(int(modMain::MainButton::Reset))->text(),
             u"Show &All Adjacent Pages (Reset)"_s);
    QCOMPARE(viewer::controls(*w).cmdMain(int(modMain::MainButton::StudyNote))->text(),
             u"View Study &Note"_s);
}

void TestFrmMainCommands::commandsOpenTheirWindows_data()
{
    using modMain::Form;
    QTest::addColumn<QString>(
        "command"); // "b<k>" a button, "s<k>" a Search item, "t<k>" a Tools item, "p<k>" popup
    QTest::addColumn<int>("form");
    // For HolyTextFind the option tells the two searches apart: 0 is the current page only, 1 is
    // any page. The other forms are expected to get 0.
    QTest::addColumn<int>("option");
    QTest::newRow("Find Text button") << u"b0"_s << int(Form::HolyTextFind) << 1;
    QTest::newRow("Advanced Search button") << u"b1"_s << int(Form::Query) << 0;
    QTest::newRow("Search > query presses the button") << u"s0"_s << int(Form::Query) << 0;
    QTest::newRow("Search > find on current page") << u"s5"_s << int(Form::HolyTextFind) << 0;
    QTest::newRow("Search > find on any page") << u"s6"_s << int(Form::HolyTextFind) << 1;
    QTest::newRow("Search > notes") << u"s8"_s << int(Form::NoteSearch) << 0;
    QTest::newRow("Tools > index") << u"t0"_s << int(Form::Index) << 0;
    QTest::newRow("Tools > options") << u"t1"_s << int(Form::Options) << 0;
    QTest::newRow("popup > looks") << u"p1"_s << int(Form::Options) << 0;
    // Separators count in the popup's numbering: index 3 is one, so the query item is 4.
    QTest::newRow("popup > query") << u"p4"_s << int(Form::Query) << 0;
    QTest::newRow("popup > find on current page") << u"p6"_s << int(Form::HolyTextFind) << 0;
    QTest::newRow("popup > find on any page") << u"p7"_s << int(Form::HolyTextFind) << 1;
    QTest::newRow("popup > notes") << u"p8"_s << int(Form::NoteSearch) << 0;
}

// Presses the one command named by the row and checks that exactly one opener ran, with the right
// form and option.
void TestFrmMainCommands::commandsOpenTheirWindows()
{
    QFETCH(QString, command);
    QFETCH(int, form);
    QFETCH(int, option);
    makeStore(m_data, 0, standardPages(0));
    // Comes before openWindow, because without an opener the command would be off and the enabled
    // checks below would fail.
    registerRecorders();
    auto w = openWindow();
    state().SetFoundMode(true); // Make Index waits for found pages
    // The letter picks the kind of command and the digits its index: "s5" gives case 's' and k =
    // 5.
    const int k = command.mid(1).toInt();
    switch (command.at(0).unicode()) {
    case 'b':
        // Checked first because click() does nothing on a disabled button; the failure then points
        // at the state of the button and not at a missing opener call.
        QVERIFY(viewer::controls(*w).cmdMain(k)->isEnabled());
        viewer::controls(*w).cmdMain(k)->click();
        break;
    case 's':
        QVERIFY(viewer::controls(*w).mnuSearch(k)->isEnabled());
        viewer::controls(*w).mnuSearch(k)->trigger();
        break;
    case 't':
        QVERIFY(viewer::controls(*w).mnuTool(k)->isEnabled());
        viewer::controls(*w).mnuTool(k)->trigger();
        break;
    // Reached by the "p" rows, the items of the popup menu.
    default:
        QVERIFY(viewer::controls(*w).mnuText(k)->isEnabled());
        viewer::controls(*w).mnuText(k)->trigger();
        break;
    }
    // Exactly one: a command that reaches its form by pressing a button must not open it a second
    // time itself.
    QCOMPARE(m_opened.size(), 1);
    QCOMPARE(int(m_opened[0].first), form);
    QCOMPARE(m_opened[0].second, option);
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

// With an opener for the query form alone, the button, Search item and popup item that lead to it
// are on, and the commands of the other forms are off.
void TestFrmMainCommands::commandsWithoutTheirWindowsAreOff()
{
    makeStore(m_data, 0, standardPages(0));
    m_lib->state().registerOpener(modMain::Form::Query, [this](int o) {
        m_opened.append({modMain::Form::Query, o});
    });
    auto w = openWindow();
    QVERIFY(viewer::controls(*w).cmdMain(1)->isEnabled());
    QVERIFY(viewer::controls(*w).mnuSearch(0)->isEnabled());
    QVERIFY(viewer::controls(*w).mnuText(4)->isEnabled());
    // Nothing registered for these: they stay off rather than do nothing.
    QVERIFY(!viewer::controls(*w).cmdMain(0)->isEnabled());
    for (int k : {5, 6, 8})
        QVERIFY2(!viewer::controls(*w).mnuSearch(k)->isEnabled(), qPrintable(QString::number(k)));
    for (int k : {1, 6, 7, 8})
        QVERIFY2(!viewer::controls(*w).mnuText(k)->isEnabled(), qPrintable(QString::number(k)));
    QVERIFY(!viewer::controls(*w).mnuTool(1)->isEnabled());
}

// Checks the popup's items, that a right press opens it and a left click doesn't, and that its
// study-note item follows the caption of the button.
void TestFrmMainCommands::popupMenu()
{
    makeStore(m_data, 0, standardPages(0));
    auto w = openWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // In index order, with an empty string where a separator stands. Entry 2 is the caption before
    // the first opening; from then on it reads like the study-note button.
    const QStringList captions = {u"Copy"_s,
                                  u"Change How All Texts Look"_s,
                                  u"View/Hide Notes"_s,
                                  QString(),
                                  u"&Search (Query) for many pages"_s,
                                  QString(),
                                  u"Find text on current page only"_s,
                                  u"&Find text on any one page"_s,
                                  u"Find text in your &notes"_s};
    for (int k = 0; k < captions.size(); ++k) {
        QCOMPARE(viewer::controls(*w).mnuText(k)->isSeparator(), captions[k].isEmpty());
        QCOMPARE(viewer::controls(*w).mnuText(k)->text(), captions[k]);
    }

    // A right-button press over the page opens it, the study-note item copied from the button.
    QWidget* viewport = viewer::controls(*w).txtholytext(0)->viewport();
    // Mouse events of a scrolling text view arrive at its viewport, so the press is sent there.
    // The popup is expected on the press alone; the release follows after it has been hidden.
    QTest::mousePress(viewport, Qt::RightButton, {}, QPoint(20, 20));
    QTRY_VERIFY(viewer::controls(*w).mnuPopText()->isVisible());
    QCOMPARE(viewer::controls(*w).mnuText(2)->text(), u"View Study &Note"_s);
    viewer::controls(*w).mnuPopText()->hide();
    QTest::mouseRelease(viewport, Qt::RightButton, {}, QPoint(20, 20));

    viewer::controls(*w).mnuText(2)->trigger(); // presses the study-note button
    QVERIFY(!w->NotesHidden);
    // Opened directly this time: the caption has to be taken afresh at each opening, "Hide" now
    // that the notes are shown and "View" after the next toggle.
    w->ShowTextPopup(w->mapToGlobal(QPoint(10, 10)));
    QCOMPARE(viewer::controls(*w).mnuText(2)->text(), u"Hide Study &Note"_s);
    viewer::controls(*w).mnuPopText()->hide();
    viewer::controls(*w).cmdMain(5)->click();
    w->ShowTextPopup(w->mapToGlobal(QPoint(10, 10)));
    QCOMPARE(viewer::controls(*w).mnuText(2)->text(), u"View Study &Note"_s);
    viewer::controls(*w).mnuPopText()->hide();

    // A left press selects text as before.
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(!viewer::controls(*w).mnuPopText()->isVisible());
}

// The Menu key and Shift+F10 both open the popup while the page has the focus.
void TestFrmMainCommands::popupFromTheKeyboard()
{
    makeStore(m_data, 0, standardPages(0));
    auto w = openWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    viewer::controls(*w).txtholytext(0)->setFocus();
    QTRY_VERIFY(viewer::controls(*w).txtholytext(0)->hasFocus());
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
        QTest::keySequence(viewer::controls(*w).txtholytext(0), keys);
        QTRY_VERIFY2(viewer::controls(*w).mnuPopText()->isVisible(), qPrintable(keys.toString()));
        viewer::controls(*w).mnuPopText()->hide();
        // The focus has to be back in the page before the next key is sent, or the second round
        // would not start like the first.
        QTRY_VERIFY(viewer::controls(*w).txtholytext(0)->hasFocus());
    }
}

// The rows cover who wins when both boxes have a selection, what becomes of the selections, and
// the notice when there is nothing to copy. Edit > Copy looks at the page first and then at the
// note; the popup's Copy looks at the page alone.
void TestFrmMainCommands::copy_data()
{
    QTest::addColumn<bool>("popup");
    QTest::addColumn<int>("pageSelection"); // characters selected from position 11, 0 none
    QTest::addColumn<int>("noteSelection");
    QTest::addColumn<QString>("copied"); // "" : the message instead
    QTest::addColumn<bool>("pageCaretAtStart");
    QTest::addColumn<bool>("noteCaretAtStart");
    QTest::addColumn<QString>("ctrlCIn"); // "": the menu item; else Ctrl+C typed in "note" or "page"
    QTest::newRow("edit, page only") << false << 4 << 0 << u"page"_s << true << false << QString();
    QTest::newRow("edit, page wins over note") << false << 4 << 3 << u"page"_s << true << false << QString();
    QTest::newRow("edit, note only") << false << 0 << 3 << u"ote"_s << false << true << QString();
    QTest::newRow("edit, nothing") << false << 0 << 0 << QString() << false << false << QString();
    QTest::newRow("popup, page only, selection stays")
        << true << 4 << 0 << u"page"_s << false << false << QString();
    QTest::newRow("popup, note is not looked at")
        << true << 0 << 3 << QString() << false << false << QString();
    // Ctrl+C is Edit > Copy wherever the focus is, the note box included.
    QTest::newRow("ctrl+c in the note, page wins")
        << false << 4 << 3 << u"page"_s << true << false << u"note"_s;
    QTest::newRow("ctrl+c in the note, note only")
        << false << 0 << 3 << u"ote"_s << false << true << u"note"_s;
    QTest::newRow("ctrl+c in the note, nothing")
        << false << 0 << 0 << QString() << false << false << u"note"_s;
    QTest::newRow("ctrl+c in the page, page only")
        << false << 4 << 0 << u"page"_s << true << false << u"page"_s;
}

// Sets the selections the row asks for, copies by menu, popup or Ctrl+C, then checks the clipboard
// and the carets of both boxes.
void TestFrmMainCommands::copy()
{
    QFETCH(bool, popup);
    QFETCH(int, pageSelection);
    QFETCH(int, noteSelection);
    QFETCH(QString, copied);
    QFETCH(bool, pageCaretAtStart);
    QFETCH(bool, noteCaretAtStart);
    QFETCH(QString, ctrlCIn);
    makeStore(m_data, 0, {{1, u"Collection 0 page 1 text"_s, u"a note here"_s}});
    auto w = openWindow();
    if (!ctrlCIn.isEmpty()) {
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    // The note box must be visible before it can take the focus in the Ctrl+C rows.
    viewer::controls(*w).cmdMain(5)->click(); // notes shown
    // A known text, so that the rows with nothing to copy can prove that the clipboard was left
    // alone.
    QApplication::clipboard()->setText(u"before"_s);

    // Generic because the page and the note box are different classes that both offer textCursor
    // and setTextCursor. KeepAnchor leaves the start in place while the caret moves on; a length
    // of 0 just sets the caret and selects nothing.
    const auto select = [](auto* edit, int from, int length) {
        QTextCursor c = edit->textCursor();
        c.setPosition(from);
        c.setPosition(from + length, QTextCursor::KeepAnchor);
        edit->setTextCursor(c);
    };
    // "Collection " takes positions 0 to 10 and "0 " takes 11 and 12, so 13 to 16 is "page".
    select(viewer::controls(*w).txtholytext(0), 13, pageSelection);
    // In "a note here" position 3 is the o, so three characters give "ote".
    select(viewer::controls(*w).txtNote(0), 3, noteSelection);
    Dialogs::clearAsked();

    if (!ctrlCIn.isEmpty()) {
        // The cast gives both branches of the conditional a common type; the two boxes are
        // otherwise pointers to different classes.
        QWidget* box = ctrlCIn == u"note"_s ? static_cast<QWidget*>(viewer::controls(*w).txtNote(0))
                                            : viewer::controls(*w).txtholytext(0);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    } else if (popup) {
        viewer::controls(*w).mnuText(0)->trigger();
    } else {
        viewer::controls(*w).mnuEdit(0)->trigger();
    }

    // An empty expectation means one notice and an untouched clipboard; the caret checks below
    // don't apply to such a row.
    if (copied.isEmpty()) {
        QCOMPARE(messages().size(), 1);
        QCOMPARE(messages()[0].text, u"Please highlight some text first."_s);
        QCOMPARE(messages()[0].icon, Dialogs::Icon::Information);
        QCOMPARE(QApplication::clipboard()->text(), u"before"_s);
        return;
    }
    QVERIFY(messages().isEmpty());
    QCOMPARE(QApplication::clipboard()->text(), copied);
    const QTextCursor page = viewer::controls(*w).txtholytext(0)->textCursor();
    const QTextCursor note = viewer::controls(*w).txtNote(0)->textCursor();
    // After Edit > Copy the box copied from loses its selection and its caret goes to 0, while the
    // other box keeps what it had. In the "page wins over note" row the page caret ends at 0 and
    // the note still has its three characters selected.
    if (pageCaretAtStart) {
        QVERIFY(!page.hasSelection());
        QCOMPARE(page.position(), 0);
    } else {
        QCOMPARE(page.hasSelection(), pageSelection > 0);
    }
    if (noteCaretAtStart) {
        QVERIFY(!note.hasSelection());
        QCOMPARE(note.position(), 0);
    } else {
        QCOMPARE(note.hasSelection(), noteSelection > 0);
    }
}

// Opens Help > About and checks its size, place, colours and contact line, then the text behind
// Details, and last that Ok destroys the box.
void TestFrmMainCommands::aboutBox()
{
    makeStore(m_data, 0, standardPages(0));
    // The builder's word that the Qur'an store holds sample text.
    const QByteArray sample =
        "The Qur'\xc3\xa1n (Quran.mdb) holds SAMPLE TEXT: no quran-json file was given.\n";
    {
        // The inner block destroys the QFile, which flushes and closes it, before the window opens
        // and the marker is read.
        QFile marker(QDir(m_data).filePath(modMain::SampleTextMarker));
        // write returns the number of bytes taken, so a short write fails here and not later in
        // the text of the box.
        QVERIFY(marker.open(QIODevice::WriteOnly) && marker.write(sample) == sample.size());
    }
    auto w = openWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    viewer::controls(*w).mnuHelp(2)->trigger();
    // Found by object name among the children of the main window, so this also checks that the box
    // belongs to it.
    auto* about = w->findChild<frmAbout*>(u"frmAbout"_s);
    QVERIFY(about);
    QVERIFY(about->isVisible());
    QVERIFY(!about->isModal() || about->windowModality() == Qt::NonModal);
    QCOMPARE(about->windowTitle(), u"About"_s);
    // As wide as drawn; taller where the contact line needs a second line, so that the Ok
    // button stands below it.
    QCOMPARE(about->width(), 6165 / 15);
    // The sizes are twips over 15: 6165 / 15 = 411 pixels wide, and at least 2715 / 15 = 181
    // pixels high.
    QVERIFY(about->height() >= 2715 / 15);
    // heightForWidth is the height a wrapped text needs at that width, so the contact line is not
    // cut off.
    QVERIFY(about->lblContact()->height() >= about->lblContact()->heightForWidth(about->width()));
    QVERIFY(about->findChild<QPushButton*>(u"cmdOk"_s)->y() >= about->lblContact()->geometry().bottom());
    QVERIFY(!(about->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(about->palette().color(QPalette::Window), QColor(0, 0, 255));
    // centred on the 1024 x 768 screen
    QCOMPARE(about->frameGeometry().center().x() / 4, 512 / 4);

    QLabel* contact = about->lblContact();
    QVERIFY(contact->text().contains(viewer::Contacts::ContactAddress()));
    QVERIFY(contact->font().bold());
    QCOMPARE(contact->font().pointSizeF(), 13.5);
    QCOMPARE(contact->palette().color(QPalette::WindowText), QColor(0, 255, 255));
    // The mask leaves the horizontal part alone, so the vertical alignment may be anything.
    QCOMPARE(contact->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    QVERIFY(contact->geometry().bottom() > about->height() / 2); // at its foot

    // The picture is drawn: the middle of the box is not plain blue.
    const QImage shot = about->grab().toImage();
    QVERIFY(shot.pixelColor(about->width() / 2, about->height() / 3) != QColor(0, 0, 255));

    QCOMPARE(about->cmdOk()->text(), u"&Ok"_s);

    // After the system's own: the licences of the program and of its texts, and the sample text
    // that stands in for a source of the library in use.
    QPushButton* details = about->cmdDetails();
    QCOMPARE(details->text(), u"&Details"_s);
    QVERIFY(details->x() > about->cmdOk()->geometry().right());
    QVERIFY(details->geometry().right() < about->width());
    // Only the notice from Details may be counted below.
    platform::Dialogs::clearAsked();
    details->click();
    const QList<platform::Dialogs::Asked> asked = platform::Dialogs::asked();
    QCOMPARE(asked.size(), 1);
    const QString said = asked[0].text;
    // The sample line is trimmed because the file ends it with a newline, and the folder is
    // expected with the platform's own separators.
    for (const QString& part :
         {u"GPL-2.0-or-later"_s, u"engKJV2006eb"_s, u"public domain"_s, u"quran-json 3.1.2"_s, u"CC-BY-4.0"_s,
          u"CC BY-SA 4.0"_s, QString::fromUtf8(sample).trimmed(), QDir::toNativeSeparators(m_data)})
        QVERIFY2(said.contains(part), qPrintable(part + u" not in: "_s + said));
    // A new folder without the marker file: the details text must then say nothing of sample text.
    QTemporaryDir whole;
    QVERIFY(!frmAbout::detailsText(whole.path()).contains(u"SAMPLE TEXT"_s));

    // QPointer turns null when the box is deleted, where a plain pointer would dangle. The check
    // is retried because the deletion may wait for the event loop.
    QPointer<frmAbout> guard(about);
    about->cmdOk()->click();
    QTRY_VERIFY(guard.isNull()); // unloaded
}

// Supplies main() with a QApplication and runs the slots. The moc file is included below because
// the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestFrmMainCommands)
#include "tst_frmmaincommands.moc"
