#pragma once
// A plain-text box lays every paragraph out to the left; Arabic or Hebrew paragraphs of a note
// belong on the right. Each paragraph is aligned as its own script reads (its first strong
// letter), whatever the others are.

class QPlainTextEdit;

namespace platform {

void AlignParagraphsByScript(QPlainTextEdit* box);

} // namespace platform
