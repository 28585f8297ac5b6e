/*
 * Opens the program's windows one by one, as testsupport::openAsUser does it, and compares what
 * stands on the screen with what Qt's accessibility interfaces report. init() runs before each
 * data row and builds a fresh Library with its openers registered; the test then fills the stores,
 * shows the main window, opens the window named by the row and polls shownWindow until it is
 * there. The helpers gather offending widgets into a list, so one failure names them together.
 * cleanup() closes leftover windows before the Library goes.
 */
#include "DataControl.h"
#include "OptionsOpeners.h"
#include "SearchOpeners.h"
#include "TestSupport.h"
#include "frmMain.h"
#include "frmWorking.h"
#include "modMain.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSlider>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>

#include <memory>

using namespace Qt::StringLiterals;
using modMain::Form;
using platform::RecordStore::Page;

namespace {
// What a screen reader is given for a widget: its name, then its value.
QString spoken(QWidget* w)
{
    // A widget without an accessible interface yields an empty string, so a visible caption on it
    // is reported as silent instead of crashing the test.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) + u'\n' + a->text(QAccessible::Value) : QString();
}

// The name a Linux screen reader gives a control: a combo box's own name is its current text
// there, so it is named by the label that stands for it (its typing box, when editable).
QString nameOf(QWidget* w)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    if (!a)
        return QString();
    // An editable box is judged by its line edit alone. A fixed one takes the first label with a
    // non-empty name, and with no such label the result is empty, which everyControlSaysWhatItIs
    // counts as unnamed.
    if (auto* box = qobject_cast<QComboBox*>(w)) {
        if (box->isEditable())
            return box->lineEdit()->accessibleName();
        for (const auto& [label, relation] : a->relations(QAccessible::Label))
            if (!label->text(QAccessible::Name).isEmpty())
                return label->text(QAccessible::Name);
        return QString();
    }
    return a->text(QAccessible::Name);
}

// Every visible label, status line and frame title of a window, with what a reader says of it.
QStringList silentCaptions(QWidget* window)
{
    QStringList out;
    // The caption comes in by value because its mnemonic marks are stripped first: "&Reference:"
    // is looked for as "Reference:". Hidden or blank captions are passed over.
    const auto check = [&out](QWidget* w, QString shown) {
        shown.remove(u'&');
        if (!w->isVisible() || shown.trimmed().isEmpty())
            return;
        // Containment is enough, so a name may say more than the caption, and the caption may
        // stand in either the name or the value.
        if (!spoken(w).contains(shown))
            out << w->objectName() + u": shows \""_s + shown + u"\", says \""_s + spoken(w) + u'"';
    };
    for (QLabel* label : window->findChildren<QLabel*>())
        check(label, label->text());
    for (QStatusBar* bar : window->findChildren<QStatusBar*>())
        check(bar, bar->currentMessage());
    for (QGroupBox* frame : window->findChildren<QGroupBox*>())
        check(frame, frame->title());
    return out;
}
} // namespace

// Each window of the program, opened as the user opens it: every label and status line reaches a
// screen reader with what it shows, also after the status line has changed.
class TestEveryWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void captionsSpeakWhatTheyShow_data();
    void captionsSpeakWhatTheyShow();
    void everyControlSaysWhatItIs_data();
    void everyControlSaysWhatItIs();
    void helpIsAWindow();

private:
    // Rebuilt for each row. The main window is a local of the test, so it is destroyed before
    // cleanup() resets this.
    std::unique_ptr<testsupport::Library> m_lib;
};

void TestEveryWindow::init()
{
    m_lib = std::make_unique<testsupport::Library>();
    QVERIFY(m_lib->isValid());
    search::RegisterOpeners(m_lib->state());
    options::RegisterOpeners(m_lib->state());
}

void TestEveryWindow::cleanup()
{
    // The main window is left out because the test's own unique_ptr owns it. Queued events then
    // run while the Library still exists.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() != u"frmMain"_s)
            w->close();
    QApplication::processEvents();
    m_lib.reset();
}

void TestEveryWindow::captionsSpeakWhatTheyShow_data()
{
    QTest::addColumn<QString>("window");
    // The row name is also the name handed to openAsUser and shownWindow, so it must match
    // exactly.
    for (const char* name :
         {"frmMain", "frmWorking", "frmAbout", "frmQuery", "frmVerse", "frmQuran", "frmHolyTextFind",
          "frmIndex", "frmNoteSearch", "frmOptions", "frmSearchAll", "frmGoTo", "frmFoundVerses"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestEveryWindow::captionsSpeakWhatTheyShow()
{
    QFETCH(QString, window);
    const std::vector<Page> bible = {{1, u"--Genesis 1:1 In the beginning"_s, u"a note"_s},
                                     {2, u"--Exodus 1:1 Now these are the names"_s, QVariant()}};
    m_lib->makeStore(0, testsupport::standardPages(0));
    m_lib->makeStore(modMain::BibleCollection, bible);
    m_lib->makeStore(modMain::QuranCollection, {{1, u"1:1. In the name of God"_s, QVariant()}});
    auto w = m_lib->openWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));

    QVERIFY(testsupport::openAsUser(*w, *m_lib, window));
    QWidget* shown = nullptr;
    // The pointer is assigned inside the condition, so each retry looks again and the window that
    // passed is the one tested.
    QTRY_VERIFY((shown = testsupport::shownWindow(window)) != nullptr);
    QApplication::processEvents();
    QStringList silent = silentCaptions(shown);
    QVERIFY2(silent.isEmpty(), qPrintable(silent.join(u'\n')));

    // A status line says what it shows after a control has written its help line into it.
    for (QWidget* control : shown->findChildren<QWidget*>()) {
        // TabFocus is a single bit, so controls with StrongFocus or WheelFocus pass as well; only
        // those the Tab key cannot reach are skipped.
        if (!control->isVisible() || !control->isEnabled() || !(control->focusPolicy() & Qt::TabFocus))
            continue;
        // Both ways of asking for help are played: the Enter event stands for the mouse,
        // setFocus() for the keyboard. Captions are read again after each control, so a failure
        // names the control that caused it.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(control, &enter);
        control->setFocus();
        QApplication::processEvents();
        silent = silentCaptions(shown);
        QVERIFY2(silent.isEmpty(), qPrintable(control->objectName() + u":\n"_s + silent.join(u'\n')));
        if (!testsupport::shownWindow(window))
            break; // a control's help may close nothing, but a dialog rebuilding itself would
    }
    if (window == u"frmWorking"_s)
        modMain::UnloadWorking();
}

void TestEveryWindow::everyControlSaysWhatItIs_data()
{
    QTest::addColumn<QString>("window");
    // Narrower than the caption list: frmMain, frmWorking, frmAbout and frmFoundVerses are not
    // checked here.
    for (const char* name : {"frmQuery", "frmQuran", "frmOptions", "frmNoteSearch", "frmGoTo", "frmSearchAll",
                             "frmHolyTextFind", "frmVerse", "frmIndex"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestEveryWindow::everyControlSaysWhatItIs()
{
    QFETCH(QString, window);
    m_lib->makeStore(0, testsupport::standardPages(0));
    m_lib->makeStore(modMain::BibleCollection, {{1, u"--Genesis 1:1 In the beginning"_s, QVariant()}});
    m_lib->makeStore(modMain::QuranCollection, {{1, u"1:1. In the name of God"_s, QVariant()}});
    auto w = m_lib->openWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(testsupport::openAsUser(*w, *m_lib, window));
    QWidget* shown = nullptr;
    QTRY_VERIFY((shown = testsupport::shownWindow(window)) != nullptr);
    QApplication::processEvents();

    QStringList unnamed;
    for (QWidget* c : shown->findChildren<QWidget*>()) {
        // isVisibleTo() asks about visibility relative to the window itself. Tab bars are skipped,
        // and so are the inner parts of line edits and combo boxes, since nameOf() already answers
        // for an editable box through its typing field.
        if (!c->isVisibleTo(shown) || !(c->focusPolicy() & Qt::TabFocus) || qobject_cast<QTabBar*>(c) ||
            qobject_cast<QLineEdit*>(c->parentWidget()) || qobject_cast<QComboBox*>(c->parentWidget()))
            continue;
        if (nameOf(c).isEmpty())
            unnamed << c->objectName() + u" ("_s + QString::fromLatin1(c->metaObject()->className()) + u')';
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));

    // Every push button has a letter of its own for the keyboard.
    QSet<QChar> letters;
    for (QPushButton* b : shown->findChildren<QPushButton*>()) {
        // Only direct children of the window are compared; buttons inside frames or tab pages are
        // left out.
        if (!b->isVisibleTo(shown) || b->parentWidget() != shown)
            continue;
        // In "Find &Next" the mark is at 5 and the letter at 6, giving 'n'. A missing mark or one
        // at the very end fails, and lower-casing makes "&Next" and "&next" collide.
        const qsizetype at = b->text().indexOf(u'&');
        QVERIFY2(at >= 0 && at + 1 < b->text().size(), qPrintable(b->text()));
        const QChar letter = b->text().at(at + 1).toLower();
        QVERIFY2(!letters.contains(letter), qPrintable(b->text()));
        letters.insert(letter);
    }

    if (window == u"frmQuery"_s) {
        for (int i = 0; i < 6; ++i) {
            // Object names count from 0 and spoken names from 1: cboAndOr_0 must say "Connector
            // 1".
            auto* join = shown->findChild<QComboBox*>(u"cboAndOr_%1"_s.arg(i));
            QCOMPARE(nameOf(join), u"Connector %1"_s.arg(i + 1));
            QVERIFY(QStringList({u"AND"_s, u"OR"_s})
                        .contains(QAccessible::queryAccessibleInterface(join)->text(QAccessible::Value)));
        }
        QCOMPARE(nameOf(shown->findChild<QComboBox*>(u"cboAuthor"_s)), u"Author to Search"_s);
        QVERIFY(nameOf(shown->findChild<QComboBox*>(u"cboBooks"_s)).startsWith(u"Search only these works"_s));
    } else if (window == u"frmQuran"_s) {
        QCOMPARE(nameOf(shown->findChild<QComboBox*>(u"cboSurah"_s)), u"Sur\u00e1h"_s);
        QCOMPARE(nameOf(shown->findChild<QComboBox*>(u"cboVerse"_s)), u"Verse"_s);
    } else if (window == u"frmOptions"_s) {
        auto* color = shown->findChild<QPushButton*>(u"cmdQueryColor_0"_s);
        // The description has to be one lower-case word and the colour code, as in "navy
        // (#000080)"; a name of two words would not match.
        QVERIFY2(QRegularExpression(u"^[a-z]+ \\(#[0-9a-f]{6}\\)$"_s)
                     .match(color->accessibleDescription())
                     .hasMatch(),
                 qPrintable(color->accessibleDescription()));
        auto* slider = shown->findChild<QSlider*>(u"sldHeight"_s);
        // The figure is taken from the slider itself, so at value 50 the description must begin
        // "50 per cent".
        QVERIFY2(
            slider->accessibleDescription().startsWith(QString::number(slider->value()) + u" per cent"_s),
            qPrintable(slider->accessibleDescription()));
    }
}

void TestEveryWindow::helpIsAWindow()
{
    m_lib->makeStore(0, testsupport::standardPages(0));
    auto w = m_lib->openWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(testsupport::openAsUser(*w, *m_lib, u"HelpViewer"_s));
    QWidget* help = nullptr;
    QTRY_VERIFY((help = testsupport::shownWindow(u"HelpViewer"_s)) != nullptr);
    QVERIFY(help->isWindow());
    QCOMPARE(QAccessible::queryAccessibleInterface(help)->role(), QAccessible::Dialog);
    QCOMPARE(QAccessible::queryAccessibleInterface(help)->text(QAccessible::Name), u"Orvani Search Help"_s);
    // Qt reports a focus widget only while a window of the program is active, so activation is
    // awaited before the focus is compared.
    QTRY_VERIFY(QTest::qWaitForWindowActive(help));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(help->findChild<QTextBrowser*>()));
    // Escape goes to the focused text browser, not to the window, which shows that the browser
    // does not swallow the key.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!help->isVisible());
}

QTEST_MAIN(TestEveryWindow)
#include "tst_everywindow.moc"
