// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The help window: a window of its own owned by the main window, with its title, the HTML help
// document in a browser that takes the focus, and Close (Escape) to close it.
// A help file name that names no file falls back to the copy built into the program.

#include <QString>
#include <QUrl>

class QWidget;
class QTextBrowser;

namespace platform {

class HelpViewer
{
public:
    // Opens the help window of owner on the contents of helpFile, or brings it to the front.
    static void showContents(QWidget* owner, const QString& helpFile);
    // Closes the help window that showContents opened for owner, if any.
    static void quit(QWidget* owner);

    // The document that showContents shows for helpFile.
    static QUrl resolve(const QString& helpFile);
    static QUrl builtInCopy(); // qrc:/help/osearch.html
    // The open help window of owner, or nullptr.
    static QTextBrowser* window(QWidget* owner);
};

} // namespace platform
