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

bool StartUp()
{
    InitCatalogue();
    if (!LoadSettings())
        return false;
    ChooseHelpFile();
    return true;
}

void ChooseHelpFile()
{
    HelpFile = HelpName;
    if (FileExists(AppState.DataPath + HelpName))
        HelpFile = AppState.DataPath + HelpName;
    else if (FileExists(HelpName))
        HelpFile = HelpName;
}

void ShutDown(QWidget* mainWindow, const QRect& mainWindowTwips)
{
    ignoringErrors([&] { platform::HelpViewer::quit(mainWindow); });
    ignoringErrors([] {
        const QString temporary = AppState.DataPath + u"holytext.MDB"_s;
        if (FileExists(temporary))
            platform::Files::removeFile(temporary);
    });
    ignoringErrors([&] { SaveSettings(mainWindowTwips); });
}

} // namespace modMain
