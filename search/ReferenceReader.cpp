/*
 * Reads a Bible, Qur'an or page reference as a user types it and finds its place among a store's
 * pages. ReadReference turns the text into a Reference or a message, matching book names through
 * FindBook and a table built from the catalogue. FindBibleVerse, FindQuranVerse and FindPageNumber
 * look such numbers up in the page texts, and RangeMarks marks a range onwards from the verse
 * found. IndexMarkers can be run on the pages beforehand, which spares FindBibleVerse its text
 * search for the book's name. A failed reading or lookup carries its explanation in the message of
 * what is returned.
 */
#include "ReferenceReader.h"

#include "EnglishCounts.h"
#include "VerseLines.h"
#include "modMain.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringMatcher>
#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace search {

namespace {

constexpr int BookCount = 66;

// Short forms readers use, by the book's name without its numeral, letter case and blanks.
struct Abbreviations {
    const char* base;
    const char* forms; // blank separated
};
const Abbreviations Short[] = {
    {"genesis", "gen gn ge"},
    {"exodus", "ex exod exo"},
    {"leviticus", "lev lv le"},
    {"numbers", "num nm nu nb"},
    {"deuteronomy", "deut dt de"},
    {"joshua", "josh jos jsh"},
    {"judges", "judg jdg jg jdgs"},
    {"ruth", "ru rth rt"},
    {"samuel", "sam sa sm"},
    {"kings", "kgs ki kg kin"},
    {"chronicles", "chr chron ch"},
    {"ezra", "ezr"},
    {"nehemiah", "neh ne"},
    {"esther", "esth est es"},
    {"job", "jb"},
    {"psalms", "ps psa psalm pss psm"},
    {"proverbs", "prov pr prv pro"},
    {"ecclesiastes", "eccl eccles ecc ec qoh"},
    {"songofsolomon", "song sos so songofsongs canticles cant sg"},
    {"isaiah", "isa is"},
    {"jeremiah", "jer je jr"},
    {"lamentations", "lam la"},
    {"ezekiel", "ezek eze ezk"},
    {"daniel", "dan da dn"},
    {"hosea", "hos ho"},
    {"joel", "jl"},
    {"amos", "am"},
    {"obadiah", "obad ob"},
    {"jonah", "jon jnh"},
    {"micah", "mic mc"},
    {"nahum", "nah na"},
    {"habakkuk", "hab hb"},
    {"zephaniah", "zeph zep zp"},
    {"haggai", "hag hg"},
    {"zechariah", "zech zec zc"},
    {"malachi", "mal ml"},
    {"matthew", "matt mt mat"},
    {"mark", "mk mar mrk mr"},
    {"luke", "lk luk"},
    {"john", "jn jhn joh"},
    {"acts", "ac act"},
    {"romans", "rom ro rm"},
    {"corinthians", "cor co"},
    {"galatians", "gal ga"},
    {"ephesians", "eph ephes"},
    {"philippians", "phil php pp philip"},
    {"colossians", "col"},
    {"thessalonians", "thess thes th"},
    {"timothy", "tim ti tm"},
    {"titus", "tit"},
    {"philemon", "phlm philem phm phile"},
    {"hebrews", "heb"},
    {"james", "jas jm"},
    {"peter", "pet pe pt"},
    {"jude", "jud jd"},
    {"revelation", "rev re rv revelations revelationofjohn apocalypse apoc"},
};

struct Book {
    QString name; // as the catalogue and the page markers write it
    QString base; // without numeral, letter case or blanks
    // 0 for a book without a numeral. FindBook compares it with the typed numeral, which keeps
    // "John" and "John I" apart.
    int numeral = 0;
    QStringList forms;
};

// The catalogue writes a numbered book with its numeral last: "Samuel I".
int romanValue(QStringView s)
{
    if (s == u"i"_s)
        return 1;
    if (s == u"ii"_s)
        return 2;
    if (s == u"iii"_s)
        return 3;
    return 0;
}

// Reduces a name to the form in which names are compared: lower case, without blanks, full stops
// or apostrophes. "Song of Solomon" becomes "songofsolomon" and "Cor." becomes "cor".
QString keyOf(QString s)
{
    s = s.toLower();
    s.remove(QRegularExpression(u"[\\s.'\u2019\u02bc]"_s));
    return s;
}

const std::array<Book, BookCount>& books()
{
    // Built once from the catalogue, whose names are those of the page markers.
    static const std::array<Book, BookCount> table = [] {
        std::array<Book, BookCount> t;
        for (int p = 0; p < BookCount; ++p) {
            Book& b = t[std::size_t(p)];
            b.name = modMain::BookList[p][modMain::BibleCollection];
            QString name = b.name.toLower();
            const qsizetype blank = name.lastIndexOf(u' ');
            // Only a last word that is a numeral is split off: "John III" gives numeral 3 and base
            // "john", while "Song of Solomon" stays whole.
            if (blank > 0 && romanValue(QStringView(name).mid(blank + 1)) > 0) {
                b.numeral = romanValue(QStringView(name).mid(blank + 1));
                name.truncate(blank);
            }
            b.base = keyOf(name);
            for (const Abbreviations& a : Short)
                if (b.base == QLatin1String(a.base))
                    b.forms = QString::fromLatin1(a.forms).split(u' ', Qt::SkipEmptyParts);
        }
        return t;
    }();
    return table;
}

// A typed name split into its numeral and the rest as a key.
struct TypedName {
    int numeral = 0;
    QString key;
    bool conflicting = false; // a numeral before and another after the name
};

// Takes the numeral off either end and makes a key of the rest: "1st John", "1John" and "John I"
// all give 1 and "john". A numeral written in letters needs a blank or full stop after it, so the
// "i" of "Isaiah" stays in the name.
TypedName splitName(const QString& typed)
{
    TypedName out;
    QString s = typed.simplified().toLower();
    static const QRegularExpression before(u"^([123])\\s*(.*)$"_s);
    static const QRegularExpression beforeWord(u"^(iii|ii|i|first|second|third|1st|2nd|3rd)[\\s.]+(.*)$"_s);
    static const QRegularExpression after(u"^(.*\\S)\\s+(iii|ii|i)$"_s);
    // "1st" before "1", so that "1st John" is not "1" and "st John".
    if (const auto w = beforeWord.match(s); w.hasMatch()) {
        const QString n = w.captured(1);
        out.numeral = romanValue(n);
        // romanValue() gives 0 for words and ordinals, which are told apart by their first
        // character: "first" and "1st" are 1, "second" and "2nd" are 2, and what remains is 3.
        if (out.numeral == 0)
            out.numeral = n.startsWith(u'f') || n.startsWith(u'1')   ? 1
                          : n.startsWith(u's') || n.startsWith(u'2') ? 2
                                                                     : 3;
        s = w.captured(2);
    } else if (const auto m = before.match(s); m.hasMatch()) {
        out.numeral = m.captured(1).toInt();
        s = m.captured(2);
    }
    // Tried on what the step above left, so that a numeral at both ends is noticed: "1 John II"
    // conflicts, "1 John I" does not.
    if (const auto a = after.match(s); a.hasMatch()) {
        const int n = romanValue(a.captured(2));
        if (out.numeral != 0 && out.numeral != n)
            out.conflicting = true;
        out.numeral = n;
        s = a.captured(1);
    }
    out.key = keyOf(s);
    return out;
}

// Optimal string alignment distance: a swap of two letters counts as one edit.
int editDistance(const QString& a, const QString& b)
{
    // d[i][j] holds the distance between the first i letters of a and the first j letters of b, so
    // the last cell is the answer.
    const qsizetype n = a.size(), m = b.size();
    std::vector<std::vector<int>> d(std::size_t(n + 1), std::vector<int>(std::size_t(m + 1)));
    // Against an empty text each letter costs one edit, which fills the first column and the first
    // row.
    for (qsizetype i = 0; i <= n; ++i)
        d[std::size_t(i)][0] = int(i);
    for (qsizetype j = 0; j <= m; ++j)
        d[0][std::size_t(j)] = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        for (qsizetype j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            // The cheapest of dropping a letter of a, adding a letter of b, and replacing one by
            // the other, which is free when they are equal.
            int v = std::min({d[std::size_t(i - 1)][std::size_t(j)] + 1,
                              d[std::size_t(i)][std::size_t(j - 1)] + 1,
                              d[std::size_t(i - 1)][std::size_t(j - 1)] + cost});
            // For "jhon" against "john", at i = j = 3 the last two letters are crossed, so the
            // cell becomes d[1][1] + 1 = 1 instead of the 2 that two replacements cost.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                v = std::min(v, d[std::size_t(i - 2)][std::size_t(j - 2)] + 1);
            d[std::size_t(i)][std::size_t(j)] = v;
        }
    }
    return d[std::size_t(n)][std::size_t(m)];
}

// The catalogue's names as readers write them, for what Go To says.
QStringList readerNames(QStringList names)
{
    for (QString& n : names)
        n = modMain::ReaderBookName(n);
    return names;
}

// Joins names for use in a sentence: three names with lastJoin " or " give "A, B or C". lastJoin
// brings its own blanks. A single name comes back bare, and an empty list gives an empty text.
QString listed(const QStringList& names, const QString& lastJoin)
{
    if (names.size() <= 1)
        return names.join(QString());
    return names.mid(0, names.size() - 1).join(u", "_s) + lastJoin + names.last();
}

// Qt calls this while the QCoreApplication is being constructed, through the registration below,
// so no caller has to ask for it.
void englishCounts()
{
    modMain::InstallEnglishCounts();
}
Q_COREAPP_STARTUP_FUNCTION(englishCounts)

bool readNumber(const QString& digits, int* out)
{
    // The callers pass only runs of digits taken from a pattern, so a failure means a number
    // beyond the range of int, such as 2147483648.
    bool ok = false;
    *out = digits.toInt(&ok);
    return ok;
}

QString tooLarge(const QString& digits)
{
    return QCoreApplication::translate("ReferenceReader",
                                       "The number %1 is too large to be a chapter, verse or page.")
        .arg(digits);
}

// The end of a typed range, as typed: "18" or "4" and "2".
struct RangeEnd {
    // Empty when no range was typed.
    QString first;
    // Empty when a single number follows the hyphen.
    QString second;
};

// Gives the reference the range typed after it. verseTyped: the start names a verse, so a
// lone number after the hyphen is a verse of the same chapter; otherwise it is a chapter.
Reference withRange(Reference r, bool verseTyped, const RangeEnd& end, const QString& typed)
{
    if (end.first.isEmpty())
        return r;
    int a = 0, b = 0;
    // An end that cannot be read spoils the whole reference: it is reset, so that the caller gets
    // the message and not a start without its end.
    if (!readNumber(end.first, &a)) {
        r = Reference{};
        r.message = tooLarge(end.first);
        return r;
    }
    if (!end.second.isEmpty() && !readNumber(end.second, &b)) {
        r = Reference{};
        r.message = tooLarge(end.second);
        return r;
    }
    // The three shapes of an end: "John 3:16-4:2" gives 4 and 2, "John 3:16-18" gives chapter 3
    // and verse 18, and "John 3-4" gives chapter 4 with verse 0, which stands for the whole of
    // that chapter.
    if (!end.second.isEmpty()) {
        r.endChapter = a;
        r.endVerse = b;
    } else if (verseTyped) {
        r.endChapter = r.chapter;
        r.endVerse = a;
    } else {
        r.endChapter = a;
        r.endVerse = 0;
    }
    // An end verse of 0 is left out of the verse comparison, since it means the chapter's end:
    // "John 3-3" passes, while "John 3:16-14" and "John 3-2" are refused.
    if (r.endChapter < r.chapter || (r.endChapter == r.chapter && r.endVerse != 0 && r.endVerse < r.verse)) {
        const QString message =
            QCoreApplication::translate("ReferenceReader", "The range \"%1\" ends before it begins.")
                .arg(typed.simplified());
        r = Reference{};
        r.message = message;
        return r;
    }
    if (r.endChapter == r.chapter && r.endVerse == r.verse)
        r.endChapter = r.endVerse = 0; // one verse
    return r;
}

// Writes the end in the shortest form that withRange() would read the same way: a whole chapter as
// "-4", a verse of the same chapter as "-18", otherwise "-4:2".
QString rangeText(const Reference& r)
{
    if (!r.isRange())
        return QString();
    if (r.endVerse == 0)
        return u"-%1"_s.arg(r.endChapter);
    if (r.endChapter == r.chapter)
        return u"-%1"_s.arg(r.endVerse);
    return u"-%1:%2"_s.arg(r.endChapter).arg(r.endVerse);
}

} // namespace

// A position outside the table, such as the -1 of a failed FindBook, gives an empty name.
QString BookName(int book)
{
    return book >= 0 && book < BookCount ? books()[std::size_t(book)].name : QString();
}

// Returns the book's position in the catalogue, or -1. On -1, possible holds the books the name
// could mean, and stays empty when nothing fits or when two numerals conflict; ReadReference
// chooses its message by that. The numeral must agree for a hit, so "John" finds the Gospel and
// not one of the letters.
int FindBook(const QString& typedName, QStringList* possible)
{
    if (possible)
        possible->clear();
    const TypedName t = splitName(typedName);
    if (t.key.isEmpty() || t.conflicting)
        return -1;
    const auto& table = books();
    const auto fits = [&](const Book& b, bool prefix) {
        if (t.key == b.base || b.forms.contains(t.key))
            return true;
        // A single letter begins too many names to count as a beginning; it has to be a listed
        // form to fit.
        return prefix && t.key.size() >= 2 && b.base.startsWith(t.key);
    };
    // The name itself or a known short form first, so that "jud" is Jude, not Judges.
    for (const bool prefix : {false, true}) {
        QList<int> hits;
        for (int p = 0; p < BookCount; ++p)
            if (table[std::size_t(p)].numeral == t.numeral && fits(table[std::size_t(p)], prefix))
                hits.append(p);
        if (hits.size() == 1)
            return hits.first();
        // "ma" is no listed form, but in the second pass it begins Malachi, Matthew and Mark, so
        // all three are offered and none is chosen.
        if (hits.size() > 1) {
            if (possible)
                for (int p : hits)
                    possible->append(table[std::size_t(p)].name);
            return -1;
        }
    }
    // The right name with another numeral, or none: "Samuel" is one of the two.
    if (possible)
        for (int p = 0; p < BookCount; ++p)
            if (fits(table[std::size_t(p)], true))
                possible->append(table[std::size_t(p)].name);
    return -1;
}

// Ranks all the books by their distance from the typed name and returns the first count of them,
// however far off they are. It serves the message for a name that FindBook could not place at all.
QStringList NearestBooks(const QString& typedName, int count)
{
    const TypedName t = splitName(typedName);
    const auto& table = books();
    std::vector<std::pair<int, int>> ranked; // distance, position
    for (int p = 0; p < BookCount; ++p) {
        const Book& b = table[std::size_t(p)];
        // A name typed only in part is as near as the part it begins.
        int d = std::min(editDistance(t.key, b.base), t.key.size() < b.base.size()
                                                          ? editDistance(t.key, b.base.left(t.key.size())) + 1
                                                          : 1000);
        if (b.numeral != t.numeral)
            d += 1;
        ranked.push_back({d, p});
    }
    // Pairs compare by distance first and position second, so books equally near keep the
    // catalogue's order.
    std::stable_sort(ranked.begin(), ranked.end());
    QStringList out;
    for (std::size_t i = 0; i < ranked.size() && out.size() < count; ++i)
        out.append(table[std::size_t(ranked[i].second)].name);
    return out;
}

// Cuts off a range's end first, then tries the page, Qur'an and Bible patterns in that order. The
// order matters because the Bible pattern is the loosest: it would read "page 57" as chapter 57 of
// a book "page", and "2:255" as chapter 255 of a book "2:". The kind is set only once the start's
// numbers have been read, so a refusal before that leaves it at its default beside the message.
Reference ReadReference(const QString& typed)
{
    Reference r;
    QString s = typed.simplified();
    // Typographic apostrophes and dashes become the plain ones, so that the patterns below need to
    // know only one of each: a range typed with a long dash reads like "3:16-18".
    s.replace(u'\u2019', u'\'').replace(u'\u02bc', u'\'').replace(u'\u2013', u'-').replace(u'\u2014', u'-');
    const QString forms = QCoreApplication::translate(
        "ReferenceReader", "Type a Bible reference such as \"John 3:16\" or \"1 Cor 13\", a "
                           "Qur'án reference such as \"2:255\", or a page "
                           "such as \"page 57\".");
    if (s.isEmpty()) {
        r.message = forms;
        return r;
    }
    // A range: its end is read here and kept apart; what comes before it is its first verse.
    static const QRegularExpression range(u"\\s*-\\s*(\\d+)(?:\\s*[:.]\\s*(\\d+))?$"_s);
    RangeEnd end;
    if (const auto m = range.match(s); m.hasMatch()) {
        end.first = m.captured(1);
        end.second = m.captured(2);
        // The match includes the blanks before the hyphen, so "John 3:16 - 18" leaves exactly
        // "John 3:16" for the patterns anchored at the end.
        s.truncate(m.capturedStart());
    }

    static const QRegularExpression page(u"^(?:page|pg|p)\\s*\\.?\\s*(\\d+)$"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    if (const auto m = page.match(s); m.hasMatch()) {
        if (!readNumber(m.captured(1), &r.page)) {
            r.message = tooLarge(m.captured(1));
            return r;
        }
        r.kind = Reference::Kind::Page;
        return r;
    }

    // "2:255" alone is the Qur'an; with a name, so is "Q 2" (its first verse).
    static const QRegularExpression quran(
        u"^(?:(?:q|qur'?[a\u00e1]n|koran|surah?|sura)\\s*\\.?\\s*)(\\d+)(?:\\s*[:.]\\s*(\\d+))?$|^(\\d+)\\s*[:.]\\s*(\\d+)$"_s,
        QRegularExpression::CaseInsensitiveOption);
    if (const auto m = quran.match(s); m.hasMatch()) {
        // The named form fills groups 1 and 2, the bare form groups 3 and 4. Only the named form
        // may lack a verse, so a bare "2" is not taken for a surah.
        const QString surah = m.captured(1).isEmpty() ? m.captured(3) : m.captured(1);
        const QString verse = m.captured(1).isEmpty() ? m.captured(4) : m.captured(2);
        if (!readNumber(surah, &r.chapter)) {
            r.message = tooLarge(surah);
            return r;
        }
        r.verse = 1;
        if (!verse.isEmpty() && !readNumber(verse, &r.verse)) {
            r.message = tooLarge(verse);
            return r;
        }
        r.kind = Reference::Kind::Quran;
        // Whether a verse was typed decides what a lone end number means: "2:255-257" ends at
        // verse 257, "Q 2-3" at the end of surah 3.
        return withRange(r, !verse.isEmpty(), end, typed);
    }

    // The name is matched lazily so that the chapter keeps all its digits: "1 Cor 13:4" splits
    // into "1 Cor", 13 and 4, where a greedy name would swallow part of the numbers. A leading
    // digit is accepted only as a book's numeral, 1 to 3.
    static const QRegularExpression bible(u"^(\\D.*?|[123]\\s*\\D.*?)\\s*(\\d+)(?:\\s*[:.,]\\s*(\\d+))?$"_s);
    const auto m = bible.match(s);
    if (!m.hasMatch()) {
        r.message = QCoreApplication::translate("ReferenceReader", "\"%1\" is not a reference. %2")
                        .arg(typed.simplified(), forms);
        return r;
    }
    const QString name = m.captured(1).trimmed();
    QStringList possible;
    r.book = FindBook(name, &possible);
    if (r.book < 0) {
        // Books that fit are offered by name, as the user need only type more. The nearest
        // spellings are given only when none fits.
        if (!possible.isEmpty())
            r.message =
                QCoreApplication::translate("ReferenceReader", "\"%1\" could be %2: type more of the name.")
                    .arg(name, listed(readerNames(possible),
                                      QCoreApplication::translate("ReferenceReader", " or ")));
        else
            r.message =
                QCoreApplication::translate("ReferenceReader",
                                            "There is no book \"%1\" in the Bible. The nearest names are %2.")
                    .arg(name, listed(readerNames(NearestBooks(name, 3)),
                                      QCoreApplication::translate("ReferenceReader", " and ")));
        return r;
    }
    if (!readNumber(m.captured(2), &r.chapter)) {
        r.message = tooLarge(m.captured(2));
        return r;
    }
    // A chapter typed alone stands for its first verse, "John 3" for 3:1, while verseTyped
    // remembers that the verse was not given.
    r.verse = 1;
    bool verseTyped = !m.captured(3).isEmpty();
    if (verseTyped && !readNumber(m.captured(3), &r.verse)) {
        r.message = tooLarge(m.captured(3));
        return r;
    }
    // "Jude 25": a book of one chapter is cited by its verse alone.
    if (!verseTyped && IsOneChapterBook(r.book)) {
        // The number read as a chapter is really the verse. Setting verseTyped makes a range
        // follow suit: "Jude 3-5" becomes 1:3 to 1:5 and not chapters 3 to 5.
        r.verse = r.chapter;
        r.chapter = 1;
        verseTyped = true;
    }
    r.kind = Reference::Kind::Bible;
    return withRange(r, verseTyped, end, typed);
}

bool IsOneChapterBook(int book)
{
    // Spelled as in the catalogue, numeral last, because they are compared with BookName(). The
    // empty name of an invalid position is not among them.
    static const QStringList names = {u"Obadiah"_s, u"Philemon"_s, u"John II"_s, u"John III"_s, u"Jude"_s};
    return names.contains(BookName(book));
}

// Marks the verse found and then the number of each later verse on the same page that lies in the
// range. text has to be the page that first was found on, as positions count from its start. Only
// this one page is read, so a range that runs on to the next page is marked as far as this one
// goes.
std::vector<Mark> RangeMarks(const Reference& r, const QString& text, const Finding& first)
{
    using Kind = modMain::PageLine::Kind;
    std::vector<Mark> marks;
    // A position outside the text cannot belong to this page, so nothing is marked.
    if (!first.found() || first.position < 0 || first.position > text.size())
        return marks;
    marks.push_back({first.position, first.length});
    if (!r.isRange())
        return marks;
    const bool quran = r.kind == Reference::Kind::Quran;
    for (const modMain::PageLine& l :
         modMain::ReadPageLines(quran ? modMain::QuranCollection : modMain::BibleCollection, text)) {
        // The line found is already marked, and the lines before it lie outside the range.
        if (l.start <= first.position)
            continue;
        // The next book's marker ends a Bible range.
        if (l.kind == Kind::Book)
            break;
        if (l.kind != Kind::Verse)
            continue;
        // With an end verse of 0 only a later chapter is beyond: "John 3-4" goes on until 5:1,
        // while "John 3:16-4:2" stops at 4:3.
        const bool beyond =
            l.chapter > r.endChapter || (l.chapter == r.endChapter && r.endVerse > 0 && l.verse > r.endVerse);
        // A verse before the first (another surah's numbering) ends it too.
        if (beyond || l.chapter < r.chapter)
            break;
        marks.push_back({l.start, l.numberLength});
    }
    return marks;
}

// Notes on each page the books whose markers stand on it, so that FindBibleVerse can pass over a
// page without searching its text. It has to be run again if the texts change, as the lists are
// not updated otherwise.
void IndexMarkers(std::vector<PageText>& pages)
{
    for (PageText& p : pages) {
        p.markers.clear();
        // Only a page with a marker line needs reading line by line.
        if (p.text.startsWith(u"--"_s) || p.text.contains(u"\n--"_s)) {
            for (const modMain::PageLine& l : modMain::ReadPageLines(modMain::BibleCollection, p.text))
                if (l.kind == modMain::PageLine::Kind::Book)
                    p.markers.append(l.book);
        }
        // Set on pages without a marker too: an empty list then means that no book begins there,
        // not that the page is still unread.
        p.indexed = true;
    }
}

// Reads the pages in the order given, from the book's own marker to the next book's. On the way it
// keeps the highest chapter, and the highest verse of the chapter asked for, so that a failure can
// say what the book does have without a second reading.
Finding FindBibleVerse(const std::vector<PageText>& pages, int book, int chapter, int verse)
{
    using Kind = modMain::PageLine::Kind;
    Finding f;
    const QString name = BookName(book);
    const QString marker = u"--"_s + name;
    bool started = false;
    int chapters = 0;
    int verses = 0; // of the chapter asked for
    bool ended = false;
    // Most pages lie before the book: they are only searched for its name, quickly.
    const QStringMatcher nameMatcher(name, Qt::CaseSensitive);
    for (const PageText& p : pages) {
        if (ended)
            break;
        // On a page that was not indexed, the name may occur in plain text, as John does in other
        // books. That costs only a reading, as the marker line alone starts the book. Once
        // started, no page is skipped, since a book runs on over pages without its marker.
        if (!started && (p.indexed ? !p.markers.contains(name) : nameMatcher.indexIn(p.text) < 0))
            continue;
        for (const modMain::PageLine& l : modMain::ReadPageLines(modMain::BibleCollection, p.text)) {
            if (l.kind == Kind::Book) {
                // The whole name is compared, so a "John I" marker does not start John. The same
                // marker met again changes nothing.
                if (l.book == name)
                    started = true;
                else if (started)
                    ended = true; // the next book begins
                if (ended)
                    break;
            } else if (started && l.kind == Kind::Verse) {
                if (l.chapter == chapter && l.verse == verse) {
                    f.page = p.index;
                    f.position = l.start;
                    f.length = l.numberLength;
                    return f;
                }
                chapters = std::max(chapters, l.chapter);
                if (l.chapter == chapter)
                    verses = std::max(verses, l.verse);
            }
        }
    }
    // Said with the book as readers write it; the marker as the store writes it.
    const QString said = modMain::ReaderBookName(name);
    // The cases go from the widest to the narrowest: no marker met, no verse of that chapter met,
    // and only the verse lacking.
    if (!started)
        f.message = QCoreApplication::translate(
                        "ReferenceReader", "%1 is not in the Bible's store: no page holds its marker \"%2\".")
                        .arg(said, marker);
    else if (verses == 0)
        f.message = QCoreApplication::translate(
                        "ReferenceReader", "%1 has no chapter %2; it has %n chapter(s).", nullptr, chapters)
                        .arg(said)
                        .arg(chapter);
    else
        f.message = QCoreApplication::translate("ReferenceReader",
                                                "%1 %2 has no verse %3; the chapter has %n verse(s).",
                                                nullptr, verses)
                        .arg(said)
                        .arg(chapter)
                        .arg(verse);
    return f;
}

// Looks for the verse first and counts only when it is not there, so a successful search reads few
// pages line by line. The surah's number is in each line read, so no marker has to be followed as
// in the Bible.
Finding FindQuranVerse(const std::vector<PageText>& pages, int surah, int verse)
{
    Finding f;
    // Only a page that holds "surah:" can hold the verse's line: the others are not read line by line.
    const QStringMatcher number(u"%1:"_s.arg(surah), Qt::CaseSensitive);
    for (const PageText& p : pages) {
        // The search is only a sieve: "2:" is also found in "12:5", and the comparison of surah
        // and verse below sorts that out.
        if (number.indexIn(p.text) < 0)
            continue;
        for (const modMain::PageLine& l : modMain::PageVerseLines(modMain::QuranCollection, p.text)) {
            if (l.chapter == surah && l.verse == verse) {
                f.page = p.index;
                f.position = l.start;
                f.length = l.numberLength;
                return f;
            }
        }
    }
    // Not there: what there is, for the message.
    int surahs = 0;
    int verses = 0;
    // All the pages are read this time, as the highest surah may stand on a page that the sieve
    // passed over.
    for (const PageText& p : pages) {
        for (const modMain::PageLine& l : modMain::PageVerseLines(modMain::QuranCollection, p.text)) {
            surahs = std::max(surahs, l.chapter);
            if (l.chapter == surah)
                verses = std::max(verses, l.verse);
        }
    }
    const QString quran = modMain::AuthorName[modMain::QuranCollection];
    if (verses == 0)
        f.message = QCoreApplication::translate("ReferenceReader", "%1 has no surah %2; it has %n surah(s).",
                                                nullptr, surahs)
                        .arg(quran)
                        .arg(surah);
    else
        f.message = QCoreApplication::translate(
                        "ReferenceReader", "Surah %1 has no verse %2; it has %n verse(s).", nullptr, verses)
                        .arg(surah)
                        .arg(verse);
    return f;
}

// Finds a page by its number, not by its place in the list. The pages have to be in ascending
// order of index, since the search is binary; gaps are allowed. With pages 1, 2 and 4, asking for
// 3 lands on 4, which is not equal, and the message says they run from 1 to 4.
Finding FindPageNumber(const std::vector<PageText>& pages, int page, const QString& collectionName)
{
    Finding f;
    const auto it = std::lower_bound(pages.begin(), pages.end(), page,
                                     [](const PageText& p, int n) { return p.index < n; });
    if (it != pages.end() && it->index == page) {
        f.page = page;
        return f;
    }
    // Tested before the other message, because front() and back() need at least one page.
    if (pages.empty())
        f.message = QCoreApplication::translate("ReferenceReader", "%1 has no pages.").arg(collectionName);
    else
        f.message =
            QCoreApplication::translate("ReferenceReader", "%1 has no page %2; its pages run from %3 to %4.")
                .arg(collectionName)
                .arg(page)
                .arg(pages.front().index)
                .arg(pages.back().index);
    return f;
}

// Writes a reference back in its full form, whatever short form was typed: "jn 3:16-18" becomes
// "John 3:16-18". An invalid reference gives an empty text.
QString DescribeReference(const Reference& r)
{
    switch (r.kind) {
    case Reference::Kind::Bible:
        return u"%1 %2:%3"_s.arg(modMain::ReaderBookName(BookName(r.book))).arg(r.chapter).arg(r.verse) +
               rangeText(r);
    case Reference::Kind::Quran:
        return QCoreApplication::translate("ReferenceReader", "Qur'án %1:%2").arg(r.chapter).arg(r.verse) +
               rangeText(r);
    case Reference::Kind::Page:
        return QCoreApplication::translate("ReferenceReader", "page %1").arg(r.page);
    case Reference::Kind::Invalid:
        break;
    }
    return QString();
}

} // namespace search
