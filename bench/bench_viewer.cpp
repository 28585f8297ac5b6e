// SPDX-License-Identifier: GPL-2.0-or-later
// A page move through the main window on a store of the Bible's size: the page store moves,
// the page view is reloaded, the note store follows and the caption is written. Then, on the
// built library (build the `library` target first), what the reader waits for with the window
// shown offscreen and every paint done: a page move, a tab change, and the memory held after
// stepping through 1,500 pages. With the Bible once, ten and a hundred times over in its place:
// the longest hold of the window's thread while the Bible's pages are read ahead, and the first
// page move after its tab is shown.

#include "BenchSession.h"
#include "DataControl.h"
#include "DataControlBar.h"
#include "Dialogs.h"
#include "RecordStore.h"
#include "frmMain.h"
#include "modMain.h"

#include "RichTextView.h"
#include "TextStyling.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

using namespace Qt::StringLiterals;

namespace {

constexpr int BiblePages = 3098;

std::vector<platform::RecordStore::Page> biblePages()
{
    static const char* const words[] = {"and", "the",       "LORD",   "said",  "unto", "Moses",
                                        "in",  "beginning", "God",    "earth", "was",  "light",
                                        "day", "night",     "waters", "heaven"};
    std::vector<platform::RecordStore::Page> pages;
    pages.reserve(BiblePages);
    quint32 seed = 12345;
    for (int n = 1; n <= BiblePages; ++n) {
        QString text = u"--Genesis %1 "_s.arg(n);
        while (text.size() < 1500) {
            seed = seed * 1664525u + 1013904223u;
            text += QLatin1String(words[(seed >> 16) % 16]) + u' ';
        }
        pages.push_back({n, text, n % 10 == 0 ? QVariant(u"A note on page %1"_s.arg(n)) : QVariant()});
    }
    return pages;
}

// The main window, not shown, on a generated store of the Bible's size.
struct Fixture : benchsupport::Session {
    Fixture()
    {
        writeFirstStore();
        const QString bible = store(modMain::BibleCollection);
        platform::RecordStore::create(bible);
        platform::RecordStore::writePages(bible, biblePages());
        open();
        viewer::controls(*window).tabMain()->setCurrentIndex(modMain::BibleCollection);
    }
};

void BM_PageMove(benchmark::State& state)
{
    Fixture f;
    frmMain& w = *f.window;
    platform::DataControl& data = viewer::controls(w).data(modMain::BibleCollection);
    platform::DataControlBar* bar = viewer::controls(w).dataBar(modMain::BibleCollection);
    const int count = data.recordset().recordCount();
    if (count != BiblePages) {
        state.SkipWithError("the Bible store did not load");
        return;
    }
    for (auto _ : state) {
        if (data.recordset().absolutePosition() == count - 1)
            bar->moveFirst();
        else
            bar->moveNext();
        benchmark::DoNotOptimize(viewer::controls(w).pnlPage()->text().size());
    }
    state.SetLabel(viewer::controls(w).pnlPage()->text().toStdString());
}

QString builtLibrary()
{
    return benchsupport::BuiltLibrary();
}

// Resident memory of this process in kB, as the system counts it.
long statusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::atol(line.c_str() + std::string(key).size());
    }
    return -1;
}

// The main window on a copy of the whole built library, shown, every tab shown once and what
// it does once idle done, as after the first minute of a session; back on tab 0.
struct LibraryFixture : benchsupport::Session {
    LibraryFixture()
    {
        for (int c = 0; c < modMain::CollectionCount; ++c)
            copyBuilt(c);
        open();
        window->show();
        QCoreApplication::processEvents();
        for (int i = 1; i <= frmMain::N; ++i) {
            viewer::controls(*window).tabMain()->setCurrentIndex(i % frmMain::N);
            paint(i % frmMain::N);
            QCoreApplication::processEvents();
        }
        platform::Dialogs::clearAsked();
    }

    // Whatever the step left to paint, painted, as the event loop would.
    void paint(int t)
    {
        viewer::controls(*window).txtholytext(t)->repaint();
        QCoreApplication::processEvents();
    }
};

bool libraryMissing(benchmark::State& state)
{
    if (QFile::exists(builtLibrary() + u"/Bible.mdb"_s))
        return false;
    state.SkipWithError(
        ("no built library in " + builtLibrary().toStdString() + " (build the library target)").c_str());
    return true;
}

// Resident memory after a start on the whole library, every tab shown once (each collection then
// held for its queries) and 1,500 painted page moves on the Bible.
void BM_MemoryAfter1500Pages(benchmark::State& state)
{
    if (libraryMissing(state))
        return;
    long before = 0, after = 0;
    for (auto _ : state) {
        LibraryFixture f;
        frmMain& w = *f.window;
        const int t = modMain::BibleCollection;
        viewer::controls(w).tabMain()->setCurrentIndex(t);
        f.paint(t);
        before = statusKb("VmRSS:");
        QToolButton* next = viewer::controls(w).dataBar(t)->nextButton();
        for (int k = 0; k < 1500; ++k) {
            next->click();
            f.paint(t);
        }
        after = statusKb("VmRSS:");
        if (viewer::controls(w).data(t).recordset().absolutePosition() != 1500)
            state.SkipWithError("the page store did not step through 1,500 pages");
    }
    state.counters["rss_start_MB"] = double(before) / 1024.0;
    state.counters["rss_MB"] = double(after) / 1024.0;
}
// First, while this process has held nothing else.
BENCHMARK(BM_MemoryAfter1500Pages)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageMove)->Unit(benchmark::kMicrosecond);

// The next-page button of the Bible's navigation bar: the move, the page and its caption painted.
void BM_PageMovePainted(benchmark::State& state)
{
    if (libraryMissing(state))
        return;
    LibraryFixture f;
    frmMain& w = *f.window;
    const int t = modMain::BibleCollection;
    viewer::controls(w).tabMain()->setCurrentIndex(t);
    QCoreApplication::processEvents();
    platform::Recordset& rs = viewer::controls(w).data(t).recordset();
    QToolButton* next = viewer::controls(w).dataBar(t)->nextButton();
    for (auto _ : state) {
        if (rs.absolutePosition() == rs.recordCount() - 1)
            rs.moveFirst(); // untimed
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        next->click();
        f.paint(t);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    if (!platform::Dialogs::asked().isEmpty())
        state.SkipWithError("a message was shown");
    state.SetLabel(viewer::controls(w).pnlPage()->text().toStdString());
}
BENCHMARK(BM_PageMovePainted)->UseManualTime()->Unit(benchmark::kMillisecond);

// A click on the next collection's tab, round all eight: the tab's page, bar and caption painted.
void BM_TabChange(benchmark::State& state)
{
    if (libraryMissing(state))
        return;
    LibraryFixture f;
    frmMain& w = *f.window;
    for (int i = 0; i < frmMain::N; ++i) {
        if (!f.shared.DbLoaded(i)) {
            state.SkipWithError("a store of the built library did not load");
            return;
        }
    }
    for (auto _ : state) {
        const int t = (viewer::controls(w).tabMain()->currentIndex() + 1) % frmMain::N;
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        viewer::controls(w).tabMain()->setCurrentIndex(t);
        f.paint(t);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    if (!platform::Dialogs::asked().isEmpty())
        state.SkipWithError("a message was shown");
}
BENCHMARK(BM_TabChange)->UseManualTime()->Unit(benchmark::kMillisecond);

// A tab change right after the texts were restyled (the options dialog's Ok, a query): the tab
// shown comes up in the new looks.
void BM_TabChangeAfterFormatText(benchmark::State& state)
{
    if (libraryMissing(state))
        return;
    LibraryFixture f;
    frmMain& w = *f.window;
    for (auto _ : state) {
        const int t = (viewer::controls(w).tabMain()->currentIndex() + 1) % frmMain::N;
        w.FormatText();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        viewer::controls(w).tabMain()->setCurrentIndex(t);
        f.paint(t);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_TabChangeAfterFormatText)->UseManualTime()->Unit(benchmark::kMillisecond);

// The main window on the built library with the Bible times over in its place, shown on the first
// tab with what it does once idle done; the Bible's tab not shown yet.
struct ScaledFixture : benchsupport::Session {
    bool ready = false;

    explicit ScaledFixture(int times)
    {
        if (!copyLibrary(times))
            return;
        open();
        showOn(0);
        benchsupport::Settle(times >= 100 ? 3000 : 300);
        ready = shared.DbLoaded(modMain::BibleCollection) && modMain::BibleCollection != 0;
    }

    // The Bible's tab clicked and its page painted: from here on its pages are read ahead. False,
    // the benchmark skipped, where the library did not load.
    bool showBible(benchmark::State& state)
    {
        if (!ready) {
            state.SkipWithError("the library did not load");
            return false;
        }
        viewer::controls(*window).tabMain()->setCurrentIndex(modMain::BibleCollection);
        viewer::controls(*window).txtholytext(modMain::BibleCollection)->repaint();
        return true;
    }
};

// The longest the window's thread is held while the Bible's pages are read ahead after its tab
// is shown (afterQuery: and a first query run on it, untimed): a timer that asks to run every
// millisecond, and the longest gap between two of its runs, from the tab's first paint (or the
// query's end) for long enough to read the pages several times over.
void BM_ReadAheadStall(benchmark::State& state, int times, bool afterQuery)
{
    if (libraryMissing(state))
        return;
    double longest = 0;
    for (auto _ : state) {
        ScaledFixture f(times);
        if (!f.showBible(state))
            return;
        if (afterQuery) {
            platform::DataControl& data = viewer::controls(*f.window).data(modMain::BibleCollection);
            data.setRecordSource(
                u"SELECT holytext,index FROM holytext WHERE holytext like \"*lord*\" AND holytext LIKE \"*god*\""_s);
            data.refresh();
        }
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        qint64 gap = 0;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            gap = std::max(gap, now - last);
            last = now;
        });
        tick.start();
        benchsupport::Settle(times >= 100 ? 8000 : times >= 10 ? 1500 : 300);
        tick.stop();
        gap = std::max(gap, clock.nsecsElapsed() - last);
        state.SetIterationTime(double(gap) / 1e9);
        longest = std::max(longest, double(gap) / 1e6);
    }
    state.counters["longest_ms"] = longest;
}

// A click on the next-page button right after the Bible's tab is shown, queued behind what the
// tab's paint left to do: from the click to the next page painted.
void BM_FirstPageMoveAfterTab(benchmark::State& state, int times)
{
    if (libraryMissing(state))
        return;
    for (auto _ : state) {
        ScaledFixture f(times);
        if (!f.showBible(state))
            return;
        const int t = modMain::BibleCollection;
        platform::Recordset& rs = viewer::controls(*f.window).data(t).recordset();
        const int from = rs.absolutePosition();
        QToolButton* next = viewer::controls(*f.window).dataBar(t)->nextButton();
        bool done = false;
        QElapsedTimer timer;
        timer.start();
        QTimer::singleShot(0, next, [&] {
            next->click();
            viewer::controls(*f.window).txtholytext(t)->repaint();
            done = true;
        });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (rs.absolutePosition() != from + 1)
            state.SkipWithError("the page did not move");
    }
}

void registerScaledBenchmarks()
{
    for (const int times : {1, 10, 100}) {
        const std::string store = times == 1 ? "Bible" : "Bible" + std::to_string(times) + "x";
        for (const bool afterQuery : {false, true})
            benchmark::RegisterBenchmark(
                ((afterQuery ? "BM_ReadAheadStallAfterQuery/" : "BM_ReadAheadStall/") + store).c_str(),
                [times, afterQuery](benchmark::State& s) { BM_ReadAheadStall(s, times, afterQuery); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(times >= 100 ? 1 : 3);
        benchmark::RegisterBenchmark(("BM_FirstPageMoveAfterTab/" + store).c_str(),
                                     [times](benchmark::State& s) { BM_FirstPageMoveAfterTab(s, times); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(times >= 100 ? 1 : 5);
    }
}

// The huge page of the benchmarks below: range(0) MB of text, one paragraph when range(1) is 0,
// lines of 60 when it is 1.
QString hugePage(const benchmark::State& state)
{
    const qsizetype size = qsizetype(state.range(0)) * 1'000'000;
    QString page;
    page.reserve(size + 64);
    while (page.size() < size)
        page += u"and the word was spoken unto them in the valley "_s;
    if (state.range(1) == 1) {
        for (qsizetype k = 60; k < page.size(); k += 61)
            page[k] = u'\n';
    }
    return page;
}

// A huge first page: from the main window's load to that page painted, and the memory it took
// beyond the page's own text. Arguments: the page's size in MB; 0 one paragraph, 1 lines of 60.
void BM_HugeFirstPageShown(benchmark::State& state)
{
    const QString page = hugePage(state);
    for (auto _ : state) {
        benchsupport::Session s;
        platform::RecordStore::create(s.store(0));
        platform::RecordStore::writePages(s.store(0), {{1, page, QVariant()}, {2, u"small"_s, QVariant()}});
        const long before = statusKb("VmRSS:");
        QElapsedTimer timer;
        timer.start();
        s.open();
        s.showOn(0);
        viewer::controls(*s.window).txtholytext(0)->viewport()->repaint();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["rss_growth_MB"] = double(statusKb("VmRSS:") - before) / 1024.0;
        state.counters["page_MB"] = double(page.size() * 2) / 1e6;
        if (viewer::controls(*s.window).txtholytext(0)->textLength() != page.size())
            state.SkipWithError("the page shown is not the page stored");
    }
}
BENCHMARK(BM_HugeFirstPageShown)
    ->Args({50, 0})
    ->Args({5, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Runs what is due in the event loop until done() says so; the milliseconds it took.
double waitUntil(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 120'000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return double(timer.nsecsElapsed()) / 1e6;
}

// Sees the events of the objects it is installed on.
struct EventWatch : QObject {
    std::function<void(QObject*, QEvent*)> seen;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        seen(watched, event);
        return false;
    }
};

// A huge page as the reader meets it: from the main window's load to the page's first paint, then
// a key (Down) pressed on the page at that moment, from the press to the view painted after it;
// then the same on the return to the page (the next page and back). Memory: resident after it,
// beyond what the process held before, and its peak. Arguments: the page's size in MB; 0 one
// paragraph, 1 lines of 60.
void BM_HugePageAnswersKey(benchmark::State& state)
{
    const QString page = hugePage(state);
    for (auto _ : state) {
        benchsupport::Session s;
        platform::RecordStore::create(s.store(0));
        platform::RecordStore::writePages(s.store(0), {{1, page, QVariant()}, {2, u"small"_s, QVariant()}});
        const long before = statusKb("VmRSS:");
        int paints = 0;
        bool keyed = false;
        EventWatch watch;
        watch.seen = [&](QObject*, QEvent* e) {
            if (e->type() == QEvent::Paint)
                ++paints;
            else if (e->type() == QEvent::KeyPress)
                keyed = true;
        };
        // From the press, queued behind whatever the page left to do, to the view painted after it.
        auto keyAnswer = [&](platform::RichTextView* view) {
            keyed = false;
            const int painted = paints;
            QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
            QCoreApplication::postEvent(view,
                                        new QKeyEvent(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier));
            return waitUntil([&] {
                if (keyed && paints == painted)
                    view->viewport()->update();
                return keyed && paints > painted;
            });
        };
        QElapsedTimer timer;
        timer.start();
        s.open();
        platform::RichTextView* view = viewer::controls(*s.window).txtholytext(0);
        view->installEventFilter(&watch);
        view->viewport()->installEventFilter(&watch);
        s.window->show();
        waitUntil([&] { return paints > 0; });
        const double firstPaint = double(timer.nsecsElapsed()) / 1e6;
        const double key = keyAnswer(view);
        viewer::controls(*s.window).dataBar(0)->nextButton()->click();
        benchsupport::Settle(200);
        timer.restart();
        const int painted = paints;
        viewer::controls(*s.window).dataBar(0)->previousButton()->click();
        waitUntil([&] { return paints > painted; });
        const double returnPaint = double(timer.nsecsElapsed()) / 1e6;
        const double returnKey = keyAnswer(view);
        state.SetIterationTime((firstPaint + key) / 1e3);
        state.counters["first_paint_ms"] = firstPaint;
        state.counters["key_ms"] = key;
        state.counters["return_paint_ms"] = returnPaint;
        state.counters["return_key_ms"] = returnKey;
        state.counters["rss_growth_MB"] = double(statusKb("VmRSS:") - before) / 1024.0;
        state.counters["peak_MB"] = double(statusKb("VmHWM:")) / 1024.0;
        state.counters["page_MB"] = double(page.size() * 2) / 1e6;
        if (view->textLength() != page.size())
            state.SkipWithError("the page shown is not the page stored");
    }
}
BENCHMARK(BM_HugePageAnswersKey)
    ->Args({5, 0})
    ->Args({50, 0})
    ->Args({50, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A huge page turned into a found page: its page shown, then the search words highlighted as the
// found-page mode does ("valley" on every line, 1,000,000 matches in 50 MB): from the highlight's
// start to the view painted after it, then a key (Down) pressed at that moment, from the press to
// the view painted after it. Arguments as BM_HugePageAnswersKey's.
void BM_HugeFoundPageAnswersKey(benchmark::State& state)
{
    const QString page = hugePage(state);
    modMain::SettingsRecord settings;
    settings.MainFontSize = u"12"_s;
    for (int k = 0; k < modMain::QueryWordCount; ++k) {
        settings.QueryFontSize[k] = u"14"_s;
        settings.QueryColor[k] = u"255"_s;
        settings.QueryBold[k] = u"-1"_s;
    }
    QString words[modMain::QueryWordCount];
    words[0] = u"valley"_s;
    for (auto _ : state) {
        benchsupport::Session s;
        platform::RecordStore::create(s.store(0));
        platform::RecordStore::writePages(s.store(0), {{1, page, QVariant()}, {2, u"small"_s, QVariant()}});
        int paints = 0;
        bool keyed = false;
        EventWatch watch;
        watch.seen = [&](QObject*, QEvent* e) {
            if (e->type() == QEvent::Paint)
                ++paints;
            else if (e->type() == QEvent::KeyPress)
                keyed = true;
        };
        s.open();
        platform::RichTextView* view = viewer::controls(*s.window).txtholytext(0);
        view->installEventFilter(&watch);
        view->viewport()->installEventFilter(&watch);
        s.window->show();
        waitUntil([&] { return paints > 0; });
        benchsupport::Settle(200);

        QElapsedTimer timer;
        timer.start();
        int painted = paints;
        viewer::HighlightSearchWords(*view, words, settings);
        const double styled = double(timer.nsecsElapsed()) / 1e6;
        view->viewport()->update();
        waitUntil([&] { return paints > painted; });
        const double paint = double(timer.nsecsElapsed()) / 1e6;

        // From the press, queued behind whatever the page left to do, to the view painted after it.
        auto keyAnswer = [&](int key, Qt::KeyboardModifiers modifiers) {
            keyed = false;
            const int before = paints;
            QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyPress, key, modifiers));
            QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyRelease, key, modifiers));
            return waitUntil([&] {
                if (keyed && paints == before)
                    view->viewport()->update();
                return keyed && paints > before;
            });
        };
        const double key = keyAnswer(Qt::Key_Down, Qt::NoModifier);
        state.SetIterationTime((paint + key) / 1e3);
        state.counters["highlight_call_ms"] = styled;
        state.counters["paint_ms"] = paint;
        state.counters["key_ms"] = key;
        state.counters["peak_MB"] = double(statusKb("VmHWM:")) / 1024.0;
        if (view->textLength() != page.size())
            state.SkipWithError("the page shown is not the page stored");
    }
}
BENCHMARK(BM_HugeFoundPageAnswersKey)
    ->Args({50, 0})
    ->Args({50, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerScaledBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
