// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Copy with reference: text copied from a Bible or Qur'an page can carry the reference of the
// verses it comes from. A choice of the Options dialog, off unless the reader turns it on, so
// that Copy stays as the system has it.

#include <QString>

namespace viewer {

// The stored choice (settings key "CopyWithReference", a flag; missing is off).
bool CopyWithReference();
bool SetCopyWithReference(bool on);

// The reference of the verses a selection of a page lies in, from the page's own markers (the
// "--Book" line and the verse line starts): "John 3:16", "John 3:16\u201318", "John 3:35\u20134:2",
// "Qur'an 2:255"; "" for another collection or a selection before the first verse.
QString SelectionReference(int collection, const QString& pageText, int start, int end);

// What Copy puts on the clipboard: the selection, and on a line of its own its reference in
// brackets when there is one.
QString TextWithReference(const QString& selected, const QString& reference);

} // namespace viewer
