// What a screen reader is told after each move: the page view's description says where the
// reader is (page, found page, verse), and a change of it is sent on the page the reader is on;
// the status line's messages are sent as they appear.

#include "frmMain.h"

#include "DataControl.h"
#include "NotesExport.h"
#include "RichTextView.h"
#include "Speech.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

QString frmMain::placeDescription(int t) const
{
    if (t < 0 || t >= N || !m_state.DbLoaded(t))
        return QString();
    const platform::Recordset& rs = m_data[t]->recordset();
    if (!rs.hasCurrent())
        return QString();
    QString reason;
    qint64 page = 0;
    QString text;
    try {
        page = pageShown(t, &reason);
        text = rs.field(u"holytext"_s).toString();
    } catch (const std::exception&) {
        if (page <= 0)
            return QString();
    }
    QString d = tr("Page %1 of %2").arg(page).arg(modMain::PageTotal[t]);
    if (m_state.FoundMode(t)) {
        if (rs.recordCountKnown())
            d += tr(", found page %1 of %2").arg(rs.absolutePosition() + 1).arg(rs.recordCount());
        else
            d += tr(", found page %1").arg(rs.absolutePosition() + 1);
    }
    const QString verse =
        m_markedVerse[t].isEmpty() ? viewer::FirstVerseReference(t, text) : m_markedVerse[t];
    if (!verse.isEmpty())
        d += u", "_s + verse;
    return d;
}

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
    QString d = placeDescription(t);
    if (!lead.isEmpty())
        d = d.isEmpty() ? lead : lead + u". "_s + d;
    for (int i = 0; i < N; ++i) {
        if (i != t && !m_txtholytext[i]->accessibleDescription().isEmpty())
            m_txtholytext[i]->setAccessibleDescription(QString());
    }
    platform::Speech::describe(m_txtholytext[t], d, !lead.isEmpty());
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
    const bool onPage = focused == m_txtholytext[previous] || focused == m_txtNote[previous];
    if (!onPage || !m_state.DbLoaded(t))
        return;
    describePlaceNow();
    QWidget* target = m_txtholytext[t];
    if (focused == m_txtNote[previous] && !NotesHidden && m_txtNote[t]->isEnabled())
        target = m_txtNote[t];
    if (target->isVisible())
        target->setFocus(Qt::TabFocusReason);
}
