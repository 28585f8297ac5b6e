/*
 * Runs the beginning and the end of the program. The help file is chosen after the settings are
 * loaded, because the choice needs the data folder found by the load; at the end, each step is
 * shielded so that an exception in one cannot keep the settings from being saved.
 */
#include "modMain.h"

#include "Files.h"
#include "HelpViewer.h"

using namespace Qt::StringLiterals;

namespace modMain {

namespace {
const QString HelpName = u"osearch.html"_s;

template <typename Step> void ignoringErrors(Step step)
{
    try {
        step();
    } catch (...) {
    }
}
} // namespace

bool StartUp(State& state)
{
    if (!LoadSettings(state))
        return false;
    ChooseHelpFile(state);
    return true;
}

// The copy in the data folder wins over one in the working directory. When neither exists, the
// bare name stays.
void ChooseHelpFile(State& state)
{
    QString& HelpFile = state.HelpFile;
    const AppStateRecord& AppState = state.AppState;
    HelpFile = HelpName;
    if (FileExists(AppState.DataPath + HelpName))
        HelpFile = AppState.DataPath + HelpName;
    else if (FileExists(HelpName))
        HelpFile = HelpName;
}

void ShutDown(const State& state, QWidget* mainWindow, const QRect& mainWindowTwips)
{
    ignoringErrors([&] { platform::HelpViewer::quit(mainWindow); });
    ignoringErrors([&] {
        const QString temporary = state.AppState.DataPath + u"holytext.MDB"_s;
        if (FileExists(temporary))
            platform::Files::removeFile(temporary);
    });
    ignoringErrors([&] { SaveSettings(state, mainWindowTwips); });
}

} // namespace modMain
