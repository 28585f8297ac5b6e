// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// One query run over every loaded collection: the query dialog's words and connectors, its
// builder, the store's own dialect and matcher; per collection the number of found pages and
// a context line from the first of them. No window.

#include "QueryBuilder.h"
#include "modMain.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace platform {
class DataControl;
}

namespace search {

using Words = std::array<QString, modMain::QueryWordCount>;
using Joins = std::array<QString, modMain::JoinCount>;

// The query text of the words and connectors for any collection, with no work chosen.
QueryOutput LibraryQueryText(const Words& words, const Joins& joins);

// A piece of a found page: the page text from the first occurrence of the first word found
// on it, blanks and line breaks folded to single blanks, cut at a blank near width characters.
struct ContextLine {
    QString text;
    int wordIndex = -1; // the search word shown; -1 when none is on the page (text: its start)
    int wordStart = 0;  // where it stands in text
    int wordLength = 0;
};
// Words are taken in index order, letter case and the form of quotation marks ignored, inside
// longer words too unless wholeWords; a word with the store's pattern characters (* ? # [..]) is
// found by what it stands for.
ContextLine MakeContextLine(const QString& pageText, const Words& words, int width = 100,
                            bool wholeWords = false);

struct CollectionResult {
    int collection = 0;
    int count = 0;      // found pages
    int firstPage = -1; // page number of the first found page
    ContextLine context;
    QString error;             // the store refused the query or could not be read
    std::vector<qint64> pages; // the found pages' numbers
    int verses = -1;           // found verses (FoundVerses), -1 until counted
};

// Counts the found verses of a result, on the store it came from, as Found Verses lists them; -1
// when the store cannot be read.
int CountFoundVerses(const CollectionResult& r, const QString& storePath, const QString& sql, bool wholeWords,
                     const Words& words);

class LibrarySearch
{
public:
    LibrarySearch();
    ~LibrarySearch();
    LibrarySearch(const LibrarySearch&) = delete;
    LibrarySearch& operator=(const LibrarySearch&) = delete;

    // The store file of a collection; "" leaves it out.
    void setStore(int collection, const QString& path);
    QString store(int collection) const;
    // The queries that follow match whole words only (their text stays as built).
    void setWholeWords(bool whole) { m_wholeWords = whole; }
    bool wholeWords() const { return m_wholeWords; }

    // Reads and folds the pages of every store not read yet, so that the queries that follow
    // are matched in memory. Done by run() when not done before; a failure is left to run().
    void prepare();

    // Runs sql on each collection that has a store, in catalogue order. ready() is told of
    // each result as soon as it is there.
    std::vector<CollectionResult> run(const QString& sql, const Words& words,
                                      const std::function<void(const CollectionResult&)>& ready = {});

private:
    // A page store of its own per collection, kept between runs so that its pages stay read.
    std::array<std::unique_ptr<platform::DataControl>, modMain::CollectionCount> m_data;
    std::array<bool, modMain::CollectionCount> m_prepared{};
    bool m_wholeWords = false;
};

} // namespace search
