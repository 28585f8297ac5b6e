#pragma once

namespace modMain {
class State;
}

namespace search {
// Registers the openers of the query, find, index and note search dialogs in modMain; they open them on
// state.
void RegisterOpeners(modMain::State& state);
} // namespace search
