// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The one seam for every modal interaction. Production code opens the real Qt dialog;
// tests switch on test mode, queue answers in advance and read back what was asked.

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class QWidget;
class QPrintDialog;
class QPrinter;

namespace platform {

class Dialogs
{
public:
    enum class Icon { None, Information, Exclamation, Warning, Critical, Question };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    // Same numbers as the classic message box results.
    enum Answer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

    // The title untitled message boxes show.
    static QString programTitle();

    // An empty title shows the program's title.
    static int message(const QString& text, Icon icon = Icon::None, Buttons buttons = Buttons::Ok,
                       const QString& title = {}, QWidget* parent = nullptr);

    // A question answered by buttons named for what they do ("All Collections", "This Collection",
    // "Cancel"); the last is the one Esc presses. Gives the index of the button pressed. In test
    // mode a queued number is that index; with nothing queued the first is pressed.
    static int choose(const QString& text, Icon icon, const QStringList& buttons, const QString& title = {},
                      QWidget* parent = nullptr);

    // filter is in the classic "Description (*.ext)|*.ext" form. Returns "" when cancelled.
    static QString openFileName(const QString& title, const QString& filter, const QString& folder,
                                QWidget* parent = nullptr);
    static QString saveFileName(const QString& title, const QString& filter, const QString& folder,
                                QWidget* parent = nullptr);
    // Shows the print dialog for printer; false when cancelled. selectionChosen opens it with
    // "selection" preselected; page ranges are never offered.
    static bool print(QPrinter* printer, bool selectionChosen, QWidget* parent = nullptr);
    // The print dialog as print() shows it: the selection offered, chosen when asked; every
    // choice of a page range disabled.
    static void setUpPrintDialog(QPrintDialog& dialog, bool selectionChosen);
    static std::optional<QFont> font(const QFont& initial, QWidget* parent = nullptr);
    // The font chooser with its colour control: preset with a font and a text colour, it gives
    // both back. In test mode it takes a queued QFont (the colour stays as preset), a
    // QVariantList {QFont, QColor}, or an invalid QVariant to cancel.
    struct FontChoice {
        QFont font;
        QColor color;
    };
    static std::optional<FontChoice> fontWithColor(const QFont& initial, const QColor& color,
                                                   QWidget* parent = nullptr);
    static std::optional<QColor> color(const QColor& initial, QWidget* parent = nullptr);

    // What a dialog was asked, as recorded in test mode.
    struct Asked {
        QString kind; // "message", "open", "save", "print", "font", "color"
        QString text; // message text, or the filter of a file dialog
        QString title;
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        QString folder;
        bool selectionChosen = false;
        QColor color;        // the colour a font chooser was preset with
        QStringList choices; // the buttons of choose()
    };

    // Test mode: nothing opens; each call takes the next queued answer of its kind
    // (message: Answer; open/save: QString, "" cancels; print: bool; font: QFont or invalid
    // QVariant to cancel; color: QColor or invalid to cancel). With nothing queued a message
    // answers Ok and every other dialog is cancelled.
    static void setTestMode(bool on);
    static void queueAnswer(const QVariant& answer);
    static QList<Asked> asked();
    static void clearAsked(); // also drops queued answers
    // Closes the message box that message() shows now, if any, as its Esc would; its caller
    // then decides what the answer is. For an end of the program that cannot wait for a click.
    static void closeOpenMessage();
    // The program is ending (a logout, SIGTERM): every message and modal dialog open now is
    // closed as its Esc would close it, and every later message answers at once as its Esc
    // would (Cancel, No, else Ok) without being shown, so that no nested loop holds the end.
    static void endAll();
    static bool ending();
    // Messages are shown again (for tests, which run one program after another).
    static void resumeAll();
    // Test mode: step runs once, while the next message is open, as events that arrive while a
    // box is shown run (a signal, a timer); closeOpenMessage() then makes that message answer Cancel.
    static void whileNextMessageIsOpen(std::function<void()> step);
};

} // namespace platform
