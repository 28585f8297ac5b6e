/*
 * Derives larger stores from the built Bible and keeps them between runs. Each maker hands
 * makeOnce() a lambda that fills a file from a source attached as src, inside one transaction; the
 * lambda is skipped while the finished file is current. Fts5Anchor() takes its pages from
 * ScaledBible(), so asking for the anchor can build the scaled store first.
 */
#include "BenchStores.h"

#include "RecordStore.h"
#include "SqliteDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

using namespace Qt::StringLiterals;
using platform::sqlite::Database;
using platform::sqlite::Statement;

namespace benchstores {

namespace {

// Current when it exists and is not older than the built Bible it was made from.
bool current(const QString& file)
{
    const QFileInfo made(file);
    return made.exists() && made.lastModified() >= QFileInfo(BuiltBible()).lastModified();
}

QString folder()
{
    QDir().mkpath(QStringLiteral(OSEARCH_BENCH_STORE_DIR));
    return QStringLiteral(OSEARCH_BENCH_STORE_DIR) + u'/';
}

// Made under a temporary name and renamed when done, so that an interrupted run leaves nothing
// that looks current.
template <typename Make> QString makeOnce(const QString& file, Make make)
{
    if (current(file))
        return file;
    const QString part = file + u".part"_s;
    // A part file left by an interrupted run would otherwise be filled on top of its old contents.
    QFile::remove(part);
    make(part);
    // QFile::rename does not replace an existing file, so the outdated one has to go first.
    QFile::remove(file);
    QFile::rename(part, file);
    return file;
}

void attach(Database& db, const QString& file)
{
    Statement s(db, "ATTACH ? AS src");
    s.bindText(1, file);
    Statement::Reset r(s);
    s.step();
}

} // namespace

QString BuiltBible()
{
    const QString file = QStringLiteral(OSEARCH_SHARE_DIR) + u"/Bible.mdb"_s;
    return QFile::exists(file) ? file : QString();
}

QString ScaledBible(int times, const QString& in)
{
    if (BuiltBible().isEmpty())
        return {};
    // This is the built store itself, not a copy, so callers must not write to it.
    if (times == 1)
        return BuiltBible();
    const QString where = in.isEmpty() ? folder() : in + u'/';
    return makeOnce(where + u"Bible%1x.mdb"_s.arg(times), [times](const QString& part) {
        std::fprintf(stderr, "making the Bible %d times over in %s (once)\n", times, qPrintable(part));
        platform::RecordStore::create(part);
        {
            // The inner block destroys db before prepareForSearch() works on the same file.
            Database db(part, Database::Mode::ReadWrite);
            attach(db, BuiltBible());
            db.exec("BEGIN");
            for (int copy = 0; copy < times; ++copy) {
                // ROW_NUMBER closes gaps in the source numbering, and each copy is shifted by the
                // count of numbered pages: with 1000 of them, copy 0 gets 1 to 1000 and copy 1
                // gets 1001 to 2000. Pages without a number are left out.
                Statement s(db, "INSERT INTO holytext (holytext, \"index\", note) "
                                "SELECT holytext, ROW_NUMBER() OVER (ORDER BY \"index\") + ? * "
                                "(SELECT count(*) FROM src.holytext WHERE \"index\" IS NOT NULL), note "
                                "FROM src.holytext WHERE \"index\" IS NOT NULL ORDER BY \"index\"");
                s.bindInt(1, copy);
                Statement::Reset r(s);
                s.step();
            }
            db.exec("COMMIT");
        }
        platform::RecordStore::prepareForSearch(part);
    });
}

QString Fts5Anchor(int times)
{
    const QString store = ScaledBible(times);
    if (store.isEmpty())
        return {};
    return makeOnce(folder() + u"Bible%1x-fts5.sqlite"_s.arg(times), [&store](const QString& part) {
        Database db(part, Database::Mode::Create);
        attach(db, store);
        db.exec("BEGIN");
        db.exec("CREATE VIRTUAL TABLE anchor USING fts5(holytext, tokenize='trigram case_sensitive 0')");
        // The page number becomes the rowid, so a match gives its page directly. A NULL number
        // would be given a rowid by SQLite that names no page, hence the filter.
        db.exec("INSERT INTO anchor (rowid, holytext) SELECT \"index\", holytext FROM src.holytext "
                "WHERE \"index\" IS NOT NULL");
        db.exec("COMMIT");
    });
}

} // namespace benchstores
