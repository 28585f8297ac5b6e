#include "LibraryFolder.h"

#include "Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace Files = platform::Files;
using namespace Qt::StringLiterals;

namespace modMain {

namespace {
std::optional<FolderCandidates> injected;
FolderCandidates current;
} // namespace

namespace library {

const QString Probe = u"zenthar.mdb"_s;

// A folder holds a library when anything is there under the probe's name: a folder, a pipe or a
// broken link in its place makes that store unusable, to be named when the stores are bound,
// never a reason to take the library from somewhere else.
bool probeIn(const QString& folder)
{
    return Files::entryExists(folder + Probe);
}

bool endsWithSeparator(const QString& path)
{
    return path.endsWith(u'/') || path.endsWith(u'\\');
}

QString withSeparator(const QString& folder)
{
    return endsWithSeparator(folder) ? folder : folder + FolderSeparator();
}

// Study notes are written into the stores, and SQLite also needs to create its journal
// beside them: a store counts as writable only when the folder does too.
bool storesWritable(const QString& folder)
{
    if (!Files::canWrite(folder))
        return false;
    const QStringList stores = Files::filesWithSuffix(folder, u".mdb"_s);
    for (const QString& store : stores) {
        if (!Files::canWrite(store))
            return false;
    }
    return true;
}

namespace {
QString canonicalFolder(const QString& folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return QDir::cleanPath(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
}
} // namespace

bool sameFolder(const QString& a, const QString& b)
{
    return canonicalFolder(a) == canonicalFolder(b);
}

// A library that ships with the program is a template: every user works in a copy of it, so
// that notes never land in a build tree or an install prefix shared by every user.
bool isShippedLibrary(const QString& folder)
{
    const QStringList shipped = Candidates().installFolders;
    return std::any_of(shipped.begin(), shipped.end(),
                       [&folder](const QString& s) { return sameFolder(s, folder); });
}

QString searchOrder(QString path)
{
    const FolderCandidates& c = Candidates();
    for (const QString& candidate : c.driveChain) {
        if (!probeIn(path))
            path = candidate;
    }
    for (const QString& folder : c.installFolders) {
        if (probeIn(folder))
            path = folder;
    }
    if (probeIn(c.currentFolder))
        path = c.currentFolder;
    if (!endsWithSeparator(path))
        path += FolderSeparator();
    return path;
}

} // namespace library

using namespace library;

QString FolderSeparator()
{
#ifdef Q_OS_WIN
    return u"\\"_s;
#else
    return u"/"_s;
#endif
}

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    return Files::canOpenForReading(path);
}

FolderCandidates PlatformCandidates()
{
    FolderCandidates c;
#ifdef Q_OS_WIN
    c.driveChain = {u"D:\\OSearch\\"_s, u"E:\\osearch\\"_s, u"F:\\osearch\\"_s, u"G:\\osearch\\"_s,
                    u"H:\\osearch\\"_s};
    c.installFolders = {u"c:\\Program Files\\OSearch\\"_s, u"d:\\Program Files\\OSearch\\"_s};
    c.currentFolder = withSeparator(QDir::toNativeSeparators(QDir::currentPath()));
    c.defaultPath = u"C:\\OSearch\\"_s;
    c.fixedFolder = u"c:\\osearch\\"_s;
    c.openDialogFolder = u"c:\\osearch"_s;
#else
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = QDir::home().dirName();
    c.driveChain =
        Files::removableVolumeFolders({u"/media/"_s + user, u"/run/media/"_s + user, u"/media"_s}, 5);
    c.installFolders = {u"/usr/share/osearch/"_s};
    // A local build's library, beside the executable, wins over a system-wide one.
    if (QCoreApplication::instance())
        c.installFolders.append(
            QDir::cleanPath(QCoreApplication::applicationDirPath() + u"/../share/osearch/"_s) + u'/');
    c.currentFolder = withSeparator(QDir::currentPath());
    const QString home = QDir::cleanPath(QDir::homePath()) + u"/OSearch/"_s;
    c.defaultPath = home;
    c.fixedFolder = home;
    c.openDialogFolder = home;
#endif
    return c;
}

void SetFolderCandidatesForTesting(const FolderCandidates* candidates)
{
    if (candidates)
        injected = *candidates;
    else
        injected.reset();
}

const FolderCandidates& Candidates()
{
    if (injected)
        return *injected;
    current = PlatformCandidates();
    return current;
}

QString ReaderLibraryFolder(const QString& storedPath)
{
    const QString found = searchOrder(storedPath);
    if (!probeIn(found))
        return {};
    const QString userFolder = withSeparator(Candidates().defaultPath);
    if (Files::filesWithSuffix(found, u".mdb"_s).isEmpty() || sameFolder(found, userFolder))
        return found;
    if (!isShippedLibrary(found) && storesWritable(found))
        return found;
    // The reader works in the user's copy of a template; before its first start, the template.
    return probeIn(userFolder) ? userFolder : found;
}

} // namespace modMain
