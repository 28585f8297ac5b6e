// SPDX-License-Identifier: GPL-2.0-or-later
// Across the library, on the stores the library target builds: one search of every collection
// (eight queries, their counts and context lines, the rows filled in), and going to a typed
// reference (from Go to the page shown with its verse marked), and Back and Forward between a found
// page and a reference.

#include "BenchSession.h"
#include "DataControl.h"
#include "Dialogs.h"
#include "RecordStore.h"
#include "ReferenceReader.h"
#include "RichTextView.h"
#include "SearchOpeners.h"
#include "frmGoTo.h"
#include "frmMain.h"
#include "frmSearchAll.h"
#include "modMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The built library, copied so that nothing here can touch it.
struct Library : benchsupport::Session {
    bool complete = true;

    Library()
    {
        for (int c = 0; c < modMain::CollectionCount; ++c)
            complete = copyBuilt(c) && complete;
        search::RegisterOpeners(shared);
        open();
        for (int c = 0; c < modMain::CollectionCount; ++c)
            complete = complete && shared.DbLoaded(c);
    }
};

Library& library()
{
    static Library lib;
    return lib;
}

struct Query {
    const char* name;
    QStringList words;
    QStringList joins;
};

const std::vector<Query>& queries()
{
    static const std::vector<Query> q = {
        {"light", {u"light"_s}, {}},
        {"mercy AND peace", {u"mercy"_s, u"peace"_s}, {u"AND"_s}},
        {"heaven OR earth", {u"heaven"_s, u"earth"_s}, {u"OR"_s}},
        {"the (on nearly every page)", {u"the"_s}, {}},
        {"Lord AND light OR mercy", {u"Lord"_s, u"light"_s, u"mercy"_s}, {u"AND"_s, u"OR"_s}},
        {"three words AND", {u"faith"_s, u"hope"_s, u"love"_s}, {u"AND"_s, u"AND"_s}},
    };
    return q;
}

void fill(frmSearchAll& w, const Query& q)
{
    for (int i = 0; i < modMain::QueryWordCount; ++i)
        w.txtQuery(i)->setText(q.words.value(i));
    for (int i = 0; i < modMain::JoinCount; ++i)
        w.cboAndOr(i)->setCurrentIndex(q.joins.value(i) == u"AND"_s ? 0 : 1);
}

QString totals(const frmSearchAll& w)
{
    QStringList counts;
    for (const search::CollectionResult& r : w.results())
        counts << QString::number(r.count);
    return counts.join(u' ');
}

// One press of Search, the window open.
void BM_SearchAllCollections(benchmark::State& state)
{
    Library& lib = library();
    if (!lib.complete) {
        state.SkipWithError("the built library is not complete: build the library target");
        return;
    }
    const Query& q = queries()[std::size_t(state.range(0))];
    frmSearchAll w(lib.shared, lib.window.get());
    fill(w, q);
    w.SearchAllCollections();
    for (auto _ : state) {
        w.SearchAllCollections();
        benchmark::DoNotOptimize(w.results().size());
    }
    state.SetLabel(std::string(q.name) + ": " + totals(w).toStdString());
}
BENCHMARK(BM_SearchAllCollections)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// Opening the window: its own page stores open the eight files and read their pages.
void BM_OpenSearchAll(benchmark::State& state)
{
    Library& lib = library();
    if (!lib.complete) {
        state.SkipWithError("the built library is not complete: build the library target");
        return;
    }
    for (auto _ : state) {
        auto w = std::make_unique<frmSearchAll>(lib.shared, lib.window.get());
        QCoreApplication::processEvents();
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenSearchAll)->Unit(benchmark::kMillisecond);

// The first search of a newly opened window.
void BM_SearchAllCollectionsFirst(benchmark::State& state)
{
    Library& lib = library();
    if (!lib.complete) {
        state.SkipWithError("the built library is not complete: build the library target");
        return;
    }
    const Query& q = queries()[std::size_t(state.range(0))];
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<frmSearchAll>(lib.shared, lib.window.get());
        QCoreApplication::processEvents();
        fill(*w, q);
        state.ResumeTiming();
        w->SearchAllCollections();
        benchmark::DoNotOptimize(w->results().size());
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.SetLabel(q.name);
}
BENCHMARK(BM_SearchAllCollectionsFirst)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

const QStringList& references()
{
    static const QStringList r = {u"John 3:16"_s, u"Ps 23"_s, u"Rev 22:21"_s, u"Gen 1:1"_s,
                                  u"2:255"_s,     u"114:6"_s, u"page 57"_s};
    return r;
}

// From Go to the page shown, verse marked: the window open, the stores' pages read at its
// first Go.
void BM_GoTo(benchmark::State& state)
{
    Library& lib = library();
    if (!lib.complete) {
        state.SkipWithError("the built library is not complete: build the library target");
        return;
    }
    const QString typed = references()[int(state.range(0))];
    viewer::controls(*lib.window).tabMain()->setCurrentIndex(0);
    frmGoTo w(lib.shared, lib.window.get());
    if (!w.GoToReference(typed)) {
        state.SkipWithError("the reference was not found");
        return;
    }
    for (auto _ : state) {
        // Another collection shown first, so that every Go switches tabs as a reader's would.
        state.PauseTiming();
        if (typed.startsWith(u"page"_s))
            viewer::controls(*lib.window).data(0).recordset().moveFirst();
        else
            viewer::controls(*lib.window).tabMain()->setCurrentIndex(0);
        state.ResumeTiming();
        w.GoToReference(typed);
    }
    state.SetLabel(typed.toStdString() + ": " +
                   viewer::controls(*lib.window).pnlPage()->text().toStdString());
}
BENCHMARK(BM_GoTo)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// Opening the window: the pages of the Bible, the Qur'an and the collection shown are read.
void BM_OpenGoTo(benchmark::State& state)
{
    Library& lib = library();
    if (!lib.complete) {
        state.SkipWithError("the built library is not complete: build the library target");
        return;
    }
    viewer::controls(*lib.window).tabMain()->setCurrentIndex(0);
    for (auto _ : state) {
        auto w = std::make_unique<frmGoTo>(lib.shared, lib.window.get());
        QCoreApplication::processEvents();
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenGoTo)->Unit(benchmark::kMillisecond);

// The first Go of a newly opened window.
void BM_GoToFirst(benchmark::State& state)
{
    Library& lib = library();
    if (!lib.complete) {
        state.SkipWithError("the built library is not complete: build the library target");
        return;
    }
    const QString typed = references()[int(state.range(0))];
    for (auto _ : state) {
        state.PauseTiming();
        viewer::controls(*lib.window).tabMain()->setCurrentIndex(0);
        auto w = std::make_unique<frmGoTo>(lib.shared, lib.window.get());
        QCoreApplication::processEvents();
        state.ResumeTiming();
        w->GoToReference(typed);
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.SetLabel(typed.toStdString());
}
BENCHMARK(BM_GoToFirst)->Arg(0)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond);

// The reference reader alone, on pages whose markers are indexed as the window indexes them.
void BM_FindVerse(benchmark::State& state)
{
    Library& lib = library();
    if (!lib.complete) {
        state.SkipWithError("the built library is not complete: build the library target");
        return;
    }
    const QString typed = references()[int(state.range(0))];
    const search::Reference r = search::ReadReference(typed);
    const bool quran = r.kind == search::Reference::Kind::Quran;
    std::vector<search::PageText> pages;
    for (const auto& p : platform::RecordStore::readPages(
             viewer::controls(*lib.window)
                 .data(quran ? modMain::QuranCollection : modMain::BibleCollection)
                 .databaseName()))
        pages.push_back({p.index, p.text, {}, false});
    search::IndexMarkers(pages);
    for (auto _ : state) {
        const search::Finding f = quran ? search::FindQuranVerse(pages, r.chapter, r.verse)
                                        : search::FindBibleVerse(pages, r.book, r.chapter, r.verse);
        benchmark::DoNotOptimize(f.page);
    }
    state.SetLabel(typed.toStdString());
}
BENCHMARK(BM_FindVerse)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

// Back from Jude 25 to the found page it was reached from (its query's record source set again,
// the page found, the highlights), and Forward to Jude among all pages: each to the page painted.
void BM_BackAndForward(benchmark::State& state)
{
    Library& lib = library();
    if (!lib.complete) {
        state.SkipWithError("the built library is not complete: build the library target");
        return;
    }
    frmMain& m = *lib.window;
    const int bible = modMain::BibleCollection;
    viewer::controls(m).tabMain()->setCurrentIndex(bible);
    // The found pages of "light" as the query dialog leaves them, on the second found page.
    lib.shared.setSearchWord(0, u"light"_s);
    viewer::controls(m).data(bible).setRecordSource(
        u"SELECT holytext,index FROM holytext WHERE holytext like \"*light*\""_s);
    viewer::controls(m).data(bible).refresh();
    lib.shared.SetFoundMode(true);
    viewer::controls(m).data(bible).recordset().moveNext();
    m.OpenPlace(m.placeShown());
    frmGoTo w(lib.shared, &m);
    if (!w.GoToReference(u"Jude 25"_s)) {
        state.SkipWithError("Jude 25 was not found");
        return;
    }
    m.OpenPlace(m.placeShown());
    const bool back = state.range(0) == 0;
    if (!back)
        m.GoBack();
    const auto paint = [&] {
        viewer::controls(m).txtholytext(bible)->repaint();
        QCoreApplication::processEvents();
    };
    for (auto _ : state) {
        back ? m.GoBack() : m.GoForward();
        paint();
        state.PauseTiming();
        back ? m.GoForward() : m.GoBack();
        paint();
        state.ResumeTiming();
    }
    back ? m.GoBack() : m.GoForward();
    state.SetLabel(std::string(back ? "Back: " : "Forward: ") +
                   viewer::controls(m).pnlPage()->text().toStdString() +
                   (lib.shared.FoundMode(bible) ? ", found pages" : ", all pages"));
}
BENCHMARK(BM_BackAndForward)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    library().window.reset();
    return 0;
}
