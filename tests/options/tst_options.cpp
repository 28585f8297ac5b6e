/*
 * Drives the options dialog through a real main window, from the Tools menu action to the restyled
 * page. Each test gets a fresh library in m_lib. openOptions() then builds a store and window if
 * the test has not done so, and triggers the menu action. Chooser answers are queued before the
 * click that opens the chooser. Edits land in the dialog's WorkingSettings and its preview, and
 * reach the shared settings and the main window on "Ok". Closed dialogs are destroyed later by the
 * event loop, so tests hold them in a QPointer and wait for it to clear.
 */
#include "DesktopColors.h"
#include "Dialogs.h"
#include "OptionsOpeners.h"
#include "OptionsPreview.h"
#include "RichTextView.h"
#include "TestSupport.h"
#include "Twips.h"
#include "frmMain.h"
#include "frmOptions.h"
#include "modMain.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

using namespace Qt::StringLiterals;
using modMain::at;
using options::ColorTarget;
using options::FontTarget;
using platform::Dialogs;
using testsupport::messages;
namespace Twips = platform::Twips;

namespace {

// Every field of the record as it would be saved, so that two records compare field by field.
QStringList settingsText(const modMain::SettingsRecord& s)
{
    using modMain::ValueText;
    // Bold, underline and italic of the main text, note and index are plain numbers here, while
    // the fields passed through ValueText hold a convertible value. These 26 entries come first
    // and their order fixes the index that a failed list comparison reports.
    QStringList out = {s.MainFontName,
                       ValueText(s.MainFontSize),
                       ValueText(s.MainColor),
                       QString::number(s.MainBold),
                       QString::number(s.MainUnderline),
                       QString::number(s.MainItalic),
                       ValueText(s.BackColor),
                       s.NoteFontName,
                       ValueText(s.NoteFontSize),
                       ValueText(s.NoteColor),
                       QString::number(s.NoteBold),
                       QString::number(s.NoteUnderline),
                       QString::number(s.NoteItalic),
                       ValueText(s.NoteBackColor),
                       ValueText(s.NoteHeight),
                       s.IndexFontName,
                       ValueText(s.IndexFontSize),
                       QString::number(s.IndexBold),
                       QString::number(s.IndexUnderline),
                       QString::number(s.IndexItalic),
                       ValueText(s.PrintPaperMarginSize),
                       ValueText(s.NumPagesToPrint),
                       s.ReportName,
                       ValueText(s.NumIndexItems),
                       ValueText(s.OptionNumPagesToPrint),
                       ValueText(s.PrintFontSize)};
    // Seven entries follow for each query word, in the order font, size, colour, bold, underline,
    // italic, strike-through. Word k starts at 26 + 7 * k, so a difference at index 46 is the
    // strike-through of k = 2, which is search style 3.
    for (int k = 0; k < modMain::QueryWordCount; ++k)
        out << s.QueryFont[k] << ValueText(s.QueryFontSize[k]) << ValueText(s.QueryColor[k])
            << ValueText(s.QueryBold[k]) << ValueText(s.QueryUnderline[k]) << ValueText(s.QueryItalic[k])
            << ValueText(s.QueryStrikeThru[k]);
    return out;
}

// The format of the character at pos.
QTextCharFormat formatAt(const QTextDocument* doc, int pos)
{
    // QTextCursor takes a non-const document, hence the cast. The cursor is only moved and read,
    // so the document stays as it was.
    QTextCursor c(const_cast<QTextDocument*>(doc));
    // charFormat() reports the character before the cursor, so the cursor has to end at pos + 1 to
    // describe the one at pos. Position 0 therefore means moving to 1. A character must exist at
    // pos, or the second move has nowhere to go.
    c.setPosition(pos);
    c.setPosition(pos + 1, QTextCursor::KeepAnchor);
    return c.charFormat();
}

// Both effectsOf() and the tests fill this by position, so the order bold, italic, underline,
// strike is part of its use: {false, true, true, true} means everything but bold. Reordering the
// members would silently swap effects.
struct Effects {
    bool bold = false, italic = false, underline = false, strike = false;
};

Effects effectsOf(const QTextCharFormat& f)
{
    // Weights above Bold count as bold too, so a heavier face does not read as plain.
    return {f.fontWeight() >= QFont::Bold, f.fontItalic(), f.fontUnderline(), f.fontStrikeOut()};
}

// Stands for what the user picks in the font chooser. An empty Effects, written {}, gives a font
// with all four effects off. The size is a fraction-capable point size, which the 15.5 case relies
// on.
QFont chosenFont(const QString& family, double points, const Effects& e)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(e.bold);
    f.setItalic(e.italic);
    f.setUnderline(e.underline);
    f.setStrikeOut(e.strike);
    return f;
}

// Styles count from 1 while PreviewWords() counts from 0, so style 3 looks up entry 2. Style 0,
// the main text, has no word, and passing it would turn -1 into a huge index. The search ignores
// case, and a word that is absent gives -1, which formatAt() cannot use.
int previewPosition(int style)
{
    return int(options::PreviewText().indexOf(options::PreviewWords()[std::size_t(style - 1)], 0,
                                              Qt::CaseInsensitive));
}

} // namespace

// The options dialog: its preview, its choosers and the way its settings reach the main window.
class TestOptions : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init() and cleanup() around every data row, not just around each function, so
    // no row sees the settings or windows of the row before it.
    void init();
    void cleanup();

    // plain functions
    void previewLayout_data();
    void previewLayout();
    void sliderAndCountReadings_data();
    void sliderAndCountReadings();
    void previewTextHoldsEachWordOnce();
    void fontFieldsPresetAndTakenBack_data();
    void fontFieldsPresetAndTakenBack();

    // the dialog
    void opensOnTheCurrentSettings();
    void controlsNamed();
    void styleThreeEffects_data();
    void styleThreeEffects();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void colourButtons_data();
    void colourButtons();
    void fontChooserCarriesTheColour_data();
    void fontChooserCarriesTheColour();
    void sliderMovesTheBoundary();
    void indexCountAndIndexFont();
    void helpLines_data();
    void helpLines();
    void previewTextBad();
    void okRelaysTheMainWindow();
    void reopenedAtOnceStaysOpen();

private:
    // Gives null when the menu action is disabled, so each caller verifies the pointer before
    // using it.
    frmOptions* openOptions();
    // Declared before m_main so that, should cleanup() not have run, the window is still destroyed
    // ahead of the library it was opened from.
    std::unique_ptr<testsupport::Library> m_lib;
    std::unique_ptr<frmMain> m_main;
};

void TestOptions::init()
{
    // The opener is registered on this library's own state, so it has to be done again for each
    // new library. Without it the Options action stays off and openOptions() returns null. If the
    // validity check fails, Qt Test skips the test function.
    m_lib = std::make_unique<testsupport::Library>();
    QVERIFY(m_lib->isValid());
    options::RegisterOpeners(m_lib->state());
}

void TestOptions::cleanup()
{
    // A test may end, or fail, with the dialog still open. Deleting it at once, rather than
    // closing it and waiting for the event loop, keeps it from outliving the window and state it
    // works on. The order is dialog, window, library.
    if (frmOptions* d = frmOptions::instance())
        delete d;
    m_main.reset();
    m_lib.reset();
}

frmOptions* TestOptions::openOptions()
{
    // A test that needs special settings makes the store and window itself, changes the state and
    // only then calls this function. The window is reused in that case, and also when the dialog
    // is opened a second time. The store has to exist before the window opens on it.
    if (!m_main) {
        m_lib->makeStore(0, testsupport::standardPages(0, u"page text"_s));
        m_main = m_lib->openWindow();
    }
    // The Tools menu's door, which is on once the opener is registered.
    if (!viewer::controls(*m_main).mnuTool(at(modMain::ToolItem::Options))->isEnabled())
        return nullptr;
    // The trigger returns with the dialog open rather than waiting for it to close, which is why
    // the dialog can be picked up from instance() and driven by the test.
    viewer::controls(*m_main).mnuTool(at(modMain::ToolItem::Options))->trigger();
    return frmOptions::instance();
}

void TestOptions::previewLayout_data()
{
    // The expected values follow from the frame: the preview takes its percentage of 5175, the
    // note starts 290 below that height (the sample's top of 240 plus a gap of 50), and it ends at
    // 5125, 50 short of the frame. For 73 per cent: 3777.75, then 3777.75 + 290 = 4067.75, then
    // 5125 - 4067.75 = 1057.25.
    QTest::addColumn<double>("percent");
    QTest::addColumn<double>("previewHeight");
    QTest::addColumn<double>("noteTop");
    QTest::addColumn<double>("noteHeight");
    // frame 5175 high, main text sample at 240
    QTest::newRow("default 73") << 73.0 << 3777.75 << 4067.75 << 1057.25;
    // 90 and 5 are the ends of the slider's range, so these rows show that the note keeps a
    // positive height at both.
    QTest::newRow("largest 90: a thin strip of note") << 90.0 << 4657.5 << 4947.5 << 177.5;
    QTest::newRow("smallest 5: the note fills most") << 5.0 << 258.75 << 548.75 << 4576.25;
}

void TestOptions::previewLayout()
{
    QFETCH(double, percent);
    QFETCH(double, previewHeight);
    QFETCH(double, noteTop);
    QFETCH(double, noteHeight);
    const options::PreviewLayout l = options::LayoutPreview(5175, 240, percent);
    QCOMPARE(l.previewHeight, previewHeight);
    QCOMPARE(l.noteTop, noteTop);
    QCOMPARE(l.noteHeight, noteHeight);
}

void TestOptions::sliderAndCountReadings_data()
{
    // One stored value is read by two functions with different limits, 5 to 90 for the slider and
    // 1 to 100 for the index count. So "500" gives 90 and 100, and "0" gives 5 and 1. Text that is
    // no number ends at the lower limit as well.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("slider");
    QTest::addColumn<int>("count");
    QTest::newRow("text as read") << QVariant(u"73"_s) << 73 << 73;
    QTest::newRow("number set by the dialog") << QVariant(42) << 42 << 42;
    QTest::newRow("below both ranges") << QVariant(u"0"_s) << 5 << 1;
    QTest::newRow("above both ranges") << QVariant(u"500"_s) << 90 << 100;
    QTest::newRow("not a number") << QVariant(u"tall"_s) << 5 << 1;
    // An exact half goes to the even neighbour, so 12.5 becomes 12, not 13. The next row, 12.6,
    // shows that other fractions go to the nearest whole number and are not just cut off.
    QTest::newRow("fraction rounds to even") << QVariant(u"12.5"_s) << 12 << 12;
    QTest::newRow("fraction rounds up") << QVariant(12.6) << 13 << 13;
}

void TestOptions::sliderAndCountReadings()
{
    QFETCH(QVariant, value);
    QFETCH(int, slider);
    QFETCH(int, count);
    QCOMPARE(options::SliderValue(value), slider);
    QCOMPARE(options::IndexCountValue(value), count);
}

void TestOptions::previewTextHoldsEachWordOnce()
{
    // The preview styles the first match of each word; a second one, or one inside another
    // word earlier on, would put the style in the wrong place.
    const QString text = options::PreviewText();
    for (const QString& w : options::PreviewWords()) {
        // The search ignores case because previewPosition() does too. A second match that differs
        // only in case would be just as ambiguous.
        const qsizetype first = text.indexOf(w, 0, Qt::CaseInsensitive);
        // Greater than 0, not merely found: the check two lines down reads the character before
        // the word, which does not exist at position 0.
        QVERIFY2(first > 0, qPrintable(w));
        QCOMPARE(text.indexOf(w, first + 1, Qt::CaseInsensitive), -1);
        QVERIFY2(!text.at(first - 1).isLetter() && !text.at(first + w.size()).isLetter(), qPrintable(w));
    }
    // The double spaces and the trailing space are part of the expected text, so tidying them in
    // the preview text breaks these checks. The closing sentence also keeps a character after the
    // last word for the letter check above to read.
    QVERIFY(text.endsWith(u"each can look different. "_s));
    QVERIFY(text.contains(u"two and  search text three and  search text four and  search text five and "
                          u"search text six and  search text seven"_s));
}

void TestOptions::fontFieldsPresetAndTakenBack_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("strikeKept");
    // strikeKept is true only for the search styles, because the record has a strike-through field
    // for them and none for main text, note or index.
    QTest::newRow("main text") << int(FontTarget::Main) << 0 << false;
    QTest::newRow("search style 1") << int(FontTarget::Query) << 1 << true;
    QTest::newRow("search style 7") << int(FontTarget::Query) << 7 << true;
    QTest::newRow("study note") << int(FontTarget::Note) << 0 << false;
    QTest::newRow("index") << int(FontTarget::Index) << 0 << false;
}

void TestOptions::fontFieldsPresetAndTakenBack()
{
    QFETCH(int, kind);
    QFETCH(int, style);
    QFETCH(bool, strikeKept);
    const FontTarget target{FontTarget::Kind(kind), style};
    modMain::SettingsRecord s;
    // All targets start from the same family, size and bold flag, so a write that lands in another
    // target's fields stands out below. Set flags are stored as -1, and the query words keep
    // theirs as text, "-1" or "0".
    s.MainFontName = s.NoteFontName = s.IndexFontName = u"Serif A"_s;
    s.MainFontSize = s.NoteFontSize = s.IndexFontSize = u"11"_s;
    s.MainBold = s.NoteBold = s.IndexBold = -1;
    for (int k = 0; k < modMain::QueryWordCount; ++k) {
        s.QueryFont[k] = u"Serif A"_s;
        s.QueryFontSize[k] = u"11"_s;
        s.QueryBold[k] = u"-1"_s;
        s.QueryItalic[k] = s.QueryUnderline[k] = s.QueryStrikeThru[k] = u"0"_s;
    }

    const QFont preset = options::ChooserFont(s, target);
    QCOMPARE(preset.family(), u"Serif A"_s);
    QCOMPARE(preset.pointSizeF(), 11.0);
    QVERIFY(preset.bold());
    QVERIFY(!preset.italic() && !preset.underline() && !preset.strikeOut());

    const modMain::SettingsRecord before = s;
    // The answer reverses every effect of the preset: bold goes off, the other three go on. A
    // field that is not written back therefore shows up. The size of 15.5 checks that half points
    // survive the trip through the record.
    options::TakeChosenFont(s, target, chosenFont(u"Sans B"_s, 15.5, {false, true, true, true}));
    const QFont back = options::ChooserFont(s, target);
    QCOMPARE(back.family(), u"Sans B"_s);
    QCOMPARE(back.pointSizeF(), 15.5);
    QVERIFY(!back.bold());
    QVERIFY(back.italic());
    QVERIFY(back.underline());
    // A font without a strike-through field comes back without the effect although the answer had
    // it set.
    QCOMPARE(back.strikeOut(), strikeKept);

    // Nothing but the target's own fields moved.
    const FontTarget all[] = {{FontTarget::Main, 0},  {FontTarget::Note, 0},  {FontTarget::Index, 0},
                              {FontTarget::Query, 1}, {FontTarget::Query, 4}, {FontTarget::Query, 7}};
    // Both kind and style are compared, so with search style 1 as the target, styles 4 and 7 are
    // still checked for stray writes.
    for (const FontTarget& other : all)
        if (other.kind != target.kind || other.style != target.style)
            QCOMPARE(options::ChooserFont(s, other), options::ChooserFont(before, other));
    // The strike-through flags are looked at for every word. For main text, note and index all of
    // them must still be "0", and for a search style all but entry style - 1.
    for (int k = 0; k < modMain::QueryWordCount; ++k)
        if (target.kind != FontTarget::Query || k != style - 1)
            QCOMPARE(modMain::ValueText(s.QueryStrikeThru[k]), u"0"_s);
}

void TestOptions::opensOnTheCurrentSettings()
{
    m_lib->makeStore(0, testsupport::standardPages(0));
    m_main = m_lib->openWindow();
    // A reference to the live state, changed after the window is up but before the dialog opens,
    // because the dialog takes its working copy on opening.
    modMain::SettingsRecord& s = m_lib->state().Settings;
    s.NoteHeight = u"30"_s;
    s.NumIndexItems = u"1"_s;
    s.BackColor = u"65535"_s; // yellow
    s.MainColor = u"128"_s;
    s.MainFontName = u"DejaVu Serif"_s;
    // Colours are stored with blue in the high byte and red in the low one. 16744448 is 0xFF8000,
    // so blue 255, green 128, red 0, which is the QColor(0, 128, 255) expected of the note sample
    // below.
    s.NoteBackColor = u"16744448"_s; // not the default blue, which follows the desktop
    s.NoteColor = u"255"_s;
    s.NoteItalic = -1;
    s.IndexFontName = u"DejaVu Sans Mono"_s;
    s.IndexFontSize = u"14"_s;
    s.IndexItalic = -1;
    // Each word gets its own font name and colour so that a mix-up between styles cannot pass.
    // Bold goes to odd k, which are the even styles 2, 4 and 6 when counted from 1.
    for (int k = 0; k < modMain::QueryWordCount; ++k) {
        s.QueryFont[k] = u"Font %1"_s.arg(k + 1);
        s.QueryColor[k] = QString::number(k + 1);
        s.QueryBold[k] = k % 2 ? u"-1"_s : u"0"_s;
    }

    QVERIFY(!m_lib->state().OptionsOpen());
    frmOptions* d = openOptions();
    QVERIFY(d);
    QVERIFY(m_lib->state().OptionsOpen());
    QVERIFY(d->isVisible());
    QCOMPARE(d->windowTitle(), u"Options"_s);
    QCOMPARE(d->tabOptions()->tabText(d->tabOptions()->currentIndex()), u"Search Text"_s);
    // The working copy has to match in every field, not just in those that have a control, since
    // "Ok" hands the settings back.
    QCOMPARE(settingsText(d->WorkingSettings), settingsText(m_lib->state().Settings));

    QCOMPARE(d->sldHeight()->value(), 30);
    QCOMPARE(d->lblIndex()->text(), u"1"_s);
    QCOMPARE(d->scrIndex()->value(), 1);

    const QTextDocument* doc = d->txtPreview()->document();
    QCOMPARE(d->txtPreview()->text(), options::PreviewText());
    QCOMPARE(d->txtPreview()->palette().color(QPalette::Base), QColor(255, 255, 0));
    QCOMPARE(formatAt(doc, 0).foreground().color(), QColor(128, 0, 0));
    QCOMPARE(formatAt(doc, 0).fontFamilies().toStringList(), QStringList{u"DejaVu Serif"_s});
    for (int k = 1; k <= 7; ++k) {
        // This local name hides modMain::at inside the loop, so the enum helper cannot be called
        // here.
        const int at = previewPosition(k);
        const QTextCharFormat f = formatAt(doc, at);
        // Style k was stored as the number k, which is a red of k with no green or blue, so
        // neighbouring styles differ by a single step of red.
        QCOMPARE(f.foreground().color(), Twips::colorFromBgr(k));
        QCOMPARE(f.fontFamilies().toStringList(), QStringList{u"Font %1"_s.arg(k)});
        QCOMPARE(f.fontWeight() >= QFont::Bold, k % 2 == 0);
        // the word ends where its style does
        QCOMPARE(
            formatAt(doc, at + int(options::PreviewWords()[std::size_t(k - 1)].size())).foreground().color(),
            QColor(128, 0, 0));
        // The button wears the face it sets. Only the family is compared, and QFont returns the
        // name it was asked for, so "Font 3" need not be installed.
        QCOMPARE(d->cmdFontStyle(k)->font().family(), u"Font %1"_s.arg(k));
    }
    // Button 0 belongs to the main text, not to the first search style, so it must not have picked
    // up that style's face.
    QVERIFY(d->cmdFontStyle(0)->font().family() != u"Font 1"_s);

    QCOMPARE(d->txtNote()->toPlainText(), u"Your study note text."_s);
    QCOMPARE(d->txtNote()->palette().color(QPalette::Base), QColor(0, 128, 255));
    QCOMPARE(d->txtNote()->palette().color(QPalette::Text), QColor(255, 0, 0));
    QVERIFY(d->txtNote()->font().italic());

    QCOMPARE(d->lblIndexFont()->text(), u"Example Text"_s);
    QCOMPARE(d->lblIndexFont()->font().family(), u"DejaVu Sans Mono"_s);
    QCOMPARE(d->lblIndexFont()->font().pointSizeF(), 14.0);
    QVERIFY(d->lblIndexFont()->font().italic());

    // Opened again while open: the same dialog comes to the front.
    viewer::controls(*m_main).mnuTool(at(modMain::ToolItem::Options))->trigger();
    QCOMPARE(frmOptions::instance(), d);
}

void TestOptions::controlsNamed()
{
    frmOptions* d = openOptions();
    QVERIFY(d);
    const QStringList tabs = {u"Main Text"_s, u"Search Text"_s, u"Study Notes"_s, u"General"_s};
    QCOMPARE(d->tabOptions()->count(), 4);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(d->tabOptions()->tabText(i), tabs[i]);

    // The object name stays a plain C string because QVERIFY2 prints it as the message when a
    // widget is not found.
    struct Named {
        const char* object;
        QString accessible;
    };
    // The numbering differs between the groups. cmdFontStyle_0 is the main text and 1 to 7 are the
    // search styles, while the search colours run from 0 to 6 with captions 1 to 7. Search style 3
    // is thus cmdFontStyle_3 together with cmdQueryColor_2.
    const QList<Named> named = {
        {"cmdFontStyle_0", u"Text Style"_s},
        {"cmdFontStyle_3", u"Text Style 3"_s},
        {"cmdFontStyle_7", u"Text Style 7"_s},
        {"cmdQueryColor_0", u"Text Color 1"_s},
        {"cmdQueryColor_6", u"Text Color 7"_s},
        {"cmdcolor_0", u"Text Color"_s},
        {"cmdcolor_1", u"Background Color"_s},
        {"cmdNote_0", u"Text Style"_s},
        {"cmdNote_1", u"Text Color"_s},
        {"cmdNote_2", u"Background Color"_s},
        {"cmdIndex", u"Font"_s},
        {"cdmOption_0", u"Ok"_s},
        {"cdmOption_1", u"Cancel"_s},
        {"sldHeight", u"Study note height"_s},
        {"scrIndex", u"Max Number of Pages to Index"_s},
    };
    for (const Named& n : named) {
        auto* w = d->findChild<QWidget*>(QString::fromLatin1(n.object));
        QVERIFY2(w, n.object);
        QCOMPARE(w->accessibleName(), n.accessible);
        // Only push buttons carry a caption to compare. The ampersand that marks the shortcut
        // letter is part of text() and has to go first.
        if (auto* b = qobject_cast<QPushButton*>(w))
            QCOMPARE(QString(b->text()).remove(u'&'), n.accessible); // the caption with its letter
    }
    QCOMPARE(d->famExample()->title(), u"Preview"_s);
    QVERIFY(d->cdmOption(frmOptions::Ok)->isDefault());
    QCOMPARE(d->sldHeight()->minimum(), 5);
    QCOMPARE(d->sldHeight()->maximum(), 90);
    QCOMPARE(d->sldHeight()->pageStep(), 5);
    QCOMPARE(d->scrIndex()->minimum(), 1);
    QCOMPARE(d->scrIndex()->maximum(), 100);
    QCOMPARE(d->scrIndex()->pageStep(), 5);
    // Alignment also holds a vertical flag, so it is masked down to the horizontal bit before
    // comparing.
    QCOMPARE(d->lblIndex()->alignment() & Qt::AlignRight, Qt::AlignRight);
    // No label hides what it shows behind another name.
    for (QLabel* l : d->findChildren<QLabel*>())
        QVERIFY(l->accessibleName().isEmpty() || l->accessibleName() == l->text());
}

void TestOptions::styleThreeEffects_data()
{
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<bool>("strike");
    // Each effect comes alone first, so that two swapped fields cannot hide behind each other as
    // they would in the row with all four. The last row checks that effects are written as off
    // too.
    QTest::newRow("bold") << true << false << false << false;
    QTest::newRow("italic") << false << true << false << false;
    QTest::newRow("underline") << false << false << true << false;
    QTest::newRow("strike-through") << false << false << false << true;
    QTest::newRow("all four") << true << true << true << true;
    QTest::newRow("none") << false << false << false << false;
}

void TestOptions::styleThreeEffects()
{
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(bool, strike);
    const Effects chosen{bold, italic, underline, strike};

    frmOptions* d = openOptions();
    QVERIFY(d);
    const QTextDocument* doc = d->txtPreview()->document();
    // The formats on both sides of style 3 are kept whole, so a style that runs past its word or
    // lands on the wrong one shows as a change.
    const QTextCharFormat twoBefore = formatAt(doc, previewPosition(2));
    const QTextCharFormat fourBefore = formatAt(doc, previewPosition(4));

    Dialogs::clearAsked();
    // The chooser opens and takes its answer during the click, so the answer must already be
    // waiting. Font and colour of style 3 come through two separate buttons here, the second being
    // index 2 because the colours count from 0.
    Dialogs::queueAnswer(QVariant::fromValue(chosenFont(u"DejaVu Sans"_s, 17, chosen)));
    d->cmdFontStyle(3)->click();
    Dialogs::queueAnswer(QVariant::fromValue(QColor(10, 20, 30)));
    d->cmdQueryColor(2)->click();
    QCOMPARE(Dialogs::asked().size(), 2);
    QCOMPARE(Dialogs::asked()[0].kind, u"font"_s);
    QCOMPARE(Dialogs::asked()[0].text, u"MS Sans Serif"_s); // preset from the style's own face
    QCOMPARE(Dialogs::asked()[1].kind, u"color"_s);

    const QTextCharFormat three = formatAt(doc, previewPosition(3));
    const Effects shown = effectsOf(three);
    QCOMPARE(shown.bold, bold);
    QCOMPARE(shown.italic, italic);
    QCOMPARE(shown.underline, underline);
    QCOMPARE(shown.strike, strike);
    QCOMPARE(three.fontPointSize(), 17.0);
    QCOMPARE(three.fontFamilies().toStringList(), QStringList{u"DejaVu Sans"_s});
    QCOMPARE(three.foreground().color(), QColor(10, 20, 30));
    QCOMPARE(d->cmdFontStyle(3)->font().family(), u"DejaVu Sans"_s);
    // the neighbours keep their own styles
    QCOMPARE(formatAt(doc, previewPosition(2)), twoBefore);
    QCOMPARE(formatAt(doc, previewPosition(4)), fourBefore);
    // nothing has reached the settings yet
    QCOMPARE(modMain::ValueText(m_lib->state().Settings.QueryStrikeThru[2]), u"0"_s);
    QCOMPARE(m_lib->state().Settings.QueryFont[2], u"MS Sans Serif"_s);

    // Found-page mode with the third query word on the page, then "Ok".
    m_lib->state().SetFoundMode(true);
    m_lib->state().setSearchWord(2, u"page"_s);
    // Taken before the click, since the dialog may be gone once events are processed. The open
    // flag clears straight away, while the object itself goes only when QTRY_VERIFY lets the event
    // loop run.
    QPointer<frmOptions> guard(d);
    d->cdmOption(frmOptions::Ok)->click();
    QVERIFY(!m_lib->state().OptionsOpen());
    QTRY_VERIFY(guard.isNull());

    const platform::RichTextView* view = viewer::controls(*m_main).txtholytext(0);
    const int at = int(view->text().indexOf(u"page"_s));
    // This says more than that the word was found: the match must not sit at position 0, because
    // that character stands for the unmatched text in the strike-through check below.
    QVERIFY(at > 0);
    const QTextCharFormat hit = formatAt(view->document(), at);
    const Effects inMain = effectsOf(hit);
    QCOMPARE(inMain.bold, bold);
    QCOMPARE(inMain.italic, italic);
    QCOMPARE(inMain.underline, underline);
    QCOMPARE(inMain.strike, strike);
    QCOMPARE(hit.foreground().color(), QColor(10, 20, 30));
    QCOMPARE(hit.fontPointSize(), 17.0);
    // the text around the match keeps the main style
    QCOMPARE(effectsOf(formatAt(view->document(), 0)).strike, false);
    QCOMPARE(modMain::ValueIsTrue(m_lib->state().Settings.QueryStrikeThru[2]), strike);
}

void TestOptions::cancelChangesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel button") << u"cancel"_s;
    QTest::newRow("Esc") << u"esc"_s;
    QTest::newRow("close box") << u"close"_s;
}

void TestOptions::cancelChangesNothing()
{
    QFETCH(QString, how);
    frmOptions* d = openOptions();
    QVERIFY(d);
    m_lib->state().SetFoundMode(true);
    m_lib->state().setSearchWord(0, u"page"_s);
    // Colours the match before the snapshots are taken, so hitBefore holds the search style and
    // not plain text. Otherwise the comparison after cancelling would miss a change to the match.
    m_main->ColorText();
    const QStringList before = settingsText(m_lib->state().Settings);
    const platform::RichTextView* view = viewer::controls(*m_main).txtholytext(0);
    const int hitAt = int(view->text().indexOf(u"page"_s));
    const QTextCharFormat plainBefore = formatAt(view->document(), 0);
    const QTextCharFormat hitBefore = formatAt(view->document(), hitAt);
    const QColor backBefore = view->palette().color(QPalette::Base);
    const int viewHeight = view->height();

    // The edits are spread so that each snapshot has something to lose: main font, page
    // background, the style of the word on the page, note height and index count.
    Dialogs::queueAnswer(QVariant::fromValue(chosenFont(u"DejaVu Sans"_s, 30, {true, true, true, true})));
    d->cmdFontStyle(0)->click();
    Dialogs::queueAnswer(QVariant::fromValue(QColor(1, 2, 3)));
    d->cmdcolor(1)->click();
    Dialogs::queueAnswer(QVariant::fromValue(chosenFont(u"DejaVu Sans"_s, 30, {true, true, true, true})));
    d->cmdFontStyle(1)->click();
    d->sldHeight()->setValue(10);
    d->scrIndex()->setValue(99);
    // Proves that the edits did arrive in the working copy. Without it the equal settings at the
    // end could simply mean that the buttons did nothing.
    QVERIFY(settingsText(d->WorkingSettings) != before);

    QPointer<frmOptions> guard(d);
    if (how == u"cancel"_s)
        d->cdmOption(frmOptions::Cancel)->click();
    else if (how == u"esc"_s)
        QTest::keyClick(d, Qt::Key_Escape);
    else
        d->close();
    QVERIFY(!m_lib->state().OptionsOpen());
    QTRY_VERIFY(guard.isNull());

    QCOMPARE(settingsText(m_lib->state().Settings), before);
    QCOMPARE(formatAt(view->document(), 0), plainBefore);
    QCOMPARE(formatAt(view->document(), hitAt), hitBefore);
    QCOMPARE(view->palette().color(QPalette::Base), backBefore);
    QCOMPARE(view->height(), viewHeight);

    // The next opening shows the old values again.
    d = openOptions();
    QVERIFY(d);
    // The controls are compared through the same reading functions that the dialog's ranges
    // follow, so a stored value outside those ranges would still match what the control shows.
    QCOMPARE(d->sldHeight()->value(), options::SliderValue(m_lib->state().Settings.NoteHeight));
    QCOMPARE(d->lblIndex()->text(),
             QString::number(options::IndexCountValue(m_lib->state().Settings.NumIndexItems)));
    QCOMPARE(settingsText(d->WorkingSettings), before);
}

void TestOptions::colourButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("style");
    QTest::newRow("main text") << u"cmdcolor_0"_s << int(ColorTarget::Main) << 0;
    QTest::newRow("background") << u"cmdcolor_1"_s << int(ColorTarget::Back) << 0;
    QTest::newRow("search style 1") << u"cmdQueryColor_0"_s << int(ColorTarget::Query) << 1;
    QTest::newRow("search style 7") << u"cmdQueryColor_6"_s << int(ColorTarget::Query) << 7;
    QTest::newRow("note text") << u"cmdNote_1"_s << int(ColorTarget::Note) << 0;
    QTest::newRow("note background") << u"cmdNote_2"_s << int(ColorTarget::NoteBack) << 0;
}

void TestOptions::colourButtons()
{
    QFETCH(QString, button);
    QFETCH(int, kind);
    QFETCH(int, style);
    // The button's name and the target it should change come from the data row separately, so a
    // button wired to another colour is caught by ColorOf().
    const ColorTarget target{ColorTarget::Kind(kind), style};
    m_lib->makeStore(0, testsupport::standardPages(0));
    m_main = m_lib->openWindow();
    // A colour that is neither black nor the chooser's answer below.
    for (modMain::Value* v : {&m_lib->state().Settings.MainColor, &m_lib->state().Settings.BackColor,
                              &m_lib->state().Settings.NoteColor, &m_lib->state().Settings.NoteBackColor})
        *v = u"4227200"_s;
    // 4227200 is 0x408080 with blue in the high byte: blue 64, green 128, red 128. The chooser
    // must therefore report QColor(128, 128, 64) as its starting colour.
    for (modMain::Value& v : m_lib->state().Settings.QueryColor)
        v = u"4227200"_s;
    frmOptions* d = openOptions();
    QVERIFY(d);
    auto* b = d->findChild<QPushButton*>(button);
    QVERIFY(b);

    // Cancelled: nothing changes; the chooser started from the current colour.
    Dialogs::clearAsked();
    // An empty QVariant is the queue's way of saying that the chooser was cancelled. It differs
    // from a valid black, which is stored as 0 and must be taken over in the second half of the
    // test.
    Dialogs::queueAnswer(QVariant());
    b->click();
    QCOMPARE(Dialogs::asked().size(), 1);
    QCOMPARE(Dialogs::asked()[0].kind, u"color"_s);
    QCOMPARE(Dialogs::asked()[0].text, QColor(128, 128, 64).name());
    QCOMPARE(options::ColorOf(d->WorkingSettings, target), qint64(4227200));

    // Black is a colour like any other.
    Dialogs::queueAnswer(QVariant::fromValue(QColor(0, 0, 0)));
    b->click();
    QCOMPARE(options::ColorOf(d->WorkingSettings, target), qint64(0));

    // And it shows in the preview.
    const QTextDocument* doc = d->txtPreview()->document();
    // Each target shows in a different place: text colours in the character format of the preview,
    // or in the palette's Text role for the note, and backgrounds in the palette's Base role.
    switch (target.kind) {
    case ColorTarget::Main:
        QCOMPARE(formatAt(doc, 0).foreground().color(), QColor(Qt::black));
        break;
    case ColorTarget::Back:
        QCOMPARE(d->txtPreview()->palette().color(QPalette::Base), QColor(Qt::black));
        break;
    case ColorTarget::Query:
        QCOMPARE(formatAt(doc, previewPosition(style)).foreground().color(), QColor(Qt::black));
        break;
    case ColorTarget::Note:
        QCOMPARE(d->txtNote()->palette().color(QPalette::Text), QColor(Qt::black));
        break;
    case ColorTarget::NoteBack:
        QCOMPARE(d->txtNote()->palette().color(QPalette::Base), QColor(Qt::black));
        break;
    }

    d->cdmOption(frmOptions::Ok)->click();
    QCOMPARE(options::ColorOf(m_lib->state().Settings, target), qint64(0));
}

void TestOptions::fontChooserCarriesTheColour_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("cancel");
    // There is no index row because the record holds no index colour. A row added here needs a
    // font that has a colour target, since the result of FontColorTarget() is dereferenced without
    // a check.
    QTest::newRow("main text") << int(FontTarget::Main) << 0 << false;
    QTest::newRow("search style 3") << int(FontTarget::Query) << 3 << false;
    QTest::newRow("study note") << int(FontTarget::Note) << 0 << false;
    QTest::newRow("search style 3, cancelled") << int(FontTarget::Query) << 3 << true;
}

void TestOptions::fontChooserCarriesTheColour()
{
    QFETCH(int, kind);
    QFETCH(int, style);
    QFETCH(bool, cancel);
    frmOptions* d = openOptions();
    QVERIFY(d);
    const FontTarget target{FontTarget::Kind(kind), style};
    const options::ColorTarget color = *options::FontColorTarget(target);
    // With blue in the high byte, 0x102030 is blue 0x10, green 0x20, red 0x30. The three bytes
    // differ, so a swap of red and blue shows in the preset colour checked below.
    options::StoreColor(d->WorkingSettings, color, 0x102030); // BGR
    const modMain::SettingsRecord before = d->WorkingSettings;

    Dialogs::clearAsked();
    if (cancel)
        Dialogs::queueAnswer(QVariant());
    else
        Dialogs::queueAnswer(QVariantList{QVariant::fromValue(chosenFont(u"DejaVu Sans"_s, 14, {})),
                                          QVariant::fromValue(QColor(200, 100, 50))});
    // Main text and search styles share one row of buttons, with the main text at index 0. The
    // note has its own button.
    QPushButton* button = target.kind == FontTarget::Main    ? d->cmdFontStyle(0)
                          : target.kind == FontTarget::Query ? d->cmdFontStyle(style)
                                                             : d->cmdNote(0);
    button->click();
    // A single question was asked, so the new colour came out of the font chooser itself and not
    // from a colour chooser opened after it.
    QCOMPARE(Dialogs::asked().size(), 1);
    QCOMPARE(Dialogs::asked()[0].kind, u"font"_s);
    QCOMPARE(Dialogs::asked()[0].color, QColor(0x30, 0x20, 0x10)); // preset with the current colour

    if (cancel) {
        // A cancelled chooser has to leave both halves alone, the colour and the font.
        QCOMPARE(options::ColorOf(d->WorkingSettings, color), options::ColorOf(before, color));
        QCOMPARE(options::ChooserFont(d->WorkingSettings, target), options::ChooserFont(before, target));
        return;
    }
    // The answer QColor(200, 100, 50) goes back to the stored order, with blue 50 in the high byte
    // and red 200 in the low one.
    QCOMPARE(options::ColorOf(d->WorkingSettings, color), qint64(50 << 16 | 100 << 8 | 200));
    if (target.kind == FontTarget::Query)
        QCOMPARE(formatAt(d->txtPreview()->document(), previewPosition(style)).foreground().color(),
                 QColor(200, 100, 50));
}

void TestOptions::sliderMovesTheBoundary()
{
    frmOptions* d = openOptions();
    QVERIFY(d);
    // Ties together the slider, the stored height and the geometry on screen, with the frame of
    // 5175 and sample top of 240 used in the layout test. At 20 per cent the preview is 1035 high,
    // the note starts at 1325 and is 3800 high. These are converted to pixels before comparing.
    const auto check = [d](int percent) {
        QCOMPARE(d->sldHeight()->value(), percent);
        QCOMPARE(modMain::ValueNumber(d->WorkingSettings.NoteHeight), double(percent));
        const options::PreviewLayout l = options::LayoutPreview(5175, 240, percent);
        QCOMPARE(d->txtPreview()->height(), Twips::toPixelsY(l.previewHeight));
        QCOMPARE(d->txtNote()->y(), Twips::toPixelsY(l.noteTop));
        QCOMPARE(d->txtNote()->height(), Twips::toPixelsY(l.noteHeight));
    };
    check(73);
    d->sldHeight()->setValue(20);
    check(20);
    // From the keyboard, where no thumb is dragged: the slider keeps its new place too.
    d->sldHeight()->setFocus();
    QTest::keyClick(d->sldHeight(), Qt::Key_PageDown);
    const int moved = d->sldHeight()->value();
    // One page step is 5, so from 20 the key gives 15 or 25. Both are accepted because the
    // direction depends on how the slider is set up; what matters is that it moved and that
    // everything followed.
    QVERIFY(moved == 15 || moved == 25);
    check(moved);
    // Dragging the thumb stores as it goes.
    d->sldHeight()->setSliderDown(true);
    // Moves the thumb while it is held, which is a different path from setValue() and the
    // keyboard.
    d->sldHeight()->setSliderPosition(88);
    d->sldHeight()->setSliderDown(false);
    check(88);
    // At 88 per cent the preview is 4554 high and the note 5125 - 4844 = 281, well under a tenth
    // of it.
    QVERIFY(d->txtNote()->height() < d->txtPreview()->height() / 10);
}

void TestOptions::indexCountAndIndexFont()
{
    frmOptions* d = openOptions();
    QVERIFY(d);
    d->scrIndex()->setValue(37);
    QCOMPARE(d->lblIndex()->text(), u"37"_s);
    QCOMPARE(modMain::ValueNumber(d->WorkingSettings.NumIndexItems), 37.0);
    QCOMPARE(d->helpText(), u"Sets how many pages will be indexed when index is chosen"_s);
    // One page step of 5 takes 37 to 42, and the label has to follow this route as it does
    // setValue().
    d->scrIndex()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(d->lblIndex()->text(), u"42"_s);

    // The strike-through in this answer is not checked afterwards, as the record has no such field
    // for the index.
    Dialogs::queueAnswer(QVariant::fromValue(chosenFont(u"DejaVu Serif"_s, 9, {true, false, true, true})));
    d->cmdIndex()->click();
    const QFont f = d->lblIndexFont()->font();
    QCOMPARE(f.family(), u"DejaVu Serif"_s);
    QCOMPARE(f.pointSizeF(), 9.0);
    QVERIFY(f.bold() && f.underline() && !f.italic());
    // The flags have to be exactly -1 and 0, the stored form, so a plain 1 for true would fail
    // here.
    QCOMPARE(d->WorkingSettings.IndexBold, qint16(-1));
    QCOMPARE(d->WorkingSettings.IndexItalic, qint16(0));

    d->cdmOption(frmOptions::Ok)->click();
    QCOMPARE(modMain::ValueNumber(m_lib->state().Settings.NumIndexItems), 42.0);
    QCOMPARE(m_lib->state().Settings.IndexFontName, u"DejaVu Serif"_s);
    QCOMPARE(modMain::ValueNumber(m_lib->state().Settings.IndexFontSize), 9.0);
}

void TestOptions::helpLines_data()
{
    // The lines are compared letter for letter with what the dialog shows. All search style
    // buttons share one line, and so do the two colour buttons of the note.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("line");
    QTest::newRow("main text style") << u"cmdFontStyle_0"_s << u"Change search font settings"_s;
    QTest::newRow("search style 5") << u"cmdFontStyle_5"_s << u"Change search font settings"_s;
    QTest::newRow("search colour 2") << u"cmdQueryColor_1"_s << u"Change search font color settings"_s;
    QTest::newRow("main colour") << u"cmdcolor_0"_s << u"Change main font color settings"_s;
    QTest::newRow("background") << u"cmdcolor_1"_s << u"Change main font background color settings"_s;
    QTest::newRow("note style") << u"cmdNote_0"_s << u"Change study note font settings"_s;
    QTest::newRow("note colour") << u"cmdNote_1"_s << u"Change studt note font color settings"_s;
    QTest::newRow("note background") << u"cmdNote_2"_s << u"Change studt note font color settings"_s;
    QTest::newRow("index font") << u"cmdIndex"_s << u"Changes index font settings"_s;
    QTest::newRow("slider") << u"sldHeight"_s << u"Sets height of study note"_s;
    QTest::newRow("note sample") << u"txtNote"_s << u"An example of how the study note text will look"_s;
}

void TestOptions::helpLines()
{
    QFETCH(QString, control);
    QFETCH(QString, line);
    frmOptions* d = openOptions();
    QVERIFY(d);
    auto* w = d->findChild<QWidget*>(control);
    QVERIFY(w);
    // Sent straight to the control, so the test does not depend on where the real pointer is. The
    // help line has to be set by the time sendEvent() returns.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(w, &enter);
    QCOMPARE(d->helpText(), line);

    // The main text sample gives its line when pressed, not when passed over.
    QCoreApplication::sendEvent(d->txtPreview(), &enter);
    QCOMPARE(d->helpText(), line);
    // The press goes to the viewport because that child receives the mouse input of a scrolling
    // text view, not the view itself.
    QTest::mousePress(d->txtPreview()->viewport(), Qt::LeftButton);
    QCOMPARE(d->helpText(), u"An example of how the main text will look"_s);

    // "Text Style" on the main tab says what it opens as it opens it.
    Dialogs::queueAnswer(QVariant());
    d->cmdFontStyle(0)->click();
    QCOMPARE(d->helpText(), u"Change main font settings"_s);
}

void TestOptions::previewTextBad()
{
    frmOptions* d = openOptions();
    QVERIFY(d);
    Dialogs::clearAsked();
    // Replaces the sample after opening and runs the set-up again by hand, as the regular preview
    // text holds all seven words and cannot reach this branch.
    d->txtPreview()->setText(u"Search text one and two, no more."_s);
    d->initialize();
    const auto shown = messages();
    // One message for each missing word: the text has "one" and "two", so five of the seven are
    // reported and the set-up goes on after each.
    QCOMPARE(shown.size(), 5); // three .. seven
    for (const Dialogs::Asked& a : shown) {
        QCOMPARE(a.text, u"preview text bad"_s);
        QCOMPARE(a.buttons, Dialogs::Buttons::Ok);
        QCOMPARE(a.icon, Dialogs::Icon::None);
    }
    // The words that were there got their styles all the same, and the rest ran on.
    QVERIFY(d->txtPreview()->isVisible());
    // (style one in its colour as the page draws it: the default red, readable on the page)
    const modMain::SettingsRecord& s = d->WorkingSettings;
    // Position 12 is the first letter of "one", since "Search text " takes up 0 to 11. The
    // expected colour is computed against the page background, because the colour drawn can differ
    // from the stored one.
    QCOMPARE(formatAt(d->txtPreview()->document(), 12).foreground().color(),
             modMain::SearchWordColor(s, 0, modMain::PageBackColor(s, QApplication::palette())));
}

void TestOptions::okRelaysTheMainWindow()
{
    m_lib->makeStore(0, testsupport::standardPages(0));
    m_main = m_lib->openWindow();
    // The note has to be visible for the page to give up room to it; the share measured below is
    // that of the two together.
    viewer::controls(*m_main).cmdMain(at(modMain::MainButton::StudyNote))->click(); // notes shown
    const platform::RichTextView* view = viewer::controls(*m_main).txtholytext(0);
    // The page view's share of the room under the tab strip, in per cent.
    const auto share = [this, view] {
        // Measured afresh on each call, so the same lambda serves before and after "Ok". The
        // tolerance of 1.5 points in the checks absorbs rounding to whole pixels.
        const int room = viewer::controls(*m_main).tabMain()->height() - Twips::toPixelsY(720);
        return 100.0 * view->height() / room;
    };
    QVERIFY2(std::abs(share() - 73) < 1.5, qPrintable(QString::number(share())));

    // "Ok" without a change still restyles: a stray look on the page goes.
    platform::RichTextView* page = viewer::controls(*m_main).txtholytext(0);
    // Puts a format on the first five characters that no setting asks for. The settings are not
    // touched, so only a full restyle on "Ok" can remove it.
    QTextCharFormat stray;
    stray.setFontStrikeOut(true);
    stray.setFontWeight(QFont::Bold);
    page->styleRange(0, 5, stray);
    frmOptions* d = openOptions();
    QVERIFY(d);
    d->cdmOption(frmOptions::Ok)->click();
    QVERIFY(formatAt(page->document(), 0).fontWeight() < QFont::Bold);

    d = openOptions();
    QVERIFY(d);
    // Moves only the dialog's own preview. The page keeps its 73 per cent until "Ok" and then goes
    // to 30.
    d->sldHeight()->setValue(30);
    QVERIFY2(std::abs(share() - 73) < 1.5, qPrintable(QString::number(share()))); // not before "Ok"
    d->cdmOption(frmOptions::Ok)->click();
    QVERIFY2(std::abs(share() - 30) < 1.5, qPrintable(QString::number(share())));
    // The note must start at or below the bottom edge of the page view, with one pixel allowed for
    // rounding.
    QVERIFY(viewer::controls(*m_main).txtNote(0)->y() >= view->y() + view->height() - 1);
}

void TestOptions::reopenedAtOnceStaysOpen()
{
    // Qt deletes a closed dialog later; the old one going must not clear the new one's flag.
    frmOptions* d = openOptions();
    QVERIFY(d);
    // Watches the first dialog to its end. No events are processed between the click on "Ok" and
    // the second opening, so both dialogs exist at once for a while.
    QPointer<frmOptions> old(d);
    d->cdmOption(frmOptions::Ok)->click();
    QVERIFY(!m_lib->state().OptionsOpen());
    frmOptions* again = openOptions();
    QVERIFY(again && again != d);
    QVERIFY(m_lib->state().OptionsOpen());
    // Lets the event loop delete the first dialog. The checks after it are the point of the test:
    // the open flag and instance() must still belong to the second one, so the first may clear
    // them only while they are its own.
    QTRY_VERIFY(old.isNull());
    QVERIFY(m_lib->state().OptionsOpen());
    QCOMPARE(frmOptions::instance(), again);
}

// Supplies main() with the application object that the widgets need. The moc include below it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestOptions)
#include "tst_options.moc"
