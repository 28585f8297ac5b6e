// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A readable copy of the study notes: every non-empty note of one collection or of all of them,
// each under its collection, page number and, for the Bible and the Qur'an, the first and last
// verse of its page, written to a UTF-8 text file.

#include <QString>
#include <QStringList>
#include <vector>

namespace modMain {
class MainWindowApi;
class State;
} // namespace modMain

namespace viewer {

// The first verse of a page as a reader writes it: "John 3:16" on a Bible page, "2:255" on a
// Qur'an page; "" for the other collections and for a page without a verse line.
QString FirstVerseReference(int collection, const QString& pageText);
// The reference of the verse whose line holds position (the last verse line starting at or
// before it), or of the first verse when position lies before all of them; "" without verses.
QString VerseReferenceAt(int collection, const QString& pageText, int position);

// The verses a page holds, first to last, as a label: "Psalms 22:28–24:3", "Luke 24:50–John 1:4",
// "2:255–2:260"; one verse alone when the page holds one; "" as FirstVerseReference gives it.
QString PageVerseRange(int collection, const QString& pageText);

// The name the notes are written to: ".txt" added when the name has no extension.
QString NotesFileName(const QString& chosen);

struct StudyNote {
    int collection = 0;
    int page = 0;
    QString reference; // the page's verses (PageVerseRange), or ""
    QString note;
};

// The notes of a store that hold more than blanks, in page order. Throws StoreError.
std::vector<StudyNote> ReadStudyNotes(int collection, const QString& storePath);

// The file's text: for each note a heading line, the note, a blank line.
QString NotesText(const std::vector<StudyNote>& notes);

// Writes text as UTF-8; the file is replaced only once all of it is written. "" when it was
// written, else the reason it was not.
QString WriteTextFile(const QString& fileName, const QString& text);

// The buttons of the export's question, in order.
enum ExportChoice { AllCollections = 0, ThisCollection = 1, CancelExport = 2 };
QStringList ExportChoices();

// The File menu's "Export Study Notes": the choice of collections, the save dialog, the file.
void ExportStudyNotes(const modMain::State& state, modMain::MainWindowApi& window);

} // namespace viewer
