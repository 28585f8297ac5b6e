// SPDX-License-Identifier: GPL-2.0-or-later
// The options dialog's preview redraw, its fitting to its texts, opening it to its first paint,
// its "Ok" through the main window's relayout and restyle, and the export of the longest page of
// the built library.

#include "BenchSession.h"
#include "DataControl.h"
#include "DialogParts.h"
#include "Dialogs.h"
#include "RecordStore.h"
#include "RichTextView.h"
#include "frmMain.h"
#include "frmOptions.h"
#include "modMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace Qt::StringLiterals;

namespace {

QString libraryFolder()
{
    return benchsupport::BuiltLibrary();
}

struct LongestPage {
    int collection = -1;
    int index = 0;
    qsizetype length = 0;
};

// The main window over a copy of the built library, so that nothing touches the original.
struct Fixture : benchsupport::Session {
    LongestPage longest;
    std::string error;

    Fixture()
    {
        const QDir library(libraryFolder());
        for (int i = 0; i < modMain::CollectionCount; ++i) {
            const QString source = library.filePath(modMain::DbFile[i]);
            if (!QFile::exists(source))
                continue;
            QFile::copy(source, store(i));
            for (const platform::RecordStore::Page& p : platform::RecordStore::readPages(source)) {
                if (p.text.size() > longest.length)
                    longest = {i, p.index, p.text.size()};
            }
        }
        if (!QFile::exists(store(0))) {
            error = "no library in " + libraryFolder().toStdString() + " (build the library target)";
            return;
        }
        open([this] {
            shared.AppState.WindowWidth = 12000;
            shared.AppState.WindowHeight = 9000;
        });
    }

    // The longest page shown in its tab.
    bool showLongest()
    {
        if (longest.collection < 0)
            return false;
        viewer::controls(*window).tabMain()->setCurrentIndex(longest.collection);
        platform::DataControl& data = viewer::controls(*window).data(longest.collection);
        data.recordset().findPage(longest.index);
        return viewer::controls(*window).txtholytext(longest.collection)->textLength() == longest.length;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_OptionsInitialize(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.error.empty()) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    frmOptions* d = frmOptions::Open(f.shared);
    for (auto _ : state)
        d->initialize();
    d->cdmOption(frmOptions::Cancel)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_OptionsInitialize)->Unit(benchmark::kMillisecond);

// One fit of the shown dialog to its texts (what showing it, and each new place of its preview,
// costs besides), at a font half as large again, where its controls move.
void BM_OptionsFitToText(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.error.empty()) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    const QFont normal = QApplication::font();
    QFont larger = normal;
    larger.setPointSizeF(normal.pointSizeF() * 1.5);
    QApplication::setFont(larger);
    frmOptions* d = frmOptions::Open(f.shared);
    QCoreApplication::processEvents();
    for (auto _ : state)
        platform::FitToText(d);
    d->cdmOption(frmOptions::Cancel)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::setFont(normal);
}
BENCHMARK(BM_OptionsFitToText)->Unit(benchmark::kMillisecond);

// Opening it, as its menu item does, to the dialog painted, its fitting included.
void BM_OptionsOpenToPainted(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.error.empty()) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    f.window->show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        frmOptions* d = frmOptions::Open(f.shared);
        if (!d) {
            state.SkipWithError("the options dialog did not open");
            break;
        }
        d->repaint();
        state.PauseTiming();
        d->cdmOption(frmOptions::Cancel)->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    f.window->hide();
}
BENCHMARK(BM_OptionsOpenToPainted)->Unit(benchmark::kMillisecond);

// "Ok" with the main window on the longest page in found-page mode, its words highlighted.
void BM_OptionsOk(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.error.empty() || !f.showLongest()) {
        state.SkipWithError(f.error.empty() ? "the longest page did not show" : f.error.c_str());
        return;
    }
    f.shared.SetFoundMode(true);
    const QString words[modMain::QueryWordCount] = {u"the"_s, u"and"_s, u"God"_s, u"of"_s,
                                                    u"to"_s,  u"in"_s,  u"a"_s};
    for (int k = 0; k < modMain::QueryWordCount; ++k)
        f.shared.setSearchWord(k, words[k]);
    f.window->ColorText();
    for (auto _ : state) {
        state.PauseTiming();
        frmOptions* d = frmOptions::Open(f.shared);
        state.ResumeTiming();
        d->cdmOption(frmOptions::Ok)->click();
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    f.shared.SetFoundMode(false);
    state.SetLabel(QString::number(f.longest.length).toStdString() + " characters");
}
BENCHMARK(BM_OptionsOk)->Unit(benchmark::kMillisecond);

void BM_ExportLongestPage(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.error.empty() || !f.showLongest()) {
        state.SkipWithError(f.error.empty() ? "the longest page did not show" : f.error.c_str());
        return;
    }
    const QString target = f.folder() + u"export.txt"_s;
    for (auto _ : state) {
        platform::Dialogs::queueAnswer(target);
        f.window->ExportText();
    }
    bool reported = false;
    for (const platform::Dialogs::Asked& a : platform::Dialogs::asked())
        reported = reported || a.kind == u"message"_s;
    if (reported || QFileInfo(target).size() < f.longest.length)
        state.SkipWithError("the export did not write the page");
    platform::Dialogs::clearAsked();
    state.SetLabel(modMain::DbFile[f.longest.collection].toStdString() + " page " +
                   std::to_string(f.longest.index) + ", " + std::to_string(f.longest.length) + " characters");
}
BENCHMARK(BM_ExportLongestPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The window goes while the application still stands.
    fixture().window.reset();
    return 0;
}
