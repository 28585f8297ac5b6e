// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What a reader types to go straight to a place: a Bible reference ("John 3:16", "1co 13:4",
// "Ps 23"), a Qur'an reference ("2:255", "Q 2:255") or a page number ("page 57", "p57"), and
// where that place is among a collection's pages, found from the page markers themselves.
// Plain text in, plain answers out: no window, no store.

#include <QString>
#include <QStringList>
#include <vector>

namespace search {

struct Reference {
    enum class Kind { Invalid, Bible, Quran, Page };
    Kind kind = Kind::Invalid;
    int book = -1;   // Bible: position in the catalogue's Bible list, 0..65
    int chapter = 0; // Bible chapter or Qur'an surah
    int verse = 0;   // 1 when only a chapter or surah was typed
    // A range ("John 3:16-18", "Ps 23-24"): where it ends. endVerse 0 is the end chapter's
    // last verse; endChapter 0 is no range.
    int endChapter = 0;
    int endVerse = 0;
    int page = 0;
    bool isRange() const { return endChapter > 0; }
    QString message; // Invalid: what is wrong, for the reader
};

// Reads a typed reference. A one-chapter book with one number ("Jude 25") means that verse,
// as such books are cited. A book name that is not known or not clear gives Invalid with a
// message naming the nearest or the possible books.
Reference ReadReference(const QString& typed);

// Position of a typed book name in the Bible list (any letter case, abbreviations, "1 Cor",
// "I Corinthians", "Corinthians I"), or -1; a name that fits several books lists them.
int FindBook(const QString& typedName, QStringList* possible = nullptr);
// The names of the books nearest to a name that fits none, nearest first.
QStringList NearestBooks(const QString& typedName, int count = 3);
// The catalogue's name of a Bible book.
QString BookName(int book);

// A page of a store: its number and its text, and once indexed its "--Book" marker lines.
struct PageText {
    int index = 0;
    QString text;
    QStringList markers; // without the two hyphens
    bool indexed = false;
};
// Notes the marker lines of each page, so that a book's first page is found without reading
// every page before it again.
void IndexMarkers(std::vector<PageText>& pages);

// Where a reference is: the page, and the verse marker on it (position in the page text and
// length); or why it is not there.
struct Finding {
    int page = -1;
    int position = -1;
    int length = 0;
    QString message;
    bool found() const { return page >= 0; }
};

// The book's pages run from the page with its "--Book" marker line to the next book's marker;
// the verse is the first of their verse lines (modMain::ReadPageLines) that carries its numbers.
// pages in page order.
Finding FindBibleVerse(const std::vector<PageText>& pages, int book, int chapter, int verse);
// The verse is the first Qur'an verse line "surah:verse." that carries its numbers.
Finding FindQuranVerse(const std::vector<PageText>& pages, int surah, int verse);
// A page by its number; collectionName goes into the message.
Finding FindPageNumber(const std::vector<PageText>& pages, int page, const QString& collectionName);

// The verse markers of a range on the page where its first verse was found (that one first),
// as far as the range goes on this page: for each, its position and length.
struct Mark {
    int position = 0;
    int length = 0;
};
std::vector<Mark> RangeMarks(const Reference& r, const QString& pageText, const Finding& first);

// True for the books of one chapter (Obadiah, Philemon, 2 and 3 John, Jude).
bool IsOneChapterBook(int book);

// The reference as it is shown back: "John 3:16", "John 3:16-18", "Qur'an 2:255", "page 57".
QString DescribeReference(const Reference& r);

} // namespace search
