#include "Layout.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace viewer {

TwipsRect PlaceDataControl(double tabHeight, double twipsPerPixelY, double dataWidth, double dataHeight)
{
    TwipsRect r;
    r.left = DataControlLeft;
    r.top = tabHeight - dataHeight - std::round(4 * twipsPerPixelY);
    r.width = dataWidth;
    r.height = dataHeight;
    return r;
}

TwipsRect PlacePageCaption(const TwipsRect& data, double tabWidth, double data0Width)
{
    TwipsRect r;
    r.left = data.left + data.width + 70;
    r.top = data.top;
    r.width = tabWidth - data0Width - 500;
    r.height = PageCaptionHeight;
    return r;
}

MainLayout ComputeMainLayout(const LayoutInput& in)
{
    MainLayout out;
    const double px = 4 * in.twipsPerPixelX;
    const double py = 4 * in.twipsPerPixelY;

    // 17 x 4 pixels down is the allowance for the title bar, the menu bar and the status bar;
    // today's desktops draw them taller, and the button row would end under the status bar.
    const double allowance = std::max(17 * py, in.chromeHeight);
    const double h = in.windowHeight - allowance - in.buttonHeight - 15;
    if (!(h > 10))
        return out;
    out.fits = true;

    out.tabMain = {0, 0, in.windowWidth - 2 * px, h};

    const double buttonWidth = (in.windowWidth - 170) / ButtonCount;
    double left = 0;
    for (int k = 0; k < ButtonCount; ++k) {
        out.cmdMain[k] = {left, out.tabMain.height + 15, buttonWidth, in.buttonHeight};
        left += buttonWidth + 16;
    }

    out.data = PlaceDataControl(out.tabMain.height, in.twipsPerPixelY, in.dataWidth, in.dataHeight);
    out.pnlPage = PlacePageCaption(out.data, out.tabMain.width, in.dataWidth);

    out.page.left = PageViewLeft;
    out.page.top = PageViewTop;
    out.page.width = out.tabMain.width - 4 * out.page.left - 10;
    out.rightMargin = out.page.width - 300;
    const double room = out.tabMain.height - PageViewTop;
    if (in.notesHidden) {
        out.page.height = room - in.dataHeight - 1.1 * py;
    } else {
        out.page.height = (in.noteHeight / 100) * room;
        out.noteShown = true;
        out.note.left = out.page.left;
        out.note.width = out.page.width;
        out.note.top = out.page.top + out.page.height;
        // ends where the navigation bar begins
        out.note.height = out.data.top - out.page.height - out.page.top;
    }
    return out;
}

double SnapToMinimum(double size)
{
    return size < MinimumWindowSize ? MinimumWindowSize : size;
}

QString RepositioningCaption(int i)
{
    // Str() puts a space where a minus sign would stand
    const QString number = (i < 0 ? QString() : u" "_s) + QString::number(i);
    //: a window title while the page views are placed; %1: the view's number after a space
    return QCoreApplication::translate("Layout", "Repositioning Text Box %1").arg(number);
}

} // namespace viewer
