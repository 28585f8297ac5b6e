// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the two reference lookups work out without a window: the key filter of the chapter and
// verse boxes, the readings of the numbers typed, and the search texts they hand to the query
// dialog.

#include <QString>
#include <QStringList>
#include <optional>

namespace options {

constexpr int ReferenceMin = 1;
constexpr int ReferenceMax = 100; // the chapter and verse scroll bars
constexpr int SurahCount = 114;
constexpr int QuranVerseCount = 286; // verses of the longest surah

// What a key typed into a chapter or verse box does. The codes are those of the typed
// character; backspace is 8.
struct KeyFilterResult {
    bool keep = true;      // the key goes on into the box
    bool beep = false;     // not a digit, ':', ';' or backspace
    bool cutTo100 = false; // the box held more than 100: its text becomes "100"
};
KeyFilterResult FilterReferenceKey(const QString& textBefore, char16_t code);

// The scroll bar's value for a box's text: its number rounded when it lies above 0 and below
// 101, else none (the scroll bar keeps its value).
std::optional<int> ScrollValueForText(const QString& text);

// The plain text of a number: its decimal digits, no blank around them.
QString PlainNumberText(double value);
// The plain text of the numeric value of a text ("3:" gives "3", "x" gives "0").
QString ReferenceNumber(const QString& text);

// The two search texts of a Bible reference: chapter:verse and one blank; "--" and the book.
QString ChapterVerseText(const QString& chapter, const QString& verse);
QString BookMarkerText(const QString& book);
// The search text of a Qur'an reference: surah:verse and a full stop.
QString SurahVerseText(const QString& surah, const QString& verse);

// The books of a testament (0 Old, 1 New) from the Bible's book list, in list order.
QStringList TestamentBooks(int testament);
// "1" to count.
QStringList NumberList(int count);

} // namespace options
