// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What keeps a study note from being lost or written over: the file that takes a note its store
// refused, and the read of a stored note apart from the data controls.

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace viewer {

// The file, in the user's data folder, that keeps notes a store could not take.
QString RecoveryFilePath();
// Appends a note with its collection, store file, page, the time and why it is there. False,
// with the reason in *error, when the file cannot be written either.
bool KeepInRecoveryFile(const QString& collection, const QString& storeFile, qint64 page, const QString& why,
                        const QString& note, QString* error = nullptr);

// Both notes in one: the other program's first, yours below it.
QString KeepBoth(const QString& theirs, const QString& yours);

// What the reader chose when another program changed the note they were writing.
enum class NoteAnswer { Both, Mine, Theirs };

// What becomes of a note typed in the box, given the note as it arrived in the box and as the
// store holds it now (nullopt: cannot be read).
struct NoteDecision {
    enum class Kind {
        Write,     // the store takes text (the reader's note, or both notes in one)
        KeepTheirs // nothing is written: the store keeps text, the other program's note
    };
    Kind kind = Kind::Write;
    QString text;
    std::optional<QString> leftOut; // the note not kept, for the recovery file
    QString leftOutWhy;
};
// Only when the store holds a note that is neither the one that arrived nor the reader's is
// ask called for the reader's choice.
NoteDecision DecideNoteWrite(const QString& arrival, const std::optional<QString>& stored,
                             const QString& mine, const std::function<NoteAnswer()>& ask);

// The note of a page as the store file holds it now ("" for Null); nullopt when the page is not
// there or the file cannot be read.
std::optional<QString> ReadStoredNote(const QString& storeFile, qint64 page);

} // namespace viewer
