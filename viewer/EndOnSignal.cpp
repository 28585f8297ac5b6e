#include "EndOnSignal.h"

#include "TerminationSignals.h"

#include <cstdlib>
#include <utility>

namespace viewer {

namespace {
// The window of the run, for an end through exit(): Qt's X11 connection leaves so when the X
// server goes away ("The X11 connection broke"), and no unload runs then.
EndOnSignal::Window* windowAtExit = nullptr;

void keepNotesAtExit()
{
    if (EndOnSignal::Window* window = std::exchange(windowAtExit, nullptr))
        window->keepPendingNotes();
}
} // namespace

EndOnSignal::EndOnSignal()
{
    modMain::UnloadOnTerminationSignals([this] {
        if (!m_window)
            std::_Exit(0);
        if (m_loading)
            m_endAfterLoad = true;
        else
            m_window->Unload(true);
    });
}

EndOnSignal::~EndOnSignal()
{
    if (windowAtExit == m_window)
        windowAtExit = nullptr;
    modMain::UnloadOnTerminationSignals({});
}

void EndOnSignal::loading(Window* window)
{
    m_window = window;
    m_loading = true;
    static const bool registered = std::atexit(keepNotesAtExit) == 0;
    if (registered)
        windowAtExit = window;
}

void EndOnSignal::windowGone()
{
    if (windowAtExit == m_window)
        windowAtExit = nullptr;
    m_window = nullptr;
}

bool EndOnSignal::loaded()
{
    m_loading = false;
    if (!m_endAfterLoad)
        return false;
    m_window->Unload(true);
    return true;
}

} // namespace viewer
