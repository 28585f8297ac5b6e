// A termination signal (a logout, a closed terminal, Ctrl+C) ends the program within seconds from
// every state it can be in: a message or question open in a nested event loop (real message
// boxes, offscreen), a query or the index walk letting events run, the Jet question while the
// window loads. The note typed before is in its store and the settings are written, as when the
// window is closed. The signal goes through the program's own route (viewer::EndOnSignal).

#include "DataControlBar.h"
#include "Dialogs.h"
#include "EndOnSignal.h"
#include "OptionsOpeners.h"
#include "SearchOpeners.h"
#include "SettingsStore.h"
#include "TestSupport.h"
#include "frmBookmarks.h"
#include "frmHolyTextFind.h"
#include "frmMain.h"
#include "frmQuery.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using modMain::Form;
using platform::Dialogs;
using platform::RecordStore::Page;

namespace {
std::optional<QString> storedNote(const QString& store, int page)
{
    for (const Page& p : platform::RecordStore::readPages(store)) {
        if (p.index == page)
            return p.note.toString();
    }
    return std::nullopt;
}
} // namespace

class TestTermination : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void signalEndsTheProgram_data();
    void signalEndsTheProgram();
    void windowSystemGoneKeepsTheNote();

private:
    std::unique_ptr<testsupport::Library> m_lib;
};

void TestTermination::init()
{
    m_lib = std::make_unique<testsupport::Library>();
    QVERIFY(m_lib->isValid());
    search::RegisterOpeners(m_lib->state());
    options::RegisterOpeners(m_lib->state());
}

void TestTermination::cleanup()
{
    Dialogs::resumeAll();
    Dialogs::setTestMode(true);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() != u"frmMain"_s)
            w->close();
    QApplication::processEvents();
    m_lib.reset();
}

void TestTermination::signalEndsTheProgram_data()
{
    QTest::addColumn<QString>("state");
    // The signal comes while a message box holding this text is open; empty: it is pending when
    // the step begins, and the first events the step lets run deliver it.
    QTest::addColumn<QString>("openBox");
    QTest::newRow("query error message") << u"query error"_s << u"Error in Setting up Search"_s;
    QTest::newRow("query found nothing") << u"query nothing"_s << u"No pages contained the text"_s;
    QTest::newRow("query running") << u"query running"_s << QString();
    QTest::newRow("find found nothing") << u"find nothing"_s << u"No more pages found"_s;
    QTest::newRow("index walking") << u"index"_s << QString();
    QTest::newRow("bookmark question") << u"bookmark"_s << u"Delete the bookmark"_s;
    QTest::newRow("note question") << u"note"_s << u"changed by another program"_s;
    QTest::newRow("Jet question at start-up") << u"jet"_s << u"Access (Jet) database"_s;
}

void TestTermination::signalEndsTheProgram()
{
    QFETCH(QString, state);
    QFETCH(QString, openBox);
    const QString store = m_lib->makeStore(0, testsupport::standardPages(0, u"word"_s));
    if (state == u"jet"_s) {
        // A store of another collection that looks like an Access file: the load asks about it.
        QFile jet(m_lib->data() + modMain::DbFile[2]);
        QVERIFY(jet.open(QIODevice::WriteOnly));
        jet.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(4096, '\0'));
    }
    viewer::EndOnSignal ending;
    std::unique_ptr<frmMain> w;
    if (state != u"jet"_s) {
        w = m_lib->openWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        viewer::controls(*w).cmdMain(int(modMain::MainButton::StudyNote))->click();
        QTest::keyClicks(viewer::controls(*w).txtNote(0), u"Mine"_s);
        ending.loading(w.get());
        QVERIFY(!ending.loaded());
        if (state == u"bookmark"_s)
            w->AddBookmark();
        if (state == u"note"_s)
            QCOMPARE(testsupport::execSql(store, "UPDATE holytext SET note = 'Theirs' WHERE \"index\" = 1"),
                     QString());
    }
    // Real message boxes from here on.
    Dialogs::setTestMode(false);

    const std::function<void()> step = [&] {
        if (state == u"jet"_s) {
            modMain::LoadSettings(m_lib->state());
            m_lib->state().AppState.DataPath = m_lib->data();
            w = std::make_unique<frmMain>(m_lib->state());
            ending.loading(w.get());
            w->Form_Load();
            if (!w->unloaded() && !ending.loaded())
                w->show();
        } else if (state.startsWith(u"query"_s)) {
            frmQuery* q = frmQuery::Open(m_lib->state());
            q->txtQuery(0)->setText(state == u"query error"_s     ? u"["_s
                                    : state == u"query nothing"_s ? u"qqqzzz"_s
                                                                  : u"word"_s);
            q->cmdQuery(frmQuery::OK)->click();
        } else if (state == u"find nothing"_s) {
            frmHolyTextFind* f = frmHolyTextFind::Open(m_lib->state(), 1);
            f->txtHolytextFind()->setText(u"qqqzzz"_s);
            f->cmdHolyTextFind(frmHolyTextFind::Find)->click();
        } else if (state == u"index"_s) {
            testsupport::openAsUser(*w, *m_lib, u"frmIndex"_s);
        } else if (state == u"bookmark"_s) {
            viewer::controls(*w).mnuOrganizeBookmarks()->trigger();
            frmBookmarks* b = frmBookmarks::instance();
            b->lstBookmarks()->setCurrentRow(0);
            b->cmdBookmarks(frmBookmarks::Delete)->click();
        } else if (state == u"note"_s) {
            viewer::controls(*w).dataBar(0)->nextButton()->click();
        }
    };

    bool raised = false;
    bool hung = false;
    QString seen;
    QTimer watch;
    watch.setInterval(10);
    connect(&watch, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (raised || !box || !box->isVisible() || openBox.isEmpty())
            return;
        seen += box->text() + u'\n';
        if (box->text().contains(openBox)) {
            raised = true;
            std::raise(SIGTERM);
        }
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, this, [&] {
        hung = true;
        Dialogs::endAll();
        QCoreApplication::exit(1);
    });
    QTimer::singleShot(0, this, [&] {
        if (openBox.isEmpty()) {
            raised = true;
            std::raise(SIGTERM);
        }
        step();
    });
    watch.start();
    watchdog.start(10000);
    QElapsedTimer took;
    took.start();
    QCoreApplication::exec();
    const qint64 ms = took.elapsed();

    QVERIFY2(raised, qPrintable(u"no box was seen for the signal; boxes: "_s + seen));
    QVERIFY2(!hung, qPrintable(u"still running after 10 s; boxes: "_s + seen));
    QVERIFY2(ms < 5000, qPrintable(QString::number(ms)));
    QVERIFY(w && w->unloaded());
    QVERIFY(!QApplication::activeModalWidget());
    if (state != u"jet"_s) {
        const QString note = storedNote(store, 1).value_or(QString());
        QVERIFY2(note.contains(u"Mine"_s), qPrintable(note));
    }
    QVERIFY(!platform::SettingsStore::read(u"NoteHeight"_s, {}).isEmpty());
    QCOMPARE(platform::SettingsStore::read(u"Path"_s, {}), m_lib->data());
}

namespace {
constexpr char ChildVariable[] = "OSEARCH_TEST_GONE_AFTER_TYPING";

// The program as app/main.cpp runs it, a note typed, then the end Qt's X11 connection makes
// when the X server goes away: exit(1), with no unload. Prints the store's path first.
int typeAndLoseTheWindowSystem(int argc, char** argv)
{
    QApplication app(argc, argv);
    auto lib = new testsupport::Library; // left as it is by exit(), as the program's own state
    search::RegisterOpeners(lib->state());
    const QString store = lib->makeStore(0, testsupport::standardPages(0));
    std::printf("store: %s\n", store.toLocal8Bit().constData());
    std::fflush(stdout);
    auto ending = new viewer::EndOnSignal;
    std::unique_ptr<frmMain> w = lib->openWindow();
    ending->loading(w.get());
    if (ending->loaded())
        return 3;
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        return 4;
    viewer::controls(*w).cmdMain(int(modMain::MainButton::StudyNote))->click();
    QTest::keyClicks(viewer::controls(*w).txtNote(0), u"typed just before the X server went"_s);
    w.release();
    std::exit(1);
}
} // namespace

void TestTermination::windowSystemGoneKeepsTheNote()
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ChildVariable), u"1"_s);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(p.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    QCOMPARE(p.exitCode(), 1);
    const qsizetype at = out.indexOf(u"store: "_s);
    QVERIFY2(at >= 0, qPrintable(out));
    const QString store = out.mid(at + 7).section(u'\n', 0, 0);
    const QString note = storedNote(store, 1).value_or(QString());
    QDir(QFileInfo(QFileInfo(store).absolutePath()).absolutePath())
        .removeRecursively(); // the child's library
    QCOMPARE(note, u"typed just before the X server went"_s);
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(ChildVariable))
        return typeAndLoseTheWindowSystem(argc, argv);
    QApplication app(argc, argv);
    TestTermination suite;
    return QTest::qExec(&suite, argc, argv);
}
#include "tst_termination.moc"
