#include "TerminationSignals.h"

#include "Dialogs.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <memory>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace modMain {

#ifdef Q_OS_UNIX
namespace {

const int Signals[] = {SIGTERM, SIGHUP, SIGINT};

// A signal handler may do next to nothing: it writes one byte into a socket pair, and the
// event loop, woken by it, runs the unload.
int pipeFds[2] = {-1, -1};
std::unique_ptr<QSocketNotifier> notifier;
std::function<void()> onSignal;

void handler(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(pipeFds[1], &byte, 1);
    errno = saved;
}

void setHandlers(void (*h)(int))
{
    struct sigaction action = {};
    action.sa_handler = h;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : Signals)
        sigaction(s, &action, nullptr);
}

void drain()
{
    char buffer[64];
    while (::read(pipeFds[0], buffer, sizeof buffer) > 0) {
    }
}

} // namespace

void UnloadOnTerminationSignals(std::function<void()> unload)
{
    if (!unload) {
        setHandlers(SIG_DFL);
        notifier.reset();
        onSignal = {};
        return;
    }
    onSignal = std::move(unload);
    if (pipeFds[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pipeFds) != 0) {
            pipeFds[0] = pipeFds[1] = -1;
            return; // the signals keep their default: the program ends as before
        }
        for (int fd : pipeFds) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    drain();
    notifier = std::make_unique<QSocketNotifier>(pipeFds[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [] {
        drain();
        // A second signal, while the unload runs or after, is not put off again.
        setHandlers(SIG_DFL);
        notifier->setEnabled(false);
        // No message or modal dialog open now or later waits for an answer nobody gives.
        platform::Dialogs::endAll();
        const std::function<void()> unload = onSignal;
        if (unload)
            unload();
    });
    setHandlers(handler);
}

#else

void UnloadOnTerminationSignals(std::function<void()>)
{
    // Other systems end a windowed program through its window, which unloads it.
}

#endif

} // namespace modMain
