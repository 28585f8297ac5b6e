// SPDX-License-Identifier: GPL-2.0-or-later
// The main window's door for the dialogs (modMain::MainWindowApi): each step a dialog asks of it,
// in the order the dialogs ran them on its controls before.

#include "DataControl.h"
#include "NotesExport.h"
#include "RichTextView.h"
#include "Speech.h"
#include "WordSpans.h"
#include "frmMain.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using modMain::at;
using modMain::MainButton;

int frmMain::currentTab() const
{
    return m_tabMain->currentIndex();
}

void frmMain::showTab(int t)
{
    m_tabMain->setCurrentIndex(t);
}

bool frmMain::showFoundPages(int t)
{
    platform::DataControl& data = *m_data[t];
    platform::Recordset& rs = data.recordset();
    {
        // The page view is given the page the search ends on, not each page on the way.
        const modMain::PageViewsHeld held(this);
        data.setRecordSource(modMain::AllPagesSource);
        data.refresh();
        // The query text is the same either way; the whole-words choice goes beside it.
        data.setWholeWords(m_state.QueryWholeWords(t));
        data.setRecordSource(m_state.QuerySQL(t));
        try {
            data.refresh();
        } catch (const std::exception&) {
            // A rejected text leaves every page in the store: the record source says so
            // again, so that the next refresh of it does not fail once more.
            data.setRecordSource(modMain::AllPagesSource);
            throw;
        }
        if (rs.hasCurrent())
            rs.moveFirst();
    }
    return rs.hasCurrent();
}

void frmMain::queryFoundNothing(int t)
{
    m_data[t]->setRecordSource(u"holytext"_s);
    m_data[t]->refresh();
    m_note[t]->recordset().moveFirst();
    m_cmdMain[at(MainButton::StudyNote)]->click();
    ScreenSetup();
    m_tabMain->setCurrentIndex(t);
    MoveDataControl(t);
}

void frmMain::backToAllPages()
{
    cmdMain_Click(at(MainButton::Reset));
}

bool frmMain::showPageAmongAll(int t, qint64 page)
{
    m_marked = {};
    if (m_tabMain->currentIndex() != t)
        m_tabMain->setCurrentIndex(t);
    // As Reset shows a page: all-pages mode, the page among all pages.
    m_state.SetFoundMode(false);
    platform::DataControl& data = *m_data[t];
    data.setRecordSource(modMain::AllPagesSource);
    data.refresh();
    data.recordset().findPage(page);
    return !data.recordset().noMatch();
}

QRect frmMain::markedArea(int t) const
{
    if (m_marked.tab != t || m_marked.caret < 0 || t != currentTab())
        return {};
    platform::RichTextView* view = txtholytext(t);
    if (!view->isVisible() || m_marked.caret >= view->document()->characterCount())
        return {};
    QTextCursor at(view->document());
    at.setPosition(m_marked.caret);
    const QRect line = view->cursorRect(at);
    const QWidget* port = view->viewport();
    return QRect(port->mapToGlobal(QPoint(0, line.top())), QSize(port->width(), line.height()));
}

void frmMain::markOnShownPage(int t, int start, int length, const QString& marker,
                              const QTextCharFormat& look)
{
    platform::RichTextView* view = txtholytext(t);
    // The view holds the page text as stored; should it differ, the marker is looked for.
    const QString shown = view->text();
    int where = start;
    if (QStringView(shown).mid(where, length) != marker)
        where = marker.isEmpty() ? -1 : int(shown.indexOf(marker));
    if (where < 0)
        return;
    view->beginStyling();
    view->styleRange(where, length, look);
    view->endStyling();
    // The marked lines of one jump are kept together (Go To marks a range's last line first).
    const qint64 page = m_data[t]->recordset().pageNumber();
    if (m_marked.tab != t || m_marked.page != page || m_marked.from < 0)
        m_marked = {t, page, where, where, where};
    m_marked.from = std::min(m_marked.from, where);
    m_marked.to = std::max(m_marked.to, where);
    m_marked.caret = where;
    // The place is said with the first marked verse; the caret's move to it is not.
    m_markedVerse[t] = viewer::VerseReferenceAt(t, shown, m_marked.from);
    if (t == currentTab())
        describePlace();
    // The marked line at the top of the view.
    const platform::Speech::QuietText quiet(view);
    view->setSelStart(where);
    QScrollBar* bar = view->verticalScrollBar();
    bar->setValue(bar->value() + view->cursorRect().top());
}

bool frmMain::findOnShownPage(int t, const QString& text, bool wholeWords)
{
    platform::RichTextView* view = txtholytext(t);
    view->setSelStart(0);
    const std::vector<platform::WordSpans::Span> spans =
        platform::WordSpans::find(view->text(), text, wholeWords);
    if (spans.empty())
        return false;
    view->setSelStart(spans.front().start);
    view->setSelLength(spans.front().length);
    return true;
}

void frmMain::focusPage(int t)
{
    txtholytext(t)->setFocus(Qt::OtherFocusReason);
}

void frmMain::focusNote(int t)
{
    if (NotesHidden)
        m_cmdMain[at(MainButton::StudyNote)]->click();
    activateWindow();
    m_txtNote[t]->setFocus(Qt::OtherFocusReason);
}

void frmMain::relayout()
{
    MainFormResize();
}

void frmMain::restyle()
{
    // The marks of the page go with its styles.
    m_marked = {};
    FormatText();
    ColorText();
}

void frmMain::highlightAllWords(int t)
{
    // ColorText highlights the found pages' words only: the mode is lent for the one call.
    const bool was = m_state.FoundMode(t);
    m_state.setTabFoundMode(t, true);
    ColorText();
    m_state.setTabFoundMode(t, was);
}

void frmMain::hideForIndex()
{
    hide();
}

void frmMain::showAfterIndex()
{
    show();
}

void frmMain::holdPageViews()
{
    ++m_pageViewHolds;
}
