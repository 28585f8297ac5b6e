// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A Bible read from an installed SWORD module (libsword), book by book in canon order.

#include "Pagination.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace importers {

struct SwordModuleInfo {
    QString name;
    QString description;
    QString version;
    QString licence;
    QString dataPath;
};

// True when the module is installed under swordPath (a folder holding mods.d/).
bool findSwordModule(const QString& swordPath, const QString& module, SwordModuleInfo* info);

// A digest of the module's files, which changes whenever the installed text does.
QByteArray swordModuleDigest(const SwordModuleInfo& info);

// Every verse of the 66 books (books outside them are left out), with plain text. The
// module's own book names, written the catalogue's way, must match catalogueNames (by
// position in the canon). Throws ImportError.
std::vector<Verse> readSwordBible(const QString& swordPath, const QString& module,
                                  const QStringList& catalogueNames);

// SWORD's own names of the 66 books in canon order (KJV versification), from libsword.
QStringList swordCanonBookNames();

// Verses in each chapter of each of the 66 books (KJV versification), from libsword.
std::vector<std::vector<int>> swordVerseCounts();

// Raw module text with its footnotes taken out; where a note sat between two words (or after
// a comma), they are kept apart by a blank instead of running together ("God<note/>created").
QString removeNotes(const QString& raw);

} // namespace importers
