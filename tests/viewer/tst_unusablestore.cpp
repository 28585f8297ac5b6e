/*
 * Puts broken files, or things that are not files, where the library expects its stores, and
 * checks what the user is told. Opening the window runs the load, which reports the reason once;
 * choosing the store's tab afterwards must repeat that reason and go back to the tab shown before.
 * The first store is the exception: without it the window unloads itself after a closing message.
 * The tests read the recorded messages in order, clearing the record between the load and the tab
 * choice.
 */
#include "Dialogs.h"
#include "TestSupport.h"
#include "frmMain.h"
#include "modMain.h"

#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTest>

#include <memory>

#include <sys/stat.h>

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
    void notAFileIsNamedNeverTakenFromElsewhere_data();
    void notAFileIsNamedNeverTakenFromElsewhere();

private:
    // Kinds are "garbage" and "no pages table"; another kind gives a pages table that lacks the
    // note column.
    void makeUnusable(const QString& path, const QString& kind);
    std::unique_ptr<testsupport::Library> m_lib;
};

void TestUnusableStore::init()
{
    // QTest calls init() before each data row as well, so a row does not share its Library object
    // with the one before.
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
        // execSql() is compared with an empty string, which here means that the statement went
        // through without an error.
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
    // The first store has to be usable here, or the window would end before a tab could be chosen.
    m_lib->makeStore(0, standardPages(0), {}, {}, false);
    makeUnusable(m_lib->data() + modMain::DbFile[2], kind);
    // A failed check inside makeUnusable() returns from that helper only, so the test has to stop
    // itself.
    if (QTest::currentTestFailed())
        return;

    auto w = m_lib->openWindow();
    QList<Dialogs::Asked> asked = messages();
    QCOMPARE(asked.size(), 1);
    // Kept from the load, to be looked for inside the message that the tab gives.
    const QString reason = asked[0].text;
    QVERIFY2(reason.contains(modMain::DbFile[2]), qPrintable(reason));
    QVERIFY(!m_lib->state().DbLoaded(2));

    Dialogs::clearAsked();
    // Changing the index in code sets off the same handling as a click on the tab.
    viewer::controls(*w).tabMain()->setCurrentIndex(2);
    asked = messages();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].icon, Dialogs::Icon::Warning);
    QVERIFY2(asked[0].text.startsWith(modMain::DbFile[2] + u" ("_s + modMain::AuthorName[2] +
                                      u") cannot be used."_s),
             qPrintable(asked[0].text));
    QVERIFY2(asked[0].text.contains(reason), qPrintable(asked[0].text));
    // Those words belong to a store that is absent; this one is there, and fetching it is not the
    // advice to give.
    QVERIFY2(!asked[0].text.contains(u"not found"_s) && !asked[0].text.contains(u"download"_s),
             qPrintable(asked[0].text));
    // The choice is refused: the first tab is current again and the window stays open.
    QCOMPARE(viewer::controls(*w).tabMain()->currentIndex(), 0);
    QVERIFY(!w->unloaded());

    // Asked again, the same reason.
    Dialogs::clearAsked();
    // This counts as a change only because the refusal put the index back to 0; a tab widget does
    // not signal a choice of the tab already current.
    viewer::controls(*w).tabMain()->setCurrentIndex(2);
    QCOMPARE(messages().size(), 1);
    QVERIFY(messages()[0].text.contains(reason));
}

void TestUnusableStore::unusableFirstStoreGivesTheReasonThenEnds()
{
    makeUnusable(m_lib->data() + modMain::DbFile[0], u"garbage"_s);
    auto w = m_lib->openWindow();
    const QList<Dialogs::Asked> asked = messages();
    // In order: the reason from the load, the statement that the store cannot be used with that
    // reason inside it, and the demand for the first store.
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

void TestUnusableStore::notAFileIsNamedNeverTakenFromElsewhere_data()
{
    QTest::addColumn<int>("collection");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // Store 0 ends the program when unusable, store 2 leaves the window open; with three kinds
    // each, that makes six rows.
    for (const int c : {0, 2}) {
        const QByteArray tag = c == 0 ? "first store, " : "another store, ";
        QTest::newRow(tag + "folder") << c << u"folder"_s << u"it is a folder, not a file"_s;
        QTest::newRow(tag + "link in a loop")
            << c << u"loop"_s << u"symbolic link that goes round in a loop"_s;
        QTest::newRow(tag + "pipe") << c << u"pipe"_s << u"not a regular file"_s;
    }
}

// A store's name in the data folder taken by something that is not a store file: the load goes
// on (a pipe would have it wait for ever), names the file and why, and never binds the store of
// that name from another library instead.
void TestUnusableStore::notAFileIsNamedNeverTakenFromElsewhere()
{
    QFETCH(int, collection);
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    // When store 0 is itself under test, its name in the data folder must stay free for the
    // obstacle made below.
    if (collection != 0)
        m_lib->makeStore(0, standardPages(0), {}, {}, false);
    // A good store after or before the bad name: that it is loaded shows the load was not stopped
    // by the obstacle.
    m_lib->makeStore(1, standardPages(1), {}, {}, false);
    // The decoy: a usable store of the same name in the other library folder, which must not be
    // bound in place of the obstacle.
    m_lib->makeStore(collection, standardPages(collection, u"elsewhere"_s), m_lib->fixed(), {}, false);
    const QString path = m_lib->data() + modMain::DbFile[collection];
    if (kind == u"folder"_s)
        QVERIFY(QDir().mkpath(path));
    else if (kind == u"loop"_s)
        QVERIFY(QFile::link(path, path));
    else
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);

    auto w = m_lib->openWindow();
    const QList<Dialogs::Asked> asked = messages();
    QVERIFY(!asked.isEmpty());
    QCOMPARE(asked[0].icon, Dialogs::Icon::Warning);
    QVERIFY2(asked[0].text.contains(QDir::toNativeSeparators(path)) && asked[0].text.contains(reason),
             qPrintable(asked[0].text));
    // Were the decoy taken, this store would count as loaded.
    QVERIFY(!m_lib->state().DbLoaded(collection));
    QVERIFY(m_lib->state().DbLoaded(1));
    // The window has ended in this case, so there is no tab left to try.
    if (collection == 0) {
        QVERIFY(w->unloaded());
        return;
    }
    Dialogs::clearAsked();
    // The tab must give the same reason as the load, in one message, and leave the window open.
    viewer::controls(*w).tabMain()->setCurrentIndex(collection);
    QCOMPARE(messages().size(), 1);
    QVERIFY2(messages()[0].text.contains(u"cannot be used"_s) && messages()[0].text.contains(reason),
             qPrintable(messages()[0].text));
    QVERIFY(!w->unloaded());
}

QTEST_MAIN(TestUnusableStore)
#include "tst_unusablestore.moc"
