#pragma once
// Reopen where the reader left off: the tab and each tab's page shown when the program closed,
// kept in the settings, and the Options choice that shows them again at the next start (on
// unless the reader turns it off; off, the start is the system's own: the first tab).

#include "modMain.h"

#include <QString>
#include <array>

namespace viewer {

// The stored choice (settings key "ReopenWhereLeftOff", a flag; missing is on).
bool ReopenWhereLeftOff();
bool SetReopenWhereLeftOff(bool on);

struct LastPlaces {
    int tab = -1; // -1: none
    std::array<qint64, modMain::CollectionCount> pages = filled();

private:
    static std::array<qint64, modMain::CollectionCount> filled()
    {
        std::array<qint64, modMain::CollectionCount> a;
        a.fill(-1);
        return a;
    }
};

// The pages as the settings keep them: one number a collection, separated by commas, "" for a
// collection without one. A text that is not such gives none for what it cannot read.
QString LastPagesText(const LastPlaces& places);
void ReadLastPagesText(const QString& text, LastPlaces& places);

// Settings keys "LastTab" and "LastPages".
LastPlaces ReadLastPlaces();
bool WriteLastPlaces(const LastPlaces& places);

} // namespace viewer
