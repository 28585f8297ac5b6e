#include "LibrarySearch.h"

#include "DataControl.h"
#include "FoundVerses.h"

#include "WordSpans.h"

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
// Where a word first stands on the page and how long it is there; -1 when it does not.
qsizetype firstOccurrence(const QString& page, const QString& word, bool wholeWords, int* length)
{
    const std::vector<platform::WordSpans::Span> spans =
        platform::WordSpans::find(page, word, wholeWords, true);
    if (spans.empty())
        return -1;
    *length = spans.front().length;
    return spans.front().start;
}
} // namespace

ContextLine MakeContextLine(const QString& pageText, const Words& words, int width, bool wholeWords)
{
    ContextLine line;
    qsizetype at = -1;
    for (int k = 0; k < modMain::QueryWordCount && at < 0; ++k) {
        const QString& w = words[std::size_t(k)];
        if (w.isEmpty())
            continue;
        int length = 0;
        at = firstOccurrence(pageText, w, wholeWords, &length);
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

int CountFoundVerses(const CollectionResult& r, const QString& storePath, const QString& sql, bool wholeWords,
                     const Words& words)
{
    try {
        const VerseQuery query(sql, wholeWords, words);
        return FindVerses(storePath, r.collection, r.pages, query).verses;
    } catch (const platform::StoreError&) {
        return -1;
    }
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
            // The page store reads and folds every page once, on a thread of its own, and keeps
            // them for the queries after it; a query that comes first goes to the index and the file.
            data->setRecordSource(u"holytext"_s);
            data->refresh();
            data->preparePagesInBackground();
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
            data->setWholeWords(m_wholeWords);
            data->setRecordSource(sql);
            data->refresh();
            platform::Recordset& rs = data->recordset();
            r.count = rs.recordCount();
            r.pages = rs.pageNumbers();
            if (r.count > 0) {
                r.firstPage = rs.field(u"index"_s).toInt();
                r.context = MakeContextLine(rs.field(u"holytext"_s).toString(), words, 100, m_wholeWords);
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
