#pragma once

namespace modMain {
class State;
}

namespace options {
// Registers the openers of the options dialog and the two reference lookups in modMain.
void RegisterOpeners(modMain::State& state);
} // namespace options
