/*
 * Links SWORD's books to the catalogue's, finding a book's index through its OSIS identifier and
 * rewriting its display name by a few fixed rules.
 */
#include "BookNames.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace importers {

// The place in this table is the index canonPosition() returns (Gen 0, Matt 39, Rev 65), so
// entries must not be moved.
const std::array<const char*, BibleBookCount> OsisBooks = {
    "Gen",   "Exod", "Lev",  "Num",  "Deut", "Josh", "Judg",  "Ruth",   "1Sam",   "2Sam",  "1Kgs",
    "2Kgs",  "1Chr", "2Chr", "Ezra", "Neh",  "Esth", "Job",   "Ps",     "Prov",   "Eccl",  "Song",
    "Isa",   "Jer",  "Lam",  "Ezek", "Dan",  "Hos",  "Joel",  "Amos",   "Obad",   "Jonah", "Mic",
    "Nah",   "Hab",  "Zeph", "Hag",  "Zech", "Mal",  "Matt",  "Mark",   "Luke",   "John",  "Acts",
    "Rom",   "1Cor", "2Cor", "Gal",  "Eph",  "Phil", "Col",   "1Thess", "2Thess", "1Tim",  "2Tim",
    "Titus", "Phlm", "Heb",  "Jas",  "1Pet", "2Pet", "1John", "2John",  "3John",  "Jude",  "Rev"};

int canonPosition(const QString& osisId)
{
    for (int i = 0; i < BibleBookCount; ++i) {
        if (osisId == QLatin1String(OsisBooks[i]))
            return i;
    }
    return -1;
}

QString catalogueBookName(const QString& swordName)
{
    QString name = swordName.simplified();
    if (name == u"Revelation of John"_s)
        return u"Revelation"_s;
    QStringList words = name.split(u' ');
    static const QStringList numerals = {u"I"_s, u"II"_s, u"III"_s};
    // The numeral must be a whole first word with something after it: "II Kings" becomes "Kings
    // II", while "Isaiah" stays as it is.
    if (words.size() > 1 && numerals.contains(words.first())) {
        words.append(words.takeFirst());
        name = words.join(u' ');
    }
    return name;
}

} // namespace importers
