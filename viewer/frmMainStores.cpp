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
    if (tab(t).loadFailure().isEmpty()) {
        reportMissingStore(t);
    } else {
        // The file is there: saying it is missing would send the user off to download it.
        Dialogs::message(DbFile[t] + u" ("_s + AuthorName[t] + u") cannot be used.\n\n"_s +
                             tab(t).loadFailure(),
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
