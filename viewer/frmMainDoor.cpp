// SPDX-License-Identifier: GPL-2.0-or-later
// The main window's door for the dialogs (modMain::MainWindowApi): each step a dialog asks of it,
// in the order the dialogs ran them on its controls before.

#include "CollectionTab.h"
#include "DataControl.h"
#include "RichTextView.h"
#include "frmMain.h"

#include <QPlainTextEdit>
#include <QPushButton>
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
    // The page view is given the page the search ends on, not each page on the way.
    const modMain::PageViewsHeld held(this);
    return tab(t).showFoundPages(m_state.QuerySQL(t), m_state.QueryWholeWords(t));
}

void frmMain::queryFoundNothing(int t)
{
    data(t).setRecordSource(u"holytext"_s);
    data(t).refresh();
    note(t).recordset().moveFirst();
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
    clearMarks();
    if (m_tabMain->currentIndex() != t)
        m_tabMain->setCurrentIndex(t);
    // As Reset shows a page: all-pages mode, the page among all pages.
    m_state.SetFoundMode(false);
    return tab(t).showPageAmongAll(page);
}

QRect frmMain::markedArea(int t) const
{
    if (t != currentTab())
        return {};
    return tab(t).markedArea();
}

void frmMain::markOnShownPage(int t, int start, int length, const QString& marker,
                              const QTextCharFormat& look)
{
    if (!tab(t).markOnShownPage(start, length, marker, look))
        return;
    // The marks of one tab at a time: a bookmark keeps the verses marked last.
    clearMarks(t);
    if (t == currentTab())
        describePlace();
}

void frmMain::clearMarks(int except)
{
    for (viewer::CollectionTab* other : m_tabs)
        if (other->index() != except)
            other->clearMarks();
}

bool frmMain::findOnShownPage(int t, const QString& text, bool wholeWords)
{
    return tab(t).findOnShownPage(text, wholeWords);
}

void frmMain::focusPage(int t)
{
    tab(t).styledPageView()->setFocus(Qt::OtherFocusReason);
}

void frmMain::focusNote(int t)
{
    if (NotesHidden)
        m_cmdMain[at(MainButton::StudyNote)]->click();
    activateWindow();
    txtNote(t)->setFocus(Qt::OtherFocusReason);
}

void frmMain::relayout()
{
    MainFormResize();
}

void frmMain::restyle()
{
    // The marks of the page go with its styles.
    clearMarks();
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
