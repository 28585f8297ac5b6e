#include "DataControl.h"
#include "DataControlBar.h"
#include "RichTextView.h"
#include "TestSupport.h"
#include "TextStyling.h"
#include "frmMain.h"
#include "modMain.h"

#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;
using testsupport::standardPages;

namespace {

// The paints a widget gets, with their rectangles.
class PaintLog : public QObject
{
public:
    explicit PaintLog(QWidget* w) : QObject(w) { w->installEventFilter(this); }
    QList<QRect> rects;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            rects << static_cast<QPaintEvent*>(e)->rect();
        return false;
    }
};

// Where two views differ in what they show: text, each character's and block's format, the
// background, the caret and the look of the next page; "" when nowhere.
QString difference(platform::RichTextView& a, platform::RichTextView& b)
{
    if (a.text() != b.text())
        return u"text"_s;
    if (a.palette().color(QPalette::Base) != b.palette().color(QPalette::Base))
        return u"background"_s;
    if (a.textCursor().position() != b.textCursor().position() || a.selLength() != b.selLength())
        return u"caret"_s;
    if (!(a.textFormat() == b.textFormat()))
        return u"format of the next page"_s;
    for (int p = 0; p < a.textLength(); ++p) {
        QTextCursor ca(a.document()), cb(b.document());
        ca.setPosition(p + 1);
        cb.setPosition(p + 1);
        if (!(ca.charFormat() == cb.charFormat()))
            return u"character %1"_s.arg(p);
    }
    for (QTextBlock x = a.document()->begin(), y = b.document()->begin(); x.isValid() || y.isValid();
         x = x.next(), y = y.next()) {
        if (x.isValid() != y.isValid() || !(x.charFormat() == y.charFormat()))
            return u"block at %1"_s.arg(x.position());
    }
    return {};
}

} // namespace

// The page views as the reader sees them: the looks of a tab's page whenever it is shown, and
// what is painted again at a page change.
class TestPageViews : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void hiddenPageShowsItsLooks_data();
    void hiddenPageShowsItsLooks();
    void pageChangePaintsNoTabStrip();
    void tabStripStillFollowsItsSize();
    void resetShowsOnlyTheRememberedPage();

private:
    std::unique_ptr<testsupport::Library> m_lib;
};

void TestPageViews::init()
{
    m_lib = std::make_unique<testsupport::Library>();
    QVERIFY(m_lib->isValid());
    for (int c : {0, 1})
        m_lib->makeStore(c, standardPages(c, u"with some words on it"_s));
}

void TestPageViews::cleanup()
{
    m_lib.reset();
}

void TestPageViews::hiddenPageShowsItsLooks_data()
{
    // What happens to tab 1 while tab 0 is shown: s<n> the looks n and FormatText, m a move
    // of its page store to the next page.
    QTest::addColumn<QString>("steps");
    QTest::newRow("nothing") << u""_s;
    QTest::newRow("new looks") << u"s1"_s;
    QTest::newRow("new looks twice, the second without a face or size") << u"s1 s2"_s;
    QTest::newRow("new looks three times") << u"s1 s2 s3"_s;
    QTest::newRow("a page move after new looks") << u"s1 m"_s;
    QTest::newRow("a page move after new looks twice") << u"s1 s2 m"_s;
    QTest::newRow("new looks after a page move") << u"m s2"_s;
    QTest::newRow("moves and looks") << u"s3 m s1 m s2"_s;
}

void TestPageViews::hiddenPageShowsItsLooks()
{
    QFETCH(QString, steps);
    auto w = m_lib->openWindow();
    w->show();
    QCoreApplication::processEvents();
    // The same page, styled step by step as the looks come: the reference.
    platform::RichTextView reference;
    reference.setText(u"Collection 1 page 1 with some words on it"_s);
    viewer::ApplyMainStyle(reference, m_lib->state().Settings);

    int page = 1;
    for (const QString& step : steps.split(u' ', Qt::SkipEmptyParts)) {
        if (step == u"m"_s) {
            viewer::controls(*w).data(1).recordset().moveNext();
            ++page;
            reference.setText(u"Collection 1 page %1 with some words on it"_s.arg(page));
            continue;
        }
        modMain::SettingsRecord& s = m_lib->state().Settings;
        if (step == u"s1"_s) {
            s.MainFontName = u"DejaVu Serif"_s;
            s.MainFontSize = 17;
            s.MainColor = 255;
            s.BackColor = 65280;
            s.MainBold = -1;
        } else if (step == u"s2"_s) {
            // No face, no size Qt can show: each character keeps the one it had.
            s.MainFontName = QString();
            s.MainFontSize = u"0"_s;
            s.MainColor = 16711680;
            s.MainItalic = -1;
            s.MainBold = 0;
        } else {
            s.MainFontName = u"DejaVu Sans"_s;
            s.MainFontSize = 9;
            s.MainUnderline = -1;
            s.BackColor = 12632256;
        }
        w->FormatText();
        viewer::ApplyMainStyle(reference, s);
    }
    QCOMPARE(viewer::controls(*w).tabMain()->currentIndex(), 0);

    viewer::controls(*w).tabMain()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    QVERIFY(viewer::controls(*w).txtholytext(1)->isVisible());
    QCOMPARE(difference(*viewer::controls(*w).txtholytext(1), reference), QString());
}

void TestPageViews::pageChangePaintsNoTabStrip()
{
    auto w = m_lib->openWindow();
    w->show();
    QCoreApplication::processEvents();
    auto* tabs = new PaintLog(viewer::controls(*w).tabMain());
    auto* strip = new PaintLog(viewer::controls(*w).tabMain()->tabBar());
    auto* page = new PaintLog(viewer::controls(*w).txtholytext(0)->viewport());
    const QRect stripRect = viewer::controls(*w).tabMain()->tabBar()->geometry();

    // A page move, and a found page highlighted (its view hidden and shown meanwhile): the page,
    // its caption and what lies under them are painted again, never the tab strip.
    viewer::controls(*w).dataBar(0)->nextButton()->click();
    QCoreApplication::processEvents();
    m_lib->state().setTabFoundMode(0, true);
    m_lib->state().setSearchWord(0, u"words"_s);
    viewer::controls(*w).dataBar(0)->nextButton()->click();
    w->ColorText();
    QCoreApplication::processEvents();

    QVERIFY(!page->rects.isEmpty());
    QCOMPARE(viewer::controls(*w).txtholytext(0)->text(), u"Collection 0 page 3 with some words on it"_s);
    QVERIFY2(strip->rects.isEmpty(), "the tab strip was painted again");
    for (const QRect& r : std::as_const(tabs->rects))
        QVERIFY2(!r.intersects(stripRect), "the tab control was painted again where its strip is");
}

void TestPageViews::tabStripStillFollowsItsSize()
{
    // A tab strip that asks for more room still gets it.
    auto w = m_lib->openWindow();
    w->show();
    QCoreApplication::processEvents();
    QTabBar* strip = viewer::controls(*w).tabMain()->tabBar();
    const int before = strip->height();
    QFont f = strip->font();
    f.setPointSizeF(f.pointSizeF() * 3);
    strip->setFont(f);
    QCoreApplication::processEvents();
    QVERIFY(strip->sizeHint().height() > before);
    QCOMPARE(strip->height(), strip->sizeHint().height());
    // and the pages below it move down with it
    QVERIFY(strip->geometry().bottom() < viewer::controls(*w)
                                             .tabMain()
                                             ->currentWidget()
                                             ->mapTo(viewer::controls(*w).tabMain(), QPoint(0, 0))
                                             .y());
}

void TestPageViews::resetShowsOnlyTheRememberedPage()
{
    auto w = m_lib->openWindow();
    w->show();
    platform::DataControl& data = viewer::controls(*w).data(0);
    data.setRecordSource(
        u"SELECT holytext,index FROM holytext WHERE holytext like \"*page 4*\"OR holytext LIKE "
        u"\"*page 5*\""_s);
    data.refresh();
    m_lib->state().SetFoundMode(true);
    data.recordset().moveNext();
    QCOMPARE(data.recordset().field(u"index"_s).toInt(), 5);
    QCoreApplication::processEvents();

    // Each text the page view is given on the way.
    QStringList shown;
    platform::RichTextView* view = viewer::controls(*w).txtholytext(0);
    connect(view->document(), &QTextDocument::contentsChanged, this, [&shown, view] {
        if (shown.isEmpty() || shown.last() != view->text())
            shown << view->text();
    });
    viewer::controls(*w).cmdMain(modMain::at(modMain::MainButton::Reset))->click();
    QCoreApplication::processEvents();
    QCOMPARE(shown, QStringList{u"Collection 0 page 5 with some words on it"_s});
    QCOMPARE(data.recordset().recordCount(), 5);
    QCOMPARE(viewer::controls(*w).pnlPage()->text(), u"Page: 5 of "_s + modMain::PageTotal[0]);
}

QTEST_MAIN(TestPageViews)
#include "tst_pageviews.moc"
