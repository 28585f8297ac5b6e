// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the note search looks for: the criteria of a page whose study note holds a text, in the
// store's dialect; and every such page of a store, found by the same criteria.

#include <QString>
#include <vector>

namespace search {
// Criteria of a page whose study note holds text: the store's dialect, the apostrophes written
// twice.
QString NoteCriteria(const QString& text);

// A page whose note holds the text.
struct NoteFound {
    qint64 page = 0;
    QString note;
    QString pageText;
};

// Every page of the store whose note holds text, in page order, found as the note search finds
// the first (NoteCriteria on the store's records). The file is opened read-only and nothing is
// written. Throws platform::StoreError.
std::vector<NoteFound> FindNotes(const QString& storePath, int collection, const QString& text);

// The line of a note that holds text (letter case aside), else its first line.
QString NoteLine(const QString& note, const QString& text);
// A note found in every collection as the note search lists it: its collection, its page, the
// page's first verse and the line: "The Bible, page 30, John 3:16: passover kept here"; a store of
// the builder's stand-in text said as such ("The Zenthar (sample text), page 3: ...").
QString NoteRow(int collection, const NoteFound& found, const QString& text, bool sample = false);
} // namespace search
