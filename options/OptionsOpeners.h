#pragma once

namespace options {
// Registers the openers of the options dialog and the two reference lookups in modMain.
void RegisterOpeners();
} // namespace options
