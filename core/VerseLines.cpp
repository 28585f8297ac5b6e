#include "VerseLines.h"

#include "modMain.h"

using namespace Qt::StringLiterals;

namespace modMain {

namespace {
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The length of "digits:digits" at the start of line when after follows it, else 0.
qsizetype verseNumber(QStringView line, QChar after)
{
    qsizetype i = 0;
    while (i < line.size() && isDigit(line[i]))
        ++i;
    if (i == 0 || i >= line.size() || line[i] != u':')
        return 0;
    const qsizetype colon = i++;
    while (i < line.size() && isDigit(line[i]))
        ++i;
    if (i == colon + 1 || i >= line.size() || line[i] != after)
        return 0;
    return i;
}
} // namespace

std::vector<VerseLine> PageVerseLines(int collection, const QString& text)
{
    std::vector<VerseLine> lines;
    const bool bible = collection == BibleCollection;
    if (!bible && collection != QuranCollection)
        return lines;
    const QChar after = bible ? u' ' : u'.';
    QString book;
    int bookStart = -1;
    for (qsizetype pos = 0; pos <= text.size();) {
        qsizetype eol = text.indexOf(u'\n', pos);
        if (eol < 0)
            eol = text.size();
        const QStringView line = QStringView(text).mid(pos, eol - pos);
        if (bible && line.startsWith(u"--"_s)) {
            book = line.mid(2).toString();
            bookStart = int(pos);
        } else if (const qsizetype n = verseNumber(line, after); n > 0) {
            const qsizetype colon = line.indexOf(u':');
            lines.push_back({int(pos), int(n), line.left(colon).toInt(),
                             line.mid(colon + 1, n - colon - 1).toInt(), book, bookStart});
        }
        pos = eol + 1;
    }
    return lines;
}

} // namespace modMain
