// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Small RAII wrappers over the SQLite C API. Every value goes in as a bound parameter;
// errors are thrown as StoreError naming the file and carrying SQLite's own message.

#include "StoreError.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::sqlite {

class Database
{
public:
    enum class Mode { ReadOnly, ReadWrite, Create };

    Database() = default;
    // Throws StoreError when the file cannot be opened in the given mode.
    Database(const QString& path, Mode mode);
    ~Database();
    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool isOpen() const { return m_db != nullptr; }
    void close();
    const QString& path() const { return m_path; }
    // The file could only be opened for reading (write protected, or opened so).
    bool isReadOnly() const;

    void exec(const char* sql);
    QString errorMessage() const;
    // "<what> in <file>: <SQLite's message>", for a failed call of the C API.
    [[noreturn]] void fail(const QString& what) const;

    bool tableExists(const char* name);
    // Rows changed by the last statement that wrote.
    int changes() const;
    // Rows changed by this connection since it was opened, triggers included.
    qint64 totalChanges() const;
    QStringList columnsOf(const char* table);

    sqlite3* handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
    QString m_path;
};

class Statement
{
public:
    Statement() = default;
    Statement(Database& db, const char* sql);
    Statement(Database& db, const QString& sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool isValid() const { return m_stmt != nullptr; }

    // Parameters are 1-based, as in SQLite.
    void bindText(int i, const QString& text);
    void bindInt(int i, qint64 value);
    void bindNull(int i);
    void bindVariant(int i, const QVariant& value); // invalid QVariant = Null

    // True while a row is available; throws on an error. Done rows leave the statement
    // to be reset by the caller (or by Reset below).
    bool step();
    // Ends the statement's read (or write) so that no transaction stays open.
    void reset();

    qint64 columnInt(int col) const;
    QString columnText(int col) const;
    // Valid until the next step or reset.
    std::string_view columnUtf8(int col) const;
    bool columnIsNull(int col) const;
    QVariant columnValue(int col) const; // Null -> invalid QVariant

    // Resets the statement when it leaves scope.
    class Reset
    {
    public:
        explicit Reset(Statement& s) : m_s(s) {}
        ~Reset() { m_s.reset(); }
        Reset(const Reset&) = delete;
        Reset& operator=(const Reset&) = delete;

    private:
        Statement& m_s;
    };

private:
    Database* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
};

} // namespace platform::sqlite

namespace platform::sqlite {
// Opens a store file and checks it has the table holytext with its three columns; the
// functions of the search index are registered. Throws StoreError naming the file.
Database openStore(const QString& path, Database::Mode mode);
} // namespace platform::sqlite
