// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The one reading of a page's lines that every feature naming a verse shares (the notes export,
// copy with reference, bookmarks, Found Verses, Go To and its ranges), so that they never disagree
// on a page an import wrote: the Bible's "chapter:verse text" lines under the book's "--Book"
// marker line, the Qur'an's "surah:verse. text" lines and "Surah" headings, the paragraphs of the
// other collections. Lines end at '\n'; a '\r' before it belongs to the line break. Blanks around
// a book's name and a tab after a verse number are read as blanks. Plain text in: no window, no store.

#include <QString>
#include <vector>

namespace modMain {

struct PageLine {
    enum class Kind {
        Blank,   // nothing but blanks
        Book,    // Bible: "--Book"
        Heading, // Qur'an: "Surah ..."
        Verse,   // a verse's first line
        Text     // any other line: a verse's next line, or a paragraph's
    };
    Kind kind = Kind::Text;
    int start = 0;  // in the page text
    int length = 0; // without the line break ("\n" or "\r\n")
    // Verse:
    int numberLength = 0; // of "chapter:verse" at its start, without the blank or dot after it
    int textStart = 0;    // where its words begin, after "3:16 " or "2:255. " (in the page text)
    int chapter = 0;
    int verse = 0;
    // Book: the name without the hyphens and blanks around it. Verse: the last book above it, or "".
    QString book;
};

// Every line of the page, in order.
std::vector<PageLine> ReadPageLines(int collection, const QString& pageText);

// The verse lines of a page only (none outside the Bible and the Qur'an).
std::vector<PageLine> PageVerseLines(int collection, const QString& pageText);

// The verse whose lines hold position at (its first line, or a line that goes on with it), as an
// index into PageVerseLines' list; -1 where at is on no verse (a marker, a heading, a blank line).
int VerseAt(int collection, const QString& pageText, int at);

// A Bible book's name as readers write it: the store's "Corinthians II", "John III" as
// "2 Corinthians", "3 John"; any other name as it is.
QString ReaderBookName(const QString& storeName);

// A verse's reference as every feature writes it: "John 3:16", "2 Corinthians 8:7" (the book of
// the page's marker as readers write it), "2:255"; "3:16" for a Bible verse above any marker.
QString VerseName(const PageLine& verse);
// From one verse to another as a reader writes it: "John 3:16\u201318", "John 3:35\u20134:2",
// "Luke 24:53\u2013John 1:4"; one verse alone as VerseName.
QString VerseRangeName(const PageLine& first, const PageLine& last);

} // namespace modMain
