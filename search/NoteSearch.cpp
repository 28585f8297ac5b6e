/*
 * Searches one collection's store for notes containing a text and turns each hit into a one-line
 * row. FindNotes walks the records that match NoteCriteria and copies out note and page text;
 * NoteRow later builds the row from that copy, taking the same text again so that NoteLine can
 * pick the line to show.
 */
#include "NoteSearch.h"

#include "DataControl.h"
#include "SampleMarking.h"
#include "VerseLines.h"
#include "modMain.h"

#include <QCoreApplication>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace search {

QString NoteCriteria(const QString& text)
{
    // A doubled quote stays inside the literal: don't gives note like '*don''t*'.
    return u"note like '*"_s + QString(text).replace(u'\'', u"''"_s) + u"*'"_s;
}

std::vector<NoteFound> FindNotes(const QString& storePath, int collection, const QString& text)
{
    std::vector<NoteFound> found;
    // A note store as the main window keeps one, on a file that is never written.
    platform::DataControl notes(collection);
    notes.setFileReadOnly(true);
    notes.setDatabaseName(storePath);
    notes.setRecordSource(u"holytext"_s);
    notes.refresh();
    platform::Recordset& rs = notes.recordset();
    const QString criteria = NoteCriteria(text);
    for (rs.findFirst(criteria); !rs.noMatch(); rs.findNext(criteria)) {
        NoteFound n;
        n.page = rs.pageNumber();
        n.note = rs.field(u"note"_s).toString();
        n.pageText = rs.field(u"holytext"_s).toString();
        found.push_back(std::move(n));
    }
    return found;
}

QString NoteLine(const QString& note, const QString& text)
{
    QString n = note;
    // CR LF goes first; otherwise its CR would become a second line feed and add an empty line.
    n.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    const QStringList lines = n.split(u'\n');
    for (const QString& l : lines) {
        if (l.contains(text, Qt::CaseInsensitive))
            return l.simplified();
    }
    // Text that spans a line break is in no single line, so the first non-blank one stands in.
    for (const QString& l : lines) {
        if (!l.trimmed().isEmpty())
            return l.simplified();
    }
    return QString();
}

QString NoteRow(int collection, const NoteFound& found, const QString& text, bool sample)
{
    QString row = modMain::AuthorName[collection] + (sample ? modMain::SampleTextNote() : QString()) +
                  QCoreApplication::translate("NoteSearch", ", page %1").arg(found.page);
    const std::vector<modMain::PageLine> verses = modMain::PageVerseLines(collection, found.pageText);
    if (!verses.empty())
        row += u", "_s + modMain::VerseName(verses.front());
    return row + u": "_s + NoteLine(found.note, text);
}

} // namespace search
