// SPDX-License-Identifier: GPL-2.0-or-later
// The shared state object: the query and its words per collection, and the found-page switch
// (which commands the found pages enable, and the mode of the current tab).

#include "modMain.h"

#include <algorithm>

namespace modMain {

// Holds the search state and passes the found-page mode to callbacks supplied from outside.
// Setting a query replaces the one of every collection, while the remembered words and joins are
// kept per collection. Mode changes go through the callbacks in Registered, so until
// RegisterFoundCommands has run no command is switched and no tab counts as current.
struct State::Registered {
    FoundCommands calls;

    int currentTab() const
    {
        const int t = calls.currentTab ? calls.currentTab() : -1;
        // Any index outside the collections becomes -1, so callers need only test t >= 0.
        return t >= 0 && t < CollectionCount ? t : -1;
    }
};

State::State() : m_commands(std::make_unique<Registered>())
{
    InitCatalogue();
    for (auto& row : m_oldQueryJoin)
        row.fill(QStringLiteral("OR"));
}

// Defined here because unique_ptr needs the complete Registered type to delete it.
State::~State() = default;

void State::setQuery(int t, const QString& sql, const Words& words, bool wholeWords)
{
    // Cleared for all collections first, so a t out of range, such as -1, leaves words but no
    // query.
    for (QString& q : m_querySQL)
        q.clear();
    m_queryWhole.fill(false);
    setSearchWords(words);
    std::fill(std::begin(m_searchWordWhole), std::end(m_searchWordWhole), wholeWords);
    if (t >= 0 && t < CollectionCount) {
        m_querySQL[std::size_t(t)] = sql;
        m_queryWhole[std::size_t(t)] = wholeWords;
    }
}

void State::setFindWord(const QString& text, bool wholeWords)
{
    // Only the last word slot changes; the queries stay.
    m_searchWord[QueryWordCount - 1] = text;
    m_searchWordWhole[QueryWordCount - 1] = wholeWords;
}

void State::rememberQuery(int t, const std::array<QString, QueryWordCount>& words,
                          const std::array<QString, JoinCount>& joins)
{
    for (int i = 0; i < QueryWordCount; ++i)
        m_oldQueryText[std::size_t(i)][std::size_t(t)] = words[std::size_t(i)];
    for (int j = 0; j < JoinCount; ++j)
        m_oldQueryJoin[std::size_t(j)][std::size_t(t)] = joins[std::size_t(j)];
}

void State::RegisterFoundCommands(const FoundCommands& found)
{
    m_commands->calls = found;
}

void State::SetFoundMode(bool enabled)
{
    const Registered& r = *m_commands;
    if (r.calls.enableFoundCommands)
        r.calls.enableFoundCommands(enabled);
    if (r.calls.enableMakeIndex)
        r.calls.enableMakeIndex(enabled);
    const int t = r.currentTab();
    if (t >= 0)
        setTabFoundMode(t, enabled);
}

void State::RefreshFoundCommands()
{
    const Registered& r = *m_commands;
    const int t = r.currentTab();
    // Reads the tab's stored mode without changing it; with no current tab the commands are
    // disabled.
    if (r.calls.enableFoundCommands)
        r.calls.enableFoundCommands(t >= 0 && FoundMode(t));
}

} // namespace modMain
