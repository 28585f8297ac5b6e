#include "EndOnSignal.h"

#include "TerminationSignals.h"
#include "frmMain.h"

#include <cstdlib>

namespace viewer {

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
    modMain::UnloadOnTerminationSignals({});
}

void EndOnSignal::loading(frmMain* window)
{
    m_window = window;
    m_loading = true;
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
