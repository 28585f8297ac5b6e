#include "StoreWriter.h"

#include "SqliteDb.h"
#include "StoreError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace importers {

namespace RS = platform::RecordStore;

QString shownName(const QString& path)
{
    return u"\"%1\""_s.arg(QDir::toNativeSeparators(path));
}

std::vector<int> notedPages(const QString& storePath)
{
    std::vector<int> noted;
    try {
        platform::sqlite::Database db =
            platform::sqlite::openStore(storePath, platform::sqlite::Database::Mode::ReadOnly);
        // Every row of the table itself, not through an index that may be damaged or stale.
        platform::sqlite::Statement s(db, "SELECT \"index\" FROM holytext NOT INDEXED "
                                          "WHERE \"index\" IS NOT NULL AND note IS NOT NULL AND note <> ''");
        platform::sqlite::Statement::Reset r(s);
        while (s.step())
            noted.push_back(int(s.columnInt(0)));
    } catch (const platform::StoreError& e) {
        throw ImportError(e.description());
    }
    std::sort(noted.begin(), noted.end());
    return noted;
}

int notedRows(const QString& storePath)
{
    try {
        platform::sqlite::Database db =
            platform::sqlite::openStore(storePath, platform::sqlite::Database::Mode::ReadOnly);
        // A row without a page number holds its note all the same.
        platform::sqlite::Statement s(db, "SELECT count(*) FROM holytext NOT INDEXED "
                                          "WHERE note IS NOT NULL AND note <> ''");
        platform::sqlite::Statement::Reset r(s);
        return s.step() ? int(s.columnInt(0)) : 0;
    } catch (const platform::StoreError& e) {
        throw ImportError(e.description());
    }
}

void checkTarget(const QString& storePath, bool replace)
{
    const QFileInfo info(storePath);
    if (!info.exists())
        return;
    if (!info.isFile())
        throw ImportError(u"%1 is not a file; nothing was written."_s.arg(shownName(storePath)));
    // The new store takes the old one's place by a rename, which a write-protected file does not
    // stop: its protection is honoured here.
    if (replace && (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner)))
        throw ImportError(u"%1 is write-protected; it was left as it is."_s.arg(shownName(storePath)));
    // An Access store may hold the reader's notes too; it is converted, never overwritten.
    if (RS::isJetFile(storePath))
        throw ImportError(u"%1 is an Access/Jet database, perhaps with study notes; it was left as it is "
                          u"(convert it in place, or move it away)."_s.arg(shownName(storePath)));
    // A damaged store may still give its notes up. One that cannot (a damaged page, a cut-off file, a
    // spoilt header) may hold notes all the same, so it is kept whatever is asked; only an empty file
    // is sure to hold none.
    std::vector<int> noted;
    int notes = 0;
    if (info.size() > 0) {
        try {
            noted = notedPages(storePath);
            notes = notedRows(storePath);
        } catch (const ImportError& e) {
            throw ImportError(
                u"%1 cannot be read whole, so the study notes it may hold cannot all be looked "
                u"for: %2\nThe store was left as it is (move it away, or mend it, to replace it)."_s.arg(
                    shownName(storePath), e.message()));
        }
    }
    if (!noted.empty()) {
        throw ImportError(u"%1 holds study notes on %2 page(s) (the first on page %3) that would be lost; "
                          u"the store was left as it is."_s.arg(shownName(storePath))
                              .arg(notes)
                              .arg(noted.front()));
    }
    if (notes > 0) {
        throw ImportError(u"%1 holds %2 study note(s) on records without a page number that would be lost; "
                          u"the store was left as it is."_s.arg(shownName(storePath))
                              .arg(notes));
    }
    if (!replace)
        throw ImportError(
            u"%1 exists already; it was left as it is (ask to replace it)."_s.arg(shownName(storePath)));
}

void writeStoreFile(const QString& storePath, const std::vector<Page>& pages)
{
    const QFileInfo target(storePath);
    // Reserve a unique name beside the target, so that the final rename stays on one file system.
    QTemporaryFile reserve(target.absolutePath() + u"/."_s + target.fileName() + u".XXXXXX.tmp"_s);
    reserve.setAutoRemove(false);
    if (!reserve.open())
        throw ImportError(u"Cannot write beside %1: %2"_s.arg(shownName(storePath), reserve.errorString()));
    const QString temp = reserve.fileName();
    reserve.close();
    auto discard = [&] {
        QFile::remove(temp);
        QFile::remove(temp + u"-journal"_s);
    };
    try {
        RS::create(temp);
        RS::writePages(temp, pages);
        RS::prepareForSearch(temp);
        const QString problem = RS::check(temp);
        if (!problem.isEmpty())
            throw ImportError(problem);
    } catch (const platform::StoreError& e) {
        discard();
        throw ImportError(u"Writing %1 failed: %2"_s.arg(shownName(storePath), e.description()));
    } catch (...) {
        discard();
        throw;
    }
    // rename() replaces the target in one step, so a reader never sees half a store.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(storePath).constData()) != 0) {
        discard();
        throw ImportError(u"Cannot put the new store in place of %1."_s.arg(shownName(storePath)));
    }
}

} // namespace importers
