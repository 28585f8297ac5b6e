#include "LibrarySearch.h"

#include "FoundVerses.h"
#include "FreeMemory.h"
#include "HandOver.h"
#include "PageStoreQuery.h"
#include "WordSpans.h"
#include "WorkerPool.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <algorithm>
#include <mutex>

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

size_t VerseCountParts(const CollectionResult& r)
{
    // As Found Verses splits its pages: a part's own connection costs what a few hundred pages do.
    constexpr size_t PagesPerPart = 384;
    return std::max<size_t>(1, std::min(platform::WorkerPool::width(), r.pages.size() / PagesPerPart));
}

int CountFoundVersesPart(const CollectionResult& r, size_t part, size_t parts, const QString& storePath,
                         const QString& sql, bool wholeWords, const Words& words,
                         const std::function<bool()>& stop)
{
    try {
        VerseQuery query(sql, wholeWords, words);
        query.setApart(false); // counted, never listed
        const size_t from = r.pages.size() * part / parts;
        const size_t to = r.pages.size() * (part + 1) / parts;
        const std::vector<qint64> run(r.pages.begin() + qsizetype(from), r.pages.begin() + qsizetype(to));
        const int verses = CountVerses(storePath, r.collection, run, query, stop).verses;
        return stop && stop() ? -1 : verses;
    } catch (const platform::StoreError&) {
        return -1;
    }
}

int CountFoundVerses(const CollectionResult& r, const QString& storePath, const QString& sql, bool wholeWords,
                     const Words& words)
{
    return CountFoundVersesPart(r, 0, 1, storePath, sql, wholeWords, words);
}

namespace {

// Threads of their own for the search's work, not the application's pool: Qt draws large images
// in parts on that pool and waits for them, and a window painting while the collections are
// searched would wait for the search.
QThreadPool* pool()
{
    static QPointer<QThreadPool> threads;
    if (!threads)
        threads = new QThreadPool(QCoreApplication::instance());
    return threads;
}

// Tasks started from a thread of the search's pool, not from the caller's: a thread the pool
// has to make first is made there, and the window's thread does not wait for the system's memory
// lock that many threads at work hold.
// threads: pool(), asked for on the window's thread (the pool is made there, once).
void startAll(std::vector<std::function<void()>> tasks, QThreadPool* threads = pool())
{
    if (tasks.empty())
        return;
    platform::HandOver::startOnPool(
        [threads, tasks = std::move(tasks)]() mutable {
            for (size_t k = 1; k < tasks.size(); ++k)
                platform::HandOver::startOnPool(std::move(tasks[k]), threads);
            tasks.front()();
        },
        threads);
}

// What the threads of one search hand to its window: dropped when the window has gone or a later
// search began.
struct Channel {
    QPointer<QObject> context; // read on context's thread only
    int run = 0;
    std::shared_ptr<std::atomic<int>> latest;

    bool wanted() const { return latest->load() == run; }
    void post(const std::shared_ptr<const Channel>& self, std::function<void()> call) const
    {
        if (!wanted())
            return;
        platform::HandOver::callOnApplicationThread([self, call = std::move(call)]() mutable {
            if (self->context && self->wanted())
                call();
        });
    }
};

// For context, of the latest search.
std::shared_ptr<const Channel> channelTo(QObject* context, const std::shared_ptr<std::atomic<int>>& latest)
{
    auto channel = std::make_shared<Channel>();
    channel->context = context;
    channel->run = latest->load();
    channel->latest = latest;
    return channel;
}

CollectionResult runOn(platform::PageStoreQuery& store, int collection, const QString& sql, bool wholeWords,
                       const Words& words)
{
    CollectionResult r;
    r.collection = collection;
    try {
        platform::PageStoreQuery::Found found = store.run(sql, wholeWords);
        r.count = int(found.pages.size());
        r.pages = std::move(found.pages);
        if (r.count > 0) {
            r.firstPage = found.firstIndex;
            r.context = MakeContextLine(found.firstText, words, 100, wholeWords);
        }
    } catch (const platform::StoreError& e) {
        r.count = 0;
        r.firstPage = -1;
        r.pages.clear();
        r.error = e.description();
    }
    return r;
}

} // namespace

LibrarySearch::LibrarySearch() = default;

LibrarySearch::~LibrarySearch()
{
    stop();
    // A store's folded copy and connection can take a while to let go at a hundred times the Bible:
    // not on the window's thread. A query still at work holds its store until it ends.
    auto stores = std::make_shared<decltype(m_stores)>(std::move(m_stores));
    startAll({[stores] {
        {
            // Their folded copies go back to the heaps of the threads that read them, which
            // may have ended: trimmed as they are freed.
            const platform::GivingBack giving;
            stores->fill(nullptr);
        }
        platform::giveBackFreedMemory();
    }});
}

void LibrarySearch::setStore(int collection, const QString& path)
{
    if (collection < 0 || collection >= modMain::CollectionCount)
        return;
    auto& store = m_stores[std::size_t(collection)];
    if (path.isEmpty()) {
        store.reset();
        return;
    }
    if (store && store->path() == path)
        return;
    store = std::make_shared<platform::PageStoreQuery>(path);
}

QString LibrarySearch::store(int collection) const
{
    const auto& s = m_stores[std::size_t(collection)];
    return s ? s->path() : QString();
}

namespace {
using Stores = std::array<std::shared_ptr<platform::PageStoreQuery>, modMain::CollectionCount>;

std::vector<std::function<void()>> prepareTasks(const Stores& stores)
{
    std::vector<std::function<void()>> tasks;
    for (const std::shared_ptr<platform::PageStoreQuery>& store : stores) {
        if (!store)
            continue;
        tasks.push_back([store] {
            try {
                store->prepare();
            } catch (const platform::StoreError&) {
                // the query itself will say what is wrong with the store
            }
        });
    }
    return tasks;
}
} // namespace

void LibrarySearch::prepare()
{
    startAll(prepareTasks(m_stores));
}

int LibrarySearch::start(QObject* context, const QString& sql, const Words& words,
                         std::function<void(CollectionResult)> ready)
{
    ++*m_latest;
    const std::shared_ptr<const Channel> out = channelTo(context, m_latest);
    const bool whole = m_wholeWords;
    // After the first search the folded copies not held yet are read once its verses are counted
    // (read meanwhile, they would only compete with the counts for the cores, and the first search
    // of a store goes to its index and file either way); after a later one, once its collections
    // are searched, as its counts may never come (a search that follows at once).
    struct Left {
        std::atomic<int> queries{0};
        Stores stores;
    };
    std::shared_ptr<Left> left;
    if (m_searches++ > 0) {
        left = std::make_shared<Left>();
        left->stores = m_stores;
    }
    const auto queried = [left, stopped = m_stopped, threads = pool()] {
        if (!left || --left->queries > 0)
            return;
        Stores stores = std::exchange(left->stores, {});
        if (!*stopped)
            startAll(prepareTasks(stores), threads);
    };
    std::vector<std::function<void()>> tasks;
    for (int c = 0; c < modMain::CollectionCount; ++c) {
        std::shared_ptr<platform::PageStoreQuery> store = m_stores[std::size_t(c)];
        if (!store)
            continue;
        if (left)
            ++left->queries;
        tasks.push_back([store, c, sql, whole, words, out, ready, queried] {
            // The search's threads, once idle long enough to end, give back what their heaps kept.
            platform::giveBackThisThreadsHeapAtExit();
            if (out->wanted()) {
                auto r = std::make_shared<const CollectionResult>(runOn(*store, c, sql, whole, words));
                out->post(out, [ready, r] { ready(*r); });
            }
            queried();
        });
    }
    const int asked = int(tasks.size());
    startAll(std::move(tasks));
    return asked;
}

void LibrarySearch::countVerses(QObject* context, const std::vector<CollectionResult>& results,
                                const QString& sql, const Words& words, std::function<void(int, int)> counted)
{
    const std::shared_ptr<const Channel> out = channelTo(context, m_latest);
    const bool whole = m_wholeWords;
    QThreadPool* threads = pool();
    struct Left {
        std::atomic<int> collections{0};
        Stores stores;
    };
    auto left = std::make_shared<Left>();
    left->stores = m_stores;
    const auto collectionDone = [left, stopped = m_stopped, threads] {
        if (--left->collections > 0)
            return;
        Stores stores = std::exchange(left->stores, {});
        if (!*stopped)
            startAll(prepareTasks(stores), threads);
    };
    // The most found pages first: their parts take the threads before the smaller counts'.
    std::vector<std::shared_ptr<const CollectionResult>> counts;
    for (const CollectionResult& r : results) {
        if (!r.error.isEmpty() || store(r.collection).isEmpty())
            continue;
        if (r.pages.empty()) {
            counted(r.collection, 0);
            continue;
        }
        counts.push_back(std::make_shared<const CollectionResult>(r));
    }
    std::stable_sort(counts.begin(), counts.end(),
                     [](const auto& a, const auto& b) { return a->pages.size() > b->pages.size(); });
    left->collections = int(counts.size()) + 1;
    for (const std::shared_ptr<const CollectionResult>& r : counts) {
        // The verses in parts, each on a thread of the pool; the last part to end hands the sum.
        struct Sum {
            std::atomic<size_t> left;
            std::atomic<int> verses{0};
            std::atomic<bool> failed{false};
        };
        const size_t parts = VerseCountParts(*r);
        auto sum = std::make_shared<Sum>();
        sum->left = parts;
        const auto part = [r, parts, sum, path = store(r->collection), sql, whole, words, out, counted,
                           collectionDone](size_t k) {
            platform::giveBackThisThreadsHeapAtExit();
            // A later search makes it needless: it ends where it is.
            const int verses = out->wanted() ? CountFoundVersesPart(*r, k, parts, path, sql, whole, words,
                                                                    [&out] { return !out->wanted(); })
                                             : -1;
            if (verses < 0)
                sum->failed = true;
            else
                sum->verses += verses;
            if (--sum->left > 0)
                return;
            collectionDone();
            if (!out->wanted()) {
                // The window closed meanwhile, and gave back what was freed then: this count's
                // memory goes back too.
                platform::giveBackFreedMemory();
                return;
            }
            const int total = sum->failed ? -1 : sum->verses.load();
            out->post(out, [counted, c = r->collection, total] { counted(c, total); });
        };
        for (size_t k = 0; k < parts; ++k)
            platform::HandOver::startOnPool([part, k] { part(k); }, threads);
    }
    collectionDone();
}

void LibrarySearch::stop()
{
    *m_stopped = true;
    ++*m_latest;
}

} // namespace search
