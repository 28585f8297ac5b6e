// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Writing a whole store safely: the pages go into a new file beside the target, which takes
// the target's place only once it is complete and checked.

#include "RecordStore.h"

#include <QString>
#include <vector>

namespace importers {

using platform::RecordStore::Page;

// The highest page number the reader can show.
constexpr int MaxPageNumber = 32767;

// Pages of the store at path that hold a study note (not Null, not empty). Throws ImportError.
std::vector<int> notedPages(const QString& storePath);
// Rows of the store that hold a study note, with or without a page number. Throws ImportError.
int notedRows(const QString& storePath);

// Refuses (ImportError) when storePath exists and replace is false, when it holds study notes,
// which the new store would lose (on any row), when it is an Access/Jet database, or when
// replace is asked over a write-protected one.
void checkTarget(const QString& storePath, bool replace);

// Writes pages into a new store that replaces storePath, prepared for search. On failure
// throws ImportError and leaves storePath as it was. Does not check the target.
void writeStoreFile(const QString& storePath, const std::vector<Page>& pages);

// Refuses page numbers outside 1..maxIndex and repeated ones; where(i) names record i.
template <typename Where>
void checkPageNumbers(const std::vector<Page>& pages, int maxIndex, const QString& file, Where where);

// A file name as messages show it.
QString shownName(const QString& path);

} // namespace importers

#include "ImportError.h"
#include <QHash>

namespace importers {

template <typename Where>
void checkPageNumbers(const std::vector<Page>& pages, int maxIndex, const QString& file, Where where)
{
    using namespace Qt::StringLiterals;
    QHash<int, std::size_t> seen;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const int index = pages[i].index;
        if (index < 1 || index > maxIndex)
            throw ImportError(
                u"%1, %2: page number %3 is out of range (1 to %4)."_s.arg(shownName(file), where(i))
                    .arg(index)
                    .arg(maxIndex));
        const auto it = seen.constFind(index);
        if (it != seen.constEnd())
            throw ImportError(
                u"%1, %2: page number %3 is repeated (first at %4)."_s.arg(shownName(file), where(i))
                    .arg(index)
                    .arg(where(*it)));
        seen.insert(index, i);
    }
}

} // namespace importers
