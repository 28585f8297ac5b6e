// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Laying a run of verses out on a fixed number of pages: whole verses only, pages of about
// equal length, and the markers the lookups and the work filter search for.

#include <QString>
#include <QStringList>
#include <vector>

namespace importers {

// First item of each of exactly pageCount pages, so that every page holds at least one item
// and the page breaks fall as near as possible to equal shares of the total weight.
// Throws ImportError when there are fewer items than pages.
std::vector<int> pageStarts(const std::vector<qsizetype>& weights, int pageCount);

struct Verse {
    int book = 0; // position in the canon, 0..65
    int chapter = 0;
    int verse = 0;
    QString text;
};

// Bible pages: each starts with "--" and the book of its first verse, a book that begins
// inside a page gets its marker line right before its first verse, and each verse is the
// line "chapter:verse text". bookNames is indexed by Verse::book.
std::vector<QString> composeBiblePages(const std::vector<Verse>& verses, const QStringList& bookNames,
                                       int pageCount);

struct Surah {
    int number = 0;
    QString heading;             // line shown where the surah begins
    std::vector<QString> verses; // verse 1 first
};

// The heading line of a surah: its number and its names.
QString surahHeading(int number, const QString& transliteration, const QString& translation,
                     const QString& arabicName);

// Qur'an pages: each verse is the line "surah:verse. text"; a surah that begins on a page
// has its heading line first.
std::vector<QString> composeQuranPages(const std::vector<Surah>& surahs, int pageCount);

} // namespace importers
