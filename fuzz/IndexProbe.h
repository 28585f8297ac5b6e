// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// One page in an in-memory store with the search index: an index query must find the page
// whenever the page matches what the query was made from.

#include "SqliteDb.h"

#include <QString>

class IndexProbe
{
public:
    IndexProbe();
    // Puts text on the page and runs the index query; aborts when the index rejects it.
    bool finds(const QString& text, const QString& query);

private:
    platform::sqlite::Database m_db;
    platform::sqlite::Statement m_update;
};

// A template for a temporary folder: in memory where there is such a file system, since the
// settings store syncs every file it writes.
QString fuzzFolder();

// Stops the run with the input's own words, so that the report says what went wrong.
[[noreturn]] void fuzzFailure(const char* what, const QString& detail);
