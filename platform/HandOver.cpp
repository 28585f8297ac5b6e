#include "HandOver.h"

#include <QCoreApplication>
#include <QEvent>

namespace platform::HandOver {

namespace {

// Made here and handed over before it is posted: the Qt library only passes it on.
class CallEvent : public QEvent
{
public:
    static Type kind()
    {
        static const Type registered = Type(registerEventType());
        return registered;
    }

    explicit CallEvent(std::function<void()> call) : QEvent(kind()), m_call(std::move(call)) {}

    void run()
    {
        takenOver(this);
        m_call();
    }

private:
    std::function<void()> m_call;
};

class Caller : public QObject
{
public:
    bool event(QEvent* e) override
    {
        if (e->type() != CallEvent::kind())
            return QObject::event(e);
        static_cast<CallEvent*>(e)->run();
        return true;
    }
};

Caller& caller()
{
    // Made by whichever thread asks first, then given to the application's thread; never deleted.
    static Caller* const made = [] {
        auto* c = new Caller;
        c->moveToThread(QCoreApplication::instance()->thread());
        return c;
    }();
    return *made;
}

} // namespace

void callOnApplicationThread(std::function<void()> call)
{
    auto* e = new CallEvent(std::move(call));
    handedOver(e);
    QCoreApplication::postEvent(&caller(), e);
}

} // namespace platform::HandOver
