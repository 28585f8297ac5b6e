/*
 * Lays verses out on exactly the number of pages asked for. Both composers first weigh each verse
 * by the characters it will take, let pageStarts() choose the breaks, and then write each page
 * from its first item up to the start of the next page. The same line function serves weighing and
 * writing, but markers, headings and line breaks are added to the weights by hand and must follow
 * any change in the layout. Wrong input throws before a page is written.
 */
#include "Pagination.h"

#include "ImportError.h"

using namespace Qt::StringLiterals;

namespace importers {

std::vector<int> pageStarts(const std::vector<qsizetype>& weights, int pageCount)
{
    const int items = int(weights.size());
    if (pageCount < 1)
        throw ImportError(u"Cannot lay text out on %1 pages."_s.arg(pageCount));
    // This check also guarantees that lowest never passes highest in the loop below.
    if (items < pageCount)
        throw ImportError(
            u"%1 records cannot fill %2 pages without splitting one."_s.arg(items).arg(pageCount));

    std::vector<qsizetype> prefix(items + 1, 0); // prefix[j]: weight of items before j
    for (int i = 0; i < items; ++i)
        prefix[i + 1] = prefix[i] + weights[i];
    const double total = double(prefix[items]);

    std::vector<int> starts;
    starts.reserve(pageCount);
    starts.push_back(0);
    int j = 1;
    for (int k = 1; k < pageCount; ++k) {
        // The weight that should lie before page k. With weights 3, 3, 4 on two pages the target
        // is 5: the scan stops at j = 1 with 3 before it, and since 6 is nearer to 5 than 3 is,
        // the break moves to 2 and the pages weigh 6 and 4.
        const double target = total * k / pageCount;
        // Keep one item for this page and one for each page still to come.
        const int lowest = starts.back() + 1;
        // With 5 items on 3 pages, page 1 may start at item 3 at the latest, leaving item 4 for
        // page 2.
        const int highest = items - (pageCount - k);
        // The targets do not fall as k grows, so j only moves forward and the whole search is a
        // single pass over the items.
        j = std::max(j, lowest);
        while (j < highest && double(prefix[j + 1]) <= target)
            ++j;
        // j is the last break at or below the target (or the lowest allowed); the next one
        // may be nearer.
        if (j < highest && double(prefix[j]) < target &&
            target - double(prefix[j]) > double(prefix[j + 1]) - target)
            ++j;
        starts.push_back(j);
    }
    return starts;
}

std::vector<QString> composeBiblePages(const std::vector<Verse>& verses, const QStringList& bookNames,
                                       int pageCount)
{
    // All verses are checked before marker() uses the book number as an index into bookNames.
    for (std::size_t i = 0; i < verses.size(); ++i) {
        if (verses[i].book < 0 || verses[i].book >= bookNames.size())
            throw ImportError(u"Verse %1:%2 (record %3) belongs to no known book."_s.arg(verses[i].chapter)
                                  .arg(verses[i].verse)
                                  .arg(i + 1));
    }
    auto marker = [&](int book) { return u"--"_s + bookNames[book]; };
    // The verse text is filled in last, so a "%1" inside it is left as it is.
    auto line = [](const Verse& v) { return u"%1:%2 %3"_s.arg(v.chapter).arg(v.verse).arg(v.text); };

    std::vector<qsizetype> weights(verses.size());
    for (std::size_t i = 0; i < verses.size(); ++i) {
        weights[i] = line(verses[i]).size() + 1;
        // The marker is weighed only where a book begins. Its repeat on top of a page that
        // continues a book cannot be counted, since the breaks are not known yet.
        if (i == 0 || verses[i].book != verses[i - 1].book)
            weights[i] += marker(verses[i].book).size() + 1;
    }
    const std::vector<int> starts = pageStarts(weights, pageCount);

    std::vector<QString> pages;
    pages.reserve(starts.size());
    for (std::size_t p = 0; p < starts.size(); ++p) {
        const int first = starts[p];
        const int end = p + 1 < starts.size() ? starts[p + 1] : int(verses.size());
        QStringList lines;
        for (int i = first; i < end; ++i) {
            // Testing i == first before the books also keeps verses[i - 1] from being read at i =
            // 0.
            if (i == first || verses[i].book != verses[i - 1].book)
                lines << marker(verses[i].book);
            lines << line(verses[i]);
        }
        pages.push_back(lines.join(u'\n'));
    }
    return pages;
}

QString surahHeading(int number, const QString& transliteration, const QString& translation,
                     const QString& arabicName)
{
    // No colon in the heading: "surah:verse." is what the verse lookup searches for.
    QString heading = u"Surah %1 \u2014 %2"_s.arg(number).arg(transliteration);
    if (!translation.isEmpty())
        heading += u" (%1)"_s.arg(translation);
    if (!arabicName.isEmpty())
        heading += u" \u2014 "_s + arabicName;
    return heading;
}

std::vector<QString> composeQuranPages(const std::vector<Surah>& surahs, int pageCount)
{
    struct Item {
        // Points into the caller's vector, so items hold good only within this call.
        const Surah* surah;
        int verse; // from 1
    };
    std::vector<Item> items;
    std::vector<qsizetype> weights;
    auto line = [](const Item& it) {
        return u"%1:%2. %3"_s.arg(it.surah->number).arg(it.verse).arg(it.surah->verses[it.verse - 1]);
    };
    for (const Surah& s : surahs) {
        for (int v = 1; v <= int(s.verses.size()); ++v) {
            items.push_back({&s, v});
            qsizetype w = line(items.back()).size() + 1;
            // The 2 stands for the line break after the heading and the blank line before it,
            // although that blank line is left out at the top of a page.
            if (v == 1)
                w += s.heading.size() + 2;
            weights.push_back(w);
        }
    }
    const std::vector<int> starts = pageStarts(weights, pageCount);

    std::vector<QString> pages;
    pages.reserve(starts.size());
    for (std::size_t p = 0; p < starts.size(); ++p) {
        const int first = starts[p];
        const int end = p + 1 < starts.size() ? starts[p + 1] : int(items.size());
        QStringList lines;
        for (int i = first; i < end; ++i) {
            // Verse 1 is what brings the heading, so a page that continues a surah starts straight
            // with its next verse.
            if (items[i].verse == 1) {
                if (i != first)
                    lines << QString(); // a blank line sets the new surah apart
                lines << items[i].surah->heading;
            }
            lines << line(items[i]);
        }
        pages.push_back(lines.join(u'\n'));
    }
    return pages;
}

} // namespace importers
