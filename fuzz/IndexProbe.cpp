/*
 * Keeps a single row in an in-memory database and answers each question by rewriting that row and
 * then querying the search index. The index is built once, in the constructor, so later answers
 * depend on it following the update. A rejected query ends in fuzzFailure, which prints to stderr
 * and aborts.
 */
#include "IndexProbe.h"

#include "SearchIndex.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;
using platform::sqlite::Database;
using platform::sqlite::Statement;

IndexProbe::IndexProbe() : m_db(u":memory:"_s, Database::Mode::Create)
{
    platform::SearchIndex::registerFunctions(m_db);
    m_db.exec("CREATE TABLE holytext (holytext TEXT, \"index\" INTEGER UNIQUE, note TEXT);"
              "INSERT INTO holytext VALUES ('', 1, NULL);"
              "BEGIN");
    platform::SearchIndex::build(m_db);
    m_db.exec("COMMIT");
    m_update = Statement(m_db, "UPDATE holytext SET holytext = ? WHERE \"index\" = 1");
}

bool IndexProbe::finds(const QString& text, const QString& query)
{
    {
        Statement::Reset r(m_update);
        m_update.bindText(1, text);
        m_update.step();
    }
    try {
        Statement s = platform::SearchIndex::candidatePages(m_db, query);
        Statement::Reset r(s);
        // The table has one row, so the first step already settles the answer.
        return s.step();
    } catch (const platform::StoreError& e) {
        fuzzFailure("the index rejects its own query", query + u"\n"_s + e.description());
    }
}

QString fuzzFolder()
{
    const QString shm = u"/dev/shm"_s;
    const QString base = QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() ? shm : QDir::tempPath();
    // QTemporaryDir replaces the trailing XXXXXX to make the name unique.
    return base + u"/osearch-fuzz-XXXXXX"_s;
}

void fuzzFailure(const char* what, const QString& detail)
{
    std::fprintf(stderr, "FUZZ FAILURE: %s\n%s\n", what, detail.toUtf8().constData());
    std::abort();
}
