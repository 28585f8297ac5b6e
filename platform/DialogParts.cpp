/*
 * Places controls given in twips, adds a help line, names combo boxes for screen readers and
 * attaches two kinds of watcher to dialogs. The watchers are children of their dialog and go with
 * it, so callers hold no pointer to them. One filters the dialog's own events and puts its work
 * off to the event loop; the other filters the whole application's events and acts on Alt keys
 * pressed inside the dialog's window.
 */
#include "DialogParts.h"

#include "Twips.h"
#include "TwipsFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace platform {

// The size is the distance between the rounded edges. Taking 15 twips to a pixel and rounding to
// the nearest, left 20 and width 20 give edges 1 and 3, so 2 pixels, where PlaceTwipsSized() gives
// 1. A negative distance becomes 0.
void PlaceTwips(QWidget* w, double left, double top, double width, double height)
{
    const int l = Twips::toPixelsX(left);
    const int t = Twips::toPixelsY(top);
    const int r = Twips::toPixelsX(left + width);
    const int b = Twips::toPixelsY(top + height);
    w->setGeometry(l, t, qMax(0, r - l), qMax(0, b - t));
    RememberPlacement(w);
}

void PlaceTwipsSized(QWidget* w, double left, double top, double width, double height)
{
    w->setGeometry(Twips::toPixelsX(left), Twips::toPixelsY(top), Twips::toPixelsX(width),
                   Twips::toPixelsY(height));
    RememberPlacement(w);
}

// The dialog owns the bar and the bar owns the label, so both returned pointers last as long as
// the dialog keeps the bar.
HelpLine AddHelpLine(QWidget* dialog, const QString& objectName, const QString& accessibleName,
                     const QString& text)
{
    HelpLine line;
    line.bar = new QStatusBar(dialog);
    line.bar->setObjectName(objectName);
    line.bar->setAccessibleName(accessibleName);
    line.bar->setSizeGripEnabled(false);
    line.text = new QLabel(text, line.bar);
    line.text->setObjectName(objectName + u"Text"_s);
    line.bar->addWidget(line.text, 1);
    FitWhenCut(line.bar);
    return line;
}

namespace {

// Both functions are called from a later turn of the event loop, so whatever they capture must
// live as long as the dialog does.
class InFront : public QObject
{
public:
    InFront(QDialog* dialog, std::function<bool()> going, std::function<QWidget*()> mainWindow)
        : QObject(dialog), m_dialog(dialog), m_going(std::move(going)), m_mainWindow(std::move(mainWindow))
    {
        dialog->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Decided once the other window has become the active one, never here: a dialog being
        // destroyed is deactivated after its own class is gone, and going() would read it. The
        // step goes with this object, a child of the dialog.
        if (watched == m_dialog && e->type() == QEvent::WindowDeactivate)
            QTimer::singleShot(0, this, [this] { bringBack(); });
        return QObject::eventFilter(watched, e);
    }

private:
    void bringBack()
    {
        // The dialog is tested before going() is called, since going() may read it. The last test
        // also holds when the dialog itself is the modal one.
        if (!m_dialog || m_going() || QApplication::activeModalWidget())
            return;
        QWidget* active = QApplication::activeWindow();
        // Given a main window, this branch decides alone: when some other window is active, the
        // dialog stays where it is.
        if (m_mainWindow) {
            if (active && active == m_mainWindow()) {
                m_dialog->raise();
                m_dialog->activateWindow();
            }
            return;
        }
        // No active window means that the focus went to another program; the dialog is not raised
        // over that one.
        if (!m_dialog->isVisible() || !active || active == m_dialog)
            return;
        m_dialog->show();
        m_dialog->raise();
    }

    QPointer<QDialog> m_dialog;
    std::function<bool()> m_going;
    std::function<QWidget*()> m_mainWindow;
};

} // namespace

void NameComboBox(QComboBox* box, const QString& name)
{
    box->setAccessibleName(name);
    if (box->isEditable() && box->lineEdit()) {
        box->lineEdit()->setAccessibleName(name);
        return;
    }
    // Named again (a caption that follows the collection): the same label takes the new name.
    const QString labelName = box->objectName() + u"Label"_s;
    // The label is found again by its name, so combo boxes under one parent need distinct object
    // names; two alike would share a label.
    auto* label = box->parentWidget() ? box->parentWidget()->findChild<QLabel*>(labelName) : nullptr;
    if (!label) {
        label = new QLabel(box->parentWidget());
        label->setObjectName(labelName);
        label->setBuddy(box);
        label->hide();
    }
    label->setText(name);
}

void KeepInFront(QDialog* dialog, std::function<bool()> going, std::function<QWidget*()> mainWindow)
{
    new InFront(dialog, std::move(going), std::move(mainWindow));
}

namespace {
// Qt sends a key first as ShortcutOverride and, once that is accepted, as a KeyPress instead of
// matching it to shortcuts. The filter claims the key in the first event and acts on it in the
// second. It sits on the application because key events go to the widget with the focus, not to
// the dialog.
class MnemonicKeeper : public QObject
{
public:
    explicit MnemonicKeeper(QWidget* dialog) : QObject(dialog), m_dialog(dialog)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || w->window() != m_dialog)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Alt must be the sole modifier, so Alt+Shift+F passes by. Key_Escape is the first of Qt's
        // codes for keys without a character, so function and arrow keys are left out too.
        if (key->modifiers() != Qt::AltModifier || key->key() >= Qt::Key_Escape)
            return false;
        const QKeySequence pressed(QKeyCombination(Qt::AltModifier, Qt::Key(key->key())));
        QAbstractButton* button = nullptr;
        QWidget* buddy = nullptr;
        // The first match in the order of findChildren() wins, even where two controls share a
        // letter. Hidden and disabled ones are passed over, so their letters stay free for the
        // main window.
        for (QWidget* c : m_dialog->findChildren<QWidget*>()) {
            if (!c->isVisibleTo(m_dialog) || !c->isEnabled())
                continue;
            if (auto* b = qobject_cast<QAbstractButton*>(c);
                b && QKeySequence::mnemonic(b->text()) == pressed)
                button = b;
            else if (auto* l = qobject_cast<QLabel*>(c); l && l->buddy() && l->buddy()->isEnabled() &&
                                                         QKeySequence::mnemonic(l->text()) == pressed)
                buddy = l->buddy();
            if (button || buddy)
                break;
        }
        if (!button && !buddy)
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // Taken from the shortcuts: the key comes here as a press instead.
            event->accept();
            return true;
        }
        if (button) {
            // As the button's own letter does.
            button->setFocus(Qt::ShortcutFocusReason);
            // The click follows from a timer, so the button's clicked slots run after this filter
            // has returned.
            button->animateClick();
        } else {
            buddy->setFocus(Qt::ShortcutFocusReason);
        }
        return true;
    }

private:
    QWidget* m_dialog;
};
} // namespace

void KeepOwnMnemonics(QWidget* dialog)
{
    new MnemonicKeeper(dialog);
}

} // namespace platform
