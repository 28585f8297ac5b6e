#pragma once
// Controls of the search dialogs are placed in twips; edges are rounded to pixels, not sizes,
// so that controls that meet in twips meet on the screen.

#include "Twips.h"

#include <QWidget>

namespace search {

inline void PlaceTwips(QWidget* w, double left, double top, double width, double height)
{
    namespace Twips = platform::Twips;
    const int l = Twips::toPixelsX(left);
    const int t = Twips::toPixelsY(top);
    const int r = Twips::toPixelsX(left + width);
    const int b = Twips::toPixelsY(top + height);
    w->setGeometry(l, t, qMax(0, r - l), qMax(0, b - t));
}

} // namespace search
