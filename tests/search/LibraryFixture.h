// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A small library in the built library's page format: a Bible of a dozen books and a Qur'an of
// 114 surahs laid out by the builder's own pagination, and sample collections. Every verse
// carries its reference in its text ("[John 3:16]", "[Q 2:255]"), so a test finds the page of a
// verse without the page markers the program reads.

#include "Pagination.h"
#include "RecordStore.h"
#include "TestSupport.h"
#include "modMain.h"

#include <QStringList>
#include <vector>

namespace fixture {

using namespace Qt::StringLiterals;

using platform::RecordStore::Page;

inline const QStringList& Words()
{
    static const QStringList words = {u"light"_s, u"darkness"_s, u"peace"_s, u"mercy"_s, u"justice"_s,
                                      u"water"_s, u"stone"_s,    u"LORD"_s,  u"garden"_s};
    return words;
}

inline QString Tag(const QString& book, int chapter, int verse)
{
    return u"[%1 %2:%3]"_s.arg(book).arg(chapter).arg(verse);
}

struct BookPlan {
    int position; // in the catalogue's Bible list
    int chapters;
    int verses;                          // in each chapter
    int longChapter = 0, longVerses = 0; // one chapter of another length
};

inline std::vector<BookPlan> BiblePlan()
{
    return {{0, 3, 10},  {18, 30, 4}, {21, 3, 8}, {41, 24, 2}, {42, 21, 4, 3, 36}, {43, 2, 4},
            {45, 16, 6}, {46, 2, 3},  {61, 5, 3}, {63, 1, 14}, {64, 1, 25},        {65, 22, 3}};
}

inline constexpr int BiblePageCount = 80;
inline constexpr int QuranPageCount = 60;
inline constexpr int SamplePageCount = 60;

inline std::vector<Page> BiblePages()
{
    QStringList names;
    for (int b = 0; b < 66; ++b)
        names << modMain::BookList[b][modMain::BibleCollection];
    std::vector<importers::Verse> verses;
    for (const BookPlan& plan : BiblePlan()) {
        for (int c = 1; c <= plan.chapters; ++c) {
            const int count = c == plan.longChapter ? plan.longVerses : plan.verses;
            for (int v = 1; v <= count; ++v) {
                const QString word = Words()[(c * 7 + v * 3 + plan.position) % Words().size()];
                verses.push_back(
                    {plan.position, c, v,
                     Tag(names[plan.position], c, v) + u" And the "_s + word + u" was there."_s});
            }
        }
    }
    const std::vector<QString> texts = importers::composeBiblePages(verses, names, BiblePageCount);
    std::vector<Page> pages;
    for (std::size_t i = 0; i < texts.size(); ++i)
        pages.push_back({int(i) + 1, texts[i], QVariant()});
    return pages;
}

inline std::vector<Page> QuranPages()
{
    std::vector<importers::Surah> surahs;
    for (int s = 1; s <= 114; ++s) {
        importers::Surah surah;
        surah.number = s;
        surah.heading = importers::surahHeading(s, u"Surah Name %1"_s.arg(s), QString(), QString());
        const int count = s == 2 ? 286 : s == 114 ? 6 : 3 + s % 5;
        for (int v = 1; v <= count; ++v)
            surah.verses.push_back(Tag(u"Q"_s, s, v) + u" the "_s + Words()[(s + v) % Words().size()] +
                                   u" is given."_s);
        surahs.push_back(surah);
    }
    const std::vector<QString> texts = importers::composeQuranPages(surahs, QuranPageCount);
    std::vector<Page> pages;
    for (std::size_t i = 0; i < texts.size(); ++i)
        pages.push_back({int(i) + 1, texts[i], QVariant()});
    return pages;
}

// Pages whose words differ from collection to collection, so that the counts differ too.
inline std::vector<Page> SamplePages(int collection, int count = SamplePageCount)
{
    std::vector<Page> pages;
    for (int n = 1; n <= count; ++n) {
        QString text = u"%1 page %2\n\n"_s.arg(modMain::AuthorName[collection]).arg(n);
        for (int k = 0; k < 3; ++k)
            text += u"The "_s + Words()[(n * (collection + 2) + k * 5) % Words().size()] +
                    (k == 1 ? u" and the \"quoted\" word."_s : u" stands.\n"_s);
        pages.push_back({n, text, QVariant()});
    }
    return pages;
}

// The page whose text holds a piece, or -1.
inline int PageHolding(const std::vector<Page>& pages, const QString& piece)
{
    for (const Page& p : pages)
        if (p.text.contains(piece))
            return p.index;
    return -1;
}

// Every collection but 5, which stays missing (not loaded).
inline void MakeLibrary(testsupport::Library& lib)
{
    for (int c = 0; c < modMain::CollectionCount; ++c) {
        if (c == 5)
            continue;
        lib.makeStore(c, c == modMain::BibleCollection   ? BiblePages()
                         : c == modMain::QuranCollection ? QuranPages()
                                                         : SamplePages(c));
    }
}

} // namespace fixture
