// SPDX-License-Identifier: GPL-2.0-or-later
// Cost of styling a page: the highlights of a found page, and the main and note styles over
// all eight tabs, on views laid out as in the main window.

#include "RichTextView.h"
#include "TextStyling.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <array>
#include <benchmark/benchmark.h>
#include <memory>

using modMain::QueryWordCount;
using modMain::SettingsRecord;
using platform::RichTextView;
using namespace Qt::StringLiterals;

namespace {

// Fixed settings, so that runs compare like with like; both benchmarks style from this one record.
SettingsRecord storedSettings()
{
    SettingsRecord s;
    s.MainFontName = u"MS Sans Serif"_s;
    s.MainFontSize = u"12"_s;
    s.MainColor = u"0"_s;
    s.BackColor = u"12632256"_s;
    s.NoteFontName = u"MS Sans Serif"_s;
    s.NoteFontSize = u"12"_s;
    s.NoteColor = u"16767215"_s;
    s.NoteBackColor = u"16711680"_s;
    s.NoteBold = -1;
    for (int k = 0; k < QueryWordCount; ++k) {
        s.QueryFont[k] = u"MS Sans Serif"_s;
        s.QueryFontSize[k] = u"13"_s;
        // Shifts by 0, 8 or 16 bits, so the colours cycle through 255, 65280 and 16711680, and
        // word 3 has the colour of word 0 again.
        s.QueryColor[k] = QString::number(255 << (k % 3 * 8));
        s.QueryBold[k] = u"-1"_s;
        s.QueryItalic[k] = u"0"_s;
        s.QueryUnderline[k] = u"-1"_s;
        s.QueryStrikeThru[k] = u"0"_s;
    }
    return s;
}

// About 1.5 KB (1470 characters) holding the seven words 100 times in all.
const QString& page()
{
    // Built on the first call and kept, so later calls return the same string at no building cost.
    static const QString text = [] {
        const QString verse =
            u"In the beginning was the Word, and the Word was with God, and the Word was God. "
            u"All things were made by him; in him was life, and the life was the light of men. "_s;
        QString t;
        // Appends whole 161-character verses, so it overshoots: ten make 1610, and the cut to 1470
        // leaves nine and the first 21 characters of the tenth.
        while (t.size() < 1470)
            t += verse;
        return t.left(1470);
    }();
    return text;
}

// The position counts: a word's index is also its slot in the Query arrays of the settings.
const QString words[QueryWordCount] = {u"word"_s, u"god"_s,       u"life"_s, u"light"_s,
                                       u"made"_s, u"beginning"_s, u"with"_s};

// Sums the hits of each word regardless of case, which "god" needs to find "God". Nine full verses
// give 11 each and the cut tenth adds one "beginning": 100.
int matchCount()
{
    int n = 0;
    for (const QString& w : words)
        n += int(page().count(w, Qt::CaseInsensitive));
    return n;
}

// A shown window with the page views stacked as tabs are: one visible, the others hidden.
struct MainWindowLike {
    QWidget window;
    // Plain pointers: the window is the parent of these widgets and deletes them.
    std::array<RichTextView*, 8> views{};
    std::array<QPlainTextEdit*, 8> notes{};

    MainWindowLike()
    {
        auto* layout = new QVBoxLayout(&window);
        for (int i = 0; i < 8; ++i) {
            views[i] = new RichTextView(&window);
            notes[i] = new QPlainTextEdit(&window);
            layout->addWidget(views[i]);
            layout->addWidget(notes[i]);
            views[i]->setRightMargin(9000);
            views[i]->setText(page());
            notes[i]->setPlainText(u"A study note on this page."_s);
            // Hidden explicitly before the window is shown, so showing the window does not bring
            // views 1 to 7 up with it.
            views[i]->setVisible(i == 0);
            notes[i]->setVisible(i == 0);
        }
        window.resize(900, 700);
        window.show();
        // Lets the events of showing and laying out run here, not inside a timed loop.
        QCoreApplication::processEvents();
    }
};

void BM_HighlightSevenWords(benchmark::State& state)
{
    const SettingsRecord s = storedSettings();
    MainWindowLike w;
    RichTextView& v = *w.views[0];
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass starts from fresh text in the main style; otherwise later passes would
        // highlight an already highlighted page.
        v.setText(page());
        viewer::ApplyMainStyle(v, s);
        state.ResumeTiming();
        viewer::HighlightSearchWords(v, words, s);
    }
    state.counters["matches"] = matchCount();
    state.counters["chars"] = double(page().size());
}
BENCHMARK(BM_HighlightSevenWords)->Unit(benchmark::kMillisecond);

void BM_MainAndNoteStyleEightViews(benchmark::State& state)
{
    const SettingsRecord s = storedSettings();
    MainWindowLike w;
    for (auto _ : state) {
        state.PauseTiming();
        // Puts the highlights back untimed, so the main style is always timed on highlighted
        // pages, seven of the eight hidden.
        for (RichTextView* v : w.views)
            viewer::HighlightSearchWords(*v, words, s);
        state.ResumeTiming();
        for (int i = 0; i < 8; ++i) {
            viewer::ApplyMainStyle(*w.views[i], s);
            viewer::ApplyNoteStyle(*w.notes[i], s);
        }
    }
}
BENCHMARK(BM_MainAndNoteStyleEightViews)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must precede the QApplication, which picks its platform when constructed; a value already
    // set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
