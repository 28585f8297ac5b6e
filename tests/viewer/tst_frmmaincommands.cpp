#include "TestSupport.h"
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

#include <memory>

using namespace Qt::StringLiterals;
using platform::Dialogs;
using platform::RecordStore::Page;
using testsupport::messages;
using testsupport::standardPages;

// The main window: the buttons, the menus and the popup menu.
class TestFrmMainCommands : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void foundPageCommands();
    void resetWithoutACurrentFoundPage();
    void studyNoteToggle();
    void exitAndHelpContents();

private:
    std::unique_ptr<frmMain> openWindow(const QVariantList& answers = {}) { return m_lib->openWindow(answers); }
    QString makeStore(const QString& folder, int collection, const std::vector<Page>& pages,
                      const QString& fileName = {})
    {
        return m_lib->makeStore(collection, pages, folder, fileName, false);
    }

    std::unique_ptr<testsupport::Library> m_lib;
    QString m_current, m_data, m_fixed;
};

void TestFrmMainCommands::init()
{
    m_lib = std::make_unique<testsupport::Library>();
    QVERIFY(m_lib->isValid());
    m_current = m_lib->current();
    m_data = m_lib->data();
    m_fixed = m_lib->fixed();
}

void TestFrmMainCommands::cleanup()
{
    m_lib.reset();
}

void TestFrmMainCommands::foundPageCommands()
{
    makeStore(m_data, 0, standardPages(0));
    auto w = openWindow();
    // As a query leaves the tab: found-page mode over pages 2 and 4.
    modMain::SetFoundMode(true);
    w->data(0).setRecordSource(
        u"SELECT holytext,index FROM holytext WHERE holytext like \"*page 2*\" OR holytext like \"*page 4*\""_s);
    w->data(0).refresh();
    QCOMPARE(w->pnlPage()->text(), u"Page: 2 of 201"_s);
    QVERIFY(w->cmdMain(2)->isEnabled());

    const QString noMore = u"There are no more pages containing your query."_s;
    w->cmdMain(2)->click(); // before the first found page
    QCOMPARE(messages().size(), 1);
    QCOMPARE(messages()[0].text, noMore);
    QCOMPARE(messages()[0].icon, Dialogs::Icon::Information);
    QCOMPARE(w->pnlPage()->text(), u"Page: 2 of 201"_s);

    Dialogs::clearAsked();
    w->mnuSearch(2)->trigger(); // "Find Next" presses cmdMain(3)
    QCOMPARE(w->pnlPage()->text(), u"Page: 4 of 201"_s);
    QVERIFY(messages().isEmpty());
    w->cmdMain(3)->click();
    QCOMPARE(messages().size(), 1);
    QCOMPARE(w->pnlPage()->text(), u"Page: 4 of 201"_s);

    // Reset: the same page among all pages, the found-page commands off.
    w->cmdMain(4)->click();
    QVERIFY(!modMain::FoundMode[0]);
    QCOMPARE(w->data(0).recordSource(), u"SELECT holytext, index FROM HOLYTEXT"_s);
    QCOMPARE(w->pnlPage()->text(), u"Page: 4 of 201"_s);
    QCOMPARE(w->data(0).recordset().recordCount(), 5);
    for (int k : {2, 3, 4})
        QVERIFY(!w->cmdMain(k)->isEnabled());
    QVERIFY(!w->mnuTool(0)->isEnabled());
    w->dataBar(0)->nextButton()->click();
    QCOMPARE(w->pnlPage()->text(), u"Page: 5 of 201"_s);
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestFrmMainCommands::resetWithoutACurrentFoundPage()
{
    makeStore(m_data, 0, standardPages(0));
    auto w = openWindow();
    // A found set that holds no page (the file changed under the query): no page to remember.
    modMain::SetFoundMode(true);
    w->data(0).setRecordSource(u"SELECT holytext,index FROM holytext WHERE holytext like \"*nowhere*\""_s);
    w->data(0).refresh();
    QVERIFY(!w->data(0).recordset().hasCurrent());

    // The steps after the first ignore that error and still run: all pages again, from the first.
    w->cmdMain(4)->click();
    QVERIFY(!modMain::FoundMode[0]);
    QCOMPARE(w->data(0).recordSource(), u"SELECT holytext, index FROM HOLYTEXT"_s);
    QCOMPARE(w->data(0).recordset().recordCount(), 5);
    QCOMPARE(w->pnlPage()->text(), u"Page: 1 of 201"_s);
    QCOMPARE(w->txtholytext(0)->text(), u"Collection 0 page 1 "_s);
    QVERIFY(messages().isEmpty());
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestFrmMainCommands::studyNoteToggle()
{
    makeStore(m_data, 0, standardPages(0));
    auto w = openWindow();
    w->resize(600, 450);
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QPushButton* toggle = w->cmdMain(5);
    QCOMPARE(toggle->text(), u"View Study &Note"_s);
    QVERIFY(w->NotesHidden);
    QVERIFY(!w->txtNote(0)->isVisible());
    const int hiddenHeight = w->txtholytext(0)->height();
    toggle->setFocus();

    toggle->click();
    QCOMPARE(toggle->text(), u"Hide Study Note"_s);
    QVERIFY(!w->NotesHidden);
    QVERIFY(w->txtNote(0)->isVisible());
    QTRY_VERIFY(w->txtNote(0)->hasFocus()); // ready to write in
    const double room = w->tabMain()->height() * 15.0 - 720;
    QVERIFY2(std::abs(w->txtholytext(0)->height() - 0.73 * room / 15) <= 1,
             qPrintable(QString::number(w->txtholytext(0)->height())));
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

void TestFrmMainCommands::exitAndHelpContents()
{
    makeStore(m_data, 0, standardPages(0));
    auto w = openWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(w->mnuHelp(0)->isEnabled());
    w->mnuHelp(0)->trigger();
    QVERIFY(platform::HelpViewer::window(w.get()) != nullptr);

    QCOMPARE(w->mnuFile(4)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    QCOMPARE(w->mnuSearch(1)->text(), u"Find P&revious"_s);
    QVERIFY(!w->mnuTool(1)->isEnabled()); // the options dialog is not there yet

    platform::SettingsStore::clearLogs();
    w->mnuFile(4)->trigger();
    QVERIFY(w->unloaded());
    QVERIFY(!w->isVisible());
    QVERIFY(platform::SettingsStore::writeLog().contains(u"Path"_s));
    QVERIFY(platform::HelpViewer::window(w.get()) == nullptr); // shut-down closed the help window
}

QTEST_MAIN(TestFrmMainCommands)
#include "tst_frmmaincommands.moc"
