#include "NoteSearch.h"

#include "DataControl.h"

using namespace Qt::StringLiterals;

namespace search {

QString NoteCriteria(const QString& text)
{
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

} // namespace search
