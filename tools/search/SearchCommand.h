// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// osearch-search: the reader's queries, found verses, passages and notes for a terminal or a
// script. Plain functions over the engine and the search functions: no window library.

#include "QueryBuilder.h"
#include "modMain.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdio>

namespace cli {

// The words and connectors of a query as the query dialog's boxes hold them, read from the
// arguments: "AND" and "OR" (in capitals) join; each run of other words is one box.
struct QueryWords {
    std::array<QString, modMain::QueryWordCount> words;
    std::array<QString, modMain::JoinCount> joins; // "OR" where none joins, as the dialog starts
    int count = 0;                                 // boxes filled
    QString error;
};
QueryWords ReadQueryWords(const QStringList& arguments);

// A collection by name ("Bible", "the bible", "Qur'an", "quran", "Taldrin Osperane"): any letter
// case, accents and apostrophes ignored, a leading "The" optional, and a beginning of a name
// enough when it fits one collection only. -1 when none fits; *possible lists them when several do.
int FindCollection(const QString& name, QStringList* possible = nullptr);
// The name a collection is listed by: "Bible", "Quran", "Zenthar"...
QString ShortName(int collection);
// Every short name, for a message.
QString CollectionNames();

// A work of a collection as the query dialog's work list offers it: its position in that list
// (0 is "Search All Texts") and its title; or what is wrong. Bible books also by the names Go To
// reads ("1 Cor", "Ps").
struct Work {
    int position = 0;
    QString title;
    QString error;
};
Work FindWork(int collection, const QString& typed);

// The query text for a collection, built as the query dialog builds it for the same boxes and
// work; for every collection (collection -1) as Search All Collections builds it.
search::QueryOutput QueryText(const QueryWords& query, int collection, const Work& work);

// Runs the program on its arguments (the first is the program's name). What it prints goes to
// out and err; terminal: out is a terminal (colour by default). The exit status is grep's: 0
// something found, 1 nothing, 2 an error.
int Run(const QStringList& arguments, std::FILE* out, std::FILE* err, bool terminal);

} // namespace cli
