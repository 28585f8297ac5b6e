// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The index of found pages: one line per page of the current collection's page store that holds
// a search word, from the first occurrence of that word on. It fills the screen and hides the
// main window while it is open; picking a line goes to its page.

#include "FoundVerses.h"
#include "Layout.h"
#include "modMain.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <array>
#include <memory>
#include <vector>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

namespace search {

// Where the index line of a page starts: the first occurrence of the lowest-numbered non-empty
// word the page holds, letter case counting; -1 when it holds none.
qsizetype IndexLineStart(const QString& page, const QString (&words)[modMain::QueryWordCount]);
// The same with the form of quotation marks ignored (' for ’) and, for a word marked whole, only
// where it does not begin or end inside a word; letter case still counts.
qsizetype IndexLineStart(const QString& page, const QString (&words)[modMain::QueryWordCount],
                         const bool (&whole)[modMain::QueryWordCount]);

// A line of the index: a page's text from where its line starts (IndexLineStart) to its end.
struct IndexLine {
    qint64 page = 0;
    int start = 0;
    QString text;
};

// The index lines of a store's found pages (numbers in page order, each once), looked at a span
// at a time, as the page-by-page walk over them gives them: in page order, at most limit. Each
// span is read and matched in parts on the worker pool, each part with a read-only connection of
// its own, kept for the next span.
class IndexLineFinder
{
public:
    IndexLineFinder(const QString& storePath, std::vector<qint64> pages,
                    const QString (&words)[modMain::QueryWordCount],
                    const bool (&whole)[modMain::QueryWordCount], int limit);
    ~IndexLineFinder();
    IndexLineFinder(const IndexLineFinder&) = delete;
    IndexLineFinder& operator=(const IndexLineFinder&) = delete;

    // The next pages looked at, at most span of them; false once every page is looked at, the
    // limit is reached or a page could not be read.
    bool step(size_t span);
    bool done() const;
    // The lines so far.
    const std::vector<IndexLine>& lines() const { return m_lines; }
    // The position of the first page that could not be read (not in the file, or the file not
    // readable), the lines standing before it; -1 when there is none.
    qsizetype unreadAt() const { return m_unreadAt; }

private:
    struct Part;
    QString m_store;
    std::vector<qint64> m_pages;
    QString m_words[modMain::QueryWordCount];
    bool m_whole[modMain::QueryWordCount] = {};
    size_t m_limit = 0;
    size_t m_next = 0;
    qsizetype m_unreadAt = -1;
    std::vector<IndexLine> m_lines;
    std::vector<std::unique_ptr<Part>> m_parts;
};

// The index lines of the pages, all spans at once (IndexLineFinder); with unreadAt as the finder
// gives it.
std::vector<IndexLine> FindIndexLines(const QString& storePath, const std::vector<qint64>& pages,
                                      const QString (&words)[modMain::QueryWordCount],
                                      const bool (&whole)[modMain::QueryWordCount], int limit,
                                      qsizetype* unreadAt = nullptr);

// The counts search::FindVerses gives for the found pages (numbers as a record set holds them), without
// its rows: the pages in runs on the worker pool, each run read on a read-only connection of its own
// and matched by a VerseQuery of its own made of the record source, the whole-words choice and the
// words, each page's rows let go as they come, so that no long list is ever held. Throws
// platform::StoreError.
FoundVerseList CountIndexVerses(const QString& storePath, int collection, const std::vector<qint64>& pages,
                                const QString& recordSource, bool wholeWords,
                                const std::array<QString, modMain::QueryWordCount>& words);

// The index window's controls, in twips, from the size of the window's inside and its twips per
// pixel. The buttons stand above a status bar of footHeight and are buttonHeight high (at least
// as drawn: 495).
struct IndexLayout {
    viewer::TwipsRect exit;   // CmdIndex(0)
    viewer::TwipsRect goTo;   // CmdIndex(1)
    viewer::TwipsRect list;   // lstIndex
    viewer::TwipsRect detail; // txtIndex
};
IndexLayout ComputeIndexLayout(double screenWidth, double screenHeight, double twipsPerPixelX,
                               double twipsPerPixelY, double footHeight = 0, double buttonHeight = 0);

// How many lines the index takes: NumIndexItems, at least one.
int IndexItemLimit(const modMain::Value& numIndexItems);

} // namespace search

class frmIndex : public QDialog
{
    Q_OBJECT
public:
    // CmdIndex indexes
    enum Button { Exit = 0, GoTo = 1 };

    explicit frmIndex(modMain::State& state, QWidget* parent = nullptr);
    ~frmIndex() override;

    // The open window, or nullptr.
    static frmIndex* instance();
    // Opens the window: the main window hidden, the controls placed, the index built, then shown
    // maximised. The open one is brought to the front instead.
    static frmIndex* Open(modMain::State& state);

    // ---- public procedures ----
    void ScreenSetup();
    void GetData();

    // ---- controls, for tests ----
    QListWidget* lstIndex() const { return m_lstIndex; }
    QPushButton* CmdIndex(int k) const { return m_cmdIndex[std::size_t(k)]; }
    QPlainTextEdit* txtIndex() const { return m_txtIndex; }
    QStatusBar* statHelp() const { return m_statHelp; }
    // The found pages and verses above the list ("45 pages, 52 verses").
    QLabel* lblCounts() const { return m_lblCounts; }
    QString statHelpText() const;
    // Page numbers behind the lines, in list order.
    const QList<int>& IndexPages() const { return m_indexPages; }

    // ---- event handlers, as the controls run them ----
    void lstIndex_Click();
    void lstIndex_DblClick();
    void CmdIndex_Click(int k);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override; // Esc presses Exit

private:
    modMain::State& m_state;
    void buildControls();
    // The controls placed for the window's inside as it is now.
    void placeControls();
    void goToSelectedPage();
    void leave();
    // The window is on its way out: no longer the open one.
    void markLeft();
    // The main window back, restyled, on the collection the index was made of.
    void showMainAgain();

    QListWidget* m_lstIndex = nullptr;
    std::array<QPushButton*, 2> m_cmdIndex{};
    QPlainTextEdit* m_txtIndex = nullptr;
    QStatusBar* m_statHelp = nullptr;
    QLabel* m_statText = nullptr;
    QLabel* m_lblCounts = nullptr;
    QList<int> m_indexPages;
    QList<int> m_indexStarts; // where each line starts on its page: its first search word
    int m_t = 0;
    bool m_left = false;
};
