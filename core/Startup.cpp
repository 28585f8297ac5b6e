#include "modMain.h"

#include "Files.h"
#include "HelpViewer.h"
#include "Twips.h"

#include <QAbstractButton>
#include <QAction>
#include <QPointer>
#include <QTabWidget>
#include <QWidget>

#include <cmath>

using namespace Qt::StringLiterals;
namespace Twips = platform::Twips;

namespace modMain {

namespace {
const QString HelpName = u"osearch.html"_s;

struct RegisteredCommands {
    QPointer<QTabWidget> tabMain;
    std::array<QPointer<QAbstractButton>, 6> cmdMain;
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
    for (int k = 2; k <= 4; ++k) {
        if (QAbstractButton* button = commands.cmdMain[std::size_t(k)])
            button->setEnabled(enabled);
        if (QAction* item = commands.mnuSearch[std::size_t(k - 1)])
            item->setEnabled(enabled);
    }
}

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

void CenterForm(QWidget* form)
{
    if (!form || form->isMaximized())
        return;
    const double width = Twips::fromPixelsX(form->frameGeometry().width());
    const double height = Twips::fromPixelsY(form->frameGeometry().height());
    const double left = (ScreenWidthTwips() - width) / 2;
    const double top = (ScreenHeightTwips() - height) / 2;
    form->move(Twips::toPixelsX(left), Twips::toPixelsY(top));
}

void RestoreMainWindow(QWidget* mainWindow)
{
    if (!mainWindow)
        return;
    const AppStateRecord& a = AppState;
    mainWindow->move(mainWindow->x(), Twips::toPixelsY(a.WindowTop));
    mainWindow->move(Twips::toPixelsX(a.WindowLeft), mainWindow->y());
    mainWindow->resize(Twips::toPixelsX(a.WindowWidth), mainWindow->height());
    mainWindow->resize(mainWindow->width(), Twips::toPixelsY(a.WindowHeight));
}

QRect WindowTwips(const QWidget* window)
{
    if (!window)
        return {};
    const QPoint position = window->pos();
    return QRect(int(std::lround(Twips::fromPixelsX(position.x()))),
                 int(std::lround(Twips::fromPixelsY(position.y()))),
                 int(std::lround(Twips::fromPixelsX(window->width()))),
                 int(std::lround(Twips::fromPixelsY(window->height()))));
}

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
