#pragma once
// The looks of the page views and study-note boxes: the main and note styles, and the
// search-word highlights of found pages.

#include "modMain.h"

class QPlainTextEdit;

namespace platform {
class RichTextView;
}

namespace viewer {

// Background, then the main style over the whole text; the caret ends at the start.
// Strike-through is left as each character has it.
void ApplyMainStyle(platform::RichTextView& view, const modMain::SettingsRecord& settings);
// The note box has one style for its whole text.
void ApplyNoteStyle(QPlainTextEdit& note, const modMain::SettingsRecord& settings);
// Gives every occurrence of each non-empty word its own style, words in index order, so the
// higher index wins where matches share characters. The view is hidden meanwhile.
void HighlightSearchWords(platform::RichTextView& view, const QString (&words)[modMain::QueryWordCount],
                          const modMain::SettingsRecord& settings);

} // namespace viewer
