/*
 * Reads the whole JSON file, checks its encoding and syntax, and turns each record into a Surah
 * with its heading ready made. Surahs must be numbered 1, 2, 3 and so on without gaps, and so must
 * the verses within each. The first problem throws, so the caller gets the full list or none of
 * it.
 */
#include "QuranSource.h"

#include "ImportError.h"
#include "StoreWriter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace importers {

std::vector<Surah> readQuranJson(const QString& path)
{
    const QString file = shownName(path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ImportError(u"Cannot read %1: %2"_s.arg(file, f.errorString()));
    const QByteArray bytes = f.readAll();
    // decode() is lazy: the text must be taken for the bytes to be checked.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        throw ImportError(u"%1 is not valid UTF-8."_s.arg(file));
    QJsonParseError error{};
    // Parses the raw bytes rather than the decoded text, so the offset in the message is a
    // position in the file.
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        throw ImportError(
            u"%1 is not valid JSON: %2 at byte %3."_s.arg(file, error.errorString()).arg(error.offset));
    if (!doc.isArray() || doc.array().isEmpty())
        throw ImportError(u"%1: expected the array of surahs."_s.arg(file));

    std::vector<Surah> surahs;
    const QJsonArray array = doc.array();
    for (qsizetype i = 0; i < array.size(); ++i) {
        // A record that is not an object becomes an empty one, gets -1 as its number and is
        // reported by the check below.
        const QJsonObject o = array[i].toObject();
        const int number = o.value(u"id"_s).toInt(-1);
        if (number != int(i) + 1)
            throw ImportError(u"%1, record %2: surah number %3 where %4 was expected."_s.arg(file)
                                  .arg(i + 1)
                                  .arg(number)
                                  .arg(i + 1));
        Surah s;
        s.number = number;
        s.heading = surahHeading(number, o.value(u"transliteration"_s).toString(),
                                 o.value(u"translation"_s).toString(), o.value(u"name"_s).toString());
        // A missing list, or a value that is not an array, comes back empty and is caught by the
        // same check.
        const QJsonArray verses = o.value(u"verses"_s).toArray();
        if (verses.isEmpty())
            throw ImportError(u"%1, surah %2: no verses."_s.arg(file).arg(number));
        for (qsizetype v = 0; v < verses.size(); ++v) {
            const QJsonObject vo = verses[v].toObject();
            const QJsonValue text = vo.value(u"translation"_s);
            if (vo.value(u"id"_s).toInt(-1) != int(v) + 1 || !text.isString())
                throw ImportError(
                    u"%1, surah %2, verse %3: missing or out of order."_s.arg(file).arg(number).arg(v + 1));
            // Line breaks and runs of blanks become single blanks, because a page gives each verse
            // one line.
            s.verses.push_back(text.toString().simplified());
        }
        surahs.push_back(std::move(s));
    }
    return surahs;
}

} // namespace importers
