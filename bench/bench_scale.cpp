// SPDX-License-Identifier: GPL-2.0-or-later
// The windows on the whole library, with the Bible as built and ten and a hundred times over (build the
// `library` target first): the window shown on the store, OK on one word in the query dialog to the found
// page painted, and Found Verses, the index and Search All for a common word to their lists
// painted. Each step reports the time to its painted result and the longest the window's thread
// was held from the key or click until the work the step left (counts in slices, the folded copy
// taken up) is done. The hundred-times store (about 900 MB) is made once per run into a temporary
// folder of this run and removed at its end, only with OSEARCH_BENCH_100X=1; OSEARCH_BENCH_100X_DIR
// names a folder to make it in once and keep it instead.

#include "BenchSession.h"
#include "BenchStores.h"
#include "DataControl.h"
#include "Dialogs.h"
#include "LibrarySearch.h"
#include "RichTextView.h"
#include "SearchOpeners.h"
#include "frmFoundVerses.h"
#include "frmIndex.h"
#include "frmMain.h"
#include "frmQuery.h"
#include "frmSearchAll.h"
#include "modMain.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int Bible = modMain::BibleCollection;

std::unique_ptr<QTemporaryDir> hundredFolder;

// The Bible times over: 10× from the build folder, 100× made in this run's own folder.
QString scaledBible(int times)
{
    if (times < 100)
        return benchstores::ScaledBible(times);
    const QString kept = qEnvironmentVariable("OSEARCH_BENCH_100X_DIR");
    if (!kept.isEmpty())
        return benchstores::ScaledBible(times, kept);
    if (!hundredFolder) {
        hundredFolder = std::make_unique<QTemporaryDir>();
        const QStorageInfo disk(hundredFolder->path());
        std::fprintf(stderr, "bench_scale: %lld MB free in %s before the 100x store\n",
                     disk.bytesAvailable() / 1000000, qPrintable(hundredFolder->path()));
        QElapsedTimer made;
        made.start();
        const QString file = benchstores::ScaledBible(times, hundredFolder->path());
        std::fprintf(stderr, "bench_scale: 100x store %lld MB made in %.1f s\n",
                     QFileInfo(file).size() / 1000000, double(made.elapsed()) / 1000);
    }
    return hundredFolder->path() + u"/Bible%1x.mdb"_s.arg(times);
}

struct Fixture : benchsupport::Session {
    explicit Fixture(int times)
    {
        ok = copyLibrary(times, scaledBible(times));
        search::RegisterOpeners(shared);
    }
    platform::DataControl& data() { return viewer::controls(*window).data(Bible); }
    platform::RichTextView* view() { return viewer::controls(*window).txtholytext(Bible); }

    frmQuery* queryDialog(const QString& word)
    {
        viewer::controls(*window).cmdMain(modMain::at(modMain::MainButton::Search))->click();
        frmQuery* d = frmQuery::instance();
        if (d) {
            for (int i = 0; i < modMain::QueryWordCount; ++i)
                d->txtQuery(i)->setText(i == 0 ? word : QString());
        }
        return d;
    }

    // OK on the word, what it leaves done; false when nothing was found.
    bool query(const QString& word)
    {
        frmQuery* d = queryDialog(word);
        if (!d)
            return false;
        d->cmdQuery(frmQuery::OK)->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        waitForReadAhead();
        return shared.FoundMode(Bible);
    }

    // The folded copy taken up and the found pages all counted.
    void waitForReadAhead()
    {
        for (int k = 0; k < 1200 && (data().isReadingAhead() || !data().recordset().recordCountKnown()); ++k)
            benchsupport::Settle(50);
        benchsupport::Settle(100);
    }

    bool ok = false;
};

struct Timed {
    double doneMs = -1;  // to the result painted; -1: not within the time allowed
    double stallMs = 0;  // the longest the window's thread was held, the step's own click included
    double actionMs = 0; // the key or click itself, until it returned to the event loop
};

// act() run as the event loop runs a click, then the loop left to run until done() holds (the
// result then painted by paint()) and for settleMs more; the longest gap between two turns of a
// zero timer is the longest stall.
Timed timeStep(const std::function<void()>& act, const std::function<bool()>& done,
               const std::function<void()>& paint, int timeoutMs, int settleMs)
{
    Timed t;
    const benchsupport::StallWatch watch;
    act();
    t.actionMs = watch.elapsedMs();
    while (watch.elapsed() < timeoutMs) {
        if (done()) {
            paint();
            QCoreApplication::processEvents();
            t.doneMs = watch.elapsedMs();
            break;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const qint64 end = watch.elapsed() + settleMs;
    while (watch.elapsed() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    t.stallMs = watch.longestMs();
    return t;
}

void report(benchmark::State& state, const Timed& worst)
{
    state.counters["action_ms"] = worst.actionMs;
    state.counters["painted_ms"] = worst.doneMs;
    state.counters["longest_stall_ms"] = worst.stallMs;
}

void keepWorst(Timed& worst, const Timed& t)
{
    worst.actionMs = std::max(worst.actionMs, t.actionMs);
    worst.doneMs = t.doneMs < 0 || worst.doneMs < 0 ? -1 : std::max(worst.doneMs, t.doneMs);
    worst.stallMs = std::max(worst.stallMs, t.stallMs);
}

bool missing(benchmark::State& state)
{
    if (QFile::exists(benchsupport::BuiltBible()))
        return false;
    state.SkipWithError("no built Bible store (build the library target)");
    return true;
}

// The main window started on the library and shown on the Bible's tab, to the first page painted;
// then the longest stall while it stays shown (the read-ahead of the folded copy taken up).
void BM_Shown(benchmark::State& state, int times)
{
    if (missing(state))
        return;
    Timed worst;
    worst.doneMs = 0;
    for (auto _ : state) {
        auto f = std::make_unique<Fixture>(times);
        if (!f->ok) {
            state.SkipWithError("the built library is not complete");
            return;
        }
        // Start-up to the page painted: the window is not shown before, so this is no stall.
        QElapsedTimer clock;
        clock.start();
        f->open();
        f->showOn(Bible);
        f->view()->repaint();
        QCoreApplication::processEvents();
        const double painted = double(clock.nsecsElapsed()) / 1e6;
        Timed t = timeStep([] {}, [] { return true; }, [] {}, 5000, 1000 + 30 * times);
        t.doneMs = t.actionMs = painted;
        state.SetIterationTime(painted / 1000);
        keepWorst(worst, t);
    }
    report(state, worst);
}

// OK on one word to the first found page painted, on a store never searched (cold) or after an
// earlier query whose folded copy has been taken up; the stall over the count's slices after.
void BM_Query(benchmark::State& state, int times, const QString& word, bool prepared)
{
    if (missing(state))
        return;
    Timed worst;
    worst.doneMs = 0;
    int found = 0;
    for (auto _ : state) {
        auto f = std::make_unique<Fixture>(times);
        if (!f->ok) {
            state.SkipWithError("the built library is not complete");
            return;
        }
        f->open();
        f->showOn(Bible);
        if (prepared) {
            f->query(u"light"_s);
        }
        frmQuery* d = f->queryDialog(word);
        if (!d) {
            state.SkipWithError("the query dialog did not open");
            return;
        }
        QCoreApplication::processEvents();
        Timed t = timeStep([&] { d->cmdQuery(frmQuery::OK)->click(); }, [] { return true; },
                           [&] { f->view()->repaint(); }, 5000, 0);
        // Then on until the count is done and the folded copy read ahead is taken up.
        const Timed after = timeStep(
            [] {}, [&] { return !f->data().isReadingAhead() && f->data().recordset().recordCountKnown(); },
            [] {}, 60000, 200);
        t.stallMs = std::max(t.stallMs, after.stallMs);
        state.SetIterationTime(t.doneMs / 1000);
        keepWorst(worst, t);
        found = f->shared.FoundMode(Bible) ? f->data().recordset().recordCount() : 0;
    }
    state.counters["found"] = found;
    report(state, worst);
}

enum class Window { FoundVerses, Index, SearchAll };

// After OK on the word (and its count done), the window opened from its menu to its list filled
// and painted, then closed; the first opening of the run.
void BM_Window(benchmark::State& state, int times, Window which, const QString& word)
{
    if (missing(state))
        return;
    auto f = std::make_unique<Fixture>(times);
    if (!f->ok) {
        state.SkipWithError("the built library is not complete");
        return;
    }
    f->open();
    f->showOn(Bible);
    if (!f->query(word)) {
        state.SkipWithError("the query found nothing");
        return;
    }
    Timed worst;
    worst.doneMs = 0;
    int rows = 0;
    double closeStall = 0;
    for (auto _ : state) {
        std::function<void()> act, paint;
        std::function<bool()> done;
        QWidget* shown = nullptr;
        switch (which) {
        case Window::FoundVerses:
            act = [&] { viewer::controls(*f->window).mnuFoundVerses()->trigger(); };
            done = [&] {
                frmFoundVerses* w = frmFoundVerses::instance();
                shown = w;
                return w && w->model().list().pages > 0 && w->model().rowCount() > 0;
            };
            paint = [&] { frmFoundVerses::instance()->lstVerses()->viewport()->repaint(); };
            break;
        case Window::Index:
            act = [&] { viewer::controls(*f->window).mnuTool(int(modMain::ToolItem::MakeIndex))->trigger(); };
            done = [&] {
                frmIndex* w = frmIndex::instance();
                shown = w;
                return w && w->isVisible() && !w->lblCounts()->text().isEmpty();
            };
            paint = [&] { frmIndex::instance()->lstIndex()->viewport()->repaint(); };
            break;
        case Window::SearchAll:
            act = [&] {
                viewer::controls(*f->window).mnuSearchAll()->trigger();
                frmSearchAll* w = frmSearchAll::instance();
                if (!w)
                    return;
                for (int i = 0; i < modMain::QueryWordCount; ++i)
                    w->txtQuery(i)->setText(i == 0 ? word : QString());
                w->cmdSearchAll(frmSearchAll::Search)->click();
            };
            done = [&] {
                frmSearchAll* w = frmSearchAll::instance();
                shown = w;
                if (!w || w->results().empty())
                    return false;
                return std::all_of(
                    w->results().begin(), w->results().end(),
                    [](const search::CollectionResult& r) { return r.verses >= 0 || !r.error.isEmpty(); });
            };
            paint = [&] { frmSearchAll::instance()->repaint(); };
            break;
        }
        const Timed t = timeStep(act, done, paint, 20000, 300);
        state.SetIterationTime(std::max(t.doneMs, 0.0) / 1000);
        keepWorst(worst, t);
        if (auto* w = frmFoundVerses::instance())
            rows = w->model().rowCount();
        else if (auto* i = frmIndex::instance())
            rows = i->lstIndex()->count();
        else if (auto* a = frmSearchAll::instance())
            rows = a->results().empty() ? 0 : a->results().front().verses;
        // Closed, and its rows let go: the longest stall from the close until a second after.
        const Timed closed = timeStep(
            [&] {
                if (shown)
                    shown->close();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            },
            [] { return true; }, [] {}, 1000, 1000);
        closeStall = std::max(closeStall, closed.stallMs);
    }
    state.counters["rows"] = rows;
    state.counters["close_stall_ms"] = closeStall;
    report(state, worst);
}

void registerAll()
{
    const bool hundred = qEnvironmentVariableIntValue("OSEARCH_BENCH_100X") == 1;
    std::vector<int> scales{1, 10};
    if (hundred)
        scales.push_back(100);
    const auto reg = [](const std::string& name, auto f, int iterations) {
        benchmark::RegisterBenchmark(name.c_str(), f)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(iterations);
    };
    for (const int times : scales) {
        const std::string x = "/Bible" + std::to_string(times) + "x";
        reg(
            "BM_Shown" + x, [=](benchmark::State& s) { BM_Shown(s, times); }, 2);
        for (const bool prepared : {false, true}) {
            for (const char* word : {"ox", "the", "lord", "qwxzv"}) {
                reg(
                    std::string(prepared ? "BM_QueryPrepared" : "BM_QueryCold") + x + "/" + word,
                    [=](benchmark::State& s) { BM_Query(s, times, QString::fromLatin1(word), prepared); },
                    times >= 100 ? 1 : 2);
            }
        }
        for (const char* word : {"the", "lord"}) {
            reg(
                "BM_FoundVerses" + x + "/" + word,
                [=](benchmark::State& s) {
                    BM_Window(s, times, Window::FoundVerses, QString::fromLatin1(word));
                },
                2);
            reg(
                "BM_Index" + x + "/" + word,
                [=](benchmark::State& s) { BM_Window(s, times, Window::Index, QString::fromLatin1(word)); },
                1);
            reg(
                "BM_SearchAll" + x + "/" + word,
                [=](benchmark::State& s) {
                    BM_Window(s, times, Window::SearchAll, QString::fromLatin1(word));
                },
                2);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    hundredFolder.reset();
    return 0;
}
