// Where windows go: centred on the screen, the main window where it was left, and its geometry
// in twips as the settings keep it.

#include "modMain.h"

#include "Twips.h"

#include <QWidget>

#include <cmath>

namespace Twips = platform::Twips;

namespace modMain {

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

} // namespace modMain
