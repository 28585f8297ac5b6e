// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A read-only page store's queries on whatever thread asks: the same matching as a data control's
// record set (the folded copy, the index, the file), with a connection of its own and no timer or
// signal, so that many stores can each be queried on a thread of their own at once. One query at
// a time per store: a call waits for the one before it.

#include "StoreError.h"

#include <QString>
#include <memory>
#include <vector>

namespace platform {

class PageStoreQuery
{
public:
    explicit PageStoreQuery(const QString& path);
    ~PageStoreQuery(); // a read of the folded copy under way is stopped and waited for
    PageStoreQuery(const PageStoreQuery&) = delete;
    PageStoreQuery& operator=(const PageStoreQuery&) = delete;

    const QString& path() const { return m_path; }

    // Opens the store if needed and reads its folded copy on a thread of its own, for the queries
    // to come, unless it is held or being read; a query that comes first goes to the index and the
    // file, with the same result. Throws StoreError.
    void prepare();

    // The folded copy is held (a read that has ended is taken up first): queries are matched in
    // memory.
    bool isPrepared();

    struct Found {
        std::vector<qint64> pages; // every found page, in page order
        int firstIndex = 0;        // the first found page's "index" and text, when there is one
        QString firstText;
    };
    // Every found page of a record source in the store's dialect (the words matched whole where
    // wholeWords), as a page store's record set counts them once all are matched. Throws
    // StoreError: the file cannot be opened, or the text is no query.
    Found run(const QString& source, bool wholeWords);

private:
    struct Impl;
    QString m_path;
    std::unique_ptr<Impl> d;
};

} // namespace platform
