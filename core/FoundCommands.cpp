// The shared state object: the query and its words per collection, and the found-page switch
// (which commands the found pages enable, and the mode of the current tab).

#include "modMain.h"

#include <QAbstractButton>
#include <QAction>
#include <QPointer>
#include <QTabWidget>
#include <algorithm>

namespace modMain {

struct State::Registered {
    QPointer<QTabWidget> tabMain;
    std::array<QPointer<QAbstractButton>, MainButtonCount> cmdMain;
    std::array<QPointer<QAction>, 4> mnuSearch;
    QPointer<QAction> mnuTool0;

    int currentTab() const
    {
        if (!tabMain)
            return -1;
        const int t = tabMain->currentIndex();
        return t >= 0 && t < CollectionCount ? t : -1;
    }

    // cmdMain(2..4) interleaved with mnuSearch(1..3).
    void setFoundCommandsEnabled(bool enabled) const
    {
        const std::pair<MainButton, SearchItem> pairs[] = {
            {MainButton::PreviousFound, SearchItem::FindPrevious},
            {MainButton::NextFound, SearchItem::FindNext},
            {MainButton::Reset, SearchItem::ShowAll}};
        for (const auto& [b, item] : pairs) {
            if (QAbstractButton* button = cmdMain[std::size_t(at(b))])
                button->setEnabled(enabled);
            if (QAction* action = mnuSearch[std::size_t(at(item))])
                action->setEnabled(enabled);
        }
    }
};

State::State() : m_commands(std::make_unique<Registered>())
{
    InitCatalogue();
    for (auto& row : m_oldQueryJoin)
        row.fill(QStringLiteral("OR"));
}

State::~State() = default;

void State::setQuery(int t, const QString& sql, const Words& words, bool wholeWords)
{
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
    Registered& r = *m_commands;
    r.tabMain = found.tabMain;
    for (std::size_t i = 0; i < found.cmdMain.size(); ++i)
        r.cmdMain[i] = found.cmdMain[i];
    for (std::size_t i = 0; i < found.mnuSearch.size(); ++i)
        r.mnuSearch[i] = found.mnuSearch[i];
    r.mnuTool0 = found.mnuTool0;
}

void State::SetFoundMode(bool enabled)
{
    const Registered& r = *m_commands;
    r.setFoundCommandsEnabled(enabled);
    if (r.mnuTool0)
        r.mnuTool0->setEnabled(enabled);
    const int t = r.currentTab();
    if (t >= 0)
        setTabFoundMode(t, enabled);
}

void State::RefreshFoundCommands()
{
    const Registered& r = *m_commands;
    const int t = r.currentTab();
    r.setFoundCommandsEnabled(t >= 0 && FoundMode(t));
}

} // namespace modMain
