// SPDX-License-Identifier: GPL-2.0-or-later
// Where windows go: centred on the screen, the main window where it was left, and its geometry
// in twips as the settings keep it.

#include "modMain.h"

#include "Twips.h"

#include <QWidget>

#include <algorithm>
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

namespace {
// The smallest main window that opens, in twips: room for the layout's fixed measures, the page
// caption beside the 2535-twip navigation bar (500 more) across, and under the 720-twip tab strip
// a page view, the navigation bar and the button row down. A stored size that read as 0 (not a
// number, too large, negative) or is just too small opens at this size, not at the 1000 twips to
// which the window only snaps back when the user shrinks it.
constexpr double OpeningWidth = 4000;
constexpr double OpeningHeight = 3000;

// The settings may hold any whole number: sizes are brought into [minimum, room] and the
// window onto the room, in floating point, before anything becomes pixels.
void fitOnScreen(double& start, double& size, double roomStart, double roomSize, double minimum)
{
    size = std::clamp(size, minimum, std::max(minimum, roomSize));
    start = std::clamp(start, roomStart, std::max(roomStart, roomStart + roomSize - size));
}

// Twips of a pixel measure, kept within a range whose sums still fit a QRect.
int twipsOf(double pixelsInTwips)
{
    constexpr double limit = 1 << 29;
    return int(std::llround(std::clamp(pixelsInTwips, -limit, limit)));
}
} // namespace

void RestoreMainWindow(const State& state, QWidget* mainWindow)
{
    if (!mainWindow)
        return;
    const AppStateRecord& a = state.AppState;
    const QRectF room = AvailableScreenTwips();
    double left = a.WindowLeft, top = a.WindowTop, width = a.WindowWidth, height = a.WindowHeight;
    // Never more than the room, though: a small screen takes the window whole.
    fitOnScreen(left, width, room.left(), room.width(),
                std::min(OpeningWidth, std::max(1000.0, room.width())));
    fitOnScreen(top, height, room.top(), room.height(),
                std::min(OpeningHeight, std::max(1000.0, room.height())));
    mainWindow->move(mainWindow->x(), Twips::toPixelsY(top));
    mainWindow->move(Twips::toPixelsX(left), mainWindow->y());
    mainWindow->resize(Twips::toPixelsX(width), mainWindow->height());
    mainWindow->resize(mainWindow->width(), Twips::toPixelsY(height));
}

QRect WindowTwips(const QWidget* window)
{
    if (!window)
        return {};
    const QPoint position = window->pos();
    return QRect(twipsOf(Twips::fromPixelsX(position.x())), twipsOf(Twips::fromPixelsY(position.y())),
                 twipsOf(Twips::fromPixelsX(window->width())), twipsOf(Twips::fromPixelsY(window->height())));
}

} // namespace modMain
