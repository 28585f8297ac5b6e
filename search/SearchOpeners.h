#pragma once

namespace search {
// Registers the openers of the query, find, index and note search dialogs in modMain.
void RegisterOpeners();
} // namespace search
