// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The busy (hourglass) or the default mouse pointer, for the whole application.

namespace platform {

// One state, as the screen's pointer has, however many steps ask for it.
void SetBusyPointer(bool busy);

// The busy pointer while a step runs: set when made, back to the default when done() is called
// or the guard goes, whichever comes first, on every way out of the step.
class BusyPointer
{
public:
    BusyPointer() { SetBusyPointer(true); }
    ~BusyPointer() { done(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
    void done()
    {
        if (m_busy)
            SetBusyPointer(false);
        m_busy = false;
    }

private:
    bool m_busy = true;
};

} // namespace platform
