// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// SIGTERM, SIGHUP and SIGINT (a desktop logout, a closed terminal, Ctrl+C) end the run the
// orderly way, through the event loop, so that pending notes and the settings are written.

#include <functional>

namespace modMain {

// From now on each of the three signals calls unload once from the event loop; a second
// signal while it runs ends the program at once. An empty function puts the default back.
void UnloadOnTerminationSignals(std::function<void()> unload);

} // namespace modMain
