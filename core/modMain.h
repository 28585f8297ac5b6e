#pragma once
// The shared module: the catalogue of the eight collections, the settings records and the
// state shared by the windows, with the helpers they call. Windows reach each other only
// through what is here.

#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>

class QAbstractButton;
class QAction;
class QTabWidget;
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
extern QString OldQueryText[QueryWordCount][CollectionCount];
extern QString OldQueryJoin[JoinCount][CollectionCount];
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
};

struct AppStateRecord {
    qint32 WindowTop = 0, WindowWidth = 0, WindowHeight = 0, WindowLeft = 0;
    QString DataPath; // ends in the folder separator once located
};

extern SettingsRecord Settings;
extern AppStateRecord AppState;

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

// Reads every key with its default, then locates the data folder. False when the user
// cancelled the search for the data folder: the program must end at once.
bool LoadSettings();
// Writes every key back; the main window's geometry is given in twips.
void SaveSettings(const QRect& mainWindowTwips);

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
bool LocateDataFolder();
// The read-only library that LocateDataFolder replaced by the user's own copy; "" when none.
// Its stores are never bound: the notes could not be saved in them.
QString ReplacedLibraryFolder();
// The folder separator that data folders end in.
QString FolderSeparator();

// ---- shared state ----
extern bool FoundMode[CollectionCount];
extern bool DbLoaded[CollectionCount];
extern QString QuerySQL[CollectionCount];
extern QString SearchWord[QueryWordCount];
extern bool OptionsOpen;
extern bool LookupOpen;
// The query dialog's author list: each loaded collection's position in it (0 for one not
// loaded) and the collection at each position.
extern int AuthorComboPos[CollectionCount];
extern int ComboAuthor[CollectionCount];
extern QString HelpFile;

// ---- start-up and shut-down ----
// Catalogue, settings and data folder, help file. False: end the program now.
bool StartUp();
void ChooseHelpFile();
// Steps run when the main window unloads: help window closed, temporary store deleted,
// settings saved. Every step runs whatever the one before did.
void ShutDown(QWidget* mainWindow, const QRect& mainWindowTwips);

// ---- helpers used by the windows ----
void ShowProgress(const QString& message, int value);
void CenterForm(QWidget* form);
void RestoreMainWindow(QWidget* mainWindow);
// A window's position (frame) and size (client area) in twips, the form SaveSettings takes and
// RestoreMainWindow gives back.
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
constexpr int at(MainButton b)
{
    return int(b);
}
constexpr int at(FileItem i)
{
    return int(i);
}
constexpr int at(EditItem i)
{
    return int(i);
}
constexpr int at(SearchItem i)
{
    return int(i);
}
constexpr int at(ToolItem i)
{
    return int(i);
}
constexpr int at(HelpItem i)
{
    return int(i);
}
constexpr int at(TextItem i)
{
    return int(i);
}

// The windows the main window opens. Their libraries lie above the main window's, so it reaches
// them only through openers that the program registers at start-up.
enum class Form { Query, HolyTextFind, Index, NoteSearch, Options, Verse, Quran, SearchAll, GoTo };
// The find dialog's modes, given to its opener.
enum class FindMode { ThisPage = 0, AnyPage = 1 };
using Opener = std::function<void(int option)>;
void RegisterOpener(Form form, Opener opener); // an empty opener unregisters
bool HasOpener(Form form);
// Opens the window; false when no opener is registered.
bool Open(Form form, int option = 0);

// The main window registers the commands that the found-page switch governs.
struct FoundCommands {
    QTabWidget* tabMain = nullptr;
    std::array<QAbstractButton*, MainButtonCount> cmdMain{};
    std::array<QAction*, 4> mnuSearch{}; // the first four Search items
    QAction* mnuTool0 = nullptr;
};
void RegisterFoundCommands(const FoundCommands& commands);
void SetFoundMode(bool enabled);
void RefreshFoundCommands();

} // namespace modMain

namespace modMain {
// The progress window: shown without blocking, fed by ShowProgress, then unloaded.
void ShowWorking();
void UnloadWorking();
} // namespace modMain
