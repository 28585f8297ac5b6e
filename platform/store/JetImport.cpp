#include "JetImport.h"

#include "Files.h"

#include "ImportError.h"
#include "RecordStore.h"
#include "StoreWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <mdbtools.h>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace importers {

namespace {

// Longest text of one field we take; a longer one would come back cut short.
constexpr std::size_t BindSize = 1 << 20;

struct MdbCloser {
    void operator()(MdbHandle* h) const { mdb_close(h); }
};
struct TableFreer {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};

QString tableNames(MdbHandle* mdb)
{
    QStringList names;
    for (guint i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && !mdb_is_system_table(entry))
            names << QString::fromUtf8(entry->object_name);
    }
    return names.join(u", "_s);
}

struct BoundColumn {
    QString name;
    int number = 0; // from 1
    int type = 0;
    std::unique_ptr<char[]> buffer;
    int length = 0;
};

} // namespace

std::vector<Page> readJetPages(const QString& jetPath, const JetTable& mapping)
{
    const QString file = shownName(jetPath);
    if (const QString why = platform::Files::whyNotReadable(jetPath); !why.isEmpty())
        throw ImportError(u"%1 cannot be read: %2."_s.arg(file, why));
    if (!QFileInfo(jetPath).isFile())
        throw ImportError(u"%1 does not exist."_s.arg(file));
    if (!platform::RecordStore::isJetFile(jetPath))
        throw ImportError(u"%1 is not an Access/Jet database."_s.arg(file));

    std::unique_ptr<MdbHandle, MdbCloser> mdb(mdb_open(QFile::encodeName(jetPath).constData(), MDB_NOFLAGS));
    if (!mdb)
        throw ImportError(u"%1 cannot be opened as an Access/Jet database."_s.arg(file));
    mdb_set_bind_size(mdb.get(), BindSize);
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE))
        throw ImportError(u"%1: the list of tables cannot be read."_s.arg(file));

    // Jet names ignore letter case.
    QByteArray tableName;
    for (guint i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE &&
            QString::fromUtf8(entry->object_name).compare(mapping.table, Qt::CaseInsensitive) == 0)
            tableName = entry->object_name;
    }
    if (tableName.isEmpty())
        throw ImportError(
            u"%1 has no table \"%2\" (its tables: %3)."_s.arg(file, mapping.table, tableNames(mdb.get())));
    std::unique_ptr<MdbTableDef, TableFreer> table(
        mdb_read_table_by_name(mdb.get(), tableName.data(), MDB_TABLE));
    if (!table || !mdb_read_columns(table.get()))
        throw ImportError(u"%1: the table \"%2\" cannot be read."_s.arg(file, mapping.table));

    QStringList columnNames;
    for (guint c = 0; c < table->num_cols; ++c)
        columnNames << QString::fromUtf8(static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c))->name);

    auto bind = [&](const QString& name, std::optional<BoundColumn>& out) {
        if (name.isEmpty())
            return;
        for (guint c = 0; c < table->num_cols; ++c) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
            if (QString::fromUtf8(col->name).compare(name, Qt::CaseInsensitive) == 0) {
                out.emplace();
                out->name = QString::fromUtf8(col->name);
                out->number = int(c) + 1;
                out->type = col->col_type;
                out->buffer = std::make_unique<char[]>(BindSize);
                return;
            }
        }
        throw ImportError(u"%1: the table \"%2\" has no column \"%3\" (its columns: %4)."_s.arg(
            file, QString::fromUtf8(tableName), name, columnNames.join(u", "_s)));
    };
    std::optional<BoundColumn> textCol, indexCol, noteCol;
    bind(mapping.textColumn, textCol);
    if (!textCol)
        throw ImportError(u"%1: no text column was named."_s.arg(file));
    bind(mapping.indexColumn, indexCol);
    bind(mapping.noteColumn, noteCol);
    for (auto* col : {&textCol, &indexCol, &noteCol}) {
        if (*col) {
            if ((*col)->type == MDB_OLE)
                throw ImportError(
                    u"%1: the column \"%2\" holds binary objects, not text."_s.arg(file, (*col)->name));
            mdb_bind_column(table.get(), (*col)->number, (*col)->buffer.get(), &(*col)->length);
        }
    }

    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    auto fieldText = [&](const BoundColumn& col, const QString& where) -> QVariant {
        if (col.length <= 0)
            return {}; // Null (or empty)
        if (std::size_t(col.length) >= BindSize - 1)
            throw ImportError(
                u"%1, %2: the field \"%3\" is longer than %4 bytes."_s.arg(file, where, col.name)
                    .arg(BindSize - 1));
        QString text = utf8.decode(QByteArrayView(col.buffer.get(), col.length));
        if (utf8.hasError())
            throw ImportError(u"%1, %2: the field \"%3\" is not valid text in the database's encoding."_s.arg(
                file, where, col.name));
        return text;
    };

    std::vector<Page> pages;
    std::vector<QString> places;
    mdb_rewind_table(table.get());
    int row = 0;
    while (mdb_fetch_row(table.get())) {
        ++row;
        const QString where = u"record %1"_s.arg(row);
        Page page;
        page.text = fieldText(*textCol, where).toString();
        if (indexCol) {
            const QVariant value = fieldText(*indexCol, where);
            bool ok = false;
            const QString raw = value.toString().trimmed();
            page.index = raw.toInt(&ok);
            if (!ok) {
                const double d = raw.toDouble(&ok);
                ok = ok && d == double(qint64(d)) && d >= INT_MIN && d <= INT_MAX;
                page.index = ok ? int(d) : 0;
            }
            if (!ok)
                throw ImportError(
                    u"%1, %2: the page number \"%3\" in column \"%4\" is not a whole number."_s.arg(
                        file, where, raw, indexCol->name));
        } else {
            page.index = row;
        }
        if (noteCol) {
            const QVariant note = fieldText(*noteCol, where);
            if (note.isValid() && !note.toString().isEmpty())
                page.note = note;
        }
        places.push_back(where + u" of table \"%1\""_s.arg(QString::fromUtf8(tableName)));
        pages.push_back(std::move(page));
    }
    if (pages.empty())
        throw ImportError(
            u"%1: the table \"%2\" holds no records."_s.arg(file, QString::fromUtf8(tableName)));
    checkPageNumbers(pages, MaxPageNumber, jetPath, [&](std::size_t i) { return places[i]; });
    return pages;
}

bool importJet(const QString& jetPath, const QString& storePath, const JetTable& table, bool replace,
               QString* error)
{
    try {
        const std::vector<Page> pages = readJetPages(jetPath, table);
        checkTarget(storePath, replace);
        writeStoreFile(storePath, pages);
        return true;
    } catch (const ImportError& e) {
        if (error)
            *error = e.message();
        return false;
    }
}

bool convertJetInPlace(const QString& path, QString* backupPath, QString* error)
{
    return convertJetInPlace(path, JetTable{}, backupPath, error);
}

bool convertJetInPlace(const QString& path, const JetTable& table, QString* backupPath, QString* error)
{
    try {
        const std::vector<Page> pages = readJetPages(path, table);
        // An older backup is kept: the next free name takes this one.
        QString backup = path + u".jet.bak"_s;
        for (int n = 2; QFileInfo::exists(backup); ++n) {
            if (n > 99)
                throw ImportError(u"No free name for a backup of %1."_s.arg(shownName(path)));
            backup = path + u".jet.bak.%1"_s.arg(n);
        }
        const QString converted = path + u".converted.tmp"_s;
        if (QFileInfo::exists(converted) && !QFile::remove(converted))
            throw ImportError(
                u"Cannot remove %1, left over from an earlier attempt."_s.arg(shownName(converted)));
        writeStoreFile(converted, pages);
        if (!QFile::rename(path, backup)) {
            QFile::remove(converted);
            throw ImportError(u"Cannot move %1 aside to %2."_s.arg(shownName(path), shownName(backup)));
        }
        if (std::rename(QFile::encodeName(converted).constData(), QFile::encodeName(path).constData()) != 0) {
            QFile::rename(backup, path);
            QFile::remove(converted);
            throw ImportError(u"Cannot put the converted store in place of %1."_s.arg(shownName(path)));
        }
        if (backupPath)
            *backupPath = backup;
        return true;
    } catch (const ImportError& e) {
        if (error)
            *error = e.message();
        return false;
    }
}

} // namespace importers
