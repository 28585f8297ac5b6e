#pragma once
// What a termination signal (a logout, a closed terminal, Ctrl+C) does at each point of a run,
// taken from the very start: before the window exists nothing has been changed and the program
// just ends; while the window loads, it unloads once the load is over; afterwards it unloads at
// once, as closing it does. Any message or modal dialog open then is closed (platform::Dialogs).
// An end through exit() (the X server gone) writes the window's pending notes first.

class frmMain;

namespace viewer {

class EndOnSignal
{
public:
    EndOnSignal();
    ~EndOnSignal(); // the signals' defaults back
    EndOnSignal(const EndOnSignal&) = delete;
    EndOnSignal& operator=(const EndOnSignal&) = delete;

    // The window exists and its load begins.
    void loading(frmMain* window);
    // Its load is over; true when a signal came meanwhile, and the window has now unloaded.
    bool loaded();
    // The window is destroyed before this.
    void windowGone();

private:
    frmMain* m_window = nullptr;
    bool m_loading = false;
    bool m_endAfterLoad = false;
};

} // namespace viewer
