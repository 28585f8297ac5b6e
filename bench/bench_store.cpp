// SPDX-License-Identifier: GPL-2.0-or-later
// Query and find speed of the record store on a store of the Bible's size:
// 3,098 pages of about 1.5 KB of English-like text, the query words as frequent as in the KJV.
// Then, when the library is built (the `library` target), the queries of the query dialog on
// the real Bible store and on a store ten times its size made once from it into the build folder,
// each beside FTS5 MATCH on the same pages.

#include "BenchStores.h"
#include "DataControl.h"
#include "QueryBuilder.h"
#include "RecordStore.h"
#include "SqliteDb.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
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

// ---- on the built library ----

QString builtBible()
{
    return QStringLiteral(OSEARCH_SHARE_DIR) + u"/Bible.mdb"_s;
}

// The query text the query dialog builds from its words and connectors.
QString dialogQuery(const QStringList& words, const QStringList& joins)
{
    search::QueryInput in;
    for (qsizetype i = 0; i < words.size(); ++i)
        in.words[std::size_t(i)] = words[i];
    for (qsizetype i = 0; i < joins.size(); ++i)
        in.joins[std::size_t(i)] = joins[i];
    in.collection = modMain::BibleCollection;
    return search::MakeSQLString(in).sql;
}

struct BibleQuery {
    const char* name;
    QString sql;
    // The same pages asked of an FTS5 trigram table, for comparison.
    QString fts5;
};

const std::vector<BibleQuery>& bibleQueries()
{
    static const std::vector<BibleQuery> queries = {
        {"faith AND grace", dialogQuery({u"faith"_s, u"grace"_s}, {u"AND"_s}), u"\"faith\" AND \"grace\""_s},
        {"seven words",
         dialogQuery({u"love"_s, u"god"_s, u"lord"_s, u"heaven"_s, u"earth"_s, u"spirit"_s, u"truth"_s},
                     {u"AND"_s, u"OR"_s, u"AND"_s, u"OR"_s, u"AND"_s, u"AND"_s}),
         u"\"love\" AND \"god\" OR \"lord\" AND \"heaven\" OR \"earth\" AND \"spirit\" AND \"truth\""_s},
        {"Melchisedec", dialogQuery({u"Melchisedec"_s}, {}), u"\"Melchisedec\""_s},
        {"the", dialogQuery({u"the"_s}, {}), u"\"the\""_s},
        // a word on every page, a word on many pages three times over, and a word on none
        {"and", dialogQuery({u"and"_s}, {}), u"\"and\""_s},
        {"lord AND god AND israel", dialogQuery({u"lord"_s, u"god"_s, u"israel"_s}, {u"AND"_s, u"AND"_s}),
         u"\"lord\" AND \"god\" AND \"israel\""_s},
        {"no page", dialogQuery({u"Zarathustra"_s}, {}), u"\"Zarathustra\""_s},
        // no run of three letters (which FTS5's trigrams answer with no rows), and a word on no page
        // of letters the sketches let through
        {"ox", dialogQuery({u"ox"_s}, {}), u"\"ox\""_s},
        {"qwxzv", dialogQuery({u"qwxzv"_s}, {}), u"\"qwxzv\""_s},
        {"lord", dialogQuery({u"lord"_s}, {}), u"\"lord\""_s},
    };
    return queries;
}

const QString* storeOf(benchmark::State& state, bool tenTimes)
{
    static const QString bible = builtBible();
    if (!QFile::exists(bible)) {
        state.SkipWithError(
            ("no built Bible store at " + bible.toStdString() + " (build the library target)").c_str());
        return nullptr;
    }
    // The Bible ten times over (30,980 pages), numbered on from page to page, with its index.
    static const QString tenfold = benchstores::ScaledBible(10);
    return tenTimes ? &tenfold : &bible;
}

// A page store as the main window opens it: read-only, on all pages, its first page shown.
std::unique_ptr<DataControl> openPageStore(const QString& file)
{
    auto data = std::make_unique<DataControl>();
    data->setDatabaseName(file);
    data->setReadOnly(true);
    data->setRecordSource(u"holytext"_s);
    data->refresh();
    benchmark::DoNotOptimize(data->recordset().field(u"holytext"_s));
    return data;
}

// What a page store of the main window holds once its collection has been searched and its pages
// read ahead (on a thread of their own): its folded copy.
template <typename Control> void prepareAsTheWindowDoes(Control& data)
{
    if constexpr (requires { data.preparePages(); })
        data.preparePages();
}

// The query run again and again on one page store, as queries follow each other in a run.
// wholeWords: the same query text, matched by whole words.
void BM_LibraryQuery(benchmark::State& state, const BibleQuery& q, bool tenTimes, bool wholeWords = false)
{
    const QString* file = storeOf(state, tenTimes);
    if (!file)
        return;
    std::unique_ptr<DataControl> data = openPageStore(*file);
    prepareAsTheWindowDoes(*data);
    data->setWholeWords(wholeWords);
    data->setRecordSource(q.sql);
    data->refresh(); // the first is timed below
    int found = 0;
    for (auto _ : state) {
        data->refresh();
        found = data->recordset().recordCount();
        if (data->recordset().hasCurrent())
            benchmark::DoNotOptimize(data->recordset().field(u"holytext"_s));
    }
    state.counters["found"] = found;
}

// A query on a page store that holds its folded copy, as after an earlier query in the run; cold:
// on a store never prepared, as the first query on a collection in a run. Timed up to the first
// found page's text, which is what the window shows; counted: up to the count of found pages too,
// which a cold store finishes after the first page is shown (here all at once, on this thread).
void BM_LibraryFirstQuery(benchmark::State& state, const BibleQuery& q, bool tenTimes, bool cold,
                          bool counted = false)
{
    const QString* file = storeOf(state, tenTimes);
    if (!file)
        return;
    int found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<DataControl> data = openPageStore(*file);
        if (!cold)
            prepareAsTheWindowDoes(*data);
        data->setRecordSource(q.sql);
        state.ResumeTiming();
        data->refresh();
        if (data->recordset().hasCurrent())
            benchmark::DoNotOptimize(data->recordset().field(u"holytext"_s));
        if (counted)
            found = data->recordset().recordCount();
        state.PauseTiming();
        found = data->recordset().recordCount();
        data.reset();
        state.ResumeTiming();
    }
    state.counters["found"] = found;
}

// Opening a page store on all pages, as the main window's load does for each collection.
void BM_LibraryOpenPageStore(benchmark::State& state, bool tenTimes)
{
    const QString* file = storeOf(state, tenTimes);
    if (!file)
        return;
    for (auto _ : state) {
        std::unique_ptr<DataControl> data = openPageStore(*file);
        benchmark::DoNotOptimize(data->recordset().recordCount());
        state.PauseTiming();
        data.reset();
        state.ResumeTiming();
    }
}

// Reading and folding the pages, as the read-ahead does after a collection's first query (timed
// here on this thread).
void BM_LibraryPreparePages(benchmark::State& state, bool tenTimes)
{
    const QString* file = storeOf(state, tenTimes);
    if (!file)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<DataControl> data = openPageStore(*file);
        state.ResumeTiming();
        prepareAsTheWindowDoes(*data);
        state.PauseTiming();
        data.reset();
        state.ResumeTiming();
    }
}

// The reset to all pages that a query starts with, and the query after it (the query dialog's
// run on a page store that holds the last query's found pages).
void BM_LibraryResetThenQuery(benchmark::State& state, const BibleQuery& q, bool tenTimes)
{
    const QString* file = storeOf(state, tenTimes);
    if (!file)
        return;
    std::unique_ptr<DataControl> data = openPageStore(*file);
    prepareAsTheWindowDoes(*data);
    data->setRecordSource(q.sql);
    data->refresh();
    for (auto _ : state) {
        data->setRecordSource(u"SELECT holytext, index FROM HOLYTEXT"_s);
        data->refresh();
        data->setRecordSource(q.sql);
        data->refresh();
        if (data->recordset().hasCurrent())
            benchmark::DoNotOptimize(data->recordset().field(u"holytext"_s));
    }
}

// The same pages asked of an FTS5 trigram table over them (with its own copy of the text), in
// this process: the rows of a MATCH, all of them read, on a connection kept open.
void BM_Fts5Match(benchmark::State& state, const BibleQuery& q, bool tenTimes)
{
    if (!storeOf(state, tenTimes))
        return;
    platform::sqlite::Database db(benchstores::Fts5Anchor(tenTimes ? 10 : 1),
                                  platform::sqlite::Database::Mode::ReadOnly);
    db.exec("PRAGMA cache_size = -32768");
    platform::sqlite::Statement match(db, "SELECT rowid FROM anchor WHERE anchor MATCH ?");
    int found = 0;
    for (auto _ : state) {
        platform::sqlite::Statement::Reset r(match);
        match.bindText(1, q.fts5);
        found = 0;
        while (match.step()) {
            benchmark::DoNotOptimize(match.columnInt(0));
            ++found;
        }
    }
    state.counters["found"] = found;
}

void registerLibraryBenchmarks()
{
    for (const bool ten : {false, true}) {
        const std::string store = ten ? "Bible10x" : "Bible";
        benchmark::RegisterBenchmark(("BM_LibraryOpenPageStore/" + store).c_str(), [ten](
                                                                                       benchmark::State& s) {
            BM_LibraryOpenPageStore(s, ten);
        })->Unit(benchmark::kMicrosecond);
        // A fixed count: where there is nothing to do, the untimed opening would go on for minutes.
        benchmark::RegisterBenchmark(("BM_LibraryPreparePages/" + store).c_str(),
                                     [ten](benchmark::State& s) { BM_LibraryPreparePages(s, ten); })
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(ten ? 5 : 20);
        for (const BibleQuery& q : bibleQueries()) {
            const std::string name = store + "/" + q.name;
            benchmark::RegisterBenchmark(("BM_LibraryQuery/" + name).c_str(), [&q, ten](benchmark::State& s) {
                BM_LibraryQuery(s, q, ten);
            })->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("BM_LibraryQueryWholeWords/" + name).c_str(),
                                         [&q, ten](benchmark::State& s) { BM_LibraryQuery(s, q, ten, true); })
                ->Unit(benchmark::kMicrosecond);
            // Each run opens (and prepares) a store afresh, untimed: a fixed count of runs will do.
            benchmark::RegisterBenchmark(
                ("BM_LibraryFirstQuery/" + name).c_str(),
                [&q, ten](benchmark::State& s) { BM_LibraryFirstQuery(s, q, ten, false); })
                ->Unit(benchmark::kMicrosecond)
                ->Iterations(ten ? 20 : 100);
            benchmark::RegisterBenchmark(
                ("BM_LibraryFirstQueryCold/" + name).c_str(),
                [&q, ten](benchmark::State& s) { BM_LibraryFirstQuery(s, q, ten, true); })
                ->Unit(benchmark::kMicrosecond)
                ->Iterations(ten ? 20 : 100);
            benchmark::RegisterBenchmark(
                ("BM_LibraryFirstQueryColdCounted/" + name).c_str(),
                [&q, ten](benchmark::State& s) { BM_LibraryFirstQuery(s, q, ten, true, true); })
                ->Unit(benchmark::kMicrosecond)
                ->Iterations(ten ? 20 : 100);
            benchmark::RegisterBenchmark(("BM_Fts5Match/" + name).c_str(), [&q, ten](benchmark::State& s) {
                BM_Fts5Match(s, q, ten);
            })->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(
                ("BM_LibraryResetThenQuery/" + name).c_str(),
                [&q, ten](benchmark::State& s) { BM_LibraryResetThenQuery(s, q, ten); })
                ->Unit(benchmark::kMicrosecond);
        }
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

int main(int argc, char** argv)
{
    // As in the reader: a page store counts a large found set when idle, on a timer.
    QCoreApplication app(argc, argv);
    if (QFile::exists(builtBible()))
        registerLibraryBenchmarks();
    else
        std::fprintf(
            stderr,
            "bench_store: no built Bible store at %s; the benchmarks on the built library are skipped "
            "(build the library target).\n",
            qPrintable(builtBible()));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
