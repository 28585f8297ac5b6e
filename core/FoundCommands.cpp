// The found-page switch: which commands the found pages enable, and the mode of the current tab.

#include "modMain.h"

#include <QAbstractButton>
#include <QAction>
#include <QPointer>
#include <QTabWidget>

namespace modMain {

namespace {
struct RegisteredCommands {
    QPointer<QTabWidget> tabMain;
    std::array<QPointer<QAbstractButton>, MainButtonCount> cmdMain;
    std::array<QPointer<QAction>, 4> mnuSearch;
    QPointer<QAction> mnuTool0;
};
RegisteredCommands commands;

int currentTab()
{
    if (!commands.tabMain)
        return -1;
    const int t = commands.tabMain->currentIndex();
    return t >= 0 && t < CollectionCount ? t : -1;
}

// cmdMain(2..4) interleaved with mnuSearch(1..3).
void setFoundCommandsEnabled(bool enabled)
{
    const std::pair<MainButton, SearchItem> pairs[] = {{MainButton::PreviousFound, SearchItem::FindPrevious},
                                                       {MainButton::NextFound, SearchItem::FindNext},
                                                       {MainButton::Reset, SearchItem::ShowAll}};
    for (const auto& [b, item] : pairs) {
        if (QAbstractButton* button = commands.cmdMain[std::size_t(at(b))])
            button->setEnabled(enabled);
        if (QAction* action = commands.mnuSearch[std::size_t(at(item))])
            action->setEnabled(enabled);
    }
}

} // namespace

void RegisterFoundCommands(const FoundCommands& found)
{
    commands.tabMain = found.tabMain;
    for (std::size_t i = 0; i < found.cmdMain.size(); ++i)
        commands.cmdMain[i] = found.cmdMain[i];
    for (std::size_t i = 0; i < found.mnuSearch.size(); ++i)
        commands.mnuSearch[i] = found.mnuSearch[i];
    commands.mnuTool0 = found.mnuTool0;
}

void SetFoundMode(bool enabled)
{
    setFoundCommandsEnabled(enabled);
    if (commands.mnuTool0)
        commands.mnuTool0->setEnabled(enabled);
    const int t = currentTab();
    if (t >= 0)
        FoundMode[t] = enabled;
}

void RefreshFoundCommands()
{
    const int t = currentTab();
    setFoundCommandsEnabled(t >= 0 && FoundMode[t]);
}

} // namespace modMain
