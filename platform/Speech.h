#pragma once
// What the program tells a screen reader beyond what its widgets say by themselves: a widget's
// description changed (where the reader is after a move), a message that appeared. Tests read
// back what was sent, as no screen reader listens offscreen.

#include <QAccessible>
#include <QList>
#include <QString>

class QObject;
class QWidget;

namespace platform::Speech {

// Sets the description and sends its change; the same words again are sent again only when
// told (a command that did not move, Add Bookmark, is still answered).
void describe(QWidget* w, const QString& text, bool again = false);
// Sends an alert for the message w now shows.
void alert(QWidget* w);

// While it lives, the caret moves and text changes of object (a page the program replaces,
// styles or puts the caret on) are not sent: a screen reader would read them out as a stray
// character or line; the program says where the reader is instead.
class QuietText
{
public:
    explicit QuietText(const QObject* object);
    ~QuietText();
    QuietText(const QuietText&) = delete;
    QuietText& operator=(const QuietText&) = delete;

private:
    bool m_active = false;
};

struct Sent {
    const QObject* object = nullptr;
    QAccessible::Event type = QAccessible::Alert;
    QString text; // the description, or the widget's name for an alert
};
// For tests: keeps every change sent from now on.
void setRecording(bool on);
QList<Sent> sent();
void clearSent();

} // namespace platform::Speech
