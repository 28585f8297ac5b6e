// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The look of search word k (0..6) as the page view gives it, for the library windows that show
// a word or a verse marker in it outside ColorText; its colour readable on background (the page's
// when none is given).

#include "DesktopColors.h"
#include "Zoom.h"
#include "modMain.h"

#include <QApplication>

#include <QTextCharFormat>
#include <cmath>

namespace search {

inline QTextCharFormat SearchStyleFormat(const modMain::SettingsRecord& s, int k, bool withSize = true,
                                         QColor background = {})
{
    QTextCharFormat f;
    if (!background.isValid())
        background = modMain::PageBackColor(s, QApplication::palette());
    f.setForeground(modMain::SearchWordColor(s, k, background));
    if (!s.QueryFont[std::size_t(k)].isEmpty())
        f.setFontFamilies(QStringList{s.QueryFont[std::size_t(k)]});
    // On the page, at the page's zoom.
    const double points =
        modMain::ValueNumber(s.QueryFontSize[std::size_t(k)]) * modMain::ZoomFactor(s.ZoomStep);
    if (withSize && points > 0 && std::isfinite(points))
        f.setFontPointSize(points);
    f.setFontWeight(modMain::ValueIsTrue(s.QueryBold[std::size_t(k)]) ? QFont::Bold : QFont::Normal);
    f.setFontItalic(modMain::ValueIsTrue(s.QueryItalic[std::size_t(k)]));
    f.setFontUnderline(modMain::ValueIsTrue(s.QueryUnderline[std::size_t(k)]));
    f.setFontStrikeOut(modMain::ValueIsTrue(s.QueryStrikeThru[std::size_t(k)]));
    return f;
}

} // namespace search
