/*
 * Shows real widgets and checks what the platform helpers do to them: a help text a screen reader
 * can follow, a dialog that returns to the front, a caption that widens its label and a window
 * pulled back onto the screen. A slot ending in _data fills rows, and Qt Test runs the slot of the
 * same name once for each row. Activation and exposure arrive through the event loop, so the tests
 * wait for them before they compare.
 */
#include "DialogParts.h"
#include "Twips.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Counts the times a window loses the activation and is raised.
class RaiseCounter : public QObject
{
public:
    // Qt drops an event filter when the filter object is destroyed, so a counter may go before the
    // window it watches.
    explicit RaiseCounter(QWidget* w) { w->installEventFilter(this); }
    int deactivated = 0;
    int raised = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Qt sends ZOrderChange from within raise(), so a raise counts even where the window
        // manager leaves the stacking as it was.
        if (e->type() == QEvent::WindowDeactivate)
            ++deactivated;
        else if (e->type() == QEvent::ZOrderChange)
            ++raised;
        // False lets the event go on to the dialog and to the other filters; true would swallow
        // the very deactivation under test.
        return false;
    }
};

} // namespace

class tst_DialogParts : public QObject
{
    Q_OBJECT
private slots:
    void helpLineIsReadAsItStands();
    void keepsInFront_data();
    void keepsInFront();
    void destroyedWhileActive();
    void fitsWhereATextIsCut_data();
    void fitsWhereATextIsCut();
    void keptOnTheScreen_data();
    void keptOnTheScreen();
};

void tst_DialogParts::helpLineIsReadAsItStands()
{
    QDialog dialog;
    const platform::HelpLine line =
        platform::AddHelpLine(&dialog, u"help"_s, u"Status"_s, u"Search current Database"_s);
    QCOMPARE(line.bar->parentWidget(), &dialog);
    QCOMPARE(line.text->objectName(), u"helpText"_s);
    QCOMPARE(line.bar->accessibleName(), u"Status"_s);
    dialog.show();
    // The text is changed after the line was built, so the name compared below has to follow the
    // label's present text and not the one given to AddHelpLine.
    line.text->setText(u"Enter the text here to search for"_s);
    QAccessibleInterface* label = QAccessible::queryAccessibleInterface(line.text);
    QVERIFY(label);
    QCOMPARE(label->text(QAccessible::Name), u"Enter the text here to search for"_s);
}

void tst_DialogParts::keepsInFront_data()
{
    QTest::addColumn<bool>("ofMainWindow");
    QTest::addColumn<QString>("activated"); // main, other
    QTest::addColumn<bool>("going");
    QTest::addColumn<bool>("modalUp");
    QTest::addColumn<bool>("raised");
    QTest::addColumn<bool>("activeAgain");

    // Without a main window, losing the activation to either window raises the dialog but leaves
    // the other window active. With one, only a loss to the main window counts, and the dialog is
    // then activated as well. While going or under a message box nothing happens in either form.
    QTest::newRow("any window: another one taken") << false << u"other"_s << false << false << true << false;
    QTest::newRow("any window: the main one taken") << false << u"main"_s << false << false << true << false;
    QTest::newRow("any window: while going") << false << u"other"_s << true << false << false << false;
    QTest::newRow("any window: under a message box")
        << false << u"other"_s << false << true << false << false;
    QTest::newRow("main window: the main one taken") << true << u"main"_s << false << false << true << true;
    QTest::newRow("main window: another one taken") << true << u"other"_s << false << false << false << false;
    QTest::newRow("main window: while going") << true << u"main"_s << true << false << false << false;
    QTest::newRow("main window: under a message box") << true << u"main"_s << false << true << false << false;
}

void tst_DialogParts::keepsInFront()
{
    QFETCH(bool, ofMainWindow);
    QFETCH(QString, activated);
    QFETCH(bool, going);
    QFETCH(bool, modalUp);
    QFETCH(bool, raised);
    QFETCH(bool, activeAgain);

    QWidget main;
    QWidget other;
    main.setGeometry(0, 0, 300, 200);
    other.setGeometry(320, 0, 300, 200);
    main.show();
    other.show();
    // Declared after main and so destroyed before it: the dialog leaves main's list of children
    // before main would delete it.
    QDialog dialog(&main);
    dialog.setModal(false);
    // Captured by reference, so the callback sees the value at the time it is asked and not the
    // one at the time of the KeepInFront call.
    bool isGoing = false;
    if (ofMainWindow)
        platform::KeepInFront(
            &dialog, [&isGoing] { return isGoing; }, [&main] { return &main; });
    else
        platform::KeepInFront(&dialog, [&isGoing] { return isGoing; });
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    // Set only once the dialog is active, and the counter starts here too, so showing and
    // activating the dialog above adds nothing to the counts.
    isGoing = going;
    RaiseCounter counter(&dialog);
    QDialog message(&main);
    if (modalUp) {
        message.setModal(true);
        message.show();
    }
    // With modalUp the message box is activated whatever the activated column says.
    QWidget* taken = modalUp ? static_cast<QWidget*>(&message) : activated == u"main"_s ? &main : &other;
    taken->activateWindow();
    // A main window counts as active while its dialog is, so the dialog's own loss is awaited;
    // then the step queued behind it runs.
    QTRY_VERIFY(counter.deactivated > 0);
    // Rows that expect no raise need this wait as well: it gives an unwanted one the time to show
    // up.
    QTest::qWait(20);

    QCOMPARE(counter.raised > 0, raised);
    QCOMPARE(QApplication::activeWindow() == &dialog, activeAgain);
    QVERIFY(dialog.isVisible());
}

namespace {

// A dialog whose own state says whether it is going, as the program's dialogs have it.
class OwnDialog : public QDialog
{
public:
    // The count lives outside the dialog, so the test can still read it after the delete.
    explicit OwnDialog(QWidget* parent, int* readsAfterDestruction)
        : QDialog(parent), m_readsAfterDestruction(readsAfterDestruction)
    {
        // The callback reads members through this, so it may run only while the OwnDialog part of
        // the object exists; ~QDialog, which also hides the window, runs after that.
        platform::KeepInFront(this, [this] {
            if (m_destroyed)
                ++*m_readsAfterDestruction;
            return m_closing;
        });
    }
    // What is left of the object once this has run is a QDialog; a read of m_destroyed after
    // it is itself undefined, which the sanitized build reports.
    ~OwnDialog() override { m_destroyed = true; }

private:
    bool m_closing = false;
    bool m_destroyed = false;
    int* m_readsAfterDestruction;
};

} // namespace

void tst_DialogParts::destroyedWhileActive()
{
    QWidget main;
    main.show();
    int reads = 0;
    auto* dialog = new OwnDialog(&main, &reads);
    dialog->show();
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    delete dialog; // deactivated on the way out
    // Runs whatever was queued during the destruction; a callback still called from there would
    // raise reads above 0.
    QTest::qWait(20);
    QCOMPARE(reads, 0);
}

void tst_DialogParts::fitsWhereATextIsCut_data()
{
    QTest::addColumn<QString>("caption");
    QTest::newRow("fits: left as placed") << u"Name:"_s;
    QTest::newRow("cut: grows, the row moves along") << u"A caption far longer than its place"_s;
}

// A label with a button after it on its row and one below it; the dialog shown at the font in use.
void tst_DialogParts::fitsWhereATextIsCut()
{
    QFETCH(QString, caption);
    // At 15 twips to the pixel the dialog is 200 by 80 pixels, and the label's 120, 120, 900, 255
    // come to 8, 8, 60, 17.
    platform::Twips::setPerPixelForTesting(15, 15);
    QDialog dialog;
    dialog.setFixedSize(3000 / 15, 1200 / 15);
    auto* label = new QLabel(caption, &dialog);
    auto* after = new QPushButton(u"&Go"_s, &dialog);
    auto* below = new QPushButton(u"&Stop"_s, &dialog);
    platform::PlaceTwips(label, 120, 120, 900, 255);
    platform::PlaceTwips(after, 1140, 60, 1200, 375);
    platform::PlaceTwips(below, 1140, 600, 1200, 375);
    // Taken before show(), since the first fitting is already done when the results are compared:
    // the test itself calls FitToText only later.
    const QRect labelAt = label->geometry(), afterAt = after->geometry(), belowAt = below->geometry();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    const int needs = label->fontMetrics().horizontalAdvance(caption);
    // The label must gain the text width plus its own margins, less the width it was given. A text
    // of 150 pixels in a label of 60 without margins gives 90; a text of 40 gives -20, which max()
    // turns into 0.
    const int grown = std::max(0, needs + label->width() - label->contentsRect().width() - labelAt.width());
    QVERIFY(label->contentsRect().width() >= needs);
    QCOMPARE(label->geometry(), labelAt.adjusted(0, 0, grown, 0));
    QCOMPARE(after->geometry(), afterAt.translated(grown, 0)); // on the label's row
    // The one below stands in one column with it and moves along with it.
    QCOMPARE(below->geometry(), belowAt.translated(grown, 0));
    QCOMPARE(dialog.size(), QSize(3000 / 15 + grown, 1200 / 15));
    // Fitting again changes nothing.
    platform::FitToText(&dialog);
    QCOMPARE(after->geometry(), afterAt.translated(grown, 0));
    QCOMPARE(dialog.size(), QSize(3000 / 15 + grown, 1200 / 15));
    // The ratio is static and outlives this test, so the 15 must not stay set for the next one.
    platform::Twips::setPerPixelForTesting(0, 0);
}

void tst_DialogParts::keptOnTheScreen_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("fixed");
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    // The top edge lies 100 pixels above the bottom of the room, so about 300 of the 400 pixels
    // hang below it.
    QTest::newRow("partly below the edge") << QPoint(40, room.bottom() - 100) << QSize(300, 400) << false;
    QTest::newRow("partly off the left") << QPoint(room.left() - 150, 40) << QSize(300, 200) << false;
    QTest::newRow("taller than the screen") << QPoint(0, 0) << QSize(300, room.height() + 200) << false;
    QTest::newRow("fixed, partly below") << QPoint(40, room.bottom() - 50) << QSize(300, 200) << true;
}

void tst_DialogParts::keptOnTheScreen()
{
    QFETCH(QPoint, at);
    QFETCH(QSize, size);
    QFETCH(bool, fixed);
    QWidget window;
    // A fixed size leaves moving as the only way back onto the screen.
    if (fixed)
        window.setFixedSize(size);
    else
        window.resize(size);
    window.move(at);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    platform::KeepOnScreen(&window);
    const QRect room = window.screen()->availableGeometry();
    // The frame counts too: a title bar outside the room fails the row even if the contents fit.
    QVERIFY2(room.contains(window.frameGeometry()),
             qPrintable(
                 u"%1,%2 %3x%4"_s.arg(window.x()).arg(window.y()).arg(window.width()).arg(window.height())));
    // False only for the row 200 pixels taller than the room, which cannot fit without shrinking.
    if (size.height() <= room.height())
        QCOMPARE(window.size(), size); // moved, not shrunk
}

QTEST_MAIN(tst_DialogParts)
#include "tst_dialogparts.moc"
