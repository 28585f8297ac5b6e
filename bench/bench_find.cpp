// SPDX-License-Identifier: GPL-2.0-or-later
// The search dialogs on the library's own Bible store (build the `library` target first): the
// index walk over every page with the main window hidden, one press of Find to the next page
// holding a rare word, and a note search over a collection with notes on a thousand pages.

#include "BenchSession.h"
#include "DataControl.h"
#include "Dialogs.h"
#include "RecordStore.h"
#include "RichTextView.h"
#include "SearchOpeners.h"
#include "frmHolyTextFind.h"
#include "frmIndex.h"
#include "frmMain.h"
#include "frmNoteSearch.h"
#include "modMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int Bible = modMain::BibleCollection;

// A library folder with the built Bible (or a copy of it given notes) and a small store of
// collection 0, and the main window on the Bible's tab.
struct Fixture : benchsupport::Session {
    std::string error;

    explicit Fixture(bool notes = false)
    {
        if (!QFile::exists(benchsupport::BuiltBible())) {
            error = "no built Bible store at " + benchsupport::BuiltBible().toStdString() +
                    " (build the library target)";
            return;
        }
        writeFirstStore();
        const QString bible = store(Bible);
        if (!notes) {
            copyBuilt(Bible);
        } else {
            // Notes on a thousand pages spread over the whole collection; one word only in the
            // note of a late page.
            std::vector<platform::RecordStore::Page> pages =
                platform::RecordStore::readPages(benchsupport::BuiltBible());
            const int every = qMax(1, int(pages.size()) / 1000);
            int given = 0;
            for (size_t i = 0; i < pages.size() && given < 1000; i += size_t(every), ++given)
                pages[i].note =
                    u"Study note %1: compare the other Gospels and the prophets."_s.arg(pages[i].index);
            pages[pages.size() - 3].note = u"The vineyard of Naboth, see also Jezreel"_s;
            platform::RecordStore::create(bible);
            platform::RecordStore::writePages(bible, pages);
            platform::RecordStore::prepareForSearch(bible);
        }
        search::RegisterOpeners(shared);
        open();
        showOn(Bible);
    }

    platform::DataControl& data() { return viewer::controls(*window).data(Bible); }

    // What the step left to paint, painted, as the event loop would: the page view, its note
    // and the dialog gone.
    void paint()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        viewer::controls(*window).txtholytext(Bible)->repaint();
        QCoreApplication::processEvents();
    }
};

// frmIndex opened from the Tools menu until it has built its list and shown itself; Exit between
// runs, untimed.
void runIndexWalk(benchmark::State& state, const QStringList& words, int expectedLines)
{
    Fixture f;
    if (!f.error.empty()) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    f.data().setRecordSource(u"SELECT holytext,index FROM holytext WHERE holytext like \"*\""_s);
    f.data().refresh();
    f.shared.SetFoundMode(true);
    const int pages = f.data().recordset().recordCount();
    for (int k = 0; k < modMain::QueryWordCount; ++k)
        f.shared.setSearchWord(k, words.value(k));

    int lines = -1;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        viewer::controls(*f.window).mnuTool(int(modMain::ToolItem::MakeIndex))->trigger();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        frmIndex* index = frmIndex::instance();
        if (!index) {
            state.SkipWithError("the index did not open");
            return;
        }
        lines = index->lstIndex()->count();
        index->CmdIndex(frmIndex::Exit)->click();
        QCoreApplication::processEvents();
        state.SetIterationTime(seconds);
    }
    if (lines != expectedLines && expectedLines >= 0)
        state.SkipWithError(
            ("expected " + std::to_string(expectedLines) + " lines, got " + std::to_string(lines)).c_str());
    state.SetLabel(std::to_string(pages) + " pages, " + std::to_string(lines) + " lines");
}

// Every page found; a rare word gives a few lines along the way, so the walk reaches the end.
void BM_IndexWalk_RareWord(benchmark::State& state)
{
    runIndexWalk(state, {u"Melchizedek"_s}, -1);
}
BENCHMARK(BM_IndexWalk_RareWord)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Every page found, and no page gets a line: the word occurs only in other letter case.
void BM_IndexWalk_NoLine(benchmark::State& state)
{
    runIndexWalk(state, {u"jerusalem"_s}, 0);
}
BENCHMARK(BM_IndexWalk_NoLine)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One press of Find on any one page: the next page holding a rare word, shown, highlighted and
// painted.
void BM_FindAnyPage_RareWord(benchmark::State& state)
{
    Fixture f;
    if (!f.error.empty()) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    f.shared.open(modMain::Form::HolyTextFind, int(modMain::FindMode::AnyPage));
    frmHolyTextFind* find = frmHolyTextFind::instance();
    find->txtHolytextFind()->setText(u"Melchizedek"_s);
    QPushButton* press = find->cmdHolyTextFind(frmHolyTextFind::Find);
    f.data().recordset().moveFirst();
    const auto timedPress = [&] {
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        press->click();
        f.paint();
        return double(timer.nsecsElapsed()) / 1e9;
    };
    int wrapped = 0;
    for (auto _ : state) {
        const int before = f.data().recordset().absolutePosition();
        double seconds = timedPress();
        if (f.data().recordset().absolutePosition() == before) {
            // past the last such page: this press is not counted; again from the first page
            ++wrapped;
            platform::Dialogs::clearAsked();
            f.data().recordset().moveFirst();
            seconds = timedPress();
        }
        state.SetIterationTime(seconds);
    }
    state.SetLabel("the walk through the pages holding the word started again " + std::to_string(wrapped) +
                   " times");
}
BENCHMARK(BM_FindAnyPage_RareWord)->UseManualTime()->Unit(benchmark::kMicrosecond);

// "Ok" of the note search over notes on a thousand pages to the matching note's late page,
// painted with its note.
void BM_NoteSearch(benchmark::State& state)
{
    Fixture f(true);
    if (!f.error.empty()) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    int page = 0;
    for (auto _ : state) {
        f.shared.open(modMain::Form::NoteSearch);
        frmNoteSearch* dialog = frmNoteSearch::instance();
        dialog->txtNoteSearch()->setText(u"naboth"_s);
        f.data().recordset().moveFirst();
        // The event loop runs before the user presses Ok: the dialog and the page are painted.
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        dialog->cmdNoteSearch(frmNoteSearch::Ok)->click();
        f.paint();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        page = f.data().recordset().field(u"index"_s).toInt();
        state.SetIterationTime(seconds);
    }
    if (!platform::Dialogs::asked().isEmpty())
        state.SkipWithError("the note search said something");
    state.SetLabel("page " + std::to_string(page));
}
BENCHMARK(BM_NoteSearch)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
