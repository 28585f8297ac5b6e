#include "StoreFixture.h"

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace testsupport {

QString execSql(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) {
        const QString error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return error;
    }
    // The window's own connections (the read-ahead among them) may hold the file for a moment:
    // wait for them as a second program would, rather than fail with "database is locked".
    sqlite3_busy_timeout(db, 10000);
    char* message = nullptr;
    QString error;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK)
        error = QString::fromUtf8(message ? message : "error");
    sqlite3_free(message);
    sqlite3_close(db);
    return error;
}

QString writeStore(const QString& path, const std::vector<platform::RecordStore::Page>& pages,
                   bool searchIndex)
{
    platform::RecordStore::create(path);
    platform::RecordStore::writePages(path, pages);
    if (searchIndex)
        platform::RecordStore::prepareForSearch(path);
    return path;
}

std::vector<platform::RecordStore::Page> standardPages(int collection, const QString& tag)
{
    std::vector<platform::RecordStore::Page> pages;
    for (int n = 1; n <= 5; ++n)
        pages.push_back({n, u"Collection %1 page %2 %3"_s.arg(collection).arg(n).arg(tag), QVariant()});
    return pages;
}

} // namespace testsupport
