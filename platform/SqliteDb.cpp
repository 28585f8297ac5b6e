/*
 * Owns SQLite connections and prepared statements as move-only objects and turns failed opens,
 * execs, prepares, binds and steps into StoreError. openStore is the way in for a store: it opens
 * the connection, checks the schema and registers the search functions. A Statement keeps a
 * pointer to its Database object for handles and messages, so that object must outlive the
 * statement's use and must not be moved meanwhile. The usual order is bind, step, read columns,
 * reset.
 */
#include "SqliteDb.h"

#include "FreeMemory.h"
#include "SearchIndex.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace platform::sqlite {

namespace {

QString nativeName(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Before the first connection: SQLite's count of the memory it holds takes one lock for the whole
// process at every allocation, which made threads that read stores at once wait on each other.
void configureOnce()
{
    // The static's initialiser runs once, and threads arriving meanwhile wait for it. The setting
    // must come before sqlite3_initialize, because SQLite refuses sqlite3_config once it is
    // initialised.
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return sqlite3_initialize() == SQLITE_OK;
    }();
    (void)configured;
}

} // namespace

Database::Database(const QString& path, Mode mode) : m_path(path)
{
    // One connection is used by one thread only.
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case Mode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Mode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Mode::Create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    // Only Create may name a file that does not exist yet. For the other modes a missing path or a
    // folder is reported here in plain words, before SQLite is asked.
    if (mode != Mode::Create && !QFileInfo(path).isFile())
        throw StoreError(QCoreApplication::translate("SqliteDb", "The store file %1 was not found.")
                             .arg(nativeName(path)));

    configureOnce();
    const QByteArray name = QFile::encodeName(path);
    const int rc = sqlite3_open_v2(name.constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it is null only when none
        // could be allocated. The text belongs to that handle, so it is copied before the close;
        // the close is done here because a constructor that throws runs no destructor.
        const QString message =
            m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw StoreError(QCoreApplication::translate("SqliteDb", "The store file %1 could not be opened: %2")
                             .arg(nativeName(path), message));
    }
    sqlite3_extended_result_codes(m_db, 1);
    // The page store and the note store share one file: a writer waits briefly for a
    // reader's step instead of failing at once.
    sqlite3_busy_timeout(m_db, 2000);
}

Database::~Database()
{
    close();
}

Database::Database(Database&& other) noexcept : m_db(other.m_db), m_path(std::move(other.m_path))
{
    other.m_db = nullptr;
}

Database& Database::operator=(Database&& other) noexcept
{
    // Without this test, assigning an object to itself would close the very connection it is to
    // keep.
    if (this != &other) {
        close();
        m_db = other.m_db;
        m_path = std::move(other.m_path);
        other.m_db = nullptr;
    }
    return *this;
}

// May be called again: the handle is cleared after the first call. The path stays, so later
// messages can still name the file.
void Database::close()
{
    // The _v2 variant defers the release while statements are still alive.
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool Database::isReadOnly() const
{
    return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

// Runs all the statements in sql, separated by semicolons, and drops any rows they return.
void Database::exec(const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        // SQLite allocates err, so it is copied and then freed before the throw. When it is null,
        // the connection's own message stands in.
        const QString message = err ? QString::fromUtf8(err) : errorMessage();
        sqlite3_free(err);
        throw StoreError(QCoreApplication::translate("SqliteDb", "The store file %1 could not be used: %2")
                             .arg(nativeName(m_path), message));
    }
}

// SQLite keeps only the message of the latest call, so ask for it before using the connection
// again.
QString Database::errorMessage() const
{
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db))
                : QCoreApplication::translate("SqliteDb", "not open");
}

void Database::fail(const QString& what) const
{
    throw StoreError(QCoreApplication::translate("SqliteDb", "%1 in the store file %2: %3")
                         .arg(what, nativeName(m_path), errorMessage()));
}

int Database::changes() const
{
    return sqlite3_changes(m_db);
}

qint64 Database::totalChanges() const
{
    return sqlite3_total_changes64(m_db);
}

bool Database::tableExists(const char* name)
{
    Statement s(*this,
                "SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE");
    s.bindText(1, QString::fromUtf8(name));
    // Declared after s and so destroyed before it, also when step throws.
    Statement::Reset r(s);
    return s.step();
}

QStringList Database::columnsOf(const char* table)
{
    Statement s(*this, "SELECT name FROM pragma_table_info(?)");
    s.bindText(1, QString::fromUtf8(table));
    Statement::Reset r(s);
    QStringList names;
    while (s.step())
        names << s.columnText(0);
    return names;
}

Statement::Statement(Database& db, const char* sql) : m_db(&db)
{
    // Only the first statement in sql is compiled, as no tail pointer is passed. The flag tells
    // SQLite that the statement may be kept and run many times.
    if (sqlite3_prepare_v3(db.handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr) != SQLITE_OK) {
        m_stmt = nullptr;
        db.fail(QCoreApplication::translate("SqliteDb", "A statement could not be prepared"));
    }
}

// The temporary UTF-8 bytes live until the other constructor has returned, which is long enough,
// since SQLite keeps its own copy of the text.
Statement::Statement(Database& db, const QString& sql) : Statement(db, sql.toUtf8().constData()) {}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

Statement::Statement(Statement&& other) noexcept : m_db(other.m_db), m_stmt(other.m_stmt)
{
    other.m_stmt = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_db = other.m_db;
        m_stmt = other.m_stmt;
        other.m_stmt = nullptr;
    }
    return *this;
}

void Statement::bindText(int i, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT has SQLite copy the bytes, which is needed because utf8 ends with this
    // call. A null QString is bound as empty text, not as Null; use bindNull for that.
    if (sqlite3_bind_text(m_stmt, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        m_db->fail(QCoreApplication::translate("SqliteDb", "A value could not be bound"));
}

void Statement::bindInt(int i, qint64 value)
{
    if (sqlite3_bind_int64(m_stmt, i, value) != SQLITE_OK)
        m_db->fail(QCoreApplication::translate("SqliteDb", "A value could not be bound"));
}

void Statement::bindNull(int i)
{
    if (sqlite3_bind_null(m_stmt, i) != SQLITE_OK)
        m_db->fail(QCoreApplication::translate("SqliteDb", "A value could not be bound"));
}

void Statement::bindVariant(int i, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        bindNull(i);
    else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
        bindInt(i, value.toLongLong());
    else
        bindText(i, value.toString());
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The message is copied first, because the reset is another call that may change it. The reset
    // ends the failed run before the exception leaves.
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_db->handle()));
    sqlite3_reset(m_stmt);
    throw StoreError(
        QCoreApplication::translate("SqliteDb", "The store file %1 could not be read or written: %2")
            .arg(nativeName(m_db->path()), message));
}

void Statement::reset()
{
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        // sqlite3_reset alone keeps the old values. Once they are cleared, a parameter not bound
        // again reads as Null in the next run.
        sqlite3_clear_bindings(m_stmt);
    }
}

// Null reads as 0; columnIsNull tells the two apart.
qint64 Statement::columnInt(int col) const
{
    return sqlite3_column_int64(m_stmt, col);
}

std::string_view Statement::columnUtf8(int col) const
{
    // The text is fetched before its length, so that a number is first converted and the bytes
    // counted are those of the UTF-8 form. Null gives a null pointer and length 0, hence an empty
    // view.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, col));
    return {text ? text : "", size_t(sqlite3_column_bytes(m_stmt, col))};
}

// Ask this before reading the column as text: after a conversion SQLite no longer defines the type
// it reports.
bool Statement::columnIsNull(int col) const
{
    return sqlite3_column_type(m_stmt, col) == SQLITE_NULL;
}

QString Statement::columnText(int col) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, col));
    return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, col));
}

QVariant Statement::columnValue(int col) const
{
    switch (sqlite3_column_type(m_stmt, col)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, col)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, col));
    // Text and blobs both end here and are read as UTF-8.
    default:
        return QVariant(columnText(col));
    }
}

namespace {

// Missing table or columns, as a message naming the file; "" when the schema is usable.
QString schemaProblem(Database& db)
{
    // Checked before the columns, since a missing table would otherwise be reported as one lacking
    // all three.
    if (!db.tableExists("holytext"))
        return QCoreApplication::translate("SqliteDb", "The store file %1 has no table holytext.")
            .arg(nativeName(db.path()));
    const QStringList have = db.columnsOf("holytext");
    QStringList missing;
    for (const QString& column : {u"holytext"_s, u"index"_s, u"note"_s}) {
        // Compared without case, as SQLite compares column names.
        if (!have.contains(column, Qt::CaseInsensitive))
            missing << column;
    }
    if (!missing.isEmpty())
        return QCoreApplication::translate("SqliteDb",
                                           "The table holytext in the store file %1 lacks the column %2.")
            .arg(nativeName(db.path()), missing.join(u", "_s));
    return {};
}

} // namespace

Database openStore(const QString& path, Database::Mode mode)
{
    // A thread that reads a store (a part of a count or a list, a read-ahead) gives back what its
    // heap keeps free when it ends.
    giveBackThisThreadsHeapAtExit();
    Database db(path, mode);
    // Reading the schema is the first real read: it tells a file that is no database.
    QString problem;
    try {
        problem = schemaProblem(db);
    } catch (const StoreError&) {
        // The caught error already names the file, so the message is built anew from SQLite's text
        // and the name appears once.
        throw StoreError(
            QCoreApplication::translate("SqliteDb", "The store file %1 is not a usable store: %2")
                .arg(nativeName(path), db.errorMessage()));
    }
    // Thrown outside the try block, so that a schema message is not wrapped in the one above.
    if (!problem.isEmpty())
        throw StoreError(problem);
    // SQL functions belong to one connection, so each store opened here gets its own.
    SearchIndex::registerFunctions(db);
    return db;
}

} // namespace platform::sqlite
