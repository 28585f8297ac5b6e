// SPDX-License-Identifier: GPL-2.0-or-later
// Start-up on the built library (build the `library` target first): from the first line of the
// program's main() to the first page painted. Each run is a fresh process that runs app/main.cpp
// itself, on a copy of the library in a folder of its own with no settings yet, offscreen; the
// first paint of the page view of tab 0 stops the clock and ends the process.

#include "BenchSession.h"
#include "BenchStores.h"
#include "OptionsOpeners.h"
#include "SearchOpeners.h"
#include "TerminationSignals.h"
#include "frmMain.h"
#include "modMain.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

// The program's own main(), under another name; everything it includes is included above.
#define main osearch_main
#include "../app/main.cpp"
#undef main

namespace {

bool child = false;
std::chrono::steady_clock::time_point started;

// Watches every event of the child for the first paint of the page view of tab 0.
class FirstPagePaint : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        const QObject* view = watched->parent();
        if (!view || view->objectName() != u"txtholytext_0"_s)
            return false;
        // The paint itself is part of the wait: it runs here, then the clock stops.
        QCoreApplication::instance()->removeEventFilter(this);
        QCoreApplication::sendEvent(watched, event);
        const auto ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - started)
                .count();
        std::printf("startup_ns %lld rss_kb %ld\n", static_cast<long long>(ns), benchsupport::ResidentKb());
        std::fflush(stdout);
        std::_Exit(0);
    }
};

void watchFirstPaint()
{
    if (child)
        QCoreApplication::instance()->installEventFilter(new FirstPagePaint);
}
Q_COREAPP_STARTUP_FUNCTION(watchFirstPaint)

QString builtLibrary()
{
    return QStringLiteral(OSEARCH_SHARE_DIR);
}

bool libraryMissing(benchmark::State& state)
{
    if (QFile::exists(builtLibrary() + u"/Bible.mdb"_s))
        return false;
    state.SkipWithError(
        ("no built library in " + builtLibrary().toStdString() + " (build the library target)").c_str());
    return true;
}

void BM_StartupToFirstPage(benchmark::State& state, int bibleTimes)
{
    if (libraryMissing(state))
        return;
    QTemporaryDir dir;
    // The library as a reader has it: the stores and the help page in the current folder.
    const QString folder = dir.filePath(u"library"_s);
    QDir().mkpath(folder);
    const QDir share(builtLibrary());
    for (const QString& name : share.entryList({u"*.mdb"_s, u"*.html"_s}, QDir::Files))
        QFile::copy(share.filePath(name), QDir(folder).filePath(name));
    if (bibleTimes != 1) {
        // The larger Bible in the Bible's place, as a link to the store made once in the build folder.
        const QString bible = QDir(folder).filePath(u"Bible.mdb"_s);
        QFile::remove(bible);
        if (!QFile::link(benchstores::ScaledBible(bibleTimes), bible)) {
            state.SkipWithError("the larger Bible could not be made");
            return;
        }
    }
    const QString home = dir.filePath(u"home"_s);
    long rss = 0;
    double processSeconds = 0;
    for (auto _ : state) {
        // Each run starts as the first one: no settings, no copy of the library in the home folder.
        QDir(home).removeRecursively();
        QDir().mkpath(home);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"HOME"_s, home);
        env.insert(u"XDG_CONFIG_HOME"_s, home + u"/.config"_s);
        env.insert(u"OSEARCH_BENCH_STARTUP_CHILD"_s, u"1"_s);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(folder);
        p.setProcessChannelMode(QProcess::SeparateChannels);
        QElapsedTimer process;
        process.start();
        p.start(QCoreApplication::applicationFilePath(), {});
        if (!p.waitForFinished(60000)) {
            p.kill();
            state.SkipWithError("the program did not paint its first page within a minute");
            return;
        }
        long long ns = 0;
        long kb = 0;
        const QByteArray out = p.readAllStandardOutput();
        if (std::sscanf(out.constData(), "startup_ns %lld rss_kb %ld", &ns, &kb) != 2) {
            state.SkipWithError(("the program ended without painting a page: " +
                                 p.readAllStandardError().right(400).toStdString())
                                    .c_str());
            return;
        }
        processSeconds += double(process.nsecsElapsed()) / 1e9;
        state.SetIterationTime(double(ns) / 1e9);
        rss = kb;
    }
    state.counters["rss_MB"] = double(rss) / 1024.0;
    // The same wait from the start of the process (loading the program and its libraries too).
    state.counters["from_exec_ms"] = processSeconds * 1000.0 / double(state.iterations());
}
BENCHMARK_CAPTURE(BM_StartupToFirstPage, Bible, 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);
BENCHMARK_CAPTURE(BM_StartupToFirstPage, Bible10x, 10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("OSEARCH_BENCH_STARTUP_CHILD")) {
        started = std::chrono::steady_clock::now();
        child = true;
        return osearch_main(1, argv);
    }
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
