// SPDX-License-Identifier: GPL-2.0-or-later
// Where windows go: centred on the screen, the main window where it was left, and its geometry
// in twips as the settings keep it.

#include "modMain.h"

#include "Twips.h"
#include "TwipsFit.h"

#include <QSizeF>
#include <QVariant>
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
constexpr double OpeningWidth = SmallestWindowWidthTwips;
constexpr double OpeningHeight = SmallestWindowHeightTwips;

// The settings may hold any whole number: sizes are brought into [minimum, room] and the
// window onto the room, in floating point, before anything becomes pixels.
void fitOnScreen(double& start, double& size, double roomStart, double roomSize, double minimum)
{
    size = std::clamp(size, minimum, std::max(minimum, roomSize));
    start = std::clamp(start, roomStart, std::max(roomStart, roomStart + roomSize - size));
}

// A stored size up to this many times the room is a window of the reader's on a larger screen
// (or at a smaller scale); beyond it, a size that was never a window.
constexpr double LargestKeptSize = 4;
// The size the settings asked for where this screen had no room for it (twips, -1 where it had),
// and the window's size as it opened.
const char* const KeptSize = "osearchKeptSize";
const char* const OpenedSize = "osearchOpenedSize";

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
    // A size this screen has no room for (a run at another scale, a smaller screen) is the
    // reader's still, as long as the reader leaves the window as it opened: it is what is saved.
    const auto asked = [](double stored, double given, double room) {
        return stored > given && stored <= LargestKeptSize * room ? stored : -1.0;
    };
    const QSizeF kept(asked(a.WindowWidth, width, room.width()),
                      asked(a.WindowHeight, height, room.height()));
    mainWindow->setProperty(KeptSize, kept.width() > 0 || kept.height() > 0 ? QVariant(kept) : QVariant());
    mainWindow->setProperty(OpenedSize, mainWindow->size());
}

void KeepMainWindowOnScreen(QWidget* mainWindow)
{
    if (!mainWindow)
        return;
    const bool asOpened = mainWindow->property(OpenedSize).toSize() == mainWindow->size();
    platform::KeepOnScreen(mainWindow);
    // Its frame known, the window is shrunk into the screen's room: still as it opened.
    if (asOpened && mainWindow->property(KeptSize).isValid())
        mainWindow->setProperty(OpenedSize, mainWindow->size());
}

QRect WindowTwips(const QWidget* window)
{
    if (!window)
        return {};
    const QPoint position = window->pos();
    double width = Twips::fromPixelsX(window->width()), height = Twips::fromPixelsY(window->height());
    const QVariant kept = window->property(KeptSize);
    if (kept.isValid() && window->property(OpenedSize).toSize() == window->size()) {
        const QSizeF asked = kept.toSizeF();
        if (asked.width() > 0)
            width = asked.width();
        if (asked.height() > 0)
            height = asked.height();
    }
    return QRect(twipsOf(Twips::fromPixelsX(position.x())), twipsOf(Twips::fromPixelsY(position.y())),
                 twipsOf(width), twipsOf(height));
}

} // namespace modMain
