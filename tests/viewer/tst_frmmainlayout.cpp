#include "DataControl.h"
#include "DataControlBar.h"
#include "Dialogs.h"
#include "HelpViewer.h"
#include "Layout.h"
#include "RecordStore.h"
#include "RichTextView.h"
#include "SettingsStore.h"
#include "TestSupport.h"
#include "Twips.h"
#include "frmMain.h"
#include "frmWorking.h"
#include "modMain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;
using platform::Dialogs;
using platform::RecordStore::Page;
using testsupport::messages;
using testsupport::standardPages;

// The main window: the looks of the texts and the layout of the window.
class TestFrmMainLayout : public testsupport::MainWindowSuite
{
    Q_OBJECT
private slots:
    // QtTest runs this pair around every test function and again for every data row, so no row
    // sees the stores or settings of the one before.
    void init();
    void cleanup();

    void formatTextLeavesMissingStoresAlone();
    // QtTest finds the rows for a test by name: the slot with the _data suffix feeds the slot
    // without it, so the two must be renamed together.
    void colorTextOnlyInFoundPageMode_data();
    void colorTextOnlyInFoundPageMode();
    void windowLayoutFitsTogether_data();
    void windowLayoutFitsTogether();
    void keepsTheMinimumSize();
    void minimisedWindowIsLeftAlone();
};

void TestFrmMainLayout::init()
{
    // A failure here makes QtTest skip the test function, so no test runs on a half-prepared
    // environment.
    QVERIFY(setUp());
}

void TestFrmMainLayout::cleanup()
{
    tearDown();
}

void TestFrmMainLayout::formatTextLeavesMissingStoresAlone()
{
    // Collection 0 alone gets a store, which leaves 3 as the unloaded one to compare with.
    makeStore(m_data, 0, standardPages(0));
    auto w = openWindow();
    QVERIFY(!state().DbLoaded(3));
    // Whatever look the views of the missing collection have, they keep it.
    platform::RichTextView* missing = viewer::controls(*w).txtholytext(3);
    // The text must be set before the format is read below: an empty block has no fragment to take
    // a character format from.
    missing->setText(u"left as it was"_s);
    missing->setBackColor(255);
    // The format, palette and font are held by value, so later changes to the widgets cannot alter
    // these snapshots.
    const QTextCharFormat before = missing->document()->begin().begin().fragment().charFormat();
    const QPalette noteBefore = viewer::controls(*w).txtNote(3)->palette();
    const QFont noteFontBefore = viewer::controls(*w).txtNote(3)->font();

    // Colours are numbers with red in the lowest byte: 255 is red, 65280 green, 16711680 blue, and
    // 65535 (255 + 65280) yellow. Each value differs from the others, so a mixed-up setting shows
    // at once.
    state().Settings.BackColor = 65280;
    state().Settings.MainColor = 16711680;
    state().Settings.MainFontSize = 17;
    state().Settings.NoteBackColor = 65535;
    state().Settings.NoteFontSize = 19;
    w->FormatText();

    // A loaded collection takes the new looks.
    QCOMPARE(viewer::controls(*w).txtholytext(0)->palette().color(QPalette::Base), QColor(0, 255, 0));
    const QTextCharFormat loaded =
        viewer::controls(*w).txtholytext(0)->document()->begin().begin().fragment().charFormat();
    QCOMPARE(loaded.foreground().color(), QColor(0, 0, 255));
    QCOMPARE(loaded.fontPointSize(), 17.0);
    QCOMPARE(viewer::controls(*w).txtNote(0)->palette().color(QPalette::Base), QColor(255, 255, 0));
    QCOMPARE(viewer::controls(*w).txtNote(0)->font().pointSizeF(), 19.0);

    // Still the red set directly on the view, not the green that collection 0 has taken.
    QCOMPARE(missing->palette().color(QPalette::Base), QColor(255, 0, 0));
    QVERIFY(missing->document()->begin().begin().fragment().charFormat() == before);
    QCOMPARE(viewer::controls(*w).txtNote(3)->palette().color(QPalette::Base),
             noteBefore.color(QPalette::Base));
    QCOMPARE(viewer::controls(*w).txtNote(3)->font(), noteFontBefore);
}

void TestFrmMainLayout::colorTextOnlyInFoundPageMode_data()
{
    QTest::addColumn<bool>("foundMode");
    QTest::addColumn<bool>("byTabChange"); // else ColorText called on the current tab
    QTest::newRow("all-pages mode, called") << false << false;
    QTest::newRow("all-pages mode, tab change") << false << true;
    QTest::newRow("found-page mode, called") << true << false;
    QTest::newRow("found-page mode, tab change") << true << true;
}

void TestFrmMainLayout::colorTextOnlyInFoundPageMode()
{
    QFETCH(bool, foundMode);
    QFETCH(bool, byTabChange);
    makeStore(m_data, 0, standardPages(0));
    makeStore(m_data, 1, standardPages(1));
    auto w = openWindow();
    state().Settings.QueryFontSize[0] = u"23"_s;
    state().Settings.QueryColor[0] = u"255"_s;
    state().setSearchWord(0, u"PAGE"_s); // "Collection 1 page 1 ": positions 13 to 16
    state().setTabFoundMode(1, foundMode);
    if (byTabChange) {
        viewer::controls(*w).tabMain()->setCurrentIndex(1);
    } else {
        viewer::controls(*w).tabMain()->blockSignals(true);
        viewer::controls(*w).tabMain()->setCurrentIndex(1);
        viewer::controls(*w).tabMain()->blockSignals(false);
        w->ColorText();
    }

    platform::RichTextView* v = viewer::controls(*w).txtholytext(1);
    QCOMPARE(v->text(), u"Collection 1 page 1 "_s);
    const auto sizeAt = [v](int pos) {
        QTextCursor c(v->document());
        c.setPosition(pos + 1);
        return c.charFormat().fontPointSize();
    };
    for (int pos = 0; pos < v->textLength(); ++pos) {
        const bool inWord = pos >= 13 && pos < 17;
        QCOMPARE(sizeAt(pos) == 23.0, foundMode && inWord);
    }
    // The other tab's page is never looked at.
    for (int pos = 0; pos < viewer::controls(*w).txtholytext(0)->textLength(); ++pos) {
        QTextCursor c(viewer::controls(*w).txtholytext(0)->document());
        c.setPosition(pos + 1);
        QVERIFY(c.charFormat().fontPointSize() != 23.0);
    }
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestFrmMainLayout::windowLayoutFitsTogether_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("notes");
    QTest::addColumn<int>("statusHeight"); // 0: as the style draws it
    // The tab control in pixels, worked out by hand: its width is the window's less 2 x 4 pixels
    // (120 twips); its height is the window's (in twips) less 17 x 4 pixels for the bars (1020),
    // the button row (500, or what its captions need) and the 15 between, 1535 twips in all.
    QTest::addColumn<QSize>("tab");
    // 413 x 15 = 6195 twips, less 1535 leaves 4660, and 4660 / 15 = 310.67 rounds to 311 pixels.
    QTest::newRow("worked numbers") << QSize(583, 413) << false << 0 << QSize(575, 311); // 4660 twips high
    QTest::newRow("worked numbers, notes shown") << QSize(583, 413) << true << 0 << QSize(575, 311);
    QTest::newRow("large") << QSize(1200, 900) << true << 0 << QSize(1192, 798); // 11965 twips
    QTest::newRow("small") << QSize(400, 200) << false << 0 << QSize(392, 98);   // 1465 twips
    // Bars taller than the system allowed for, as on today's desktops: they take their own
    // height instead of the allowance (height -1: worked out from the bars below).
    QTest::newRow("tall status bar") << QSize(583, 413) << true << 60 << QSize(575, -1);
}

void TestFrmMainLayout::windowLayoutFitsTogether()
{
    QFETCH(QSize, size);
    QFETCH(bool, notes);
    QFETCH(int, statusHeight);
    makeStore(m_data, 0, standardPages(0));
    auto w = openWindow();
    if (statusHeight > 0)
        w->statusBar()->setFixedHeight(statusHeight);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    if (notes)
        viewer::controls(*w).cmdMain(5)->click();
    // The sizes are of the outer frame, as the layout measures the window.
    w->resize(size - (w->frameGeometry().size() - w->size()));
    QTRY_COMPARE(w->frameGeometry().size(), size);
    QApplication::processEvents();
    QCOMPARE(w->windowTitle(), u"Orvani Search for Windows 95"_s);

    QFETCH(QSize, tab);
    if (tab.height() < 0) {
        const int chrome = w->frameGeometry().height() - w->centralWidget()->height();
        QVERIFY2(chrome * 15 > 1020, qPrintable(QString::number(chrome)));
        tab.setHeight(int(std::lround((size.height() - chrome) - 515 / 15.0)));
    }
    // The button row is 500 twips high unless a caption, wrapped, needs more: the tab control
    // gives up what the row takes beyond that.
    tab.setHeight(tab.height() - (viewer::controls(*w).cmdMain(0)->height() - 33));
    QCOMPARE(viewer::controls(*w).tabMain()->geometry(), QRect(QPoint(0, 0), tab));
    QVERIFY(viewer::controls(*w).tabMain()->isVisible());

    const QRect client = w->centralWidget()->geometry();
    const QRect status = w->statusBar()->geometry();
    for (int k = 0; k < viewer::ButtonCount; ++k) {
        const QRect b = viewer::controls(*w).cmdMain(k)->geometry();
        QCOMPARE(b.top(),
                 viewer::controls(*w).tabMain()->geometry().bottom() + 2); // 15 twips under the tab control
        QVERIFY(b.right() < client.width());
        if (k > 0)
            QVERIFY(b.left() > viewer::controls(*w).cmdMain(k - 1)->geometry().right());
        // the row lies above the status bar
        QVERIFY2(client.top() + b.bottom() < status.top(), qPrintable(QString::number(k)));
        // Its caption, wrapped, is whole in its own font within the room the style gives it.
        QPushButton* button = viewer::controls(*w).cmdMain(k);
        QStyleOptionButton opt;
        opt.initFrom(button);
        const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
        const QRect text = button->fontMetrics().boundingRect(
            room, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, button->text());
        // A window too small for a page and the grown row keeps the row, in a smaller type.
        if (size.height() >= 400)
            QVERIFY2(room.contains(text), qPrintable(u"\"%1\" needs %2x%3, has %4x%5"_s.arg(button->text())
                                                         .arg(text.width())
                                                         .arg(text.height())
                                                         .arg(room.width())
                                                         .arg(room.height())));
    }
    const QRect bar = viewer::controls(*w).dataBar(0)->geometry();
    const QRect panel = viewer::controls(*w).pnlPage()->geometry();
    const QRect page = viewer::controls(*w).txtholytext(0)->geometry();
    QVERIFY(bar.bottom() < viewer::controls(*w).tabMain()->height());
    QCOMPARE(panel.top(), bar.top());
    QVERIFY(panel.left() > bar.right());
    QVERIFY(panel.right() < viewer::controls(*w).tabMain()->width());
    QVERIFY(page.right() < viewer::controls(*w).tabMain()->width());
    QVERIFY(page.top() > viewer::controls(*w).tabMain()->tabBar()->geometry().bottom());
    QVERIFY(page.bottom() < bar.top());
    if (notes)
        QCOMPARE(viewer::controls(*w).txtNote(0)->geometry().bottom() + 1, bar.top());
}

void TestFrmMainLayout::keepsTheMinimumSize()
{
    makeStore(m_data, 0, standardPages(0));
    auto w = openWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QRect tabBefore = viewer::controls(*w).tabMain()->geometry();

    w->resize(20, 30);
    // 1000 twips are 66.67 pixels, so the smallest whole size is 67 (1005 twips). The two checks
    // after this one refuse anything a full pixel larger.
    QTRY_VERIFY(w->frameGeometry().width() * 15 >= 1000 && w->frameGeometry().height() * 15 >= 1000);
    QVERIFY(w->frameGeometry().width() * 15 < 1000 + 15);
    QVERIFY(w->frameGeometry().height() * 15 < 1000 + 15);
    // Too low for the tab control: it keeps its geometry and stays visible.
    QCOMPARE(viewer::controls(*w).tabMain()->geometry(), tabBefore);
    QVERIFY(viewer::controls(*w).tabMain()->isVisible());

    // Only the side that is too small grows.
    w->resize(800, 30);
    QTRY_VERIFY(w->frameGeometry().height() * 15 >= 1000);
    QCOMPARE(w->width(), 800);
}

void TestFrmMainLayout::minimisedWindowIsLeftAlone()
{
    makeStore(m_data, 0, standardPages(0));
    auto w = openWindow();
    w->resize(600, 450);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QRect tabBefore = viewer::controls(*w).tabMain()->geometry();

    w->setWindowState(Qt::WindowMinimized);
    QVERIFY(w->isMinimized());
    // If the layout ran now, this size would give a different tab width, so unchanged geometry
    // shows that it did not.
    w->resize(900, 700);
    // Called directly so that the check does not depend on a resize event reaching a minimised
    // window.
    w->Form_Resize();
    QCOMPARE(viewer::controls(*w).tabMain()->geometry(), tabBefore);

    w->setWindowState(Qt::WindowNoState);
    QTRY_VERIFY(!w->isMinimized());
    // Restoring must bring the layout up to date without a further call; it may arrive some events
    // later, so it is polled.
    QTRY_VERIFY(viewer::controls(*w).tabMain()->geometry() != tabBefore);
    QCOMPARE(viewer::controls(*w).tabMain()->width(), w->frameGeometry().width() - 8);
}

// The class is declared in a source file, so its moc output has to be included here, after the
// declaration.
QTEST_MAIN(TestFrmMainLayout)
#include "tst_frmmainlayout.moc"
