/*
 * Opens the main window on small made-up stores and checks two things: that the accessible name or
 * value of its labels holds the text on screen, also after a page or tab change, and that English
 * and Arabic paragraphs keep their own sides in the note box and the page view. Each test fills
 * the library that init() builds, then opens and shows a window, since visibility and line layout
 * are read from live widgets.
 */
#include "DataControlBar.h"
#include "RichTextView.h"
#include "TestSupport.h"
#include "frmMain.h"
#include "modMain.h"

#include <QAccessible>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;
using platform::RecordStore::Page;

namespace {
// What a screen reader is given for a widget: its name, then its value.
QString spoken(QWidget* w)
{
    // Without an interface the result is an empty string, so a contains() check for real text
    // fails instead of crashing. Name and value are joined by a line break, and a match in either
    // half is enough.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) + u'\n' + a->text(QAccessible::Value) : QString();
}
} // namespace

// Every label and status line of the main window reaches a screen reader with what it shows.
class TestAccessibleCaptions : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void labelsSpeakWhatTheyShow();
    void rightToLeftParagraphsOnTheRight_data();
    void rightToLeftParagraphsOnTheRight();

private:
    // Kept out of the slots section so that Qt Test does not run it as a test of its own.
    void checkEveryLabel(frmMain* w);
    std::unique_ptr<testsupport::Library> m_lib;
};

// Qt Test runs this before each test function and each data row, so no row sees stores made by
// another. If the check fails, the test function is skipped.
void TestAccessibleCaptions::init()
{
    m_lib = std::make_unique<testsupport::Library>();
    QVERIFY(m_lib->isValid());
}

void TestAccessibleCaptions::cleanup()
{
    m_lib.reset();
}

void TestAccessibleCaptions::checkEveryLabel(frmMain* w)
{
    // Counted so that a window with no visible labels fails instead of passing an empty loop.
    int checked = 0;
    for (QLabel* label : w->findChildren<QLabel*>()) {
        // Labels on a tab that is not current are not visible, which is why the caller runs this
        // again after switching tabs.
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        // Drops shortcut markers, so "&Page" is looked for as "Page". text() returns a copy, and
        // the label itself stays unchanged.
        const QString shown = label->text().remove(u'&');
        QVERIFY2(spoken(label).contains(shown), qPrintable(label->objectName() + u": shows \""_s + shown +
                                                           u"\", says \""_s + spoken(label) + u'"'));
        ++checked;
    }
    QVERIFY(checked >= 2); // the page caption and the status line at least
}

void TestAccessibleCaptions::labelsSpeakWhatTheyShow()
{
    // Only page 2 has a note, so moving on from page 1 must change both the number and the note
    // remark in the caption.
    const std::vector<Page> pages = {{1, u"one"_s, QVariant()}, {2, u"two"_s, u"a study note"_s}};
    m_lib->makeStore(0, pages, {}, {}, false);
    m_lib->makeStore(1, testsupport::standardPages(1), {}, {}, false);
    auto w = m_lib->openWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));

    QVERIFY(spoken(viewer::controls(*w).pnlPage()).contains(u"Page: 1 of 201"_s));
    QVERIFY(spoken(w->findChild<QLabel*>(u"statMainText"_s)).contains(u"Orvani Search"_s));
    checkEveryLabel(w.get());

    // They follow what they show.
    viewer::controls(*w).dataBar(0)->nextButton()->click();
    QVERIFY2(
        spoken(viewer::controls(*w).pnlPage()).contains(u"Page: 2 of 201    (This page has a STUDY NOTE)"_s),
        qPrintable(spoken(viewer::controls(*w).pnlPage())));
    viewer::controls(*w).tabMain()->setCurrentIndex(1);
    QVERIFY2(spoken(w->findChild<QLabel*>(u"statMainText"_s)).contains(modMain::TabDescription[1]),
             qPrintable(spoken(w->findChild<QLabel*>(u"statMainText"_s))));
    checkEveryLabel(w.get());
}

void TestAccessibleCaptions::rightToLeftParagraphsOnTheRight_data()
{
    // The column name and type must match the QFETCH in the test function.
    QTest::addColumn<Qt::LayoutDirection>("window");
    QTest::newRow("left-to-right window") << Qt::LeftToRight;
    // as a translation into Arabic or Hebrew sets it: each paragraph still as its own script reads
    QTest::newRow("right-to-left window") << Qt::RightToLeft;
}

void TestAccessibleCaptions::rightToLeftParagraphsOnTheRight()
{
    QFETCH(Qt::LayoutDirection, window);
    // A note and a page with an English paragraph and an Arabic one: each as its script reads.
    m_lib->makeStore(0, {{1, u"In the beginning\n\u0641\u064a \u0627\u0644\u0628\u062f\u0621"_s, QVariant()}},
                     {}, {}, false);
    auto w = m_lib->openWindow();
    w->setLayoutDirection(window);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QPlainTextEdit* note = viewer::controls(*w).txtNote(0);
    // A hidden widget ignores repaint(), so the note box is shown first.
    note->show();
    note->setPlainText(u"A note in English\n\u0645\u0644\u0627\u062d\u0638\u0629"_s);
    // Paints at once, so that both paragraphs have been laid out before lineAt(0) is read.
    note->viewport()->repaint();
    const QTextBlock english = note->document()->firstBlock();
    const QTextBlock arabic = english.next();
    // The bounds scale with the viewport: at a width of 400, English must start before 100, while
    // Arabic must end past 300 and start past 200. naturalTextRect() covers just the text, not the
    // full line width.
    const qreal room = note->viewport()->width();
    QVERIFY2(english.layout()->lineAt(0).naturalTextRect().left() < room / 4,
             qPrintable(QString::number(english.layout()->lineAt(0).naturalTextRect().left())));
    QVERIFY2(arabic.layout()->lineAt(0).naturalTextRect().right() > room * 3 / 4,
             qPrintable(QString::number(arabic.layout()->lineAt(0).naturalTextRect().right())));
    QVERIFY(arabic.layout()->lineAt(0).naturalTextRect().left() > room / 2);

    platform::RichTextView* page = viewer::controls(*w).txtholytext(0);
    page->viewport()->repaint();
    const QTextBlock pageEnglish = page->document()->firstBlock();
    const QTextBlock pageArabic = pageEnglish.next();
    // Confirms that the line break gave a second block; an invalid block has no layout to read
    // below.
    QVERIFY(pageArabic.isValid());
    const qreal pageRoom = page->viewport()->width();
    QVERIFY2(pageEnglish.layout()->lineAt(0).naturalTextRect().left() < pageRoom / 4,
             qPrintable(QString::number(pageEnglish.layout()->lineAt(0).naturalTextRect().left())));
    QVERIFY2(pageArabic.layout()->lineAt(0).naturalTextRect().left() > pageRoom / 2,
             qPrintable(QString::number(pageArabic.layout()->lineAt(0).naturalTextRect().left())));
    // Ordered as the script reads: the first letter of the Arabic paragraph stands at its right end.
    QCOMPARE(pageArabic.textDirection(), Qt::RightToLeft);
    // Position alone does not prove reading order, as right-aligned text can still run left to
    // right, so direction is compared separately.
    QCOMPARE(pageEnglish.textDirection(), Qt::LeftToRight);
    QCOMPARE(arabic.textDirection(), Qt::RightToLeft);
    QCOMPARE(english.textDirection(), Qt::LeftToRight);
}

QTEST_MAIN(TestAccessibleCaptions)
#include "tst_accessiblecaptions.moc"
