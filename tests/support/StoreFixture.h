// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Store files for the suites of every library, the record store's own included: this part of
// the test support needs nothing above platform.

#include "RecordStore.h"

#include <QString>
#include <vector>

namespace testsupport {

// Runs SQL on a store file behind the program's back, as a foreign tool would (without the
// store's functions); SQLite's error text, "" when it ran.
QString execSql(const QString& path, const char* sql);

// Writes a store at path with these pages and, unless told not to, the search index the library
// builder gives its stores. Returns path.
QString writeStore(const QString& path, const std::vector<platform::RecordStore::Page>& pages,
                   bool searchIndex = true);

// Five pages numbered 1 to 5: "Collection <c> page <n> <tag>".
std::vector<platform::RecordStore::Page> standardPages(int collection, const QString& tag = {});

} // namespace testsupport
