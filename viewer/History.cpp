/*
 * Keeps the reader's places as a list with a current position. At that position record()
 * refreshes, replaces or appends an entry, while back() and forward() only move along the list.
 * PendingPlace reduces the moves of one command to a single kind, which take() hands over for
 * recording.
 */
#include "History.h"

#include <algorithm>

namespace viewer {

History::History(int limit) : m_limit(std::max(2, limit)) {}

void History::record(const Place& where, Move how)
{
    if (!where.valid())
        return;
    const bool plain = how == Move::Plain;
    if (m_position >= 0) {
        Entry& cur = m_entries[std::size_t(m_position)];
        if (cur.place.samePlace(where)) {
            // Only the highlight words can differ here; the places ahead stay.
            cur.place.words = where.words;
            return;
        }
        // A run goes on joining only at the newest step: after Back a page move is a new step.
        if (plain && cur.run && cur.place.sameView(where) && !canGoForward()) {
            cur.place = where;
            return;
        }
        // The places ahead go, as for a new step. A second Switch is tentative again, so it can be
        // replaced in turn.
        if (!plain && cur.tentative) {
            m_entries.erase(m_entries.begin() + (m_position + 1), m_entries.end());
            cur = {where, false, how == Move::Switch};
            return;
        }
    }
    m_entries.erase(m_entries.begin() + (m_position + 1), m_entries.end());
    m_entries.push_back({where, plain, how == Move::Switch});
    // The oldest go first: at a limit of 500, a 501st entry erases one and the position becomes
    // 499.
    if (int(m_entries.size()) > m_limit)
        m_entries.erase(m_entries.begin(), m_entries.begin() + (int(m_entries.size()) - m_limit));
    m_position = int(m_entries.size()) - 1;
}

void History::amend(const Place& where)
{
    if (m_position >= 0 && where.valid())
        m_entries[std::size_t(m_position)].place = where;
}

void History::confirm()
{
    if (m_position >= 0)
        m_entries[std::size_t(m_position)].tentative = false;
}

std::optional<Place> History::back()
{
    if (!canGoBack())
        return std::nullopt;
    --m_position;
    return at(m_position);
}

std::optional<Place> History::forward()
{
    if (!canGoForward())
        return std::nullopt;
    ++m_position;
    return at(m_position);
}

void PendingPlace::moved(bool tabOnly)
{
    // Switch lasts only while each pending move is a tab change; a tab change after a Command
    // stays Command.
    m_move = tabOnly && (!m_pending || m_move == History::Move::Switch) ? History::Move::Switch
                                                                        : History::Move::Command;
    m_pending = true;
}

void PendingPlace::plainMove()
{
    if (m_pending)
        m_move = History::Move::Plain;
}

History::Move PendingPlace::take()
{
    m_pending = false;
    return m_move;
}

} // namespace viewer
