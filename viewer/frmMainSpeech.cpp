// What a screen reader is told after each move: the page view's description says where the
// reader is (page, found page, verse), and a change of it is sent on the page the reader is on;
// the status line's messages are sent as they appear.

#include "frmMain.h"

#include "CollectionTab.h"
#include "RichTextView.h"
#include "Speech.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

void frmMain::describePlace()
{
    if (!m_describeTimer) {
        m_describeTimer = new QTimer(this);
        m_describeTimer->setSingleShot(true);
        m_describeTimer->setInterval(0);
        connect(m_describeTimer, &QTimer::timeout, this, [this] {
            // A move under way (its validate lets events run, the views are held) is told once
            // it ends, so that a command's steps are one announcement.
            if (m_inPageMove || m_pageViewHolds > 0 || m_restoringPlace) {
                m_describeTimer->start(1);
                return;
            }
            describePlaceNow();
        });
    }
    m_describeTimer->start();
}

void frmMain::describePlaceNow(const QString& lead)
{
    if (m_describeTimer)
        m_describeTimer->stop();
    const int t = m_tabMain->currentIndex();
    if (t < 0 || t >= N)
        return;
    QString d = tab(t).placeDescription();
    if (!lead.isEmpty())
        //: what was done ("Bookmark added: …"), then the place spoken after it
        d = d.isEmpty() ? lead : tr("%1. %2").arg(lead, d);
    for (int i = 0; i < N; ++i) {
        if (i != t && !txtholytext(i)->accessibleDescription().isEmpty())
            txtholytext(i)->setAccessibleDescription(QString());
    }
    platform::Speech::describe(txtholytext(t), d, !lead.isEmpty());
}

void frmMain::sayOnStatusLine(const QString& text)
{
    m_statText->setText(text);
    platform::Speech::alert(m_statText);
}

void frmMain::keepFocusOnPage(int previous, QWidget* focused)
{
    const int t = m_tabMain->currentIndex();
    if (t < 0 || t >= N || previous < 0 || previous >= N || t == previous)
        return;
    // The keys that change the tab (Ctrl+Tab) leave the reader on the new tab's page, not on
    // whatever comes next in the focus chain once the old page is hidden.
    const bool onPage = focused == txtholytext(previous) || focused == txtNote(previous);
    if (!onPage || !m_state.DbLoaded(t))
        return;
    describePlaceNow();
    QWidget* target = txtholytext(t);
    if (focused == txtNote(previous) && !NotesHidden && txtNote(t)->isEnabled())
        target = txtNote(t);
    if (target->isVisible())
        target->setFocus(Qt::TabFocusReason);
}
