// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Bringing an Access/Jet store over into our own store format.

#include "RecordStore.h"

#include <QString>
#include <vector>

namespace importers {

struct JetTable {
    QString table = QStringLiteral("holytext");
    QString textColumn = QStringLiteral("holytext");
    QString indexColumn = QStringLiteral("index"); // "" numbers the records 1, 2, ... in table order
    QString noteColumn = QStringLiteral("note");   // "" when the table has no notes
};

// Reads the Jet file at jetPath and writes a store at storePath. On failure returns false
// and sets *error to a message naming the file and the record; storePath is then untouched.
bool importJet(const QString& jetPath, const QString& storePath, const JetTable& table, bool replace,
               QString* error);

// Converts the Jet file at path into a store at the same path, keeping the original beside it
// as a backup (path + ".jet.bak"; path + ".jet.bak.2" and so on when an older backup is
// there); study notes are carried over. On failure nothing changes.
bool convertJetInPlace(const QString& path, QString* backupPath, QString* error);
// The same for a Jet file whose pages are in another table or columns.
bool convertJetInPlace(const QString& path, const JetTable& table, QString* backupPath, QString* error);

// Limits of one read: libmdb loops for ever or takes all memory on some damaged files, so it
// reads in a child process that is stopped at these.
constexpr int JetReadSeconds = 60;
constexpr long long JetReadMemoryBase = 1024LL << 20; // and 32 times the file's size
// Tests make the limits smaller; 0, 0 restores these.
void setJetReadLimitsForTesting(int seconds, long long memoryBase);

// The pages the table holds, checked (page numbers whole, in range, not repeated; text valid).
// libmdb reads in a child process within the limits above; its warnings are counted, never
// shown, and a child that fails or runs over says the file is damaged. Throws ImportError.
std::vector<platform::RecordStore::Page> readJetPages(const QString& jetPath, const JetTable& table);

// How many lines of warnings libmdb gave during the last readJetPages.
int jetWarningsOfLastRead();

} // namespace importers
