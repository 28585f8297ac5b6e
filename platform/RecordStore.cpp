#include "RecordStore.h"

#include "DataControl.h"
#include "SqliteDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace platform::RecordStore {

using sqlite::Database;
using sqlite::Statement;

namespace {

QString nativeName(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

class Transaction
{
public:
    explicit Transaction(Database& db) : m_db(db) { m_db.exec("BEGIN IMMEDIATE"); }
    ~Transaction()
    {
        if (!m_done) {
            try {
                m_db.exec("ROLLBACK");
            } catch (const StoreError&) {
                // The original error is the one worth reporting.
            }
        }
    }
    void commit()
    {
        m_db.exec("COMMIT");
        m_done = true;
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database& m_db;
    bool m_done = false;
};

} // namespace

void create(const QString& path)
{
    for (const QString& f : {path, path + u"-journal"_s, path + u"-wal"_s, path + u"-shm"_s}) {
        if (QFileInfo::exists(f) && !QFile::remove(f))
            throw StoreError(u"The file %1 could not be replaced."_s.arg(nativeName(f)));
    }
    Database db(path, Database::Mode::Create);
    db.exec("CREATE TABLE holytext (holytext TEXT, \"index\" INTEGER UNIQUE, note TEXT)");
}

void writePages(const QString& path, const std::vector<Page>& pages)
{
    Database db = sqlite::openStore(path, Database::Mode::ReadWrite);
    if (db.isReadOnly())
        throw StoreError(
            u"The store file %1 is read-only; the pages could not be saved."_s.arg(nativeName(path)));
    Transaction tx(db);
    // An upsert, not INSERT OR REPLACE: a replace would delete rows without running the
    // triggers that keep the search index in step.
    Statement insert(
        db, "INSERT INTO holytext (holytext, \"index\", note) VALUES (?, ?, ?) "
            "ON CONFLICT(\"index\") DO UPDATE SET holytext = excluded.holytext, note = excluded.note");
    for (const Page& page : pages) {
        insert.bindText(1, page.text);
        insert.bindInt(2, page.index);
        insert.bindVariant(3, page.note);
        insert.step();
        insert.reset();
    }
    tx.commit();
}

std::vector<Page> readPages(const QString& path)
{
    Database db = sqlite::openStore(path, Database::Mode::ReadOnly);
    Statement s(
        db, "SELECT \"index\", holytext, note FROM holytext WHERE \"index\" IS NOT NULL ORDER BY \"index\"");
    Statement::Reset r(s);
    std::vector<Page> pages;
    while (s.step()) {
        Page p;
        p.index = int(s.columnInt(0));
        p.text = s.columnText(1);
        p.note = s.columnValue(2);
        if (p.note.isValid())
            p.note = p.note.toString();
        pages.push_back(std::move(p));
    }
    return pages;
}

void prepareForSearch(const QString& path)
{
    Database db = sqlite::openStore(path, Database::Mode::ReadWrite);
    if (db.isReadOnly())
        throw StoreError(
            u"The store file %1 is read-only; its search index could not be built."_s.arg(nativeName(path)));
    Transaction tx(db);
    // A contentless trigram index over the folded page text, keyed by page number (row ids
    // of a table without an integer key may change on VACUUM). It only narrows the rows
    // a like-term can match; the matcher still decides. Without positions (detail=none) it
    // is a quarter of the size and its lookups are several times faster.
    // holytext_search_version counts the changes of page text, so that a reader's copy of
    // the pages outlives the note edits that change the file far more often.
    db.exec(
        "DROP TRIGGER IF EXISTS holytext_search_ai;"
        "DROP TRIGGER IF EXISTS holytext_search_ad;"
        "DROP TRIGGER IF EXISTS holytext_search_au;"
        "DROP TABLE IF EXISTS holytext_search;"
        "CREATE VIRTUAL TABLE holytext_search USING fts5(holytext, content='', detail=none, "
        "  tokenize='trigram case_sensitive 1');"
        "INSERT INTO holytext_search (rowid, holytext) "
        "  SELECT \"index\", osearch_fold(holytext) FROM holytext WHERE \"index\" IS NOT NULL;"
        // Never reset: a reader may hold pages counted under an earlier number.
        "CREATE TABLE IF NOT EXISTS holytext_search_version (n INTEGER NOT NULL);"
        "INSERT INTO holytext_search_version SELECT 0 "
        "  WHERE NOT EXISTS (SELECT 1 FROM holytext_search_version);"
        "UPDATE holytext_search_version SET n = n + 1;"
        "CREATE TRIGGER holytext_search_ai AFTER INSERT ON holytext WHEN new.\"index\" IS NOT NULL BEGIN "
        "  INSERT INTO holytext_search (rowid, holytext) VALUES (new.\"index\", osearch_fold(new.holytext)); "
        "  UPDATE holytext_search_version SET n = n + 1; "
        "END;"
        "CREATE TRIGGER holytext_search_ad AFTER DELETE ON holytext WHEN old.\"index\" IS NOT NULL BEGIN "
        "  INSERT INTO holytext_search (holytext_search, rowid, holytext) "
        "    VALUES ('delete', old.\"index\", osearch_fold(old.holytext)); "
        "  UPDATE holytext_search_version SET n = n + 1; "
        "END;"
        "CREATE TRIGGER holytext_search_au AFTER UPDATE OF holytext, \"index\" ON holytext BEGIN "
        "  INSERT INTO holytext_search (holytext_search, rowid, holytext) "
        "    SELECT 'delete', old.\"index\", osearch_fold(old.holytext) WHERE old.\"index\" IS NOT NULL; "
        "  INSERT INTO holytext_search (rowid, holytext) "
        "    SELECT new.\"index\", osearch_fold(new.holytext) WHERE new.\"index\" IS NOT NULL; "
        "  UPDATE holytext_search_version SET n = n + 1; "
        "END;");
    tx.commit();
}

QString check(const QString& path)
{
    try {
        Database db = sqlite::openStore(path, Database::Mode::ReadOnly);
        Statement s(db, "PRAGMA quick_check");
        Statement::Reset r(s);
        if (s.step()) {
            const QString result = s.columnText(0);
            if (result != u"ok"_s)
                return u"The store file %1 is damaged: %2"_s.arg(nativeName(path), result);
        }
        return {};
    } catch (const StoreError& e) {
        return e.description();
    }
}

bool isJetFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(20);
    // Page 0 of a Jet 3/4 (.mdb) or ACE (.accdb) file: 00 01 00 00, then the engine's name.
    return head.size() == 20 && head.startsWith(QByteArray("\x00\x01\x00\x00", 4)) &&
           (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB");
}

} // namespace platform::RecordStore
