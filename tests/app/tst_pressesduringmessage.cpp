// A dialog's message is open (a nested event loop, real message boxes offscreen) and a screen
// reader presses the dialog's buttons through their accessible actions, or the window is closed:
// the dialog stays whole while its message is open; a second press is refused, a close waits
// until the message is answered.

#include "Dialogs.h"
#include "OptionsOpeners.h"
#include "SearchOpeners.h"
#include "TestSupport.h"
#include "frmBookmarks.h"
#include "frmHolyTextFind.h"
#include "frmMain.h"
#include "frmNoteSearch.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;
using platform::Dialogs;

namespace {
void pressAsScreenReader(QPushButton* button)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
    QVERIFY(a && a->actionInterface());
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}
} // namespace

class TestPressesDuringMessage : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void dialogStaysWholeWhileItsMessageIsOpen_data();
    void dialogStaysWholeWhileItsMessageIsOpen();

private:
    std::unique_ptr<testsupport::Library> m_lib;
};

void TestPressesDuringMessage::init()
{
    m_lib = std::make_unique<testsupport::Library>();
    QVERIFY(m_lib->isValid());
    search::RegisterOpeners(m_lib->state());
    options::RegisterOpeners(m_lib->state());
}

void TestPressesDuringMessage::cleanup()
{
    Dialogs::setTestMode(true);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() != u"frmMain"_s)
            w->close();
    QApplication::processEvents();
    m_lib.reset();
}

void TestPressesDuringMessage::dialogStaysWholeWhileItsMessageIsOpen_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<int>("first");   // the press that opens the message
    QTest::addColumn<int>("second");  // pressed while it is open; -1: the window is closed
    QTest::addColumn<bool>("closed"); // the dialog is gone once the message is answered
    QTest::newRow("Find, Find again")
        << u"find"_s << int(frmHolyTextFind::Find) << int(frmHolyTextFind::Find) << false;
    QTest::newRow("Find, Cancel") << u"find"_s << int(frmHolyTextFind::Find) << int(frmHolyTextFind::Cancel)
                                  << false;
    QTest::newRow("Find, window closed") << u"find"_s << int(frmHolyTextFind::Find) << -1 << true;
    QTest::newRow("Search Notes, Ok again")
        << u"notes"_s << int(frmNoteSearch::Ok) << int(frmNoteSearch::Ok) << false;
    QTest::newRow("Search Notes, Cancel")
        << u"notes"_s << int(frmNoteSearch::Ok) << int(frmNoteSearch::Cancel) << false;
    QTest::newRow("Search Notes, window closed") << u"notes"_s << int(frmNoteSearch::Ok) << -1 << true;
    QTest::newRow("Organize Bookmarks, Delete then Open")
        << u"bookmarks"_s << int(frmBookmarks::Delete) << int(frmBookmarks::Open) << false;
    QTest::newRow("Organize Bookmarks, Delete then Close")
        << u"bookmarks"_s << int(frmBookmarks::Delete) << int(frmBookmarks::Close) << false;
    QTest::newRow("Organize Bookmarks, window closed")
        << u"bookmarks"_s << int(frmBookmarks::Delete) << -1 << true;
}

void TestPressesDuringMessage::dialogStaysWholeWhileItsMessageIsOpen()
{
    QFETCH(QString, dialog);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(bool, closed);
    m_lib->makeStore(0, testsupport::standardPages(0));
    auto w = m_lib->openWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));

    QPointer<QDialog> d;
    std::function<QPushButton*(int)> button;
    if (dialog == u"find"_s) {
        frmHolyTextFind* f = frmHolyTextFind::Open(m_lib->state(), 1);
        f->txtHolytextFind()->setText(u"qqqzzz"_s);
        button = [f](int k) { return f->cmdHolyTextFind(k); };
        d = f;
    } else if (dialog == u"notes"_s) {
        frmNoteSearch* f = frmNoteSearch::Open(m_lib->state());
        f->txtNoteSearch()->setText(u"qqqzzz"_s);
        button = [f](int k) { return f->cmdNoteSearch(k); };
        d = f;
    } else {
        w->AddBookmark();
        viewer::controls(*w).mnuOrganizeBookmarks()->trigger();
        frmBookmarks* f = frmBookmarks::instance();
        QVERIFY(f);
        f->lstBookmarks()->setCurrentRow(0);
        button = [f](int k) { return f->cmdBookmarks(k); };
        d = f;
    }
    QVERIFY(d);
    QVERIFY(QTest::qWaitForWindowExposed(d.data()));
    Dialogs::setTestMode(false); // real message boxes, each in its own event loop

    // The first message: the second press or the close, then the answer. Any other message
    // (a second press that went through) is counted and answered by a timer of its own, as a
    // timer does not fire again while its own call runs.
    QList<QMessageBox*> boxes;
    bool wholeWhileOpen = false;
    const auto visibleBoxes = [] {
        QList<QMessageBox*> out;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible())
                out.append(box);
        return out;
    };
    QTimer act;
    act.setInterval(10);
    connect(&act, &QTimer::timeout, this, [&] {
        const QList<QMessageBox*> open = visibleBoxes();
        if (open.isEmpty() || !boxes.isEmpty())
            return;
        QPointer<QMessageBox> box = open.first();
        boxes.append(box);
        if (second < 0)
            d->close();
        else
            pressAsScreenReader(button(second));
        // The box stays open while the press goes through (an accessible press clicks after a
        // moment), and what its own loop would delete meanwhile is deleted.
        QTest::qWait(400);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        wholeWhileOpen = !d.isNull();
        if (box)
            box->reject(); // answered (Esc: No to the question)
    });
    QTimer others;
    others.setInterval(10);
    connect(&others, &QTimer::timeout, this, [&] {
        for (QMessageBox* box : visibleBoxes()) {
            if (boxes.isEmpty() || boxes.first() == box)
                continue;
            if (!boxes.contains(box))
                boxes.append(box);
            box->reject();
        }
    });
    act.start();
    others.start();
    button(first)->click();
    act.stop();
    others.stop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(wholeWhileOpen);
    QCOMPARE(boxes.size(), 1); // the second press opened no message of its own
    QCOMPARE(d.isNull() || !d->isVisible(), closed);
    if (dialog == u"bookmarks"_s)
        QCOMPARE(w->bookmarks().items().size(), std::size_t(1)); // No: kept
}

QTEST_MAIN(TestPressesDuringMessage)
#include "tst_pressesduringmessage.moc"
