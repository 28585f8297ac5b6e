// A page move through the main window on a store of the Bible's size: the page store moves,
// the page view is reloaded, the note store follows and the caption is written.

#include "DataControl.h"
#include "DataControlBar.h"
#include "Dialogs.h"
#include "RecordStore.h"
#include "SettingsStore.h"
#include "frmMain.h"
#include "modMain.h"

#include <QApplication>
#include <QLabel>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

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

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<frmMain> window;

    Fixture()
    {
        QStandardPaths::setTestModeEnabled(true);
        platform::Dialogs::setTestMode(true);
        platform::SettingsStore::setFileForTesting(dir.filePath(u"settings.ini"_s));
        const QString folder = dir.path() + u'/';
        modMain::FolderCandidates candidates;
        candidates.currentFolder = candidates.defaultPath = candidates.fixedFolder = folder;
        modMain::SetFolderCandidatesForTesting(&candidates);
        modMain::InitCatalogue();

        platform::RecordStore::create(folder + modMain::DbFile[0]);
        platform::RecordStore::writePages(folder + modMain::DbFile[0], {{1, u"first"_s, QVariant()}});
        const QString bible = folder + modMain::DbFile[modMain::BibleCollection];
        platform::RecordStore::create(bible);
        platform::RecordStore::writePages(bible, biblePages());

        modMain::LoadSettings();
        modMain::AppState.DataPath = folder;
        window = std::make_unique<frmMain>();
        window->Form_Load();
        window->tabMain()->setCurrentIndex(modMain::BibleCollection);
        modMain::SetFolderCandidatesForTesting(nullptr);
    }
};

void BM_PageMove(benchmark::State& state)
{
    Fixture f;
    frmMain& w = *f.window;
    platform::DataControl& data = w.data(modMain::BibleCollection);
    platform::DataControlBar* bar = w.dataBar(modMain::BibleCollection);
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
        benchmark::DoNotOptimize(w.pnlPage()->text().size());
    }
    state.SetLabel(w.pnlPage()->text().toStdString());
}
BENCHMARK(BM_PageMove)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
