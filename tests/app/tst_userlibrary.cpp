// SPDX-License-Identifier: GPL-2.0-or-later
// The library that ships with the program, beside its executable, is a template: a user's first
// start copies it into the user's own library folder, the notes go there, and the template is
// never written. The reader is started as a process of its own from a copy of this test placed
// in a build tree or an install prefix, so that the folder beside its executable is the one the
// program finds.

#include "Dialogs.h"
#include "StoreFixture.h"
#include "frmMain.h"
#include "modMain.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace Qt::StringLiterals;
using platform::RecordStore::Page;

namespace {

constexpr char ChildVariable[] = "OSEARCH_TEST_TYPE_NOTE";

// The reader's start as app/main.cpp runs it, a note typed at the end of page 1's note, then
// the window closed. Prints the data folder, and every message that was asked.
int typeNoteAndClose(int argc, char** argv, const QString& note)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Orvani Search"_s);
    platform::Dialogs::setTestMode(true); // a message would wait for a click nobody makes
    modMain::State state;
    if (!modMain::StartUp(state))
        return 3;
    int result = 0;
    {
        frmMain main(state);
        main.Form_Load();
        if (main.unloaded())
            return 4;
        main.show();
        if (!QTest::qWaitForWindowExposed(&main))
            return 5;
        viewer::controls(main).cmdMain(int(modMain::MainButton::StudyNote))->click();
        QTest::keyClick(viewer::controls(main).txtNote(0), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(viewer::controls(main).txtNote(0), note);
        main.close();
        if (!main.unloaded())
            result = 6;
    }
    std::printf("data folder: %s\n", state.AppState.DataPath.toLocal8Bit().constData());
    for (const platform::Dialogs::Asked& a : platform::Dialogs::asked())
        std::printf("asked: %s\n", a.text.toLocal8Bit().constData());
    return result;
}

// Every file of a folder with a digest of its bytes.
QStringList digests(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        QByteArray bytes;
        if (f.open(QIODevice::ReadOnly))
            bytes = f.readAll();
        out.append(QDir(folder).relativeFilePath(path) + u' ' +
                   QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
    }
    out.sort();
    return out;
}

std::optional<QString> noteOf(const QString& store, int page)
{
    for (const Page& p : platform::RecordStore::readPages(store)) {
        if (p.index == page)
            return p.note.toString();
    }
    return std::nullopt;
}

// A build tree with a shipped library (a Zenthar store whose page 2 holds an old note, and a Bible
// store) and a copy of this test as its program; the program's path.
QString makeShippedPrefix(const QString& prefix, const QStringList& beside)
{
    const QString shipped = prefix + u"/share/osearch"_s;
    if (!QDir().mkpath(shipped) || !QDir().mkpath(prefix + u"/bin"_s))
        return {};
    for (const QString& other : beside) {
        QDir().mkpath(QFileInfo(prefix + u'/' + other).path());
        QFile f(prefix + u'/' + other);
        if (!f.open(QIODevice::WriteOnly))
            return {};
    }
    std::vector<Page> pages = testsupport::standardPages(0);
    pages[1].note = u"an old note"_s;
    testsupport::writeStore(shipped + u"/Zenthar.mdb"_s, pages, false);
    testsupport::writeStore(shipped + u"/Bible.mdb"_s, testsupport::standardPages(6), false);
    const QString program = prefix + u"/bin/osearch"_s;
    if (!QFile::copy(QCoreApplication::applicationFilePath(), program) ||
        !QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner))
        return {};
    return program;
}

// The program started in home (its HOME and XDG folders), typing note at page 1.
void startReader(QProcess& p, const QString& program, const QString& home, const QString& note)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s, home);
    env.insert(u"XDG_CONFIG_HOME"_s, home + u"/config"_s);
    env.insert(u"XDG_DATA_HOME"_s, home + u"/data"_s);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(QString::fromLatin1(ChildVariable), note);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home);
    p.start(program, {});
}

QString recoveryText(const QString& home)
{
    QFile f(home + u"/data/Orvani Search/unsaved study notes.txt"_s);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class TestUserLibrary : public QObject
{
    Q_OBJECT
private slots:
    void shippedLibraryIsNeverWritten_data();
    void shippedLibraryIsNeverWritten();
    void failedCopyNeverWritesTheTemplate();
    void twoFirstStartsMakeOneCopy();
};

void TestUserLibrary::shippedLibraryIsNeverWritten_data()
{
    QTest::addColumn<QString>("top");        // the build folder or the install prefix
    QTest::addColumn<QStringList>("beside"); // what else lies in it
    QTest::newRow("build tree") << u"build"_s << QStringList{u"CMakeCache.txt"_s, u"tests/Testing"_s};
    QTest::newRow("install prefix") << u"prefix"_s
                                    << QStringList{u"share/applications/osearch.desktop"_s,
                                                   u"share/icons/hicolor/scalable/apps/osearch.svg"_s};
}

void TestUserLibrary::shippedLibraryIsNeverWritten()
{
    QFETCH(QString, top);
    QFETCH(QStringList, beside);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString prefix = root.filePath(top);
    const QString shipped = prefix + u"/share/osearch"_s;
    QVERIFY(QDir().mkpath(shipped));
    QVERIFY(QDir().mkpath(prefix + u"/bin"_s));
    for (const QString& other : std::as_const(beside)) {
        QVERIFY(QDir().mkpath(QFileInfo(prefix + u'/' + other).path()));
        QFile f(prefix + u'/' + other);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Writable, as a build tree is, with a note typed into it before templates were kept.
    std::vector<Page> pages = testsupport::standardPages(0);
    pages[1].note = u"an old note"_s;
    testsupport::writeStore(shipped + u"/Zenthar.mdb"_s, pages, false);
    testsupport::writeStore(shipped + u"/Bible.mdb"_s, testsupport::standardPages(6), false);
    QVERIFY(QFileInfo(shipped).isWritable());
    const QStringList before = digests(shipped);

    const QString program = prefix + u"/bin/osearch"_s;
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program));
    QVERIFY(QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner));
    const QString home = root.filePath(u"home"_s);
    QVERIFY(QDir().mkpath(home));
    const QString user = home + u"/OSearch/"_s;

    const QStringList typed = {u"typed at the first start"_s, u", and at the second"_s};
    for (const QString& note : typed) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, home);
        env.insert(u"XDG_CONFIG_HOME"_s, home + u"/config"_s);
        env.insert(u"XDG_DATA_HOME"_s, home + u"/data"_s);
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(QString::fromLatin1(ChildVariable), note);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(home);
        p.start(program, {});
        QVERIFY(p.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                 qPrintable(out + QString::fromLocal8Bit(p.readAllStandardError())));
        // The user's copy is the data folder, and nobody is asked anything.
        QVERIFY2(out.contains(u"data folder: "_s + user + u'\n'), qPrintable(out));
        QVERIFY2(!out.contains(u"asked:"_s), qPrintable(out));
        QCOMPARE(digests(shipped), before);
    }
    // The second start used the copy as it was: both notes are in it, the old one too.
    QCOMPARE(noteOf(user + u"Zenthar.mdb"_s, 1), std::optional<QString>(typed.join(QString())));
    QCOMPARE(noteOf(user + u"Zenthar.mdb"_s, 2), std::optional<QString>(u"an old note"_s));
    QVERIFY(QFile::exists(user + u"Bible.mdb"_s));
    QCOMPARE(noteOf(shipped + u"/Zenthar.mdb"_s, 1), std::optional<QString>(QString()));
}

// No copy can be made (its folder's name is taken by a file): the reader says so and the note
// goes to the recovery file, never into the shipped library, so another user's first copy does
// not carry it.
void TestUserLibrary::failedCopyNeverWritesTheTemplate()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString program = makeShippedPrefix(root.filePath(u"build"_s), {u"CMakeCache.txt"_s});
    QVERIFY(!program.isEmpty());
    const QString shipped = root.filePath(u"build/share/osearch"_s);
    const QStringList before = digests(shipped);
    const QString home = root.filePath(u"alice"_s);
    QVERIFY(QDir().mkpath(home));
    {
        QFile inTheWay(home + u"/OSearch"_s);
        QVERIFY(inTheWay.open(QIODevice::WriteOnly));
    }

    QProcess p;
    startReader(p, program, home, u"alice's own note"_s);
    QVERIFY(p.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
             qPrintable(out + QString::fromLocal8Bit(p.readAllStandardError())));
    QVERIFY2(out.contains(u"asked: The Orvani library could not be copied to "_s + home + u"/OSearch/: "_s),
             qPrintable(out));
    QVERIFY2(out.contains(u"asked: Error in Saving the Study Note of The Zenthar"_s), qPrintable(out));
    QCOMPARE(digests(shipped), before);
    QVERIFY2(recoveryText(home).contains(u"alice's own note"_s), qPrintable(recoveryText(home)));

    // Bob's first start copies the library as it shipped.
    const QString bob = root.filePath(u"bob"_s);
    QVERIFY(QDir().mkpath(bob));
    QProcess second;
    startReader(second, program, bob, QString());
    QVERIFY(second.waitForFinished(60000));
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(noteOf(bob + u"/OSearch/Zenthar.mdb"_s, 1), std::optional<QString>(QString()));
}

// Two first starts at once make one copy, and both use it; the template is as it shipped.
void TestUserLibrary::twoFirstStartsMakeOneCopy()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString program = makeShippedPrefix(root.filePath(u"build"_s), {u"CMakeCache.txt"_s});
    QVERIFY(!program.isEmpty());
    const QString shipped = root.filePath(u"build/share/osearch"_s);
    const QStringList before = digests(shipped);
    for (int round = 0; round < 3; ++round) {
        const QString home = root.filePath(u"home%1"_s.arg(round));
        QVERIFY(QDir().mkpath(home));
        QProcess a, b;
        startReader(a, program, home, u"[first]"_s);
        startReader(b, program, home, u"[second]"_s);
        QVERIFY(a.waitForFinished(60000));
        QVERIFY(b.waitForFinished(60000));
        for (QProcess* p : {&a, &b}) {
            const QString out = QString::fromLocal8Bit(p->readAllStandardOutput());
            QVERIFY2(p->exitCode() == 0, qPrintable(out + QString::fromLocal8Bit(p->readAllStandardError())));
            QVERIFY2(out.contains(u"data folder: "_s + home + u"/OSearch/\n"_s), qPrintable(out));
        }
        QCOMPARE(digests(shipped), before);
        const QString note = noteOf(home + u"/OSearch/Zenthar.mdb"_s, 1).value_or(QString());
        // Written into the one copy (both notes when one start closed before the other wrote).
        QVERIFY2(note.contains(u"[first]"_s) || note.contains(u"[second]"_s), qPrintable(note));
        const QStringList left =
            QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(u"OSearch"_s);
        QCOMPARE(left, QStringList{u"OSearch"_s});
    }
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(ChildVariable))
        return typeNoteAndClose(argc, argv, qEnvironmentVariable(ChildVariable));
    QApplication app(argc, argv);
    TestUserLibrary suite;
    return QTest::qExec(&suite, argc, argv);
}

#include "tst_userlibrary.moc"
