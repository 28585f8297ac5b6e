#pragma once
// Pieces the program's modeless dialogs share: the line of help at the foot and staying in
// front of the other windows.

#include <QString>

#include <functional>

class QDialog;
class QLabel;
class QStatusBar;
class QWidget;

namespace platform {

// A status bar holding one label. The label has no accessible name of its own, so a screen
// reader reads the line as it stands; a widget rather than a status message, so that nothing
// else wipes it out. The label is named objectName + "Text". The caller places the bar.
struct HelpLine {
    QStatusBar* bar = nullptr;
    QLabel* text = nullptr;
};
HelpLine AddHelpLine(QWidget* dialog, const QString& objectName, const QString& accessibleName,
                     const QString& text = {});

// Brings the dialog back in front once another window of the program has taken the focus
// from it. A modal window (a message box) is left on top, and nothing happens while going()
// says the dialog is closing.
//  - Without mainWindow: raised whenever another window of the program is active, leaving
//    the focus where the user put it.
//  - With mainWindow: raised and given the focus back when that window is the active one.
void KeepInFront(QDialog* dialog, std::function<bool()> going, std::function<QWidget*()> mainWindow = {});

} // namespace platform
