// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A home of its own for a test's main(): HOME and the XDG folders point into a temporary folder
// made before the application starts, so that whatever the suite writes under them (the
// recovery file, QStandardPaths' test folders) is never shared with another run. A child
// process the suite starts inherits it.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

namespace testsupport {

// Sets HOME, XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME and XDG_STATE_HOME into home.
inline bool useHome(const QTemporaryDir& home)
{
    if (!home.isValid())
        return false;
    const QByteArray root = QFile::encodeName(home.path());
    qputenv("HOME", root);
    qputenv("XDG_DATA_HOME", root + "/.local/share");
    qputenv("XDG_CONFIG_HOME", root + "/.config");
    qputenv("XDG_CACHE_HOME", root + "/.cache");
    qputenv("XDG_STATE_HOME", root + "/.local/state");
    return true;
}

} // namespace testsupport
