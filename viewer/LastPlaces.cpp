/*
 * Turns the reopening choice, the last tab and the last pages into settings text and back.
 * WriteLastPlaces and ReadLastPlaces mirror each other under the same two keys. A tab or page that
 * cannot be read, or is out of range, comes back as -1.
 */
#include "LastPlaces.h"

#include "SettingsStore.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace viewer {

namespace {
const QString ChoiceKey = u"ReopenWhereLeftOff"_s;
const QString TabKey = u"LastTab"_s;
const QString PagesKey = u"LastPages"_s;
} // namespace

bool ReopenWhereLeftOff()
{
    return modMain::FlagReading(platform::SettingsStore::read(ChoiceKey, u"-1"_s)) != 0;
}

bool SetReopenWhereLeftOff(bool on)
{
    return platform::SettingsStore::write(ChoiceKey, on ? u"-1"_s : u"0"_s);
}

QString LastPagesText(const LastPlaces& places)
{
    QStringList parts;
    // Pages 12, -1, 7 give "12,,7": the empty part keeps later numbers at their own collection's
    // place.
    for (const qint64 p : places.pages)
        parts << (p >= 0 ? QString::number(p) : QString());
    return parts.join(u',');
}

void ReadLastPagesText(const QString& text, LastPlaces& places)
{
    const QStringList parts = text.split(u',');
    for (int i = 0; i < modMain::CollectionCount; ++i) {
        bool ok = false;
        // Past the last part value(i) is an empty string, so a short text leaves the remaining
        // collections at -1.
        const qint64 p = parts.value(i).trimmed().toLongLong(&ok);
        places.pages[size_t(i)] = ok && p >= 0 ? p : -1;
    }
}

LastPlaces ReadLastPlaces()
{
    LastPlaces places;
    bool ok = false;
    const int tab = platform::SettingsStore::read(TabKey, QString()).trimmed().toInt(&ok);
    places.tab = ok && tab >= 0 && tab < modMain::CollectionCount ? tab : -1;
    ReadLastPagesText(platform::SettingsStore::read(PagesKey, QString()), places);
    return places;
}

bool WriteLastPlaces(const LastPlaces& places)
{
    const bool tab = platform::SettingsStore::write(TabKey, QString::number(places.tab));
    // The write stands before && so that the pages are stored even when the tab was not.
    return platform::SettingsStore::write(PagesKey, LastPagesText(places)) && tab;
}

} // namespace viewer
