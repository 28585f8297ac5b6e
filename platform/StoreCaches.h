// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What a data control keeps of its store in memory between queries: a page store's folded page
// texts (PageCache) and a note store's folded notes (NoteCache), each with the file's counter it
// was read at, so that a change of the file has it read again.

#include "FoldedStore.h"
#include "SqliteDb.h"

#include <QtGlobal>
#include <memory>

namespace platform {

// A record of the store as a record set holds it.
struct Row {
    qint64 rowid = 0;
    qint64 page = 0;
};

// One counter of the store file, its statement prepared once: the store's own count of text
// changes, or SQLite's data version (moved by any other connection's write).
qint64 readCounter(std::unique_ptr<sqlite::Statement>& statement, sqlite::Database& db, bool textVersion);

// A read of the file that sees one state of it from start to end (a page store's read of all its
// pages on this thread). Inside another, it is part of that one.
class ReadTransaction
{
public:
    explicit ReadTransaction(sqlite::Database& db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    sqlite::Database& m_db;
    bool m_own;
};

// The folded page texts of a page store, for its queries: a page store is open for the
// whole run and asks for its collection again and again. Each page has its sketch for the
// page filter, and the list of all pages is at hand for a record source without condition.
// Rebuilt when the page texts may have changed since: by the store's own count of text
// changes where it keeps one, else after any write to the file by anyone else (a note edit
// included).
class PageCache
{
public:
    explicit PageCache(bool textVersion) : m_textVersion(textVersion) {}

    // True when the pages held are those of the file now.
    bool isCurrent(sqlite::Database& db) { return m_pages && holds(version(db)); }
    // True when the pages held are those of the file at this counter.
    bool holds(qint64 version) const { return m_pages && version == m_builtVersion; }

    // The pages, sure to be current. Throws StoreError.
    void refresh(sqlite::Database& db);

    // Pages read on another connection, started when this file's counter stood at since: taken
    // when it still does (no change can have come between), else dropped.
    void adopt(sqlite::Database& db, std::unique_ptr<FoldedStore::Pages> pages, qint64 since);

    // Where the counter stands now. Throws StoreError.
    qint64 version(sqlite::Database& db) { return readCounter(m_version, db, m_textVersion); }
    // The counter is the store's own count of text changes, the same on every connection (else
    // SQLite's data version, which is this connection's own).
    bool countsTextChanges() const { return m_textVersion; }

    // Until the folded copy is held, the queries read the file mapped, without a copy into the
    // cache; no more than 64 MB of it, so that letting the mapping go takes a few milliseconds at
    // most. Mapped only once searched: a store only read stays as small as it was.
    void mapForQueries(sqlite::Database& db);

    // Only while current.
    const FoldedStore::Pages& held() const { return *m_pages; }

private:
    // The pages are held here now: what SQLite read of the file on the way (its cache, the file
    // mapped for the queries before) would be a second copy for the whole run.
    void released(sqlite::Database& db);

    bool m_textVersion;
    std::unique_ptr<sqlite::Statement> m_version;
    std::unique_ptr<FoldedStore::Pages> m_pages;
    qint64 m_builtVersion = 0;
    bool m_mapped = false;
};

// The folded study notes of a note store, for the note search: a note sits after its page's
// text in the record, so reading it from the file means reading the whole collection. Kept
// current by the store's own note writes (noteWritten) and rebuilt after any other change:
// by another program (data version) or by this connection beyond its note writes.
class NoteCache
{
public:
    struct Stamp {
        qint64 version = 0;
        qint64 changes = 0;
        bool operator==(const Stamp&) const = default;
    };

    bool isCurrent(sqlite::Database& db) { return holds(stamp(db)); }
    bool holds(const Stamp& stamp) const { return m_notes && stamp == m_built; }

    // The notes, sure to be current. Throws StoreError.
    void refresh(sqlite::Database& db);

    // Notes read on another connection since this one's stamp was since: taken when it still is.
    void adopt(sqlite::Database& db, std::unique_ptr<FoldedStore::Notes> notes, const Stamp& since);

    // This connection has just stored the note of a page.
    void noteWritten(sqlite::Database& db, const Row& row, const QString& note);

    // The data version of the file and the changes of this connection, now. Throws StoreError.
    Stamp stamp(sqlite::Database& db) { return {readCounter(m_version, db, false), db.totalChanges()}; }

    // Only while current.
    const FoldedStore::Notes& held() const { return *m_notes; }

private:
    std::unique_ptr<sqlite::Statement> m_version;
    std::unique_ptr<FoldedStore::Notes> m_notes;
    Stamp m_built;
};

} // namespace platform
