// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The looks of the page views and study-note boxes: the main and note styles, and the
// search-word highlights of found pages.

#include "modMain.h"

#include <QTextCharFormat>
#include <optional>

class QPlainTextEdit;

namespace platform {
class RichTextView;
}

namespace viewer {

// Background, then the main style over the whole text; the caret ends at the start.
// Strike-through is left as each character has it.
void ApplyMainStyle(platform::RichTextView& view, const modMain::SettingsRecord& settings);
// The main style of a view out of sight, in two halves: the background and the look of the next
// page it is given now; the restyling of the text it holds (the layout of a whole page) when it
// is next looked at. Styles deferred one after another come out as if applied one after another.
// A new text makes the deferred half needless: the caller drops it then.
void DeferMainStyle(platform::RichTextView& view, const modMain::SettingsRecord& settings,
                    std::optional<QTextCharFormat>& deferred);
void ApplyDeferredMainStyle(platform::RichTextView& view, std::optional<QTextCharFormat>& deferred);
// The note box has one style for its whole text.
void ApplyNoteStyle(QPlainTextEdit& note, const modMain::SettingsRecord& settings);
// Gives every occurrence of each non-empty word its own style, words in index order, so the
// higher index wins where matches share characters. The view is hidden meanwhile. The caret rests
// at the last match, except on a page longer than RichTextView::LayoutAtOnce, where it stays and
// the highlight is styled as far as shown at once, the rest between events.
// Letter case and the form of quotation marks are ignored; a word marked whole is found only
// where it does not begin or end inside a word (platform::WordSpans).
void HighlightSearchWords(platform::RichTextView& view, const QString (&words)[modMain::QueryWordCount],
                          const modMain::SettingsRecord& settings);
void HighlightSearchWords(platform::RichTextView& view, const QString (&words)[modMain::QueryWordCount],
                          const bool (&whole)[modMain::QueryWordCount],
                          const modMain::SettingsRecord& settings);

} // namespace viewer
