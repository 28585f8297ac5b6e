// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the options dialog works out without a window: the preview's text and sample words, the
// split of the preview frame between the two samples, and which settings fields each font and
// colour button presets and takes back.

#include "modMain.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <array>
#include <optional>

namespace options {

constexpr int NoteHeightMin = 5;
constexpr int NoteHeightMax = 90;
constexpr int IndexItemsMin = 1;
constexpr int IndexItemsMax = 100;
constexpr int StyleCount = modMain::QueryWordCount;

// The main text sample: one paragraph holding each sample word once.
QString PreviewText();
// Sample word k - 1 shows search text style k.
const std::array<QString, StyleCount>& PreviewWords();

// Heights and tops in twips inside the "Preview" frame.
struct PreviewLayout {
    double previewHeight = 0; // the main text sample
    double noteTop = 0;       // the note sample below it
    double noteHeight = 0;
};
// The main text sample takes noteHeight percent of the frame; the note sample the rest, 50 twips
// from it and from the frame's foot.
PreviewLayout LayoutPreview(double frameHeight, double previewTop, double noteHeightPercent);

// The note height as the slider shows it: a whole number within the slider's range.
int SliderValue(const modMain::Value& noteHeight);
// The index count as its scroll bar shows it.
int IndexCountValue(const modMain::Value& numIndexItems);

// The font buttons: the main text, search text styles 1 to 7, the study note, the index.
struct FontTarget {
    enum Kind { Main, Query, Note, Index } kind = Main;
    int style = 0; // search text style 1 to 7, for Query
};
// The chooser's preset from the target's fields.
QFont ChooserFont(const modMain::SettingsRecord& s, FontTarget target);
// The chosen font back into the target's fields: face, size, bold, italic, underline, and
// strike-through for the search text styles only.
void TakeChosenFont(modMain::SettingsRecord& s, FontTarget target, const QFont& chosen);

// The colour buttons.
struct ColorTarget {
    enum Kind { Main, Back, Query, Note, NoteBack } kind = Main;
    int style = 0; // search text style 1 to 7, for Query
};
qint64 ColorOf(const modMain::SettingsRecord& s, ColorTarget target);
// A colour as a screen reader says it: the nearest named colour and the exact value,
// "navy (#000080)".
QString ColorName(const QColor& color);
// The text colour a font button's chooser shows and gives back (the index font has none).
std::optional<ColorTarget> FontColorTarget(FontTarget target);
// Any chosen colour is stored, black included.
void StoreColor(modMain::SettingsRecord& s, ColorTarget target, qint64 bgr);

// A colour value as a BGR integer; a value that is no number gives black.
qint64 BgrOf(const modMain::Value& v);

} // namespace options
