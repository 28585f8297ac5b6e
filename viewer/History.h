// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Where the reader has been this run, for Back and Forward: each place a command took them to
// (a tab, a page, and the mode it was shown in). Plain page-by-page moves join into one step,
// as a browser keeps one entry however far a page is scrolled. No window: the main window
// tells it each place and shows the place it gives back.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace viewer {

struct Place {
    int tab = -1;
    qint64 page = -1;
    bool found = false;      // found-page mode
    QString query;           // the record source of found-page mode; "" among all pages
    QStringList words;       // the highlight words shown with it
    bool wholeWords = false; // the query's words match whole words only
    bool valid() const { return tab >= 0 && page >= 0; }
    // The same tab and mode (and query): one run of page-by-page moves.
    bool sameView(const Place& o) const
    {
        return tab == o.tab && found == o.found && query == o.query && wholeWords == o.wholeWords;
    }
    bool samePlace(const Place& o) const { return sameView(o) && page == o.page; }
};

class History
{
public:
    enum class Move {
        Command, // a step of its own
        Plain,   // the navigation bar's previous or next page: joins the run it continues
        // A change of tab alone. A step, unless the command that made it goes on to move
        // before the reader does anything (a Search All row changes the tab, then runs its
        // query): that move then takes its place.
        Switch
    };
    explicit History(int limit = 500);

    // The reader is now at where, having got there how. A new step drops the places ahead.
    void record(const Place& where, Move how);
    // The place shown for the current step turned out otherwise (a page that is gone).
    void amend(const Place& where);
    // The reader did something since the last step: a tab change stays a step of its own.
    void confirm();

    bool canGoBack() const { return m_position > 0; }
    bool canGoForward() const { return m_position + 1 < int(m_entries.size()); }
    // The place to show, the current step moved; nothing at either end.
    std::optional<Place> back();
    std::optional<Place> forward();

    int count() const { return int(m_entries.size()); }
    int position() const { return m_position; }
    const Place& at(int i) const { return m_entries[std::size_t(i)].place; }
    const Place* current() const { return m_position >= 0 ? &at(m_position) : nullptr; }

private:
    struct Entry {
        Place place;
        bool run = false;       // made by plain moves, which may go on joining it
        bool tentative = false; // a tab change the next command's move may replace
    };
    std::vector<Entry> m_entries;
    int m_position = -1;
    int m_limit;
};

// The move under way, recorded once the command that makes it is over: what kind of step the
// moves made since the last one come to.
class PendingPlace
{
public:
    // A move was made; tabOnly: a change of tab alone. Whatever moves after a page-by-page step
    // is a command's, unless marked again; a tab change is one alone only while nothing else
    // moves.
    void moved(bool tabOnly);
    // The move was the navigation bar's previous or next page: it joins the run it continues.
    void plainMove();
    bool pending() const { return m_pending; }
    // The kind of step to record; nothing is pending afterwards.
    History::Move take();
    // Nothing pending: the place shown was recorded otherwise.
    void drop() { m_pending = false; }

private:
    bool m_pending = false;
    History::Move m_move = History::Move::Command;
};

} // namespace viewer
