/*
 * Sends accessibility events for widgets through Qt and, while recording is on, notes what
 * describe() and alert() sent in one shared list. A QuietText puts a filter in front of Qt's
 * update handler for its lifetime, dropping one object's caret and text events and passing the
 * rest on. The filter's state is file-wide, so one object is quiet at a time.
 */
#include "Speech.h"

#include <QWidget>

namespace platform::Speech {

namespace {
bool recording = false;
QList<Sent>& log()
{
    static QList<Sent> events;
    return events;
}
void keep(const QObject* o, QAccessible::Event type, const QString& text)
{
    if (recording)
        log().append({o, type, text});
}
} // namespace

namespace {
const QObject* quietObject = nullptr;
QAccessible::UpdateHandler outerHandler = nullptr;

void quietTextHandler(QAccessibleEvent* event)
{
    if (event->object() == quietObject) {
        switch (event->type()) {
        case QAccessible::TextCaretMoved:
        case QAccessible::TextInserted:
        case QAccessible::TextRemoved:
        case QAccessible::TextUpdated:
        case QAccessible::TextSelectionChanged:
            return;
        default:
            break;
        }
    }
    if (outerHandler) {
        outerHandler(event);
        return;
    }
    // The platform's own bridge takes it, as it does without a handler.
    QAccessible::installUpdateHandler(nullptr);
    // With this handler still installed, the call would hand it the same event again and recurse
    // without end.
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(quietTextHandler);
}
} // namespace

QuietText::QuietText(const QObject* object)
{
    if (quietObject)
        return; // inside another: that one is quiet already
    quietObject = object;
    outerHandler = QAccessible::installUpdateHandler(quietTextHandler);
    m_active = true;
}

QuietText::~QuietText()
{
    // Only the outermost QuietText installed the filter, so an inner one ending first leaves it in
    // force.
    if (!m_active)
        return;
    QAccessible::installUpdateHandler(outerHandler);
    outerHandler = nullptr;
    quietObject = nullptr;
}

void describe(QWidget* w, const QString& text, bool again)
{
    if (w->accessibleDescription() != text) {
        w->setAccessibleDescription(text); // sends the change itself
    } else if (!again) {
        // Returns before keep(), so the list holds no entry for words that were not sent again.
        return;
    } else {
        QAccessibleEvent event(w, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
    keep(w, QAccessible::DescriptionChanged, text);
}

void alert(QWidget* w)
{
    QAccessibleEvent event(w, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    keep(w, QAccessible::Alert, a ? a->text(QAccessible::Name) : QString());
}

void setRecording(bool on)
{
    recording = on;
    // Read sent() before turning recording off, as the entries go with it.
    if (!on)
        log().clear();
}

QList<Sent> sent()
{
    return log();
}

void clearSent()
{
    log().clear();
}

} // namespace platform::Speech
