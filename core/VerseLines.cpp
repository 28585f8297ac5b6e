/*
 * Walks a page line by line and records the lines that open with a verse number, carrying the
 * latest book marker forward to the Bible verses below it.
 */
#include "VerseLines.h"

#include "modMain.h"

using namespace Qt::StringLiterals;

namespace modMain {

namespace {
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}
} // namespace

// "12:3 text" gives 4, while "12:", ":3" and "12 3" give 0 because digits are needed on both sides
// of the colon.
qsizetype VerseNumberLength(QStringView line)
{
    qsizetype i = 0;
    while (i < line.size() && isDigit(line[i]))
        ++i;
    if (i == 0 || i >= line.size() || line[i] != u':')
        return 0;
    const qsizetype colon = i++;
    while (i < line.size() && isDigit(line[i]))
        ++i;
    return i == colon + 1 ? 0 : i;
}

std::vector<VerseLine> PageVerseLines(int collection, const QString& text)
{
    std::vector<VerseLine> lines;
    const bool bible = collection == BibleCollection;
    if (!bible && collection != QuranCollection)
        return lines;
    const QChar after = bible ? u' ' : u'.';
    QString book;
    // The last line needs no '\n': eol becomes the text's size, and pos then passes it and ends
    // the loop.
    for (qsizetype pos = 0; pos <= text.size();) {
        qsizetype eol = text.indexOf(u'\n', pos);
        if (eol < 0)
            eol = text.size();
        const QStringView line = QStringView(text).mid(pos, eol - pos);
        if (bible && line.startsWith(u"--"_s)) {
            book = line.mid(2).toString();
        } else if (const qsizetype n = VerseNumberLength(line);
                   n > 0 && n < line.size() && line[n] == after) {
            // For "3:16 For", n is 4 and colon is 1, so the chapter is "3" and the verse is the
            // two characters "16".
            const qsizetype colon = line.indexOf(u':');
            lines.push_back({int(pos), int(n), line.left(colon).toInt(),
                             line.mid(colon + 1, n - colon - 1).toInt(), book});
        }
        pos = eol + 1;
    }
    return lines;
}

} // namespace modMain
