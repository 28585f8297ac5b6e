// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The colours the page, the study note and the search words are drawn in. A style setting that
// still holds the system's default colour is drawn from the desktop's palette, so that a dark
// desktop gets a dark page; a colour the reader chose is drawn as chosen.

#include "modMain.h"

#include <QColor>
#include <QPalette>

namespace modMain {

// The defaults the settings start with, as BGR integers.
inline constexpr qint64 DefaultBackColor = 12632256;     // the page: grey
inline constexpr qint64 DefaultMainColor = 0;            // its text: black
inline constexpr qint64 DefaultNoteBackColor = 16711680; // the note: blue
inline constexpr qint64 DefaultNoteColor = 16767215;     // its text: lavender
inline constexpr qint64 DefaultQueryColor[QueryWordCount] = {255, 16711680, 4227200, 65280,
                                                             128, 3278280,  12615808};

// Whether a stored colour is the given default (a number equal to it, in any of its forms).
bool IsDefaultColor(const Value& v, qint64 defaultBgr);
// A stored colour as Qt draws it: the low 24 bits; a value that is no number is black.
QColor StoredColor(const Value& v);

// The contrast ratio of two colours as WCAG 2 measures it, from 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);
// The colour of wanted's hue and saturation whose lightness is nearest to wanted's while it has
// at least the ratio against background; the one with the most contrast where none has.
QColor ReadableOn(const QColor& wanted, const QColor& background, double ratio = 4.5);

QColor PageBackColor(const SettingsRecord& s, const QPalette& desktop);
QColor PageTextColor(const SettingsRecord& s, const QPalette& desktop);
QColor NoteBackColor(const SettingsRecord& s, const QPalette& desktop);
QColor NoteTextColor(const SettingsRecord& s, const QPalette& desktop);
// Search style k (0..6) drawn on background: its default hue made readable on it (WCAG AA).
QColor SearchWordColor(const SettingsRecord& s, int k, const QColor& background);

} // namespace modMain
