// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// One query run over every loaded collection: the query dialog's words and connectors, its
// builder, the store's own dialect and matcher; per collection the number of found pages and
// a context line from the first of them. No window.

#include "QueryBuilder.h"
#include "modMain.h"

#include <QString>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace platform {
class PageStoreQuery;
}

class QObject;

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
// The parts a result's verses are counted in, each on a thread of its own, and the count of one of
// them (its run of the found pages); the parts' counts add up to CountFoundVerses. -1 when the store
// cannot be read or stop() said to end.
size_t VerseCountParts(const CollectionResult& r);
int CountFoundVersesPart(const CollectionResult& r, size_t part, size_t parts, const QString& storePath,
                         const QString& sql, bool wholeWords, const Words& words,
                         const std::function<bool()>& stop = {});

class LibrarySearch
{
public:
    LibrarySearch();
    ~LibrarySearch(); // the stores let go off the caller's thread
    LibrarySearch(const LibrarySearch&) = delete;
    LibrarySearch& operator=(const LibrarySearch&) = delete;

    // The store file of a collection; "" leaves it out.
    void setStore(int collection, const QString& path);
    QString store(int collection) const;
    // The queries that follow match whole words only (their text stays as built).
    void setWholeWords(bool whole) { m_wholeWords = whole; }
    bool wholeWords() const { return m_wholeWords; }

    // Opens every store and reads and folds its pages, off the caller's thread, so that the queries
    // that follow are matched in memory. A failure is left to the query.
    void prepare();

    // sql on every collection that has a store at once, each on a thread of the search's own
    // pool; ready() is told of each result on context's thread as it comes, unless context has
    // gone or start() or stop() has been called again by then. The number of collections asked.
    int start(QObject* context, const QString& sql, const Words& words,
              std::function<void(CollectionResult)> ready);
    // The found verses of the latest start()'s results (CountFoundVerses), each counted in parts
    // on threads of the pool, the most found pages first; counted(collection, verses) on
    // context's thread as each ends (at once for none found, never for a result with an error),
    // unless context has gone or start() or stop() has been called since.
    void countVerses(QObject* context, const std::vector<CollectionResult>& results, const QString& sql,
                     const Words& words, std::function<void(int, int)> counted);
    // Nothing more is handed over, and work not begun is not done.
    void stop();

private:
    // A query engine of its own per collection, kept between runs so that its pages stay read;
    // shared with the threads that query it.
    std::array<std::shared_ptr<platform::PageStoreQuery>, modMain::CollectionCount> m_stores;
    bool m_wholeWords = false;
    // The latest start(), read by the threads to drop what is no longer wanted.
    std::shared_ptr<std::atomic<int>> m_latest = std::make_shared<std::atomic<int>>(0);
    int m_searches = 0;
    // Set by stop(): the folded copies are no longer wanted either.
    std::shared_ptr<std::atomic<bool>> m_stopped = std::make_shared<std::atomic<bool>>(false);
};

} // namespace search
