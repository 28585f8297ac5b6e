// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The main window: the frame around the collection tabs (viewer::CollectionTab, each with its
// page view, study-note box, navigation bar and stores): the row of six command buttons, the
// menu bar, the status bar and the commands.

#include "Bookmarks.h"
#include "EndOnSignal.h"
#include "History.h"
#include "Layout.h"
#include "MainWindowApi.h"
#include "modMain.h"

#include <QMainWindow>
#include <QTextCharFormat>
#include <array>
#include <memory>

class QAction;
class QKeySequence;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTimer;

namespace viewer {
class CollectionTab;
class MainWindowControls;
} // namespace viewer

namespace platform {
class DataControl;
class DataControlBar;
class RichTextView;
} // namespace platform

class frmMain : public QMainWindow, public modMain::MainWindowApi, public viewer::EndOnSignal::Window
{
    Q_OBJECT
public:
    static constexpr int N = modMain::CollectionCount;

    // The window shows and changes the shared state it is given, which outlives it.
    explicit frmMain(modMain::State& state, QWidget* parent = nullptr);
    ~frmMain() override;

    modMain::State& state() const { return m_state; }

    // ---- load and layout ----
    // The load sequence: progress window, stored geometry, stores, layout, texts.
    void Form_Load();
    // What the window does when its size changes.
    void Form_Resize();
    void MainFormResize();
    void MoveDataControl(int n);
    void ScreenSetup();

    // ---- stores and navigation ----
    void LoadDatabases();
    void CheckDataBaseExistance();
    // Writes the page caption (pnlPage) of the tab shown; a page it cannot read is reported.
    void CheckNoteExistance();

    // ---- text looks ----
    void FormatText();
    void ColorText();

    // ---- commands ----
    // A button's or a menu item's command, as its click runs it.
    void cmdMain_Click(int k);
    void mnuFile_Click(int k);
    void mnuEdit_Click(int k);
    void mnuSearch_Click(int k);
    void mnuTool_Click(int k);
    void mnuHelp_Click(int k);
    void mnuText_Click(int k);
    // Opens the page view's popup menu at a global position; the study-note item takes the
    // caption of the study-note button first.
    void ShowTextPopup(const QPoint& globalPos);

    // ---- print, export, copy ----
    void DoPrint();
    void ExportText();
    // The printer the print dialog sets up, kept for the run as the system's print dialog keeps
    // its choices.
    QPrinter& printer();

    // The main window's unload: pending notes written, then the shut-down of the program.
    // Runs once, whichever way the window goes. Quiet (the session ends, a signal came): nothing
    // is asked, a note that cannot be saved goes to the recovery file unannounced.
    void Unload(bool quiet = false) override;
    // The program ends without an unload (the window system went away: Qt leaves through exit()):
    // every pending note is written now, to its store or else to the recovery file, asking nothing.
    void keepPendingNotes() override;
    bool unloaded() const { return m_unloaded; }

    // The window's geometry in twips, as the settings keep it.
    QRect geometryTwips() const;

    // The text of the status bar.
    QString statMainText() const;

    // ---- history: Back and Forward over the places the commands went to ----
    void GoBack();
    void GoForward();
    // Shows a place: its tab, its mode (found pages of its query, or all pages) and its page.
    void ShowPlace(const viewer::Place& place);
    // The place shown now; not valid when the current tab has no page.
    viewer::Place placeShown() const;
    // Where the reader has been; a move is in it once the command that made it is over.
    const viewer::History& history() const { return m_history; }
    // Shows a place as a move of its own (a bookmark opened); false when its page is not there.
    bool OpenPlace(const viewer::Place& place);

    // ---- zoom of the page and the note box (View menu) ----
    int zoomStep() const;
    void setZoomStep(int step);

    // ---- bookmarks ----
    // Adds a bookmark for the page shown, under its default name.
    void AddBookmark();
    // Shows the bookmark's page among all pages; false, said in a message, when it cannot.
    bool OpenBookmark(int i);
    // The Bookmarks menu again from the store.
    void BookmarksChanged();
    viewer::BookmarkStore& bookmarks() const { return *m_bookmarks; }

    bool MainLoading = false;
    bool NotesHidden = true;

    // The busy (hourglass) or the default mouse pointer, for the whole application.
    static void SetBusyPointer(bool busy);

    // ---- the door for the dialogs (modMain::MainWindowApi) ----
    QWidget* window() override { return this; }
    int currentTab() const override;
    void showTab(int t) override;
    platform::DataControl& pages(int t) override { return data(t); }
    platform::DataControl& notes(int t) override { return note(t); }
    bool showFoundPages(int t) override;
    void queryFoundNothing(int t) override;
    void backToAllPages() override;
    bool showPageAmongAll(int t, qint64 page) override;
    QRect markedArea(int t) const override;
    void markOnShownPage(int t, int start, int length, const QString& marker,
                         const QTextCharFormat& look) override;
    bool findOnShownPage(int t, const QString& text, bool wholeWords = false) override;
    void focusPage(int t) override;
    void focusNote(int t) override;
    void relayout() override;
    void restyle() override;
    void highlightAllWords(int t) override;
    void hideForIndex() override;
    void showAfterIndex() override;
    void holdPageViews() override;
    void releasePageViews() override;
    void focusAfterJump() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class viewer::MainWindowControls;
    // ---- controls: the window's own; tests and benchmarks reach them through
    // viewer::MainWindowControls, dialogs not at all (they ask through the door) ----
    QTabWidget* tabMain() const { return m_tabMain; }
    // Collection i's tab, and the system's names of its controls and stores.
    viewer::CollectionTab& tab(int i) const { return *m_tabs[std::size_t(i)]; }
    platform::RichTextView* txtholytext(int i) const;
    QPlainTextEdit* txtNote(int i) const;
    platform::DataControl& data(int i) const;
    platform::DataControl& note(int i) const;
    platform::DataControlBar* dataBar(int i) const;
    QLabel* pnlPage() const { return m_pnlPage; }
    QStatusBar* statMain() const { return m_statMain; }
    QPushButton* cmdMain(int k) const { return m_cmdMain[k]; }
    QAction* mnuFile(int k) const { return m_mnuFile[k]; }
    QAction* mnuEdit(int k) const { return m_mnuEdit[k]; }
    QAction* mnuSearch(int k) const { return m_mnuSearch[k]; }
    QAction* mnuTool(int k) const { return m_mnuTool[k]; }
    QAction* mnuHelp(int k) const { return m_mnuHelp[k]; }
    // Go to the first, previous, next and last page of the current tab (keyboard shortcuts).
    QAction* navigationAction(int k) const { return m_navigation[k]; }
    // Library commands, outside the menu arrays whose indexes are fixed: Search All Collections
    // and Go To Reference (Search menu), Export Study Notes (File menu).
    QAction* mnuSearchAll() const { return m_mnuSearchAll; }
    QAction* mnuGoTo() const { return m_mnuGoTo; }
    QAction* mnuExportNotes() const { return m_mnuExportNotes; }
    // Found Verses (Search menu), and the status line's place in the found pages.
    QAction* mnuFoundVerses() const { return m_mnuFoundVerses; }
    QString foundPlaceText() const;

    QMenu* mnuPopText() const { return m_mnuPopText; }
    QAction* mnuText(int k) const { return m_mnuText[k]; }

    QAction* mnuBack() const { return m_mnuBack; }
    QAction* mnuForward() const { return m_mnuForward; }
    QMenu* mnuBookmarks() const { return m_mnuBookmarks; }
    QAction* mnuAddBookmark() const { return m_mnuAddBookmark; }
    QAction* mnuOrganizeBookmarks() const { return m_mnuOrganizeBookmarks; }

    void buildControls();
    void buildMenus();
    void buildShortcuts();

    void buildPopupMenu();
    void wireMenus();
    void buildLibraryCommands();
    // A menu item with its object name and shortcut (the window's, as an action's is by default).
    static QAction* addCommand(QMenu* menu, const QString& caption, const QString& name,
                               const QKeySequence& keys);
    // Enables the commands whose windows are registered.
    void enableRegisteredCommands();
    void ToggleStudyNote();
    void ShowFoundPage(bool forward);
    void ResetToAllPages();
    void ShowAbout();
    // The popup's Copy: the page view's selection only, left in place.
    void PopupCopy();
    bool eventFilter(QObject* watched, QEvent* event) override;

    void buildZoomCommands();
    void updateZoomCommands();
    // Ctrl with the wheel over a page or a note: a zoom step; true when it was one.
    bool zoomByWheel(QObject* watched, QEvent* event);
    QAction* m_mnuZoomIn = nullptr;
    QAction* m_mnuZoomOut = nullptr;
    QAction* m_mnuZoomReset = nullptr;
    int m_wheelZoom = 0;
    bool m_keptOnScreen = false;

    void buildBookmarkCommands();
    void loadBookmarks();
    std::unique_ptr<viewer::BookmarkStore> m_bookmarks;
    QMenu* m_mnuBookmarks = nullptr;
    QAction* m_mnuAddBookmark = nullptr;
    QAction* m_mnuOrganizeBookmarks = nullptr;
    bool showPlaceQuietly(const viewer::Place& p);
    // A key typed into a page view: a hint in the status line; true when it was one.
    bool hintReadOnlyTyping(QObject* watched, QEvent* event);
    void buildHistoryCommands();
    void startHistory();
    // The tab and pages shown at the last exit shown again (when the Options choice is on), and
    // kept at this one.
    void reopenLastPlaces();
    void keepLastPlaces();
    void placeChanged(bool tabOnly = false);
    void markPlainMove();
    // Records the place of the move just made; now: also within a move's own steps.
    void settlePlace(bool now);
    void updateHistoryCommands();
    viewer::History m_history;
    QTimer* m_placeTimer = nullptr;
    QAction* m_mnuBack = nullptr;
    QAction* m_mnuForward = nullptr;
    bool m_historyStarted = false;
    viewer::PendingPlace m_pendingPlace;
    bool m_readerActed = false; // a key or mouse button pressed since the last step
    bool m_restoringPlace = false;
    bool m_inPageMove = false; // a page store's validate lets events run
    // The marks of every tab gone (a restyle, a jump); those of tab `except` kept.
    void clearMarks(int except = -1);

    void data_Validate(int i);
    void data_Reposition(int i);
    void tabMain_Click(int previousTab);
    void onTabChanged(int current);

    // ---- study notes kept with their pages (each tab keeps its own) ----
    // The question about a note another program changed, asked unless the program ends.
    int askAboutNote(const QString& question);
    bool m_quietUnload = false;
    // The question about a note another program changed is open, inside the write of that note;
    // an unload asked for meanwhile waits until the write is over.
    bool m_askingNote = false;
    bool m_unloadWaits = false;

    void reportMissingStore(int t);
    void placeTwips(QWidget* w, const viewer::TwipsRect& r);
    viewer::TwipsRect rectTwips(const QWidget* w) const;
    // The height in pixels the button row needs for every caption wrapped at the given width, or 0
    // where two lines of the font fit in it as drawn.
    int buttonRowHeightFor(int width) const;

    modMain::State& m_state;
    QTabWidget* m_tabMain = nullptr;
    // One per collection, deleted before the controls they lie over.
    std::array<viewer::CollectionTab*, N> m_tabs{};
    QLabel* m_pnlPage = nullptr;
    QStatusBar* m_statMain = nullptr;
    QLabel* m_statText = nullptr;
    QWidget* m_client = nullptr;
    std::array<QPushButton*, viewer::ButtonCount> m_cmdMain{};
    std::array<QAction*, 5> m_mnuFile{};
    std::array<QAction*, 1> m_mnuEdit{};
    std::array<QAction*, 9> m_mnuSearch{};
    std::array<QAction*, 2> m_mnuTool{};
    std::array<QAction*, 3> m_mnuHelp{};
    std::array<QAction*, 4> m_navigation{};
    QAction* m_mnuSearchAll = nullptr;
    QAction* m_mnuGoTo = nullptr;
    QAction* m_mnuExportNotes = nullptr;
    QAction* m_mnuFoundVerses = nullptr;
    QLabel* m_statFound = nullptr;
    // "Found page k of N" while the current tab shows found pages; nothing otherwise.
    void showFoundPlace();

    // ---- what a screen reader hears ----
    // The page view's description follows the place once the move under way is over; now: at
    // once, with lead (a status message) before it.
    void describePlace();
    void describePlaceNow(const QString& lead = {});
    // A status-line message, sent to a screen reader as it appears (an alert; the label's name
    // changes too).
    void sayOnStatusLine(const QString& text);
    void keepFocusOnPage(int previousTab, QWidget* focused);
    QTimer* m_describeTimer = nullptr;
    QMenu* m_mnuPopText = nullptr;
    std::array<QAction*, modMain::TextItemCount> m_mnuText{};

    int m_previousTab = 0;
    bool m_unloaded = false;
    bool m_inResize = false;
    int m_pageViewHolds = 0;
    std::shared_ptr<QPrinter> m_printer; // made on the first print
};

namespace viewer {

// The main window's controls, for tests and benchmarks only (windows ask the main window through
// its door): viewer::controls(window).cmdMain(k).
class MainWindowControls
{
public:
    explicit MainWindowControls(const frmMain& w) : m_w(w) {}
    QTabWidget* tabMain() const { return m_w.tabMain(); }
    platform::RichTextView* txtholytext(int i) const { return m_w.txtholytext(i); }
    QPlainTextEdit* txtNote(int i) const { return m_w.txtNote(i); }
    platform::DataControl& data(int i) const { return m_w.data(i); }
    platform::DataControl& note(int i) const { return m_w.note(i); }
    platform::DataControlBar* dataBar(int i) const { return m_w.dataBar(i); }
    QLabel* pnlPage() const { return m_w.pnlPage(); }
    QStatusBar* statMain() const { return m_w.statMain(); }
    QPushButton* cmdMain(int k) const { return m_w.cmdMain(k); }
    QAction* mnuFile(int k) const { return m_w.mnuFile(k); }
    QAction* mnuEdit(int k) const { return m_w.mnuEdit(k); }
    QAction* mnuSearch(int k) const { return m_w.mnuSearch(k); }
    QAction* mnuTool(int k) const { return m_w.mnuTool(k); }
    QAction* mnuHelp(int k) const { return m_w.mnuHelp(k); }
    QAction* navigationAction(int k) const { return m_w.navigationAction(k); }
    QAction* mnuSearchAll() const { return m_w.mnuSearchAll(); }
    QAction* mnuGoTo() const { return m_w.mnuGoTo(); }
    QAction* mnuExportNotes() const { return m_w.mnuExportNotes(); }
    QAction* mnuFoundVerses() const { return m_w.mnuFoundVerses(); }
    QString foundPlaceText() const { return m_w.foundPlaceText(); }
    QMenu* mnuPopText() const { return m_w.mnuPopText(); }
    QAction* mnuText(int k) const { return m_w.mnuText(k); }
    QAction* mnuBack() const { return m_w.mnuBack(); }
    QAction* mnuForward() const { return m_w.mnuForward(); }
    QMenu* mnuBookmarks() const { return m_w.mnuBookmarks(); }
    QAction* mnuAddBookmark() const { return m_w.mnuAddBookmark(); }
    QAction* mnuOrganizeBookmarks() const { return m_w.mnuOrganizeBookmarks(); }
    QAction* mnuZoomIn() const { return m_w.m_mnuZoomIn; }
    QAction* mnuZoomOut() const { return m_w.m_mnuZoomOut; }
    QAction* mnuZoomReset() const { return m_w.m_mnuZoomReset; }

private:
    const frmMain& m_w;
};

inline MainWindowControls controls(const frmMain& w)
{
    return MainWindowControls(w);
}

} // namespace viewer
