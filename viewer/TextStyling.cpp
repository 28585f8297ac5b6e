#include "TextStyling.h"

#include "DesktopColors.h"
#include "JetLike.h"
#include "RichTextView.h"
#include "Speech.h"
#include "Twips.h"
#include "WordSpans.h"
#include "Zoom.h"

#include <QApplication>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace viewer {

using modMain::SettingsRecord;
using modMain::Value;

namespace {

// The desktop's own palette, not a view's: the page view's base is the page colour itself.
QPalette desktop()
{
    return QApplication::palette();
}

// Attributes that the stored style gives; strike-through only where the style has one.
struct Style {
    QColor color;
    QString fontName;
    double points = 0;
    bool bold = false, italic = false, underline = false;
    std::optional<bool> strikeThru;
};

QTextCharFormat formatOf(const Style& s)
{
    QTextCharFormat f;
    f.setForeground(s.color);
    // An empty name or a size Qt cannot show leaves that attribute as the characters have it.
    if (!s.fontName.isEmpty())
        f.setFontFamilies(QStringList{s.fontName});
    if (s.points > 0 && std::isfinite(s.points))
        f.setFontPointSize(s.points);
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    if (s.strikeThru)
        f.setFontStrikeOut(*s.strikeThru);
    return f;
}

QTextCharFormat searchWordFormat(const SettingsRecord& s, int k)
{
    Style style;
    style.color = modMain::SearchWordColor(s, k, modMain::PageBackColor(s, desktop()));
    style.fontName = s.QueryFont[k];
    style.points = modMain::ValueNumber(s.QueryFontSize[k]) * modMain::ZoomFactor(s.ZoomStep);
    style.bold = modMain::ValueIsTrue(s.QueryBold[k]);
    style.strikeThru = modMain::ValueIsTrue(s.QueryStrikeThru[k]);
    style.italic = modMain::ValueIsTrue(s.QueryItalic[k]);
    style.underline = modMain::ValueIsTrue(s.QueryUnderline[k]);
    return formatOf(style);
}

QTextCharFormat mainFormat(const SettingsRecord& settings)
{
    Style style;
    style.color = modMain::PageTextColor(settings, desktop());
    style.fontName = settings.MainFontName;
    style.points = modMain::ValueNumber(settings.MainFontSize) * modMain::ZoomFactor(settings.ZoomStep);
    style.bold = settings.MainBold != 0;
    style.underline = settings.MainUnderline != 0;
    style.italic = settings.MainItalic != 0;
    return formatOf(style);
}

void restyleText(platform::RichTextView& view, const QTextCharFormat& format)
{
    view.beginStyling();
    view.styleRange(0, view.textLength(), format);
    view.endStyling();
}

} // namespace

void ApplyMainStyle(platform::RichTextView& view, const SettingsRecord& settings)
{
    view.setBackColor(platform::Twips::bgrFromColor(modMain::PageBackColor(settings, desktop())));
    const QTextCharFormat format = mainFormat(settings);
    restyleText(view, format);
    // The next page the view is given starts in the same look, free of highlights.
    view.setTextFormat(format);
    const platform::Speech::QuietText quiet(&view);
    view.setSelStart(0);
}

void DeferMainStyle(platform::RichTextView& view, const SettingsRecord& settings,
                    std::optional<QTextCharFormat>& deferred)
{
    view.setBackColor(platform::Twips::bgrFromColor(modMain::PageBackColor(settings, desktop())));
    const QTextCharFormat format = mainFormat(settings);
    view.setTextFormat(format);
    // Each style is merged over the characters as they are: merged over one another first, the
    // later one wins attribute by attribute just the same.
    if (deferred)
        deferred->merge(format);
    else
        deferred = format;
}

void ApplyDeferredMainStyle(platform::RichTextView& view, std::optional<QTextCharFormat>& deferred)
{
    if (!deferred)
        return;
    const QTextCharFormat format = *deferred;
    deferred.reset();
    restyleText(view, format);
    const platform::Speech::QuietText quiet(&view);
    view.setSelStart(0);
}

void ApplyNoteStyle(QPlainTextEdit& note, const SettingsRecord& settings)
{
    QPalette p = note.palette();
    p.setColor(QPalette::Text, modMain::NoteTextColor(settings, desktop()));
    p.setColor(QPalette::Base, modMain::NoteBackColor(settings, desktop()));
    note.setPalette(p);

    QFont f = note.font();
    if (!settings.NoteFontName.isEmpty())
        f.setFamilies(QStringList{settings.NoteFontName});
    const double points =
        modMain::ValueNumber(settings.NoteFontSize) * modMain::ZoomFactor(settings.ZoomStep);
    if (points > 0 && std::isfinite(points))
        f.setPointSizeF(points);
    f.setItalic(settings.NoteItalic != 0);
    f.setUnderline(settings.NoteUnderline != 0);
    f.setBold(settings.NoteBold != 0);
    note.setFont(f);
}

void HighlightSearchWords(platform::RichTextView& view, const QString (&words)[modMain::QueryWordCount],
                          const SettingsRecord& settings)
{
    const bool anywhere[modMain::QueryWordCount] = {};
    HighlightSearchWords(view, words, anywhere, settings);
}

void HighlightSearchWords(platform::RichTextView& view, const QString (&words)[modMain::QueryWordCount],
                          const bool (&whole)[modMain::QueryWordCount], const SettingsRecord& settings)
{
    // A view that is not on screen stays off it; one that is comes back. The page the reader
    // is on keeps its focus, so that a screen reader is not sent to the next control and back.
    const bool focused = view.hasFocus();
    const bool shown = !view.isHidden() && !focused;
    if (shown)
        view.hide();
    const bool updates = view.updatesEnabled();
    if (focused)
        view.setUpdatesEnabled(false);
    const platform::Speech::QuietText quiet(&view);

    // The page folded once for all seven words; positions are full ints, so a page of any length
    // is highlighted to its end.
    const QString text = view.text();
    const std::u32string folded = platform::JetLike::foldedCodePoints(text);
    const std::vector<int> offsets = platform::WordSpans::codePointOffsets(text);
    int lastMatch = -1;
    std::vector<platform::RichTextView::StyleLayer> layers;
    for (int k = 0; k < modMain::QueryWordCount; ++k) {
        const QString& w = words[k];
        if (w.isEmpty())
            continue;
        std::vector<std::pair<int, int>> runs;
        for (const platform::WordSpans::Span& s : platform::WordSpans::find(folded, offsets, w, whole[k]))
            runs.emplace_back(s.start, s.length);
        if (runs.empty())
            continue;
        lastMatch = runs.back().first;
        layers.emplace_back(searchWordFormat(settings, k), std::move(runs));
    }
    // A huge page is highlighted in slices, those in view first (RichTextView::styleLayers).
    view.styleLayers(std::move(layers));
    // Each match was selected and its selection cleared: the caret rests where the last began.
    // On a page too long to be laid out at once the caret and the view stay: the last match may
    // lie megabytes on, and the page would be laid out up to it first.
    if (lastMatch >= 0 && view.textLength() <= platform::RichTextView::LayoutAtOnce)
        view.setSelStart(lastMatch);

    if (shown)
        view.show();
    if (focused)
        view.setUpdatesEnabled(updates);
}

} // namespace viewer
