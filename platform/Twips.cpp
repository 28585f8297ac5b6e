/*
 * Works out twips per pixel and the screen size in twips, asking the primary screen at each call
 * so that a changed resolution is picked up. A pinned ratio above zero takes precedence,
 * separately for each axis.
 */
#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform::Twips {

namespace {
double pinnedX = 0;
double pinnedY = 0;

double perPixel(double pinned, bool across)
{
    if (pinned > 0)
        return pinned;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 15.0;
    const double dpi = across ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    // At 144 dpi this gives 1440 / 144 = 10; an unusable dpi falls back to 15.
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

QSize screenPixels()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1024, 768);
}
} // namespace

double perPixelX()
{
    return perPixel(pinnedX, true);
}
double perPixelY()
{
    return perPixel(pinnedY, false);
}

void setPerPixelForTesting(double x, double y)
{
    pinnedX = x;
    pinnedY = y;
}

double screenWidth()
{
    return screenPixels().width() * perPixelX();
}
double screenHeight()
{
    return screenPixels().height() * perPixelY();
}

} // namespace platform::Twips
