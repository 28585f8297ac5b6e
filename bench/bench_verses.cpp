// SPDX-License-Identifier: GPL-2.0-or-later
// Found Verses on the library's own Bible store (build the `library` target first): the window
// opened on the found pages of a query, listed and painted. The query runs untimed, as OK leaves it.

#include "BenchSession.h"
#include "DataControl.h"
#include "Dialogs.h"
#include "FoundVerses.h"
#include "QueryBuilder.h"
#include "RecordStore.h"
#include "SearchOpeners.h"
#include "frmFoundVerses.h"
#include "frmMain.h"
#include "frmQuery.h"
#include "modMain.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Times Found Verses at three levels: opening the window, scrolling its list by one step, and the
// reading and matching functions by themselves. The two window benchmarks build a Fixture, run a
// query through the real dialog and then measure with their own timer. BM_FindVersesAlone builds
// the SQL directly and takes the page numbers from a DataControl. Each benchmark is skipped with
// an error if the built Bible store does not exist.
constexpr int Bible = modMain::BibleCollection;

struct Fixture : benchsupport::Session {
    Fixture()
    {
        // The stores are put in place and the openers registered before open(); showOn() then
        // works on the window that open() has made.
        writeFirstStore();
        copyBuilt(Bible);
        search::RegisterOpeners(shared);
        open();
        showOn(Bible);
    }

    // The words given to the query dialog and OK pressed.
    bool runQuery(const QStringList& words)
    {
        viewer::controls(*window).cmdMain(modMain::at(modMain::MainButton::Search))->click();
        // Relies on the click returning while the dialog is still open, since the dialog is
        // fetched and filled in afterwards.
        frmQuery* d = frmQuery::instance();
        if (!d)
            return false;
        // value() gives an empty string past the end of the list, so boxes without a word are
        // cleared.
        for (int i = 0; i < modMain::QueryWordCount; ++i)
            d->txtQuery(i)->setText(words.value(i));
        for (int i = 0; i < modMain::JoinCount; ++i)
            d->cboAndOr(i)->setCurrentIndex(0);
        d->cmdQuery(frmQuery::OK)->click();
        // processEvents() alone does not deliver deferred deletions, so they are sent explicitly.
        // Anything the dialog left to deleteLater() is then gone before the timing starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        // Both are required: the collection is in found mode and its recordset holds at least one
        // page.
        return shared.FoundMode(Bible) && viewer::controls(*window).data(Bible).recordset().recordCount() > 0;
    }
};

// Search > Found Verses: the verses of every found page split, matched and listed, the window
// shown and its list painted. afresh: the window built anew each time (the first opening of a
// run); else it comes back as its Close left it.
void BM_FoundVerses(benchmark::State& state, const QStringList& words, bool afresh)
{
    if (!QFile::exists(benchsupport::BuiltBible())) {
        state.SkipWithError(("no built Bible store at " + benchsupport::BuiltBible().toStdString()).c_str());
        return;
    }
    Fixture f;
    if (!f.runQuery(words)) {
        state.SkipWithError("the query found nothing");
        return;
    }
    int verses = 0, pages = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        viewer::controls(*f.window).mnuFoundVerses()->trigger();
        frmFoundVerses* w = frmFoundVerses::instance();
        if (!w) {
            state.SkipWithError("the window did not open");
            return;
        }
        // Up to the list shown: it may be made off the window's thread.
        while (w->model().list().pages == 0 && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
        w->lstVerses()->viewport()->repaint();
        QCoreApplication::processEvents();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        verses = w->model().list().verses;
        pages = w->model().list().pages;
        if (afresh)
            delete w;
        else
            w->cmdFoundVerses(frmFoundVerses::Close)->click();
        QCoreApplication::processEvents();
    }
    if (!platform::Dialogs::asked().isEmpty())
        state.SkipWithError(platform::Dialogs::asked().constFirst().text.toStdString().c_str());
    state.SetLabel(std::to_string(pages) + " pages, " + std::to_string(verses) + " verses");
}

// A screen of rows scrolled on: what the list paints for one step of the scroll bar's page.
void BM_FoundVersesScroll(benchmark::State& state)
{
    if (!QFile::exists(benchsupport::BuiltBible())) {
        state.SkipWithError(("no built Bible store at " + benchsupport::BuiltBible().toStdString()).c_str());
        return;
    }
    Fixture f;
    if (!f.runQuery({u"the"_s})) {
        state.SkipWithError("the query found nothing");
        return;
    }
    viewer::controls(*f.window).mnuFoundVerses()->trigger();
    frmFoundVerses* w = frmFoundVerses::instance();
    QListView* list = w->lstVerses();
    list->resize(700, 400);
    // The list is made off the window's thread: scrolled once it is there.
    QElapsedTimer waited;
    waited.start();
    while (w->model().rowCount() == 0 && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    if (w->model().rowCount() == 0) {
        state.SkipWithError("the list did not come");
        return;
    }
    QCoreApplication::processEvents();
    int row = 0;
    for (auto _ : state) {
        row = (row + 20) % w->model().rowCount();
        QElapsedTimer timer;
        timer.start();
        list->scrollTo(w->model().index(row), QAbstractItemView::PositionAtTop);
        list->viewport()->repaint();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

// The plain functions alone, without the window: the found pages' texts read, split and matched.
// readOnly: only the texts read.
void BM_FindVersesAlone(benchmark::State& state, const QStringList& words, bool readOnly)
{
    if (!QFile::exists(benchsupport::BuiltBible())) {
        state.SkipWithError(("no built Bible store at " + benchsupport::BuiltBible().toStdString()).c_str());
        return;
    }
    modMain::InitCatalogue();
    search::QueryInput in;
    // The list must not be longer than in.words, as the index is not checked here.
    for (qsizetype i = 0; i < words.size(); ++i)
        in.words[size_t(i)] = words[i];
    in.joins.fill(u"AND"_s);
    in.collection = Bible;
    const QString sql = search::MakeSQLString(in).sql;
    platform::DataControl data(Bible);
    // This control opens the built store itself, where the Fixture works on a copy, so it is set
    // read-only before the refresh.
    data.setReadOnly(true);
    data.setDatabaseName(benchsupport::BuiltBible());
    data.setRecordSource(sql);
    data.refresh();
    const std::vector<qint64> pages = data.recordset().pageNumbers();
    // Made from the same SQL and words that selected the pages, so matching follows the query that
    // found them.
    const search::VerseQuery query(sql, false, in.words);
    for (auto _ : state) {
        // DoNotOptimize() keeps the compiler from dropping a result that nothing else uses. The
        // readTexts runs show how much of the full search goes on reading.
        if (readOnly)
            benchmark::DoNotOptimize(platform::RecordStore::readTexts(benchsupport::BuiltBible(), pages));
        else
            benchmark::DoNotOptimize(search::FindVerses(benchsupport::BuiltBible(), Bible, pages, query));
    }
    state.SetLabel(std::to_string(pages.size()) + " pages");
}

} // namespace

// The second argument only names the run, as in BM_FindVersesAlone/the; those after it are passed
// to the function.
BENCHMARK_CAPTURE(BM_FindVersesAlone, the, QStringList{u"the"_s}, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindVersesAlone, the_readTexts, QStringList{u"the"_s}, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindVersesAlone, faith_AND_grace, QStringList{u"faith"_s, u"grace"_s}, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindVersesAlone, faith_AND_grace_readTexts, QStringList{u"faith"_s, u"grace"_s}, true)
    ->Unit(benchmark::kMillisecond);
// UseManualTime() makes the report use the values given to SetIterationTime(), which leaves out
// closing the window.
BENCHMARK_CAPTURE(BM_FoundVerses, the, QStringList{u"the"_s}, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FoundVerses, faith_AND_grace, QStringList{u"faith"_s, u"grace"_s}, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FoundVerses, the_first, QStringList{u"the"_s}, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FoundVerses, faith_AND_grace_first, QStringList{u"faith"_s, u"grace"_s}, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FoundVersesScroll)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Only a warning: the run goes on, and each benchmark reports its own skip.
    if (!QFile::exists(benchsupport::BuiltBible()))
        std::fprintf(stderr, "bench_verses: no built Bible store at %s; build the library target first.\n",
                     qPrintable(benchsupport::BuiltBible()));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
