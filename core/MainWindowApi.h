// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The door of the main window for the dialogs: the handful of things they ask of it, named for
// what they mean. frmMain implements it; a dialog reaches it through the shared state
// (State::mainWindow()), so that no dialog drives the main window's controls or layout steps.

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class QTextCharFormat;

namespace platform {
class DataControl;
} // namespace platform

namespace modMain {

class MainWindowApi
{
public:
    virtual ~MainWindowApi() = default;

    // The window, as the owner of dialogs and messages.
    virtual QWidget* window() = 0;
    // The collection of the tab shown; -1 when none.
    virtual int currentTab() const = 0;
    // Tab t in front, as a click on it brings it.
    virtual void showTab(int t) = 0;
    // The page store and the note store of collection t.
    virtual platform::DataControl& pages(int t) = 0;
    virtual platform::DataControl& notes(int t) = 0;

    // Tab t shows the found pages of its query (State::QuerySQL(t)) from the first; false when
    // there are none. A query the store rejects throws, the tab left on all pages.
    virtual bool showFoundPages(int t) = 0;
    // After a query that found nothing: tab t on all pages from the first, the study note box
    // toggled and the window laid out again, as the query dialog always did.
    virtual void queryFoundNothing(int t) = 0;
    // The Reset command: back to all pages on the page shown.
    virtual void backToAllPages() = 0;
    // Tab t in front on all pages at page p (found-page mode off); false when the store has no
    // page p. A store error throws.
    virtual bool showPageAmongAll(int t, qint64 page) = 0;
    // On the page shown of tab t, the range [start, start + length) given the look and put at
    // the top of the view; when the view's text differs there, the marker text is looked for.
    virtual void markOnShownPage(int t, int start, int length, const QString& marker,
                                 const QTextCharFormat& look) = 0;
    // Where the last mark on tab t's page stands on the screen: its line across the page view,
    // in global pixels; empty when nothing is marked there or the tab is not shown.
    virtual QRect markedArea(int t) const = 0;
    // The text selected on the page shown of tab t, as the highlighting finds it (' for ’; whole
    // words only when asked); false when it is not there.
    virtual bool findOnShownPage(int t, const QString& text, bool wholeWords = false) = 0;
    virtual void focusPage(int t) = 0;
    // The study note box of tab t shown and focused.
    virtual void focusNote(int t) = 0;
    // After a jump to a page (Go To, a Search All row, the index): the focus where the reader
    // types next, the note box when the notes are shown, else the page.
    virtual void focusAfterJump() = 0;

    // The window laid out again (the settings changed) and its texts restyled.
    virtual void relayout() = 0;
    virtual void restyle() = 0;
    // The page shown on tab t highlighted with every search word, whatever the tab's mode.
    virtual void highlightAllWords(int t) = 0;

    // The index window takes the main window's place and gives it back.
    virtual void hideForIndex() = 0;
    virtual void showAfterIndex() = 0;

    // While held (counted: holds nest) the page views are not reloaded as their page stores
    // move; the last release reloads each from its current record.
    virtual void holdPageViews() = 0;
    virtual void releasePageViews() = 0;
};

// The main window as an owner of dialogs and messages; nullptr when there is none.
inline QWidget* windowOf(MainWindowApi* main)
{
    return main ? main->window() : nullptr;
}

// Holds the page views of a main window (none: nothing) while it lives.
class PageViewsHeld
{
public:
    explicit PageViewsHeld(MainWindowApi* window)
        : m_window(window), m_alive(window ? window->window() : nullptr)
    {
        if (m_window)
            m_window->holdPageViews();
    }
    ~PageViewsHeld()
    {
        // The window may have gone while the events of a long walk ran.
        if (m_window && m_alive)
            m_window->releasePageViews();
    }
    PageViewsHeld(const PageViewsHeld&) = delete;
    PageViewsHeld& operator=(const PageViewsHeld&) = delete;

private:
    MainWindowApi* m_window;
    QPointer<QWidget> m_alive;
};

} // namespace modMain
