// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The query text of the query dialog, built from its seven words, six connectors and the work
// choice. Plain text in, plain text out: no window, no store.

#include "modMain.h"

#include <QString>
#include <QStringList>
#include <array>

namespace search {

struct QueryInput {
    std::array<QString, modMain::QueryWordCount> words; // as typed, blanks kept
    // Connector i stands beside word i + 1 and joins it to what comes before: "AND" or "OR".
    std::array<QString, modMain::JoinCount> joins;
    int workPosition = 0; // 0 is "Search All Texts"
    QString workTitle;
    int collection = 0;
};

struct QueryOutput {
    QString sql;                                              // "" when refused
    std::array<QString, modMain::QueryWordCount> searchWords; // set even when refused
    bool ok = false;
};

// Refused (ok false) when there is neither a first word nor a work. With no first word but a
// work and a later word, the text starts at the first filled box.
QueryOutput MakeSQLString(const QueryInput& input);

// The message of a refusal.
QString RefusalMessage();

// What the user is told of a search text the store rejected: where one of the texts typed has a
// "[" without its "]", that text is named as typed; otherwise the store's own description, which
// speaks of the query text built from them.
QString DescribeRejection(const QString& storeDescription, const QStringList& typed);

} // namespace search
