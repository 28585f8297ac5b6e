// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The verses of the found pages that hold a query: a page split into its verses (the Bible's
// "chapter:verse" lines under their "--Book" marker, the Qur'án's "surah:verse." lines, the
// paragraphs of the other collections), each named by its reference, and the query's rule tried
// on each verse alone. Plain functions over texts: no window, no store.

#include "StoreError.h"
#include "modMain.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace search {

struct Verse {
    int start = 0;     // where the verse stands in the page text (UTF-16), its number included
    int length = 0;    // up to the end of its last line, the line break left out
    int textStart = 0; // where its words begin, after "1:5 " or "2:255. "
    int firstLine = 0; // the lines of the page it takes, [firstLine, endLine)
    int endLine = 0;
    int bookLine = -1; // Bible: the line of the "--Book" marker it stands under; -1 when none
    QString reference; // "Romans 1:5", "2:255", "Quorvale, page 40 ¶3"
};

// The verses of a page of a collection, in page order, its lines read by modMain::ReadPageLines.
// Lines that are no verse (a marker, a surah's heading, blank lines) belong to none; a line that does not
// start a verse continues the one before it.
std::vector<Verse> SplitVerses(const QString& page, int collection, qint64 pageNumber);

// A verse of a found page, as the list shows it.
struct FoundVerse {
    qint64 page = 0;
    QString pageText; // shared with the other verses of its page
    Verse verse;
    // False where no verse of its page holds the query alone (its words fall in different verses)
    // and this one holds some of them.
    bool alone = true;
};

struct FoundVerseList {
    // The verses that hold the query alone; and for a page on which none does, those that hold
    // some of its words (not alone), listed only when asked for (ShownVerses).
    std::vector<FoundVerse> rows;
    int pages = 0;             // found pages looked at
    int verses = 0;            // rows that hold the query alone
    int pagesWithVerse = 0;    // found pages on which a verse does
    int pagesWithoutVerse = 0; // found pages on which no single verse does: the words are apart
};

// The rows a list shows: the verses that hold the query alone; with apart, also the verses of the
// pages whose words are in different verses. The counts stay those of the whole list.
FoundVerseList ShownVerses(const FoundVerseList& all, bool apart);

// The rows a list shows only with apart, taken out of it in place (what is left is what ShownVerses
// shows without apart), each with where it stood; put back, the list is whole again. For a window
// that keeps one list and changes what it shows: nothing is copied.
struct ApartRows {
    std::vector<FoundVerse> rows;
    std::vector<size_t> at; // each row's place in the whole list
};
ApartRows TakeApartRows(FoundVerseList& list);
void PutBackApartRows(FoundVerseList& list, ApartRows apart);

// "14 verses on 13 pages; 32 more pages hold the words in different verses" (the second part
// only when there are such pages).
QString VerseCountText(const FoundVerseList& list);

// A query made ready for verses: the record source of a page store (the query text as built), its
// whole-words choice, and the highlight words. A term whose pattern is a highlight word framed by
// "*" is tried on the verse; any other term (a work, a "--Book" word) on the verse's book marker
// in the Bible and on the page elsewhere; "index = n" on the page number.
class VerseQuery
{
public:
    // Throws platform::StoreError when the text is no query of the store's dialect.
    VerseQuery(const QString& recordSource, bool wholeWords,
               const std::array<QString, modMain::QueryWordCount>& words);
    ~VerseQuery();
    VerseQuery(VerseQuery&&) noexcept;
    VerseQuery& operator=(VerseQuery&&) noexcept;

    // The verses of one found page that hold the query alone, or, when none does, those that hold
    // any of its words (marked not alone). Appended to list, which counts them.
    void addPage(FoundVerseList& list, const QString& page, int collection, qint64 pageNumber) const;
    // Without apart, the pages whose words are in different verses add no rows (they are still
    // counted): for a list that will not show them. On by default.
    void setApart(bool apart);

    // The same with values of the caller's own, so that threads can match pages at once.
    struct Scratch;
    void addPage(FoundVerseList& list, const QString& page, int collection, qint64 pageNumber,
                 Scratch& scratch) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The found verses of a collection's found pages (in page order), their texts read from the store
// file; many pages are read and matched in parts on the worker pool, each on a read-only connection
// of its own. Throws platform::StoreError.
FoundVerseList FindVerses(const QString& storePath, int collection, const std::vector<qint64>& pages,
                          const VerseQuery& query);

// The counts FindVerses gives for the same pages, without its rows: read on a read-only connection
// of the caller's own and matched on the caller's thread, so that the parts of a long list can be
// counted on threads of their own at once and their counts added; ended where stop() says so (the
// counts then cover only the pages before). Throws platform::StoreError.
FoundVerseList CountVerses(const QString& storePath, int collection, const std::vector<qint64>& pages,
                           const VerseQuery& query, const std::function<bool()>& stop = {});

// The text a row shows: the verse's words on one line, its line breaks as blanks.
QString VerseText(const FoundVerse& v);
// The row's reference and text, for the clipboard and screen readers: "Romans 1:5 Grace be ..."
QString VerseLine(const FoundVerse& v);

} // namespace search
