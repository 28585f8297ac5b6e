#include "DesktopColors.h"

#include "Twips.h"

#include <algorithm>
#include <cmath>

namespace modMain {

namespace {
double channel(int c)
{
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c)
{
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}
} // namespace

bool IsDefaultColor(const Value& v, qint64 defaultBgr)
{
    const double n = ValueNumber(v);
    return std::isfinite(n) && std::trunc(n) == double(defaultBgr);
}

QColor StoredColor(const Value& v)
{
    const double n = std::trunc(ValueNumber(v));
    if (!std::isfinite(n) || std::fabs(n) > 9.0e15)
        return platform::Twips::colorFromBgr(0);
    return platform::Twips::colorFromBgr(qint64(n));
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& wanted, const QColor& background, double ratio)
{
    if (ContrastRatio(wanted, background) >= ratio)
        return wanted;
    const QColor hsl = wanted.toHsl();
    const int hue = hsl.hslHue(), saturation = hsl.hslSaturation(), start = hsl.lightness();
    // Away from the background: darker on a light one, lighter on a dark one; the nearest
    // lightness that is readable, else the end of the way.
    const bool darker = luminance(background) > 0.18;
    QColor best = wanted;
    for (int step = 1; step <= 255; ++step) {
        const int l = darker ? start - step : start + step;
        if (l < 0 || l > 255)
            break;
        const QColor c = QColor::fromHsl(hue, saturation, l).toRgb();
        if (ContrastRatio(c, background) > ContrastRatio(best, background))
            best = c;
        if (ContrastRatio(c, background) >= ratio)
            return c;
    }
    // The other way, should that way reach further (a background in the middle).
    for (int l = 0; l <= 255; ++l) {
        const QColor c = QColor::fromHsl(hue, saturation, l).toRgb();
        if (ContrastRatio(c, background) > ContrastRatio(best, background))
            best = c;
    }
    return best;
}

QColor PageBackColor(const SettingsRecord& s, const QPalette& desktop)
{
    return IsDefaultColor(s.BackColor, DefaultBackColor) ? desktop.color(QPalette::Active, QPalette::Base)
                                                         : StoredColor(s.BackColor);
}

QColor PageTextColor(const SettingsRecord& s, const QPalette& desktop)
{
    if (!IsDefaultColor(s.MainColor, DefaultMainColor))
        return StoredColor(s.MainColor);
    // The desktop's text, readable on a page colour the reader may have chosen.
    return ReadableOn(desktop.color(QPalette::Active, QPalette::Text), PageBackColor(s, desktop), 7.0);
}

QColor NoteBackColor(const SettingsRecord& s, const QPalette& desktop)
{
    return IsDefaultColor(s.NoteBackColor, DefaultNoteBackColor)
               ? desktop.color(QPalette::Active, QPalette::AlternateBase)
               : StoredColor(s.NoteBackColor);
}

QColor NoteTextColor(const SettingsRecord& s, const QPalette& desktop)
{
    if (!IsDefaultColor(s.NoteColor, DefaultNoteColor))
        return StoredColor(s.NoteColor);
    return ReadableOn(desktop.color(QPalette::Active, QPalette::Text), NoteBackColor(s, desktop), 7.0);
}

QColor SearchWordColor(const SettingsRecord& s, int k, const QColor& background)
{
    if (k < 0 || k >= QueryWordCount)
        return {};
    const Value& v = s.QueryColor[std::size_t(k)];
    if (!IsDefaultColor(v, DefaultQueryColor[k]))
        return StoredColor(v);
    QColor start = StoredColor(v);
    // On a dark page a dark default turns as light as it was dark, so that styles apart only by
    // their lightness (red and maroon) stay apart.
    if (luminance(background) <= 0.18) {
        const QColor hsl = start.toHsl();
        if (hsl.lightness() < 128)
            start = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), 255 - hsl.lightness()).toRgb();
    }
    return ReadableOn(start, background);
}

} // namespace modMain
