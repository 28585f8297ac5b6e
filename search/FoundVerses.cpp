#include "FoundVerses.h"

#include "EnglishCounts.h"
#include "JetLike.h"
#include "QueryDialect.h"
#include "RecordStore.h"
#include "VerseLines.h"
#include "WorkerPool.h"

#include <QCoreApplication>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <exception>
#include <iterator>
#include <unordered_set>

using namespace Qt::StringLiterals;

namespace search {

namespace {

using platform::QueryDialect::Column;
using platform::QueryDialect::Condition;

void englishCounts()
{
    modMain::InstallEnglishCounts();
}
Q_COREAPP_STARTUP_FUNCTION(englishCounts)

} // namespace

std::vector<Verse> SplitVerses(const QString& page, int collection, qint64 pageNumber)
{
    using Kind = modMain::PageLine::Kind;
    std::vector<Verse> verses;
    const bool numbered = collection == modMain::BibleCollection || collection == modMain::QuranCollection;
    int bookLine = -1;
    int paragraph = 0;
    QString paragraphName; // "Quorvale, page 40 ¶%3"
    bool open = false;     // the last verse may take the next line
    const std::vector<modMain::PageLine> lines = modMain::ReadPageLines(collection, page);
    for (int lineNo = 0; lineNo < int(lines.size()); ++lineNo) {
        const modMain::PageLine& l = lines[size_t(lineNo)];
        const auto begin = [&](int textStart, const QString& reference) {
            Verse v;
            v.start = l.start;
            v.length = l.length;
            v.textStart = textStart;
            v.firstLine = lineNo;
            v.endLine = lineNo + 1;
            v.bookLine = bookLine;
            v.reference = reference;
            verses.push_back(std::move(v));
            open = true;
        };
        switch (l.kind) {
        case Kind::Book:
            bookLine = lineNo;
            open = false;
            break;
        case Kind::Blank:
        case Kind::Heading:
            open = false;
            break;
        case Kind::Verse:
            begin(l.textStart, modMain::VerseName(l));
            break;
        case Kind::Text:
            if (open) {
                Verse& v = verses.back();
                v.length = l.start + l.length - v.start;
                v.endLine = lineNo + 1;
            } else if (!numbered) {
                // A paragraph's words begin after its blanks.
                int text = l.start;
                while (page[text].isSpace())
                    ++text;
                ++paragraph;
                // The page's part of the name made once, its paragraph's number put in each.
                if (paragraphName.isEmpty())
                    paragraphName = QCoreApplication::translate("FoundVerses", "%1, page %2 ¶%3")
                                        .arg(modMain::AuthorName[collection])
                                        .arg(pageNumber);
                begin(text, paragraphName.arg(paragraph));
            }
            // Anything else before a Bible or Qur'an page's first verse is no verse.
            break;
        }
    }
    return verses;
}

FoundVerseList ShownVerses(const FoundVerseList& all, bool apart)
{
    if (apart)
        return all;
    FoundVerseList shown = all;
    shown.rows.clear();
    std::copy_if(all.rows.begin(), all.rows.end(), std::back_inserter(shown.rows),
                 [](const FoundVerse& v) { return v.alone; });
    return shown;
}

ApartRows TakeApartRows(FoundVerseList& list)
{
    ApartRows apart;
    size_t kept = 0;
    for (size_t i = 0; i < list.rows.size(); ++i) {
        FoundVerse& v = list.rows[i];
        if (!v.alone) {
            apart.rows.push_back(std::move(v));
            apart.at.push_back(i);
        } else if (kept++ != i) {
            list.rows[kept - 1] = std::move(v);
        }
    }
    list.rows.resize(kept);
    return apart;
}

void PutBackApartRows(FoundVerseList& list, ApartRows apart)
{
    if (apart.rows.empty())
        return;
    std::vector<FoundVerse> rows;
    rows.reserve(list.rows.size() + apart.rows.size());
    size_t shown = 0;
    for (size_t k = 0; k < apart.rows.size(); ++k) {
        while (rows.size() < apart.at[k])
            rows.push_back(std::move(list.rows[shown++]));
        rows.push_back(std::move(apart.rows[k]));
    }
    while (shown < list.rows.size())
        rows.push_back(std::move(list.rows[shown++]));
    list.rows = std::move(rows);
}

QString VerseCountText(const FoundVerseList& list)
{
    QString text =
        QCoreApplication::translate("FoundVerses", "%1 on %2")
            .arg(QCoreApplication::translate("FoundVerses", "%n verse(s)", nullptr, list.verses),
                 QCoreApplication::translate("FoundVerses", "%n page(s)", nullptr, list.pagesWithVerse));
    if (list.pagesWithoutVerse > 0)
        text = QCoreApplication::translate("FoundVerses",
                                           "%1; %n more page(s) hold(s) the words in different verses",
                                           nullptr, list.pagesWithoutVerse)
                   .arg(text);
    return text;
}

QString VerseText(const FoundVerse& v)
{
    // The length counts from the verse's number, not from its words: start 10, length 9 and
    // textStart 14 leave 10 + 9 - 14 = 5 characters, "Grace" of "1:5 Grace".
    QString text = v.pageText.mid(v.verse.textStart, v.verse.start + v.verse.length - v.verse.textStart);
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    return text;
}

QString VerseLine(const FoundVerse& v)
{
    return v.verse.reference + u' ' + VerseText(v);
}

// What matching one page at a time needs, kept from page to page: one per thread.
struct VerseQuery::Scratch {
    platform::JetLike::FoldedText page, verse, context;
    std::vector<size_t> lineStart; // in the folded page, one per line and one past the end
};

struct VerseQuery::Impl {
    // Read only once made, by every thread that matches pages.
    Condition where;
    bool none = false; // no condition: every page, no verse holds a word
    bool apart = true; // the verses of a page whose words are in different verses are listed
    QSet<QString> wordPatterns;
    std::unordered_set<const Condition*> words; // the terms whose pattern is a word's
    // For addPage, called on one thread.
    mutable Scratch scratch;

    enum class Test { Alone, AnyWord };
    bool isWord(const Condition& c) const { return words.count(&c) != 0; }
    bool holds(const Condition& c, Test test, qint64 pageNumber, const Scratch& at) const
    {
        const platform::JetLike::FoldedText& verse = at.verse;
        const platform::JetLike::FoldedText& context = at.context;
        switch (c.kind) {
        case Condition::Kind::Like: {
            if (c.column != Column::Holytext)
                return false;
            const bool word = isWord(c);
            if (test == Test::AnyWord)
                return word && c.compiled->matches(verse);
            return c.compiled->matches(word ? verse : context);
        }
        case Condition::Kind::Equals:
            return test == Test::Alone && c.column == Column::Index && c.number == pageNumber;
        case Condition::Kind::And:
            if (test == Test::AnyWord)
                break;
            for (const Condition& o : c.operands) {
                if (!holds(o, test, pageNumber, at))
                    return false;
            }
            return true;
        case Condition::Kind::Or:
            break;
        }
        // Any word anywhere in the condition, or one operand of an OR.
        for (const Condition& o : c.operands) {
            if (holds(o, test, pageNumber, at))
                return true;
        }
        return false;
    }
};

VerseQuery::VerseQuery(const QString& recordSource, bool wholeWords,
                       const std::array<QString, modMain::QueryWordCount>& words)
    : d(std::make_unique<Impl>())
{
    platform::QueryDialect::Query q = platform::QueryDialect::parseRecordSource(recordSource);
    if (!q.where) {
        d->none = true;
        return;
    }
    d->where = std::move(*q.where);
    if (wholeWords)
        platform::QueryDialect::matchWholeWords(d->where);
    // Parsed patterns are compiled; one built by hand would not be.
    const std::function<void(Condition&)> compile = [&](Condition& c) {
        if (c.kind == Condition::Kind::Like && !c.compiled)
            c.compiled = std::make_shared<const platform::JetLike::Pattern>(
                c.pattern, wholeWords ? platform::JetLike::Words::Whole : platform::JetLike::Words::Anywhere);
        for (Condition& o : c.operands)
            compile(o);
    };
    compile(d->where);
    for (const QString& w : words) {
        if (!w.isEmpty() && !w.startsWith(u"--"_s))
            d->wordPatterns.insert(u'*' + w + u'*');
    }
    // Which terms are words, found once rather than looked up for every verse.
    const std::function<void(const Condition&)> mark = [&](const Condition& c) {
        if (d->wordPatterns.contains(c.pattern))
            d->words.insert(&c);
        for (const Condition& o : c.operands)
            mark(o);
    };
    mark(d->where);
}

void VerseQuery::setApart(bool apart)
{
    d->apart = apart;
}

// Defined here because unique_ptr needs the complete Impl to delete it. A moved-from query has no
// Impl and must not be given pages.
VerseQuery::~VerseQuery() = default;
VerseQuery::VerseQuery(VerseQuery&&) noexcept = default;
VerseQuery& VerseQuery::operator=(VerseQuery&&) noexcept = default;

void VerseQuery::addPage(FoundVerseList& list, const QString& page, int collection, qint64 pageNumber) const
{
    addPage(list, page, collection, pageNumber, d->scratch);
}

void VerseQuery::addPage(FoundVerseList& list, const QString& page, int collection, qint64 pageNumber,
                         Scratch& at) const
{
    ++list.pages;
    if (d->none)
        return;
    std::vector<Verse> verses = SplitVerses(page, collection, pageNumber);
    // The page folded once; fold keeps every line break, so its lines are the page's lines.
    at.page.setText(page);
    const std::string_view folded = at.page.bytes();
    at.lineStart.clear();
    at.lineStart.push_back(0);
    for (const char *c = folded.data(), *end = c + folded.size();
         (c = static_cast<const char*>(std::memchr(c, '\n', size_t(end - c)))) != nullptr;)
        at.lineStart.push_back(size_t(++c - folded.data()));
    at.lineStart.push_back(folded.size() + 1);
    const auto lineText = [&](int first, int end) {
        const size_t from = at.lineStart[size_t(first)];
        const size_t to = std::max(from, at.lineStart[size_t(end)] - 1);
        return folded.substr(from, to - from);
    };
    const bool bible = collection == modMain::BibleCollection;
    if (!bible)
        at.context.setFolded(folded);

    const size_t firstRow = list.rows.size();
    int bookLine = -2;
    for (Verse& v : verses) {
        if (bible && v.bookLine != bookLine) {
            bookLine = v.bookLine;
            at.context.setFolded(bookLine >= 0 ? lineText(bookLine, bookLine + 1) : std::string_view());
        }
        at.verse.setFolded(lineText(v.firstLine, v.endLine));
        // Moved, not copied: the verses are looked at again only when none is listed here.
        if (d->holds(d->where, Impl::Test::Alone, pageNumber, at))
            list.rows.push_back(FoundVerse{pageNumber, page, std::move(v), true});
    }
    if (list.rows.size() > firstRow) {
        list.verses += int(list.rows.size() - firstRow);
        ++list.pagesWithVerse;
        return;
    }
    ++list.pagesWithoutVerse;
    if (!d->apart)
        return;
    for (const Verse& v : verses) {
        at.verse.setFolded(lineText(v.firstLine, v.endLine));
        if (d->holds(d->where, Impl::Test::AnyWord, pageNumber, at))
            list.rows.push_back(FoundVerse{pageNumber, page, v, false});
    }
}

namespace {
// Pages one part of the work takes at least: its texts read on a connection of its own, split and
// matched. Smaller parts cost more in waiting for a thread than they save on a busy machine.
constexpr size_t PagesPerPart = 384;
} // namespace

FoundVerseList FindVerses(const QString& storePath, int collection, const std::vector<qint64>& pages,
                          const VerseQuery& query)
{
    const size_t parts = std::min(platform::WorkerPool::width(), pages.size() / PagesPerPart);
    if (parts <= 1) {
        const std::vector<QString> texts = platform::RecordStore::readTexts(storePath, pages);
        FoundVerseList list;
        for (size_t i = 0; i < pages.size(); ++i)
            query.addPage(list, texts[i], collection, pages[i]);
        return list;
    }
    // The pages in runs, one per part, each part its own read-only connection and its own list;
    // the lists joined in page order give what one walk over the pages gives.
    std::vector<FoundVerseList> lists(parts);
    std::vector<std::exception_ptr> errors(parts);
    platform::WorkerPool::run(parts, [&](size_t k) {
        const size_t from = pages.size() * k / parts;
        const size_t to = pages.size() * (k + 1) / parts;
        try {
            const std::vector<qint64> run(pages.begin() + qsizetype(from), pages.begin() + qsizetype(to));
            const std::vector<QString> texts = platform::RecordStore::readTexts(storePath, run);
            VerseQuery::Scratch scratch;
            for (size_t i = 0; i < run.size(); ++i)
                query.addPage(lists[k], texts[i], collection, run[i], scratch);
        } catch (...) {
            errors[k] = std::current_exception();
        }
    });
    for (const std::exception_ptr& e : errors) {
        if (e)
            std::rethrow_exception(e);
    }
    FoundVerseList list = std::move(lists.front());
    size_t rows = 0;
    for (const FoundVerseList& l : lists)
        rows += l.rows.size();
    list.rows.reserve(rows);
    for (size_t k = 1; k < parts; ++k) {
        FoundVerseList& l = lists[k];
        std::move(l.rows.begin(), l.rows.end(), std::back_inserter(list.rows));
        list.pages += l.pages;
        list.verses += l.verses;
        list.pagesWithVerse += l.pagesWithVerse;
        list.pagesWithoutVerse += l.pagesWithoutVerse;
        l = {};
    }
    return list;
}

FoundVerseList CountVerses(const QString& storePath, int collection, const std::vector<qint64>& pages,
                           const VerseQuery& query, const std::function<bool()>& stop)
{
    FoundVerseList list;
    VerseQuery::Scratch scratch;
    // Each text read, counted and let go: what a long run of pages would hold at once is never
    // taken from the heap.
    platform::RecordStore::forEachText(storePath, pages, [&](size_t i, const QString& text) {
        query.addPage(list, text, collection, pages[i], scratch);
        list.rows.clear();
        return !stop || !stop();
    });
    return list;
}

} // namespace search
