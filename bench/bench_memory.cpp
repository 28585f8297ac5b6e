// SPDX-License-Identifier: GPL-2.0-or-later
// Resident memory of the reader on the built library (build the `library` target first), each
// figure from a fresh process that starts the main window offscreen: after start-up, after every
// one of the eight tabs is shown (and what each does once idle done), and after one query in each
// collection. Then the same with the Bible ten times over in the Bible's place. And, for the
// windows that list found rows: after a query for "the" on the Bible, before Found Verses, the
// index and Search All are opened, once each is open and once it is closed again (Found Verses
// twice: a window that comes back lists afresh). Resident (RSS) and unique (USS: what is this
// process's alone, from /proc/self/smaps_rollup) memory.

#include "BenchSession.h"
#include "DataControl.h"
#include "QueryBuilder.h"
#include "SearchOpeners.h"
#include "frmFoundVerses.h"
#include "frmIndex.h"
#include "frmMain.h"
#include "frmSearchAll.h"
#include "modMain.h"

#include "RichTextView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Resident and unique memory of this process, in kB.
struct Memory {
    long rss = -1;
    long uss = -1;
};

Memory memoryNow()
{
    Memory m;
    std::ifstream rollup("/proc/self/smaps_rollup");
    std::string line;
    long privateClean = -1, privateDirty = -1;
    while (std::getline(rollup, line)) {
        if (line.rfind("Rss:", 0) == 0)
            m.rss = std::atol(line.c_str() + 4);
        else if (line.rfind("Private_Clean:", 0) == 0)
            privateClean = std::atol(line.c_str() + 14);
        else if (line.rfind("Private_Dirty:", 0) == 0)
            privateDirty = std::atol(line.c_str() + 14);
    }
    if (privateClean >= 0 && privateDirty >= 0)
        m.uss = privateClean + privateDirty;
    if (m.rss < 0)
        m.rss = benchsupport::ResidentKb();
    return m;
}

// In the child: the window on the library, the three figures printed on one line.
int measure(int bibleTimes)
{
    benchsupport::Session session;
    if (!session.copyLibrary(bibleTimes)) {
        std::printf("no library\n");
        return 1;
    }
    frmMain& w = session.open();
    session.showOn(0);
    benchsupport::Settle(300);
    const Memory start = memoryNow();
    for (int t = 0; t < frmMain::N; ++t) {
        viewer::controls(w).tabMain()->setCurrentIndex(t);
        viewer::controls(w).txtholytext(t)->repaint();
        // Long enough for whatever the tab leaves to do when idle.
        benchsupport::Settle(t == modMain::BibleCollection ? 300 * bibleTimes : 300);
    }
    const Memory tabs = memoryNow();
    search::QueryInput in;
    in.words[0] = u"lord"_s;
    for (int c = 0; c < modMain::CollectionCount; ++c) {
        in.collection = c;
        platform::DataControl& data = viewer::controls(w).data(c);
        data.setRecordSource(search::MakeSQLString(in).sql);
        data.refresh();
    }
    // Long enough for what the queries leave to do when idle.
    benchsupport::Settle(300 * bibleTimes);
    const Memory queries = memoryNow();
    std::printf("rss_kb %ld %ld %ld uss_kb %ld %ld %ld\n", start.rss, tabs.rss, queries.rss, start.uss,
                tabs.uss, queries.uss);
    std::fflush(stdout);
    return 0;
}

// In the child: the windows that list found rows opened and closed after a query for "the" on the
// Bible, the figures before, open and closed for each printed on one line.
int measureWindows(int bibleTimes)
{
    benchsupport::Session session;
    if (!session.copyLibrary(bibleTimes)) {
        std::printf("no library\n");
        return 1;
    }
    search::RegisterOpeners(session.shared);
    frmMain& w = session.open();
    session.showOn(modMain::BibleCollection);
    benchsupport::Settle(300);
    search::QueryInput in;
    in.words[0] = u"the"_s;
    in.collection = modMain::BibleCollection;
    platform::DataControl& data = viewer::controls(w).data(modMain::BibleCollection);
    data.setRecordSource(search::MakeSQLString(in).sql);
    data.refresh();
    session.shared.SetFoundMode(true);
    session.shared.setSearchWord(0, u"the"_s);
    // The count finished and the folded copy read, as a reader who waits has them.
    benchsupport::Settle(300 * bibleTimes);
    std::vector<Memory> m{memoryNow()};
    const int settle = 200 + 20 * bibleTimes;
    for (int round = 0; round < 2; ++round) {
        frmFoundVerses::Open(session.shared);
        // Many found pages are listed off the window's thread: the list is in once its counts are.
        for (int k = 0; k < 200 && frmFoundVerses::instance() &&
                        frmFoundVerses::instance()->lblCounts()->text().isEmpty();
             ++k)
            benchsupport::Settle(50);
        benchsupport::Settle(settle);
        m.push_back(memoryNow());
        if (frmFoundVerses* f = frmFoundVerses::instance())
            f->cmdFoundVerses(frmFoundVerses::Close)->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        benchsupport::Settle(settle);
        m.push_back(memoryNow());
    }
    viewer::controls(w).mnuTool(int(modMain::ToolItem::MakeIndex))->trigger();
    benchsupport::Settle(settle);
    m.push_back(memoryNow());
    if (frmIndex* f = frmIndex::instance())
        f->CmdIndex(frmIndex::Exit)->click();
    // Closed windows are deleted later, as the program's own event loop would.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    benchsupport::Settle(settle);
    m.push_back(memoryNow());
    if (frmSearchAll* f = frmSearchAll::Open(session.shared)) {
        f->txtQuery(0)->setText(u"the"_s);
        f->SearchAllCollections();
        benchsupport::Settle(settle);
        m.push_back(memoryNow());
        f->cmdSearchAll_Click(frmSearchAll::Close);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    benchsupport::Settle(settle);
    m.push_back(memoryNow());
    std::printf("win_kb");
    for (const Memory& x : m)
        std::printf(" %ld %ld", x.rss, x.uss);
    std::printf("\n");
    std::fflush(stdout);
    return 0;
}

// The child's output line after tag, as numbers; empty when it failed (then the error is set).
std::vector<long> runChild(benchmark::State& state, const char* variable, int bibleTimes,
                           const QByteArray& tag)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(QString::fromLatin1(variable), QString::number(bibleTimes));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {});
    if (!p.waitForFinished(300000)) {
        p.kill();
        state.SkipWithError("the measuring process did not end");
        return {};
    }
    const QByteArray out = p.readAllStandardOutput();
    const qsizetype at = out.indexOf(tag + ' ');
    std::vector<long> numbers;
    if (at >= 0) {
        const QByteArray line = out.mid(at + tag.size()).split('\n').front();
        for (const QByteArray& word : line.simplified().split(' ')) {
            bool ok = false;
            const long n = word.toLong(&ok);
            if (ok)
                numbers.push_back(n);
        }
    }
    if (numbers.empty())
        state.SkipWithError(("the measuring process failed: " + out.right(400).toStdString() +
                             p.readAllStandardError().right(400).toStdString())
                                .c_str());
    return numbers;
}

void BM_MemoryWindows(benchmark::State& state, int bibleTimes)
{
    if (!QFile::exists(benchsupport::BuiltBible())) {
        state.SkipWithError("no built library (build the library target)");
        return;
    }
    std::vector<long> n;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        n = runChild(state, "OSEARCH_BENCH_MEMORY_WINDOWS", bibleTimes, "win_kb");
        if (n.size() != 18) {
            if (!n.empty())
                state.SkipWithError("the measuring process gave too few figures");
            return;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    const char* names[] = {"before",       "verses_open",    "verses_closed",
                           "verses_again", "verses_closed2", "index_open",
                           "index_closed", "searchall_open", "searchall_closed"};
    for (size_t i = 0; i < 9; ++i) {
        state.counters[std::string("rss_") + names[i] + "_MB"] = double(n[2 * i]) / 1024.0;
        state.counters[std::string("uss_") + names[i] + "_MB"] = double(n[2 * i + 1]) / 1024.0;
    }
}

void BM_Memory(benchmark::State& state, int bibleTimes)
{
    if (!QFile::exists(benchsupport::BuiltBible())) {
        state.SkipWithError("no built library (build the library target)");
        return;
    }
    std::vector<long> n;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        n = runChild(state, "OSEARCH_BENCH_MEMORY_CHILD", bibleTimes, "rss_kb");
        if (n.size() != 6) {
            if (!n.empty())
                state.SkipWithError("the measuring process gave too few figures");
            return;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["rss_start_MB"] = double(n[0]) / 1024.0;
    state.counters["rss_all_tabs_MB"] = double(n[1]) / 1024.0;
    state.counters["rss_query_each_MB"] = double(n[2]) / 1024.0;
    state.counters["uss_start_MB"] = double(n[3]) / 1024.0;
    state.counters["uss_all_tabs_MB"] = double(n[4]) / 1024.0;
    state.counters["uss_query_each_MB"] = double(n[5]) / 1024.0;
}

} // namespace

int main(int argc, char** argv)
{
    if (const char* child = std::getenv("OSEARCH_BENCH_MEMORY_CHILD")) {
        QApplication app(argc, argv);
        const int times = std::atoi(child);
        std::_Exit(measure(times > 0 ? times : 1));
    }
    if (const char* child = std::getenv("OSEARCH_BENCH_MEMORY_WINDOWS")) {
        QApplication app(argc, argv);
        const int times = std::atoi(child);
        std::_Exit(measureWindows(times > 0 ? times : 1));
    }
    QCoreApplication app(argc, argv);
    for (const int times : {1, 10}) {
        const std::string store = times == 1 ? "Bible" : "Bible" + std::to_string(times) + "x";
        benchmark::RegisterBenchmark(("BM_Memory/" + store).c_str(),
                                     [times](benchmark::State& s) { BM_Memory(s, times); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark(("BM_MemoryWindows/" + store).c_str(),
                                     [times](benchmark::State& s) { BM_MemoryWindows(s, times); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
