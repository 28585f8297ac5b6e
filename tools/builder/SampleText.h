// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Readable stand-in pages for collections whose text cannot be shipped: deterministic, and
// marked as sample text on every page.

#include "Pagination.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace builder {

// The line every sample page carries.
QString sampleMarking();

// pageTotal pages for the works titled (in order), each work on a run of consecutive pages
// with its title on every one of them. No title occurs on a page of another work.
std::vector<QString> samplePages(int collection, const QStringList& titles, int pageTotal);

// Stand-ins laid out like the real texts: 66 books of chapters and verses, 114 surahs.
std::vector<importers::Verse> sampleBibleVerses();
std::vector<importers::Surah> sampleQuranSurahs();

// Puts the sample marking on each page, after its first line where that line is a marker
// the lookups expect at the top.
void markPages(std::vector<QString>& pages, bool afterFirstLine);

} // namespace builder
