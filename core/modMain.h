// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The shared module: the catalogue of the eight collections, the settings records and the
// state shared by the windows, with the helpers they call. Windows reach each other only
// through what is here.

#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <type_traits>

class QWidget;

namespace modMain {

constexpr int CollectionCount = 8;
constexpr int BookListSize = 66; // widened from 65 so that both Corinthians fit
constexpr int QueryWordCount = 7;
constexpr int JoinCount = 6;
constexpr int BibleCollection = 6;
constexpr int QuranCollection = 7;
constexpr int NewTestamentStart = 39;

// ---- catalogue (filled by InitCatalogue) ----
extern QString DbFile[CollectionCount];
extern QString AuthorName[CollectionCount];
extern QString PageTotal[CollectionCount];
extern QString TabDescription[CollectionCount];
extern QString TabCaption[CollectionCount];  // caption of the collection's tab
extern QString DataCaption[CollectionCount]; // caption of its navigation bar
extern QString BookList[BookListSize][CollectionCount];
// The record source of a page store showing all its pages.
inline const QString AllPagesSource = QStringLiteral("SELECT holytext, index FROM HOLYTEXT");

// Fills the catalogue; it is not written after that.
void InitCatalogue();

// ---- settings ----
// A "value" holds the text read from the store until the options dialog puts a number or a
// true/false value there; whoever applies it converts it.
using Value = QVariant;

struct SettingsRecord {
    QString MainFontName;
    Value MainFontSize, MainColor;
    qint16 MainBold = 0, MainUnderline = 0, MainItalic = 0;
    Value BackColor;
    QString NoteFontName;
    Value NoteFontSize, NoteColor;
    qint16 NoteBold = 0, NoteUnderline = 0, NoteItalic = 0;
    Value NoteBackColor, NoteHeight;
    QString IndexFontName;
    Value IndexFontSize;
    qint16 IndexBold = 0, IndexUnderline = 0, IndexItalic = 0;
    std::array<QString, QueryWordCount> QueryFont;
    std::array<Value, QueryWordCount> QueryFontSize, QueryColor, QueryBold, QueryUnderline, QueryItalic,
        QueryStrikeThru;
    Value PrintPaperMarginSize, NumPagesToPrint;
    QString ReportName;
    Value NumIndexItems, OptionNumPagesToPrint, PrintFontSize;
    // The View zoom of the page and the note box, in steps from actual size (Zoom.h); a factor
    // over the sizes above, which it leaves as they are.
    int ZoomStep = 0;
};

struct AppStateRecord {
    qint32 WindowTop = 0, WindowWidth = 0, WindowHeight = 0, WindowLeft = 0;
    QString DataPath; // ends in the folder separator once located
    // The library is a template that could not be copied: its stores are opened read-only.
    bool DataReadOnly = false;
};

class State;

// Numeric value of a text: the decimal number at its start, 0 when there is none.
double NumericValue(const QString& text);
// Numeric value of a value cell (text, number or true/false; true is -1).
double ValueNumber(const Value& v);
// A style flag held as text ("-1", "0", any number) or as true/false.
bool ValueIsTrue(const Value& v);
// Readings of the load table.
qint32 WholeNumberReading(const QString& text);
qint16 FlagReading(const QString& text);
// The text a value cell is written as: text unchanged, a number in decimal, true "-1", false "0".
QString ValueText(const Value& v);

// Screen size in twips, as the window defaults and CenterForm see it; tests pin it
// (0, 0 restores the screen's own).
double ScreenWidthTwips();
double ScreenHeightTwips();
void SetScreenSizeForTesting(double widthTwips, double heightTwips);
// Where windows may go: the desktop less its panels, in twips (the pinned screen in tests).
QRectF AvailableScreenTwips();

// The smallest main window that opens, in twips (core/WindowPlacement.cpp says why).
constexpr double SmallestWindowWidthTwips = 4000;
constexpr double SmallestWindowHeightTwips = 3000;

// Reads every key with its default, then locates the data folder. False when the user
// cancelled the search for the data folder: the program must end at once.
bool LoadSettings(State& state);
// Writes every key back; the main window's geometry is given in twips.
void SaveSettings(const State& state, const QRect& mainWindowTwips);

bool FileExists(const QString& path);

// Where the data folder is searched for on this platform; tests inject their own.
struct FolderCandidates {
    QStringList driveChain;     // up to five removable-volume folders
    QStringList installFolders; // in order; a later one that holds the stores wins
    QString currentFolder;      // ends with a separator
    QString defaultPath;        // default of "Path"
    QString fixedFolder;        // the last place LoadDatabases looks
    QString openDialogFolder;
};
FolderCandidates PlatformCandidates();
void SetFolderCandidatesForTesting(const FolderCandidates* candidates); // nullptr restores
const FolderCandidates& Candidates();
bool LocateDataFolder(State& state); // sets state.AppState.DataPath
// Beside the stores of a library that the builder wrote without the source of the Bible or the
// Qur'an: it names the collections that hold sample text instead. Copied with the stores.
inline const QString SampleTextMarker = QStringLiteral("SAMPLE-TEXT.txt");
// The read-only library that LocateDataFolder replaced by the user's own copy; "" when none.
// Its stores are never bound: the notes could not be saved in them.
QString ReplacedLibraryFolder();
// The folder separator that data folders end in.
QString FolderSeparator();
// The library the reader works in, found as LocateDataFolder finds it from the stored path but
// without asking and without copying: the user's own copy of a shipped or read-only library when
// it is there, else that library itself; "" when the search finds none. For the command-line
// programs, which only read.
QString ReaderLibraryFolder(const QString& storedPath);

// ---- start-up and shut-down ----
// Catalogue, settings and data folder, help file. False: end the program now.
bool StartUp(State& state);
void ChooseHelpFile(State& state);
// Steps run when the main window unloads: help window closed, temporary store deleted,
// settings saved. Every step runs whatever the one before did.
void ShutDown(const State& state, QWidget* mainWindow, const QRect& mainWindowTwips);

// ---- helpers used by the windows ----
void ShowProgress(const QString& message, int value);
void CenterForm(QWidget* form);
void RestoreMainWindow(const State& state, QWidget* mainWindow);
// Once the main window is shown with its frame: moved, and shrunk where it must be, so that it
// lies wholly on the available screen.
void KeepMainWindowOnScreen(QWidget* mainWindow);
// A window's position (frame) and size (client area) in twips, the form SaveSettings takes and
// RestoreMainWindow gives back. Twips of device-independent pixels (15 a pixel at 96 dpi, at any
// scale factor); a size the screen had no room for when the window opened stays the one saved
// while the window keeps the size it opened at.
QRect WindowTwips(const QWidget* window);

// The six buttons under the tab control, by their index in cmdMain.
enum class MainButton {
    FindText = 0,
    Search = 1,
    PreviousFound = 2,
    NextFound = 3,
    Reset = 4,
    StudyNote = 5
};
// Items of the main window's menus, by their index in each menu array (separators count).
enum class FileItem { Print = 0, Export = 2, Exit = 4 };
enum class EditItem { Copy = 0 };
enum class SearchItem {
    Query = 0,
    FindPrevious = 1,
    FindNext = 2,
    ShowAll = 3,
    FindOnPage = 5,
    FindAnyPage = 6,
    FindInNotes = 8
};
enum class ToolItem { MakeIndex = 0, Options = 1 };
enum class HelpItem { Contents = 0, About = 2 };
// The page view's popup menu.
enum class TextItem {
    Copy = 0,
    ChangeLooks = 1,
    StudyNote = 2,
    Query = 4,
    FindOnPage = 6,
    FindAnyPage = 7,
    FindInNotes = 8
};
constexpr int MainButtonCount = 6;
constexpr int SearchItemCount = 9;
constexpr int TextItemCount = 9;
// The index of a button or a menu item in its array.
template <typename Item>
requires std::is_enum_v<Item>
constexpr int at(Item i)
{
    return int(i);
}

// The windows the main window opens. Their libraries lie above the main window's, so it reaches
// them only through openers that the program registers at start-up.
enum class Form {
    Query,
    HolyTextFind,
    Index,
    NoteSearch,
    Options,
    Verse,
    Quran,
    SearchAll,
    GoTo,
    FoundVerses
};
constexpr int FormCount = int(Form::FoundVerses) + 1;
// The find dialog's modes, given to its opener.
enum class FindMode { ThisPage = 0, AnyPage = 1 };
using Opener = std::function<void(int option)>;

// The commands that the found-page switch governs, reached through the calls the main window
// registers: the current tab (-1 for none), the found-page commands (Previous/Next Found Page and
// Reset, buttons and menu items) and "Make Index". Empty calls do nothing.
struct FoundCommands {
    std::function<int()> currentTab;
    std::function<void(bool enabled)> enableFoundCommands;
    std::function<void(bool enabled)> enableMakeIndex;
};

class MainWindowApi;

// What the windows share, one object per run: app/main.cpp makes it and hands it to the main
// window and, through the openers, to the dialogs; each test makes its own. The records are
// plain (the options dialog edits Settings and asks the main window to restyle); everything
// else changes through the calls below, each saying what changed.
class State
{
public:
    using Words = std::array<QString, QueryWordCount>;

    State(); // the catalogue filled, no store loaded, no query, no dialog open
    ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // The table of window openers, which the program registers at start-up (each run its own).
    void registerOpener(Form form, Opener opener); // an empty opener unregisters
    bool hasOpener(Form form) const;
    // Opens the window; false when no opener is registered.
    bool open(Form form, int option = 0) const;

    SettingsRecord Settings;
    AppStateRecord AppState;
    QString HelpFile = QStringLiteral("osearch.html");

    // ---- per collection ----
    bool DbLoaded(int t) const { return m_dbLoaded[std::size_t(t)]; }
    void setDbLoaded(int t, bool loaded) { m_dbLoaded[std::size_t(t)] = loaded; }
    // Whether tab t shows its found pages only (the query in QuerySQL(t)).
    bool FoundMode(int t) const { return m_foundMode[std::size_t(t)]; }
    void setTabFoundMode(int t, bool on) { m_foundMode[std::size_t(t)] = on; }
    const QString& QuerySQL(int t) const { return m_querySQL[std::size_t(t)]; }
    // The words the page views highlight, one per search style; the last is the find dialog's.
    using WordList = QString[QueryWordCount];
    const WordList& SearchWord() const { return m_searchWord; }
    // A new query for collection t: its query text (every other collection's is cleared), the
    // words it looks for, and whether they match whole words only. The query text stays as built
    // for words found anywhere; the choice goes beside it (the page store, the highlighting).
    void setQuery(int t, const QString& sql, const Words& words, bool wholeWords = false);
    bool QueryWholeWords(int t) const { return m_queryWhole[std::size_t(t)]; }
    // Whether each search word matches whole words only.
    using WholeList = bool[QueryWordCount];
    const WholeList& SearchWordWhole() const { return m_searchWordWhole; }
    // The find dialog's word, in the last search style.
    void setFindWord(const QString& text, bool wholeWords = false);
    // One search word, or every one at once, as a test or a benchmark sets them.
    void setSearchWord(int k, const QString& word) { m_searchWord[k] = word; }
    void setSearchWords(const Words& words) { std::copy(words.begin(), words.end(), m_searchWord); }

    // The query dialog's words and connectors as last used on each collection.
    const QString& OldQueryText(int i, int t) const { return m_oldQueryText[std::size_t(i)][std::size_t(t)]; }
    const QString& OldQueryJoin(int j, int t) const { return m_oldQueryJoin[std::size_t(j)][std::size_t(t)]; }
    void rememberQuery(int t, const std::array<QString, QueryWordCount>& words,
                       const std::array<QString, JoinCount>& joins);
    // The query dialog's "Whole words only" box as last used on each collection.
    bool OldQueryWhole(int t) const { return m_oldQueryWhole[std::size_t(t)]; }
    void rememberWholeWords(int t, bool whole) { m_oldQueryWhole[std::size_t(t)] = whole; }

    // The query dialog's author list: each loaded collection's position in it (0 for one not
    // loaded) and the collection at each position.
    int AuthorComboPos(int t) const { return m_authorComboPos[std::size_t(t)]; }
    int ComboAuthor(int pos) const { return m_comboAuthor[std::size_t(pos)]; }
    void setAuthorList(const std::array<int, CollectionCount>& comboPos,
                       const std::array<int, CollectionCount>& comboAuthor)
    {
        m_authorComboPos = comboPos;
        m_comboAuthor = comboAuthor;
    }

    // ---- the dialogs that keep the query dialog from coming to the front ----
    bool OptionsOpen() const { return m_optionsOpen; }
    void setOptionsOpen(bool open) { m_optionsOpen = open; }
    bool LookupOpen() const { return m_lookupOpen; }
    void setLookupOpen(bool open) { m_lookupOpen = open; }

    // ---- the found-page switch ----
    void RegisterFoundCommands(const FoundCommands& commands);
    // The current tab's mode, and the commands that it enables.
    void SetFoundMode(bool enabled);
    // The commands as the current tab's mode has them.
    void RefreshFoundCommands();

    // ---- the main window, for the dialogs ----
    // nullptr before the main window is built and after it is gone.
    MainWindowApi* mainWindow() const { return m_mainWindow; }
    void setMainWindow(MainWindowApi* window) { m_mainWindow = window; }

private:
    struct Registered;
    std::array<bool, CollectionCount> m_dbLoaded{};
    std::array<bool, CollectionCount> m_foundMode{};
    std::array<QString, CollectionCount> m_querySQL;
    WordList m_searchWord;
    WholeList m_searchWordWhole = {};
    std::array<bool, CollectionCount> m_queryWhole{};
    std::array<bool, CollectionCount> m_oldQueryWhole{};
    std::array<std::array<QString, CollectionCount>, QueryWordCount> m_oldQueryText;
    std::array<std::array<QString, CollectionCount>, JoinCount> m_oldQueryJoin;
    std::array<int, CollectionCount> m_authorComboPos{};
    std::array<int, CollectionCount> m_comboAuthor{};
    bool m_optionsOpen = false;
    bool m_lookupOpen = false;
    std::unique_ptr<Registered> m_commands;
    MainWindowApi* m_mainWindow = nullptr;
    std::array<Opener, FormCount> m_openers;
};

} // namespace modMain

namespace modMain {
// The progress window: shown without blocking, fed by ShowProgress, then unloaded.
void ShowWorking();
void UnloadWorking();
} // namespace modMain
