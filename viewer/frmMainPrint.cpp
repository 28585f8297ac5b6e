// SPDX-License-Identifier: GPL-2.0-or-later
// Printing and export of the page shown.

#include "frmMain.h"

#include "CollectionTab.h"
#include "Dialogs.h"
#include "RichTextView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QSaveFile>
#include <QTabWidget>
#include <QTextDocument>

using namespace Qt::StringLiterals;
using platform::Dialogs;

namespace {

// The save dialog opens where the last export of the run went.
QString lastExportFolder;

// Why a printer's output file cannot be written, as the file system says it. The print engine
// keeps its reason to itself.
QString outputFileReason(const QString& fileName)
{
    const bool existed = QFileInfo::exists(fileName);
    QFile probe(fileName);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Append))
        return probe.errorString();
    probe.close();
    if (!existed && probe.size() == 0)
        probe.remove();
    return QCoreApplication::translate("frmMain", "the printer reported an error");
}

} // namespace

QPrinter& frmMain::printer()
{
    if (!m_printer)
        m_printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void frmMain::DoPrint()
{
    const int t = m_tabMain->currentIndex();
    if (t < 0)
        return;
    platform::RichTextView* view = tab(t).styledPageView();
    const bool selection = view->selLength() != 0;
    QPrinter& p = printer();
    p.setPrintRange(selection ? QPrinter::Selection : QPrinter::AllPages);
    // A cancelled dialog prints nothing and says nothing.
    if (!Dialogs::print(&p, selection, this))
        return;

    // The dialog may have been told to print all of a page that has a selection.
    std::unique_ptr<QTextDocument> doc;
    if (selection && p.printRange() == QPrinter::Selection)
        doc = view->documentToPrint();
    else
        doc.reset(view->document()->clone());
    doc->print(&p);

    if (p.printerState() == QPrinter::Error) {
        const QString file = p.outputFileName();
        const QString description =
            file.isEmpty()
                ? tr("The page could not be printed on the printer \"%1\": the printer reported an error.")
                      .arg(p.printerName())
                : tr("The page could not be printed to the file \"%1\": %2.")
                      .arg(QDir::toNativeSeparators(file), outputFileReason(file));
        Dialogs::message(tr("Error in Printing: \n\n%1").arg(description), Dialogs::Icon::None,
                         Dialogs::Buttons::Ok, {}, this);
    }
}

void frmMain::ExportText()
{
    const int t = m_tabMain->currentIndex();
    if (t < 0)
        return;
    const QString folder = lastExportFolder.isEmpty() ? QDir::homePath() : lastExportFolder;
    const QString fileName =
        Dialogs::saveFileName(tr("Save text"), tr("Text File (*.txt)|*.txt"), folder, this);
    // A cancelled dialog writes nothing and says nothing.
    if (fileName.isEmpty())
        return;
    lastExportFolder = QFileInfo(fileName).absolutePath();

    // The whole page, whatever is selected, as plain text. The file is replaced only once all
    // of it is written, so a failed export leaves an earlier file as it was.
    QSaveFile file(fileName);
    QString reason;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        reason = file.errorString();
    } else {
        const QByteArray bytes = txtholytext(t)->text().toUtf8();
        if (file.write(bytes) != bytes.size()) {
            reason = file.errorString();
            file.cancelWriting();
        } else if (!file.commit()) {
            reason = file.errorString();
        }
    }
    if (!reason.isEmpty())
        Dialogs::message(tr("Error in Exporting Text: \n\nThe text could not be written to \"%1\": %2.")
                             .arg(QDir::toNativeSeparators(fileName), reason),
                         Dialogs::Icon::None, Dialogs::Buttons::Ok, {}, this);
}
