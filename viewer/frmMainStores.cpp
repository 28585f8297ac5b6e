// Binding the collection stores, the page caption, the page stores' events and the tab change.

#include "frmMain.h"

#include "Contacts.h"
#include "DataControl.h"
#include "DataControlBar.h"
#include "Dialogs.h"
#include "Files.h"
#include "JetImport.h"
#include "RecordStore.h"
#include "RichTextView.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using platform::DataControl;
using platform::Dialogs;
using platform::StoreError;

void frmMain::LoadDatabases()
{
    using namespace modMain;
    for (int i = 0; i < N; ++i) {
        m_data[i]->setDatabaseName(QString());

        const QString names[3] = {DbFile[i], AppState.DataPath + DbFile[i],
                                  Candidates().fixedFolder + DbFile[i]};
        QString found;
        for (const QString& name : names) {
            if (FileExists(name)) {
                found = name;
                break;
            }
        }

        bool loaded = false;
        if (!found.isEmpty()) {
            // FileExists matched the name without regard to letter case; the store opens by
            // the name the file really has.
            QString path = platform::Files::findCaseInsensitive(found);
            if (path.isEmpty())
                path = found;
            path = QFileInfo(path).absoluteFilePath();

            if (!platform::RecordStore::isJetFile(path) || offerJetConversion(i, path)) {
                m_data[i]->setDatabaseName(path);
                m_note[i]->setDatabaseName(path);
                try {
                    // The note store first, so that the page store's first reposition finds it open.
                    m_note[i]->refresh();
                    m_data[i]->refresh();
                    loaded = true;
                } catch (const StoreError& e) {
                    Dialogs::message(e.description(), Dialogs::Icon::Warning, Dialogs::Buttons::Ok, {}, this);
                    m_data[i]->close();
                    m_note[i]->close();
                    m_data[i]->setDatabaseName(QString());
                }
            }
        }

        DbLoaded[i] = loaded;
        if (!loaded) {
            m_note[i]->setDatabaseName(QString());
            m_txtNote[i]->setEnabled(false);
            m_txtNote[i]->hide();
            m_txtholytext[i]->setEnabled(false);
            m_txtholytext[i]->hide();
        }
    }
}

bool frmMain::offerJetConversion(int i, const QString& path)
{
    const QString ask =
        modMain::DbFile[i] + u" ("_s + modMain::AuthorName[i] +
        u") is an Access (Jet) database, which"
        " this program does not read directly."_s +
        u"\n\n"_s +
        u"Convert it now? The original file is kept beside it as a backup, and your study notes are"
        " carried over."_s;
    if (Dialogs::message(ask, Dialogs::Icon::Question, Dialogs::Buttons::YesNo, {}, this) != Dialogs::Yes)
        return false;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString backup;
    QString error;
    const bool converted = importers::convertJetInPlace(path, &backup, &error);
    QApplication::restoreOverrideCursor();
    if (!converted)
        Dialogs::message(u"Error in Converting Database: \n\n"_s + error, Dialogs::Icon::Warning,
                         Dialogs::Buttons::Ok, {}, this);
    return converted;
}

QString frmMain::pageCaption(int t) const
{
    QString text =
        u"Page: "_s + m_data[t]->recordset().field(u"index"_s).toString() + u" of "_s + modMain::PageTotal[t];
    if (m_note[t]->recordset().field(u"note"_s).toString().length() > 1)
        text += u"    (This page has a STUDY NOTE)"_s;
    return text;
}

void frmMain::CheckNoteExistance()
{
    const int t = m_tabMain->currentIndex();
    try {
        m_pnlPage->setText(pageCaption(t));
    } catch (const std::exception& e) {
        const auto* store = dynamic_cast<const StoreError*>(&e);
        const QString description = store ? store->description() : QString::fromLocal8Bit(e.what());
        Dialogs::message(u"No Current Record. Please contact "_s + viewer::Contacts::ContactAddress() +
                             u" and tell me."_s + u'\n' + description,
                         Dialogs::Icon::None, Dialogs::Buttons::Ok, {}, this);
    }
}

void frmMain::data_Validate(int)
{
    SetBusyPointer(true);
    QCoreApplication::processEvents();
}

void frmMain::data_Reposition(int i)
{
    try {
        // Criteria from a number only: the store's own text never becomes part of a criterion.
        bool ok = false;
        const qlonglong page = m_data[i]->recordset().field(u"index"_s).toLongLong(&ok);
        if (!ok)
            throw StoreError(u"The page has no page number."_s);
        m_note[i]->recordset().findFirst(u"index = "_s + QString::number(page));
        m_pnlPage->setText(pageCaption(m_tabMain->currentIndex()));
    } catch (const std::exception&) {
        // the caption keeps its text; the pointer still goes back
    }
    SetBusyPointer(false);
}

void frmMain::reportMissingStore(int t)
{
    using namespace modMain;
    const QString lf = u"\n"_s;
    const QString text =
        DbFile[t] + u" ("_s + AuthorName[t] + u")"_s + u" database not found."_s + lf + lf +
        u"You can download it for FREE, (Yes, FREE) from "_s + viewer::Contacts::DownloadAddress() + lf +
        u"Once you have downloaded it, unzip the file into the Search directory: "_s + lf +
        AppState.DataPath + lf + lf +
        u"You can also order a disk that will add this database for you automatically from "_s +
        viewer::Contacts::OrderAddress() + u" for $5."_s;
    Dialogs::message(text, Dialogs::Icon::Warning, Dialogs::Buttons::Ok, {}, this);
}

void frmMain::CheckDataBaseExistance()
{
    using namespace modMain;
    const int t = m_tabMain->currentIndex();
    if (t < 0 || DbLoaded[t])
        return;
    reportMissingStore(t);
    if (t == 0) {
        Dialogs::message(u"You MUST have "_s + DbFile[0] + u" on this system. Make sure it is in "_s +
                             AppState.DataPath,
                         Dialogs::Icon::Warning, Dialogs::Buttons::Ok, {}, this);
        Unload();
        return;
    }
    m_tabMain->setCurrentIndex(0);
}

void frmMain::onTabChanged(int current)
{
    const int previous = m_previousTab;
    m_previousTab = current;
    if (current < 0 || previous == current)
        return;
    tabMain_Click(previous);
}

void frmMain::tabMain_Click(int p)
{
    using namespace modMain;
    // The note left behind on the previous tab is written now, not when its store next moves.
    try {
        if (m_note[p]->isOpen())
            m_note[p]->flushEdits();
    } catch (const std::exception&) {
    }

    int t = m_tabMain->currentIndex();
    MoveDataControl(t);
    m_txtholytext[p]->hide();
    if (DbLoaded[t])
        m_txtholytext[t]->show();

    CheckDataBaseExistance();
    if (m_unloaded)
        return;
    CheckNoteExistance();

    t = m_tabMain->currentIndex();
    m_statText->setText(TabDescription[t]);
    RefreshFoundCommands();
    if (!NotesHidden) {
        for (QPlainTextEdit* box : m_txtNote)
            box->hide();
        if (DbLoaded[t])
            m_txtNote[t]->show();
    }
    ColorText();
}

void frmMain::noteWriteFailed(int i, const QString& message)
{
    Dialogs::message(u"Error in Saving the Study Note of "_s + modMain::AuthorName[i] + u": \n\n"_s + message,
                     Dialogs::Icon::Warning, Dialogs::Buttons::Ok, {}, this);
}
