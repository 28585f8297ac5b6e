// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Stores the benchmarks share beyond the built library: the built Bible several times over, and an
// FTS5 trigram table over the same pages to compare a query with. Each is made once into the build
// folder (bench-stores/) and made again only when the built Bible is newer.

#include <QString>

namespace benchstores {

// The built Bible store; "" when the library target has not been built.
QString BuiltBible();

// The built Bible times over (times 1: the built store itself), pages numbered on from copy to
// copy, with the search index of RecordStore::prepareForSearch. "" without a built Bible.
// folder: where to make it (a benchmark's own temporary folder for a store too big to keep);
// by default the build folder's bench-stores/.
QString ScaledBible(int times, const QString& folder = {});

// A file with the FTS5 table anchor(holytext), trigram tokenizer, case folded, over the numbered
// pages of ScaledBible(times), keyed by page number. "" without a built Bible.
QString Fts5Anchor(int times);

} // namespace benchstores
