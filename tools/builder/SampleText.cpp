/*
 * Builds readable filler text for stores whose real source is absent. Title words are first
 * removed from fixed word lists; a seeded generator then draws from what is left to form phrases,
 * sentences and paragraphs. samplePages returns finished pages that already carry the marking,
 * while the Bible and Qur'an functions return bare verses and surahs. markPages adds the marking
 * to pages that are already laid out. The generator is passed by reference through the helpers, so
 * each draw shifts what follows it.
 */
#include "SampleText.h"

#include "SampleMarking.h"
#include "SwordSource.h"

#include <QRegularExpression>

#include <cstdint>

using namespace Qt::StringLiterals;

namespace builder {

namespace {

// A fixed generator: the same pages on every machine and every run.
class Rng
{
public:
    explicit Rng(std::uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    // Adds a fixed odd step to the state and scrambles a copy of it. Because the step is odd, the
    // state runs through all 2^64 values before it repeats, and unsigned wrap-around is well
    // defined in C++.
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1; n must be above zero, since it is the divisor.
    int below(int n) { return int(next() % std::uint64_t(n)); }

private:
    std::uint64_t m_state;
};

const char* const Nouns[] = {
    "river",   "stone",   "valley",    "field",   "harvest",  "seed",     "tree",     "water",   "bread",
    "road",    "house",   "city",      "village", "friend",   "stranger", "teacher",  "student", "child",
    "elder",   "servant", "heart",     "mind",    "soul",     "voice",    "word",     "song",    "silence",
    "season",  "year",    "day",       "night",   "hour",     "dawn",     "star",     "wind",    "rain",
    "cloud",   "sea",     "shore",     "bridge",  "door",     "window",   "lamp",     "candle",  "flame",
    "mirror",  "letter",  "story",     "gift",    "labour",   "rest",     "joy",      "sorrow",  "courage",
    "mercy",   "grace",   "truth",     "trust",   "care",     "kindness", "patience", "wisdom",  "hope",
    "morning", "evening", "traveller", "garden",  "mountain", "path",     "table"};
const char* const Adjectives[] = {"gentle",  "quiet",   "bright",  "steady", "humble", "faithful", "generous",
                                  "patient", "radiant", "ancient", "new",    "green",  "golden",   "clear",
                                  "deep",    "wide",    "open",    "still",  "kind",   "early",    "distant"};
const char* const Verbs[] = {"gathers", "gives",  "builds",   "remembers", "tends",   "welcomes", "carries",
                             "shares",  "finds",  "keeps",    "follows",   "seeks",   "offers",   "opens",
                             "praises", "guards", "restores", "lights",    "crosses", "answers"};
// Each word here must form its plural by losing one final "s", because sentence() chops that
// letter after a double subject: "rises" becomes "rise". A verb such as "passes" would come out
// wrong.
const char* const Intransitive[] = {"rises",  "waits", "returns", "grows",
                                    "shines", "rests", "listens", "sings"};
const char* const Prepositions[] = {"in",     "upon",   "beyond", "toward", "among",
                                    "within", "beside", "before", "after"};
const char* const Openings[] = {"And",     "So",           "Then",    "Thus",
                                "Behold,", "In that hour", "At dawn", "Each day"};

// vocabulary() fills this by position, so the order of the fields must stay in step with its
// return statement.
struct Vocabulary {
    QStringList nouns, adjectives, verbs, intransitive, prepositions, openings;
};

template <std::size_t N> QStringList filtered(const char* const (&words)[N], const QStringList& avoid)
{
    QStringList out;
    for (const char* w : words) {
        const QString word = QString::fromLatin1(w);
        // The test is for a substring in either case, not for a whole word: avoiding "art" would
        // also drop "heart".
        if (std::none_of(avoid.begin(), avoid.end(),
                         [&](const QString& a) { return word.contains(a, Qt::CaseInsensitive); }))
            out << word;
    }
    return out;
}

Vocabulary vocabulary(const QStringList& titles)
{
    // A title can only turn up in the text through its longest word, so no word of the
    // vocabulary may contain that.
    QStringList avoid;
    for (const QString& title : titles) {
        QString longest;
        // Without the Unicode option \W also splits at accented letters, so the pieces are runs of
        // ASCII letters, digits and underscores.
        for (const QString& w : title.split(QRegularExpression(u"\\W+"_s), Qt::SkipEmptyParts)) {
            // On a tie the first word stays: "Songs of the River" yields "Songs". That leaves both
            // "song" and "river" in the lists, since neither contains "Songs", and the full title
            // still cannot be formed.
            if (w.size() > longest.size())
                longest = w;
        }
        // An empty entry must not get in: every string contains the empty string, so filtered()
        // would then drop the whole vocabulary.
        if (!longest.isEmpty())
            avoid << longest;
    }
    return {filtered(Nouns, avoid),        filtered(Adjectives, avoid),   filtered(Verbs, avoid),
            filtered(Intransitive, avoid), filtered(Prepositions, avoid), filtered(Openings, avoid)};
}

QString pick(Rng& rng, const QStringList& words)
{
    // The list must not be empty, or below() would divide by zero. Keep the word lists long enough
    // to survive the filter.
    return words[rng.below(int(words.size()))];
}

QString phrase(Rng& rng, const Vocabulary& v)
{
    // Half of the phrases get an adjective: "the river" or "the quiet river".
    QString p = rng.below(2) ? u"the "_s : u"the "_s + pick(rng, v.adjectives) + u' ';
    return p + pick(rng, v.nouns);
}

// Plain sentences of a few fixed shapes: enough to read like text and to search in.
QString sentence(Rng& rng, const Vocabulary& v)
{
    QString s;
    switch (rng.below(4)) {
    case 0:
        s = phrase(rng, v) + u' ' + pick(rng, v.verbs) + u' ' + phrase(rng, v);
        break;
    case 1:
        s = phrase(rng, v) + u' ' + pick(rng, v.intransitive) + u' ' + pick(rng, v.prepositions) + u' ' +
            phrase(rng, v);
        break;
    case 2:
        s = pick(rng, v.openings) + u' ' + phrase(rng, v) + u' ' + pick(rng, v.verbs) + u' ' +
            phrase(rng, v) + u' ' + pick(rng, v.prepositions) + u' ' + phrase(rng, v);
        break;
    default:
        // Two subjects joined by "and" need the plural verb, hence the chopped letter: "the river
        // and the stone rest beside the road".
        s = phrase(rng, v) + u" and "_s + phrase(rng, v) + u' ' + pick(rng, v.intransitive).chopped(1) +
            u' ' + pick(rng, v.prepositions) + u' ' + phrase(rng, v);
        break;
    }
    // s is never empty here, as each shape starts with "the" or with an opening.
    s[0] = s[0].toUpper();
    static const char16_t ends[] = {u'.', u'.', u'.', u'.', u'!'};
    // Four of the five entries are full stops, so about one sentence in five ends with an
    // exclamation mark.
    const QChar end = QChar(ends[rng.below(5)]);
    return s + end;
}

QString sentences(Rng& rng, const Vocabulary& v, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << sentence(rng, v);
    return out.join(u' ');
}

} // namespace

QString sampleMarking()
{
    // The reader knows it by this line.
    return modMain::SampleTextMarking();
}

// Makes each page independently from its own seed, then joins title, marking and paragraphs with
// blank lines. titles must hold at least one entry when pageTotal is above zero, because the first
// page already reads titles[0].
std::vector<QString> samplePages(int collection, const QStringList& titles, int pageTotal)
{
    const Vocabulary words = vocabulary(titles);
    const int works = int(titles.size());
    std::vector<QString> pages;
    pages.reserve(pageTotal);
    for (int p = 0; p < pageTotal; ++p) {
        // Shares the pages out evenly and in order: 3 works on 10 pages get pages 0-3, 4-6 and
        // 7-9. With fewer pages than works some titles would get no page. The product is taken in
        // 64 bits so that it cannot overflow int.
        const int work = int(qint64(p) * works / pageTotal);
        // Seeds of different collections stay apart as long as a collection has at most 100000
        // pages: page 5 of collection 2 gets 200005.
        Rng rng(std::uint64_t(collection) * 100000 + std::uint64_t(p));
        QStringList paragraphs{titles[work], sampleMarking()};
        // The goal is 900 to 1599 characters of sentences; title, marking and blank lines are not
        // counted. The last paragraph is kept whole, so a page may run past its goal.
        const int target = 900 + rng.below(700);
        qsizetype length = 0;
        while (length < target) {
            paragraphs << sentences(rng, words, 2 + rng.below(4));
            length += paragraphs.last().size();
        }
        pages.push_back(paragraphs.join(u"\n\n"_s));
    }
    return pages;
}

// Walks the verse counts of libsword with one generator for the whole run, so a change in the
// counts or in the draws alters all later verses. Books are numbered from 0, chapters and verses
// from 1, hence the chapter - 1 in the lookup. The text is unmarked; markPages can add the marking
// after layout.
std::vector<importers::Verse> sampleBibleVerses()
{
    // The real chapters and verses, so that every reference a lookup can make finds its page.
    const std::vector<std::vector<int>> counts = importers::swordVerseCounts();
    // No titles are passed, so nothing is filtered out and the word lists are used whole.
    const Vocabulary words = vocabulary({});
    std::vector<importers::Verse> verses;
    Rng rng(6);
    for (int book = 0; book < int(counts.size()); ++book) {
        for (int chapter = 1; chapter <= int(counts[book].size()); ++chapter) {
            for (int verse = 1; verse <= counts[book][chapter - 1]; ++verse)
                verses.push_back({book, chapter, verse, sentences(rng, words, 1 + rng.below(2))});
        }
    }
    return verses;
}

// Entry n - 1 of the table belongs to surah n: surah 1 gets 7 verses and surah 2 gets 286. Verses
// are stored in order without numbers, so their position alone gives the verse number.
std::vector<importers::Surah> sampleQuranSurahs()
{
    // The verses of each surah as the Qur'an counts them (6236 in all).
    static const int counts[114] = {
        7,   286, 200, 176, 120, 165, 206, 75, 129, 109, 123, 111, 43, 52, 99, 128, 111, 110, 98,
        135, 112, 78,  118, 64,  77,  227, 93, 88,  69,  60,  34,  30, 73, 54, 45,  83,  182, 88,
        75,  85,  54,  53,  89,  59,  37,  35, 38,  29,  18,  45,  60, 49, 62, 55,  78,  96,  29,
        22,  24,  13,  14,  11,  11,  18,  12, 12,  30,  52,  52,  44, 28, 28, 20,  56,  40,  31,
        50,  40,  46,  42,  29,  19,  36,  25, 22,  17,  19,  26,  30, 20, 15, 21,  11,  8,   8,
        19,  5,   8,   8,   11,  11,  8,   3,  9,   5,   4,   7,   3,  6,  3,  5,   4,   5,   6};
    const Vocabulary words = vocabulary({});
    std::vector<importers::Surah> surahs;
    Rng rng(7);
    for (int n = 1; n <= 114; ++n) {
        importers::Surah s;
        s.number = n;
        s.heading = importers::surahHeading(n, u"Sample surah"_s, {}, {});
        for (int v = 0; v < counts[n - 1]; ++v)
            s.verses.push_back(sentences(rng, words, 1 + rng.below(2)));
        surahs.push_back(std::move(s));
    }
    return surahs;
}

// With afterFirstLine, "--Genesis\n1:1 ..." keeps its marker on top and gets the marking as its
// second line; a page without a line break gets it appended as a new last line. Otherwise the
// marking becomes the first line. Existing markings are not looked for, so a second call would add
// another.
void markPages(std::vector<QString>& pages, bool afterFirstLine)
{
    for (QString& page : pages) {
        const qsizetype end = afterFirstLine ? page.indexOf(u'\n') : -1;
        if (end < 0 && afterFirstLine)
            page += u'\n' + sampleMarking();
        else if (afterFirstLine)
            page.insert(end + 1, sampleMarking() + u'\n');
        else
            page.prepend(sampleMarking() + u'\n');
    }
}

} // namespace builder
