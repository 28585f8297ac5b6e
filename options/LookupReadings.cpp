/*
 * Turns what is typed or picked for a reference into key answers, scroll values, search texts and
 * lists. Typed numbers are read with modMain::NumericValue, and the search texts print that number
 * again through PlainNumberText, so "3:" and "3" give the same reference. The functions keep no
 * state of their own and touch no window.
 */
#include "LookupReadings.h"

#include "modMain.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace options {

// Both tests run for each key: over "123" a letter beeps and cuts at once, and a backspace is
// dropped in favour of the cut.
KeyFilterResult FilterReferenceKey(const QString& textBefore, char16_t code)
{
    KeyFilterResult r;
    // ';' passes too: the codes from "0" up to 59, not 57.
    if (!(code == 8 || (code >= 48 && code <= 59))) {
        r.keep = false;
        r.beep = true;
    }
    // Checked on the text before the key, so a third digit over 100 gets in and the next key
    // cuts it back.
    if (modMain::NumericValue(textBefore) > 100) {
        r.cutTo100 = true;
        r.keep = false;
    }
    return r;
}

std::optional<int> ScrollValueForText(const QString& text)
{
    const double v = modMain::NumericValue(text);
    // Written as a negation so that NaN is refused as well.
    if (!(v > 0 && v < 101))
        return std::nullopt;
    // 100.4 rounds to 100 and passes; 100.7 becomes 101 and 0.4 becomes 0, which the next test
    // refuses.
    const double rounded = std::nearbyint(v);
    if (rounded < ReferenceMin || rounded > ReferenceMax)
        return std::nullopt;
    return int(rounded);
}

QString PlainNumberText(double value)
{
    if (!std::isfinite(value))
        return u"0"_s;
    // The 1e15 limit keeps the cast within qint64.
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

QString ReferenceNumber(const QString& text)
{
    return PlainNumberText(modMain::NumericValue(text));
}

QString ChapterVerseText(const QString& chapter, const QString& verse)
{
    return ReferenceNumber(chapter) + u':' + ReferenceNumber(verse) + u' ';
}

QString BookMarkerText(const QString& book)
{
    return u"--"_s + book.trimmed();
}

QString SurahVerseText(const QString& surah, const QString& verse)
{
    return ReferenceNumber(surah) + u':' + ReferenceNumber(verse) + u'.';
}

QStringList TestamentBooks(int testament)
{
    // Any testament other than 0 reads as the New.
    const int first = testament == 0 ? 0 : modMain::NewTestamentStart;
    const int last = testament == 0 ? modMain::NewTestamentStart - 1 : modMain::BookListSize - 1;
    QStringList books;
    for (int i = first; i <= last; ++i) {
        const QString& name = modMain::BookList[i][modMain::BibleCollection];
        if (!name.isEmpty())
            books << name;
    }
    return books;
}

QStringList NumberList(int count)
{
    QStringList out;
    out.reserve(count);
    for (int n = 1; n <= count; ++n)
        out << QString::number(n);
    return out;
}

} // namespace options
