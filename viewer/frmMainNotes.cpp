// SPDX-License-Identifier: GPL-2.0-or-later
// The study notes at the window's level: each tab keeps its own note safe; the window writes
// them all when the program ends, and asks about a note another program changed unless it ends.

#include "frmMain.h"

#include "CollectionTab.h"
#include "Dialogs.h"

using platform::Dialogs;

void frmMain::keepPendingNotes()
{
    if (m_unloaded)
        return;
    m_quietUnload = true;
    for (viewer::CollectionTab* tab : m_tabs)
        tab->flushNote();
}

int frmMain::askAboutNote(const QString& question)
{
    if (m_quietUnload)
        return Dialogs::Yes;
    m_askingNote = true;
    int answer = Dialogs::message(question, Dialogs::Icon::Question, Dialogs::Buttons::YesNoCancel, {}, this);
    m_askingNote = false;
    if (m_unloadWaits) {
        // The program is ending (a logout, SIGTERM) while it asked: the default, both kept.
        answer = Dialogs::Yes;
        QMetaObject::invokeMethod(
            this, [this] { Unload(m_quietUnload); }, Qt::QueuedConnection);
    }
    return answer;
}
