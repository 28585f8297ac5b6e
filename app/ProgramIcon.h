// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The program's icon, the theme icon's pictures compiled in: every window shows it.

#include <QIcon>
#include <QList>

namespace app {

// The sizes it is drawn at, smallest first.
QList<int> programIconSizes();
QIcon programIcon();

} // namespace app
