#include "DataControl.h"
#include "DataControlBar.h"
#include "Dialogs.h"
#include "Files.h"
#include "IsolatedMain.h"
#include "NoteSafety.h"
#include "RecordStore.h"
#include "RichTextView.h"
#include "SettingsStore.h"
#include "TerminationSignals.h"
#include "TestSupport.h"
#include "frmMain.h"
#include "modMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include <sqlite3.h>

#include <csignal>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using platform::Dialogs;
using platform::RecordStore::Page;
using testsupport::execSql;
using testsupport::messages;
using testsupport::standardPages;

namespace {

// The note of one page as the file holds it, read behind the program's back; nullopt when the
// page is not there or cannot be read. A Null note reads as "".
std::optional<QString> storedNote(const QString& path, int page)
{
    sqlite3* db = nullptr;
    std::optional<QString> note;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT note FROM holytext WHERE \"index\" = ?", -1, &s, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_int(s, 1, page);
            if (sqlite3_step(s) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                note = text ? QString::fromUtf8(text) : QString();
            }
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return note;
}

// Breaks the chain of overflow pages that holds a long page text made of one repeated letter:
// that record (its text and the note stored after it) can no longer be read, while the list of
// pages, which the index on "index" gives, still can.
bool damageLongRecord(const QString& path, char letter)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = f.readAll();
    if (bytes.size() < 100)
        return false;
    int pageSize = (uchar(bytes[16]) << 8) | uchar(bytes[17]);
    if (pageSize == 1)
        pageSize = 65536;
    for (qsizetype at = 0; at + pageSize <= bytes.size(); at += pageSize) {
        const QByteArray body = bytes.mid(at + 4, pageSize - 4);
        if (body.count(letter) != body.size())
            continue;
        // An overflow page full of the text: its link to the next one now points nowhere.
        bytes[at] = char(0x7f);
        bytes[at + 1] = bytes[at + 2] = bytes[at + 3] = char(0xff);
        f.seek(0);
        return f.write(bytes) == bytes.size();
    }
    return false;
}

QString recoveryFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString recoveryText()
{
    QString all;
    const QDir folder(recoveryFolder());
    for (const QString& name : folder.entryList(QDir::Files)) {
        QFile f(folder.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            all += QString::fromUtf8(f.readAll());
    }
    return all;
}

constexpr char KeeperVariable[] = "OSEARCH_TEST_KEEP_NOTES";
constexpr int KeptPerWriter = 300;

// The note that writer tag keeps as its k-th: long enough to need more than one write.
QString keptNote(const QString& tag, int k)
{
    return u"%1 %2 "_s.arg(tag).arg(k) + QString(20000, tag.at(0)) + u" end of %1 %2"_s.arg(tag).arg(k);
}

// A second program keeping notes in the recovery file, one after another, as fast as it can.
int keepNotes(int argc, char** argv, const QString& tag)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true); // as the suite's own fixture has it
    // Both writers start together, once both are running.
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(QDir::home().filePath(u"go"_s)) && waited.elapsed() < 20000)
        QThread::usleep(200);
    for (int k = 0; k < KeptPerWriter; ++k) {
        QString error;
        if (!viewer::KeepInRecoveryFile(u"The Zenthar"_s, u"/nowhere/Zenthar.mdb"_s, k + 1, u"a test"_s,
                                        keptNote(tag, k), &error)) {
            std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}

} // namespace

// Study notes: each stays with its page, none is lost when it cannot be written, none is written
// over another program's newer note without asking, and none waits for the page to be left.
class TestNoteSafety : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void unreadablePageKeepsNotesOnTheirPages();
    void unsavedNoteGoesToTheRecoveryFile_data();
    void unsavedNoteGoesToTheRecoveryFile();
    void pendingNoteWrittenSoonAfterTyping();
    void terminationSignalUnloadsTheWindow_data();
    void terminationSignalUnloadsTheWindow();
    void noteChangedByAnotherProgramAsks_data();
    void noteChangedByAnotherProgramAsks();
    void readOnlyCurrentFolderBindsTheCopy();
    void endWhileAskingKeepsBoth_data();
    void endWhileAskingKeepsBoth();
    void recoveryFileTakesTwoWritersAtOnce();
    void decidesWhatIsWritten_data();
    void decidesWhatIsWritten();

private:
    // The window shown with the study notes open.
    std::unique_ptr<frmMain> openWithNotes()
    {
        auto w = m_lib->openWindow();
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            return nullptr;
        viewer::controls(*w).cmdMain(5)->click();
        return w;
    }

    std::unique_ptr<testsupport::Library> m_lib;
};

void TestNoteSafety::init()
{
    m_lib = std::make_unique<testsupport::Library>();
    QVERIFY(m_lib->isValid());
    QDir(recoveryFolder()).removeRecursively();
}

void TestNoteSafety::cleanup()
{
    platform::Files::setReadOnlyFoldersForTesting({});
    m_lib.reset();
    QDir(recoveryFolder()).removeRecursively();
}

void TestNoteSafety::decidesWhatIsWritten_data()
{
    // The note as it arrived in the box, as the store holds it now ("<none>": cannot be read),
    // the reader's, and the answer given if asked; what is written or kept, and left out.
    QTest::addColumn<QString>("arrival");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("mine");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("leftOut"); // "<none>": nothing for the recovery file
    const QString none = u"<none>"_s;
    QTest::newRow("store unchanged") << u"old"_s << u"old"_s << u"new"_s << u"both"_s << false << u"write"_s
                                     << u"new"_s << none;
    QTest::newRow("store unreadable")
        << u"old"_s << none << u"new"_s << u"both"_s << false << u"write"_s << u"new"_s << none;
    QTest::newRow("the other program wrote the same")
        << u"old"_s << u"new"_s << u"new"_s << u"theirs"_s << false << u"write"_s << u"new"_s << none;
    QTest::newRow("changed meanwhile, both kept") << u"old"_s << u"theirs"_s << u"new"_s << u"both"_s << true
                                                  << u"write"_s << u"theirs\n\nnew"_s << none;
    QTest::newRow("changed meanwhile, mine kept")
        << u"old"_s << u"theirs"_s << u"new"_s << u"mine"_s << true << u"write"_s << u"new"_s << u"theirs"_s;
    QTest::newRow("changed meanwhile, theirs kept") << u"old"_s << u"theirs"_s << u"new"_s << u"theirs"_s
                                                    << true << u"keep theirs"_s << u"theirs"_s << u"new"_s;
    QTest::newRow("cleared meanwhile, mine kept")
        << u"old"_s << QString() << u"new"_s << u"mine"_s << true << u"write"_s << u"new"_s << QString();
    QTest::newRow("cleared meanwhile, both kept")
        << u"old"_s << QString() << u"new"_s << u"both"_s << true << u"write"_s << u"new"_s << none;
    QTest::newRow("mine cleared, theirs kept") << u"old"_s << u"theirs"_s << QString() << u"theirs"_s << true
                                               << u"keep theirs"_s << u"theirs"_s << QString();
}

void TestNoteSafety::decidesWhatIsWritten()
{
    QFETCH(QString, arrival);
    QFETCH(QString, stored);
    QFETCH(QString, mine);
    QFETCH(QString, answer);
    QFETCH(bool, asked);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, leftOut);
    const QString none = u"<none>"_s;
    bool wasAsked = false;
    const viewer::NoteDecision d = viewer::DecideNoteWrite(
        arrival, stored == none ? std::nullopt : std::optional<QString>(stored), mine, [&] {
            wasAsked = true;
            return answer == u"mine"_s     ? viewer::NoteAnswer::Mine
                   : answer == u"theirs"_s ? viewer::NoteAnswer::Theirs
                                           : viewer::NoteAnswer::Both;
        });
    QCOMPARE(wasAsked, asked);
    QCOMPARE(d.kind == viewer::NoteDecision::Kind::KeepTheirs ? u"keep theirs"_s : u"write"_s, kind);
    QCOMPARE(d.text, text);
    QCOMPARE(d.leftOut.has_value(), leftOut != none);
    if (d.leftOut) {
        QCOMPARE(*d.leftOut, leftOut);
        QVERIFY(!d.leftOutWhy.isEmpty());
    }
}

void TestNoteSafety::unreadablePageKeepsNotesOnTheirPages()
{
    std::vector<Page> pages = standardPages(0);
    pages[2].text = QString(30000, u'Q'); // page 3
    pages[2].note = u"the note of page 3"_s;
    const QString path = m_lib->makeStore(0, pages, {}, {}, false);
    QVERIFY(damageLongRecord(path, 'Q'));
    QVERIFY(!storedNote(path, 3)); // truly unreadable
    QCOMPARE(storedNote(path, 2), QString());

    auto w = openWithNotes();
    QVERIFY(w);
    viewer::controls(*w).dataBar(0)->nextButton()->click();
    QCOMPARE(viewer::controls(*w).pnlPage()->text(), u"Page: 2 of 201"_s);
    QTest::keyClicks(viewer::controls(*w).txtNote(0), u"note of two"_s);
    QVERIFY(messages().isEmpty());

    viewer::controls(*w).dataBar(0)->nextButton()->click();
    // The page that cannot be read is said so, once, with the file, the page and the reason.
    QList<Dialogs::Asked> asked = messages();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].icon, Dialogs::Icon::Warning);
    QVERIFY2(asked[0].text.contains(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())),
             qPrintable(asked[0].text));
    QVERIFY2(asked[0].text.contains(u"Page 3 of The Zenthar"_s), qPrintable(asked[0].text));
    QVERIFY2(asked[0].text.contains(u"malformed"_s), qPrintable(asked[0].text));
    // The caption and the note box are those of page 3, and nothing typed there can be stored.
    QCOMPARE(viewer::controls(*w).pnlPage()->text(), u"Page: 3 of 201"_s);
    QCOMPARE(viewer::controls(*w).note(0).recordset().absolutePosition(), 2);
    QVERIFY(viewer::controls(*w).txtNote(0)->isReadOnly());
    QCOMPARE(viewer::controls(*w).txtNote(0)->toPlainText(), QString());
    QTest::keyClicks(viewer::controls(*w).txtNote(0), u"typed on three"_s);
    QCOMPARE(viewer::controls(*w).txtNote(0)->toPlainText(), QString());
    QCOMPARE(storedNote(path, 2), u"note of two"_s);

    // The caption asked for again (a change of tab) needs no record of its own.
    w->CheckNoteExistance();
    QCOMPARE(viewer::controls(*w).pnlPage()->text(), u"Page: 3 of 201"_s);

    viewer::controls(*w).dataBar(0)->nextButton()->click();
    QCOMPARE(viewer::controls(*w).pnlPage()->text(), u"Page: 4 of 201"_s);
    QVERIFY(!viewer::controls(*w).txtNote(0)->isReadOnly());
    QTest::keyClicks(viewer::controls(*w).txtNote(0), u"note of four"_s);
    viewer::controls(*w).dataBar(0)->previousButton()->click();
    QCOMPARE(viewer::controls(*w).pnlPage()->text(), u"Page: 3 of 201"_s);
    viewer::controls(*w).dataBar(0)->previousButton()->click();
    QCOMPARE(viewer::controls(*w).pnlPage()->text(), u"Page: 2 of 201    (This page has a STUDY NOTE)"_s);
    QCOMPARE(viewer::controls(*w).txtNote(0)->toPlainText(), u"note of two"_s);

    QCOMPARE(messages().size(), 1); // reported once
    QCOMPARE(storedNote(path, 2), u"note of two"_s);
    QCOMPARE(storedNote(path, 4), u"note of four"_s);
    for (int p : {1, 5})
        QCOMPARE(storedNote(path, p), QString());
}

void TestNoteSafety::unsavedNoteGoesToTheRecoveryFile_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("byClosing"); // else by moving to the next page
    QTest::newRow("page deleted behind the program's back") << u"deleted"_s << false;
    QTest::newRow("file locked by another writer") << u"locked"_s << false;
    QTest::newRow("file locked while the window closes") << u"locked"_s << true;
}

void TestNoteSafety::unsavedNoteGoesToTheRecoveryFile()
{
    QFETCH(QString, failure);
    QFETCH(bool, byClosing);
    const QString path = m_lib->makeStore(0, standardPages(0), {}, {}, false);
    auto w = openWithNotes();
    QVERIFY(w);
    viewer::controls(*w).dataBar(0)->nextButton()->click();
    QTest::keyClicks(viewer::controls(*w).txtNote(0), u"Keep me safe"_s);

    sqlite3* other = nullptr;
    if (failure == u"deleted"_s) {
        QCOMPARE(execSql(path, "DELETE FROM holytext WHERE \"index\" = 2"), QString());
    } else {
        QCOMPARE(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
        sqlite3_busy_timeout(other, 10000);
        QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    if (byClosing)
        w->close();
    else
        viewer::controls(*w).dataBar(0)->nextButton()->click();
    if (other) {
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }

    const QList<Dialogs::Asked> asked = messages();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].icon, Dialogs::Icon::Warning);
    QVERIFY2(asked[0].text.startsWith(u"Error in Saving the Study Note of The Zenthar: \n\n"_s),
             qPrintable(asked[0].text));
    // The warning names the file the note went to, and the note is there with its page and time.
    const QDir folder(recoveryFolder());
    const QStringList files = folder.entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    const QString recovery = QDir::toNativeSeparators(folder.filePath(files[0]));
    QVERIFY2(asked[0].text.contains(recovery), qPrintable(asked[0].text));
    const QString kept = recoveryText();
    QVERIFY2(kept.contains(u"Keep me safe"_s), qPrintable(kept));
    QVERIFY2(kept.contains(u"The Zenthar"_s) && kept.contains(u"page 2"_s), qPrintable(kept));
    QVERIFY2(kept.contains(QRegularExpression(u"\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d"_s)), qPrintable(kept));
    QVERIFY(storedNote(path, 2) != u"Keep me safe"_s);

    // A second note that fails goes below the first.
    if (!byClosing && failure == u"locked"_s) {
        Dialogs::clearAsked();
        QTest::keyClicks(viewer::controls(*w).txtNote(0), u"Second one"_s);
        QCOMPARE(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
        sqlite3_busy_timeout(other, 10000);
        QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        viewer::controls(*w).dataBar(0)->nextButton()->click();
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        QCOMPARE(messages().size(), 1);
        const QString both = recoveryText();
        QVERIFY2(both.indexOf(u"Keep me safe"_s) >= 0 &&
                     both.indexOf(u"Keep me safe"_s) < both.indexOf(u"Second one"_s),
                 qPrintable(both));
        QVERIFY(both.contains(u"page 3"_s));
    }
}

void TestNoteSafety::pendingNoteWrittenSoonAfterTyping()
{
    const QString path = m_lib->makeStore(0, standardPages(0), {}, {}, false);
    auto w = openWithNotes();
    QVERIFY(w);

    // Each keystroke puts the write off again.
    QTest::keyClicks(viewer::controls(*w).txtNote(0), u"typed "_s);
    QTest::qWait(700);
    QTest::keyClicks(viewer::controls(*w).txtNote(0), u"and left"_s);
    QTest::qWait(700);
    QCOMPARE(storedNote(path, 1), QString());
    // Then, without leaving the page, it is written.
    QTRY_COMPARE_WITH_TIMEOUT(storedNote(path, 1), std::optional<QString>(u"typed and left"_s), 5000);
    QCOMPARE(viewer::controls(*w).pnlPage()->text(), u"Page: 1 of 201"_s);
    QCOMPARE(viewer::controls(*w).txtNote(0)->toPlainText(), u"typed and left"_s);
    QVERIFY(viewer::controls(*w).txtNote(0)->hasFocus());

    // More typing and leaving the page write the rest, with nothing asked: the note in the file
    // is the one this window wrote.
    QTest::keyClick(viewer::controls(*w).txtNote(0), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(viewer::controls(*w).txtNote(0), u", then more"_s);
    viewer::controls(*w).dataBar(0)->nextButton()->click();
    QCOMPARE(storedNote(path, 1), u"typed and left, then more"_s);
    QVERIFY(messages().isEmpty());
}

void TestNoteSafety::terminationSignalUnloadsTheWindow_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
}

void TestNoteSafety::terminationSignalUnloadsTheWindow()
{
    QFETCH(int, signal);
    const QString path = m_lib->makeStore(0, standardPages(0), {}, {}, false);
    auto w = openWithNotes();
    QVERIFY(w);
    frmMain* window = w.get();
    modMain::UnloadOnTerminationSignals([window] { window->Unload(true); });
    platform::SettingsStore::clearLogs();

    QTest::keyClicks(viewer::controls(*w).txtNote(0), u"typed at logout"_s);
    std::raise(signal);
    QTRY_VERIFY(w->unloaded());
    // The orderly unload ran: the note is in the file and the settings are saved.
    QCOMPARE(storedNote(path, 1), u"typed at logout"_s);
    const QStringList written = platform::SettingsStore::writeLog();
    QVERIFY2(written.contains(u"WindowWidth"_s) && written.contains(u"NoteHeight"_s),
             qPrintable(written.join(u',')));
    QVERIFY(messages().isEmpty());
    modMain::UnloadOnTerminationSignals({});
}

void TestNoteSafety::noteChangedByAnotherProgramAsks_data()
{
    QTest::addColumn<QVariant>("answer"); // invalid: nothing queued, the default
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("recovered"); // the note left out, kept in the recovery file

    QTest::newRow("keep both, the default") << QVariant() << u"Theirs\n\nMine"_s << QString();
    QTest::newRow("keep both") << QVariant(int(Dialogs::Yes)) << u"Theirs\n\nMine"_s << QString();
    QTest::newRow("keep mine") << QVariant(int(Dialogs::No)) << u"Mine"_s << u"Theirs"_s;
    QTest::newRow("keep theirs") << QVariant(int(Dialogs::Cancel)) << u"Theirs"_s << u"Mine"_s;
}

void TestNoteSafety::noteChangedByAnotherProgramAsks()
{
    QFETCH(QVariant, answer);
    QFETCH(QString, stored);
    QFETCH(QString, recovered);
    const QString path = m_lib->makeStore(0, standardPages(0), {}, {}, false);
    auto w = openWithNotes();
    QVERIFY(w);
    QTest::keyClicks(viewer::controls(*w).txtNote(0), u"Mine"_s);
    // Another copy of the program writes its note on the same page meanwhile.
    QCOMPARE(execSql(path, "UPDATE holytext SET note = 'Theirs' WHERE \"index\" = 1"), QString());

    if (answer.isValid())
        Dialogs::queueAnswer(answer);
    viewer::controls(*w).dataBar(0)->nextButton()->click();

    const QList<Dialogs::Asked> asked = messages();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].icon, Dialogs::Icon::Question);
    QCOMPARE(asked[0].buttons, Dialogs::Buttons::YesNoCancel);
    QVERIFY2(asked[0].text.contains(u"page 1 of The Zenthar"_s), qPrintable(asked[0].text));
    QCOMPARE(storedNote(path, 1), stored);
    if (recovered.isEmpty())
        QVERIFY(recoveryText().isEmpty());
    else
        QVERIFY2(recoveryText().contains(recovered), qPrintable(recoveryText()));

    // Back on the page, the box shows what the file holds, and leaving it again asks nothing.
    Dialogs::clearAsked();
    viewer::controls(*w).dataBar(0)->previousButton()->click();
    QCOMPARE(viewer::controls(*w).txtNote(0)->toPlainText(), stored);
    QTest::keyClick(viewer::controls(*w).txtNote(0), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(viewer::controls(*w).txtNote(0), u"!"_s);
    viewer::controls(*w).dataBar(0)->nextButton()->click();
    QCOMPARE(storedNote(path, 1), stored + u"!"_s);
    QVERIFY(messages().isEmpty());
}

void TestNoteSafety::endWhileAskingKeepsBoth_data()
{
    QTest::addColumn<bool>("bySignal"); // else by a logout closing the window
    QTest::newRow("SIGTERM") << true;
    QTest::newRow("logout") << false;
}

// The program is told to end while it asks about a note another program changed: the question
// takes its default and both notes are kept; the stores are closed only after that write.
void TestNoteSafety::endWhileAskingKeepsBoth()
{
    QFETCH(bool, bySignal);
    const QString path = m_lib->makeStore(0, standardPages(0), {}, {}, false);
    auto w = openWithNotes();
    QVERIFY(w);
    frmMain* window = w.get();
    modMain::UnloadOnTerminationSignals([window] { window->Unload(true); });
    QTest::keyClicks(viewer::controls(*w).txtNote(0), u"Mine"_s);
    QCOMPARE(execSql(path, "UPDATE holytext SET note = 'Theirs' WHERE \"index\" = 1"), QString());

    Dialogs::whileNextMessageIsOpen([window, bySignal] {
        if (bySignal) {
            std::raise(SIGTERM);
            QTest::qWait(300); // the event loop of the open box delivers it
        } else {
            window->close();
        }
    });
    viewer::controls(*w).dataBar(0)->nextButton()->click();
    QCOMPARE(messages().size(), 1);
    QTRY_VERIFY(w->unloaded());
    QCOMPARE(storedNote(path, 1), u"Theirs\n\nMine"_s);
    QVERIFY2(recoveryText().isEmpty(), qPrintable(recoveryText()));
    modMain::UnloadOnTerminationSignals({});
}

void TestNoteSafety::readOnlyCurrentFolderBindsTheCopy()
{
    // The library is the current folder, which the user cannot write.
    const QString current = m_lib->current();
    const QString original = m_lib->makeStore(0, standardPages(0), current, {}, false);
    m_lib->makeStore(1, standardPages(1), current, {}, false);
    platform::Files::setReadOnlyFoldersForTesting({current});

    auto w = openWithNotes();
    QVERIFY(w);
    QCOMPARE(m_lib->state().AppState.DataPath, m_lib->data());
    for (int i : {0, 1}) {
        const QString copy = QFileInfo(m_lib->data() + modMain::DbFile[i]).absoluteFilePath();
        QVERIFY2(QFile::exists(copy), qPrintable(copy));
        QCOMPARE(viewer::controls(*w).data(i).databaseName(), copy);
        QCOMPARE(viewer::controls(*w).note(i).databaseName(), copy);
    }
    QTest::keyClicks(viewer::controls(*w).txtNote(0), u"into the copy"_s);
    viewer::controls(*w).dataBar(0)->nextButton()->click();
    QCOMPARE(storedNote(m_lib->data() + modMain::DbFile[0], 1), u"into the copy"_s);
    QCOMPARE(storedNote(original, 1), QString());
    QVERIFY(messages().isEmpty());
}

// Two programs keep notes in the recovery file at the same moment: every note is there once, whole,
// and the file lies in this run's own home, never in a folder that another run of the suite shares.
void TestNoteSafety::recoveryFileTakesTwoWritersAtOnce()
{
    const QString home = qEnvironmentVariable("HOME");
    QVERIFY2(viewer::RecoveryFilePath().startsWith(home + u'/'), qPrintable(viewer::RecoveryFilePath()));
    QVERIFY(home.startsWith(QDir::tempPath()));
    const QStringList tags = {u"Alpha"_s, u"Beta"_s};
    std::vector<std::unique_ptr<QProcess>> writers;
    for (const QString& tag : tags) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(KeeperVariable), tag);
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(), {});
        writers.push_back(std::move(p));
    }
    for (auto& p : writers)
        QVERIFY(p->waitForStarted(20000));
    QFile go(QDir::home().filePath(u"go"_s));
    QVERIFY(go.open(QIODevice::WriteOnly));
    go.close();
    for (auto& p : writers) {
        QVERIFY(p->waitForFinished(120000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }
    QFile f(viewer::RecoveryFilePath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString all = QString::fromUtf8(f.readAll());
    QStringList entries = all.split(u"\n\n===== "_s);
    QCOMPARE(entries.size(), 2 * KeptPerWriter);
    QSet<QString> seen;
    for (const QString& entry : std::as_const(entries)) {
        // Header, reason, then the note whole: nothing of another entry inside it.
        const QStringList lines = entry.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        const QString& note = lines.at(2);
        const QString tag = note.section(u' ', 0, 0);
        const int k = note.section(u' ', 1, 1).toInt();
        QVERIFY2(note == keptNote(tag, k), qPrintable(note.left(80)));
        seen.insert(note.left(note.indexOf(u' ', tag.size() + 1)));
    }
    QCOMPARE(seen.size(), 2 * KeptPerWriter);
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(KeeperVariable))
        return keepNotes(argc, argv, qEnvironmentVariable(KeeperVariable));
    QTemporaryDir home;
    if (!testsupport::useHome(home))
        return 2;
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestNoteSafety tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_notesafety.moc"
