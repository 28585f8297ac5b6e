/*
 * Turns the query dialog's words, connectors and work choice into one SELECT over the holytext
 * table, each filled word becoming a "*word*" pattern. MakeSQLString builds the text and marks it
 * ok, or leaves it empty when there is nothing to search by. The other two functions supply what
 * the user is told of a refusal or of a text the store rejects.
 */
#include "QueryBuilder.h"

#include "JetLike.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace search {

namespace {
const QString Head = u"SELECT holytext,index FROM holytext WHERE holytext like "_s;
const QString WordJoiner = u" holytext LIKE "_s;
const QString WorkJoiner = u" AND holytext like "_s;

// A literal of the store's dialect: its own quotation marks doubled, every pattern character kept.
QString literal(const QString& pattern)
{
    QString quoted = pattern;
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

QString wordTerm(const QString& word)
{
    return literal(u'*' + word + u'*');
}
} // namespace

QString RefusalMessage()
{
    return QCoreApplication::translate("QueryBuilder",
                                       "Please enter some text to look for in at least the first text box.");
}

QString DescribeRejection(const QString& storeDescription, const QStringList& typed)
{
    // Each text is tested inside the asterisks that wordTerm() adds, and the first one that fails
    // is named.
    for (const QString& text : typed)
        if (!text.isEmpty() && !platform::JetLike::Pattern(u'*' + text + u'*').isValid())
            return QCoreApplication::translate(
                       "QueryBuilder", "The text \"%1\" has a \"[\" without its \"]\". To look for the "
                                       "character \"[\" itself, write \"[[]\".")
                .arg(text);
    return storeDescription;
}

QueryOutput MakeSQLString(const QueryInput& in)
{
    QueryOutput out;
    out.searchWords = in.words;
    const bool workChosen = in.workPosition != 0;
    if (!workChosen && in.words[0].isEmpty())
        return out;

    QString sql;
    for (int i = 0; i < modMain::QueryWordCount; ++i) {
        const QString& w = in.words[std::size_t(i)];
        if (w.isEmpty())
            continue;
        // The connector before the first filled box is dropped: with word 0 blank and word 2
        // filled, the text starts at word 2. Word 0 always meets an empty text, so joins[i - 1] is
        // not reached with i = 0.
        if (sql.isEmpty())
            sql = Head + wordTerm(w);
        else
            sql += in.joins[std::size_t(i - 1)] + WordJoiner + wordTerm(w);
    }

    if (workChosen) {
        const QString work =
            literal((in.collection == modMain::BibleCollection ? u"*--"_s : u"*"_s) + in.workTitle + u'*');
        if (sql.isEmpty()) {
            sql = Head + work;
        } else {
            // The work restricts every word term, whatever the connectors.
            const qsizetype where = Head.indexOf(u"WHERE "_s) + 6;
            // Without the brackets, "a OR b AND work" would tie the work to b alone, as AND binds
            // before OR.
            sql.insert(where, u'(');
            sql += u')' + WorkJoiner + work;
        }
    }
    out.sql = sql;
    out.ok = true;
    return out;
}

} // namespace search
