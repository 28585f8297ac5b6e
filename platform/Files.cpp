/*
 * Finds, checks, writes and removes files on a case-sensitive file system while accepting names in
 * any letter case, and reshapes file dialog filters for Qt. Lookups by name go through
 * findCaseInsensitive(), whose result, the spelling really on disk, is what gets examined, opened
 * or deleted. Readability is decided in two steps, first the kind of entry and then a trial open,
 * and is reported as a reason text where "" means no objection. The sole state is the list of
 * folders that canWrite() treats as read-only; it has no lock.
 */
#include "Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace platform::Files {

namespace {
QStringList readOnlyFolders;

// Both paths are made absolute and cleaned as text; symbolic links are not resolved. The added
// slash keeps "/a/bc" from counting as under "/a/b", while the folder itself does count.
bool isUnder(const QString& path, const QString& folder)
{
    const QString f = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return p == f || p.startsWith(f + u'/');
}
} // namespace

QString findCaseInsensitive(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    if (info.exists())
        return path;
    const QString name = info.fileName();
    // A path that ends in a slash has no last part to match.
    if (name.isEmpty())
        return {};
    // Just the last part is matched loosely; the folders before it must be spelled exactly.
    const QDir dir = info.dir();
    if (!dir.exists())
        return {};
    // exists() follows links, so a link that leads nowhere fails the exact check above and is
    // found here instead; QDir::System is what keeps such links, pipes and devices in the listing.
    // When several names differ only in case, the first in name order wins.
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return {};
}

namespace {
// Opens without blocking (a pipe with no writer would otherwise wait for ever) and takes only a
// regular file; errno or EISDIR / EINVAL says why not.
int openRegularFile(const QString& found)
{
    const int fd = ::open(QFile::encodeName(found).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st {
    };
    // Checked on the open descriptor, since the entry may have been replaced after an earlier
    // check by name.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int why = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        // Set after close(), which may itself change errno.
        errno = why;
        return -1;
    }
    return fd;
}

// Why the entry found cannot be read as a file, "" when it can. Its kind is checked before it is
// opened: opening a device or a pipe can have effects of its own.
QString whyNotReadableFound(const QString& found)
{
    const QByteArray name = QFile::encodeName(found);
    struct stat st {
    };
    if (::stat(name.constData(), &st) != 0) {
        if (errno == ELOOP)
            return QCoreApplication::translate("Files", "it is a symbolic link that goes round in a loop");
        // stat() follows links and lstat() does not, so a link that lstat() can see but stat()
        // could not follow is told apart from other failures.
        struct stat link {
        };
        if (::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode))
            return QCoreApplication::translate("Files", "it is a symbolic link to a file that is not there");
        return QString::fromLocal8Bit(std::strerror(errno));
    }
    if (S_ISDIR(st.st_mode))
        return QCoreApplication::translate("Files", "it is a folder, not a file");
    if (!S_ISREG(st.st_mode))
        return QCoreApplication::translate("Files",
                                           "it is not a regular file (a pipe, a device or a socket)");
    // The kind is right by now; a trial open brings out what stat() doesn't show, such as missing
    // read permission.
    const int fd = openRegularFile(found);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    return {};
}
} // namespace

bool canOpenForReading(const QString& path)
{
    const QString found = findCaseInsensitive(path);
    // The emptiness test is needed because whyNotReadable() also gives "" when nothing is there.
    return !found.isEmpty() && whyNotReadableFound(found).isEmpty();
}

bool entryExists(const QString& path)
{
    return !findCaseInsensitive(path).isEmpty();
}

QString whyNotReadable(const QString& path)
{
    const QString found = findCaseInsensitive(path);
    return found.isEmpty() ? QString() : whyNotReadableFound(found);
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 ends the loop too, which could otherwise spin without progress. After a
        // short write, say 4 of 10 bytes, the next round offers the remaining 6.
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool removeFile(const QString& path)
{
    const QString found = findCaseInsensitive(path);
    // isDir() follows links, so a link to a folder is refused as well.
    if (found.isEmpty() || QFileInfo(found).isDir())
        return false;
    return QFile::remove(found);
}

QStringList filesWithSuffix(const QString& folder, const QString& suffix)
{
    QStringList out;
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.endsWith(suffix, Qt::CaseInsensitive))
            out.append(dir.filePath(entry));
    }
    return out;
}

bool canWrite(const QString& path)
{
    for (const QString& folder : std::as_const(readOnlyFolders)) {
        if (isUnder(path, folder))
            return false;
    }
    // False for a path that does not exist; to learn whether a new file can be created, ask about
    // its folder.
    return QFileInfo(path).isWritable();
}

void setReadOnlyFoldersForTesting(const QStringList& folders)
{
    readOnlyFolders = folders;
}

QStringList removableVolumeFolders(const QStringList& roots, int limit)
{
    QStringList mountPoints;
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo& volume : volumes) {
        if (volume.isValid() && volume.isReady())
            mountPoints.append(volume.rootPath());
    }
    return osearchFoldersOn(mountPoints, roots, limit);
}

QStringList osearchFoldersOn(const QStringList& mountPoints, const QStringList& roots, int limit)
{
    // Cleaned so that a root given as "/media/" equals the parent path "/media" computed below.
    QStringList cleanRoots;
    for (const QString& r : roots)
        cleanRoots.append(QDir::cleanPath(r));
    QStringList out;
    for (const QString& mountPoint : mountPoints) {
        const QString rootPath = QDir::cleanPath(mountPoint);
        // Only volumes mounted directly under one of the roots: a removable drive, not the
        // system's own disks.
        if (!cleanRoots.contains(QFileInfo(rootPath).path()))
            continue;
        const QString folder = findCaseInsensitive(rootPath + u"/osearch"_s);
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            out.append(QDir::cleanPath(folder) + u'/');
    }
    // Sorted before the cut, so which folders survive the limit does not depend on mount order.
    out.sort();
    out.removeDuplicates();
    if (out.size() > limit)
        out = out.mid(0, limit);
    return out;
}

// "Text files (*.txt)|*.txt|All (*.*)|*.*" -> "Text files (*.txt);;All (*.*)". Qt takes the
// patterns from the parentheses of a description, so they are written there. With anyCase the
// upper-case form of each pattern joins it: file names here are matched without regard to
// letter case, and the dialog would otherwise hide "ZENTHAR.MDB".
QString qtFileFilter(const QString& classic, bool anyCase)
{
    const QStringList parts = classic.split(u'|');
    QStringList out;
    // Parts come in pairs, description then patterns; a last description without patterns is
    // passed on unchanged.
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        QString description = parts.at(i);
        const QString patterns = i + 1 < parts.size() ? parts.at(i + 1) : QString();
        if (patterns.isEmpty()) {
            out.append(description);
            continue;
        }
        QStringList list = patterns.split(u';', Qt::SkipEmptyParts);
        if (anyCase) {
            // A copy, because list grows inside the loop. "*.*" has no separate upper-case form
            // and is not added twice.
            const QStringList given = list;
            for (const QString& p : given) {
                if (p.toUpper() != p && !list.contains(p.toUpper()))
                    list.append(p.toUpper());
            }
        }
        const QString shown = u'(' + list.join(u' ') + u')';
        // The description may list its patterns with spaces or with semicolons, and either form is
        // replaced. With anyCase, "Data (*.mdb;*.mda)|*.mdb;*.mda" becomes "Data (*.mdb *.mda
        // *.MDB *.MDA)"; a description naming no patterns, as in "Text|*.txt", gets them appended.
        const QString spaced = u'(' + patterns.split(u';', Qt::SkipEmptyParts).join(u' ') + u')';
        if (description.contains(spaced))
            description.replace(spaced, shown);
        else if (description.contains(u'(' + patterns + u')'))
            description.replace(u'(' + patterns + u')', shown);
        else
            description += u' ' + shown;
        out.append(description);
    }
    return out.join(u";;"_s);
}

} // namespace platform::Files
