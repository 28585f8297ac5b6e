// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The per-user settings store: one text per key under application "Orrendale", section
// "Orvani_Search", in the platform's native format (the registry on Windows, an INI file under
// the user's configuration folder elsewhere). Keys are matched without regard to letter case.

#include <QString>
#include <QStringList>

namespace platform {

class SettingsStore
{
public:
    static QString organisation(); // "Orrendale"
    static QString application();  // "Orrendale"
    static QString section();      // "Orvani_Search"

    // The stored text of key, or defaultText when the key is missing (an empty text stays empty).
    static QString read(const QString& key, const QString& defaultText);
    static bool contains(const QString& key);
    // Replaces the key's text; a key stored in another letter case is replaced, so one remains.
    // False when the store cannot be written.
    static bool write(const QString& key, const QString& text);
    // Writes pending changes out; false when the store cannot be written.
    static bool sync();

    // Keys of the section as stored.
    static QStringList keys();
    // Where the store lives (a file name, or a registry path on Windows).
    static QString location();

    // Tests point the store at an INI file of their own; an empty path restores the user's
    // store. Also clears the logs below.
    static void setFileForTesting(const QString& iniPath);
    // Keys in the order they were read and written since the last reset.
    static QStringList readLog();
    static QStringList writeLog();
    static void clearLogs();
};

} // namespace platform
