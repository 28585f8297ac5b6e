#include "DataControlBar.h"
#include "Layout.h"
#include "RichTextView.h"
#include "TestSupport.h"
#include "frmMain.h"
#include "modMain.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;
using testsupport::standardPages;

namespace {
// Lines of the view's first paragraph that are laid out; 0 while nobody laid it out.
int laidOutLines(platform::RichTextView* view)
{
    const QTextBlock first = view->document()->begin();
    return first.isValid() && first.layout() ? first.layout()->lineCount() : 0;
}

// Characters of the view's paragraphs that have been laid out into lines.
int laidOutCharacters(platform::RichTextView* view)
{
    int count = 0;
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next())
        if (b.layout() && b.layout()->lineCount() > 0)
            count += b.length();
    return count;
}

QString longParagraph(qsizetype size)
{
    QString text;
    text.reserve(size + 64);
    while (text.size() < size)
        text += u"and the word was spoken unto them in the valley "_s;
    return text;
}
} // namespace

// A page view on a tab that is not shown is laid out when its tab is chosen, not before:
// one huge page costs time only on its own tab.
class TestHugePage : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void hiddenViewsAreLaidOutWhenShown();
    void firstPageOfOneHugeParagraph();
    void hugePageLaidOutAsFarAsShown();

private:
    std::unique_ptr<testsupport::Library> m_lib;
};

void TestHugePage::init()
{
    m_lib = std::make_unique<testsupport::Library>();
    QVERIFY(m_lib->isValid());
}

void TestHugePage::cleanup()
{
    m_lib.reset();
}

void TestHugePage::hiddenViewsAreLaidOutWhenShown()
{
    m_lib->makeStore(0, standardPages(0), {}, {}, false);
    // Long enough to be many lines at any width, short enough for the test to lay it out.
    const QString page = longParagraph(20000);
    m_lib->makeStore(2, {{1, page, QVariant()}, {2, u"small"_s, QVariant()}}, {}, {}, false);
    auto w = m_lib->openWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QApplication::processEvents();

    platform::RichTextView* hidden = viewer::controls(*w).txtholytext(2);
    QCOMPARE(hidden->textLength(), int(page.size()));
    QVERIFY(!hidden->isVisible());
    QCOMPARE(laidOutLines(hidden), 0);

    // A new layout of the window (the window grows, the notes are shown) leaves it alone too.
    w->resize(w->width() + 40, w->height() + 30);
    QApplication::processEvents();
    viewer::controls(*w).cmdMain(5)->click();
    QApplication::processEvents();
    QCOMPARE(laidOutLines(hidden), 0);

    // Chosen, it is laid out at the width of the current layout, like the first tab's view.
    viewer::controls(*w).tabMain()->setCurrentIndex(2);
    QApplication::processEvents();
    QVERIFY(hidden->isVisible());
    QTRY_VERIFY(laidOutLines(hidden) > 1);
    QCOMPARE(hidden->rightMargin(), viewer::controls(*w).txtholytext(0)->rightMargin());
    QCOMPARE(hidden->lineWrapColumnOrWidth(), viewer::controls(*w).txtholytext(0)->lineWrapColumnOrWidth());
    QCOMPARE(hidden->geometry(), viewer::controls(*w).txtholytext(0)->geometry());
}

// The first page is one paragraph of megabytes: the window opens on it with the paragraph shown in
// parts no longer than a screen needs, and the page, as shown, read and stored, is the same text.
void TestHugePage::firstPageOfOneHugeParagraph()
{
    const QString page = longParagraph(3'000'000);
    const QString path =
        m_lib->makeStore(0, {{1, page, QVariant()}, {2, u"small"_s, QVariant()}}, {}, {}, false);
    auto w = m_lib->openWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QApplication::processEvents();
    platform::RichTextView* view = viewer::controls(*w).txtholytext(0);
    QCOMPARE(view->text(), page);
    int longest = 0;
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next())
        longest = std::max(longest, b.length());
    QVERIFY2(longest <= platform::RichTextView::DisplayParagraph + 64, qPrintable(QString::number(longest)));
    QCOMPARE(viewer::controls(*w).pnlPage()->text(), u"Page: 1 of 201"_s);
    viewer::controls(*w).dataBar(0)->nextButton()->click();
    QCOMPARE(view->text(), u"small"_s);
    QCOMPARE(view->document()->blockCount(), 1);
    w.reset();
    QCOMPARE(platform::RecordStore::readPages(path).front().text, page);
}

// The window shown on a page of megabytes, and back on it after the next page, has laid out what
// is in view, not the page: checked right after each step, before the event loop runs again.
void TestHugePage::hugePageLaidOutAsFarAsShown()
{
    const QString page = longParagraph(2'000'000);
    m_lib->makeStore(0, {{1, page, QVariant()}, {2, u"small"_s, QVariant()}}, {}, {}, false);
    auto w = m_lib->openWindow();
    platform::RichTextView* view = viewer::controls(*w).txtholytext(0);
    const int bound = platform::RichTextView::LayoutAtOnce;
    w->show();
    QVERIFY2(laidOutCharacters(view) <= bound, qPrintable(QString::number(laidOutCharacters(view))));
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QApplication::processEvents();

    viewer::controls(*w).dataBar(0)->nextButton()->click();
    QCOMPARE(view->text(), u"small"_s);
    viewer::controls(*w).dataBar(0)->previousButton()->click();
    QVERIFY(laidOutCharacters(view) > 0);
    QVERIFY2(laidOutCharacters(view) <= bound, qPrintable(QString::number(laidOutCharacters(view))));
    QCOMPARE(view->text(), page);
}

QTEST_MAIN(TestHugePage)
#include "tst_hugepage.moc"
