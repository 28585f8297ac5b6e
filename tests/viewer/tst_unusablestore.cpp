#include "Dialogs.h"
#include "TestSupport.h"
#include "frmMain.h"
#include "modMain.h"

#include <QFile>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using platform::Dialogs;
using testsupport::execSql;
using testsupport::messages;
using testsupport::standardPages;

// A store file that is there but cannot be used is never called missing: choosing its tab
// gives the reason the load found.
class TestUnusableStore : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tabOfAnUnusableStoreGivesTheReason_data();
    void tabOfAnUnusableStoreGivesTheReason();
    void unusableFirstStoreGivesTheReasonThenEnds();

private:
    void makeUnusable(const QString& path, const QString& kind);
    std::unique_ptr<testsupport::Library> m_lib;
};

void TestUnusableStore::init()
{
    m_lib = std::make_unique<testsupport::Library>();
    QVERIFY(m_lib->isValid());
}

void TestUnusableStore::cleanup()
{
    m_lib.reset();
}

void TestUnusableStore::makeUnusable(const QString& path, const QString& kind)
{
    if (kind == u"garbage"_s) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    } else if (kind == u"no pages table"_s) {
        QCOMPARE(execSql(path, "CREATE TABLE other (a)"), QString());
    } else {
        QCOMPARE(execSql(path, "CREATE TABLE holytext (holytext TEXT, \"index\" INTEGER UNIQUE)"), QString());
    }
}

void TestUnusableStore::tabOfAnUnusableStoreGivesTheReason_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("not a database") << u"garbage"_s;
    QTest::newRow("no pages table") << u"no pages table"_s;
    QTest::newRow("a column missing") << u"no note column"_s;
}

void TestUnusableStore::tabOfAnUnusableStoreGivesTheReason()
{
    QFETCH(QString, kind);
    m_lib->makeStore(0, standardPages(0), {}, {}, false);
    makeUnusable(m_lib->data() + modMain::DbFile[2], kind);
    if (QTest::currentTestFailed())
        return;

    auto w = m_lib->openWindow();
    QList<Dialogs::Asked> asked = messages();
    QCOMPARE(asked.size(), 1);
    const QString reason = asked[0].text;
    QVERIFY2(reason.contains(modMain::DbFile[2]), qPrintable(reason));
    QVERIFY(!m_lib->state().DbLoaded(2));

    Dialogs::clearAsked();
    viewer::controls(*w).tabMain()->setCurrentIndex(2);
    asked = messages();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].icon, Dialogs::Icon::Warning);
    QVERIFY2(asked[0].text.startsWith(modMain::DbFile[2] + u" ("_s + modMain::AuthorName[2] +
                                      u") cannot be used."_s),
             qPrintable(asked[0].text));
    QVERIFY2(asked[0].text.contains(reason), qPrintable(asked[0].text));
    QVERIFY2(!asked[0].text.contains(u"not found"_s) && !asked[0].text.contains(u"download"_s),
             qPrintable(asked[0].text));
    QCOMPARE(viewer::controls(*w).tabMain()->currentIndex(), 0);
    QVERIFY(!w->unloaded());

    // Asked again, the same reason.
    Dialogs::clearAsked();
    viewer::controls(*w).tabMain()->setCurrentIndex(2);
    QCOMPARE(messages().size(), 1);
    QVERIFY(messages()[0].text.contains(reason));
}

void TestUnusableStore::unusableFirstStoreGivesTheReasonThenEnds()
{
    makeUnusable(m_lib->data() + modMain::DbFile[0], u"garbage"_s);
    auto w = m_lib->openWindow();
    const QList<Dialogs::Asked> asked = messages();
    QCOMPARE(asked.size(), 3);
    QVERIFY2(asked[1].text.startsWith(modMain::DbFile[0] + u" ("_s + modMain::AuthorName[0] +
                                      u") cannot be used."_s),
             qPrintable(asked[1].text));
    QVERIFY(asked[1].text.contains(asked[0].text));
    QVERIFY(!asked[1].text.contains(u"download"_s));
    QVERIFY2(asked[2].text.startsWith(u"You MUST have Zenthar.mdb on this system."_s),
             qPrintable(asked[2].text));
    QVERIFY(w->unloaded());
}

QTEST_MAIN(TestUnusableStore)
#include "tst_unusablestore.moc"
