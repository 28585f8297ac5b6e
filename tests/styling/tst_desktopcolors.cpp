// SPDX-License-Identifier: GPL-2.0-or-later
// The colours the page, the note and the search words are drawn in, in a light and a dark desktop
// palette: every default follows the desktop and is readable on the page it is drawn on (WCAG AA,
// a contrast of 4.5:1), and a colour the reader chose is drawn as chosen.

#include "DesktopColors.h"
#include "RichTextView.h"
#include "TestSupport.h"
#include "TextStyling.h"
#include "Twips.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTextBlock>
#include <memory>

using modMain::QueryWordCount;
using modMain::SettingsRecord;
using platform::RichTextView;
using namespace Qt::StringLiterals;

namespace {

// Fusion's own light palette, and a dark one as dark desktop themes give.
QPalette lightPalette()
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(u"Fusion"_s));
    return fusion->standardPalette();
}

QPalette darkPalette()
{
    return testsupport::darkPalette();
}

// The settings a new reader starts with, as the settings file gives them: text.
SettingsRecord defaultSettings()
{
    SettingsRecord s;
    s.MainFontSize = u"12"_s;
    s.MainColor = QString::number(modMain::DefaultMainColor);
    s.BackColor = QString::number(modMain::DefaultBackColor);
    s.NoteFontSize = u"12"_s;
    s.NoteColor = QString::number(modMain::DefaultNoteColor);
    s.NoteBackColor = QString::number(modMain::DefaultNoteBackColor);
    for (int k = 0; k < QueryWordCount; ++k) {
        s.QueryFontSize[k] = u"12"_s;
        s.QueryColor[k] = QString::number(modMain::DefaultQueryColor[k]);
        s.QueryBold[k] = s.QueryItalic[k] = s.QueryUnderline[k] = s.QueryStrikeThru[k] = u"0"_s;
    }
    return s;
}

QTextCharFormat formatAt(const RichTextView& v, int pos)
{
    const QTextBlock block = v.document()->findBlock(pos);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (pos >= f.position() && pos < f.position() + f.length())
            return f.charFormat();
    }
    return block.charFormat();
}

// The seven words on one page, each in its own style.
const QString Words[QueryWordCount] = {u"alpha"_s, u"beta"_s,  u"gamma"_s, u"delta"_s,
                                       u"omega"_s, u"sigma"_s, u"kappa"_s};

struct Drawn {
    QColor page, text, note, noteText;
    QColor word[QueryWordCount];
};

Drawn draw(const SettingsRecord& s)
{
    RichTextView v;
    QStringList line;
    for (const QString& w : Words)
        line << w;
    v.setText(u"page "_s + line.join(u' '));
    viewer::ApplyMainStyle(v, s);
    viewer::HighlightSearchWords(v, Words, s);
    Drawn d;
    d.page = v.palette().color(QPalette::Base);
    d.text = formatAt(v, 1).foreground().color();
    for (int k = 0; k < QueryWordCount; ++k)
        d.word[k] = formatAt(v, int(v.text().indexOf(Words[k])) + 1).foreground().color();
    QPlainTextEdit note;
    viewer::ApplyNoteStyle(note, s);
    d.note = note.palette().color(QPalette::Base);
    d.noteText = note.palette().color(QPalette::Text);
    return d;
}

} // namespace

class TestDesktopColors : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { QApplication::setPalette(m_start); }

    void contrast_data();
    void contrast();
    void followsTheDesktop_data();
    void followsTheDesktop();
    void chosenColoursAreDrawnAsChosen();
    void readableOn_data();
    void readableOn();

private:
    QPalette m_start = QApplication::palette();
};

// The table: in each palette, each of the seven search styles and the page's and the note's text
// against the page (or note) it is drawn on.
void TestDesktopColors::contrast_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("what"); // 0..6 the search styles, 7 the page's text, 8 the note's
    for (const bool dark : {false, true}) {
        const char* palette = dark ? "dark" : "light";
        for (int k = 0; k < QueryWordCount; ++k)
            QTest::addRow("%s: search style %d", palette, k + 1) << dark << k;
        QTest::addRow("%s: the page's text", palette) << dark << 7;
        QTest::addRow("%s: the note's text", palette) << dark << 8;
    }
}

void TestDesktopColors::contrast()
{
    QFETCH(bool, dark);
    QFETCH(int, what);
    QApplication::setPalette(dark ? darkPalette() : lightPalette());
    const Drawn d = draw(defaultSettings());
    const QColor fore = what < QueryWordCount ? d.word[what] : what == 7 ? d.text : d.noteText;
    const QColor back = what == 8 ? d.note : d.page;
    const double ratio = modMain::ContrastRatio(fore, back);
    QVERIFY2(ratio >= 4.5,
             qPrintable(u"%1 on %2: %3:1"_s.arg(fore.name(), back.name()).arg(ratio, 0, 'f', 2)));
    // A search word stands out from the text around it.
    if (what < QueryWordCount)
        QVERIFY2(fore != d.text, qPrintable(fore.name()));
    // Each style keeps the hue the system gave it (grey stays grey).
    if (what < QueryWordCount) {
        const QColor given = platform::Twips::colorFromBgr(modMain::DefaultQueryColor[what]);
        QCOMPARE(fore.hslHue(), given.hslHue());
    }
}

void TestDesktopColors::followsTheDesktop_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// The page and the note take the desktop's colours: a dark desktop gets a dark page.
void TestDesktopColors::followsTheDesktop()
{
    QFETCH(bool, dark);
    const QPalette desktop = dark ? darkPalette() : lightPalette();
    QApplication::setPalette(desktop);
    const Drawn d = draw(defaultSettings());
    QCOMPARE(d.page, desktop.color(QPalette::Base));
    QCOMPARE(d.text, desktop.color(QPalette::Text));
    QCOMPARE(d.note, desktop.color(QPalette::AlternateBase));
    QCOMPARE(d.noteText, desktop.color(QPalette::Text));
    QCOMPARE(d.page.lightness() < 128, dark);
    // The seven styles stay apart from one another.
    for (int a = 0; a < QueryWordCount; ++a)
        for (int b = a + 1; b < QueryWordCount; ++b)
            QVERIFY2(d.word[a] != d.word[b], qPrintable(u"%1 and %2"_s.arg(a + 1).arg(b + 1)));
}

void TestDesktopColors::chosenColoursAreDrawnAsChosen()
{
    QApplication::setPalette(darkPalette());
    SettingsRecord s = defaultSettings();
    // Chosen in the options dialog (a number there), even where hard to read.
    s.BackColor = 0xC0C0C0 + 1;
    s.MainColor = 0x000001;
    s.NoteBackColor = 0x00FF00;
    s.NoteColor = 0x00FE00;
    s.QueryColor[0] = 0xC0C0C0;
    const Drawn d = draw(s);
    QCOMPARE(d.page, platform::Twips::colorFromBgr(0xC0C0C1));
    QCOMPARE(d.text, platform::Twips::colorFromBgr(1));
    QCOMPARE(d.note, platform::Twips::colorFromBgr(0x00FF00));
    QCOMPARE(d.noteText, platform::Twips::colorFromBgr(0x00FE00));
    QCOMPARE(d.word[0], platform::Twips::colorFromBgr(0xC0C0C0));
    // A default style on the page the reader chose is readable on that page.
    QVERIFY(modMain::ContrastRatio(d.word[1], d.page) >= 4.5);
}

void TestDesktopColors::readableOn_data()
{
    QTest::addColumn<QColor>("wanted");
    QTest::addColumn<QColor>("background");
    QTest::newRow("already readable") << QColor(0, 0, 0) << QColor(255, 255, 255);
    QTest::newRow("yellow on white") << QColor(255, 255, 0) << QColor(255, 255, 255);
    QTest::newRow("blue on black") << QColor(0, 0, 255) << QColor(0, 0, 0);
    QTest::newRow("grey on grey") << QColor(128, 128, 128) << QColor(120, 120, 120);
    QTest::newRow("white on the middle grey") << QColor(255, 255, 255) << QColor(118, 118, 118);
}

void TestDesktopColors::readableOn()
{
    QFETCH(QColor, wanted);
    QFETCH(QColor, background);
    const QColor c = modMain::ReadableOn(wanted, background);
    QVERIFY2(
        modMain::ContrastRatio(c, background) >= 4.5,
        qPrintable(
            u"%1 on %2: %3"_s.arg(c.name(), background.name()).arg(modMain::ContrastRatio(c, background))));
    if (modMain::ContrastRatio(wanted, background) >= 4.5)
        QCOMPARE(c, wanted);
}

QTEST_MAIN(TestDesktopColors)
#include "tst_desktopcolors.moc"
