/*
 * Checks the arithmetic that places the main window's controls, worked in twips with no window
 * opened. Each layout test fills a LayoutInput, passes it to ComputeMainLayout and compares the
 * returned rectangles with figures worked out by hand, while a window that is too low must come
 * back with fits false. The minimum size snap and the repositioning caption are checked on their
 * own. The tests share no state, so their order does not matter.
 */
#include "Layout.h"

#include <QTest>

using namespace viewer;

class TestLayout : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a test with its rows by the _data suffix, so both names must change together.
    void mainLayout_data();
    void mainLayout();
    void buttonRow();
    void tooLowToHoldTheTabControl_data();
    void tooLowToHoldTheTabControl();
    void snapToMinimum_data();
    void snapToMinimum();
    void repositioningCaption();
};

static bool near(double a, double b)
{
    // Absolute tolerance in twips: wide enough for sums of fractional twips, yet narrow enough to
    // tell a rounded 52 from 52.36.
    return std::abs(a - b) < 0.01;
}

void TestLayout::mainLayout_data()
{
    // Rows must stream their values in this column order and with these exact types, hence 8745.0
    // and not 8745.
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("perPixel");
    QTest::addColumn<bool>("notesHidden");
    QTest::addColumn<double>("noteHeight");
    QTest::addColumn<double>("tabWidth");
    QTest::addColumn<double>("tabHeight");
    QTest::addColumn<double>("pageHeight");
    QTest::addColumn<double>("dataTop");
    // An input, though it follows the expected values. Only the part above the 68 pixel allowance
    // costs height: at 15 twips per pixel that is 1020, so 900 changes nothing and 1500 takes 480
    // more, 4660 - 480 = 4180.
    QTest::addColumn<double>("chrome");

    // 6195 - 17 x 60 - 500 - 15 = 4660; page view 4660 - 720 - 300 - 66
    QTest::newRow("worked numbers, notes hidden")
        << 8745.0 << 6195.0 << 15.0 << true << 73.0 << 8625.0 << 4660.0 << 3574.0 << 4300.0 << 0.0;
    // frame and bars within the allowance change nothing
    QTest::newRow("worked numbers, chrome within the allowance")
        << 8745.0 << 6195.0 << 15.0 << true << 73.0 << 8625.0 << 4660.0 << 3574.0 << 4300.0 << 900.0;
    // 73 % of 4660 - 720
    QTest::newRow("worked numbers, notes shown at 73")
        << 8745.0 << 6195.0 << 15.0 << false << 73.0 << 8625.0 << 4660.0 << 2876.2 << 4300.0 << 0.0;
    // Half of 4660 - 720 is 1970, so the page ends at 2690 and the note gets the 1610 twips down
    // to 4300.
    QTest::newRow("notes shown at 50")
        << 8745.0 << 6195.0 << 15.0 << false << 50.0 << 8625.0 << 4660.0 << 1970.0 << 4300.0 << 0.0;
    // 120 dpi: 4 pixels are 48 twips
    QTest::newRow("12 twips per pixel") << 8745.0 << 6195.0 << 12.0 << true << 73.0 << 8649.0 << 4864.0
                                        << 4864.0 - 720 - 300 - 52.8 << 4516.0 << 0.0;
    // 4 pixels of 1440/110 twips are 52.36, rounded to 52 for the navigation bar only
    QTest::newRow("fractional twips per pixel")
        << 9000.0 << 7000.0 << 1440.0 / 110 << true << 73.0 << 9000.0 - 8 * 1440.0 / 110
        << 7000.0 - 68 * 1440.0 / 110 - 515
        << 7000.0 - 68 * 1440.0 / 110 - 515 - 720 - 300 - 4.4 * 1440.0 / 110
        << 7000.0 - 68 * 1440.0 / 110 - 515 - 300 - 52 << 0.0;
    // frame and bars of 100 pixels: the button row still ends above the status bar
    QTest::newRow("chrome taller than the allowance")
        << 8745.0 << 6195.0 << 15.0 << true << 73.0 << 8625.0 << 4180.0 << 4180.0 - 720 - 300 - 66 << 3820.0
        << 1500.0;
    // 1546 - 1020 - 515 leaves 11, the near side of the limit. The page height is negative here
    // (11 - 1086 = -1075) and the layout still counts as fitting.
    QTest::newRow("just high enough (H = 11)") << 3000.0 << 1546.0 << 15.0 << true << 73.0 << 2880.0 << 11.0
                                               << 11.0 - 720 - 300 - 66 << 11.0 - 360 << 0.0;
}

void TestLayout::mainLayout()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(double, perPixel);
    QFETCH(bool, notesHidden);
    QFETCH(double, noteHeight);
    QFETCH(double, tabWidth);
    QFETCH(double, tabHeight);
    QFETCH(double, pageHeight);
    QFETCH(double, dataTop);
    QFETCH(double, chrome);

    LayoutInput in;
    in.chromeHeight = chrome;
    in.windowWidth = width;
    in.windowHeight = height;
    in.twipsPerPixelX = in.twipsPerPixelY = perPixel;
    in.notesHidden = notesHidden;
    in.noteHeight = noteHeight;
    const MainLayout l = ComputeMainLayout(in);

    QVERIFY(l.fits);
    QCOMPARE(l.tabMain.left, 0.0);
    QCOMPARE(l.tabMain.top, 0.0);
    QVERIFY2(near(l.tabMain.width, tabWidth), qPrintable(QString::number(l.tabMain.width)));
    QVERIFY2(near(l.tabMain.height, tabHeight), qPrintable(QString::number(l.tabMain.height)));
    QVERIFY(near(l.cmdMain[0].top, tabHeight + 15));

    QCOMPARE(l.page.left, 90.0);
    QCOMPARE(l.page.top, 720.0);
    QVERIFY(near(l.page.width, tabWidth - 370));
    QVERIFY(near(l.rightMargin, l.page.width - 300));
    QVERIFY2(near(l.page.height, pageHeight), qPrintable(QString::number(l.page.height)));

    QCOMPARE(l.data.left, 70.0);
    QVERIFY2(near(l.data.top, dataTop), qPrintable(QString::number(l.data.top)));
    QCOMPARE(l.data.width, 2535.0);
    QCOMPARE(l.data.height, 300.0);
    QCOMPARE(l.pnlPage.left, 70.0 + 2535 + 70);
    QCOMPARE(l.pnlPage.top, l.data.top);
    QVERIFY(near(l.pnlPage.width, tabWidth - 2535 - 500));
    QCOMPARE(l.pnlPage.height, 300.0);

    QCOMPARE(l.noteShown, !notesHidden);
    if (!notesHidden) {
        QCOMPARE(l.note.left, l.page.left);
        QCOMPARE(l.note.width, l.page.width);
        QVERIFY(near(l.note.top, l.page.bottom()));
        QVERIFY(near(l.note.bottom(), l.data.top)); // fills down to the navigation bar
    } else {
        // The gap is 4.4 pixels less the 4 below the bar: 4294 against 4300 in the first row.
        QVERIFY(l.page.bottom() < l.data.top);
    }
}

void TestLayout::buttonRow()
{
    LayoutInput in;
    in.windowWidth = 8745;
    in.windowHeight = 6195;
    const MainLayout l = ComputeMainLayout(in);
    // Lefts step by a button width plus 16 twips, 1429.17 + 16 = 1445.17. The figures are rounded
    // to two decimals, which the 0.005 tolerance below absorbs.
    const double lefts[ButtonCount] = {0, 1445.17, 2890.33, 4335.5, 5780.67, 7225.83};
    for (int k = 0; k < ButtonCount; ++k) {
        QVERIFY2(std::abs(l.cmdMain[k].width - 1429.17) < 0.005, qPrintable(QString::number(k)));
        QVERIFY2(std::abs(l.cmdMain[k].left - lefts[k]) < 0.005, qPrintable(QString::number(k)));
        // 4660 + 15, which holds only while the LayoutInput defaults act as 15 twips per pixel and
        // a button height of 500.
        QCOMPARE(l.cmdMain[k].top, 4675.0);
        QCOMPARE(l.cmdMain[k].height, 500.0);
    }
    // the row ends inside the window
    QVERIFY(l.cmdMain[5].right() < in.windowWidth);
}

void TestLayout::tooLowToHoldTheTabControl_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("buttonHeight");
    // 1545 - 1535 = 10 must already fail, so the tab control needs more than 10 twips.
    QTest::newRow("H exactly 10") << 1545.0 << 500.0;
    QTest::newRow("H zero") << 1535.0 << 500.0;
    QTest::newRow("minimum window") << 1000.0 << 500.0;
    // The button height counts too: 3000 - 1020 - 2000 - 15 = -35.
    QTest::newRow("tall buttons") << 3000.0 << 2000.0;
}

void TestLayout::tooLowToHoldTheTabControl()
{
    QFETCH(double, height);
    QFETCH(double, buttonHeight);
    LayoutInput in;
    in.windowWidth = 8745;
    in.windowHeight = height;
    in.buttonHeight = buttonHeight;
    QVERIFY(!ComputeMainLayout(in).fits);
}

void TestLayout::snapToMinimum_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("snapped");
    QTest::newRow("below") << 999.0 << 1000.0;
    QTest::newRow("far below") << 15.0 << 1000.0;
    QTest::newRow("at the minimum") << 1000.0 << 1000.0;
    QTest::newRow("above") << 1001.0 << 1001.0;
}

void TestLayout::snapToMinimum()
{
    QFETCH(double, size);
    QFETCH(double, snapped);
    QCOMPARE(SnapToMinimum(size), snapped);
}

void TestLayout::repositioningCaption()
{
    // The two spaces before the number are part of the expected text.
    QCOMPARE(RepositioningCaption(3), QStringLiteral("Repositioning Text Box  3"));
    QCOMPARE(RepositioningCaption(0), QStringLiteral("Repositioning Text Box  0"));
}

// Runs without an application object, which suffices while the tests only compute numbers and
// strings; a test that creates a widget would need QTEST_MAIN.
QTEST_APPLESS_MAIN(TestLayout)
#include "tst_layout.moc"
