#pragma once
// The verse lines of a Bible or Qur'án page as the stores write them: "chapter:verse text" under
// the book's "--Book" marker line in the Bible, "surah:verse. text" in the Qur'án, read alike by
// the notes export, the bookmark names and copy with reference. Plain text in: no window, no store.

#include <QString>
#include <vector>

namespace modMain {

struct VerseLine {
    int start = 0;        // where its line starts in the page text
    int numberLength = 0; // of "chapter:verse" at that start, without the blank or dot after it
    int chapter = 0;      // the numbers as QString::toInt reads them (0 when too large)
    int verse = 0;
    QString book; // Bible: the last "--Book" line above it, without the hyphens, as written; or ""
};

// The length of "chapter:verse" (ASCII digits, ':', digits) at the start of line, or 0.
qsizetype VerseNumberLength(QStringView line);

// A line is a verse line when it starts with ASCII digits, ':', digits and then a blank (Bible)
// or a dot (Qur'án); lines are split at '\n' only. The other collections have none.
std::vector<VerseLine> PageVerseLines(int collection, const QString& pageText);

} // namespace modMain
