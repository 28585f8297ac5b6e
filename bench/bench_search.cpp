// SPDX-License-Identifier: GPL-2.0-or-later
// The query dialog on the library's own Bible store (build the `library` target first): OK to
// the first found page shown and highlighted, the next found page, and the reset to all pages;
// and one word on the whole library with the Bible once and ten times over, on a store never
// searched and on one that holds its folded copy, with the longest the window is held after.
// Each step is timed up to the page view painted and every paint it left pending done.

#include "BenchSession.h"
#include "DataControl.h"
#include "Dialogs.h"
#include "RecordStore.h"
#include "RichTextView.h"
#include "SearchOpeners.h"
#include "frmMain.h"
#include "frmQuery.h"
#include "modMain.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int Bible = modMain::BibleCollection;

// Seven words, AND and OR mixed: (light AND darkness) OR (lord AND mercy) OR (faith AND hope)
// OR charity.
const QString Words[modMain::QueryWordCount] = {u"light"_s, u"darkness"_s, u"lord"_s,   u"mercy"_s,
                                                u"faith"_s, u"hope"_s,     u"charity"_s};
const char* const Joins[modMain::JoinCount] = {"AND", "OR", "AND", "OR", "AND", "OR"};

// The main window on the built Bible and a small store of collection 0, on the Bible's tab.
struct Fixture : benchsupport::Session {
    Fixture()
    {
        writeFirstStore();
        copyBuilt(Bible);
        search::RegisterOpeners(shared);
        open();
        showOn(Bible);
    }

    platform::DataControl& data() { return viewer::controls(*window).data(Bible); }
    platform::RichTextView* view() { return viewer::controls(*window).txtholytext(Bible); }

    // The dialog opened by its button, the seven words typed in.
    frmQuery* openQuery()
    {
        viewer::controls(*window).cmdMain(modMain::at(modMain::MainButton::Search))->click();
        frmQuery* d = frmQuery::instance();
        if (!d)
            return nullptr;
        for (int i = 0; i < modMain::QueryWordCount; ++i)
            d->txtQuery(i)->setText(Words[i]);
        for (int i = 0; i < modMain::JoinCount; ++i)
            d->cboAndOr(i)->setCurrentIndex(d->cboAndOr(i)->findText(QString::fromLatin1(Joins[i])));
        return d;
    }

    // The query in force, as OK leaves it, without timing.
    bool runQuery()
    {
        frmQuery* d = openQuery();
        if (!d)
            return false;
        d->cmdQuery(frmQuery::OK)->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return shared.FoundMode(Bible) && data().recordset().recordCount() > 0;
    }
};

// The page view painted now, and whatever else the step left to paint, as the event loop would.
void paint(Fixture& f)
{
    f.view()->repaint();
    QCoreApplication::processEvents();
}

bool libraryMissing(benchmark::State& state)
{
    if (QFile::exists(benchsupport::BuiltBible()))
        return false;
    state.SkipWithError(("no built Bible store at " + benchsupport::BuiltBible().toStdString() +
                         " (build the library target)")
                            .c_str());
    return true;
}

// OK pressed on the seven words of a dialog just opened on f, timed up to the first found page
// styled, highlighted and painted; the count of found pages, or -1 when the dialog did not open.
int timeOkToFirstPage(benchmark::State& state, Fixture& f)
{
    frmQuery* d = f.openQuery();
    if (!d) {
        state.SkipWithError("the query dialog did not open");
        return -1;
    }
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    d->cmdQuery(frmQuery::OK)->click();
    paint(f);
    state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    const int found = f.data().recordset().recordCount();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return found;
}

// OK pressed on seven words: the search, the first found page, its styles and highlights, painted.
void BM_QueryOkToFirstPage(benchmark::State& state)
{
    if (libraryMissing(state))
        return;
    Fixture f;
    int found = 0;
    for (auto _ : state) {
        found = timeOkToFirstPage(state, f);
        if (found < 0)
            return;
    }
    if (!platform::Dialogs::asked().isEmpty())
        state.SkipWithError(platform::Dialogs::asked().constFirst().text.toStdString().c_str());
    state.SetLabel(std::to_string(found) + " pages found");
}
BENCHMARK(BM_QueryOkToFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same as the first query of a run: each time a window just opened on the library, whose Bible
// store has not been searched (so holds no folded copy of its pages).
void BM_QueryOkToFirstPageCold(benchmark::State& state)
{
    if (libraryMissing(state))
        return;
    int found = 0;
    for (auto _ : state) {
        auto f = std::make_unique<Fixture>();
        found = timeOkToFirstPage(state, *f);
        if (found < 0)
            return;
    }
    state.SetLabel(std::to_string(found) + " pages found");
}
BENCHMARK(BM_QueryOkToFirstPageCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The main window on the built library with the Bible times over, on the Bible's tab.
struct LibraryFixture : benchsupport::Session {
    explicit LibraryFixture(int bibleTimes)
    {
        ok = copyLibrary(bibleTimes);
        search::RegisterOpeners(shared);
        open();
        showOn(Bible);
    }

    platform::DataControl& data() { return viewer::controls(*window).data(Bible); }
    platform::RichTextView* view() { return viewer::controls(*window).txtholytext(Bible); }

    bool ok = false;
};

// The longest the window's thread was held over ms milliseconds of waiting: the longest gap
// between two turns of a zero timer.
double longestStallMs(int ms)
{
    const benchsupport::StallWatch watch;
    benchsupport::Settle(ms);
    return watch.longestMs();
}

// OK on one word, timed up to the first found page painted; then the longest stall of the window
// while what the query leaves (the count in slices, the folded copy taken up) is done. prepared:
// after an earlier query whose folded copy has been taken up.
void BM_QueryWord(benchmark::State& state, const QString& word, int bibleTimes, bool prepared)
{
    if (libraryMissing(state))
        return;
    double stall = 0;
    int found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<LibraryFixture>(bibleTimes);
        if (!f->ok) {
            state.SkipWithError("the built library is not complete: build the library target");
            return;
        }
        const auto queryDialog = [&f](const QString& w) {
            viewer::controls(*f->window).cmdMain(modMain::at(modMain::MainButton::Search))->click();
            frmQuery* d = frmQuery::instance();
            if (d) {
                for (int i = 0; i < modMain::QueryWordCount; ++i)
                    d->txtQuery(i)->setText(i == 0 ? w : QString());
            }
            return d;
        };
        if (prepared) {
            if (frmQuery* d = queryDialog(u"light"_s))
                d->cmdQuery(frmQuery::OK)->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            for (int k = 0; k < 600 && f->data().isReadingAhead(); ++k)
                benchsupport::Settle(50);
            benchsupport::Settle(100);
        }
        frmQuery* d = queryDialog(word);
        if (!d) {
            state.SkipWithError("the query dialog did not open");
            return;
        }
        QCoreApplication::processEvents();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        d->cmdQuery(frmQuery::OK)->click();
        f->view()->repaint();
        QCoreApplication::processEvents();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        stall = std::max(stall, longestStallMs(400 + 250 * bibleTimes));
        // Nothing found leaves the tab on all its pages.
        found = f->shared.FoundMode(Bible) ? f->data().recordset().recordCount() : 0;
        f.reset();
        state.ResumeTiming();
    }
    state.counters["found"] = found;
    state.counters["longest_stall_ms"] = stall;
}

void registerWordQueries()
{
    for (const int times : {1, 10}) {
        for (const bool prepared : {false, true}) {
            for (const char* word : {"ox", "the", "lord", "qwxzv"}) {
                const std::string name =
                    std::string(prepared ? "BM_QueryWordPrepared/" : "BM_QueryWordCold/") +
                    (times == 1 ? "Bible/" : "Bible10x/") + word;
                benchmark::RegisterBenchmark(
                    name.c_str(),
                    [=](benchmark::State& s) { BM_QueryWord(s, QString::fromLatin1(word), times, prepared); })
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(times == 1 ? 5 : 3);
            }
        }
    }
}

// "Show Next Found Page": the move, the page reloaded and highlighted again, painted.
void BM_NextFoundPage(benchmark::State& state)
{
    if (libraryMissing(state))
        return;
    Fixture f;
    if (!f.runQuery()) {
        state.SkipWithError("the query found nothing");
        return;
    }
    platform::Recordset& rs = f.data().recordset();
    QPushButton* next = viewer::controls(*f.window).cmdMain(modMain::at(modMain::MainButton::NextFound));
    for (auto _ : state) {
        if (rs.absolutePosition() == rs.recordCount() - 1)
            rs.moveFirst(); // the end's message is another step; start again untimed
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        next->click();
        paint(f);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    if (!platform::Dialogs::asked().isEmpty())
        state.SkipWithError("a message was shown");
    state.SetLabel(std::to_string(rs.recordCount()) + " pages found");
}
BENCHMARK(BM_NextFoundPage)->UseManualTime()->Unit(benchmark::kMillisecond);

// "Show All Adjacent Pages (Reset)" on a found page: every page again, on the same page, painted.
void BM_ResetToAllPages(benchmark::State& state)
{
    if (libraryMissing(state))
        return;
    Fixture f;
    if (!f.runQuery()) {
        state.SkipWithError("the query found nothing");
        return;
    }
    const QString query = f.shared.QuerySQL(Bible);
    QPushButton* reset = viewer::controls(*f.window).cmdMain(modMain::at(modMain::MainButton::Reset));
    int page = 0, same = 0, iterations = 0;
    for (auto _ : state) {
        // Back on the query's tenth found page, untimed.
        f.data().setRecordSource(query);
        f.data().refresh();
        f.shared.SetFoundMode(true);
        platform::Recordset& rs = f.data().recordset();
        for (int k = 0; k < 9 && k < rs.recordCount() - 1; ++k)
            rs.moveNext();
        page = rs.field(u"index"_s).toInt();
        const int foundCount = rs.recordCount();
        QCoreApplication::processEvents();

        QElapsedTimer timer;
        timer.start();
        reset->click();
        paint(f);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        ++iterations;
        if (f.data().recordset().field(u"index"_s).toInt() == page &&
            f.data().recordset().recordCount() > foundCount)
            ++same;
    }
    if (same != iterations)
        state.SkipWithError("the reset did not stay on the page among all pages");
    state.SetLabel("page " + std::to_string(page));
}
BENCHMARK(BM_ResetToAllPages)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!QFile::exists(benchsupport::BuiltBible()))
        std::fprintf(stderr, "bench_search: no built Bible store at %s; build the library target first.\n",
                     qPrintable(benchsupport::BuiltBible()));
    registerWordQueries();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
