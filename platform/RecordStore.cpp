#include "RecordStore.h"

#include "Files.h"

#include "SearchIndex.h"
#include "SqliteDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace platform::RecordStore {

using sqlite::Database;
using sqlite::Statement;

namespace {

QString nativeName(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// A connection for a change to path; a read-only file is refused, saying what could not be done.
Database openForChange(const QString& path, const QString& refused)
{
    Database db = sqlite::openStore(path, Database::Mode::ReadWrite);
    if (db.isReadOnly())
        throw StoreError(QCoreApplication::translate("RecordStore", "The store file %1 is read-only; %2")
                             .arg(nativeName(path), refused));
    return db;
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
            throw StoreError(QCoreApplication::translate("RecordStore", "The file %1 could not be replaced.")
                                 .arg(nativeName(f)));
    }
    Database db(path, Database::Mode::Create);
    db.exec("CREATE TABLE holytext (holytext TEXT, \"index\" INTEGER UNIQUE, note TEXT)");
}

void writePages(const QString& path, const std::vector<Page>& pages)
{
    Database db =
        openForChange(path, QCoreApplication::translate("RecordStore", "the pages could not be saved."));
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

std::optional<QString> readNote(const QString& path, qint64 page)
{
    Database db(path, Database::Mode::ReadOnly);
    Statement s(db, "SELECT note FROM holytext WHERE \"index\" = ?");
    s.bindInt(1, page);
    Statement::Reset r(s);
    if (!s.step())
        return std::nullopt;
    return s.columnIsNull(0) ? QString() : s.columnText(0);
}

void forEachText(const QString& path, const std::vector<qint64>& pages,
                 const std::function<bool(size_t, const QString&)>& take)
{
    Database db = sqlite::openStore(path, Database::Mode::ReadOnly);
    if (pages.empty())
        return;
    // Many pages read straight from the mapped file: not copied in from it page by page first.
    if (pages.size() >= 64)
        db.exec("PRAGMA mmap_size = 268435456");
    if (std::is_sorted(pages.begin(), pages.end())) {
        // In page order, as a record set holds them: one walk over the pages between the first and
        // the last, quicker than a look-up per page even for a few dozen spread over the Bible.
        Statement s(db, "SELECT \"index\", holytext FROM holytext WHERE \"index\" BETWEEN ? AND ? "
                        "ORDER BY \"index\"");
        s.bindInt(1, pages.front());
        s.bindInt(2, pages.back());
        Statement::Reset r(s);
        bool row = s.step();
        QString text;
        for (size_t i = 0; i < pages.size(); ++i) {
            // Equal numbers in the list take the same text.
            if (i == 0 || pages[i] != pages[i - 1]) {
                while (row && s.columnInt(0) < pages[i])
                    row = s.step();
                text = row && s.columnInt(0) == pages[i] ? s.columnText(1) : QString();
            }
            if (!take(i, text))
                return;
        }
        return;
    }
    Statement s(db, "SELECT holytext FROM holytext WHERE \"index\" = ?");
    for (size_t i = 0; i < pages.size(); ++i) {
        s.bindInt(1, pages[i]);
        const bool more = take(i, s.step() ? s.columnText(0) : QString());
        s.reset();
        if (!more)
            return;
    }
}

std::vector<QString> readTexts(const QString& path, const std::vector<qint64>& pages)
{
    std::vector<QString> texts(pages.size());
    forEachText(path, pages, [&texts](size_t i, const QString& text) {
        texts[i] = text;
        return true;
    });
    return texts;
}

int clearNotes(const QString& path)
{
    Database db =
        openForChange(path, QCoreApplication::translate("RecordStore", "its notes could not be cleared."));
    int cleared = 0;
    {
        Transaction tx(db);
        db.exec("UPDATE holytext SET note = NULL WHERE note IS NOT NULL");
        cleared = db.changes();
        tx.commit();
    }
    // The old notes' bytes would otherwise stay in the file's free pages.
    if (cleared > 0)
        db.exec("VACUUM");
    return cleared;
}

void prepareForSearch(const QString& path)
{
    Database db = openForChange(
        path, QCoreApplication::translate("RecordStore", "its search index could not be built."));
    Transaction tx(db);
    SearchIndex::build(db);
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
                return QCoreApplication::translate("RecordStore", "The store file %1 is damaged: %2")
                    .arg(nativeName(path), result);
        }
        return {};
    } catch (const StoreError& e) {
        return e.description();
    }
}

bool isJetFile(const QString& path)
{
    // A pipe or a device under a store's name would block the read below.
    if (!Files::canOpenForReading(path))
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(20);
    // Page 0 of a Jet 3/4 (.mdb) or ACE (.accdb) file: 00 01 00 00, then the engine's name.
    return head.size() == 20 && head.startsWith(QByteArray("\x00\x01\x00\x00", 4)) &&
           (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB");
}

} // namespace platform::RecordStore
