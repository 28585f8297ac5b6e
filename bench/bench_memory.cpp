// Resident memory of the reader on the built library (build the `library` target first), each
// figure from a fresh process that starts the main window offscreen: after start-up, after every
// one of the eight tabs is shown (and what each does once idle done), and after one query in each
// collection. Then the same with the Bible ten times over in the Bible's place.

#include "BenchSession.h"
#include "DataControl.h"
#include "QueryBuilder.h"
#include "frmMain.h"
#include "modMain.h"

#include "RichTextView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTabWidget>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace Qt::StringLiterals;

namespace {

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
    const long start = benchsupport::ResidentKb();
    for (int t = 0; t < frmMain::N; ++t) {
        viewer::controls(w).tabMain()->setCurrentIndex(t);
        viewer::controls(w).txtholytext(t)->repaint();
        // Long enough for whatever the tab leaves to do when idle.
        benchsupport::Settle(t == modMain::BibleCollection ? 300 * bibleTimes : 300);
    }
    const long tabs = benchsupport::ResidentKb();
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
    const long queries = benchsupport::ResidentKb();
    std::printf("rss_kb %ld %ld %ld\n", start, tabs, queries);
    std::fflush(stdout);
    return 0;
}

void BM_Memory(benchmark::State& state, int bibleTimes)
{
    if (!QFile::exists(benchsupport::BuiltBible())) {
        state.SkipWithError("no built library (build the library target)");
        return;
    }
    long start = 0, tabs = 0, queries = 0;
    for (auto _ : state) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"OSEARCH_BENCH_MEMORY_CHILD"_s, QString::number(bibleTimes));
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {});
        QElapsedTimer timer;
        timer.start();
        if (!p.waitForFinished(300000)) {
            p.kill();
            state.SkipWithError("the measuring process did not end");
            return;
        }
        const QByteArray out = p.readAllStandardOutput();
        const qsizetype at = out.indexOf("rss_kb ");
        if (at < 0 || std::sscanf(out.constData() + at, "rss_kb %ld %ld %ld", &start, &tabs, &queries) != 3) {
            state.SkipWithError(("the measuring process failed: " + out.right(400).toStdString() +
                                 p.readAllStandardError().right(400).toStdString())
                                    .c_str());
            return;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["rss_start_MB"] = double(start) / 1024.0;
    state.counters["rss_all_tabs_MB"] = double(tabs) / 1024.0;
    state.counters["rss_query_each_MB"] = double(queries) / 1024.0;
}

} // namespace

int main(int argc, char** argv)
{
    if (const char* child = std::getenv("OSEARCH_BENCH_MEMORY_CHILD")) {
        QApplication app(argc, argv);
        const int times = std::atoi(child);
        std::_Exit(measure(times > 0 ? times : 1));
    }
    QCoreApplication app(argc, argv);
    for (const int times : {1, 10}) {
        const std::string store = times == 1 ? "Bible" : "Bible" + std::to_string(times) + "x";
        benchmark::RegisterBenchmark(("BM_Memory/" + store).c_str(),
                                     [times](benchmark::State& s) { BM_Memory(s, times); })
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
