// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The 66 books of the Bible as SWORD names them and as the catalogue names them.

#include <QString>
#include <array>

namespace importers {

constexpr int BibleBookCount = 66;

// OSIS identifiers of the books in canon order (Genesis .. Revelation).
extern const std::array<const char*, BibleBookCount> OsisBooks;

// Position 0..65 of an OSIS book identifier, or -1 for a book outside the 66 (deuterocanon).
int canonPosition(const QString& osisId);

// A book name as SWORD gives it, written the catalogue's way: the numeral after the name
// ("I Samuel" -> "Samuel I") and "Revelation of John" as "Revelation".
QString catalogueBookName(const QString& swordName);

} // namespace importers
