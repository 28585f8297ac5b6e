#include "DataControl.h"
#include "OptionsOpeners.h"
#include "SearchOpeners.h"
#include "TestSupport.h"
#include "frmMain.h"
#include "frmWorking.h"
#include "modMain.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using modMain::Form;
using platform::RecordStore::Page;

namespace {
// What a screen reader is given for a widget: its name, then its value.
QString spoken(QWidget* w)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) + u'\n' + a->text(QAccessible::Value) : QString();
}

// Every visible label, status line and frame title of a window, with what a reader says of it.
QStringList silentCaptions(QWidget* window)
{
    QStringList out;
    const auto check = [&out](QWidget* w, QString shown) {
        shown.remove(u'&');
        if (!w->isVisible() || shown.trimmed().isEmpty())
            return;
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

private:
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
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() != u"frmMain"_s)
            w->close();
    QApplication::processEvents();
    m_lib.reset();
}

void TestEveryWindow::captionsSpeakWhatTheyShow_data()
{
    QTest::addColumn<QString>("window");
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
    QTRY_VERIFY((shown = testsupport::shownWindow(window)) != nullptr);
    QApplication::processEvents();
    QStringList silent = silentCaptions(shown);
    QVERIFY2(silent.isEmpty(), qPrintable(silent.join(u'\n')));

    // A status line says what it shows after a control has written its help line into it.
    for (QWidget* control : shown->findChildren<QWidget*>()) {
        if (!control->isVisible() || !control->isEnabled() || !(control->focusPolicy() & Qt::TabFocus))
            continue;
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

QTEST_MAIN(TestEveryWindow)
#include "tst_everywindow.moc"
