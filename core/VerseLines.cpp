#include "VerseLines.h"

#include "modMain.h"

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace modMain {

namespace {
// A chapter or verse number has at most this many digits; more is no verse number.
constexpr qsizetype MaxDigits = 9;

// ASCII digits from i on: their value, i moved past them; false when none or too many.
bool number(QStringView line, qsizetype& i, int& value)
{
    const qsizetype from = i;
    value = 0;
    while (i < line.size() && line[i] >= u'0' && line[i] <= u'9') {
        if (i - from == MaxDigits)
            return false;
        value = value * 10 + (line[i++].unicode() - u'0');
    }
    return i > from;
}

bool isBlank(QStringView line)
{
    for (const QChar c : line) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

// "chapter:verse" at the line's start, then a blank or the line's end (Bible) or a dot (Qur'an).
bool readVerse(QStringView line, bool quran, PageLine& out)
{
    qsizetype i = 0;
    if (!number(line, i, out.chapter) || i >= line.size() || line[i] != u':')
        return false;
    ++i;
    if (!number(line, i, out.verse))
        return false;
    out.numberLength = int(i);
    if (quran) {
        if (i >= line.size() || line[i] != u'.')
            return false;
        ++i;
    } else if (i < line.size() && !line[i].isSpace()) {
        return false;
    }
    while (i < line.size() && line[i].isSpace())
        ++i;
    out.textStart = out.start + int(i);
    return true;
}
} // namespace

std::vector<PageLine> ReadPageLines(int collection, const QString& text)
{
    std::vector<PageLine> lines;
    const bool bible = collection == BibleCollection;
    const bool quran = collection == QuranCollection;
    QString book;
    for (qsizetype pos = 0; pos <= text.size();) {
        qsizetype eol = text.indexOf(u'\n', pos);
        if (eol < 0)
            eol = text.size();
        QStringView line = QStringView(text).mid(pos, eol - pos);
        if (line.endsWith(u'\r'))
            line.chop(1);
        PageLine l;
        l.start = int(pos);
        l.length = int(line.size());
        if (isBlank(line)) {
            l.kind = PageLine::Kind::Blank;
        } else if (bible && line.startsWith(u"--"_s)) {
            l.kind = PageLine::Kind::Book;
            book = line.mid(2).trimmed().toString();
            l.book = book;
        } else if (quran && line.startsWith(u"Surah "_s)) {
            l.kind = PageLine::Kind::Heading;
        } else if ((bible || quran) && readVerse(line, quran, l)) {
            l.kind = PageLine::Kind::Verse;
            l.book = book;
        } else {
            // What a failed reading of a verse number left in it is no verse's.
            l = PageLine();
            l.start = int(pos);
            l.length = int(line.size());
        }
        lines.push_back(std::move(l));
        pos = eol + 1;
    }
    return lines;
}

std::vector<PageLine> PageVerseLines(int collection, const QString& pageText)
{
    std::vector<PageLine> verses;
    if (collection != BibleCollection && collection != QuranCollection)
        return verses;
    for (PageLine& l : ReadPageLines(collection, pageText)) {
        if (l.kind == PageLine::Kind::Verse)
            verses.push_back(std::move(l));
    }
    return verses;
}

int VerseAt(int collection, const QString& pageText, int at)
{
    using Kind = PageLine::Kind;
    if (collection != BibleCollection && collection != QuranCollection)
        return -1;
    int verse = -1; // the last verse begun
    bool open = false;
    for (const PageLine& l : ReadPageLines(collection, pageText)) {
        if (l.kind == Kind::Verse) {
            ++verse;
            open = true;
        } else if (l.kind != Kind::Text) {
            open = false;
        }
        // The line break at its end belongs to the line.
        if (at >= l.start && at <= l.start + l.length)
            return open ? verse : -1;
    }
    return -1;
}

QString ReaderBookName(const QString& storeName)
{
    static const QString numerals[3] = {u" I"_s, u" II"_s, u" III"_s};
    for (int n = 3; n >= 1; --n) {
        if (storeName.endsWith(numerals[n - 1]) && storeName.size() > numerals[n - 1].size())
            return QString::number(n) + u' ' + storeName.chopped(numerals[n - 1].size());
    }
    return storeName;
}

namespace {
// The digits of a number that is not negative, written before end; where they begin.
char16_t* digitsBefore(char16_t* end, int n)
{
    do {
        *--end = char16_t(u'0' + n % 10);
        n /= 10;
    } while (n > 0);
    return end;
}
} // namespace

QString VerseName(const PageLine& v)
{
    // Named for every verse of every found page: one string built in place, not formatted.
    char16_t buffer[2 * MaxDigits + 2];
    char16_t* const end = buffer + std::size(buffer);
    char16_t* from = digitsBefore(end, std::max(v.verse, 0));
    *--from = u':';
    from = digitsBefore(from, std::max(v.chapter, 0));
    const QStringView number(from, end);
    if (v.book.isEmpty())
        return number.toString();
    const QString book = ReaderBookName(v.book);
    QString name;
    name.reserve(book.size() + 1 + number.size());
    name.append(book).append(u' ').append(number);
    return name;
}

QString VerseRangeName(const PageLine& first, const PageLine& last)
{
    const QString from = VerseName(first);
    if (last.book != first.book)
        return from + u'\u2013' + VerseName(last);
    if (last.chapter == first.chapter && last.verse == first.verse)
        return from;
    if (last.chapter == first.chapter)
        return from + u'\u2013' + QString::number(last.verse);
    return from + u'\u2013' + u"%1:%2"_s.arg(last.chapter).arg(last.verse);
}

} // namespace modMain
