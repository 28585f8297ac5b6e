/*
 * Holds folded copies of a store's pages and notes and decides by counters whether they still
 * match the file. refresh rereads a stale copy within one transaction; adopt takes a copy read
 * elsewhere only if the counters have not moved since.
 */
#include "StoreCaches.h"

#include "JetLike.h"
#include "SearchIndex.h"

#include <algorithm>
#include <sqlite3.h>

namespace platform {

using sqlite::Database;
using sqlite::Statement;

qint64 readCounter(std::unique_ptr<Statement>& statement, Database& db, bool textVersion)
{
    // textVersion counts only on the first call, which prepares the statement; later calls reuse
    // it.
    if (!statement)
        statement = std::make_unique<Statement>(textVersion ? SearchIndex::textVersion(db)
                                                            : Statement(db, "PRAGMA data_version"));
    Statement::Reset r(*statement);
    return statement->step() ? statement->columnInt(0) : 0;
}

// Autocommit is off inside an open transaction. SQLite cannot nest BEGIN, so an inner object
// leaves the commit to the outer one.
ReadTransaction::ReadTransaction(Database& db) : m_db(db), m_own(sqlite3_get_autocommit(db.handle()) != 0)
{
    if (m_own)
        m_db.exec("BEGIN");
}

ReadTransaction::~ReadTransaction()
{
    if (!m_own)
        return;
    try {
        m_db.exec("COMMIT");
    } catch (const StoreError&) {
        // Only read: nothing to lose.
    }
}

void PageCache::refresh(Database& db)
{
    const qint64 version = this->version(db);
    if (holds(version))
        return;
    // Dropped first, so that two copies never fill memory together and a failed read leaves none
    // held.
    m_pages.reset();
    {
        ReadTransaction t(db);
        m_pages = FoldedStore::readPages(db);
    }
    released(db);
    // This counter was taken before the read, so a change in between causes another read next
    // time.
    m_builtVersion = version;
}

void PageCache::adopt(Database& db, std::unique_ptr<FoldedStore::Pages> pages, qint64 since)
{
    if (!pages)
        return;
    const qint64 now = version(db);
    // Read at 7 with the counter now at 8, the pages are dropped.
    if (now != since || holds(now))
        return;
    m_pages = std::move(pages);
    m_builtVersion = since;
    released(db);
}

void PageCache::mapForQueries(Database& db)
{
    if (m_mapped)
        return;
    db.exec("PRAGMA mmap_size = 67108864");
    m_mapped = true;
}

void PageCache::released(Database& db)
{
    db.exec("PRAGMA mmap_size = 0; PRAGMA shrink_memory");
    m_mapped = false;
}

void NoteCache::refresh(Database& db)
{
    if (isCurrent(db))
        return;
    m_notes.reset();
    {
        ReadTransaction t(db);
        m_notes = FoldedStore::readNotes(db);
    }
    m_built = stamp(db);
}

void NoteCache::adopt(Database& db, std::unique_ptr<FoldedStore::Notes> notes, const Stamp& since)
{
    if (!notes)
        return;
    const Stamp now = stamp(db);
    if (now != since || holds(now))
        return;
    m_notes = std::move(notes);
    m_built = since;
}

void NoteCache::noteWritten(Database& db, const Row& row, const QString& note)
{
    if (!m_notes)
        return;
    FoldedStore::Notes& n = *m_notes;
    // The search needs pages in ascending order; the index found also serves rowids, notes and
    // isNull.
    const auto it = std::lower_bound(n.pages.begin(), n.pages.end(), row.page);
    const size_t i = size_t(it - n.pages.begin());
    if (it == n.pages.end() || *it != row.page || n.rowids[i] != row.rowid) {
        // With no matching entry to patch, the whole copy goes and the next refresh rereads it.
        m_notes.reset();
        return;
    }
    JetLike::FoldedText folded;
    folded.setText(note);
    n.notes[i] = std::string(folded.bytes());
    n.isNull[i] = false;
    // Only changes moves on; version stays, so another connection's write still shows.
    m_built.changes = db.totalChanges();
}

} // namespace platform
