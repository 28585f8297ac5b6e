#pragma once
// What a termination signal (a logout, a closed terminal, Ctrl+C) does at each point of a run,
// taken from the very start: before the window exists nothing has been changed and the program
// just ends; while the window loads, it unloads once the load is over; afterwards it unloads at
// once, as closing it does. Any message or modal dialog open then is closed (platform::Dialogs).
// An end through exit() (the X server gone) writes the window's pending notes first.

namespace viewer {

class EndOnSignal
{
public:
    // What an end asks of the main window.
    class Window
    {
    public:
        // The unload as closing the window runs it; quiet: nothing asked.
        virtual void Unload(bool quiet) = 0;
        // Every pending note written, asking nothing, without an unload.
        virtual void keepPendingNotes() = 0;

    protected:
        ~Window() = default;
    };

    EndOnSignal();
    ~EndOnSignal(); // the signals' defaults back
    EndOnSignal(const EndOnSignal&) = delete;
    EndOnSignal& operator=(const EndOnSignal&) = delete;

    // The window exists and its load begins.
    void loading(Window* window);
    // Its load is over; true when a signal came meanwhile, and the window has now unloaded.
    bool loaded();
    // The window is destroyed before this.
    void windowGone();

private:
    Window* m_window = nullptr;
    bool m_loading = false;
    bool m_endAfterLoad = false;
};

} // namespace viewer
