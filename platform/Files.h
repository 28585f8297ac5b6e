// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// File-system helpers in the system's terms. File names are matched without regard to letter
// case, as the collection stores and the help file were named on a case-blind file system.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform::Files {

// The existing file or folder that path names, its last part matched without regard to letter
// case (an exact match wins). Empty when there is none.
QString findCaseInsensitive(const QString& path);

// True when path names a regular file (not a folder, a pipe or a device) that opens for
// reading; it is opened without blocking, and every error gives false.
bool canOpenForReading(const QString& path);
// Whether anything at all is there under that name, any letter case: a file, a folder, a pipe, a
// symbolic link that leads nowhere.
bool entryExists(const QString& path);
// Why what is there cannot be read as a file: "" when it can, or when nothing is there.
QString whyNotReadable(const QString& path);

// Writes all of bytes to fd, going on after a signal or a short write; on failure errno says why
// (unless the system wrote nothing without an error).
bool writeAll(int fd, const QByteArray& bytes);

// Deletes the file that path names, its name matched without regard to letter case.
bool removeFile(const QString& path);

// The files of folder whose names end in suffix (".mdb"), any letter case, sorted by name.
QStringList filesWithSuffix(const QString& folder, const QString& suffix);

// Whether the user may change path (a file, or a folder: create files in it).
bool canWrite(const QString& path);
// Paths under any of these folders count as read-only (tests run as a user who can write
// anywhere). An empty list restores the real check.
void setReadOnlyFoldersForTesting(const QStringList& folders);

// The "osearch" folder (any letter case) at the top of each mounted removable volume under
// the given roots, each ending in "/", sorted, at most limit of them.
QStringList removableVolumeFolders(const QStringList& roots, int limit);
// The same choice over the given mount points.
QStringList osearchFoldersOn(const QStringList& mountPoints, const QStringList& roots, int limit);

// A file dialog filter in the classic "Description (*.ext)|*.ext|..." form, in Qt's form.
// anyCase adds the upper-case form of each pattern.
QString qtFileFilter(const QString& classic, bool anyCase);

} // namespace platform::Files
