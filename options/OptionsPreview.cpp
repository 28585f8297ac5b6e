/*
 * Maps each font and colour button to the settings fields behind it and turns loosely typed
 * setting values into ones the controls can take. The font functions go through fieldsOf() and the
 * colour functions through colorField(), so reading and writing a target reach the same field.
 * Nothing here keeps settings of its own: callers pass in the record, and only TakeChosenFont()
 * and StoreColor() change it. The rest supplies the sample text, the split of the preview frame
 * and the spoken colour names.
 */
#include "OptionsPreview.h"

#include <QColor>
#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using modMain::SettingsRecord;
using modMain::Value;

namespace options {

namespace {

int clampedWhole(const Value& v, int low, int high)
{
    const double n = std::nearbyint(modMain::ValueNumber(v));
    if (!std::isfinite(n))
        return low;
    return int(std::clamp(n, double(low), double(high)));
}

// True is stored as -1, not 1; readers must test for nonzero, as flagOn() does.
qint16 flagOf(bool on)
{
    return on ? qint16(-1) : qint16(0);
}

// The fields one font button edits, by reference into the record.
struct FontFields {
    QString* name = nullptr;
    Value* size = nullptr;
    // Main, note and index flags are 16-bit numbers; the search styles keep values.
    qint16 *bold16 = nullptr, *italic16 = nullptr, *underline16 = nullptr;
    // Set for the search styles only, while the 16-bit pointers above stay null, and the other way
    // round for the remaining targets. A null strikeThru means the target has no such field.
    Value *bold = nullptr, *italic = nullptr, *underline = nullptr, *strikeThru = nullptr;
};

// The pointers lead into s, so they must not outlive it, and writing through them changes the
// record directly.
FontFields fieldsOf(SettingsRecord& s, FontTarget target)
{
    FontFields f;
    switch (target.kind) {
    case FontTarget::Main:
        f.name = &s.MainFontName;
        f.size = &s.MainFontSize;
        f.bold16 = &s.MainBold;
        f.italic16 = &s.MainItalic;
        f.underline16 = &s.MainUnderline;
        break;
    case FontTarget::Note:
        f.name = &s.NoteFontName;
        f.size = &s.NoteFontSize;
        f.bold16 = &s.NoteBold;
        f.italic16 = &s.NoteItalic;
        f.underline16 = &s.NoteUnderline;
        break;
    case FontTarget::Index:
        f.name = &s.IndexFontName;
        f.size = &s.IndexFontSize;
        f.bold16 = &s.IndexBold;
        f.italic16 = &s.IndexItalic;
        f.underline16 = &s.IndexUnderline;
        break;
    case FontTarget::Query: {
        // Styles count from 1 and the arrays from 0, so style 3 uses index 2. The clamp keeps a
        // stray style inside the arrays: 0 falls to the first style, 9 to the last of seven.
        const auto k = std::size_t(std::clamp(target.style, 1, StyleCount) - 1);
        f.name = &s.QueryFont[k];
        f.size = &s.QueryFontSize[k];
        f.bold = &s.QueryBold[k];
        f.italic = &s.QueryItalic[k];
        f.underline = &s.QueryUnderline[k];
        f.strikeThru = &s.QueryStrikeThru[k];
        break;
    }
    }
    return f;
}

// Exactly one of the two pointers is expected to be set; with flag16 null, flag is dereferenced
// unchecked.
bool flagOn(const qint16* flag16, const Value* flag)
{
    return flag16 ? *flag16 != 0 : modMain::ValueIsTrue(*flag);
}

void setFlag(qint16* flag16, Value* flag, bool on)
{
    if (flag16)
        *flag16 = flagOf(on);
    else
        *flag = on;
}

// The query case leaves the switch for the return at the end, where the style is clamped and
// shifted to an index as in fieldsOf(). The pointer leads into s.
Value* colorField(SettingsRecord& s, ColorTarget target)
{
    switch (target.kind) {
    case ColorTarget::Main:
        return &s.MainColor;
    case ColorTarget::Back:
        return &s.BackColor;
    case ColorTarget::Note:
        return &s.NoteColor;
    case ColorTarget::NoteBack:
        return &s.NoteBackColor;
    case ColorTarget::Query:
        break;
    }
    return &s.QueryColor[std::size_t(std::clamp(target.style, 1, StyleCount) - 1)];
}

} // namespace

// The text is translated on each call, and PreviewWords() only on its first, so both need the same
// language in force.
QString PreviewText()
{
    //: The words of each search text style, as PreviewWords gives them, must stand in this text.
    return QCoreApplication::translate(
        "OptionsPreview",
        "A preview of the font styles and colours of the main text and each of the 7 search text "
        "styles. Search text one and search text two and  search text three and  search text four "
        "and  search text five and search text six and  search text seven each can look different. ");
}

// The list is built once and then kept, so the translator has to be installed before the first
// call.
const std::array<QString, StyleCount>& PreviewWords()
{
    //: The words of the seven search text styles in the preview text.
    static const std::array<QString, StyleCount> words = {
        QCoreApplication::translate("OptionsPreview", "one"),
        QCoreApplication::translate("OptionsPreview", "two"),
        QCoreApplication::translate("OptionsPreview", "three"),
        QCoreApplication::translate("OptionsPreview", "four"),
        QCoreApplication::translate("OptionsPreview", "five"),
        QCoreApplication::translate("OptionsPreview", "six"),
        QCoreApplication::translate("OptionsPreview", "seven")};
    return words;
}

// With a frame of 5175, a top of 240 and 50 per cent, the main sample is 2587.5 high, the note
// starts at 2877.5 and is 2247.5 high. At NoteHeightMax the note still keeps 177.5; from about 94
// per cent on its height would be negative, so the caller has to pass a limited percentage.
PreviewLayout LayoutPreview(double frameHeight, double previewTop, double noteHeightPercent)
{
    PreviewLayout l;
    l.previewHeight = frameHeight * noteHeightPercent / 100;
    l.noteTop = previewTop + l.previewHeight + 50;
    l.noteHeight = frameHeight - l.noteTop - 50;
    return l;
}

int SliderValue(const Value& noteHeight)
{
    return clampedWhole(noteHeight, NoteHeightMin, NoteHeightMax);
}

int IndexCountValue(const Value& numIndexItems)
{
    return clampedWhole(numIndexItems, IndexItemsMin, IndexItemsMax);
}

// An empty name or a size that is not a positive finite number leaves the application font's own
// value in place, since QFont takes only point sizes above 0.
QFont ChooserFont(const SettingsRecord& settings, FontTarget target)
{
    // fieldsOf hands out pointers for writing; reading through a copy keeps settings const.
    SettingsRecord s = settings;
    const FontFields f = fieldsOf(s, target);
    QFont font;
    if (!f.name->isEmpty())
        font.setFamilies(QStringList{*f.name});
    const double points = modMain::ValueNumber(*f.size);
    if (points > 0 && std::isfinite(points))
        font.setPointSizeF(points);
    font.setBold(flagOn(f.bold16, f.bold));
    font.setItalic(flagOn(f.italic16, f.italic));
    font.setUnderline(flagOn(f.underline16, f.underline));
    if (f.strikeThru)
        font.setStrikeOut(modMain::ValueIsTrue(*f.strikeThru));
    return font;
}

// The counterpart of ChooserFont(). An empty family leaves the stored name alone, and a
// strike-through chosen for a target without that field is dropped.
void TakeChosenFont(SettingsRecord& s, FontTarget target, const QFont& chosen)
{
    const FontFields f = fieldsOf(s, target);
    if (!chosen.family().isEmpty())
        *f.name = chosen.family();
    // A font sized in pixels has no point size; the field keeps its own then.
    const double points = chosen.pointSizeF();
    if (points > 0)
        *f.size = points;
    setFlag(f.bold16, f.bold, chosen.bold());
    setFlag(f.italic16, f.italic, chosen.italic());
    setFlag(f.underline16, f.underline, chosen.underline());
    if (f.strikeThru)
        *f.strikeThru = chosen.strikeOut();
}

// No result tells chooseFont() to use the chooser without a colour. The background colours belong
// to no font button.
std::optional<ColorTarget> FontColorTarget(FontTarget target)
{
    switch (target.kind) {
    case FontTarget::Main:
        return ColorTarget{ColorTarget::Main, 0};
    case FontTarget::Query:
        return ColorTarget{ColorTarget::Query, target.style};
    case FontTarget::Note:
        return ColorTarget{ColorTarget::Note, 0};
    case FontTarget::Index:
        break;
    }
    return std::nullopt;
}

QString ColorName(const QColor& color)
{
    // Words a reader knows and a translator can give, rather than every SVG name
    // ("darkslategray"): the nearest of them with the exact value beside it.
    struct Named {
        const char* name;
        QRgb rgb;
    };
    // QT_TRANSLATE_NOOP only marks the names for translation; the lookup happens at the return,
    // for the chosen name alone.
    static const Named named[] = {
        {QT_TRANSLATE_NOOP("ColorName", "black"), 0x000000},
        {QT_TRANSLATE_NOOP("ColorName", "white"), 0xffffff},
        {QT_TRANSLATE_NOOP("ColorName", "grey"), 0x808080},
        {QT_TRANSLATE_NOOP("ColorName", "silver"), 0xc0c0c0},
        {QT_TRANSLATE_NOOP("ColorName", "red"), 0xff0000},
        {QT_TRANSLATE_NOOP("ColorName", "maroon"), 0x800000},
        {QT_TRANSLATE_NOOP("ColorName", "crimson"), 0xdc143c},
        {QT_TRANSLATE_NOOP("ColorName", "orange"), 0xffa500},
        {QT_TRANSLATE_NOOP("ColorName", "coral"), 0xff7f50},
        {QT_TRANSLATE_NOOP("ColorName", "salmon"), 0xfa8072},
        {QT_TRANSLATE_NOOP("ColorName", "yellow"), 0xffff00},
        {QT_TRANSLATE_NOOP("ColorName", "gold"), 0xffd700},
        {QT_TRANSLATE_NOOP("ColorName", "olive"), 0x808000},
        {QT_TRANSLATE_NOOP("ColorName", "khaki"), 0xf0e68c},
        {QT_TRANSLATE_NOOP("ColorName", "lime"), 0x00ff00},
        {QT_TRANSLATE_NOOP("ColorName", "green"), 0x008000},
        {QT_TRANSLATE_NOOP("ColorName", "teal"), 0x008080},
        {QT_TRANSLATE_NOOP("ColorName", "cyan"), 0x00ffff},
        {QT_TRANSLATE_NOOP("ColorName", "turquoise"), 0x40e0d0},
        {QT_TRANSLATE_NOOP("ColorName", "blue"), 0x0000ff},
        {QT_TRANSLATE_NOOP("ColorName", "navy"), 0x000080},
        {QT_TRANSLATE_NOOP("ColorName", "indigo"), 0x4b0082},
        {QT_TRANSLATE_NOOP("ColorName", "purple"), 0x800080},
        {QT_TRANSLATE_NOOP("ColorName", "violet"), 0xee82ee},
        {QT_TRANSLATE_NOOP("ColorName", "magenta"), 0xff00ff},
        {QT_TRANSLATE_NOOP("ColorName", "pink"), 0xffc0cb},
        {QT_TRANSLATE_NOOP("ColorName", "lavender"), 0xe6e6fa},
        {QT_TRANSLATE_NOOP("ColorName", "brown"), 0xa52a2a},
        {QT_TRANSLATE_NOOP("ColorName", "chocolate"), 0xd2691e},
        {QT_TRANSLATE_NOOP("ColorName", "tan"), 0xd2b48c},
        {QT_TRANSLATE_NOOP("ColorName", "beige"), 0xf5f5dc},
        {QT_TRANSLATE_NOOP("ColorName", "ivory"), 0xfffff0},
    };
    const char* nearest = named[0].name;
    int best = std::numeric_limits<int>::max();
    // Nearness is the squared distance in red, green and blue, at most 3 * 255 * 255 = 195075,
    // which fits an int. On a tie the earlier entry wins: #000040 is 4096 from both black and navy
    // and is called black.
    for (const Named& n : named) {
        const int dr = qRed(n.rgb) - color.red(), dg = qGreen(n.rgb) - color.green(),
                  db = qBlue(n.rgb) - color.blue();
        const int d = dr * dr + dg * dg + db * db;
        if (d < best) {
            best = d;
            nearest = n.name;
        }
    }
    //: A colour button's description: the colour's name and its value, "navy (#000080)".
    return QCoreApplication::translate("ColorName", "%1 (%2)")
        .arg(QCoreApplication::translate("ColorName", nearest), color.name());
}

// Works on a copy because colorField() needs a record it may write to.
qint64 ColorOf(const SettingsRecord& s, ColorTarget target)
{
    SettingsRecord copy = s;
    return BgrOf(*colorField(copy, target));
}

void StoreColor(SettingsRecord& s, ColorTarget target, qint64 bgr)
{
    *colorField(s, target) = qint64(bgr & 0xFFFFFF);
}

// Fractions are cut off and only the low 24 bits kept, so -1 gives 0xFFFFFF, white. Red sits in
// the low byte: 0x0000FF is red and 0x800000 is navy. The 9.0e15 limit keeps the conversion to
// qint64 in range and within the whole numbers a double holds exactly.
qint64 BgrOf(const Value& v)
{
    const double n = std::trunc(modMain::ValueNumber(v));
    if (!std::isfinite(n) || std::fabs(n) > 9.0e15)
        return 0;
    return qint64(n) & 0xFFFFFF;
}

} // namespace options
