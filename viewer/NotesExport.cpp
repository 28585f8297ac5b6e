/*
 * Gathers study notes from the collection stores and writes them to one text file.
 * ExportStudyNotes drives the work: it asks for the scope, saves open note boxes, reads each
 * loaded store through ReadStudyNotes, asks for a file name, then passes the result of NotesText
 * to WriteTextFile. All reading is done before the save dialog opens, so a store error or an empty
 * result ends the export without touching a file. The verse helpers turn the text of a page into
 * the reference shown in a note's heading.
 */
#include "NotesExport.h"

#include "DataControl.h"
#include "Dialogs.h"
#include "EnglishCounts.h"
#include "MainWindowApi.h"
#include "RecordStore.h"
#include "VerseLines.h"
#include "modMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using platform::Dialogs;

namespace viewer {

namespace {
// The save dialog opens where the last notes went.
QString lastNotesFolder;

QString translated(const char* text)
{
    return QCoreApplication::translate("NotesExport", text);
}

// Only marked for translation here: this constant is set before the application and its
// translators exist, so translated() looks it up at each use.
const char* const Title = QT_TRANSLATE_NOOP("NotesExport", "Export Study Notes");
// The English forms of "%n study note(s)".
void englishCounts()
{
    modMain::InstallEnglishCounts();
}
// Qt runs the function when the application object is constructed, so no caller has to do it.
Q_COREAPP_STARTUP_FUNCTION(englishCounts)
} // namespace

// The order must match enum ExportChoice, since ExportStudyNotes compares the answer with those
// values.
QStringList ExportChoices()
{
    return {QCoreApplication::translate("NotesExport", "All Collections"),
            QCoreApplication::translate("NotesExport", "This Collection"),
            QCoreApplication::translate("NotesExport", "Cancel")};
}

QString FirstVerseReference(int collection, const QString& pageText)
{
    const std::vector<modMain::PageLine> verses = modMain::PageVerseLines(collection, pageText);
    return verses.empty() ? QString() : modMain::VerseName(verses.front());
}

QString VerseReferenceAt(int collection, const QString& pageText, int position)
{
    const std::vector<modMain::PageLine> verses = modMain::PageVerseLines(collection, pageText);
    if (verses.empty())
        return QString();
    // Relies on the verse lines being in ascending order of start. With starts 0, 40 and 90 and
    // position 60, the walk passes 0 and 40, stops at 90 and leaves the verse at 40. A position
    // before the first start never enters the loop, so the first verse stands.
    auto at = verses.begin();
    for (auto v = verses.begin(); v != verses.end() && v->start <= position; ++v)
        at = v;
    return modMain::VerseName(*at);
}

QString PageVerseRange(int collection, const QString& pageText)
{
    const std::vector<modMain::PageLine> verses = modMain::PageVerseLines(collection, pageText);
    if (verses.empty())
        return QString();
    const modMain::PageLine& first = verses.front();
    const modMain::PageLine& last = verses.back();
    const QString from = modMain::VerseName(first);
    // Book, chapter and verse must all agree before the range shrinks to one reference; verse 1 of
    // two different chapters is still a range.
    if (last.chapter == first.chapter && last.verse == first.verse && last.book == first.book)
        return from;
    // The book again only where the page goes on into another one.
    const QString to =
        last.book == first.book ? u"%1:%2"_s.arg(last.chapter).arg(last.verse) : modMain::VerseName(last);
    return from + u'\u2013' + to;
}

QString NotesFileName(const QString& chosen)
{
    if (chosen.isEmpty())
        return chosen;
    const QFileInfo info(chosen);
    // Any suffix the user typed is respected: "notes.md" stays, "notes" becomes "notes.txt", and
    // "notes." gets only "txt", so that the dot is not doubled.
    if (!info.suffix().isEmpty())
        return chosen;
    return chosen.endsWith(u'.') ? chosen + u"txt"_s : chosen + u".txt"_s;
}

std::vector<StudyNote> ReadStudyNotes(int collection, const QString& storePath)
{
    std::vector<StudyNote> notes;
    for (const platform::RecordStore::Page& p : platform::RecordStore::readPages(storePath)) {
        // A page whose note is Null has nothing to export.
        if (!p.note.isValid())
            continue;
        QString note = p.note.toString();
        // The pair goes first; replacing the lone carriage return first would turn each CRLF into
        // two line breaks.
        note.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
        if (note.trimmed().isEmpty())
            continue;
        // Trailing line breaks go, so that the spacing between notes is the same whatever the user
        // left at the end. Leading blanks and indents stay, since trimmed() above only tests a
        // copy.
        while (note.endsWith(u'\n'))
            note.chop(1);
        notes.push_back({collection, p.index, PageVerseRange(collection, p.text), note});
    }
    return notes;
}

QString NotesText(const std::vector<StudyNote>& notes)
{
    QString text;
    for (const StudyNote& n : notes) {
        //: the head of a note in the exported file: the collection and the page
        text += QCoreApplication::translate("NotesExport", "%1, page %2")
                    .arg(modMain::AuthorName[n.collection])
                    .arg(n.page);
        if (!n.reference.isEmpty())
            //: the head of a note, then the verses of its page
            text += QCoreApplication::translate("NotesExport", ", %1").arg(n.reference);
        // One break ends the note and the second makes the blank line before the next heading.
        text += u'\n' + n.note + u"\n\n"_s;
    }
    return text;
}

QString WriteTextFile(const QString& fileName, const QString& text)
{
    // QSaveFile writes to a temporary file and puts it in place of the target in commit(), so a
    // failure before that leaves an existing file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return file.errorString();
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        // The reason is taken before the write is cancelled, while it still describes the failed
        // write.
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

void ExportStudyNotes(const modMain::State& state, modMain::MainWindowApi& w)
{
    QWidget* parent = w.window();
    const int t = w.currentTab();
    // With no current tab the index is -1, and AuthorName below must not be read with it.
    if (t < 0 || t >= modMain::CollectionCount)
        return;
    const int choice = Dialogs::choose(
        QCoreApplication::translate("NotesExport",
                                    "Export the study notes of every collection, or only the notes of %1?")
            .arg(modMain::AuthorName[t]),
        Dialogs::Icon::Question, ExportChoices(), translated(Title), parent);
    // An answer that is neither of the two scopes, Cancel among them, ends the export.
    if (choice != AllCollections && choice != ThisCollection)
        return;
    const bool all = choice == AllCollections;

    // What the user has typed into a note box counts too.
    std::vector<StudyNote> notes;
    try {
        for (int i = 0; i < modMain::CollectionCount; ++i) {
            // Collections that are not loaded are skipped without a message, even the current one;
            // the export then reports that there are no notes.
            if ((!all && i != t) || !state.DbLoaded(i))
                continue;
            // Must come before the read: ReadStudyNotes takes the notes from the store file and
            // does not see text still waiting in the box.
            if (w.notes(i).isOpen())
                w.notes(i).flushEdits();
            const std::vector<StudyNote> some = ReadStudyNotes(i, w.pages(i).databaseName());
            notes.insert(notes.end(), some.begin(), some.end());
        }
    } catch (const platform::StoreError& e) {
        // One store that fails stops the whole export, and the notes already gathered from others
        // are dropped rather than written as a partial copy.
        Dialogs::message(QCoreApplication::translate("NotesExport", "Error in Exporting Study Notes: \n\n%1")
                             .arg(e.description()),
                         Dialogs::Icon::None, Dialogs::Buttons::Ok, {}, parent);
        return;
    }
    if (notes.empty()) {
        Dialogs::message(
            all ? QCoreApplication::translate("NotesExport", "There are no study notes to export.")
                : QCoreApplication::translate("NotesExport", "There are no study notes to export in %1.")
                      .arg(modMain::AuthorName[t]),
            Dialogs::Icon::Information, Dialogs::Buttons::Ok, {}, parent);
        return;
    }

    const QString folder = lastNotesFolder.isEmpty() ? QDir::homePath() : lastNotesFolder;
    const QString chosen = Dialogs::saveFileName(
        translated(Title), QCoreApplication::translate("NotesExport", "Text File (*.txt)|*.txt"), folder,
        parent);
    // A cancelled dialog writes nothing and says nothing.
    if (chosen.isEmpty())
        return;
    const QString fileName = NotesFileName(chosen);
    // The save dialog asked about the name as typed; the one with ".txt" may be another file.
    if (fileName != chosen && QFileInfo::exists(fileName) &&
        Dialogs::message(
            QCoreApplication::translate("NotesExport", "%1 already exists.\nDo you want to replace it?")
                .arg(QDir::toNativeSeparators(fileName)),
            Dialogs::Icon::Question, Dialogs::Buttons::YesNo, translated(Title), parent) != Dialogs::Yes)
        return;
    // Remembered before the write, so after a failed one the next dialog still opens in the chosen
    // folder. The value lasts only while the program runs.
    lastNotesFolder = QFileInfo(fileName).absolutePath();
    const QString reason = WriteTextFile(fileName, NotesText(notes));
    if (!reason.isEmpty()) {
        Dialogs::message(QCoreApplication::translate("NotesExport",
                                                     "Error in Exporting Study Notes: \n\n"
                                                     "The study notes could not be written to \"%1\": %2.")
                             .arg(QDir::toNativeSeparators(fileName), reason),
                         Dialogs::Icon::None, Dialogs::Buttons::Ok, {}, parent);
        return;
    }
    const int count = int(notes.size());
    // The count goes to translate() so that it can pick the singular or plural form; %1 is left in
    // place for the file name.
    const QString written =
        QCoreApplication::translate("NotesExport", "%n study note(s) written to \"%1\".", nullptr, count);
    Dialogs::message(written.arg(QDir::toNativeSeparators(fileName)), Dialogs::Icon::Information,
                     Dialogs::Buttons::Ok, translated(Title), parent);
}

} // namespace viewer
