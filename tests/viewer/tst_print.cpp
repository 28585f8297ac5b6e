/*
 * Drives the print and export commands of the main window against a two-page store and checks the
 * files that come out. Dialogs are not shown to anyone: an answer is queued first, the command
 * then takes it, and the record of what was asked is checked afterwards, together with the
 * messages shown. Printing goes to a PDF file, which the poppler tools turn back into text and
 * font names; export is compared byte for byte with the page's text. A new library and window are
 * made for each test, so selections, styles and queued answers start afresh.
 */
#include "DataControlBar.h"
#include "Dialogs.h"
#include "RichTextView.h"
#include "TestSupport.h"
#include "frmMain.h"
#include "modMain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using modMain::at;
using modMain::FileItem;
using platform::Dialogs;
using testsupport::messages;

namespace {

// 81 plain ASCII characters; the tests below count on the offsets of the words in it.
const QString PageText =
    u"In the beginning was the Word, and the Word was with God. Alpha Beta Gamma Delta."_s;

// What a poppler tool prints for a PDF file; empty when the tool is missing or fails.
QString popplerOutput(const QString& tool, const QString& pdf, QStringList args = {})
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return {};
    QProcess p;
    args << pdf;
    // pdftotext writes to a file beside the PDF unless its output is named; "-" sends the text to
    // standard output, where it is read below.
    if (tool == u"pdftotext"_s)
        args << u"-"_s;
    p.start(program, args);
    // waitForFinished() is also false when the program could not be started, so that case ends
    // here too.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so a missing file fails the comparisons below
    // instead of needing a check of its own.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// File > Print and File > Export of the page shown.
class TestPrint : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void printsTheWholePageWithItsStyles();
    void printsOnlyTheSelection();
    void cancelledPrintDoesNothing();
    void printerFailureIsReported();
    void exportWritesThePlainTextOfThePage();
    void exportCancelledOrRefused();

private:
    QString printTo(const QString& fileName, bool answer);
    // Declared before the window, so that on destruction the window goes first, as in cleanup().
    std::unique_ptr<testsupport::Library> m_lib;
    std::unique_ptr<frmMain> m_main;
};

void TestPrint::init()
{
    m_lib = std::make_unique<testsupport::Library>();
    QVERIFY(m_lib->isValid());
    // The second page is there for the export test, which moves on to it.
    m_lib->makeStore(0, {{1, PageText, QVariant()}, {2, u"Second page"_s, QVariant()}});
    m_main = m_lib->openWindow();
    // A disabled action ignores trigger(), and the tests would then fail further on with no dialog
    // asked.
    QVERIFY(viewer::controls(*m_main).mnuFile(at(FileItem::Print))->isEnabled());
    QVERIFY(viewer::controls(*m_main).mnuFile(at(FileItem::Export))->isEnabled());
    QCOMPARE(viewer::controls(*m_main).txtholytext(0)->text(), PageText);
    // Drops whatever was asked while the window opened, so that the tests can count from zero and
    // take entry 0 as their own.
    Dialogs::clearAsked();
}

void TestPrint::cleanup()
{
    m_main.reset();
    m_lib.reset();
}

// Prints through File > Print into a PDF file, answering the print dialog.
QString TestPrint::printTo(const QString& fileName, bool answer)
{
    const QString path = QDir(m_lib->root()).filePath(fileName);
    QPrinter& printer = m_main->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // The answer has to be queued before the trigger, since the command asks its dialog within
    // that call. The path is returned whether or not a file was written; the callers check that.
    Dialogs::queueAnswer(answer);
    viewer::controls(*m_main).mnuFile(at(FileItem::Print))->trigger();
    return path;
}

void TestPrint::printsTheWholePageWithItsStyles()
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    // A found page: the query word in its own face and weight.
    m_lib->state().Settings.MainFontName = u"DejaVu Sans"_s;
    // Element 0 of the query settings goes with search word 0 set below. The settings come before
    // FormatText() and the word before ColorText(), as each call works from what is set by then.
    m_lib->state().Settings.QueryFont[0] = u"DejaVu Serif"_s;
    m_lib->state().Settings.QueryBold[0] = u"-1"_s;
    m_main->FormatText();
    m_lib->state().SetFoundMode(true);
    m_lib->state().setSearchWord(0, u"Gamma"_s);
    m_main->ColorText();
    // The caret goes to the start, as the whole page is to be printed: the dialog must not come up
    // with the selection chosen.
    viewer::controls(*m_main).txtholytext(0)->setSelStart(0);

    const QString pdf = printTo(u"page.pdf"_s, true);
    QCOMPARE(Dialogs::asked().size(), 1);
    QCOMPARE(Dialogs::asked()[0].kind, u"print"_s);
    QVERIFY(!Dialogs::asked()[0].selectionChosen);
    QVERIFY(messages().isEmpty());
    // the page view's own print layout numbers its pages at the foot
    QCOMPARE(popplerOutput(u"pdftotext"_s, pdf).simplified(), PageText + u" 1"_s);
    // The highlight went onto paper: both faces are in the file.
    const QString fonts = popplerOutput(u"pdffonts"_s, pdf);
    // pdffonts may put a subset tag before a name, hence contains(). Neither name is part of the
    // other, so each check needs its own font in the file.
    QVERIFY2(fonts.contains(u"DejaVuSans"_s) && fonts.contains(u"DejaVuSerif-Bold"_s), qPrintable(fonts));
}

void TestPrint::printsOnlyTheSelection()
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    platform::RichTextView* view = viewer::controls(*m_main).txtholytext(0);
    // "Beta" starts at offset 64, and 10 characters from there, 64 to 73, are "Beta Gamma".
    view->setSelStart(int(PageText.indexOf(u"Beta"_s)));
    view->setSelLength(10);
    QCOMPARE(view->selText(), u"Beta Gamma"_s);

    const QString pdf = printTo(u"selection.pdf"_s, true);
    QCOMPARE(Dialogs::asked().size(), 1);
    QVERIFY(Dialogs::asked()[0].selectionChosen);
    // The last "1" is the page number at the foot; simplified() turns the line breaks and form
    // feed between them into single spaces.
    QCOMPARE(popplerOutput(u"pdftotext"_s, pdf).simplified(), u"Beta Gamma 1"_s);
    QVERIFY(messages().isEmpty());
    QCOMPARE(view->selText(), u"Beta Gamma"_s); // printing leaves the selection alone
}

void TestPrint::cancelledPrintDoesNothing()
{
    const QString pdf = printTo(u"cancelled.pdf"_s, false);
    QCOMPARE(Dialogs::asked().size(), 1);
    // The printer already had this file name set, so only a print that went ahead could have made
    // the file.
    QVERIFY(!QFile::exists(pdf));
    QVERIFY(messages().isEmpty());
}

void TestPrint::printerFailureIsReported()
{
    // A path below a regular file cannot be written, not even by root.
    const QString blocker = QDir(m_lib->root()).filePath(u"plain"_s);
    {
        // The inner block closes the file, so its byte is on disk before the print tries to go
        // below it.
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    const QString pdf = printTo(u"plain/page.pdf"_s, true);
    QVERIFY(!QFile::exists(pdf));
    const auto shown = messages();
    QCOMPARE(shown.size(), 1);
    // The message must hold three things: the heading, the full path in the platform's notation,
    // and the cause.
    QVERIFY2(shown[0].text.startsWith(u"Error in Printing: \n\n"_s), qPrintable(shown[0].text));
    QVERIFY2(shown[0].text.contains(QDir::toNativeSeparators(pdf)), qPrintable(shown[0].text));
    // the file system's reason, not a bare "failed"
    QVERIFY2(shown[0].text.contains(u"directory"_s, Qt::CaseInsensitive), qPrintable(shown[0].text));
    // The file in the way must come through with its one byte unchanged.
    QVERIFY(fileBytes(blocker) == "x");
}

void TestPrint::exportWritesThePlainTextOfThePage()
{
    // A selection and styles make no difference: the whole page, plain.
    m_lib->state().SetFoundMode(true);
    m_lib->state().setSearchWord(0, u"Word"_s);
    m_main->ColorText();
    platform::RichTextView* view = viewer::controls(*m_main).txtholytext(0);
    // Offsets 3 to 7 select "the b"; an export of the selection would write just that.
    view->setSelStart(3);
    view->setSelLength(5);

    const QString target = QDir(m_lib->root()).filePath(u"page.txt"_s);
    {
        QFile old(target); // an earlier, longer export is replaced whole
        QVERIFY(old.open(QIODevice::WriteOnly));
        // 500 bytes against the page's 81: without truncation, 419 of them would be left after the
        // text and the comparison below would fail.
        old.write(QByteArray(500, 'z'));
    }
    Dialogs::queueAnswer(target);
    viewer::controls(*m_main).mnuFile(at(FileItem::Export))->trigger();
    QCOMPARE(Dialogs::asked().size(), 1);
    const Dialogs::Asked asked = Dialogs::asked()[0];
    QCOMPARE(asked.kind, u"save"_s);
    QCOMPARE(asked.title, u"Save text"_s);
    QCOMPARE(asked.text, u"Text File (*.txt)|*.txt"_s);
    // With no export done yet in this window, the dialog starts in the home folder.
    QCOMPARE(asked.folder, QDir::homePath());
    QVERIFY(messages().isEmpty());
    QCOMPARE(QString::fromUtf8(fileBytes(target)), PageText);

    // The next export starts where this one went, and takes the page now shown.
    viewer::controls(*m_main).dataBar(0)->moveNext();
    const QString second = QDir(m_lib->root()).filePath(u"second.txt"_s);
    // Entry 0 must be the second dialog, not the first one still on record.
    Dialogs::clearAsked();
    Dialogs::queueAnswer(second);
    m_main->ExportText();
    QCOMPARE(Dialogs::asked()[0].folder, QFileInfo(target).absolutePath());
    QCOMPARE(QString::fromUtf8(fileBytes(second)), u"Second page"_s);
}

void TestPrint::exportCancelledOrRefused()
{
    // An answer without a path stands for a cancelled save dialog: it is asked once and nothing is
    // reported.
    Dialogs::queueAnswer(QString());
    m_main->ExportText();
    QCOMPARE(Dialogs::asked().size(), 1);
    QVERIFY(messages().isEmpty());

    const QString blocker = QDir(m_lib->root()).filePath(u"plain"_s);
    {
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // As in the print test, the parent is a regular file, so opening the target fails whatever the
    // user's rights.
    const QString target = blocker + u"/page.txt"_s;
    Dialogs::clearAsked();
    Dialogs::queueAnswer(target);
    m_main->ExportText();
    const auto shown = messages();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.startsWith(u"Error in Exporting Text: \n\n"_s), qPrintable(shown[0].text));
    QVERIFY2(shown[0].text.contains(QDir::toNativeSeparators(target)), qPrintable(shown[0].text));
    QVERIFY2(shown[0].text.contains(u"directory"_s, Qt::CaseInsensitive), qPrintable(shown[0].text));
    QVERIFY(fileBytes(blocker) == "x");
}

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
