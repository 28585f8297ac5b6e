// Reopen where the reader left off: the next start shows the tab and each tab's page shown at
// exit, unless the Options choice is off; a page or a store that is gone gives the system's start.

#include "DataControl.h"
#include "Dialogs.h"
#include "LastPlaces.h"
#include "LibraryFixture.h"
#include "OptionsOpeners.h"
#include "SearchOpeners.h"
#include "SettingsStore.h"
#include "TestSupport.h"
#include "frmGoTo.h"
#include "frmMain.h"
#include "frmOptions.h"
#include "modMain.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using platform::Dialogs;
using testsupport::messages;

// Each test gets its own library and main window from init(). restart() and whatIsGone() close
// that window and open another on the same library, which stands for an exit and the next start.
class TestReopen : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void reopensWhereTheReaderLeftOff();
    void theChoiceOffStartsOnTheFirstTab();
    void whatIsGone_data();
    void whatIsGone();
    void pagesText_data();
    void pagesText();

private:
    void restart();
    void goTo(const QString& typed);
    int pageOf(int t) const
    {
        return viewer::controls(*m_main).data(t).recordset().field(u"index"_s).toInt();
    }
    int tabShown() const { return viewer::controls(*m_main).tabMain()->currentIndex(); }

    // Declared before the window, so that members destroyed in reverse order let the window go
    // before its library.
    std::unique_ptr<testsupport::Library> m_lib;
    std::unique_ptr<frmMain> m_main;
};

namespace {
constexpr int Bible = modMain::BibleCollection;
constexpr int Zenthar = 0;
} // namespace

void TestReopen::init()
{
    m_lib = std::make_unique<testsupport::Library>();
    QVERIFY(m_lib->isValid());
    search::RegisterOpeners(m_lib->state());
    options::RegisterOpeners(m_lib->state());
    fixture::MakeLibrary(*m_lib);
    m_main = m_lib->openWindow();
    m_main->show();
    Dialogs::clearAsked();
}

void TestReopen::cleanup()
{
    // A Go To dialog left open, for instance by a failed test, is deleted while the window and the
    // library still stand.
    if (frmGoTo* g = frmGoTo::instance())
        delete g;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_main.reset();
    m_lib.reset();
}

void TestReopen::restart()
{
    if (frmGoTo* g = frmGoTo::instance())
        delete g;
    // The window is unloaded as at an exit before it is destroyed; the places the next window
    // reads have to be stored by then.
    m_main->Unload(true);
    m_main.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_main = m_lib->openWindow();
    m_main->show();
}

void TestReopen::goTo(const QString& typed)
{
    frmGoTo* g = frmGoTo::Open(m_lib->state());
    g->txtGoTo()->setText(typed);
    g->cmdGoTo(frmGoTo::Go)->click();
    // A failure here is recorded but returns from goTo() alone; the calling test goes on to its
    // next line.
    QVERIFY2(messages().isEmpty(), qPrintable(messages().value(0).text));
}

void TestReopen::reopensWhereTheReaderLeftOff()
{
    QVERIFY(viewer::ReopenWhereLeftOff()); // on unless turned off
    QCOMPARE(tabShown(), Zenthar);
    // With the first tab in front this moves the Zenthar. The next call names a Bible chapter and
    // also brings the Bible's tab to the front, so two tabs have a place to keep.
    goTo(u"page 40"_s);
    QCOMPARE(pageOf(Zenthar), 40);
    goTo(u"John 3"_s);
    QCOMPARE(tabShown(), Bible);
    const int john = pageOf(Bible);
    // Page 1 is where a plain start puts the Bible, so the comparison after restart() would prove
    // nothing if John 3 were there.
    QVERIFY(john > 1);

    restart();
    QVERIFY(messages().isEmpty());
    QCOMPARE(tabShown(), Bible);
    QCOMPARE(pageOf(Bible), john);
    QCOMPARE(pageOf(Zenthar), 40);
    // The page caption is the page's, the Zenthar's page is there when its tab is chosen.
    viewer::controls(*m_main).tabMain()->setCurrentIndex(Zenthar);
    QCOMPARE(pageOf(Zenthar), 40);
}

void TestReopen::theChoiceOffStartsOnTheFirstTab()
{
    // Both tabs are taken off page 1 and the Bible's is put in front, so the first tab and first
    // pages seen after restart() cannot be places that were kept.
    goTo(u"page 40"_s);
    goTo(u"John 3"_s);
    // Turned off in the Options dialog's General tab, after the system's own controls.
    frmOptions* o = frmOptions::Open(m_lib->state());
    QVERIFY(o);
    QVERIFY(o->chkReopen()->isChecked());
    QCOMPARE(o->chkReopen()->accessibleName(), u"Reopen where I left off"_s);
    o->chkReopen()->setChecked(false);
    o->cdmOption_Click(frmOptions::Ok);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!viewer::ReopenWhereLeftOff());

    restart();
    QCOMPARE(tabShown(), Zenthar);
    QCOMPARE(pageOf(Zenthar), 1);
    QCOMPARE(pageOf(Bible), 1);
}

void TestReopen::whatIsGone_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("pages");
    QTest::addColumn<int>("shownTab");
    QTest::addColumn<QList<int>>("shownPages"); // Zenthar's, the Bible's
    // Fields go by collection from 0, and the Bible is collection 6: 40 is the Zenthar's page and
    // 99999 the Bible's. The Bible has no such page, so it falls back to 1 while its tab still
    // opens.
    QTest::newRow("a page no longer there: the tab's first page")
        << Bible << u"40,,,,,,99999,"_s << Bible << QList<int>{40, 1};
    // Tab 5 has no store, so the first tab is shown and page 7 is passed over; the Bible's 3 still
    // counts.
    QTest::newRow("a store no longer there: the system's start")
        << 5 << u"40,,,,,7,3,"_s << Zenthar << QList<int>{40, 3};
    // There is no tab 77 and neither field is a number, so both pages stay at 1.
    QTest::newRow("text that is no place") << 77 << u"x,y"_s << Zenthar << QList<int>{1, 1};
}

void TestReopen::whatIsGone()
{
    QFETCH(int, tab);
    QFETCH(QString, pages);
    QFETCH(int, shownTab);
    QFETCH(QList<int>, shownPages);
    // Closed before the settings are written, since a window closing later would put its own
    // places over them.
    m_main->Unload(true);
    m_main.reset();
    // The places as a program closed on another library would have left them.
    platform::SettingsStore::write(u"LastTab"_s, QString::number(tab));
    platform::SettingsStore::write(u"LastPages"_s, pages);
    m_main = m_lib->openWindow();
    QVERIFY(messages().isEmpty());
    QCOMPARE(tabShown(), shownTab);
    QCOMPARE(pageOf(Zenthar), shownPages[0]);
    QCOMPARE(pageOf(Bible), shownPages[1]);
}

void TestReopen::pagesText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qint64>>("pages");
    QTest::newRow("every collection") << u"1,2,3,4,5,6,7,8"_s << QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8};
    QTest::newRow("gaps") << u"40,,,,,,,2800"_s << QList<qint64>{40, -1, -1, -1, -1, -1, -1, 2800};
    // 3 is kept, -4 and x each become -1, and the five missing fields are filled with -1.
    QTest::newRow("too few, a negative, words")
        << u"3,-4,x"_s << QList<qint64>{3, -1, -1, -1, -1, -1, -1, -1};
}

void TestReopen::pagesText()
{
    QFETCH(QString, text);
    QFETCH(QList<qint64>, pages);
    viewer::LastPlaces places;
    viewer::ReadLastPagesText(text, places);
    QCOMPARE(QList<qint64>(places.pages.begin(), places.pages.end()), pages);
    // Written back and read again, the same.
    viewer::LastPlaces again;
    // The text itself may differ from the one first read, since x and an empty field both mean -1;
    // the pages may not.
    viewer::ReadLastPagesText(viewer::LastPagesText(places), again);
    QCOMPARE(again.pages, places.pages);
}

QTEST_MAIN(TestReopen)
#include "tst_reopen.moc"
