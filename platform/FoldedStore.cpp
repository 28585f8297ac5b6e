#include "FoldedStore.h"

#include "FreeMemory.h"
#include "JetLike.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace platform::FoldedStore {

using sqlite::Database;
using sqlite::Statement;

namespace {

// Pages per read on a reading thread: a few hundred kilobytes of text, a millisecond or so.
constexpr qint64 RunLength = 256;

// Every numbered page in page order with one of its text columns folded, in runs of RunLength
// pages, each run its own statement: visit(page, rowid, isNull, folded bytes). False when stop
// was set on the way.
template <typename Visit>
bool forEachFolded(Database& db, const char* column, const std::atomic<bool>* stop, Visit visit)
{
    const QString sql =
        QStringLiteral("SELECT \"index\", rowid, %1 FROM holytext WHERE \"index\" IS NOT NULL "
                       "AND \"index\" >= ? ORDER BY \"index\" LIMIT ?")
            .arg(QLatin1StringView(column));
    Statement s(db, sql);
    JetLike::FoldedText folded;
    qint64 from = std::numeric_limits<qint64>::min();
    for (;;) {
        if (stop && stop->load(std::memory_order_relaxed))
            return false;
        Statement::Reset r(s);
        s.bindInt(1, from);
        s.bindInt(2, RunLength);
        qint64 read = 0;
        qint64 last = from;
        while (s.step()) {
            const std::string_view raw = s.columnUtf8(2);
            folded.setUtf8(raw.data(), raw.size());
            last = s.columnInt(0);
            visit(last, s.columnInt(1), s.columnIsNull(2), folded.bytes());
            ++read;
        }
        if (read < RunLength || last == std::numeric_limits<qint64>::max())
            return true;
        from = last + 1;
    }
}

} // namespace

void Bytes::append(std::string_view bytes)
{
    if (bytes.size() > m_capacity - m_size)
        resize(std::max({m_size + bytes.size(), 2 * m_capacity, size_t(64 * 1024)}));
    if (!bytes.empty())
        std::memcpy(m_data + m_size, bytes.data(), bytes.size());
    m_size += bytes.size();
}

void Bytes::reserve(size_t capacity)
{
    if (capacity > m_capacity)
        resize(capacity);
}

void Bytes::fit()
{
    if (m_size < m_capacity)
        resize(m_size);
}

void Bytes::resize(size_t capacity)
{
    if (capacity == 0) {
        std::free(m_data);
        m_data = nullptr;
        m_capacity = 0;
        return;
    }
    // realloc keeps the bytes on failure; a block of the size of a store's text is the system's
    // own mapping, which it grows and cuts in place or moves without copying.
    void* grown = std::realloc(m_data, capacity);
    if (!grown)
        throw std::bad_alloc();
    m_data = static_cast<char*>(grown);
    m_capacity = capacity;
}

std::unique_ptr<Pages> readPages(Database& db, const std::atomic<bool>* stop)
{
    auto p = std::make_unique<Pages>();
    {
        // Room for every page at once, counted in the index of page numbers, and for the text
        // of all of them: no more than the file's pages in use hold (folded text is about as
        // long as the text), without a look at the texts. What is left over is cut below, in
        // place, never touched before.
        Statement size(db, "SELECT (SELECT count(*) FROM holytext WHERE \"index\" IS NOT NULL), "
                           "(SELECT page_count FROM pragma_page_count) - "
                           "(SELECT freelist_count FROM pragma_freelist_count), "
                           "(SELECT page_size FROM pragma_page_size)");
        Statement::Reset r(size);
        if (size.step()) {
            const auto pages = size_t(size.columnInt(0));
            p->pages.reserve(pages);
            p->rowids.reserve(pages);
            p->isNull.reserve(pages);
            p->offsets.reserve(pages + 1);
            p->text.reserve(size_t(std::max<qint64>(size.columnInt(1), 0)) * size_t(size.columnInt(2)));
        }
    }
    p->offsets.push_back(0);
    const bool done = forEachFolded(db, "holytext", stop,
                                    [&p](qint64 page, qint64 rowid, bool null, std::string_view folded) {
                                        p->pages.push_back(page);
                                        p->rowids.push_back(rowid);
                                        p->isNull.push_back(null);
                                        p->text.append(folded);
                                        p->offsets.push_back(p->text.size());
                                    });
    if (!done)
        return nullptr;
    // Held for the whole run: no room beyond the text.
    p->text.fit();
    p->sketches.build(p->pages.size(), [&p](size_t i) { return p->folded(i); });
    return p;
}

std::unique_ptr<Notes> readNotes(Database& db, const std::atomic<bool>* stop)
{
    auto n = std::make_unique<Notes>();
    const bool done =
        forEachFolded(db, "note", stop, [&n](qint64 page, qint64 rowid, bool null, std::string_view folded) {
            n->pages.push_back(page);
            n->rowids.push_back(rowid);
            n->isNull.push_back(null);
            n->notes.emplace_back(folded);
        });
    if (!done)
        return nullptr;
    n->pages.shrink_to_fit();
    n->rowids.shrink_to_fit();
    n->notes.shrink_to_fit();
    return n;
}

ReadAhead::ReadAhead(const QString& path, What what, std::function<void()> done)
    : m_done(std::move(done)), m_thread(&ReadAhead::run, this, path, what)
{
}

ReadAhead::~ReadAhead()
{
    m_stop = true;
    m_thread.join();
}

void ReadAhead::run(QString path, What what)
{
    std::unique_ptr<Pages> pages;
    std::unique_ptr<Notes> notes;
    try {
        Database db = sqlite::openStore(path, Database::Mode::ReadOnly);
        if (what == What::Pages)
            pages = readPages(db, &m_stop);
        else
            notes = readNotes(db, &m_stop);
    } catch (const std::exception&) {
        // Left to the first query, which reads the file itself and reports what is wrong.
    }
    // What this thread's reading used and gave back is returned to the system, not kept in
    // this thread's own heap for the rest of the run.
    giveBackFreedMemory();
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_pages = std::move(pages);
        m_notes = std::move(notes);
        m_finished = true;
    }
    if (m_done && !m_stop)
        m_done();
}

bool ReadAhead::finished() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_finished;
}

std::unique_ptr<Pages> ReadAhead::takePages()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return std::move(m_pages);
}

std::unique_ptr<Notes> ReadAhead::takeNotes()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return std::move(m_notes);
}

} // namespace platform::FoldedStore
