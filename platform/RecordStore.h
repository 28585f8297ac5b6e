// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Store files as a whole: creating, filling and checking them, for the library builder and
// the importers. A store is an SQLite file with the table
//   holytext(holytext TEXT, "index" INTEGER UNIQUE, note TEXT)
// plus whatever search index prepareForSearch() adds.

#include "StoreError.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace platform::RecordStore {

struct Page {
    int index = 0;
    QString text;
    QVariant note; // invalid QVariant = Null
};

// Creates an empty store at path, replacing any file there. Throws StoreError.
void create(const QString& path);
// Writes pages in one transaction (insert or replace by index). Throws StoreError.
void writePages(const QString& path, const std::vector<Page>& pages);
// All pages in index order. Throws StoreError.
std::vector<Page> readPages(const QString& path);
// The note of one page as the file holds it ("" for none), nullopt when the store has no such
// page. Throws StoreError.
std::optional<QString> readNote(const QString& path, qint64 page);
// The texts of the pages numbered, in that order ("" for a page not there); notes are not read.
// Throws StoreError.
std::vector<QString> readTexts(const QString& path, const std::vector<qint64>& pages);
// The same texts handed to take(i, text) one at a time, in the order of pages, none kept, until take
// returns false: for a reader of many pages that needs each only once. Throws StoreError (also what
// take throws).
void forEachText(const QString& path, const std::vector<qint64>& pages,
                 const std::function<bool(size_t, const QString&)>& take);
// Sets every note to Null, the file's free space wiped; the number of rows that had one.
// Throws StoreError.
int clearNotes(const QString& path);
// Builds or refreshes the search index the reader uses; idempotent. Throws StoreError.
void prepareForSearch(const QString& path);
// "" when path is a usable store, else a message naming the file and what is wrong.
QString check(const QString& path);
// True when the file starts like an Access/Jet database.
bool isJetFile(const QString& path);

} // namespace platform::RecordStore
