#include "LibrarySearch.h"

#include "DataControl.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace search {

QueryOutput LibraryQueryText(const Words& words, const Joins& joins)
{
    QueryInput in;
    in.words = words;
    in.joins = joins;
    in.workPosition = 0; // every collection has "Search All Texts", and only that in common
    return MakeSQLString(in);
}

namespace {
// A word with the store's pattern characters, as a regular expression over the page: * any run,
// ? one character, # one digit, [..] and [!..] one of or none of the characters listed.
QRegularExpression patternOf(const QString& word)
{
    QString re;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar c = word[i];
        if (c == u'*') {
            re += u".*?"_s;
        } else if (c == u'?') {
            re += u'.';
        } else if (c == u'#') {
            re += u"[0-9]"_s;
        } else if (c == u'[' && word.indexOf(u']', i + 2) > i) {
            const qsizetype close = word.indexOf(u']', i + 2);
            QString set = word.mid(i + 1, close - i - 1);
            const bool negated = set.startsWith(u'!') && set.size() > 1;
            if (negated)
                set.remove(0, 1);
            set.replace(u'\\', u"\\\\"_s).replace(u'^', u"\\^"_s).replace(u'[', u"\\["_s);
            re += (negated ? u"[^"_s : u"["_s) + set + u']';
            i = close;
        } else {
            re += QRegularExpression::escape(QString(c));
        }
    }
    return QRegularExpression(re, QRegularExpression::CaseInsensitiveOption |
                                      QRegularExpression::DotMatchesEverythingOption |
                                      QRegularExpression::UseUnicodePropertiesOption);
}

// Where a word first stands on the page and how long it is there; -1 when it does not.
qsizetype firstOccurrence(const QString& page, const QString& word, int* length)
{
    static const QRegularExpression special(u"[*?#\\[]"_s);
    if (!word.contains(special)) {
        *length = int(word.size());
        return page.indexOf(word, 0, Qt::CaseInsensitive);
    }
    const QRegularExpression re = patternOf(word);
    const QRegularExpressionMatch m = re.isValid() ? re.match(page) : QRegularExpressionMatch();
    if (!m.hasMatch() || m.capturedLength() == 0)
        return -1;
    *length = int(m.capturedLength());
    return m.capturedStart();
}
} // namespace

ContextLine MakeContextLine(const QString& pageText, const Words& words, int width)
{
    ContextLine line;
    qsizetype at = -1;
    for (int k = 0; k < modMain::QueryWordCount && at < 0; ++k) {
        const QString& w = words[std::size_t(k)];
        if (w.isEmpty())
            continue;
        int length = 0;
        at = firstOccurrence(pageText, w, &length);
        if (at >= 0) {
            line.wordIndex = k;
            line.wordLength = length;
        }
    }
    // No word as the page has it (the store matched what the words stand for otherwise): the
    // page's beginning, nothing marked.
    if (at < 0) {
        at = 0;
        while (at < pageText.size() && pageText[at].isSpace())
            ++at;
    }

    // Each run of blanks and line breaks becomes one blank; the word keeps its place at the start.
    const qsizetype wordEnd = at + line.wordLength;
    QString out;
    out.reserve(width + 16);
    int foldedWordLength = 0;
    bool blank = false;
    qsizetype i = at;
    for (; i < pageText.size(); ++i) {
        if (i == wordEnd)
            foldedWordLength = int(out.size());
        const QChar c = pageText[i];
        if (c.isSpace()) {
            if (!blank)
                out += u' ';
            blank = true;
        } else {
            blank = false;
            out += c;
        }
        // Past the width and past the word: stop at the next blank, or in a word without end.
        if (i >= wordEnd && out.size() >= width && (blank || out.size() >= 2 * width)) {
            ++i;
            break;
        }
    }
    if (wordEnd >= i)
        foldedWordLength = int(out.size());
    bool cut = false;
    for (; i < pageText.size() && !cut; ++i)
        cut = !pageText[i].isSpace();
    while (out.endsWith(u' ') && out.size() > foldedWordLength)
        out.chop(1);
    if (cut)
        out += u'\u2026';
    line.text = out;
    line.wordStart = 0;
    line.wordLength = foldedWordLength;
    return line;
}

LibrarySearch::LibrarySearch() = default;
LibrarySearch::~LibrarySearch() = default;

void LibrarySearch::setStore(int collection, const QString& path)
{
    if (collection < 0 || collection >= modMain::CollectionCount)
        return;
    auto& data = m_data[std::size_t(collection)];
    if (path.isEmpty()) {
        data.reset();
        return;
    }
    if (data && data->databaseName() == path)
        return;
    data = std::make_unique<platform::DataControl>(collection);
    data->setReadOnly(true);
    data->setDatabaseName(path);
    m_prepared[std::size_t(collection)] = false;
}

void LibrarySearch::prepare()
{
    for (int c = 0; c < modMain::CollectionCount; ++c) {
        platform::DataControl* data = m_data[std::size_t(c)].get();
        if (!data || m_prepared[std::size_t(c)])
            continue;
        m_prepared[std::size_t(c)] = true;
        try {
            // A pattern the search index cannot narrow makes the page store read and fold every
            // page once; it keeps them for the queries after it.
            data->setRecordSource(u"SELECT holytext, index FROM holytext WHERE holytext like \"*\""_s);
            data->refresh();
        } catch (const platform::StoreError&) {
            // the query itself will say what is wrong with the store
        }
    }
}

QString LibrarySearch::store(int collection) const
{
    const auto& data = m_data[std::size_t(collection)];
    return data ? data->databaseName() : QString();
}

std::vector<CollectionResult> LibrarySearch::run(const QString& sql, const Words& words,
                                                 const std::function<void(const CollectionResult&)>& ready)
{
    prepare();
    std::vector<CollectionResult> results;
    for (int c = 0; c < modMain::CollectionCount; ++c) {
        platform::DataControl* data = m_data[std::size_t(c)].get();
        if (!data)
            continue;
        CollectionResult r;
        r.collection = c;
        try {
            // The same record source the query dialog gives the page store of the tab.
            data->setRecordSource(sql);
            data->refresh();
            platform::Recordset& rs = data->recordset();
            r.count = rs.recordCount();
            if (r.count > 0) {
                r.firstPage = rs.field(u"index"_s).toInt();
                r.context = MakeContextLine(rs.field(u"holytext"_s).toString(), words);
            }
        } catch (const platform::StoreError& e) {
            r.count = 0;
            r.firstPage = -1;
            r.error = e.description();
        }
        results.push_back(r);
        if (ready)
            ready(results.back());
    }
    return results;
}

} // namespace search
