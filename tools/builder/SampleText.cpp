#include "SampleText.h"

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
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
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
const char* const Intransitive[] = {"rises",  "waits", "returns", "grows",
                                    "shines", "rests", "listens", "sings"};
const char* const Prepositions[] = {"in",     "upon",   "beyond", "toward", "among",
                                    "within", "beside", "before", "after"};
const char* const Openings[] = {"And",     "So",           "Then",    "Thus",
                                "Behold,", "In that hour", "At dawn", "Each day"};

struct Vocabulary {
    QStringList nouns, adjectives, verbs, intransitive, prepositions, openings;
};

template <std::size_t N> QStringList filtered(const char* const (&words)[N], const QStringList& avoid)
{
    QStringList out;
    for (const char* w : words) {
        const QString word = QString::fromLatin1(w);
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
        for (const QString& w : title.split(QRegularExpression(u"\\W+"_s), Qt::SkipEmptyParts)) {
            if (w.size() > longest.size())
                longest = w;
        }
        if (!longest.isEmpty())
            avoid << longest;
    }
    return {filtered(Nouns, avoid),        filtered(Adjectives, avoid),   filtered(Verbs, avoid),
            filtered(Intransitive, avoid), filtered(Prepositions, avoid), filtered(Openings, avoid)};
}

QString pick(Rng& rng, const QStringList& words)
{
    return words[rng.below(int(words.size()))];
}

QString phrase(Rng& rng, const Vocabulary& v)
{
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
        s = phrase(rng, v) + u" and "_s + phrase(rng, v) + u' ' + pick(rng, v.intransitive).chopped(1) +
            u' ' + pick(rng, v.prepositions) + u' ' + phrase(rng, v);
        break;
    }
    s[0] = s[0].toUpper();
    static const char16_t ends[] = {u'.', u'.', u'.', u'.', u'!'};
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
    return u"[Sample text: a generated stand-in page. The real text of this collection is not part of this "
           u"build.]"_s;
}

std::vector<QString> samplePages(int collection, const QStringList& titles, int pageTotal)
{
    const Vocabulary words = vocabulary(titles);
    const int works = int(titles.size());
    std::vector<QString> pages;
    pages.reserve(pageTotal);
    for (int p = 0; p < pageTotal; ++p) {
        const int work = int(qint64(p) * works / pageTotal);
        Rng rng(std::uint64_t(collection) * 100000 + std::uint64_t(p));
        QStringList paragraphs{titles[work], sampleMarking()};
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

std::vector<importers::Verse> sampleBibleVerses()
{
    const Vocabulary words = vocabulary({});
    std::vector<importers::Verse> verses;
    Rng rng(6);
    for (int book = 0; book < 66; ++book) {
        for (int chapter = 1; chapter <= 12; ++chapter) {
            for (int verse = 1; verse <= 40; ++verse)
                verses.push_back({book, chapter, verse, sentences(rng, words, 1 + rng.below(2))});
        }
    }
    return verses;
}

std::vector<importers::Surah> sampleQuranSurahs()
{
    const Vocabulary words = vocabulary({});
    std::vector<importers::Surah> surahs;
    Rng rng(7);
    for (int n = 1; n <= 114; ++n) {
        importers::Surah s;
        s.number = n;
        s.heading = importers::surahHeading(n, u"Sample surah"_s, {}, {});
        for (int v = 0; v < 55; ++v)
            s.verses.push_back(sentences(rng, words, 1 + rng.below(2)));
        surahs.push_back(std::move(s));
    }
    return surahs;
}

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
