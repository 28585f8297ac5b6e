#pragma once
// What the note search looks for: the criteria of a page whose study note holds a text, in the
// store's dialect. Plain text in: no window, no store.

#include <QString>

namespace search {
// Criteria of a page whose study note holds text: the store's dialect, the apostrophes written
// twice.
QString NoteCriteria(const QString& text);
} // namespace search
