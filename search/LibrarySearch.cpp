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
                         const QString& sql, bool wholeWords, const Words& words)
{
    try {
        VerseQuery query(sql, wholeWords, words);
        query.setApart(false); // counted, never listed
        const size_t from = r.pages.size() * part / parts;
        const size_t to = r.pages.size() * (part + 1) / parts;
        const std::vector<qint64> run(r.pages.begin() + qsizetype(from), r.pages.begin() + qsizetype(to));
        return CountVerses(storePath, r.collection, run, query).verses;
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
void startAll(std::vector<std::function<void()>> tasks)
{
    if (tasks.empty())
        return;
    QThreadPool* threads = pool();
    platform::HandOver::startOnPool(
        [threads, tasks = std::move(tasks)]() mutable {
            for (size_t k = 1; k < tasks.size(); ++k)
                platform::HandOver::startOnPool(std::move(tasks[k]), threads);
            tasks.front()();
        },
        threads);
}

// What threads hand to the window's thread: a call there, dropped when the context it is for has
// gone or a later start() came first. Posted to the application, which outlives every window, so
// that a thread never posts to an object being deleted.
struct Channel {
    QPointer<QObject> context; // read on context's thread only
    int run = 0;
    std::shared_ptr<std::atomic<int>> latest;

    bool wanted() const { return latest->load() == run; }
    template <typename Call> void post(const std::shared_ptr<const Channel>& self, Call call) const
    {
        QCoreApplication* app = QCoreApplication::instance();
        if (!wanted() || !app)
            return;
        platform::HandOver::callOnApplicationThread([self, call = std::move(call)]() mutable {
            if (self->context && self->wanted())
                call();
        });
    }
};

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
                         std::function<void(CollectionResult)> ready, std::function<void(int, int)> counted)
{
    auto channel = std::make_shared<Channel>();
    channel->context = context;
    channel->run = ++*m_latest;
    channel->latest = m_latest;
    const std::shared_ptr<const Channel> out = channel;
    const bool whole = m_wholeWords;
    // Once every collection is searched and counted, the folded copies not held yet are read for
    // the searches to come: read meanwhile, they only compete with this one for the cores, and
    // the first search of a store goes to its index and file either way.
    struct Left {
        std::atomic<int> collections{0};
        Stores stores;
    };
    auto left = std::make_shared<Left>();
    left->stores = m_stores;
    const auto collectionDone = [left, out] {
        if (--left->collections > 0)
            return;
        Stores stores = std::exchange(left->stores, {});
        if (out->wanted())
            startAll(prepareTasks(stores));
    };
    std::vector<std::function<void()>> tasks;
    for (int c = 0; c < modMain::CollectionCount; ++c) {
        std::shared_ptr<platform::PageStoreQuery> store = m_stores[std::size_t(c)];
        if (!store)
            continue;
        ++left->collections;
        tasks.push_back([store, c, sql, whole, words, out, ready, counted, collectionDone, threads = pool()] {
            if (!out->wanted())
                return;
            auto r = std::make_shared<const CollectionResult>(runOn(*store, c, sql, whole, words));
            out->post(out, [ready, r] { ready(*r); });
            if (!r->error.isEmpty()) {
                collectionDone();
                return;
            }
            if (r->pages.empty()) {
                out->post(out, [counted, c] { counted(c, 0); });
                collectionDone();
                return;
            }
            // The verses in parts, each on a thread of the pool; the last part to end hands the sum.
            struct Sum {
                std::atomic<size_t> left;
                std::atomic<int> verses{0};
                std::atomic<bool> failed{false};
            };
            const size_t parts = VerseCountParts(*r);
            auto sum = std::make_shared<Sum>();
            sum->left = parts;
            const auto part = [r, parts, sum, path = store->path(), sql, whole, words, out, counted,
                               collectionDone](size_t k) {
                const int verses =
                    out->wanted() ? CountFoundVersesPart(*r, k, parts, path, sql, whole, words) : -1;
                if (verses < 0)
                    sum->failed = true;
                else
                    sum->verses += verses;
                if (--sum->left > 0)
                    return;
                collectionDone();
                if (!out->wanted()) {
                    // The window closed meanwhile, and gave back what was freed then: this
                    // count's memory goes back too.
                    platform::giveBackFreedMemory();
                    return;
                }
                const int total = sum->failed ? -1 : sum->verses.load();
                out->post(out, [counted, c = r->collection, total] { counted(c, total); });
            };
            for (size_t k = 1; k < parts; ++k)
                platform::HandOver::startOnPool([part, k] { part(k); }, threads);
            part(0);
        });
    }
    const int asked = int(tasks.size());
    startAll(std::move(tasks));
    return asked;
}

void LibrarySearch::stop()
{
    ++*m_latest;
}

} // namespace search
