// The View zoom of the page and the note box: Ctrl+plus, Ctrl+minus, Ctrl+0 and Ctrl with the
// wheel, in steps, remembered over a restart; the sizes of the Options stay as the reader set them.

#include "RichTextView.h"
#include "SettingsStore.h"
#include "TestSupport.h"
#include "Zoom.h"
#include "frmMain.h"
#include "modMain.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWheelEvent>

#include <cmath>

using namespace Qt::StringLiterals;
using testsupport::standardPages;

// Drives the zoom of a real main window and checks it by the fonts the page and note views really
// use, not only by the step the window reports. Each test writes a store first and then opens the
// window. It zooms by key, wheel event, menu action or a direct setZoomStep, and compares
// zoomStep() with what is expected. The restart tests unload and destroy one window before opening
// the next, so the step has to come from something that outlasts the window.
class TestZoom : public testsupport::MainWindowSuite
{
    Q_OBJECT
private slots:
    // QtTest runs init and cleanup around each data row too, not just once for each test function.
    void init() { QVERIFY(setUp()); }
    void cleanup() { tearDown(); }

    void keysAndWheel_data();
    void keysAndWheel();
    void rememberedOverARestart();
    void stepsEndAtTheirLimits();
    void theViewMenuStandsBeforeHelp();
};

namespace {
// The size the page's first character is drawn in.
double pagePoints(frmMain& w)
{
    QTextCursor c(viewer::controls(w).txtholytext(0)->document());
    // charFormat() gives the format of the character before the cursor, so position 1 reads the
    // first character. The page must hold at least one.
    c.setPosition(1);
    return c.charFormat().fontPointSize();
}

double notePoints(frmMain& w)
{
    return viewer::controls(w).txtNote(0)->font().pointSizeF();
}

void wheel(QWidget* over, int delta, Qt::KeyboardModifiers modifiers)
{
    const QPointF at(over->width() / 2.0, over->height() / 2.0);
    // The pixel delta stays empty and only the angle delta is set, where 120 is one notch of an
    // ordinary wheel.
    QWheelEvent e(at, over->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                  Qt::NoScrollPhase, false);
    // sendEvent returns after the event is handled, so callers can check the zoom step at once.
    QApplication::sendEvent(over, &e);
}
} // namespace

void TestZoom::keysAndWheel_data()
{
    // A value starting with "Ctrl" is a key sequence. Otherwise it is words: an optional "plain"
    // for no Ctrl, "wheel", the view, then one delta for each event.
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("step");
    QTest::newRow("Ctrl+plus") << u"Ctrl++"_s << 1;
    QTest::newRow("Ctrl+= (plus without Shift)") << u"Ctrl+="_s << 1;
    QTest::newRow("Ctrl+minus") << u"Ctrl+-"_s << -1;
    QTest::newRow("the wheel up over the page") << u"wheel page 120"_s << 1;
    QTest::newRow("the wheel down over the note") << u"wheel note -120"_s << -1;
    // The three deltas add up to 120, one notch, so together they must make one step, not three
    // and not none.
    QTest::newRow("a touchpad's small moves") << u"wheel page 40 40 40"_s << 1;
    QTest::newRow("the wheel without Ctrl scrolls") << u"plain wheel page 120"_s << 0;
}

void TestZoom::keysAndWheel()
{
    QFETCH(QString, how);
    QFETCH(int, step);
    makeStore(m_data, 0, standardPages(0));
    auto w = openWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    viewer::controls(*w).cmdMain(int(modMain::MainButton::StudyNote))->click(); // the note shown
    // Sizes before any zoom, the base for the products below.
    const double page = pagePoints(*w), note = notePoints(*w);
    QCOMPARE(page, 12.0);

    QWidget* pageView = viewer::controls(*w).txtholytext(0)->viewport();
    QWidget* noteView = viewer::controls(*w).txtNote(0)->viewport();
    if (how.startsWith(u"Ctrl"_s)) {
        pageView->setFocus();
        const QKeySequence keys(how);
        // The focus widget is asked for after setFocus, as a viewport can pass the focus on to its
        // view.
        QTest::keySequence(QApplication::focusWidget(), keys);
    } else {
        const QStringList parts = how.split(u' ');
        const bool plain = parts[0] == u"plain"_s;
        // "plain wheel page 120" has its view at index 2 and its deltas from 3; without "plain"
        // both come one earlier.
        QWidget* over = parts[plain ? 2 : 1] == u"note"_s ? noteView : pageView;
        for (qsizetype k = plain ? 3 : 2; k < parts.size(); ++k)
            wheel(over, parts[k].toInt(), plain ? Qt::NoModifier : Qt::ControlModifier);
    }
    QCOMPARE(w->zoomStep(), step);
    const double factor = modMain::ZoomFactor(step);
    // The tolerance allows for rounding of the scaled point size.
    QVERIFY2(std::abs(pagePoints(*w) - page * factor) < 0.01, qPrintable(QString::number(pagePoints(*w))));
    QVERIFY(std::abs(notePoints(*w) - note * factor) < 0.01);
    // The sizes the Options keep are as the reader set them.
    QCOMPARE(modMain::ValueNumber(state().Settings.MainFontSize), 12.0);
    QCOMPARE(modMain::ValueNumber(state().Settings.NoteFontSize), 12.0);

    // Ctrl+0 is actual size again.
    pageView->setFocus();
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(u"Ctrl+0"_s));
    QCOMPARE(w->zoomStep(), 0);
    // Compared with the size measured at the start, so zooming there and back must leave no drift.
    QCOMPARE(pagePoints(*w), page);
    QCOMPARE(notePoints(*w), note);
}

void TestZoom::rememberedOverARestart()
{
    makeStore(m_data, 0, standardPages(0));
    auto w = openWindow();
    viewer::controls(*w).mnuZoomIn()->trigger();
    viewer::controls(*w).mnuZoomIn()->trigger();
    QCOMPARE(w->zoomStep(), 2);
    const double zoomed = pagePoints(*w);
    w->Unload(true);
    w.reset();

    w = openWindow();
    QCOMPARE(w->zoomStep(), 2);
    QCOMPARE(pagePoints(*w), zoomed);
    QCOMPARE(modMain::ValueNumber(state().Settings.MainFontSize), 12.0);
}

void TestZoom::stepsEndAtTheirLimits()
{
    makeStore(m_data, 0, standardPages(0));
    auto w = openWindow();
    QVERIFY(!viewer::controls(*w).mnuZoomReset()->isEnabled());
    for (int k = 0; k < 40; ++k)
        viewer::controls(*w).mnuZoomIn()->trigger();
    QCOMPARE(w->zoomStep(), modMain::MaxZoomStep);
    QVERIFY(!viewer::controls(*w).mnuZoomIn()->isEnabled());
    QVERIFY(viewer::controls(*w).mnuZoomReset()->isEnabled());
    // Calls setZoomStep directly, past the menu action, so the lower limit must hold in the method
    // itself. The 40 calls have to cover the whole range from the maximum.
    for (int k = 0; k < 40; ++k)
        w->setZoomStep(w->zoomStep() - 1);
    QCOMPARE(w->zoomStep(), modMain::MinZoomStep);
    QVERIFY(!viewer::controls(*w).mnuZoomOut()->isEnabled());
    // A stored step out of range is brought into it.
    w->Unload(true);
    w.reset();
    // Written once the old window is gone, so nothing it saves can replace the 999.
    platform::SettingsStore::write(u"Zoom"_s, u"999"_s);
    w = openWindow();
    QCOMPARE(w->zoomStep(), modMain::MaxZoomStep);
}

void TestZoom::theViewMenuStandsBeforeHelp()
{
    makeStore(m_data, 0, standardPages(0));
    auto w = openWindow();
    QStringList titles;
    for (QAction* a : w->menuBar()->actions())
        titles << a->text();
    // Only the first four menus and the last are fixed by place; View, found anywhere in the list,
    // must then lie between Tools and Help.
    QCOMPARE(titles.mid(0, 4), (QStringList{u"&File"_s, u"&Edit"_s, u"&Search"_s, u"&Tools"_s}));
    QCOMPARE(titles.last(), u"&Help"_s);
    QVERIFY(titles.contains(u"&View"_s));
    QCOMPARE(viewer::controls(*w).mnuZoomIn()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Plus));
    QCOMPARE(viewer::controls(*w).mnuZoomOut()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Minus));
    QCOMPARE(viewer::controls(*w).mnuZoomReset()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
}

QTEST_MAIN(TestZoom)
#include "tst_zoom.moc"
