#include "PageStoreQuery.h"

#include "FoldedStore.h"
#include "QueryRun.h"
#include "SearchIndex.h"
#include "SqliteDb.h"
#include "StoreCaches.h"

#include <QCoreApplication>
#include <QDir>
#include <limits>
#include <mutex>

using namespace Qt::StringLiterals;

namespace platform {

using QueryDialect::Column;
using sqlite::Database;
using sqlite::Statement;

struct PageStoreQuery::Impl {
    std::mutex mutex; // one caller at a time; guards what follows
    std::unique_ptr<Database> db;
    bool searchIndex = false;
    std::unique_ptr<PageCache> cache;
    Statements matching;
    std::shared_ptr<const Prepared> source;
    std::unique_ptr<Statement> fetch;
    std::unique_ptr<FoldedStore::ReadAhead> readAhead;
    qint64 readAheadSince = 0;

    ~Impl()
    {
        // Ended while the rest is whole: its last call may take up what it read, or (once it is
        // taken from under the lock) finds it gone; never reads it while it is being reset.
        std::unique_ptr<FoldedStore::ReadAhead> ending;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            ending = std::move(readAhead);
        }
    }

    // As a data control opens a read-only page store.
    void open(const QString& path)
    {
        if (db)
            return;
        auto opened = std::make_unique<Database>(sqlite::openStore(path, Database::Mode::ReadOnly));
        opened->exec("PRAGMA cache_size = -32768");
        const SearchIndex::Presence index = SearchIndex::detect(*opened);
        auto newCache = std::make_unique<PageCache>(index.countsTextChanges);
        if (index.trusted) {
            newCache->version(*opened);
            matching.prepare(*opened, true);
        }
        searchIndex = index.trusted;
        cache = std::move(newCache);
        db = std::move(opened);
    }

    // What a finished read holds, made the folded copy if the file has not changed since it began.
    void takeUp()
    {
        if (!readAhead)
            return;
        std::unique_ptr<FoldedStore::Pages> pages = readAhead->takePages();
        if (!pages)
            return;
        try {
            cache->adopt(*db, std::move(pages), readAheadSince);
        } catch (const StoreError&) {
            // Dropped: the next query reads the file itself and reports what is wrong with it.
        }
    }

    void takeReadAhead()
    {
        if (!readAhead || !readAhead->finished())
            return;
        takeUp();
        readAhead.reset();
    }

    void startReadAhead()
    {
        if (readAhead)
            return;
        const qint64 since = cache->version(*db);
        if (cache->holds(since))
            return;
        readAheadSince = since;
        // Taken up on the reading thread as soon as it is done, unless a query has the store then
        // (it takes it up itself); the object waits for that thread before it goes.
        readAhead =
            std::make_unique<FoldedStore::ReadAhead>(db->path(), FoldedStore::ReadAhead::What::Pages, [this] {
                const std::unique_lock<std::mutex> lock(mutex, std::try_to_lock);
                if (lock.owns_lock())
                    takeUp();
            });
    }
};

PageStoreQuery::PageStoreQuery(const QString& path) : m_path(path), d(std::make_unique<Impl>()) {}

PageStoreQuery::~PageStoreQuery() = default;

void PageStoreQuery::prepare()
{
    const std::lock_guard<std::mutex> lock(d->mutex);
    d->open(m_path);
    d->takeReadAhead();
    d->startReadAhead();
}

bool PageStoreQuery::isPrepared()
{
    const std::lock_guard<std::mutex> lock(d->mutex);
    if (!d->db)
        return false;
    d->takeReadAhead();
    return d->cache->isCurrent(*d->db);
}

PageStoreQuery::Found PageStoreQuery::run(const QString& text, bool wholeWords)
{
    const std::lock_guard<std::mutex> lock(d->mutex);
    const std::shared_ptr<const Prepared> source =
        d->source && d->source->text == text && d->source->wholeWords == wholeWords
            ? d->source
            : prepareSource(text, wholeWords);
    d->source = source;
    d->open(m_path);
    d->takeReadAhead();
    Database& db = *d->db;
    Unmatched rest;
    std::vector<Row> rows = runQuery(db, source->where(), d->searchIndex, d->cache.get(), d->matching, rest);
    if (rest.any()) {
        // All found pages, as a record set's count matches them; a store that cannot be read any
        // more ends the found pages where they are.
        try {
            d->takeReadAhead();
            matchUnmatched(db, *source, d->searchIndex, *d->cache, d->matching, rest, rows,
                           std::numeric_limits<size_t>::max(), QDeadlineTimer(QDeadlineTimer::Forever));
        } catch (const StoreError& e) {
            qWarning("%s", qPrintable(e.description()));
        }
    }

    Found found;
    found.pages.reserve(rows.size());
    for (const Row& r : rows)
        found.pages.push_back(r.page);
    if (rows.empty())
        return found;
    for (const QString& name : {u"index"_s, u"holytext"_s}) {
        const auto c = QueryDialect::columnFromName(name);
        if (!c || !source->query.selects(*c))
            throw StoreError(fieldNotSelected(name));
    }
    if (!d->fetch)
        d->fetch =
            std::make_unique<Statement>(db, "SELECT holytext, \"index\" FROM holytext WHERE rowid = ?");
    Statement::Reset r(*d->fetch);
    d->fetch->bindInt(1, rows.front().rowid);
    if (!d->fetch->step())
        throw StoreError(QCoreApplication::translate(
                             "DataControl", "The record of page %1 has been deleted from the store file %2.")
                             .arg(rows.front().page)
                             .arg(QDir::toNativeSeparators(m_path)));
    found.firstText = d->fetch->columnValue(0).toString();
    found.firstIndex = int(d->fetch->columnInt(1));
    return found;
}

} // namespace platform
