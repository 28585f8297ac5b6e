// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Geometry is computed in twips (1440 per inch) and colours are kept as BGR integers
// (red in the low byte) until the last step into Qt.

#include <QColor>
#include <QtGlobal>
#include <cmath>

namespace platform::Twips {

// Twips per pixel of the primary screen (15 at 96 dpi). Tests may pin it.
double perPixelX();
double perPixelY();
void setPerPixelForTesting(double x, double y); // 0 restores the screen's own values

inline int toPixelsX(double twips)
{
    return int(std::lround(twips / perPixelX()));
}
inline int toPixelsY(double twips)
{
    return int(std::lround(twips / perPixelY()));
}
inline double fromPixelsX(int px)
{
    return px * perPixelX();
}
inline double fromPixelsY(int px)
{
    return px * perPixelY();
}

// Screen size in twips.
double screenWidth();
double screenHeight();

inline QColor colorFromBgr(qint64 bgr)
{
    const auto v = quint32(bgr) & 0xFFFFFFu;
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}
inline qint64 bgrFromColor(const QColor& c)
{
    return qint64(c.red()) | (qint64(c.green()) << 8) | (qint64(c.blue()) << 16);
}

} // namespace platform::Twips
