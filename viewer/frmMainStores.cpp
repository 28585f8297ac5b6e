// SPDX-License-Identifier: GPL-2.0-or-later
// The collection stores bound by their tabs, the page caption, the page stores' events and the
// tab change.

#include "frmMain.h"

#include "CollectionTab.h"
#include "Contacts.h"
#include "DataControl.h"
#include "DataControlBar.h"
#include "Dialogs.h"
#include "RichTextView.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using platform::Dialogs;

void frmMain::LoadDatabases()
{
    for (int i = 0; i < N; ++i)
        m_state.setDbLoaded(i, tab(i).loadStore());
}

void frmMain::CheckNoteExistance()
{
    const int t = m_tabMain->currentIndex();
    try {
        m_pnlPage->setText(tab(t).pageCaption());
    } catch (const std::exception& e) {
        Dialogs::message(tr("No Current Record. Please contact %1 and tell me.\n%2")
                             .arg(viewer::Contacts::ContactAddress(), platform::describeError(e)),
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
    // The note store follows the page; the caption is the tab's shown.
    if (tab(i).followPage()) {
        try {
            if (const int t = m_tabMain->currentIndex(); t >= 0)
                m_pnlPage->setText(tab(t).pageCaption());
        } catch (const std::exception&) {
            // the caption keeps its text; the pointer still goes back
        }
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
    //: %1 the store file, %2 its collection, %3 where to download it, %4 the library folder,
    //: %5 where to order a disk
    const QString text =
        tr("%1 (%2) database not found.\n\nYou can download it for FREE, (Yes, FREE) from %3\n"
           "Once you have downloaded it, unzip the file into the Search directory: \n%4\n\n"
           "You can also order a disk that will add this database for you automatically from %5 for $5.")
            .arg(DbFile[t], AuthorName[t], viewer::Contacts::DownloadAddress(), m_state.AppState.DataPath,
                 viewer::Contacts::OrderAddress());
    Dialogs::message(text, Dialogs::Icon::Warning, Dialogs::Buttons::Ok, {}, this);
}

void frmMain::CheckDataBaseExistance()
{
    using namespace modMain;
    const int t = m_tabMain->currentIndex();
    if (t < 0 || m_state.DbLoaded(t))
        return;
    if (tab(t).loadFailure().isEmpty()) {
        reportMissingStore(t);
    } else {
        // The file is there: saying it is missing would send the user off to download it.
        Dialogs::message(
            tr("%1 (%2) cannot be used.\n\n%3").arg(DbFile[t], AuthorName[t], tab(t).loadFailure()),
            Dialogs::Icon::Warning, Dialogs::Buttons::Ok, {}, this);
    }
    if (t == 0) {
        Dialogs::message(tr("You MUST have %1 on this system. Make sure it is in %2")
                             .arg(DbFile[0], m_state.AppState.DataPath),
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
    tab(p).flushNote();

    int t = m_tabMain->currentIndex();
    MoveDataControl(t);
    txtholytext(p)->hide();
    if (m_state.DbLoaded(t)) {
        tab(t).applyPendingLayout();
        txtholytext(t)->show();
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
        for (viewer::CollectionTab* other : m_tabs)
            other->noteBox()->hide();
        if (m_state.DbLoaded(t))
            txtNote(t)->show();
    }
    ColorText();
}
