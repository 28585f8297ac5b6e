// SPDX-License-Identifier: GPL-2.0-or-later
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
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>

#include <utility>

using namespace Qt::StringLiterals;
using platform::DataControl;
using platform::Dialogs;
using platform::StoreError;

void frmMain::LoadDatabases()
{
    using namespace modMain;
    for (int i = 0; i < N; ++i) {
        m_data[i]->setDatabaseName(QString());

        m_loadFailure[i].clear();
        const QString names[3] = {DbFile[i], m_state.AppState.DataPath + DbFile[i],
                                  Candidates().fixedFolder + DbFile[i]};
        // A library that was copied because it cannot be written is not bound: every note
        // saved into it would fail.
        const QString replaced = ReplacedLibraryFolder();
        const auto inReplaced = [&replaced](const QString& name) {
            return !replaced.isEmpty() && QDir::cleanPath(QFileInfo(name).absolutePath()) ==
                                              QDir::cleanPath(QFileInfo(replaced).absoluteFilePath());
        };
        QString found;
        for (const QString& name : names) {
            if (!inReplaced(name) && (FileExists(name) || platform::Files::entryExists(name))) {
                found = name;
                break;
            }
        }
        // Something that is not a store file in its place (a folder, a pipe, a link that leads
        // nowhere) is named, as a damaged store is; the store is not taken from another library.
        if (const QString why = found.isEmpty() ? QString() : platform::Files::whyNotReadable(found);
            !why.isEmpty()) {
            m_loadFailure[i] =
                QDir::toNativeSeparators(
                    QFileInfo(platform::Files::findCaseInsensitive(found)).absoluteFilePath()) +
                u" cannot be opened: "_s + why + u'.';
            Dialogs::message(m_loadFailure[i], Dialogs::Icon::Warning, Dialogs::Buttons::Ok, {}, this);
            found.clear();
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
                m_note[i]->setFileReadOnly(m_state.AppState.DataReadOnly);
                try {
                    // The note store first, so that the page store's first reposition finds it open.
                    m_note[i]->refresh();
                    m_data[i]->refresh();
                    loaded = true;
                } catch (const StoreError& e) {
                    m_loadFailure[i] = e.description();
                    Dialogs::message(e.description(), Dialogs::Icon::Warning, Dialogs::Buttons::Ok, {}, this);
                    m_data[i]->close();
                    m_note[i]->close();
                    m_data[i]->setDatabaseName(QString());
                }
            }
        }

        m_state.setDbLoaded(i, loaded);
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
    if (m_state.AppState.DataReadOnly) {
        // Converting writes the file; a library opened read-only is never written.
        m_loadFailure[i] =
            QDir::toNativeSeparators(path) +
            u" is an Access (Jet) database in a library opened read-only; it was not converted."_s;
        return false;
    }
    const QString ask =
        modMain::DbFile[i] + u" ("_s + modMain::AuthorName[i] +
        u") is an Access (Jet) database, which"
        " this program does not read directly."_s +
        u"\n\n"_s +
        u"Convert it now? The original file is kept beside it as a backup, and your study notes are"
        " carried over."_s;
    if (Dialogs::message(ask, Dialogs::Icon::Question, Dialogs::Buttons::YesNo, {}, this) != Dialogs::Yes) {
        m_loadFailure[i] =
            QDir::toNativeSeparators(path) +
            u" is an Access (Jet) database, which this program does not read directly; it was not "
            "converted."_s;
        return false;
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString backup;
    QString error;
    const bool converted = importers::convertJetInPlace(path, &backup, &error);
    QApplication::restoreOverrideCursor();
    if (!converted) {
        m_loadFailure[i] = u"Error in Converting Database: \n\n"_s + error;
        Dialogs::message(m_loadFailure[i], Dialogs::Icon::Warning, Dialogs::Buttons::Ok, {}, this);
    }
    return converted;
}

QString frmMain::pageCaption(int t) const
{
    QString reason;
    const qint64 page = pageShown(t, &reason);
    QString text = u"Page: "_s + QString::number(page) + u" of "_s + modMain::PageTotal[t];
    // The mark is the note's only when the note store is on the page shown.
    const NoteState& st = m_noteState[t];
    if (st.page == page && st.readable) {
        try {
            if (m_note[t]->recordset().field(u"note"_s).toString().length() > 1)
                text += u"    (This page has a STUDY NOTE)"_s;
        } catch (const StoreError&) {
        }
    }
    return text;
}

void frmMain::CheckNoteExistance()
{
    const int t = m_tabMain->currentIndex();
    try {
        m_pnlPage->setText(pageCaption(t));
    } catch (const std::exception& e) {
        Dialogs::message(u"No Current Record. Please contact "_s + viewer::Contacts::ContactAddress() +
                             u" and tell me."_s + u'\n' + platform::describeError(e),
                         Dialogs::Icon::None, Dialogs::Buttons::Ok, {}, this);
    }
}

void frmMain::data_Validate(int)
{
    SetBusyPointer(true);
    m_inPageMove = true;
    QCoreApplication::processEvents();
    m_inPageMove = false;
}

void frmMain::data_Reposition(int i)
{
    // Another page: what was marked on the last one is gone.
    if (i == m_marked.tab)
        m_marked = {};
    try {
        // The note store follows the page by its number, whatever became of reading its text.
        QString reason;
        const qint64 page = pageShown(i, &reason);
        // Criteria from a number only: the store's own text never becomes part of a criterion.
        m_note[i]->recordset().findPage(page);
        const bool follows = !m_note[i]->recordset().noMatch();
        m_markedVerse[i].clear();
        NoteState& st = m_noteState[i];
        st.page = follows ? page : -1;
        QPlainTextEdit* box = m_txtNote[i];
        if (!follows) {
            // The note store is still on another page: the box must not offer that note here.
            m_noteTimer[i]->stop();
            box->setPlainText(QString());
            box->document()->setModified(false);
        }
        box->setReadOnly(!(follows && st.readable));
        if (!reason.isEmpty())
            reportUnreadablePage(i, page, reason);
        m_pnlPage->setText(pageCaption(m_tabMain->currentIndex()));
    } catch (const std::exception&) {
        // the caption keeps its text; the pointer still goes back
    }
    showFoundPlace();
    if (i == m_tabMain->currentIndex())
        describePlace();
    SetBusyPointer(false);
    placeChanged();
}

void frmMain::reportMissingStore(int t)
{
    using namespace modMain;
    const QString lf = u"\n"_s;
    const QString text =
        DbFile[t] + u" ("_s + AuthorName[t] + u")"_s + u" database not found."_s + lf + lf +
        u"You can download it for FREE, (Yes, FREE) from "_s + viewer::Contacts::DownloadAddress() + lf +
        u"Once you have downloaded it, unzip the file into the Search directory: "_s + lf +
        m_state.AppState.DataPath + lf + lf +
        u"You can also order a disk that will add this database for you automatically from "_s +
        viewer::Contacts::OrderAddress() + u" for $5."_s;
    Dialogs::message(text, Dialogs::Icon::Warning, Dialogs::Buttons::Ok, {}, this);
}

void frmMain::CheckDataBaseExistance()
{
    using namespace modMain;
    const int t = m_tabMain->currentIndex();
    if (t < 0 || m_state.DbLoaded(t))
        return;
    if (m_loadFailure[t].isEmpty()) {
        reportMissingStore(t);
    } else {
        // The file is there: saying it is missing would send the user off to download it.
        Dialogs::message(DbFile[t] + u" ("_s + AuthorName[t] + u") cannot be used.\n\n"_s + m_loadFailure[t],
                         Dialogs::Icon::Warning, Dialogs::Buttons::Ok, {}, this);
    }
    if (t == 0) {
        Dialogs::message(u"You MUST have "_s + DbFile[0] + u" on this system. Make sure it is in "_s +
                             m_state.AppState.DataPath,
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
    QWidget* focused = QApplication::focusWidget();
    tabMain_Click(previous);
    keepFocusOnPage(previous, focused);
    placeChanged(true);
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
    if (m_state.DbLoaded(t)) {
        applyPendingLayout(t);
        m_txtholytext[t]->show();
    }

    CheckDataBaseExistance();
    if (m_unloaded)
        return;
    CheckNoteExistance();

    t = m_tabMain->currentIndex();
    sayOnStatusLine(TabDescription[t]);
    m_state.RefreshFoundCommands();
    showFoundPlace();
    describePlace();
    if (!NotesHidden) {
        for (QPlainTextEdit* box : m_txtNote)
            box->hide();
        if (m_state.DbLoaded(t))
            m_txtNote[t]->show();
    }
    ColorText();
}
