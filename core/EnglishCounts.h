// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The English forms of the texts that word a count. Their source says "%n verse(s)"; the built-in
// English translation gives "1 verse" and "2 verses". It is installed while the application object
// is being made, before any other translator, so that a translation installed later comes first.

namespace modMain {

// Installs the English counts once for the running application. A source file that words a count
// registers it with Q_COREAPP_STARTUP_FUNCTION, so every program and test that links it has them.
void InstallEnglishCounts();

} // namespace modMain
