/*
 * Checks how a SettingsRecord becomes the fonts and colours found in a RichTextView page or a
 * QPlainTextEdit note. Each test starts from storedSettings(), changes the cells it is about, puts
 * text in a widget of its own, applies the styles and reads the character formats back. Where a
 * test uses both, the main style goes on before the search-word highlights, because applying it
 * wipes them. The stored settings give each search word a size and colour of its own, so
 * styleMap() can write a page's styles as a string to compare. Other tests watch what styling must
 * leave alone: focus, visibility, selection, and the layout of a huge page beyond the part on
 * screen.
 */
#include "DesktopColors.h"
#include "RichTextView.h"
#include "TextStyling.h"
#include "Twips.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QVBoxLayout>

using modMain::QueryWordCount;
using modMain::SettingsRecord;
using platform::RichTextView;
using namespace Qt::StringLiterals;

namespace {

// Finds the paragraph that holds the position, then walks its runs of equal format until one
// covers it. Positions count from the start of the document, for the fragments too, so nothing has
// to be made relative to the paragraph.
QTextCharFormat formatAt(const RichTextView& v, int pos)
{
    const QTextBlock block = v.document()->findBlock(pos);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        // The end is exclusive: a run at 4 with length 3 covers 4, 5 and 6, and position 7 belongs
        // to the next one.
        if (pos >= f.position() && pos < f.position() + f.length())
            return f.charFormat();
    }
    // Reached where no run covers the position, as at the break that ends a paragraph or in an
    // empty one.
    return block.charFormat();
}

// Must equal the MainFontSize text in storedSettings(), since styleMap() knows the main style by
// it.
constexpr double MainSize = 12;
// Gives 20 to 26 for the seven words, clear of the main size of 12, so that size alone already
// tells the styles apart.
double wordSize(int k)
{
    return 20 + k;
}
// Adds one to each of the three bytes per word: 0x102030, 0x112131 and so on up to 0x162636. No
// byte overflows into its neighbour, so no two words share a colour.
qint64 wordColor(int k)
{
    return 0x102030 + 0x010101 * k;
}

// Settings as they are read at start: every value cell holds text. Each search-word style
// has its own size and colour, so a character tells which style it has.
SettingsRecord storedSettings()
{
    SettingsRecord s;
    s.MainFontName = u"MS Sans Serif"_s;
    s.MainFontSize = u"12"_s;
    s.MainColor = u"0"_s;
    // 12632256 is 0xC0C0C0, the default grey. With the default text colour 0 it makes the page
    // follow the desktop palette, as mainStyleValueForms() checks.
    s.BackColor = u"12632256"_s;
    s.NoteFontName = u"MS Sans Serif"_s;
    s.NoteFontSize = u"12"_s;
    s.NoteColor = u"16767215"_s;
    s.NoteBackColor = u"16711680"_s;
    s.NoteBold = -1;
    for (int k = 0; k < QueryWordCount; ++k) {
        // Neighbouring words differ in typeface as well: even ones get MS Sans Serif, odd ones
        // Courier New.
        s.QueryFont[k] = k % 2 ? u"Courier New"_s : u"MS Sans Serif"_s;
        s.QueryFontSize[k] = QString::number(wordSize(k));
        s.QueryColor[k] = QString::number(wordColor(k));
        s.QueryBold[k] = u"-1"_s;
        s.QueryItalic[k] = u"0"_s;
        s.QueryUnderline[k] = u"-1"_s;
        s.QueryStrikeThru[k] = u"0"_s;
    }
    return s;
}

// One character per position: '.' for the main style, k for search-word style k.
QString styleMap(const RichTextView& v, int from = 0, int count = -1)
{
    QString map;
    // A negative count means up to the end of the text. A count that runs past the end is cut
    // there, so the map can be shorter than asked for.
    const int to = count < 0 ? v.textLength() : std::min(from + count, v.textLength());
    for (int pos = from; pos < to; ++pos) {
        const QTextCharFormat f = formatAt(v, pos);
        // Stays in the map when size and colour together fit no known style, so a half-applied
        // style shows up as a mismatch.
        QChar c = u'?';
        // The stored main colour is the default, which is drawn in the desktop's text colour, so
        // the dots depend on a desktop palette whose text is pure black.
        if (f.fontPointSize() == MainSize && f.foreground().color() == QColor(0, 0, 0))
            c = u'.';
        // Both size and colour must fit. The colour goes through colorFromBgr() because settings
        // keep red in the lowest byte: 0x102030 is red 48, green 32, blue 16.
        for (int k = 0; k < QueryWordCount; ++k)
            if (f.fontPointSize() == wordSize(k) &&
                f.foreground().color() == platform::Twips::colorFromBgr(wordColor(k)))
                c = QChar(u'0' + k);
        map += c;
    }
    return map;
}

// Wraps the array because a function cannot return a plain one. Callers pass the member w straight
// on from the temporary, which lives until the end of that call's statement.
struct Words {
    QString w[QueryWordCount];
};

// Slots without a list entry keep an empty string, and entries beyond QueryWordCount are dropped.
Words wordsOf(const QStringList& list)
{
    Words words;
    for (int k = 0; k < QueryWordCount && k < list.size(); ++k)
        words.w[k] = list[k];
    return words;
}

// Records whether the view was hidden and shown again.
class VisibilityLog : public QObject
{
public:
    QList<QEvent::Type> events;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Hide || e->type() == QEvent::Show)
            events << e->type();
        // False lets the event go on to the view, so that watching does not change what happens.
        return false;
    }
};

// Characters of the paragraphs that have been laid out into lines.
int laidOutCharacters(const RichTextView& v)
{
    // A paragraph that has not been laid out has no lines yet. Whole paragraphs are counted, each
    // with its closing break, so the sum is a little above the visible characters.
    int count = 0;
    for (QTextBlock b = v.document()->begin(); b.isValid(); b = b.next())
        if (b.layout() && b.layout()->lineCount() > 0)
            count += b.length();
    return count;
}

} // namespace

// Qt Test runs a slot ending in _data before the test of the same name and then calls that test
// once per row. The column names given there must match those fetched with QFETCH, in type too.
class TestTextStyling : public QObject
{
    Q_OBJECT
private slots:
    void highlights_data();
    void highlights();
    void styleFlagForms_data();
    void styleFlagForms();
    void colourAndSizeForms_data();
    void colourAndSizeForms();
    void allWordsEmptyChangesNothing();
    void hiddenViewStaysHidden();
    void visibleViewKeepsItsFocus();
    void caretRestsAtTheLastMatch();
    void hugePageHighlightedAsFarAsShown();
    void pageBeyond32767IsHighlightedToItsEnd();
    void mainStyleResetsHighlightsAndKeepsStrikeThrough();
    void mainStyleValueForms_data();
    void mainStyleValueForms();
    void nextPageTakesTheMainStyle();
    void noteStyle_data();
    void noteStyle();
};

// In the expected maps a digit is the index of the word whose style the character has, and a dot
// is the main style.
void TestTextStyling::highlights_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Lord: any letter case, inside longer words")
        << u"lord LORD lordship Lor"_s << QStringList{u"Lord"_s} << u"0000.0000.0000........"_s;
    // The search goes on after the end of a match, not one character further. In "xaaaa" it finds
    // 1-2 and then 3-4; in "xaaa" only one "a" is left after 1-2, so the last character stays in
    // the main style.
    QTest::newRow("aa in xaaaa: two occurrences, 1-2 and 3-4")
        << u"xaaaa"_s << QStringList{u"aa"_s} << u".0000"_s;
    QTest::newRow("aa in xaaa: no overlapping second match")
        << u"xaaa"_s << QStringList{u"aa"_s} << u".00."_s;
    QTest::newRow("word at the first character") << u"God is"_s << QStringList{u"god"_s} << u"000..."_s;
    QTest::newRow("word at the last character") << u"the end"_s << QStringList{u"END"_s} << u"....000"_s;
    // Words are applied in index order and a later one overwrites an earlier one. Word 0 first
    // styles 0-2 and 4-6, then word 1 takes 4-10 whole. With the two swapped, "god" comes second
    // and cuts its three characters out of "goddess".
    QTest::newRow("god 0, goddess 1: goddess wholly in style 1")
        << u"god goddess"_s << QStringList{u"god"_s, u"goddess"_s} << u"000.1111111"_s;
    QTest::newRow("goddess 0, god 1: god wins its characters")
        << u"god goddess"_s << QStringList{u"goddess"_s, u"god"_s} << u"111.1110000"_s;
    // The blanks belong to the match, which covers positions 1-6. The "lord" in "lordship" has no
    // blank behind it and is left alone.
    QTest::newRow("blanks around a word are matched as stored")
        << u"a lord lordship"_s << QStringList{u" lord "_s} << u".000000........"_s;
    // An empty slot does not shift the ones after it: "is" in slot 3 is drawn in style 3, not 0.
    QTest::newRow("empty words skipped, later ones applied")
        << u"this is it"_s << QStringList{QString(), QString(), QString(), u"is"_s} << u"..33.33..."_s;
    QTest::newRow("word not on the page") << u"peace"_s << QStringList{u"war"_s} << u"....."_s;
    QTest::newRow("seventh word, the find text")
        << u"a b c"_s << QStringList{u"a"_s, {}, {}, {}, {}, {}, u"c"_s} << u"0...6"_s;
}

void TestTextStyling::highlights()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QFETCH(QString, expected);

    const SettingsRecord s = storedSettings();
    RichTextView v;
    v.setText(text);
    // Needed first: it gives the text the main style that the dots in the map stand for, and after
    // the highlight it would remove the digits again.
    viewer::ApplyMainStyle(v, s);
    viewer::HighlightSearchWords(v, wordsOf(words).w, s);
    QCOMPARE(styleMap(v), expected);
    // Styling may change formats only, never the characters.
    QCOMPARE(v.text(), text);
}

// A flag cell can hold text from the settings file, or a bool or number set while running. The
// rows pin down that these forms agree on what is on and what is off.
void TestTextStyling::styleFlagForms_data()
{
    QTest::addColumn<int>("attribute"); // 0 bold, 1 italic, 2 underline, 3 strike-through
    QTest::addColumn<QVariant>("flag");
    QTest::addColumn<bool>("on");

    QTest::newRow("bold \"-1\" as read at start") << 0 << QVariant(u"-1"_s) << true;
    QTest::newRow("bold true from the options dialog") << 0 << QVariant(true) << true;
    QTest::newRow("bold \"0\" as read") << 0 << QVariant(u"0"_s) << false;
    QTest::newRow("bold false from the options dialog") << 0 << QVariant(false) << false;
    QTest::newRow("bold any non-zero number as text") << 0 << QVariant(u"1"_s) << true;
    QTest::newRow("bold number -1") << 0 << QVariant(-1) << true;
    // Text counts by its numeric value, so "yes" is off. QVariant::toBool() would call it true,
    // and so cannot simply take the place of that reading.
    QTest::newRow("bold text that is no number") << 0 << QVariant(u"yes"_s) << false;
    QTest::newRow("italic \"-1\"") << 1 << QVariant(u"-1"_s) << true;
    QTest::newRow("italic false") << 1 << QVariant(false) << false;
    QTest::newRow("underline true") << 2 << QVariant(true) << true;
    QTest::newRow("underline \"0\"") << 2 << QVariant(u"0"_s) << false;
    QTest::newRow("strike-through \"-1\"") << 3 << QVariant(u"-1"_s) << true;
    QTest::newRow("strike-through true") << 3 << QVariant(true) << true;
    QTest::newRow("strike-through false") << 3 << QVariant(false) << false;
}

void TestTextStyling::styleFlagForms()
{
    QFETCH(int, attribute);
    QFETCH(QVariant, flag);
    QFETCH(bool, on);

    SettingsRecord s = storedSettings();
    // A slot in the middle, with the other words left empty, shows that the flags are taken from
    // the word's own index.
    const int k = 2;
    // Start from the opposite, so that a flag that is not applied shows.
    s.QueryBold[k] = s.QueryItalic[k] = s.QueryUnderline[k] = s.QueryStrikeThru[k] = QVariant(!on);
    // Gives the one attribute under test its real value; the other three keep the opposite and are
    // not checked.
    switch (attribute) {
    case 0:
        s.QueryBold[k] = flag;
        break;
    case 1:
        s.QueryItalic[k] = flag;
        break;
    case 2:
        s.QueryUnderline[k] = flag;
        break;
    default:
        s.QueryStrikeThru[k] = flag;
        break;
    }
    RichTextView v;
    v.setText(u"in the light"_s);
    viewer::ApplyMainStyle(v, s);
    Words words;
    words.w[k] = u"light"_s;
    viewer::HighlightSearchWords(v, words.w, s);

    // "light" covers positions 7 to 11, so 8 lies inside the match and 3, in "the", outside.
    const QTextCharFormat f = formatAt(v, 8);
    const bool got = attribute == 0   ? f.fontWeight() == QFont::Bold
                     : attribute == 1 ? f.fontItalic()
                     : attribute == 2 ? f.fontUnderline()
                                      : f.fontStrikeOut();
    QCOMPARE(got, on);
    QVERIFY(formatAt(v, 3).fontWeight() != QFont::Bold); // outside the match: main style
}

// Colours are numbers with red in the lowest byte: 16711680 is 0xFF0000 and so blue, 65280 is
// green, 65535 is red plus green, yellow. An invalid QColor() marks a row whose exact colour
// depends on the page.
void TestTextStyling::colourAndSizeForms_data()
{
    QTest::addColumn<QVariant>("color");
    QTest::addColumn<QVariant>("size");
    QTest::addColumn<QColor>("wantColor");
    QTest::addColumn<double>("wantSize");

    // The default red follows the page: red still, readable on it (no colour here).
    QTest::newRow("text as read") << QVariant(u"255"_s) << QVariant(u"13"_s) << QColor() << 13.0;
    QTest::newRow("numbers from the options dialog")
        << QVariant(16711680) << QVariant(18) << QColor(0, 0, 255) << 18.0;
    QTest::newRow("fractional size") << QVariant(65280.0) << QVariant(10.5) << QColor(0, 255, 0) << 10.5;
    // Blanks around a number and a tail after it are ignored: "14 pt" gives 14.
    QTest::newRow("text with a tail")
        << QVariant(u" 65535 "_s) << QVariant(u"14 pt"_s) << QColor(255, 255, 0) << 14.0;
    // A size Qt cannot show keeps the main size; no number gives black.
    QTest::newRow("no number") << QVariant(u"red"_s) << QVariant(u"big"_s) << QColor(0, 0, 0) << MainSize;
}

void TestTextStyling::colourAndSizeForms()
{
    QFETCH(QVariant, color);
    QFETCH(QVariant, size);
    QFETCH(QColor, wantColor);
    QFETCH(double, wantSize);

    SettingsRecord s = storedSettings();
    s.QueryColor[0] = color;
    s.QueryFontSize[0] = size;
    RichTextView v;
    v.setText(u"word"_s);
    viewer::ApplyMainStyle(v, s);
    viewer::HighlightSearchWords(v, wordsOf({u"word"_s}).w, s);
    const QColor drawn = formatAt(v, 0).foreground().color();
    if (wantColor.isValid()) {
        QCOMPARE(drawn, wantColor);
    } else {
        // Hue 0 is red, while black, white and grey have hue -1, so a colour made readable by
        // losing its red would fail here.
        QCOMPARE(drawn.hslHue(), 0);
        QVERIFY(modMain::ContrastRatio(drawn, v.palette().color(QPalette::Base)) >= 4.5);
    }
    QCOMPARE(formatAt(v, 0).fontPointSize(), wantSize);
}

void TestTextStyling::allWordsEmptyChangesNothing()
{
    const SettingsRecord s = storedSettings();
    RichTextView v;
    v.setText(u"Seek and ye shall find"_s);
    viewer::ApplyMainStyle(v, s);
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    v.setSelStart(5);
    v.setSelLength(3);
    // A copy of each character's format, to compare one by one after a highlight that has nothing
    // to find.
    QList<QTextCharFormat> before;
    for (int pos = 0; pos < v.textLength(); ++pos)
        before << formatAt(v, pos);

    // Installed once the view is on screen, so the Show event of v.show() is not in the log.
    VisibilityLog log;
    v.installEventFilter(&log);
    QVERIFY(v.hasFocus());
    viewer::HighlightSearchWords(v, Words().w, s);

    // The page the reader is on is restyled in place: hiding it would send its focus away.
    QCOMPARE(log.events, QList<QEvent::Type>{});
    QVERIFY(v.isVisible());
    for (int pos = 0; pos < v.textLength(); ++pos)
        QVERIFY(formatAt(v, pos) == before[pos]);
    QCOMPARE(v.selStart(), 5);
    QCOMPARE(v.selLength(), 3);
}

void TestTextStyling::hiddenViewStaysHidden()
{
    const SettingsRecord s = storedSettings();
    QWidget window;
    auto* v = new RichTextView(&window);
    v->setText(u"hidden tab text"_s);
    // Qt shows a window's children along with it except those hidden explicitly, so this must come
    // before window.show().
    v->hide(); // the page view of a tab that is not current
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    VisibilityLog log;
    v->installEventFilter(&log);

    viewer::HighlightSearchWords(*v, wordsOf({u"tab"_s}).w, s);
    // isHidden() tells whether the view itself was hidden, whatever the state of its window.
    QVERIFY(v->isHidden());
    QVERIFY(!log.events.contains(QEvent::Show));
    // Position 7 is the "t" of "tab": a view that is not on screen is highlighted all the same.
    QCOMPARE(formatAt(*v, 7).fontPointSize(), wordSize(0));
}

void TestTextStyling::visibleViewKeepsItsFocus()
{
    const SettingsRecord s = storedSettings();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* v = new RichTextView(&window);
    layout->addWidget(v);
    // A second widget that can take the focus. If the view were hidden even for a moment, the
    // focus would move on to this one and not come back by itself.
    layout->addWidget(new QLineEdit(&window));
    v->setText(u"light and light"_s);
    window.show();
    // hasFocus() is true only in the active window, so being exposed is not enough here.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    v->setFocus();
    QVERIFY(v->hasFocus());

    viewer::HighlightSearchWords(*v, wordsOf({u"light"_s}).w, s);
    QVERIFY(v->isVisible());
    QVERIFY(v->hasFocus());
}

void TestTextStyling::caretRestsAtTheLastMatch()
{
    const SettingsRecord s = storedSettings();
    RichTextView v;
    v.setText(u"one two one two three"_s);
    v.setSelStart(0);
    v.setSelLength(3);
    // The last word with a match is word 1 ("two"); "zzz" finds nothing and moves nothing.
    viewer::HighlightSearchWords(v, wordsOf({u"one"_s, u"two"_s, u"zzz"_s}).w, s);
    // "one" is found at 0 and 8, "two" at 4 and 12. The caret ends up at the start of the last
    // "two", and the selection made before is gone.
    QCOMPARE(v.selStart(), 12);
    QCOMPARE(v.selLength(), 0);

    // No match at all: the selection a find made on this page survives.
    v.setSelStart(4);
    v.setSelLength(3);
    viewer::HighlightSearchWords(v, wordsOf({u"zzz"_s}).w, s);
    QCOMPARE(v.selText(), u"two"_s);
}

// A found page of megabytes on screen: the highlight lays out no more than the view shows before it
// returns, and the caret stays, where on a small page it would go to the last match far down (and
// have the page laid out up to there). Every match is highlighted in the end, words that share
// characters as on a small page, across the slices' edges too; a print or a copy far down has its
// highlights before the event loop got there; a new page drops what was left.
void TestTextStyling::hugePageHighlightedAsFarAsShown()
{
    const SettingsRecord s = storedSettings();
    QString page;
    // The line has 49 characters with "valley" at offset 41, so 20,409 lines are added and the
    // page has that many matches.
    while (page.size() < 1'000'000)
        page += u"and the word was spoken unto them in the valley,\n"_s;
    QList<int> matches;
    bool acrossAnEdge = false;
    for (qsizetype at = page.indexOf(u"valley"_s); at >= 0; at = page.indexOf(u"valley"_s, at + 1)) {
        matches << int(at);
        // Compares the slice of the match's first character with that of the position just after
        // its last one.
        acrossAnEdge =
            acrossAnEdge || (at + 6) / RichTextView::LayoutAtOnce != at / RichTextView::LayoutAtOnce;
    }
    // Guards the test data: if LayoutAtOnce or the line changes so that no match meets a slice's
    // edge, the test stops here and does not pass without having tried that case.
    QVERIFY(acrossAnEdge);

    RichTextView v;
    v.resize(400, 300);
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    v.setText(page);
    viewer::ApplyMainStyle(v, s);
    // "alle" (word 1) wins over "valley" (word 0) where they meet.
    viewer::HighlightSearchWords(v, wordsOf({u"valley"_s, u"alle"_s}).w, s);
    // The limit comes from the view's own constants and not from the page's length, so work that
    // grows with the page breaks it.
    const int bound = RichTextView::LayoutAtOnce + 2 * RichTextView::DisplayParagraph;
    QVERIFY2(laidOutCharacters(v) <= bound, qPrintable(QString::number(laidOutCharacters(v))));
    QCOMPARE(v.selStart(), 0);
    QCOMPARE(v.selLength(), 0);
    // Eight characters from the blank before the word to the comma after it: "v" and "y" keep
    // style 0, and "alle" between them has style 1.
    QCOMPARE(styleMap(v, matches[0] - 1, 8), u".011110."_s);

    // Selects the last match with one character on either side, far below what has been styled so
    // far. The document to print must have the highlights there although no event has been
    // processed since.
    const int last = matches.last();
    QTextCursor far(v.document());
    far.setPosition(last - 1);
    far.setPosition(last + 7, QTextCursor::KeepAnchor);
    v.setTextCursor(far);
    const std::unique_ptr<QTextDocument> printed = v.documentToPrint();
    QTextCursor c(printed.get());
    c.setPosition(2);
    QCOMPARE(c.charFormat().fontPointSize(), wordSize(0)); // the format before position 2: "v"
    c.setPosition(4);
    QCOMPARE(c.charFormat().fontPointSize(), wordSize(1));

    // At the end of the page, the slices above it wait: the text in view does not move down.
    v.setSelStart(last);
    // Runs the event loop long enough for waiting slices to be styled if they were not held back.
    // Some must still be pending afterwards, and the caret must still be in view.
    QTest::qWait(300);
    QVERIFY(v.layersPending());
    QVERIFY(v.viewport()->rect().contains(v.cursorRect().center()));
    QCOMPARE(styleMap(v, last - 1, 8), u".011110."_s);
    // Back at the top, the rest is styled down the page.
    v.setSelStart(0);
    // The remaining slices are styled from the event loop, which this macro keeps running while it
    // waits, for 30 seconds at most.
    QTRY_VERIFY_WITH_TIMEOUT(!v.layersPending(), 30000);
    for (int at : matches)
        QCOMPARE(styleMap(v, at - 1, 8), u".011110."_s);
    // Nothing styled beyond the matches.
    qsizetype styled[2] = {};
    // Adds up the lengths of the runs by font size over the whole document, which also catches
    // styled characters outside the places checked above.
    for (QTextBlock b = v.document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            for (int k = 0; k < 2; ++k)
                if (it.fragment().charFormat().fontPointSize() == wordSize(k))
                    styled[k] += it.fragment().length();
    // Each "valley" leaves two characters in style 0 and gives four to style 1.
    QCOMPARE(styled[0], 2 * matches.size());
    QCOMPARE(styled[1], 4 * matches.size());

    // Highlighted as far as shown, then a new page: nothing of the old highlight reaches it.
    viewer::ApplyMainStyle(v, s);
    viewer::HighlightSearchWords(v, wordsOf({u"valley"_s}).w, s);
    QVERIFY(v.layersPending());
    // Setting the text must drop the pending slices at once. They were worked out for the old
    // page, and with the same text on the new one a leftover would land right on a match.
    v.setText(page);
    QVERIFY(!v.layersPending());
    // Gives a slice that was not dropped the chance to run before the last match is looked at.
    QTest::qWait(100);
    QCOMPARE(formatAt(v, last).fontPointSize(), MainSize);
}

void TestTextStyling::pageBeyond32767IsHighlightedToItsEnd()
{
    const SettingsRecord s = storedSettings();
    // Each replacement swaps four characters for four, so the page stays 40,000 long and the
    // positions below hold.
    QString page(40000, u'x');
    page.replace(100, 4, u"Lord"_s);
    page.replace(32765, 4, u"LORD"_s); // across the last position a 16-bit count can hold
    page.replace(39996, 4, u"lord"_s); // the page's last characters
    RichTextView v;
    v.setText(page);
    viewer::ApplyMainStyle(v, s);
    viewer::HighlightSearchWords(v, wordsOf({u"lord"_s}).w, s);
    for (int start : {100, 32765, 39996})
        for (int pos = start; pos < start + 4; ++pos)
            QCOMPARE(formatAt(v, pos).fontPointSize(), wordSize(0));
    // The characters just before the second and third match keep the main size, so the matches
    // start exactly where they should and are not shifted.
    QCOMPARE(formatAt(v, 32764).fontPointSize(), MainSize);
    QCOMPARE(formatAt(v, 39995).fontPointSize(), MainSize);
}

void TestTextStyling::mainStyleResetsHighlightsAndKeepsStrikeThrough()
{
    SettingsRecord s = storedSettings();
    s.QueryStrikeThru[1] = u"-1"_s;
    s.QueryItalic[0] = true;
    RichTextView v;
    v.setText(u"The Lord is my shepherd"_s);
    viewer::ApplyMainStyle(v, s);
    viewer::HighlightSearchWords(v, wordsOf({u"lord"_s, u"shep"_s}).w, s);
    v.setSelStart(0);
    v.setSelLength(2);
    v.setSelStrikeThru(true); // struck by hand, outside any highlight
    QList<bool> struck;
    for (int pos = 0; pos < v.textLength(); ++pos)
        struck << formatAt(v, pos).fontStrikeOut();
    // Two characters struck by hand plus four from word 1. Word 0 has italic but no
    // strike-through, so "Lord" adds none.
    QCOMPARE(struck.count(true), 6); // "Th" and "shep"

    s.MainFontName = u"MS Sans Serif"_s;
    s.MainFontSize = 14.5;
    s.MainColor = 255;
    s.MainBold = -1;
    s.MainItalic = -1;
    s.MainUnderline = 0;
    s.BackColor = 65280;
    viewer::ApplyMainStyle(v, s);

    // 65280 is green and 255 is red. Neither is a default, so both are drawn as given, whatever
    // the desktop palette.
    QCOMPARE(v.palette().color(QPalette::Base), QColor(0, 255, 0));
    for (int pos = 0; pos < v.textLength(); ++pos) {
        const QTextCharFormat f = formatAt(v, pos);
        QCOMPARE(f.foreground().color(), QColor(255, 0, 0));
        QCOMPARE(f.fontFamilies().toStringList(), QStringList{u"MS Sans Serif"_s});
        QCOMPARE(f.fontPointSize(), 14.5);
        QCOMPARE(f.fontWeight(), int(QFont::Bold));
        QVERIFY(f.fontItalic());
        QVERIFY(!f.fontUnderline());
        // The one attribute the main style does not set: each character keeps what it had, whether
        // struck by hand or by a highlight.
        QCOMPARE(f.fontStrikeOut(), struck[pos]);
    }
    // Whatever face stands in for a missing one, size and attributes reach the font drawn.
    const QFontInfo drawn(formatAt(v, 5).font());
    // Looks at the font Qt really picked, whose size can be slightly off the one asked for, hence
    // the tolerance.
    QVERIFY(std::abs(drawn.pointSizeF() - 14.5) < 0.5);
    QVERIFY(drawn.bold());
    QVERIFY(drawn.italic());
    // The two characters selected before are no longer selected; the caret is back at the start.
    QCOMPARE(v.selStart(), 0);
    QCOMPARE(v.selLength(), 0);
}

void TestTextStyling::mainStyleValueForms_data()
{
    QTest::addColumn<QVariant>("size");
    QTest::addColumn<QVariant>("color");
    QTest::addColumn<QVariant>("back");
    QTest::addColumn<double>("wantSize");
    QTest::addColumn<QColor>("wantColor");
    QTest::addColumn<QColor>("wantBack");

    // The defaults, black on grey, are the desktop's text and page (no colour here).
    QTest::newRow("text as read") << QVariant(u"12"_s) << QVariant(u"0"_s) << QVariant(u"12632256"_s) << 12.0
                                  << QColor() << QColor();
    QTest::newRow("numbers from the options dialog")
        << QVariant(16) << QVariant(8421504) << QVariant(16777215) << 16.0 << QColor(128, 128, 128)
        << QColor(255, 255, 255);
    // A background of 0 is not the default grey, so it is a chosen black, while a text colour of 0
    // in the first row is the default and follows the desktop.
    QTest::newRow("fractional size as text") << QVariant(u"9.5"_s) << QVariant(16711680.0) << QVariant(0)
                                             << 9.5 << QColor(0, 0, 255) << QColor(0, 0, 0);
}

void TestTextStyling::mainStyleValueForms()
{
    QFETCH(QVariant, size);
    QFETCH(QVariant, color);
    QFETCH(QVariant, back);
    QFETCH(double, wantSize);
    QFETCH(QColor, wantColor);
    QFETCH(QColor, wantBack);

    SettingsRecord s = storedSettings();
    s.MainFontSize = size;
    s.MainColor = color;
    s.BackColor = back;
    RichTextView v;
    v.setText(u"page"_s);
    viewer::ApplyMainStyle(v, s);
    QCOMPARE(formatAt(v, 2).fontPointSize(), wantSize);
    // The colours are read from the Active group by name, so the comparison does not hang on the
    // palette's current group.
    const QPalette desktop = QApplication::palette();
    QCOMPARE(formatAt(v, 2).foreground().color(),
             wantColor.isValid() ? wantColor : desktop.color(QPalette::Active, QPalette::Text));
    QCOMPARE(v.palette().color(QPalette::Base),
             wantBack.isValid() ? wantBack : desktop.color(QPalette::Active, QPalette::Base));
}

void TestTextStyling::nextPageTakesTheMainStyle()
{
    const SettingsRecord s = storedSettings();
    RichTextView v;
    v.setText(u"Lord of lords"_s);
    viewer::ApplyMainStyle(v, s);
    viewer::HighlightSearchWords(v, wordsOf({u"lord"_s}).w, s);
    // The page starts with a highlighted character, so a new text that took over the format at the
    // first position would come out in style 0.
    QCOMPARE(styleMap(v), u"0000....0000."_s);

    v.setText(u"Lord, the next page"_s); // the page store moved
    // Neither style function is called again: setText() alone must bring the main style back, for
    // all 19 characters and although "Lord" is on this page too.
    QCOMPARE(styleMap(v), QString(19, u'.'));
}

void TestTextStyling::noteStyle_data()
{
    QTest::addColumn<QVariant>("size");
    QTest::addColumn<QVariant>("color");
    QTest::addColumn<QVariant>("back");
    QTest::addColumn<int>("flags"); // 1 bold, 2 italic, 4 underline
    QTest::addColumn<double>("wantSize");
    QTest::addColumn<QColor>("wantColor");
    QTest::addColumn<QColor>("wantBack");

    // The defaults, lavender on blue, are the desktop's text and its other base (no colour here).
    QTest::newRow("defaults as read") << QVariant(u"12"_s) << QVariant(u"16767215"_s)
                                      << QVariant(u"16711680"_s) << 1 << 12.0 << QColor() << QColor();
    // Flags 6 is 2 + 4: italic and underline on, bold off. The first row has 1, so between them
    // the two rows see each attribute both on and off.
    QTest::newRow("numbers, italic and underlined") << QVariant(15.5) << QVariant(255) << QVariant(65535) << 6
                                                    << 15.5 << QColor(255, 0, 0) << QColor(255, 255, 0);
}

void TestTextStyling::noteStyle()
{
    QFETCH(QVariant, size);
    QFETCH(QVariant, color);
    QFETCH(QVariant, back);
    QFETCH(int, flags);
    QFETCH(double, wantSize);
    QFETCH(QColor, wantColor);
    QFETCH(QColor, wantBack);

    SettingsRecord s = storedSettings();
    s.NoteFontSize = size;
    s.NoteColor = color;
    s.NoteBackColor = back;
    // Turns each bit into the form the settings use, -1 for on and 0 for off.
    s.NoteBold = (flags & 1) ? -1 : 0;
    s.NoteItalic = (flags & 2) ? -1 : 0;
    s.NoteUnderline = (flags & 4) ? -1 : 0;
    QPlainTextEdit note;
    note.setPlainText(u"My study note"_s);
    // Start from the opposite attributes, so that each one is seen to be set.
    QFont start = note.font();
    start.setBold(!(flags & 1));
    start.setItalic(!(flags & 2));
    start.setUnderline(!(flags & 4));
    note.setFont(start);

    viewer::ApplyNoteStyle(note, s);
    const QPalette desktop = QApplication::palette();
    QCOMPARE(note.palette().color(QPalette::Text),
             wantColor.isValid() ? wantColor : desktop.color(QPalette::Active, QPalette::Text));
    QCOMPARE(note.palette().color(QPalette::Base),
             wantBack.isValid() ? wantBack : desktop.color(QPalette::Active, QPalette::AlternateBase));
    // The note is plain text with one font throughout, so the document's default font is what its
    // characters are drawn in.
    const QFont f = note.document()->defaultFont();
    QCOMPARE(f.families().value(0), u"MS Sans Serif"_s);
    QCOMPARE(f.pointSizeF(), wantSize);
    QCOMPARE(f.bold(), bool(flags & 1));
    QCOMPARE(f.italic(), bool(flags & 2));
    QCOMPARE(f.underline(), bool(flags & 4));
    QVERIFY(std::abs(QFontInfo(f).pointSizeF() - wantSize) < 0.5);
}

// Supplies main() with a QApplication, which the widgets and palettes need. As the class is
// declared in a .cpp file, its moc output has to be included after it.
QTEST_MAIN(TestTextStyling)
#include "tst_textstyling.moc"
