/*
 * Checks the desktop side of modMain and the help viewer: the commands tied to found pages, the
 * progress window, the placing of forms and the help browser. Before each test init() fixes the
 * twips per pixel and the screen size and makes a new State, so that positions can be compared as
 * exact pixels. Commands plays the main window and hands State callbacks for its current tab,
 * buttons and actions. The found-page tests then change the tab or the found mode and read the
 * widgets back.
 */
#include "HelpViewer.h"
#include "Twips.h"
#include "frmWorking.h"
#include "modMain.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

using namespace Qt::StringLiterals;

namespace {
// Counts the events it is given.
class Receiver : public QObject
{
public:
    int delivered = 0;
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User) {
            ++delivered;
            return true;
        }
        return QObject::event(e);
    }
};

// The commands the found-page switch governs, as the main window registers them.
struct Commands {
    // Declared first because the initialisers below pass its address as parent. It owns the
    // widgets and actions, so the bare pointers need no delete.
    QWidget window;
    QTabWidget* tabMain = new QTabWidget(&window);
    std::array<QPushButton*, 6> cmdMain{};
    std::array<QAction*, 4> mnuSearch{};
    QAction* mnuTool0 = new QAction(&window);

    explicit Commands(modMain::State& state)
    {
        // One page per collection, so a tab index is also a collection number. The first page
        // added becomes current, which is why a new Commands starts on tab 0.
        for (int t = 0; t < modMain::CollectionCount; ++t)
            tabMain->addTab(new QWidget, QString::number(t));
        for (auto& b : cmdMain)
            b = new QPushButton(&window);
        for (auto& a : mnuSearch)
            a = new QAction(&window);
        // The main window's calls: cmdMain(2..4) and mnuSearch(1..3) go together. Guarded, as the
        // window's own are by its unregistering when it goes.
        modMain::FoundCommands c;
        // The callbacks hold copies of QPointers and not a pointer to this object, because State
        // may call them after it is gone. A QPointer turns null when its object dies, and
        // currentTab then gives -1.
        const QPointer<QTabWidget> tab = tabMain;
        c.currentTab = [tab] { return tab ? tab->currentIndex() : -1; };
        std::array<QPointer<QAbstractButton>, 3> buttons = {cmdMain[2], cmdMain[3], cmdMain[4]};
        std::array<QPointer<QAction>, 3> items = {mnuSearch[1], mnuSearch[2], mnuSearch[3]};
        c.enableFoundCommands = [buttons, items](bool enabled) {
            for (const auto& b : buttons)
                if (b)
                    b->setEnabled(enabled);
            for (const auto& a : items)
                if (a)
                    a->setEnabled(enabled);
        };
        const QPointer<QAction> index = mnuTool0;
        // Kept apart from enableFoundCommands because this item follows SetFoundMode() but not a
        // mere change of tab.
        c.enableMakeIndex = [index](bool enabled) {
            if (index)
                index->setEnabled(enabled);
        };
        state.RegisterFoundCommands(c);
    }
    // cmdMain(2..4) and mnuSearch(1..3), each true when enabled.
    QList<bool> foundCommands() const
    {
        return {cmdMain[2]->isEnabled(),   cmdMain[3]->isEnabled(),   cmdMain[4]->isEnabled(),
                mnuSearch[1]->isEnabled(), mnuSearch[2]->isEnabled(), mnuSearch[3]->isEnabled()};
    }
};

// The parentheses matter: they ask for six equal values, where braces would be read as a list of
// elements.
const QList<bool> AllOn(6, true);
const QList<bool> AllOff(6, false);
} // namespace

class tst_Windows : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void foundModeFollowsTheTab();
    void foundModeLeavesOtherCommandsAlone();
    void foundCommandsOutliveTheirWindow();
    void progressLetsEventsRunOnlyBelowFifty_data();
    void progressLetsEventsRunOnlyBelowFifty();
    void progressWindow();
    void progressWindowStaysUntilUnloaded();
    void centerForm_data();
    void centerForm();
    void centerFormLeavesMaximisedAlone();
    void restoreMainWindow();
    void helpWindow();

private:
    modMain::State& state() { return *m_state; }
    std::unique_ptr<modMain::State> m_state;
};

void tst_Windows::init()
{
    // 15 twips make a pixel in these tests: the progress window's 3765 twips are 3765 / 15 = 251
    // pixels.
    platform::Twips::setPerPixelForTesting(15, 15);
    modMain::SetScreenSizeForTesting(12000, 9000); // 800 by 600 pixels
    m_state = std::make_unique<modMain::State>();
}

void tst_Windows::cleanup()
{
    // The progress window is reached through free functions of modMain and not through m_state, so
    // it is unloaded on its own for the next test to begin without one.
    modMain::UnloadWorking();
    m_state.reset();
    modMain::SetScreenSizeForTesting(0, 0);
    platform::Twips::setPerPixelForTesting(0, 0);
}

void tst_Windows::foundModeFollowsTheTab()
{
    Commands c(state());
    c.tabMain->setCurrentIndex(2);
    // SetFoundMode() takes no tab: it records the mode on the one the currentTab callback names,
    // so the tab has to be chosen first.
    state().SetFoundMode(true);
    QVERIFY(state().FoundMode(2));
    QCOMPARE(c.foundCommands(), AllOn);
    QVERIFY(c.mnuTool0->isEnabled());

    // A tab without a query result: the six go off, "Make Index" keeps its state.
    c.tabMain->setCurrentIndex(5);
    // Nothing in Commands connects the tab widget to State, so the refresh is called by hand after
    // a change of tab.
    state().RefreshFoundCommands();
    QCOMPARE(c.foundCommands(), AllOff);
    QVERIFY(c.mnuTool0->isEnabled());
    QVERIFY(state().FoundMode(2));
    QVERIFY(!state().FoundMode(5));

    c.tabMain->setCurrentIndex(2);
    state().RefreshFoundCommands();
    QCOMPARE(c.foundCommands(), AllOn);

    // The reset of tab 2 turns everything off, and only tab 2's mode.
    state().setTabFoundMode(6, true);
    state().SetFoundMode(false);
    QVERIFY(!state().FoundMode(2));
    QVERIFY(state().FoundMode(6));
    QCOMPARE(c.foundCommands(), AllOff);
    QVERIFY(!c.mnuTool0->isEnabled());
    c.tabMain->setCurrentIndex(6);
    // Tab 6 still has its mode, so the six come back, yet Make Index stays off: the refresh does
    // not touch it.
    state().RefreshFoundCommands();
    QCOMPARE(c.foundCommands(), AllOn);
    QVERIFY(!c.mnuTool0->isEnabled());
}

void tst_Windows::foundModeLeavesOtherCommandsAlone()
{
    Commands c(state());
    c.cmdMain[0]->setEnabled(false);
    c.cmdMain[5]->setEnabled(false);
    c.mnuSearch[0]->setEnabled(false);
    state().SetFoundMode(true);
    state().RefreshFoundCommands();
    QVERIFY(!c.cmdMain[0]->isEnabled());
    QVERIFY(c.cmdMain[1]->isEnabled());
    QVERIFY(!c.cmdMain[5]->isEnabled());
    QVERIFY(!c.mnuSearch[0]->isEnabled());
}

void tst_Windows::foundCommandsOutliveTheirWindow()
{
    {
        // The inner block destroys the window while State keeps the callbacks. Tab 0 is current,
        // so that is where the mode is recorded.
        Commands c(state());
        state().SetFoundMode(true);
    }
    // The main window is gone; a late call must not touch what it owned.
    state().RefreshFoundCommands();
    state().SetFoundMode(false);
    QVERIFY(state().FoundMode(0)); // no current tab any more to record it on
}

void tst_Windows::progressLetsEventsRunOnlyBelowFifty_data()
{
    QTest::addColumn<int>("value");
    // 1 when the posted event has arrived by the time ShowProgress() returns, 0 when it still
    // waits. The rows 49 and 50 sit on either side of the limit.
    QTest::addColumn<int>("delivered");
    QTest::newRow("start") << 0 << 1;
    QTest::newRow("just below half") << 49 << 1;
    QTest::newRow("half") << 50 << 0;
    QTest::newRow("done") << 100 << 0;
}

void tst_Windows::progressLetsEventsRunOnlyBelowFifty()
{
    QFETCH(int, value);
    QFETCH(int, delivered);
    modMain::ShowWorking();
    Receiver receiver;
    // Posted after ShowWorking(), so that showing the window cannot deliver it and the count
    // speaks for ShowProgress() alone. Qt deletes a posted event itself, hence the new.
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    modMain::ShowProgress(u"Loading Bible"_s, value);
    QCOMPARE(receiver.delivered, delivered);
    frmWorking* w = modMain::WorkingWindow();
    QVERIFY(w);
    QCOMPARE(w->pbWorking->value(), value);
    QCOMPARE(w->lblWorking->text(), u"Loading Bible"_s);
    QCoreApplication::processEvents(); // nothing left behind for the next row
}

void tst_Windows::progressWindow()
{
    modMain::ShowWorking();
    frmWorking* w = modMain::WorkingWindow();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QVERIFY(!w->isModal());
    QCOMPARE(w->windowTitle(), u"Working..."_s);
    QCOMPARE(w->size(), QSize(251, 79)); // 3765 by 1185 twips
    QCOMPARE(w->lblWorking->text(), u"One Moment Please..."_s);
    QCOMPARE(w->lblWorking->geometry(), QRect(16, 16, 225, 25));
    QCOMPARE(w->pbWorking->geometry(), QRect(8, 56, 233, 17));
    QCOMPARE(w->pbWorking->minimum(), 0);
    QCOMPARE(w->pbWorking->maximum(), 100);
    QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(w->windowFlags() & Qt::WindowMinMaxButtonsHint));
    // Centred on the 800 by 600 screen.
    QVERIFY(qAbs(w->x() - (800 - 251) / 2) <= 1);
    // (600 - 79) / 2 is 260 in whole numbers, with half a pixel lost; the tolerance of one pixel
    // allows for rounding either way.
    QVERIFY(qAbs(w->y() - (600 - 79) / 2) <= 1);
    // The message label is read by its text; the bar needs a name of its own.
    QVERIFY(!w->pbWorking->accessibleName().isEmpty());

    modMain::UnloadWorking();
    QVERIFY(!modMain::WorkingWindow());
    // Fed without being shown, it loads again but stays hidden.
    modMain::ShowProgress(u"Index"_s, 70);
    QVERIFY(modMain::WorkingWindow());
    QVERIFY(!modMain::WorkingWindow()->isVisible());
}

void tst_Windows::progressWindowStaysUntilUnloaded()
{
    // No close box: neither Esc nor a close request takes it away while its step runs.
    modMain::ShowWorking();
    frmWorking* w = modMain::WorkingWindow();
    QVERIFY(w);
    QTest::keyClick(w, Qt::Key_Escape);
    QVERIFY(w->isVisible());
    // close() returns false when the window ignores the close event, so this checks the refusal
    // itself and not just that the window is still visible.
    QVERIFY(!w->close());
    QVERIFY(w->isVisible());
    QCOMPARE(modMain::WorkingWindow(), w);
    modMain::UnloadWorking();
    QVERIFY(!modMain::WorkingWindow());
}

void tst_Windows::centerForm_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("expected");
    // The expected place is half the space left over: (800 - 400) / 2 = 200 across and (600 - 300)
    // / 2 = 150 down. A form larger than the screen is not held at 0: (800 - 1000) / 2 = -100.
    QTest::newRow("smaller than the screen") << QSize(400, 300) << QPoint(200, 150);
    QTest::newRow("as wide as the screen") << QSize(800, 100) << QPoint(0, 250);
    QTest::newRow("larger than the screen") << QSize(1000, 800) << QPoint(-100, -100);
}

void tst_Windows::centerForm()
{
    QFETCH(QSize, size);
    QFETCH(QPoint, expected);
    QWidget form;
    form.resize(size);
    // An off-centre start that matches no expected position, so a form left unmoved fails.
    form.move(33, 44);
    modMain::CenterForm(&form);
    QCOMPARE(form.pos(), expected);
}

void tst_Windows::centerFormLeavesMaximisedAlone()
{
    QWidget form;
    form.resize(300, 200);
    form.move(33, 44);
    form.setWindowState(Qt::WindowMaximized);
    QVERIFY(form.isMaximized());
    const QPoint before = form.pos();
    modMain::CenterForm(&form);
    QCOMPARE(form.pos(), before);
}

void tst_Windows::restoreMainWindow()
{
    // Divided by 15, left 3000 gives x 200, top 1500 gives y 100, and 9000 by 6000 gives 600 by
    // 400. Multiples of 15 lose nothing in the round trip below.
    state().AppState.WindowTop = 1500;
    state().AppState.WindowLeft = 3000;
    state().AppState.WindowWidth = 9000;
    state().AppState.WindowHeight = 6000;
    QWidget mainWindow;
    modMain::RestoreMainWindow(state(), &mainWindow);
    QCOMPARE(mainWindow.pos(), QPoint(200, 100));
    QCOMPARE(mainWindow.size(), QSize(600, 400));
    // What is saved at shut-down gives the same geometry back at the next start.
    QCOMPARE(modMain::WindowTwips(&mainWindow), QRect(3000, 1500, 9000, 6000));
}

void tst_Windows::helpWindow()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(u"osearch.html"_s);
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<html><body><h1>Local help</h1></body></html>");
    // Closing writes out what is buffered, so the viewer finds the whole page on disk.
    f.close();

    QWidget mainWindow;
    QVERIFY(!platform::HelpViewer::window(&mainWindow));
    platform::HelpViewer::showContents(&mainWindow, file);
    QTextBrowser* browser = platform::HelpViewer::window(&mainWindow);
    QVERIFY(browser);
    QVERIFY(browser->isVisible());
    QCOMPARE(browser->source(), QUrl::fromLocalFile(file));
    QVERIFY(browser->toPlainText().contains(u"Local help"_s));

    // Asked again, the same window shows the page; a name that is no file gives the built-in page.
    platform::HelpViewer::showContents(&mainWindow, dir.filePath(u"missing.html"_s));
    QCOMPARE(platform::HelpViewer::window(&mainWindow), browser);
    QCOMPARE(browser->source(), platform::HelpViewer::builtInCopy());
    QVERIFY(browser->toPlainText().contains(u"Texts and licences"_s));

    platform::HelpViewer::quit(&mainWindow);
    QVERIFY(!platform::HelpViewer::window(&mainWindow));
    platform::HelpViewer::quit(&mainWindow); // nothing open: no harm
}

// Supplies main() with the QApplication that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in a .cpp and not in a header.
QTEST_MAIN(tst_Windows)
#include "tst_windows.moc"
