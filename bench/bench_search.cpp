// SPDX-License-Identifier: GPL-2.0-or-later
// The query dialog on the library's own Bible store (build the `library` target first): OK to
// the first found page shown and highlighted, the next found page, and the reset to all pages.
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

#include <benchmark/benchmark.h>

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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
