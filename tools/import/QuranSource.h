// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The Qur'an from the quran-json package's dist/quran_en.json: surahs with their names and
// the English translation of each verse.

#include "Pagination.h"

#include <QString>
#include <vector>

namespace importers {

// Throws ImportError naming the file and the surah or verse that is wrong.
std::vector<Surah> readQuranJson(const QString& path);

} // namespace importers
