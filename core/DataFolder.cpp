#include "modMain.h"

#include "Dialogs.h"
#include "Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

using platform::Dialogs;
namespace Files = platform::Files;
using namespace Qt::StringLiterals;

namespace modMain {

namespace {
std::optional<FolderCandidates> injected;
FolderCandidates current;
QString replacedLibrary;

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

QString canonicalFolder(const QString& folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return QDir::cleanPath(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
}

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

// Copies the stores and the help file of a read-only library into the user's own folder;
// files already there are kept. Each file goes in under a temporary name first, and a failed
// run takes back what it copied, so that a half-made copy is never taken for the library.
bool copyLibrary(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    QStringList files = Files::filesWithSuffix(from, u".mdb"_s);
    const QString help = Files::findCaseInsensitive(from + u"osearch.html"_s);
    if (!help.isEmpty())
        files.append(help);
    QStringList copied;
    for (const QString& file : std::as_const(files)) {
        const QString target = QDir(to).filePath(QFileInfo(file).fileName());
        if (!Files::findCaseInsensitive(target).isEmpty())
            continue;
        const QString partial = target + u".part"_s;
        QFile::remove(partial);
        if (!QFile::copy(file, partial) || !QFile::rename(partial, target)) {
            QFile::remove(partial);
            for (const QString& done : std::as_const(copied))
                QFile::remove(done);
            return false;
        }
        copied.append(target);
        // A copy of a read-only file is read-only too; the notes must go in.
        QFile::setPermissions(target,
                              QFile::permissions(target) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    }
    return true;
}

// A shipped library, or one the user cannot write, is replaced by the user's own copy of it,
// made once.
void useUserCopy(QString& dataPath)
{
    const QString userFolder = withSeparator(Candidates().defaultPath);
    const QString found = dataPath;
    if (Files::filesWithSuffix(found, u".mdb"_s).isEmpty() || sameFolder(found, userFolder))
        return;
    // Whether it can be written matters only for a library that is not shipped, or for the
    // message after a first copy: the start that finds its copy made does not ask.
    const bool shipped = isShippedLibrary(found);
    if (!shipped && storesWritable(found))
        return;
    if (probeIn(userFolder)) {
        // Copied at an earlier start; a store added to the library since then joins quietly.
        copyLibrary(found, userFolder);
        dataPath = userFolder;
        replacedLibrary = found;
        return;
    }
    if (!copyLibrary(found, userFolder))
        return;
    dataPath = userFolder;
    replacedLibrary = found;
    if (shipped && storesWritable(found))
        return;
    Dialogs::message(
        u"The Orvani library in "_s + QDir::toNativeSeparators(found) +
            u" cannot be written to, so study notes could not be saved there. It has been copied to "_s +
            QDir::toNativeSeparators(userFolder) + u", and that copy will be used from now on."_s,
        Dialogs::Icon::Information);
}
} // namespace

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

QString ReplacedLibraryFolder()
{
    return replacedLibrary;
}

bool LocateDataFolder(State& state)
{
    replacedLibrary.clear();
    const FolderCandidates& c = Candidates();
    QString& path = state.AppState.DataPath;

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

    if (!probeIn(path)) {
        const QString chosen = Dialogs::openFileName(u"Locate ANY Orvani Database"_s,
                                                     u"Databses (*.mdb)|*.mdb"_s, c.openDialogFolder);
        if (chosen.isEmpty()) {
            Dialogs::message(u"Please make sure that the *.mdb files are located in the Orvani Search folder "
                             u"(usually C:\\Program Files\\OSearch)."_s,
                             Dialogs::Icon::Critical);
            return false;
        }
        const qsizetype cut = std::max(chosen.lastIndexOf(u'/'), chosen.lastIndexOf(u'\\'));
        path = chosen.left(cut + 1);
    }

    useUserCopy(path);
    return true;
}

} // namespace modMain
