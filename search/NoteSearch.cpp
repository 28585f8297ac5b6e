#include "NoteSearch.h"

using namespace Qt::StringLiterals;

namespace search {

QString NoteCriteria(const QString& text)
{
    return u"note like '*"_s + QString(text).replace(u'\'', u"''"_s) + u"*'"_s;
}

} // namespace search
