// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Pieces the program's dialogs share: placing controls in twips, steps that go on whatever
// befell the one before, the line of help at the foot and staying in front of the other windows.

#include "TwipsFit.h"

#include <QPointer>
#include <QString>

#include <exception>
#include <functional>

class QComboBox;
class QDialog;
class QLabel;
class QStatusBar;
class QWidget;

namespace platform {

// A control placed by its edges, each rounded to pixels: controls that meet in twips meet on the
// screen.
void PlaceTwips(QWidget* w, double left, double top, double width, double height);
// A control placed with its position and its size each rounded to pixels: it keeps the size in
// pixels that its own twips give, whatever its neighbours.
void PlaceTwipsSized(QWidget* w, double left, double top, double width, double height);
// Both remember where they put the control: see TwipsFit.h for how a window then fits its texts.

// The one open window of a dialog class: a later Open brings it to the front instead of making
// another; the window forgets itself when it goes.
template <class T> class SingleDialog
{
public:
    T* get() const { return m_open.data(); }
    void set(T* window) { m_open = window; }
    void forget(const T* window)
    {
        if (m_open == window)
            m_open = nullptr;
    }
    // The open window raised and activated (shown first when asked); nullptr when none is open.
    T* raise(bool show = false) const
    {
        T* w = m_open.data();
        if (w) {
            if (show)
                w->show();
            w->raise();
            w->activateWindow();
        }
        return w;
    }
    // The open window, else the one make() gives; shown, raised and activated.
    template <class Make> T* open(Make make)
    {
        if (!m_open)
            m_open = make();
        return raise(true);
    }

private:
    QPointer<T> m_open;
};

// A dialog's press runs to its end before the dialog can go. A message it opens lets events
// run, and a screen reader presses buttons whatever the box's modality: a press that comes
// meanwhile is refused, and a close asked for then waits until the press is over.
class PressGuard
{
public:
    bool pressing() const { return m_depth > 0; }
    // Runs press, or refuses it (false) while one runs.
    template <class F> bool run(F&& press)
    {
        if (m_depth > 0)
            return false;
        ++m_depth;
        struct Done {
            int& depth;
            ~Done() { --depth; }
        } done{m_depth};
        press();
        return true;
    }
    // A close that comes while pressing: true when it must wait, and is then remembered.
    bool holdClose()
    {
        if (m_depth == 0)
            return false;
        m_closeWaits = true;
        return true;
    }
    // The close that waited, once; the caller closes the dialog now.
    bool takeWaitingClose()
    {
        const bool waits = m_closeWaits;
        m_closeWaits = false;
        return waits;
    }

private:
    int m_depth = 0;
    bool m_closeWaits = false;
};

// One step of a dialog's work: an error ends this step only, and the next one runs.
template <class F> void IgnoringErrors(F&& f)
{
    try {
        f();
    } catch (const std::exception&) {
    }
}

// A status bar holding one label. The label has no accessible name of its own, so a screen
// reader reads the line as it stands; a widget rather than a status message, so that nothing
// else wipes it out. The label is named objectName + "Text". The caller places the bar.
struct HelpLine {
    QStatusBar* bar = nullptr;
    QLabel* text = nullptr;
};
HelpLine AddHelpLine(QWidget* dialog, const QString& objectName, const QString& accessibleName,
                     const QString& text = {});

// Names a combo box for screen readers. On Linux its own name is its current text and it is
// named by the label that stands for it: a label that is not shown does so where none is drawn.
// An editable one's typing box, which takes the focus, is named too.
void NameComboBox(QComboBox* box, const QString& name);

// Brings the dialog back in front once another window of the program has taken the focus
// from it. A modal window (a message box) is left on top, and nothing happens while going()
// says the dialog is closing.
//  - Without mainWindow: raised whenever another window of the program is active, leaving
//    the focus where the user put it.
//  - With mainWindow: raised and given the focus back when that window is the active one.
void KeepInFront(QDialog* dialog, std::function<bool()> going, std::function<QWidget*()> mainWindow = {});

// A tool window leaves the shortcuts of the window under it working while it is active (Qt's
// rule for floating tool windows), so Alt+F would open the main window's File menu instead of
// pressing the dialog's "&Find". The dialog's own letters (its buttons', and its labels' for their
// buddies) come first while the focus is in it; any other key goes on as before.
void KeepOwnMnemonics(QWidget* dialog);

} // namespace platform
