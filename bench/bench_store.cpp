// Query and find speed of the record store on a store of the Bible's size:
// 3,098 pages of about 1.5 KB of English-like text, the query words as frequent as in the KJV.

#include "DataControl.h"
#include "RecordStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

constexpr int pageCount = 3098;

// Filler words in falling frequency, so a few are everywhere and most are rare.
QStringList filler()
{
    QStringList words = {
        u"the"_s,   u"and"_s,    u"of"_s,       u"to"_s,        u"that"_s,   u"in"_s,    u"he"_s,
        u"shall"_s, u"unto"_s,   u"for"_s,      u"i"_s,         u"his"_s,    u"a"_s,     u"lord"_s,
        u"they"_s,  u"be"_s,     u"is"_s,       u"him"_s,       u"not"_s,    u"them"_s,  u"it"_s,
        u"with"_s,  u"all"_s,    u"thou"_s,     u"thy"_s,       u"was"_s,    u"god"_s,   u"which"_s,
        u"my"_s,    u"me"_s,     u"said"_s,     u"but"_s,       u"ye"_s,     u"their"_s, u"have"_s,
        u"will"_s,  u"thee"_s,   u"from"_s,     u"as"_s,        u"are"_s,    u"when"_s,  u"this"_s,
        u"out"_s,   u"were"_s,   u"upon"_s,     u"man"_s,       u"by"_s,     u"you"_s,   u"israel"_s,
        u"king"_s,  u"son"_s,    u"up"_s,       u"there"_s,     u"hath"_s,   u"then"_s,  u"people"_s,
        u"came"_s,  u"had"_s,    u"house"_s,    u"into"_s,      u"on"_s,     u"her"_s,   u"come"_s,
        u"one"_s,   u"we"_s,     u"children"_s, u"before"_s,    u"your"_s,   u"also"_s,  u"day"_s,
        u"land"_s,  u"men"_s,    u"against"_s,  u"shalt"_s,     u"if"_s,     u"hand"_s,  u"at"_s,
        u"let"_s,   u"go"_s,     u"saying"_s,   u"made"_s,      u"went"_s,   u"even"_s,  u"do"_s,
        u"now"_s,   u"behold"_s, u"saith"_s,    u"therefore"_s, u"every"_s,  u"these"_s, u"because"_s,
        u"or"_s,    u"after"_s,  u"our"_s,      u"things"_s,    u"father"_s, u"down"_s,  u"sons"_s,
        u"earth"_s, u"heaven"_s, u"spirit"_s,   u"heart"_s,     u"life"_s};
    // A long tail of made-up rare words, as many as the KJV has distinct words.
    std::mt19937 gen(42);
    const QString letters = u"abcdefghiklmnoprstuvwy"_s;
    while (words.size() < 12000) {
        QString w;
        const int len = 3 + int(gen() % 8);
        for (int k = 0; k < len; ++k)
            w += letters[int(gen() % letters.size())];
        words << w;
    }
    return words;
}

// The query words, with how often they stand in the KJV (per 790,000 words).
const std::vector<std::pair<QString, int>> queryWords = {
    {u"peace"_s, 429},    {u"justice"_s, 28}, {u"light"_s, 264}, {u"darkness"_s, 162}, {u"water"_s, 363},
    {u"covenant"_s, 292}, {u"mercy"_s, 276},  {u"truth"_s, 235}, {u"wisdom"_s, 234}};

struct Store {
    QTemporaryDir dir;
    QString indexed;
    QString plain;

    Store()
    {
        const QStringList words = filler();
        std::mt19937 gen(7);
        // Zipf: the filler word of rank r is drawn with weight 1 / (r + 1).
        std::vector<double> weights;
        for (int r = 0; r < words.size(); ++r)
            weights.push_back(1.0 / (r + 1));
        std::discrete_distribution<int> pick(weights.begin(), weights.end());
        std::uniform_int_distribution<int> perKjv(0, 789999);
        auto nextWord = [&]() -> QString {
            int roll = perKjv(gen);
            for (const auto& [word, count] : queryWords) {
                if (roll < count)
                    return word;
                roll -= count;
            }
            return words[pick(gen)];
        };
        std::vector<RecordStore::Page> pages;
        for (int i = 1; i <= pageCount; ++i) {
            QString text;
            int verse = 1;
            while (text.size() < 1500) {
                text += u"%1:%2 "_s.arg(1 + i / 30).arg(verse++);
                const int n = 12 + int(gen() % 20);
                for (int w = 0; w < n; ++w) {
                    QString word = nextWord();
                    if (w == 0)
                        word[0] = word[0].toUpper();
                    // Possessives with a typographic apostrophe, as modern editions print them:
                    // most pages are then not plain ASCII.
                    if (gen() % 150 == 0)
                        word += u"\u2019s"_s;
                    text += word + (w + 1 == n ? u". "_s : u" "_s);
                }
            }
            text += u"--Genesis"_s;
            pages.push_back({i, text, {}});
        }
        indexed = dir.filePath(u"Bible.mdb"_s);
        plain = dir.filePath(u"BiblePlain.mdb"_s);
        for (const QString& file : {indexed, plain}) {
            RecordStore::create(file);
            RecordStore::writePages(file, pages);
        }
        RecordStore::prepareForSearch(indexed);
    }
};

Store& store()
{
    static Store s;
    return s;
}

const QString twoWords =
    u"SELECT holytext,index FROM holytext WHERE holytext like \"*peace*\"AND holytext LIKE \"*justice*\""_s;
// Two of the commoner query words, for a larger found set.
const QString twoCommonWords =
    u"SELECT holytext,index FROM holytext WHERE holytext like \"*light*\"AND holytext LIKE \"*water*\""_s;
const QString sevenWords =
    u"SELECT holytext,index FROM holytext WHERE holytext like \"*light*\"OR holytext LIKE \"*darkness*\""
    u"AND holytext LIKE \"*water*\"OR holytext LIKE \"*covenant*\"AND holytext LIKE \"*mercy*\""
    u"AND holytext LIKE \"*truth*\"OR holytext LIKE \"*wisdom*\""_s;

void runQuery(benchmark::State& state, const QString& file, const QString& query)
{
    DataControl dc;
    dc.setDatabaseName(file);
    dc.setReadOnly(true);
    dc.setRecordSource(u"holytext"_s);
    dc.refresh();
    dc.setRecordSource(query);
    int found = 0;
    for (auto _ : state) {
        dc.refresh();
        found = dc.recordset().recordCount();
        benchmark::DoNotOptimize(dc.recordset().field(u"holytext"_s));
    }
    state.counters["found"] = found;
}

void BM_QueryTwoWordAnd(benchmark::State& state)
{
    runQuery(state, store().indexed, twoWords);
}
void BM_QueryTwoCommonWordAnd(benchmark::State& state)
{
    runQuery(state, store().indexed, twoCommonWords);
}
void BM_QuerySevenWordMixed(benchmark::State& state)
{
    runQuery(state, store().indexed, sevenWords);
}
// A store without the trigram index (one from elsewhere): every page is matched.
void BM_QueryTwoWordAndNoIndex(benchmark::State& state)
{
    runQuery(state, store().plain, twoWords);
}
void BM_QuerySevenWordMixedNoIndex(benchmark::State& state)
{
    runQuery(state, store().plain, sevenWords);
}

// The first query of a run on a collection: the page store, bound at start-up to all
// pages, reads and folds its pages now.
void BM_QueryTwoWordAndFirstOfRun(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto data = std::make_unique<DataControl>();
        data->setDatabaseName(store().indexed);
        data->setReadOnly(true);
        data->setRecordSource(u"holytext"_s);
        data->refresh();
        data->setRecordSource(twoWords);
        state.ResumeTiming();
        data->refresh();
        benchmark::DoNotOptimize(data->recordset().recordCount());
        state.PauseTiming();
        data.reset();
        state.ResumeTiming();
    }
}

// The usual way a query follows a note: the note store of the same file has just saved
// one, so the page store finds the file changed since its last query.
void BM_QueryTwoWordAndAfterNoteSaved(benchmark::State& state)
{
    // A copy, so that the notes written here stay out of the other runs.
    const QString file = store().dir.filePath(u"BibleNotes.mdb"_s);
    QFile::remove(file);
    QFile::copy(store().indexed, file);
    DataControl data;
    data.setDatabaseName(file);
    data.setReadOnly(true);
    data.setRecordSource(twoWords);
    data.refresh();
    DataControl note;
    note.setDatabaseName(file);
    note.setRecordSource(u"holytext"_s);
    std::optional<QString> edit;
    note.bind(
        u"note"_s, [](const QVariant&) {}, [&edit] { return std::exchange(edit, std::nullopt); });
    note.refresh();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        edit = u"note %1"_s.arg(++n);
        note.recordset().findFirst(u"index = %1"_s.arg(n % pageCount + 1));
        state.ResumeTiming();
        data.refresh();
        benchmark::DoNotOptimize(data.recordset().recordCount());
    }
}

void BM_FindIndex(benchmark::State& state)
{
    DataControl dc;
    dc.setDatabaseName(store().indexed);
    dc.setRecordSource(u"holytext"_s);
    dc.refresh();
    int n = 0;
    for (auto _ : state) {
        n = n * 7 % pageCount + 1;
        dc.recordset().findFirst(u"index = %1"_s.arg(n));
        benchmark::DoNotOptimize(dc.recordset().noMatch());
    }
}

void BM_FindIndexWithNote(benchmark::State& state)
{
    // The note store following the page store: the move plus the note it shows.
    DataControl dc;
    dc.setDatabaseName(store().indexed);
    dc.setRecordSource(u"holytext"_s);
    QString shown;
    dc.bind(
        u"note"_s, [&shown](const QVariant& v) { shown = v.toString(); },
        []() -> std::optional<QString> { return std::nullopt; });
    dc.refresh();
    int n = 0;
    for (auto _ : state) {
        n = n * 7 % pageCount + 1;
        dc.recordset().findFirst(u"index = %1"_s.arg(n));
        benchmark::DoNotOptimize(shown);
    }
}

void BM_FindNextText(benchmark::State& state)
{
    DataControl dc;
    dc.setDatabaseName(store().indexed);
    dc.setReadOnly(true);
    dc.setRecordSource(u"holytext"_s);
    dc.refresh();
    for (auto _ : state) {
        dc.recordset().findNext(u"holytext like '*justice*'"_s);
        if (dc.recordset().noMatch())
            dc.recordset().moveFirst();
    }
}

} // namespace

BENCHMARK(BM_QueryTwoWordAnd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QueryTwoCommonWordAnd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuerySevenWordMixed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QueryTwoWordAndFirstOfRun)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QueryTwoWordAndAfterNoteSaved)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QueryTwoWordAndNoIndex)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuerySevenWordMixedNoIndex)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindIndex)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindIndexWithNote)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindNextText)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
