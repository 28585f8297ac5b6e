/*
 * Guards a typed study note at the moment it is saved. DecideNoteWrite compares the stored note,
 * which ReadStoredNote fetches, with the one that arrived and the one typed, and returns a
 * decision without writing anything itself. A note that loses out is handed back in leftOut with
 * its reason, in a form KeepInRecoveryFile can append to a plain text file.
 */
#include "NoteSafety.h"

#include "Files.h"
#include "RecordStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using platform::StoreError;

namespace viewer {

QString RecoveryFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(u"unsaved study notes.txt"_s);
}

bool KeepInRecoveryFile(const QString& collection, const QString& storeFile, qint64 page, const QString& why,
                        const QString& note, QString* error)
{
    const QString path = RecoveryFilePath();
    // Opening a file for writing does not create its folder, so the folder is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // Append keeps earlier entries, and Unbuffered suits the writes below, which go straight to
    // the descriptor past QFile.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    const QString stamp = QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
    //: the head of a note kept in the recovery file: when, the collection, its page, its store file
    QString entry = QCoreApplication::translate("NoteSafety", "===== %1 · %2, page %3 · %4\n")
                        .arg(stamp, collection)
                        .arg(page)
                        .arg(QDir::toNativeSeparators(storeFile));
    if (!why.isEmpty())
        entry += u"===== "_s + why + u'\n';
    entry += note;
    if (!note.endsWith(u'\n'))
        entry += u'\n';
    entry += u'\n';
    const QByteArray bytes = entry.toUtf8();
    // Another copy of the program may be keeping a note at the same moment: the lock keeps each
    // entry whole, and each goes in with as few writes as the system allows.
    const int fd = f.handle();
    // A signal can interrupt the wait for the lock, so it is tried again; any other error ends the
    // loop and the write goes ahead.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    const bool whole = platform::Files::writeAll(fd, bytes);
    // Saved at once, because fsync and the unlocking may overwrite errno.
    const int writeError = errno;
    const bool synced = whole && ::fsync(fd) == 0;
    ::flock(fd, LOCK_UN);
    if (!synced) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(whole ? errno : writeError));
        return false;
    }
    return true;
}

QString KeepBoth(const QString& theirs, const QString& yours)
{
    if (theirs.isEmpty())
        return yours;
    if (yours.isEmpty())
        return theirs;
    return theirs + u"\n\n"_s + yours;
}

NoteDecision DecideNoteWrite(const QString& arrival, const std::optional<QString>& stored,
                             const QString& mine, const std::function<NoteAnswer()>& ask)
{
    NoteDecision d;
    d.text = mine;
    // An unreadable store counts as no conflict: the typed note is to be written and ask is not
    // called.
    if (!stored || *stored == arrival || *stored == mine)
        return d;
    switch (ask()) {
    case NoteAnswer::Mine:
        d.leftOut = *stored;
        d.leftOutWhy =
            QCoreApplication::translate("NoteSafety", "the other program's note, replaced by yours");
        break;
    case NoteAnswer::Theirs:
        d.kind = NoteDecision::Kind::KeepTheirs;
        d.text = *stored;
        d.leftOut = mine;
        d.leftOutWhy =
            QCoreApplication::translate("NoteSafety", "your note, left out for the other program's");
        break;
    case NoteAnswer::Both:
        // Nothing is lost here, so leftOut stays empty.
        d.text = KeepBoth(*stored, mine);
        break;
    }
    return d;
}

std::optional<QString> ReadStoredNote(const QString& storeFile, qint64 page)
{
    try {
        return platform::RecordStore::readNote(storeFile, page);
    } catch (const StoreError&) {
        // DecideNoteWrite takes nullopt as leave to write without a question.
        return std::nullopt;
    }
}

} // namespace viewer
