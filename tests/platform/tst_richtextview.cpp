/*
 * Tests of RichTextView, a read-only text view addressed by character positions, with colours,
 * font sizes, margins and mouse coordinates in its own units. A test typically puts a page in with
 * setText, selects by setSelStart and then setSelLength, acts on the selection, and reads the
 * result back through the view or straight from its QTextDocument. That second route matters
 * because the view may hold the page in other blocks than the text has paragraphs, while
 * positions, searches, copies and saved files must still match the text. The last two tests check
 * this on very long pages, together with how much is laid out before the event loop runs.
 */
#include "DataControl.h"
#include "RecordStore.h"
#include "RichTextView.h"
#include "StoreFixture.h"
#include "Twips.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <functional>

using platform::RichTextView;
using namespace Qt::StringLiterals;

namespace {

// The exact format of the character at pos, read from the document's fragments.
QTextCharFormat formatAt(const QTextDocument* doc, int pos)
{
    // Positions count from the start of the document, as do those of the fragments, so no
    // conversion to an offset within the block is needed.
    const QTextBlock block = doc->findBlock(pos);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (pos >= f.position() && pos < f.position() + f.length())
            return f.charFormat();
    }
    // Reached when no fragment covers pos, as at a paragraph's end: in "abcdefgh\nij" position 8
    // is the break, which belongs to the first block but to none of its fragments.
    return block.charFormat();
}

QTextCharFormat formatAt(const RichTextView& v, int pos)
{
    return formatAt(v.document(), pos);
}

// Characters of the paragraphs that have been laid out into lines.
int laidOutCharacters(const RichTextView& v)
{
    // Only looks at lines that already exist. Asking the document layout for its size here would
    // make it lay out the rest, and the count would then measure itself.
    int count = 0;
    // A block's length includes its closing separator, so once the whole page is laid out the sum
    // equals the document's characterCount().
    for (QTextBlock b = v.document()->begin(); b.isValid(); b = b.next())
        if (b.layout() && b.layout()->lineCount() > 0)
            count += b.length();
    return count;
}

using StyleOp = std::function<void(RichTextView&)>;
using StyleCheck = std::function<bool(const QTextCharFormat&)>;

} // namespace

// These let the two function types be test data columns. The macro specialises a Qt template, so
// it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(StyleOp)
Q_DECLARE_METATYPE(StyleCheck)

class TestRichTextView : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and each data row, also when a failed check has
    // returned early, so the 15 twips per pixel set by two of the tests is not carried into the
    // next one.
    void cleanup() { platform::Twips::setPerPixelForTesting(0, 0); }

    // Qt Test finds the rows for a test by its name plus _data and runs the test once per row, so
    // the two names must be changed together.
    void selection_data();
    void selection();
    void positionsCountParagraphEnds();
    void find_data();
    void find();
    void findSelectsTheMatchOnly();
    void styleOpsStyleExactlyTheSelection_data();
    void styleOpsStyleExactlyTheSelection();
    void styleOpsWithoutSelectionChangeNothing();
    void fontSizeForms_data();
    void fontSizeForms();
    void setTextReplacesTextAndStyles();
    void boundViewFollowsTheRecordCursor();
    void textFollowsEveryChange();
    void saveFileWritesPlainText();
    void saveFileFailsOnUnwritablePath_data();
    void saveFileFailsOnUnwritablePath();
    void rightMarginWrapsLines();
    void printsSelectionOrWholeText();
    void userCannotTypeButCanSelect();
    void mouseEventsReportButtonsShiftAndTwips_data();
    void mouseEventsReportButtonsShiftAndTwips();
    void backColorAndBaseFont();
    void hugeParagraphShownInParts_data();
    void hugeParagraphShownInParts();
    void hugePageLaidOutAsFarAsShown_data();
    void hugePageLaidOutAsFarAsShown();
};

void TestRichTextView::selection_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("wantStart");
    QTest::addColumn<int>("wantLength");
    QTest::addColumn<QString>("wantText");

    // text: "In the beginning" (16 characters)
    QTest::newRow("inside the text") << 3 << 3 << 3 << 3 << u"the"_s;
    QTest::newRow("from the first character") << 0 << 2 << 0 << 2 << u"In"_s;
    QTest::newRow("up to the last character") << 7 << 9 << 7 << 9 << u"beginning"_s;
    // Position 10 is the first "i" of "inning"; six characters remain of the 16, so the 50 asked
    // for becomes 6.
    QTest::newRow("length beyond the end stops there") << 10 << 50 << 10 << 6 << u"inning"_s;
    // 16 is a valid caret place, one past the last character, but nothing can be selected from
    // there.
    QTest::newRow("start beyond the end goes to the end") << 99 << 4 << 16 << 0 << QString();
    // The start is moved to 0 before the length is applied, so two characters are still selected,
    // not the part of -5 to -3 that lies in the text.
    QTest::newRow("negative start goes to the first character") << -5 << 2 << 0 << 2 << u"In"_s;
    QTest::newRow("zero length clears") << 4 << 0 << 4 << 0 << QString();
    QTest::newRow("negative length clears") << 4 << -3 << 4 << 0 << QString();
}

void TestRichTextView::selection()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(int, wantStart);
    QFETCH(int, wantLength);
    QFETCH(QString, wantText);

    RichTextView v;
    v.setText(u"In the beginning"_s);
    v.setSelStart(5);
    v.setSelLength(4); // an earlier selection that the new start must clear
    v.setSelStart(start);
    // Setting the start drops the old selection by itself. The length therefore has to be set
    // after the start; in the other order it would be lost.
    QCOMPARE(v.selLength(), 0);
    v.setSelLength(length);
    QCOMPARE(v.selStart(), wantStart);
    QCOMPARE(v.selLength(), wantLength);
    QCOMPARE(v.selText(), wantText);
}

void TestRichTextView::positionsCountParagraphEnds()
{
    RichTextView v;
    v.setText(u"ab\ncd\r\nef"_s);
    // A line break of either kind is one position, as in the text read back.
    QCOMPARE(v.text(), u"ab\ncd\nef"_s);
    // Two letters, a break, two letters, a break, two letters: 8. Counting "\r\n" as two would
    // give 9 and shift "ef" from 6 to 7.
    QCOMPARE(v.textLength(), 8);
    // Positions 1 to 6 take in both breaks, at 2 and 5, and each comes back as "\n" in the
    // selected text.
    v.setSelStart(1);
    v.setSelLength(6);
    QCOMPARE(v.selText(), u"b\ncd\ne"_s);
    QCOMPARE(v.find(u"EF"_s), 6);
    // A search text may itself contain a line break and match across two paragraphs.
    QCOMPARE(v.find(u"b\ncd"_s), 1);
}

void TestRichTextView::find_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("expected");

    const QString page = u"The LORD is my shepherd; the Lord's lordship"_s;
    // An end of -1 sets no limit. Without options "lord" matches "LORD" at 4, the first of the
    // three places on the page: 4, 29 and 36.
    QTest::newRow("letter case ignored") << page << u"lord"_s << 0 << -1 << 0 << 4;
    QTest::newRow("later match after start") << page << u"lord"_s << 5 << -1 << 0 << 29;
    QTest::newRow("match at start itself") << page << u"lord"_s << 29 << -1 << 0 << 29;
    QTest::newRow("inside a longer word") << page << u"ship"_s << 0 << -1 << 0 << 40;
    QTest::newRow("at the first character") << page << u"the"_s << 0 << -1 << 0 << 0;
    // The end is exclusive: "Lord" fills 29 to 32, so an end of 33 just admits it and the 32 of
    // the next row cuts off its last letter.
    QTest::newRow("ending exactly at end") << page << u"lord"_s << 5 << 33 << 0 << 29;
    QTest::newRow("crossing end is no match") << page << u"lord"_s << 5 << 32 << 0 << -1;
    QTest::newRow("end beyond the text") << page << u"lordship"_s << 0 << 500 << 0 << 36;
    QTest::newRow("not on the page") << page << u"lamb"_s << 0 << -1 << 0 << -1;
    // The page has 44 characters, so a start of 44 leaves nothing to search; the last "p" is at
    // 43.
    QTest::newRow("start at the length") << page << u"p"_s << 44 << -1 << 0 << -1;
    QTest::newRow("empty text never matches") << page << QString() << 0 << -1 << 0 << -1;
    QTest::newRow("blanks are part of the text") << page << u" lord"_s << 0 << -1 << 0 << 3;
    // Option 4 compares letter case, which passes over "LORD" at 4. Option 2, in the rows below,
    // asks for whole words.
    QTest::newRow("match case option") << page << u"Lord"_s << 0 << -1 << 4 << 29;
    // From 30 only the "lord" of "lordship" at 36 is left, and it is followed by a letter. In the
    // next row the apostrophe after "Lord" ends the word, so 29 counts.
    QTest::newRow("whole word option skips lordship") << page << u"lord"_s << 30 << -1 << 2 << -1;
    QTest::newRow("whole word option before an apostrophe") << page << u"lord"_s << 5 << -1 << 2 << 29;
    // In "xaaaa" the first "aa" is at 1 and ends at 3. A scan that goes on from 3 finds the second
    // pair there, not the overlapping one at 2.
    QTest::newRow("no overlap in a scan from the end of a match")
        << u"xaaaa"_s << u"aa"_s << 3 << -1 << 0 << 3;
}

void TestRichTextView::find()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, options);
    QFETCH(int, expected);

    RichTextView v;
    v.setText(text);
    QCOMPARE(v.find(what, start, end, options), expected);
}

void TestRichTextView::findSelectsTheMatchOnly()
{
    RichTextView v;
    v.setText(u"Blessed are the meek"_s);
    // Passing the text's length as the end has to work like -1, also for a match that touches the
    // last character.
    QCOMPARE(v.find(u"MEEK"_s, 0, v.textLength()), 16);
    QCOMPARE(v.selStart(), 16);
    QCOMPARE(v.selLength(), 4);
    QCOMPARE(v.selText(), u"meek"_s);

    // A miss, or a find told not to select, leaves the selection as it was.
    QCOMPARE(v.find(u"poor"_s), -1);
    QCOMPARE(v.selText(), u"meek"_s);
    QCOMPARE(v.find(u"are"_s, 0, -1, RichTextView::NoHighlight), 8);
    QCOMPARE(v.selText(), u"meek"_s);
}

void TestRichTextView::styleOpsStyleExactlyTheSelection_data()
{
    QTest::addColumn<StyleOp>("op");
    QTest::addColumn<StyleCheck>("styled");

    // 16711680 is 0xFF0000. Blue is in the highest byte and red in the lowest, so this is pure
    // blue; read as RGB it would be red.
    QTest::newRow("colour, BGR") << StyleOp([](RichTextView& v) {
        v.setSelColor(16711680);
    }) << StyleCheck([](const QTextCharFormat& f) { return f.foreground().color() == QColor(0, 0, 255); });
    QTest::newRow("font name") << StyleOp([](RichTextView& v) {
        v.setSelFontName(u"Times New Roman"_s);
    }) << StyleCheck([](const QTextCharFormat& f) {
        // The whole family list is compared, so a name added to an older list instead of replacing
        // it would fail.
        return f.fontFamilies().toStringList() == QStringList{u"Times New Roman"_s};
    });
    QTest::newRow("font size") << StyleOp([](RichTextView& v) {
        v.setSelFontSize(17.5);
    }) << StyleCheck([](const QTextCharFormat& f) { return f.fontPointSize() == 17.5; });
    QTest::newRow("bold") << StyleOp([](RichTextView& v) {
        v.setSelBold(true);
    }) << StyleCheck([](const QTextCharFormat& f) { return f.fontWeight() == QFont::Bold; });
    QTest::newRow("italic") << StyleOp([](RichTextView& v) { v.setSelItalic(true); })
                            << StyleCheck([](const QTextCharFormat& f) { return f.fontItalic(); });
    QTest::newRow("underline") << StyleOp([](RichTextView& v) { v.setSelUnderline(true); })
                               << StyleCheck([](const QTextCharFormat& f) { return f.fontUnderline(); });
    QTest::newRow("strike-through") << StyleOp([](RichTextView& v) { v.setSelStrikeThru(true); })
                                    << StyleCheck([](const QTextCharFormat& f) { return f.fontStrikeOut(); });
}

void TestRichTextView::styleOpsStyleExactlyTheSelection()
{
    QFETCH(StyleOp, op);
    QFETCH(StyleCheck, styled);

    RichTextView v;
    v.setText(u"abcdefgh\nij"_s);
    v.setSelStart(2);
    v.setSelLength(3);
    op(v);
    // Goes over all 11 positions, the paragraph break at 8 included, so a style that spills past
    // either edge of the selection is caught. The selection is "cde", positions 2 to 4.
    for (int pos = 0; pos < v.textLength(); ++pos) {
        const bool inside = pos >= 2 && pos < 5;
        QVERIFY2(styled(formatAt(v, pos)) == inside, qPrintable(u"position %1"_s.arg(pos)));
    }
    // The style calls must leave the selection in place, so that several can be applied one after
    // the other.
    QCOMPARE(v.selText(), u"cde"_s);
}

void TestRichTextView::styleOpsWithoutSelectionChangeNothing()
{
    RichTextView v;
    v.setText(u"abc"_s);
    v.setSelStart(1);
    // With only a caret there is nothing to style; neither the character before it nor the one
    // after may change.
    v.setSelBold(true);
    v.setSelColor(255);
    for (int pos = 0; pos < 3; ++pos) {
        QVERIFY(formatAt(v, pos).fontWeight() != QFont::Bold);
        // Asks whether a colour was set at all. Comparing colours would not tell, since an unset
        // brush also reports one.
        QVERIFY(!formatAt(v, pos).hasProperty(QTextFormat::ForegroundBrush));
    }
}

void TestRichTextView::fontSizeForms_data()
{
    QTest::addColumn<QVariant>("size");
    QTest::addColumn<double>("expected"); // 0: left as it was

    QTest::newRow("whole number") << QVariant(14) << 14.0;
    QTest::newRow("fractional number") << QVariant(9.5) << 9.5;
    QTest::newRow("numeric text") << QVariant(u"13"_s) << 13.0;
    QTest::newRow("text with blanks and a tail") << QVariant(u"  11.5pt"_s) << 11.5;
    QTest::newRow("text without a number") << QVariant(u"big"_s) << 0.0;
    QTest::newRow("zero") << QVariant(0) << 0.0;
    QTest::newRow("negative") << QVariant(-4) << 0.0;
}

void TestRichTextView::fontSizeForms()
{
    QFETCH(QVariant, size);
    QFETCH(double, expected);

    RichTextView v;
    v.setText(u"word"_s);
    v.setSelStart(0);
    v.setSelLength(4);
    // A known size is set first, so that a refused value shows as 20. A character without a size
    // of its own would report 0, which could not be told from a size wrongly set to zero.
    v.setSelFontSize(20);
    v.setSelFontSize(size);
    QCOMPARE(formatAt(v, 1).fontPointSize(), expected > 0 ? expected : 20.0);
}

void TestRichTextView::setTextReplacesTextAndStyles()
{
    RichTextView v;
    v.setText(u"old page text"_s);
    v.setSelStart(0);
    v.setSelLength(3);
    v.setSelColor(255);
    v.setSelStrikeThru(true);
    // Qt gives text inserted at a caret the format of the character before it, so a page put in by
    // plain insertion here would come out red and struck through.
    v.setSelStart(2); // the caret sits right after a highlighted character

    v.setText(u"a new page"_s);
    QCOMPARE(v.text(), u"a new page"_s);
    QCOMPARE(v.textLength(), 10);
    QCOMPARE(v.selStart(), 0);
    QCOMPARE(v.selLength(), 0);
    for (int pos = 0; pos < 10; ++pos) {
        QVERIFY(!formatAt(v, pos).fontStrikeOut());
        QVERIFY(!formatAt(v, pos).hasProperty(QTextFormat::ForegroundBrush));
    }

    // With a text format given, the next page takes it on every character.
    QTextCharFormat look;
    look.setFontPointSize(15);
    look.setFontItalic(true);
    // Setting the format does not replace the page; the test looks for its effect after the next
    // setText.
    v.setTextFormat(look);
    v.setText(u"third"_s);
    for (int pos = 0; pos < 5; ++pos) {
        QCOMPARE(formatAt(v, pos).fontPointSize(), 15.0);
        QVERIFY(formatAt(v, pos).fontItalic());
    }
    QCOMPARE(v.find(u"IRD"_s), 2);
}

void TestRichTextView::boundViewFollowsTheRecordCursor()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString store = testsupport::writeStore(
        dir.filePath(u"bible.db"_s), {{1, u"In the beginning"_s, {}}, {2, u"And the earth"_s, {}}}, false);

    // Declared before the view, so the control outlives it even when a failed check leaves the
    // test early.
    platform::DataControl data;
    data.setDatabaseName(store);
    data.setRecordSource(u"holytext"_s);
    data.setReadOnly(true);
    auto view = std::make_unique<RichTextView>();
    QTextCharFormat look;
    look.setFontPointSize(14);
    view->setTextFormat(look);
    RichTextView* shown = view.get();
    // The view is passed as the binding's context besides being captured. The setter holds a bare
    // pointer, so it must no longer run once the view is destroyed.
    data.bind(u"holytext"_s, shown, [shown](const QVariant& v) { shown->setText(v.toString()); });
    data.refresh();
    QCOMPARE(view->text(), u"In the beginning"_s);

    view->setSelStart(0);
    view->setSelLength(2);
    view->setSelBold(true);
    data.recordset().moveNext();
    QCOMPARE(view->text(), u"And the earth"_s);
    QCOMPARE(view->find(u"earth"_s), 8);
    // The bold put on the first record must not pass to the second, while the 14 points given
    // through setTextFormat must hold for each record shown.
    QVERIFY(formatAt(*view, 0).fontWeight() != QFont::Bold);
    QCOMPARE(formatAt(*view, 0).fontPointSize(), 14.0);

    view.reset(); // a view that is gone is no longer shown anything
    data.recordset().movePrevious();
    QVERIFY(data.recordset().hasCurrent());
}

void TestRichTextView::textFollowsEveryChange()
{
    RichTextView v;
    v.setText(u"alpha"_s);
    QCOMPARE(v.find(u"alpha"_s), 0);
    v.setSelStart(0);
    v.setSelLength(5);
    v.setSelBold(true); // a style edit keeps the text
    QCOMPARE(v.text(), u"alpha"_s);

    // Text changed behind the view's back, same length and not.
    QTextCursor c(v.document());
    // This cursor edits the document without going through the view's methods. "omega" is as long
    // as "alpha", so a comparison of lengths alone would not notice that the text has changed.
    c.setPosition(0);
    c.setPosition(5, QTextCursor::KeepAnchor);
    c.insertText(u"omega"_s);
    QCOMPARE(v.text(), u"omega"_s);
    QCOMPARE(v.find(u"alpha"_s), -1);
    v.document()->setPlainText(u"beta gamma"_s);
    QCOMPARE(v.textLength(), 10);
    QCOMPARE(v.find(u"gamma"_s), 5);
}

void TestRichTextView::saveFileWritesPlainText()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    RichTextView v;
    v.setText(u"First line \u00e9\nSecond line"_s);
    v.setSelStart(0);
    v.setSelLength(5);
    v.setSelBold(true); // styles and the selection do not reach the file

    const QString path = dir.filePath(u"page.txt"_s);
    QVERIFY(v.saveFile(path, 1));
    QFile f(path);
    // Opened without the Text flag, so a "\r\n" in the file would be seen as such. The accented
    // letter shows that the bytes are UTF-8.
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()), u"First line \u00e9\nSecond line"_s);

    // An existing file is replaced as a whole.
    v.setText(u"short"_s);
    QVERIFY(v.saveFile(path));
    // Closed and opened again so that the read starts at the front of whatever file is now at the
    // path, not where the first read stopped.
    f.close();
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The new text is shorter than the old one, so anything left of the old page would show behind
    // it.
    QCOMPARE(f.readAll(), QByteArray("short"));
}

void TestRichTextView::saveFileFailsOnUnwritablePath_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("folder that does not exist") << u"missing/page.txt"_s;
    QTest::newRow("path that is a folder") << u"sub"_s;
    QTest::newRow("empty name") << QString();
}

void TestRichTextView::saveFileFailsOnUnwritablePath()
{
    QFETCH(QString, relative);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Makes the folder that one row uses as a file path; the folder named in the "missing" row is
    // left out.
    QVERIFY(QDir(dir.path()).mkdir(u"sub"_s));
    RichTextView v;
    v.setText(u"text"_s);
    // An empty name is passed on as it is. Joined to the directory it would give the directory's
    // own path and repeat the folder case.
    QVERIFY(!v.saveFile(relative.isEmpty() ? QString() : dir.filePath(relative)));
    // A failed save must not have created the folder on the way.
    QVERIFY(!QFile::exists(dir.filePath(u"missing"_s)));
}

void TestRichTextView::rightMarginWrapsLines()
{
    // Fixes the conversion at 15 twips per pixel, so the pixel widths below do not depend on the
    // screen the test runs on.
    platform::Twips::setPerPixelForTesting(15, 15);
    RichTextView v;
    v.resize(800, 400);
    v.setText(QStringLiteral("word ").repeated(60));
    // 60 times "word " in one paragraph, so the line count of the first block is that of the whole
    // text.
    const auto lines = [&v] {
        v.document()->documentLayout()->documentSize(); // lays the text out
        return v.document()->firstBlock().layout()->lineCount();
    };

    v.setRightMargin(1500); // 100 pixels
    QCOMPARE(v.lineWrapMode(), QTextEdit::FixedPixelWidth);
    QCOMPARE(v.lineWrapColumnOrWidth(), 100);
    QCOMPARE(v.rightMargin(), 1500.0);
    // The count is taken now because the next margin lays the same block out anew; it is judged
    // further down.
    const int narrow = lines();
    for (int i = 0; i < v.document()->firstBlock().layout()->lineCount(); ++i)
        QVERIFY(v.document()->firstBlock().layout()->lineAt(i).naturalTextWidth() <= 100);

    // 60000 / 15 is 4000 pixels, five times the view's 800. A single line therefore shows that the
    // margin decides the wrapping, not the view's edge.
    v.setRightMargin(60000); // 4000 pixels, wider than the whole text
    QCOMPARE(lines(), 1);
    QVERIFY(narrow > 5);

    v.setRightMargin(0); // no margin: the view's own edge
    QCOMPARE(v.lineWrapMode(), QTextEdit::WidgetWidth);
}

void TestRichTextView::printsSelectionOrWholeText()
{
    RichTextView v;
    v.setText(u"Holy words\nmore words"_s);
    v.setSelStart(0);
    v.setSelLength(4);
    v.setSelBold(true);
    v.setSelStart(2);
    // Runs from 2 to 11 and so starts in the bold word and ends in the second paragraph.
    v.setSelLength(10); // "ly words\nm"

    auto doc = v.documentToPrint();
    QCOMPARE(doc->toPlainText(), u"ly words\nm"_s);
    // Positions in the copy start again at 0: its 1 is the "y", position 3 in the view and the
    // last bold character; its 2 is the blank after it.
    QCOMPARE(formatAt(doc.get(), 1).fontWeight(), int(QFont::Bold));
    QVERIFY(formatAt(doc.get(), 2).fontWeight() != QFont::Bold);

    // Moving the start clears the selection, and with none the whole text is what gets printed.
    v.setSelStart(0);
    doc = v.documentToPrint();
    QCOMPARE(doc->toPlainText(), v.text());
    QCOMPARE(formatAt(doc.get(), 0).fontWeight(), int(QFont::Bold));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QPrinter printer(QPrinter::ScreenResolution);
    // Output goes to a PDF file, so the test needs no installed printer, and the file's first
    // bytes show that something was written.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(u"out.pdf"_s));
    v.selPrint(&printer);
    QFile pdf(dir.filePath(u"out.pdf"_s));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.readAll().startsWith("%PDF"));
    v.selPrint(nullptr); // no printer: nothing happens
}

void TestRichTextView::userCannotTypeButCanSelect()
{
    RichTextView v;
    v.setText(u"fixed text"_s);
    QVERIFY(v.focusPolicy() & Qt::TabFocus);
    QVERIFY(v.tabChangesFocus());
    v.setSelStart(0);
    // Sent with the caret at 0, where a letter or Delete would change an editable text.
    QTest::keyClicks(&v, u"xyz"_s);
    QTest::keyClick(&v, Qt::Key_Backspace);
    QTest::keyClick(&v, Qt::Key_Delete);
    QCOMPARE(v.text(), u"fixed text"_s);
    // The refused keys have left the caret at 0, so two steps to the right with Shift select
    // exactly "fi".
    QTest::keyClick(&v, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&v, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(v.selText(), u"fi"_s);
}

void TestRichTextView::mouseEventsReportButtonsShiftAndTwips_data()
{
    QTest::addColumn<Qt::MouseButton>("pressed");
    QTest::addColumn<Qt::MouseButtons>("held");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("wantPressButton");
    QTest::addColumn<int>("wantMoveButtons");
    QTest::addColumn<int>("wantShift");

    // Left counts as 1 and right as 2. A press reports the one button that went down, a move
    // reports the sum of those held.
    QTest::newRow("right button") << Qt::RightButton << Qt::MouseButtons(Qt::RightButton)
                                  << Qt::KeyboardModifiers() << 2 << 2 << 0;
    QTest::newRow("left with shift") << Qt::LeftButton << Qt::MouseButtons(Qt::LeftButton)
                                     << Qt::KeyboardModifiers(Qt::ShiftModifier) << 1 << 1 << 1;
    // The press reports only the right button, 2, though both are held; the move reports 1 + 2 =
    // 3. Shift alone gives 1, Control and Alt together give 6.
    QTest::newRow("right pressed while left held")
        << Qt::RightButton << (Qt::LeftButton | Qt::RightButton)
        << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier) << 2 << 3 << 6;
}

void TestRichTextView::mouseEventsReportButtonsShiftAndTwips()
{
    QFETCH(Qt::MouseButton, pressed);
    QFETCH(Qt::MouseButtons, held);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, wantPressButton);
    QFETCH(int, wantMoveButtons);
    QFETCH(int, wantShift);

    platform::Twips::setPerPixelForTesting(15, 15);
    RichTextView v;
    v.resize(300, 200);
    v.setText(u"text"_s);
    QSignalSpy moved(&v, &RichTextView::mouseMoved);
    QSignalSpy down(&v, &RichTextView::mousePressed);
    const QPoint at(10, 20);
    // Mouse events reach the viewport, inside the view's frame, but the signals count from the
    // view's own corner. With a frame one pixel wide, x 10 becomes 11 and is reported as 11 * 15 =
    // 165.
    const QPoint inView = v.viewport()->mapTo(&v, at);

    // Built by hand because the button that changed and the buttons held are separate arguments,
    // and a row can hold more than the one pressed. sendEvent delivers at once, so the spies can
    // be read without waiting.
    QMouseEvent press(QEvent::MouseButtonPress, at, v.viewport()->mapToGlobal(at), pressed, held, modifiers);
    QApplication::sendEvent(v.viewport(), &press);
    // A move has no button of its own, so the reported value can only come from the buttons held.
    QMouseEvent move(QEvent::MouseMove, at, v.viewport()->mapToGlobal(at), Qt::NoButton, held, modifiers);
    QApplication::sendEvent(v.viewport(), &move);

    QCOMPARE(down.size(), 1);
    QCOMPARE(down.at(0).at(0).toInt(), wantPressButton);
    QCOMPARE(down.at(0).at(1).toInt(), wantShift);
    QCOMPARE(down.at(0).at(2).toDouble(), inView.x() * 15.0);
    QCOMPARE(down.at(0).at(3).toDouble(), inView.y() * 15.0);
    QCOMPARE(moved.size(), 1);
    QCOMPARE(moved.at(0).at(0).toInt(), wantMoveButtons);
    QCOMPARE(moved.at(0).at(1).toInt(), wantShift);
}

void TestRichTextView::backColorAndBaseFont()
{
    RichTextView v;
    // 12632256 is 0xC0C0C0, three equal parts of 192, which would look the same in either byte
    // order. The 255 below settles the order: the low byte is red.
    v.setBackColor(12632256);
    QCOMPARE(v.palette().color(QPalette::Base), QColor(192, 192, 192));
    v.setBackColor(255);
    QCOMPARE(v.viewport()->palette().color(QPalette::Base), QColor(255, 0, 0));

    v.setBaseFont(u"MS Sans Serif"_s, 16);
    v.setText(u"plain"_s);
    // The document keeps the size as asked; the font actually found may differ a little. At 96
    // dots per inch 16 points are 21.3 pixels; rounded to 21 that is 15.75 points, within the half
    // point allowed below.
    QCOMPARE(v.document()->defaultFont().pointSizeF(), 16.0);
    // The face is a substitute on most systems; the size must still be the one asked for
    // (within the rounding to whole pixels).
    QVERIFY(std::abs(QFontInfo(v.document()->defaultFont()).pointSizeF() - 16.0) < 0.5);
}

void TestRichTextView::hugeParagraphShownInParts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("split");
    QString words;
    // Sized by the view's own limit, so the text stays at least twenty times too long for one part
    // if that constant is changed.
    while (words.size() < 20 * platform::RichTextView::DisplayParagraph)
        words += u"and the word was spoken unto them "_s;
    QTest::newRow("one huge paragraph") << words << true;
    QTest::newRow("between short ones") << u"first line\n"_s + words + u"\nlast line"_s << true;
    QTest::newRow("after Windows line ends") << u"first\r\nsecond\r\n"_s + words << true;
    // The view breaks at blanks, and a tab must serve as well. It must also come back as a tab,
    // not as a blank.
    QTest::newRow("tabs for blanks") << QString(words).replace(u' ', u'\t') << true;
    // Three times the limit but without a place to break, so it stays one block.
    QTest::newRow("no blank in it") << QString(3 * platform::RichTextView::DisplayParagraph, u'x') << false;
    // Many real paragraphs, none of them long. The view may hold several in one block but must not
    // split one.
    QTest::newRow("short lines") << QString(u"a line of words\n"_s).repeated(2000) << false;
}

// A paragraph far longer than any screen is shown as parts, so that laying out the first screen
// does not lay out the whole page; to everything that reads the view it is still the text as
// stored: its positions, its text, a find, a selection, a copy, a saved file.
void TestRichTextView::hugeParagraphShownInParts()
{
    QFETCH(QString, text);
    QFETCH(bool, split);
    platform::RichTextView view;
    view.setText(text);
    // Done only after the view got the original, so the view has to fold the line ends itself and
    // this copy is the expected result.
    text.replace(u"\r\n"_s, u"\n"_s); // one position, as the view counts it
    const QTextDocument* doc = view.document();
    const int limit = platform::RichTextView::DisplayParagraph;
    int longest = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        longest = std::max(longest, b.length());
    const int paragraphs = int(text.count(u'\n')) + 1;
    // Tests for more blocks than paragraphs, not for an equal number, because a block may also
    // hold several short lines.
    QCOMPARE(doc->blockCount() > paragraphs, split);
    if (split)
        QVERIFY2(longest <= limit + 40, qPrintable(QString::number(longest)));
    // Qt counts one separator after the last block, hence the 1 taken off. Equality means that a
    // break takes the place of the blank it falls on and adds no position.
    QCOMPARE(doc->characterCount() - 1, int(text.size()));
    QCOMPARE(view.text(), text);
    QCOMPARE(view.textLength(), int(text.size()));

    // Around the first place the view broke the paragraph.
    int at = limit;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        // The last character of a block is its separator; where the text has something other than
        // "\n" there, the view made the break. The test for a next block keeps text.at() inside
        // the text, as the last separator lies one past its end.
        if (b.length() > 1 && b.next().isValid() && text.at(b.position() + b.length() - 1) != u'\n') {
            at = b.position() + b.length() - 1;
            break;
        }
    }
    // Eleven characters with the break in the middle: five before it, the replaced blank, five
    // after.
    view.setSelStart(at - 5);
    view.setSelLength(11);
    QCOMPARE(view.selText(), text.mid(at - 5, 11));
    view.copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), text.mid(at - 5, 11));
    const QString across = text.mid(at - 3, 7);
    // The expected place is computed, since the first match need not be at - 3: in the row of
    // nothing but "x" it is at - 10, where the search starts.
    QCOMPARE(view.find(across, at - 10), int(text.indexOf(across, at - 10)));

    QTemporaryDir dir;
    const QString file = dir.filePath(u"page.txt"_s);
    QVERIFY(view.saveFile(file));
    QFile saved(file);
    // With the Text flag "\r\n" is read as "\n", so this compares the content and leaves the kind
    // of line end open.
    QVERIFY(saved.open(QIODevice::ReadOnly | QIODevice::Text));
    QCOMPARE(QString::fromUtf8(saved.readAll()), text);
}

void TestRichTextView::hugePageLaidOutAsFarAsShown_data()
{
    QTest::addColumn<QString>("text");
    QString words;
    while (words.size() < 1'000'000)
        words += u"and the word was spoken unto them in the valley "_s;
    QTest::newRow("one paragraph") << words;
    // Puts a line end at 60, 121, 182 and so on, which leaves 60 characters between them. The row
    // added above keeps its own text, as QString copies its data when one of two sharers is
    // changed.
    for (qsizetype k = 60; k < words.size(); k += 61)
        words[k] = u'\n';
    QTest::newRow("lines of 60") << words;
}

// A page of megabytes in a view on screen is laid out as far as the view shows when it is put in
// and when it is restyled whole (the main style, a highlight over the page), not whole before the
// next event; the event loop lays out the rest a step at a time, and what the view is asked for
// is laid out then. Nothing runs between the calls and the counts, so what is laid out is what
// each call did.
void TestRichTextView::hugePageLaidOutAsFarAsShown()
{
    QFETCH(QString, text);
    RichTextView view;
    view.resize(400, 300);
    view.show();
    // The view must really be on screen with a size, as that decides how much has to be laid out
    // at first.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setText(u"a small page first"_s);
    QVERIFY(laidOutCharacters(view) > 0);

    const int bound = RichTextView::LayoutAtOnce;
    view.setText(text);
    // Something must be laid out already, or the view would have nothing to show; the next check
    // sets the upper bound.
    QVERIFY(laidOutCharacters(view) > 0);
    QVERIFY2(laidOutCharacters(view) <= bound, qPrintable(QString::number(laidOutCharacters(view))));
    QCOMPARE(view.text(), text);
    // Held in parts of about DisplayParagraph characters, whether one paragraph or many lines.
    QVERIFY2(view.document()->blockCount() <= 2 * text.size() / RichTextView::DisplayParagraph + 2,
             qPrintable(QString::number(view.document()->blockCount())));
    // Read, copied and printed across the first line's end as the text has it.
    view.setSelStart(55);
    // Takes positions 55 to 65, with the first line end of the second row, at 60, in the middle.
    view.setSelLength(11);
    QCOMPARE(view.selText(), text.mid(55, 11));
    view.copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), text.mid(55, 11));
    QCOMPARE(view.documentToPrint()->toPlainText(), text.mid(55, 11));
    // Includes the final separator, as the block lengths summed by laidOutCharacters do, so the
    // two can become equal.
    const int whole = view.document()->characterCount();
    // This wait runs the event loop, in which the remaining steps of the layout are done.
    QTRY_COMPARE_WITH_TIMEOUT(laidOutCharacters(view), whole, 30000);

    const int length = view.textLength();
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // Style changes can be grouped between these two calls; the count is taken after the closing
    // one. The italic further down goes in without a group and has to keep the same bound.
    view.beginStyling();
    view.styleRange(0, length, bold);
    view.endStyling();
    QVERIFY2(laidOutCharacters(view) <= bound, qPrintable(QString::number(laidOutCharacters(view))));
    // Starts the next step from a page laid out in full. A count within the bound after the
    // restyling then means that the old lines were dropped and only the first ones made again.
    QTRY_COMPARE_WITH_TIMEOUT(laidOutCharacters(view), whole, 30000);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    view.styleRange(0, length, italic);
    QVERIFY2(laidOutCharacters(view) <= bound, qPrintable(QString::number(laidOutCharacters(view))));
    // The second style is added to the first: near the page's end the text is bold and italic at
    // once.
    QCOMPARE(formatAt(view, length - 2).fontWeight(), int(QFont::Bold));
    QVERIFY(formatAt(view, length - 2).fontItalic());

    // The caret put at the page's end is brought into sight; a find there selects its match.
    view.setSelStart(length - 1);
    // No events have run since the restyling, so the lines down to the caret must be laid out on
    // request before it can be scrolled into view.
    QVERIFY(view.viewport()->rect().contains(view.cursorRect().center()));
    const QString tail = text.right(20);
    // The phrase repeats after 48 characters, so the same 20 also occur earlier on the page.
    // Starting 30 from the end leaves only the last place, length - 20.
    QCOMPARE(view.find(tail, length - 30), length - 20);
    QCOMPARE(view.selText(), tail);
}

// Creates the QApplication that widgets and the clipboard need, then runs the slots. The .moc file
// is included after it because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestRichTextView)
#include "tst_richtextview.moc"
