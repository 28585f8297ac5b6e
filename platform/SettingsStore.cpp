/*
 * Reads and writes settings through one QSettings object that is opened on first use and shared by
 * later calls. Lookups and writes first compare the requested key with the stored spellings, so a
 * key is found in any letter case. Each read and each attempted write on a writable store is also
 * noted in a log, which tests can inspect. Pointing the store at another file drops the object,
 * and the next call opens it afresh.
 */
#include "SettingsStore.h"

#include <QSettings>

#include <memory>

using namespace Qt::StringLiterals;

namespace platform {

namespace {
QString testFile;
std::unique_ptr<QSettings> store;
QStringList reads;
QStringList writes;

QSettings& settings()
{
    if (!store) {
        if (testFile.isEmpty())
            store = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                SettingsStore::organisation(), SettingsStore::application());
        else
            store = std::make_unique<QSettings>(testFile, QSettings::IniFormat);
        // The group stays open as long as the object lives, so the other functions pass bare keys
        // and childKeys lists this section.
        store->beginGroup(SettingsStore::section());
    }
    return *store;
}

// The stored spelling of key, or empty when no spelling of it is stored.
QString storedKey(const QString& key)
{
    QSettings& s = settings();
    if (s.contains(key))
        return key;
    const QStringList stored = s.childKeys();
    for (const QString& k : stored) {
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return k;
    }
    return {};
}

QString asText(const QVariant& v)
{
    // A hand-edited INI line with a comma reads as a list: give back the line as written.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(u", "_s);
    return v.toString();
}
} // namespace

QString SettingsStore::organisation()
{
    return u"Orrendale"_s;
}
QString SettingsStore::application()
{
    return u"Orrendale"_s;
}
QString SettingsStore::section()
{
    return u"Orvani_Search"_s;
}

QString SettingsStore::read(const QString& key, const QString& defaultText)
{
    // Logged as the caller spelt it, even when the key turns out to be missing.
    reads.append(key);
    const QString k = storedKey(key);
    if (k.isEmpty())
        return defaultText;
    return asText(settings().value(k));
}

bool SettingsStore::contains(const QString& key)
{
    return !storedKey(key).isEmpty();
}

bool SettingsStore::write(const QString& key, const QString& text)
{
    QSettings& s = settings();
    if (!s.isWritable())
        return false;
    writes.append(key);
    // The list is a copy, so removing keys inside the loop is fine. With "Zoom" stored, writing
    // "zoom" removes "Zoom" before the new value is set.
    const QStringList stored = s.childKeys();
    for (const QString& k : stored) {
        if (k != key && k.compare(key, Qt::CaseInsensitive) == 0)
            s.remove(k);
    }
    s.setValue(key, text);
    // A format error is left from reading a damaged file; the file is still written, whole.
    return s.status() != QSettings::AccessError;
}

bool SettingsStore::sync()
{
    QSettings& s = settings();
    s.sync();
    return s.status() != QSettings::AccessError;
}

QStringList SettingsStore::keys()
{
    return settings().childKeys();
}

QString SettingsStore::location()
{
    return settings().fileName();
}

void SettingsStore::setFileForTesting(const QString& iniPath)
{
    // Pending changes go to the old file before its object is dropped; the new path takes effect
    // when settings() next opens a store.
    if (store)
        store->sync();
    store.reset();
    testFile = iniPath;
    clearLogs();
}

QStringList SettingsStore::readLog()
{
    return reads;
}
QStringList SettingsStore::writeLog()
{
    return writes;
}

void SettingsStore::clearLogs()
{
    reads.clear();
    writes.clear();
}

} // namespace platform
