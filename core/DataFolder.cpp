#include "modMain.h"

#include "Dialogs.h"
#include "EnglishCounts.h"
#include "Files.h"
#include "LibraryFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

using platform::Dialogs;
namespace Files = platform::Files;
using namespace Qt::StringLiterals;

namespace modMain {

namespace {
void englishCounts()
{
    InstallEnglishCounts();
}
Q_COREAPP_STARTUP_FUNCTION(englishCounts)

using library::isShippedLibrary;
using library::Probe;
using library::probeIn;
using library::sameFolder;
using library::storesWritable;
using library::withSeparator;

QString replacedLibrary;

// The stores and the help file of a library: what a copy of it holds.
QStringList libraryFiles(const QString& from)
{
    QStringList files = Files::filesWithSuffix(from, u".mdb"_s);
    const QString help = Files::findCaseInsensitive(from + u"osearch.html"_s);
    if (!help.isEmpty())
        files.append(help);
    // The stores' own word that they hold sample text travels with them.
    if (QFileInfo::exists(from + SampleTextMarker))
        files.append(from + SampleTextMarker);
    return files;
}

// Copies one file under a name nobody uses yet; why it failed in *why (the system's words, as
// "No space left on device").
bool copyFile(const QString& from, const QString& to, QString* why)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        *why = QDir::toNativeSeparators(from) + u": "_s + in.errorString();
        return false;
    }
    const int fd = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    const auto failed = [&](const QString& file) {
        *why = QDir::toNativeSeparators(file) + u": "_s + QString::fromLocal8Bit(std::strerror(errno));
        if (fd >= 0) {
            ::close(fd);
            ::unlink(QFile::encodeName(to).constData());
        }
        return false;
    };
    if (fd < 0)
        return failed(to);
    while (!in.atEnd()) {
        const QByteArray buffer = in.read(1 << 20);
        if (buffer.isEmpty() && in.error() != QFileDevice::NoError) {
            errno = EIO;
            return failed(from);
        }
        if (!Files::writeAll(fd, buffer)) {
            if (errno == 0)
                errno = ENOSPC;
            return failed(to);
        }
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const int error = errno;
        ::unlink(QFile::encodeName(to).constData());
        *why = QDir::toNativeSeparators(to) + u": "_s + QString::fromLocal8Bit(std::strerror(error));
        return false;
    }
    // A copy of a read-only file is read-only too; the notes must go in.
    QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    return true;
}

// The names of the files copied into a user's library, kept in it: a store among them that is
// gone was the reader's, with whatever notes it held; one that is not joined the library since.
const QString CopiedList = u".osearch-copied"_s;

std::optional<QStringList> copiedNames(const QString& folder)
{
    QFile f(QDir(folder).filePath(CopiedList));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void writeCopiedNames(const QString& folder, QStringList names)
{
    names.sort(Qt::CaseInsensitive);
    names.removeDuplicates();
    QFile f(QDir(folder).filePath(CopiedList));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(names.join(u'\n').toUtf8() + '\n');
}

struct Restored {
    QStringList copied;  // every name copied now
    QStringList missing; // those of them that had been copied before (or no list says)
};

// The stores of the library that a library made earlier lacks, copied into it (each under a
// temporary name first, so that a half-made copy is never taken for a store). What could not be
// copied, and why, in *why.
Restored copyMissingStores(const QString& from, const QString& to, QString* why)
{
    Restored r;
    const std::optional<QStringList> before = copiedNames(to);
    for (const QString& file : libraryFiles(from)) {
        const QString name = QFileInfo(file).fileName();
        const QString target = QDir(to).filePath(name);
        if (!Files::findCaseInsensitive(target).isEmpty())
            continue;
        const QString partial = target + u".part"_s;
        QFile::remove(partial);
        if (!copyFile(file, partial, why) || !QFile::rename(partial, target)) {
            QFile::remove(partial);
            if (why->isEmpty())
                *why = QCoreApplication::translate("DataFolder", "%1: the file could not be put in place")
                           .arg(QDir::toNativeSeparators(target));
            continue;
        }
        r.copied.append(name);
        // The marker is no store of the reader's: put back without a word.
        if ((!before || before->contains(name, Qt::CaseInsensitive)) && name != SampleTextMarker)
            r.missing.append(name);
    }
    if (!r.copied.isEmpty() || !before) {
        QStringList names = before.value_or(QStringList());
        for (const QString& file : libraryFiles(from)) {
            const QString name = QFileInfo(file).fileName();
            if (!Files::findCaseInsensitive(QDir(to).filePath(name)).isEmpty())
                names.append(name);
        }
        writeCopiedNames(to, names);
    }
    return r;
}

// The user's library made whole beside where it goes and then renamed into place, so that two
// first starts at once make one copy between them: the rename that comes second fails, and that
// start takes the copy the first one put there. True when the folder holds a library afterwards;
// why not in *why.
bool makeUserCopy(const QString& from, const QString& to, QString* why)
{
    const QString target = QDir::cleanPath(to);
    const QFileInfo place(target);
    const QString parent = place.absolutePath();
    if (place.isSymLink() && !place.exists()) {
        *why = QCoreApplication::translate("DataFolder", "%1 is a link to %2, which does not exist")
                   .arg(QDir::toNativeSeparators(target), QDir::toNativeSeparators(place.symLinkTarget()));
        return false;
    }
    if (place.exists() && !place.isDir()) {
        *why = QCoreApplication::translate("DataFolder", "%1 is a file, not a folder")
                   .arg(QDir::toNativeSeparators(target));
        return false;
    }
    if (place.isDir() &&
        !QDir(target).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // A folder of that name that holds something already: the stores go into it one by
        // one, and a failed run takes back what it copied.
        why->clear();
        const QStringList copied = copyMissingStores(from, target + u'/', why).copied;
        if (why->isEmpty() && probeIn(withSeparator(target)))
            return true;
        QFile::remove(QDir(target).filePath(CopiedList));
        for (const QString& name : copied)
            QFile::remove(QDir(target).filePath(name));
        if (why->isEmpty())
            *why = QCoreApplication::translate("DataFolder", "the library holds no %1").arg(Probe);
        return false;
    }
    if (!QDir().mkpath(parent) || !Files::canWrite(parent)) {
        *why = QCoreApplication::translate("DataFolder", "the folder %1 cannot be written to")
                   .arg(QDir::toNativeSeparators(parent));
        return false;
    }
    QTemporaryDir building(parent + u"/."_s + place.fileName() + u"-copy-XXXXXX"_s);
    if (!building.isValid()) {
        *why = QCoreApplication::translate("DataFolder", "the folder %1 cannot be written to: %2")
                   .arg(QDir::toNativeSeparators(parent), building.errorString());
        return false;
    }
    QStringList names;
    for (const QString& file : libraryFiles(from)) {
        names.append(QFileInfo(file).fileName());
        if (!copyFile(file, building.filePath(names.back()), why))
            return false;
    }
    writeCopiedNames(building.path(), names);
    // An empty folder of the same name is replaced; one that holds anything is not.
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(building.path()).toStdString(),
                            QFile::encodeName(target).toStdString(), error);
    if (!error) {
        building.setAutoRemove(false);
        return true;
    }
    if (probeIn(withSeparator(target)))
        return true; // another start made it meanwhile
    *why = QDir::toNativeSeparators(target) + u": "_s + QString::fromLocal8Bit(error.message());
    return false;
}

// A shipped library, or one the user cannot write, is replaced by the user's own copy of it,
// made once. When no copy can be made it is used read-only, and the reader is told why.
void useUserCopy(State& state)
{
    QString& dataPath = state.AppState.DataPath;
    const QString userFolder = withSeparator(Candidates().defaultPath);
    const QString found = dataPath;
    if (Files::filesWithSuffix(found, u".mdb"_s).isEmpty() || sameFolder(found, userFolder))
        return;
    // Whether it can be written matters only for a library that is not shipped, or for the
    // message after a first copy: the start that finds its copy made does not ask.
    const bool shipped = isShippedLibrary(found);
    if (!shipped && storesWritable(found))
        return;
    QString why;
    if (probeIn(userFolder)) {
        // Copied at an earlier start. A store added to the library since joins quietly; one gone
        // from the copy is copied again, and the reader told: the notes it held are not in it.
        dataPath = userFolder;
        replacedLibrary = found;
        const QStringList restored = copyMissingStores(found, userFolder, &why).missing;
        if (!restored.isEmpty())
            Dialogs::message(QCoreApplication::translate(
                                 "DataFolder",
                                 "%1 was missing from your library in %2 and has been copied into it again "
                                 "from %3. Study notes kept in a store that went missing are not "
                                 "in the new copy.",
                                 nullptr, int(restored.size()))
                                 .arg(restored.join(u", "_s), QDir::toNativeSeparators(userFolder),
                                      QDir::toNativeSeparators(found)),
                             Dialogs::Icon::Information);
        return;
    }
    if (!makeUserCopy(found, userFolder, &why)) {
        // Never written: every note then fails to be saved and goes to the recovery file.
        state.AppState.DataReadOnly = true;
        Dialogs::message(
            QCoreApplication::translate("DataFolder",
                                        "The Orvani library could not be copied to %1: %2.\n\nThe library in "
                                        "%3 is opened read-only: study notes cannot be saved in "
                                        "it, and every note you write is kept in the file of "
                                        "unsaved study notes instead.")
                .arg(QDir::toNativeSeparators(userFolder), why, QDir::toNativeSeparators(found)),
            Dialogs::Icon::Warning);
        return;
    }
    dataPath = userFolder;
    replacedLibrary = found;
    if (shipped && storesWritable(found))
        return;
    Dialogs::message(QCoreApplication::translate(
                         "DataFolder",
                         "The Orvani library in %1 cannot be written to, so study notes could not be saved "
                         "there. It has been copied to %2, and that copy will be used from now on.")
                         .arg(QDir::toNativeSeparators(found), QDir::toNativeSeparators(userFolder)),
                     Dialogs::Icon::Information);
}
} // namespace

QString ReplacedLibraryFolder()
{
    return replacedLibrary;
}

bool LocateDataFolder(State& state)
{
    replacedLibrary.clear();
    state.AppState.DataReadOnly = false;
    const FolderCandidates& c = Candidates();
    QString& path = state.AppState.DataPath;

    path = library::searchOrder(path);

    if (!probeIn(path)) {
        const QString chosen = Dialogs::openFileName(
            QCoreApplication::translate("DataFolder", "Locate ANY Orvani Database"),
            QCoreApplication::translate("DataFolder", "Databses (*.mdb)|*.mdb"), c.openDialogFolder);
        if (chosen.isEmpty()) {
            Dialogs::message(QCoreApplication::translate(
                                 "DataFolder", "Please make sure that the *.mdb files are located in the "
                                               "Orvani Search folder (usually C:\\Program Files\\OSearch)."),
                             Dialogs::Icon::Critical);
            return false;
        }
        const qsizetype cut = std::max(chosen.lastIndexOf(u'/'), chosen.lastIndexOf(u'\\'));
        path = chosen.left(cut + 1);
    }

    useUserCopy(state);
    return true;
}

} // namespace modMain
