#include "SettingsStore.h"
#include "Twips.h"
#include "modMain.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <limits>

using namespace Qt::StringLiterals;
using platform::SettingsStore;

// The stored geometry of the main window is whatever the settings file says: a size or a place
// that no screen has must not reach the window, nor go back into the file.
class tst_WindowGeometry : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void restoredGeometryStaysOnTheScreen_data();
    void restoredGeometryStaysOnTheScreen();
    void aRunAtAnotherScaleKeepsTheReadersSize();
    void farAwayWindowIsSavedInRange();

private:
    modMain::State& state() { return *m_state; }
    std::unique_ptr<modMain::State> m_state;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_WindowGeometry::init()
{
    platform::Twips::setPerPixelForTesting(15, 15);
    modMain::SetScreenSizeForTesting(12000, 9000); // 800 by 600 pixels
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    SettingsStore::setFileForTesting(m_dir->filePath(u"settings.ini"_s));
    m_state = std::make_unique<modMain::State>();
}

void tst_WindowGeometry::cleanup()
{
    SettingsStore::setFileForTesting({});
    modMain::SetScreenSizeForTesting(0, 0);
    platform::Twips::setPerPixelForTesting(0, 0);
    m_dir.reset();
}

void tst_WindowGeometry::restoredGeometryStaysOnTheScreen_data()
{
    QTest::addColumn<QString>("stored"); // WindowLeft, WindowTop, WindowWidth, WindowHeight as stored
    QTest::addColumn<QPoint>("pos");     // in pixels
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("saved"); // what goes back to the settings, in twips

    QTest::newRow("on the screen: as stored")
        << u"3000 1500 9000 6000"_s << QPoint(200, 100) << QSize(600, 400) << QRect(3000, 1500, 9000, 6000);
    QTest::newRow("size near 2^31: the screen")
        << u"0 0 2147483000 2147483647"_s << QPoint(0, 0) << QSize(800, 600) << QRect(0, 0, 12000, 9000);
    // Wider than this screen, yet a window's size: the reader's, kept while the window is left as it opened.
    QTest::newRow("larger than the screen, off to one side")
        << u"-4000 500 20000 4000"_s << QPoint(0, 33) << QSize(800, 267) << QRect(0, 495, 20000, 4005);
    QTest::newRow("far off to the right and below")
        << u"2000000000 2147483647 9000 6000"_s << QPoint(200, 200) << QSize(600, 400)
        << QRect(3000, 3000, 9000, 6000);
    QTest::newRow("far off to the left and above") << u"-2147483648 -2000000000 9000 6000"_s << QPoint(0, 0)
                                                   << QSize(600, 400) << QRect(0, 0, 9000, 6000);
    QTest::newRow("partly off: moved back in")
        << u"6000 8000 9000 6000"_s << QPoint(200, 200) << QSize(600, 400) << QRect(3000, 3000, 9000, 6000);
    // Readings of 0 (not a number, out of range, negative) or sizes the layout has no room in
    // open a window it can be used in.
    QTest::newRow("below the minimum: the opening minimum")
        << u"100 100 10 -5"_s << QPoint(7, 7) << QSize(267, 200) << QRect(105, 105, 4005, 3000);
    QTest::newRow("not numbers") << u"100 100 wide tall"_s << QPoint(7, 7) << QSize(267, 200)
                                 << QRect(105, 105, 4005, 3000);
    QTest::newRow("overflowing") << u"0 0 99999999999 -99999999999"_s << QPoint(0, 0) << QSize(267, 200)
                                 << QRect(0, 0, 4005, 3000);
    QTest::newRow("a small screen: the screen")
        << u"0 0 0 0 small"_s << QPoint(0, 0) << QSize(200, 150) << QRect(0, 0, 3000, 2250);
}

void tst_WindowGeometry::restoredGeometryStaysOnTheScreen()
{
    QFETCH(QString, stored);
    QFETCH(QPoint, pos);
    QFETCH(QSize, size);
    QFETCH(QRect, saved);

    const QStringList v = stored.split(u' ');
    if (v.size() > 4)
        modMain::SetScreenSizeForTesting(3000, 2250); // 200 by 150 pixels
    QVERIFY(SettingsStore::write(u"WindowLeft"_s, v[0]));
    QVERIFY(SettingsStore::write(u"WindowTop"_s, v[1]));
    QVERIFY(SettingsStore::write(u"WindowWidth"_s, v[2]));
    QVERIFY(SettingsStore::write(u"WindowHeight"_s, v[3]));
    state().AppState.WindowLeft = modMain::WholeNumberReading(v[0]);
    state().AppState.WindowTop = modMain::WholeNumberReading(v[1]);
    state().AppState.WindowWidth = modMain::WholeNumberReading(v[2]);
    state().AppState.WindowHeight = modMain::WholeNumberReading(v[3]);

    QWidget window;
    modMain::RestoreMainWindow(state(), &window);
    QCOMPARE(window.pos(), pos);
    QCOMPARE(window.size(), size);

    const QRect twips = modMain::WindowTwips(&window);
    QCOMPARE(twips, saved);
    modMain::SaveSettings(state(), twips);
    QCOMPARE(SettingsStore::read(u"WindowLeft"_s, {}), QString::number(saved.left()));
    QCOMPARE(SettingsStore::read(u"WindowTop"_s, {}), QString::number(saved.top()));
    QCOMPARE(SettingsStore::read(u"WindowWidth"_s, {}), QString::number(saved.width()));
    QCOMPARE(SettingsStore::read(u"WindowHeight"_s, {}), QString::number(saved.height()));
}

// A run at QT_SCALE_FACTOR=2 sees a screen of half as many (device-independent) pixels: the window
// opens as large as that room allows, and the next run at the usual scale opens at the size the
// reader had, unless the reader changed it meanwhile.
void tst_WindowGeometry::aRunAtAnotherScaleKeepsTheReadersSize()
{
    const QRect usual(0, 0, 1728 * 15, 972 * 15); // nine tenths of 1920 x 1080
    state().AppState.WindowLeft = usual.left();
    state().AppState.WindowTop = usual.top();
    state().AppState.WindowWidth = usual.width();
    state().AppState.WindowHeight = usual.height();
    modMain::SetScreenSizeForTesting(960 * 15, 540 * 15); // the same screen at scale 2
    {
        QWidget window;
        modMain::RestoreMainWindow(state(), &window);
        QCOMPARE(window.size(), QSize(960, 540));
        QCOMPARE(modMain::WindowTwips(&window), usual);
        // Moved, it is still the reader's size.
        window.move(10, 0);
        QCOMPARE(modMain::WindowTwips(&window).size(), usual.size());
        // Resized by the reader: that size.
        window.resize(800, 500);
        QCOMPARE(modMain::WindowTwips(&window).size(), QSize(12000, 7500));
    }
    modMain::SetScreenSizeForTesting(1920 * 15, 1080 * 15);
    QWidget next;
    modMain::RestoreMainWindow(state(), &next);
    QCOMPARE(next.size(), QSize(1728, 972));
    QCOMPARE(modMain::WindowTwips(&next), usual);
}

void tst_WindowGeometry::farAwayWindowIsSavedInRange()
{
    // A window the user or the window manager put where its twips no longer fit 32 bits.
    QWidget window;
    window.move(150'000'000, -150'000'000);
    window.resize(600, 400);
    const QRect twips = modMain::WindowTwips(&window);
    QVERIFY2(twips.left() > 0 && twips.top() < 0, qPrintable(u"%1 %2"_s.arg(twips.left()).arg(twips.top())));
    QCOMPARE(twips.width(), 9000);
    QCOMPARE(twips.height(), 6000);
    // What is written reads back as the same whole numbers.
    modMain::SaveSettings(state(), twips);
    QCOMPARE(modMain::WholeNumberReading(SettingsStore::read(u"WindowLeft"_s, {})), twips.left());
    QCOMPARE(modMain::WholeNumberReading(SettingsStore::read(u"WindowTop"_s, {})), twips.top());
    QCOMPARE(modMain::WholeNumberReading(SettingsStore::read(u"WindowWidth"_s, {})), 9000);
    // The next start puts it back on the screen.
    state().AppState.WindowLeft = twips.left();
    state().AppState.WindowTop = twips.top();
    state().AppState.WindowWidth = twips.width();
    state().AppState.WindowHeight = twips.height();
    QWidget next;
    modMain::RestoreMainWindow(state(), &next);
    QCOMPARE(next.geometry(), QRect(200, 0, 600, 400));
}

QTEST_MAIN(tst_WindowGeometry)
#include "tst_windowgeometry.moc"
