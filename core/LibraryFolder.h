// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Where the library is looked for, shared by the reader's start-up (core/DataFolder.cpp, which
// asks the reader and makes the user's copy) and the command-line programs (which do neither).
// QtCore and the engine's Files only.

#include "modMain.h"

#include <QString>

namespace modMain::library {

// The store whose presence marks a folder as a library.
extern const QString Probe;

// A folder holds a library when anything is there under the probe's name.
bool probeIn(const QString& folder);
bool endsWithSeparator(const QString& path);
QString withSeparator(const QString& folder);
// The stores and their folder can be written (notes, and SQLite's journal beside them).
bool storesWritable(const QString& folder);
bool sameFolder(const QString& a, const QString& b);
// One of the install folders of Candidates(): a template, never written.
bool isShippedLibrary(const QString& folder);

// The search order from the stored path: the removable drives while the path holds no library,
// the install folders, the current folder; the result ends with a separator. It may hold no
// library (then the reader asks).
QString searchOrder(QString path);

} // namespace modMain::library
