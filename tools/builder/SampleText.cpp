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

const char* const Words[] = {
    "and",      "the",     "of",        "to",       "in",        "a",        "is",        "that",     "with",
    "for",      "as",      "by",        "from",     "upon",      "all",      "who",       "shall",    "be",
    "are",      "their",   "his",       "our",      "its",       "this",     "every",     "through",  "within",
    "before",   "after",   "beyond",    "toward",   "among",     "kindness", "patience",  "wisdom",   "hope",
    "morning",  "evening", "river",     "stone",    "valley",    "field",    "harvest",   "seed",     "tree",
    "water",    "bread",   "road",      "house",    "city",      "village",  "friend",    "stranger", "teacher",
    "student",  "child",   "elder",     "servant",  "traveller", "heart",    "mind",      "soul",     "voice",
    "word",     "song",    "silence",   "season",   "year",      "day",      "night",     "hour",     "dawn",
    "star",     "wind",    "rain",      "cloud",    "sea",       "shore",    "bridge",    "door",     "window",
    "lamp",     "candle",  "flame",     "mirror",   "letter",    "story",    "promise",   "gift",     "labour",
    "rest",     "joy",     "sorrow",    "courage",  "mercy",     "grace",    "truth",     "trust",    "care",
    "gentle",   "quiet",   "bright",    "steady",   "humble",    "faithful", "generous",  "patient",  "radiant",
    "ancient",  "new",     "green",     "golden",   "clear",     "deep",     "wide",      "open",     "still",
    "walks",    "speaks",  "listens",   "gathers",  "gives",     "builds",   "remembers", "waits",    "rises",
    "learns",   "serves",  "carries",   "shares",   "finds",     "keeps",    "tends",     "welcomes", "sings",
    "considers", "returns", "grows",    "shines",   "turns",     "opens",    "follows",   "seeks",    "offers"};

QStringList vocabulary(const QStringList& titles)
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
    QStringList words;
    for (const char* w : Words) {
        const QString word = QString::fromLatin1(w);
        if (std::none_of(avoid.begin(), avoid.end(),
                         [&](const QString& a) { return word.contains(a, Qt::CaseInsensitive); }))
            words << word;
    }
    return words;
}

QString sentence(Rng& rng, const QStringList& words, int minWords, int maxWords)
{
    const int n = minWords + rng.below(maxWords - minWords + 1);
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << words[rng.below(int(words.size()))];
    QString s = out.join(u' ');
    s[0] = s[0].toUpper();
    static const char16_t ends[] = {u'.', u'.', u'.', u';', u'!'};
    return s + QChar(ends[rng.below(5)]);
}

} // namespace

QString sampleMarking()
{
    return u"[Sample text: a generated stand-in page. The real text of this collection is not part of this "
           u"build.]"_s;
}

std::vector<QString> samplePages(int collection, const QStringList& titles, int pageTotal)
{
    const QStringList words = vocabulary(titles);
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
            QStringList sentences;
            const int count = 2 + rng.below(4);
            for (int s = 0; s < count; ++s)
                sentences << sentence(rng, words, 6, 16);
            paragraphs << sentences.join(u' ');
            length += paragraphs.last().size();
        }
        pages.push_back(paragraphs.join(u"\n\n"_s));
    }
    return pages;
}

std::vector<importers::Verse> sampleBibleVerses()
{
    const QStringList words = vocabulary({});
    std::vector<importers::Verse> verses;
    Rng rng(6);
    for (int book = 0; book < 66; ++book) {
        for (int chapter = 1; chapter <= 12; ++chapter) {
            for (int verse = 1; verse <= 40; ++verse)
                verses.push_back({book, chapter, verse, sentence(rng, words, 8, 22)});
        }
    }
    return verses;
}

std::vector<importers::Surah> sampleQuranSurahs()
{
    const QStringList words = vocabulary({});
    std::vector<importers::Surah> surahs;
    Rng rng(7);
    for (int n = 1; n <= 114; ++n) {
        importers::Surah s;
        s.number = n;
        s.heading = importers::surahHeading(n, u"Sample surah"_s, {}, {});
        for (int v = 0; v < 55; ++v)
            s.verses.push_back(sentence(rng, words, 8, 22));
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
