#include "RecordStore.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {
QString program()
{
    return QStringLiteral(OSEARCH_PROGRAM);
}

// An environment with no display at all and a home of its own.
QProcessEnvironment bareEnvironment(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert(u"HOME"_s, home);
    // English, whatever the machine's own locale: the answers are read as English.
    env.insert(u"LANG"_s, u"C"_s);
    env.insert(u"LC_ALL"_s, u"C"_s);
    env.remove(u"LANGUAGE"_s);
    env.insert(u"XDG_CONFIG_HOME"_s, home + u"/config"_s);
    env.insert(u"XDG_DATA_HOME"_s, home + u"/data"_s);
    return env;
}

// True once the process has the store file open.
bool hasOpen(qint64 pid, const QString& file)
{
    const QString target = QFileInfo(file).canonicalFilePath();
    QDirIterator it(u"/proc/%1/fd"_s.arg(pid), QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        if (it.fileInfo().symLinkTarget() == target)
            return true;
    }
    return false;
}
// True once the process catches SIGTERM (it has put its own handler in).
bool catchesTermination(qint64 pid)
{
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    }
    return false;
}

QString savedSettings(const QString& home)
{
    QString saved;
    QDirIterator it(home + u"/config"_s, {u"*.conf"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            saved += QString::fromUtf8(f.readAll());
    }
    return saved;
}
} // namespace

// The program as a user starts it from a terminal or a desktop session.
class TestProgram : public QObject
{
    Q_OBJECT
private slots:
    void answersOnTheTerminalWithoutAWindow_data();
    void answersOnTheTerminalWithoutAWindow();
    void terminationSignalSavesTheSettings();
    void unknownOptionSaysSo_data();
    void unknownOptionSaysSo();
    void terminationSignalDuringStartUp_data();
    void terminationSignalDuringStartUp();
};

void TestProgram::answersOnTheTerminalWithoutAWindow_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");
    QTest::newRow("--version") << u"--version"_s << u"osearch " OSEARCH_VERSION_TEXT ""_s;
    QTest::newRow("-v") << u"-v"_s << u"osearch " OSEARCH_VERSION_TEXT ""_s;
    QTest::newRow("--help") << u"--help"_s << u"Usage: "_s;
    QTest::newRow("-h") << u"-h"_s << u"--version"_s;
    // Qt's own options are Qt's: "-reverse" is not -r -e -v....
    QTest::newRow("-reverse --help") << u"-reverse --help"_s << u"Usage: "_s;
    QTest::newRow("-stylesheet=x.qss -platform offscreen -h")
        << u"-stylesheet=x.qss -platform offscreen -h"_s << u"Usage: "_s;
}

void TestProgram::unknownOptionSaysSo_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("unknown");
    QTest::newRow("--bogus") << u"--bogus"_s << u"bogus"_s;
    QTest::newRow("-bogus") << u"-bogus"_s << u"bogus"_s;
    QTest::newRow("-reverse -x") << u"-reverse -x"_s << u"x"_s;
}

void TestProgram::unknownOptionSaysSo()
{
    // Without a display: the option is named on the terminal, before any window system.
    QFETCH(QString, options);
    QFETCH(QString, unknown);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcess p;
    p.setProcessEnvironment(bareEnvironment(home.path()));
    p.start(program(), options.split(u' '));
    QVERIFY(p.waitForFinished(20000));
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
    QVERIFY2(err.contains(u"Unknown option '%1'"_s.arg(unknown)), qPrintable(err));
    QVERIFY(!QDir(home.path() + u"/config"_s).exists());
}

void TestProgram::answersOnTheTerminalWithoutAWindow()
{
    QFETCH(QString, option);
    QFETCH(QString, expected);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcess p;
    p.setProcessEnvironment(bareEnvironment(home.path()));
    p.start(program(), option.split(u' '));
    QVERIFY(p.waitForFinished(20000));
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(p.exitCode() == 0, qPrintable(QString::fromLocal8Bit(p.readAllStandardError())));
    QVERIFY2(out.contains(expected), qPrintable(out));
    // Nothing was set up: no settings were written.
    QVERIFY(!QDir(home.path() + u"/config"_s).exists());
}

void TestProgram::terminationSignalSavesTheSettings()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // The library is the current folder: it is found there first.
    const QString library = home.path() + u"/library"_s;
    QVERIFY(QDir().mkpath(library));
    const QString store = library + u"/Zenthar.mdb"_s;
    platform::RecordStore::create(store);
    platform::RecordStore::writePages(store, {{1, u"one"_s, QVariant()}, {2, u"two"_s, QVariant()}});

    QProcess p;
    QProcessEnvironment env = bareEnvironment(home.path());
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(library);
    p.start(program(), {});
    QVERIFY(p.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(hasOpen(p.processId(), store), 20000);
    QTest::qWait(1500); // the load ends and the event loop runs

    QElapsedTimer t;
    t.start();
    p.terminate(); // SIGTERM, as a desktop logout sends it
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);

    QString saved;
    QDirIterator it(home.path() + u"/config"_s, {u"*.conf"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            saved += QString::fromUtf8(f.readAll());
    }
    QVERIFY2(saved.contains(u"WindowWidth="_s) && saved.contains(u"NoteHeight="_s), qPrintable(saved));
    QVERIFY2(saved.contains(library), qPrintable(saved));
}

void TestProgram::terminationSignalDuringStartUp_data()
{
    QTest::addColumn<bool>("library"); // else there is none: the start waits in the open dialog
    QTest::newRow("asking for the library") << false;
    QTest::newRow("loading the library") << true;
}

// SIGTERM as soon as the program can take it, while the start is still going on: it ends the
// orderly way, without a crash and without a message. Before the window exists nothing is
// written; once it has loaded, the settings are.
void TestProgram::terminationSignalDuringStartUp()
{
    QFETCH(bool, library);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // A copy of the program with no library beside it.
    const QString bin = home.path() + u"/bin"_s;
    QVERIFY(QDir().mkpath(bin));
    const QString copy = bin + u"/osearch"_s;
    QVERIFY(QFile::copy(program(), copy));
    QVERIFY(QFile::setPermissions(copy, QFile::permissions(copy) | QFile::ExeOwner));
    const QString current = home.path() + u"/current"_s;
    QVERIFY(QDir().mkpath(current));
    if (library) {
        platform::RecordStore::create(current + u"/Zenthar.mdb"_s);
        platform::RecordStore::writePages(current + u"/Zenthar.mdb"_s, {{1, u"one"_s, QVariant()}});
    }

    QProcess p;
    QProcessEnvironment env = bareEnvironment(home.path());
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(current);
    p.start(copy, {});
    QVERIFY(p.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(catchesTermination(p.processId()), 20000);
    p.terminate();
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    const QString saved = savedSettings(home.path());
    if (library)
        QVERIFY2(saved.contains(u"WindowWidth="_s) && saved.contains(current), qPrintable(saved));
    else
        QVERIFY2(saved.isEmpty(), qPrintable(saved));
}

QTEST_MAIN(TestProgram)
#include "tst_program.moc"
