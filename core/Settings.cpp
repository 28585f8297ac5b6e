/*
 * Carries the reader's settings between a key and text store and the shared State, and works out
 * the screen measures that window sizes depend on. LoadSettings reads each key with a default
 * text, so a missing key and a stored one take the same path through parsing and clamping, and it
 * ends by locating the data folder. SaveSettings turns the records back into text through a Writer
 * that gives up at the first refusal. A screen size pinned by a test replaces the real one in all
 * the screen measures here, and so also in the default window size.
 */
#include "modMain.h"

#include "SettingsStore.h"
#include "Twips.h"
#include "Zoom.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

using platform::SettingsStore;
using namespace Qt::StringLiterals;

namespace modMain {

namespace {
// 0 means not pinned. These are process-wide, so a pinned size stays in force until
// SetScreenSizeForTesting is called again.
double pinnedScreenWidth = 0;
double pinnedScreenHeight = 0;

// Builds the key of one query word's setting: stem "QueryFont" and k = 3 give "QueryFont3".
QString indexed(const char16_t* stem, int k)
{
    return QString::fromUtf16(stem) + QString::number(k);
}

QString read(const QString& key, const QString& defaultText)
{
    return SettingsStore::read(key, defaultText);
}
QString read(const char16_t* key, const QString& defaultText)
{
    return read(QString::fromUtf16(key), defaultText);
}
// The default goes through FlagReading just as a stored text does, so it is given as "-1" or "0",
// the form flagText writes.
qint16 flag(const char16_t* key, const QString& defaultText)
{
    return FlagReading(read(key, defaultText));
}
qint32 whole(const char16_t* key, const QString& defaultText)
{
    return WholeNumberReading(read(key, defaultText));
}

// A stored number as the windows can use it: text that is no number, NaN, or beyond huge gives
// the default; any other is brought into [low, high].
double usableNumber(const QString& text, double defaultValue, double low, double high, double huge)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // NaN needs the isfinite test, since it compares false with huge and would reach the clamp.
    if (!ok || !std::isfinite(v) || std::abs(v) > huge)
        return defaultValue;
    // std::clamp requires low <= high. On a screen smaller than the smallest window the upper
    // bound is raised to low, so low wins: low 4000 and high 3000 give 4000.
    return std::clamp(v, low, std::max(low, high));
}

// A window size: none (0 or less) is no size either, and gives the default.
qint32 windowSize(const char16_t* key, double defaultSize, double smallest, double screen)
{
    const QString text = read(key, QString::number(defaultSize, 'g', 15));
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // The sign is tested first because usableNumber would lift 0 or a negative number to the
    // smallest size instead of giving the default. With a screen of 28800 twips, a default of
    // 25920 and a smallest width of 4000: "-5" gives 25920, "1000" gives 4000, "50000" gives 28800
    // and "20000000", beyond 1e7, gives 25920.
    const double size = ok && v > 0 ? usableNumber(text, defaultSize, smallest, screen, 1e7) : defaultSize;
    return qint32(std::llround(size));
}

// Indexed by query word, one entry for each. They are texts because they serve as the default text
// of a read.
const char16_t* const QueryColorDefaults[QueryWordCount] = {u"255", u"16711680", u"4227200", u"65280",
                                                            u"128", u"3278280",  u"12615808"};

QString flagText(qint16 f)
{
    return QString::number(f);
}

// Writes keys in order and stops at the first one the store refuses.
class Writer
{
public:
    // Once ok_ is false it stays false and later calls leave the store alone, so a caller can list
    // its writes without checking each one.
    void text(const QString& key, const QString& value)
    {
        if (ok_)
            ok_ = SettingsStore::write(key, value);
    }
    void text(const char16_t* key, const QString& value) { text(QString::fromUtf16(key), value); }
    // ValueText brings a cell to text whether it still holds the text that was loaded or a number
    // or true/false put there since; true becomes "-1".
    void value(const QString& key, const Value& v) { text(key, ValueText(v)); }
    void value(const char16_t* key, const Value& v) { text(key, ValueText(v)); }
    void flag(const char16_t* key, qint16 f) { text(key, flagText(f)); }
    bool ok() const { return ok_; }

private:
    bool ok_ = true;
};
} // namespace

double ScreenWidthTwips()
{
    // Width and height are pinned independently: a pinned width leaves the height to the real
    // screen.
    return pinnedScreenWidth > 0 ? pinnedScreenWidth : platform::Twips::screenWidth();
}
double ScreenHeightTwips()
{
    return pinnedScreenHeight > 0 ? pinnedScreenHeight : platform::Twips::screenHeight();
}

QRectF AvailableScreenTwips()
{
    // Both measures must be pinned here; with just one, the room is taken from the real desktop.
    if (pinnedScreenWidth > 0 && pinnedScreenHeight > 0)
        return QRectF(0, 0, pinnedScreenWidth, pinnedScreenHeight);
    // There may be no primary screen, and then the room starts at 0, 0 with the plain screen size.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QRectF(0, 0, ScreenWidthTwips(), ScreenHeightTwips());
    // All screens together, so that a window left on a second screen stays there.
    const QRect r = screen->availableVirtualGeometry();
    // The origin is converted too, as it need not be 0: a second screen to the left of the primary
    // one makes x negative.
    return QRectF(platform::Twips::fromPixelsX(r.x()), platform::Twips::fromPixelsY(r.y()),
                  platform::Twips::fromPixelsX(r.width()), platform::Twips::fromPixelsY(r.height()));
}

void SetScreenSizeForTesting(double widthTwips, double heightTwips)
{
    pinnedScreenWidth = widthTwips;
    pinnedScreenHeight = heightTwips;
}

bool LoadSettings(State& state)
{
    SettingsRecord& s = state.Settings;
    AppStateRecord& a = state.AppState;

    // The defaults are worked out in floating point and go through their text form, as a
    // stored value would.
    // A size is at least the smallest window that opens and at most the screen.
    a.WindowTop = whole(u"WindowTop", u"0"_s);
    a.WindowWidth =
        windowSize(u"WindowWidth", ScreenWidthTwips() * 0.9, SmallestWindowWidthTwips, ScreenWidthTwips());
    a.WindowLeft = whole(u"WindowLeft", u"0"_s);
    a.WindowHeight = windowSize(u"WindowHeight", ScreenHeightTwips() * 0.9, SmallestWindowHeightTwips,
                                ScreenHeightTwips());

    for (int k = 0; k < QueryWordCount; ++k) {
        // Kept as text, apart from the flags read further down; whoever applies a value converts
        // it.
        s.QueryFont[k] = read(indexed(u"QueryFont", k), u"MS Sans Serif"_s);
        s.QueryFontSize[k] = read(indexed(u"QueryFontSize", k), u"13"_s);
        s.QueryBold[k] = read(indexed(u"QueryBold", k), u"-1"_s);
        s.QueryItalic[k] = read(indexed(u"QueryItalic", k), u"0"_s);
        s.QueryUnderline[k] = read(indexed(u"QueryUnderline", k), u"-1"_s);
        s.QueryStrikeThru[k] = read(indexed(u"QueryStrikeThru", k), u"0"_s);
    }
    for (int k = 0; k < QueryWordCount; ++k)
        s.QueryColor[k] = read(indexed(u"QueryColor", k), QString::fromUtf16(QueryColorDefaults[k]));

    s.BackColor = read(u"BackColor", u"12632256"_s);
    s.MainColor = read(u"MainColor", u"0"_s);
    s.MainUnderline = flag(u"MainUnderline", u"0"_s);
    s.MainItalic = flag(u"MainItalic", u"0"_s);
    s.MainBold = flag(u"MainBold", u"0"_s);
    s.MainFontSize = read(u"MainFontSize", u"12"_s);
    s.MainFontName = read(u"MainFontName", u"MS Sans Serif"_s);

    s.NoteBackColor = read(u"NoteBackColor", u"16711680"_s);
    s.NoteColor = read(u"NoteColor", u"16767215"_s);
    s.NoteUnderline = flag(u"NoteUnderline", u"0"_s);
    s.NoteItalic = flag(u"NoteItalic", u"0"_s);
    s.NoteBold = flag(u"NoteBold", u"-1"_s);
    s.NoteFontSize = read(u"NoteFontSize", u"12"_s);
    s.NoteFontName = read(u"NoteFontName", u"MS Sans Serif"_s);
    // The note box's share of the page in percent, within the Options slider's range.
    s.NoteHeight = QString::number(qRound(usableNumber(read(u"NoteHeight", u"73"_s), 73, 5, 90, 1e6)));

    s.IndexUnderline = flag(u"IndexUnderline", u"0"_s);
    s.IndexItalic = flag(u"IndexItalic", u"0"_s);
    s.IndexBold = flag(u"IndexBold", u"0"_s);
    s.IndexFontSize = read(u"IndexFontSize", u"10"_s);
    s.IndexFontName = read(u"IndexFontName", u"MS Sans Serif"_s);

    s.OptionNumPagesToPrint = read(u"OptionNumPagesToPrint", u"0"_s);
    s.NumPagesToPrint = read(u"NumPagesToPrint", u"50"_s);
    s.PrintPaperMarginSize = read(u"PrintPaperMarginSize", u"1"_s);
    s.PrintFontSize = read(u"PrintFontSize", u"12"_s);
    s.ReportName = read(u"Reportname", u"12normal.rpt"_s);
    s.NumIndexItems = read(u"NumIndexItems", u"50"_s);
    // Brought into the steps -4 to 8 that ZoomFactors covers, so "20" loads as 8.
    s.ZoomStep = ClampZoomStep(whole(u"Zoom", u"0"_s));

    // The stored path must be in place before LocateDataFolder runs, as the search starts from it
    // and then replaces it. By then all other settings are filled in, even when the result is
    // false.
    a.DataPath = read(u"Path", Candidates().defaultPath);
    return LocateDataFolder(state);
}

void SaveSettings(const State& state, const QRect& mainWindowTwips)
{
    const SettingsRecord& s = state.Settings;
    Writer w;
    // The order matters when the store refuses a key: the path and the window's geometry come
    // first, so a later refusal does not lose them.
    w.text(u"Path", state.AppState.DataPath);

    w.text(u"WindowTop", QString::number(mainWindowTwips.top()));
    w.text(u"WindowWidth", QString::number(mainWindowTwips.width()));
    w.text(u"WindowLeft", QString::number(mainWindowTwips.left()));
    w.text(u"WindowHeight", QString::number(mainWindowTwips.height()));

    for (int k = 0; k < QueryWordCount; ++k) {
        w.text(indexed(u"QueryFont", k), s.QueryFont[k]);
        w.value(indexed(u"QueryFontSize", k), s.QueryFontSize[k]);
        w.value(indexed(u"QueryColor", k), s.QueryColor[k]);
        w.value(indexed(u"QueryBold", k), s.QueryBold[k]);
        w.value(indexed(u"QueryItalic", k), s.QueryItalic[k]);
        w.value(indexed(u"QueryUnderline", k), s.QueryUnderline[k]);
        w.value(indexed(u"QueryStrikeThru", k), s.QueryStrikeThru[k]);
    }

    w.value(u"BackColor", s.BackColor);
    w.value(u"MainColor", s.MainColor);
    w.flag(u"MainItalic", s.MainItalic);
    w.flag(u"MainUnderline", s.MainUnderline);
    w.flag(u"MainBold", s.MainBold);
    w.value(u"MainFontSize", s.MainFontSize);
    w.text(u"MainFontName", s.MainFontName);

    w.value(u"NoteBackColor", s.NoteBackColor);
    w.value(u"NoteColor", s.NoteColor);
    w.flag(u"NoteItalic", s.NoteItalic);
    w.flag(u"NoteUnderline", s.NoteUnderline);
    w.flag(u"NoteBold", s.NoteBold);
    w.value(u"NoteFontSize", s.NoteFontSize);
    w.text(u"NoteFontName", s.NoteFontName);
    w.value(u"NoteHeight", s.NoteHeight);

    w.flag(u"IndexItalic", s.IndexItalic);
    w.flag(u"IndexUnderline", s.IndexUnderline);
    w.flag(u"IndexBold", s.IndexBold);
    w.value(u"IndexFontSize", s.IndexFontSize);
    w.text(u"IndexFontName", s.IndexFontName);

    w.value(u"PrintPaperMarginSize", s.PrintPaperMarginSize);
    w.value(u"NumPagesToPrint", s.NumPagesToPrint);
    w.value(u"PrintFontSize", s.PrintFontSize);
    w.text(u"ReportName", s.ReportName);
    w.value(u"NumIndexItems", s.NumIndexItems);
    w.value(u"OptionNumPagesToPrint", s.OptionNumPagesToPrint);
    w.text(u"Zoom", QString::number(s.ZoomStep));

    // Keys after a refused one keep their stored texts; what was written is kept.
    if (w.ok())
        SettingsStore::sync();
}

} // namespace modMain
