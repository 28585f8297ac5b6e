/*
 * Reads one table of an Access/Jet database into pages and writes them out as a record store,
 * either to a new path or in place of the database. readJetPages forks a child that does the
 * parsing under memory and CPU limits and sends back the pages or an error message through a pipe;
 * a second pipe carries the library's warnings. The parent checks how the child ended before it
 * decodes the answer. Failures travel as ImportError inside and turn into false and a message in
 * importJet and convertJetInPlace. The warning count and the read limits are shared by the whole
 * process.
 */
#include "JetImport.h"

#include "Files.h"

#include "ImportError.h"
#include "RecordStore.h"
#include "StoreWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <mdbtools.h>

#include <QDataStream>
#include <QElapsedTimer>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Any sanitizer (address, thread, memory; gcc's or clang's) maps far more address space than a
// memory limit of the child allows.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define OSEARCH_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define OSEARCH_UNDER_SANITIZER 1
#endif
#endif

using namespace Qt::StringLiterals;

namespace importers {

namespace {

// Longest text of one field we take; a longer one would come back cut short.
constexpr std::size_t BindSize = 1 << 20;

// A deleter for unique_ptr, so that the handle is closed on each path out, the thrown ImportErrors
// included.
struct MdbCloser {
    void operator()(MdbHandle* h) const { mdb_close(h); }
};
struct TableFreer {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};

// The user's tables, joined for the error message that says which names could have been given.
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

// libmdb writes each fetched row into buffer and length, so both must keep their addresses from
// mdb_bind_column until the last mdb_fetch_row.
struct BoundColumn {
    QString name;
    int number = 0; // from 1
    int type = 0;
    std::unique_ptr<char[]> buffer;
    int length = 0;
};

// libmdb itself, in this process: on a damaged file it may loop for ever or take all memory, so
// only the child that readJetPages starts calls it.
std::vector<Page> readJetPagesHere(const QString& jetPath, const JetTable& mapping)
{
    const QString file = shownName(jetPath);
    std::unique_ptr<MdbHandle, MdbCloser> mdb(mdb_open(QFile::encodeName(jetPath).constData(), MDB_NOFLAGS));
    if (!mdb)
        throw ImportError(u"%1 cannot be opened as an Access/Jet database."_s.arg(file));
    // Must match the size of the buffers allocated in bind below, or a long field would be written
    // past their end.
    mdb_set_bind_size(mdb.get(), BindSize);
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE))
        throw ImportError(u"%1: the list of tables cannot be read."_s.arg(file));

    // Jet names ignore letter case.
    QByteArray tableName;
    // The name is taken as the catalog spells it, because the lookup that follows is given that
    // spelling and not the caller's. No match leaves tableName empty.
    for (guint i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE &&
            QString::fromUtf8(entry->object_name).compare(mapping.table, Qt::CaseInsensitive) == 0)
            tableName = entry->object_name;
    }
    if (tableName.isEmpty())
        throw ImportError(
            u"%1 has no table \"%2\" (its tables: %3)."_s.arg(file, mapping.table, tableNames(mdb.get())));
    // Declared after mdb, so it is destroyed first: the table definition refers to the handle it
    // came from.
    std::unique_ptr<MdbTableDef, TableFreer> table(
        mdb_read_table_by_name(mdb.get(), tableName.data(), MDB_TABLE));
    if (!table || !mdb_read_columns(table.get()))
        throw ImportError(u"%1: the table \"%2\" cannot be read."_s.arg(file, mapping.table));

    QStringList columnNames;
    for (guint c = 0; c < table->num_cols; ++c)
        columnNames << QString::fromUtf8(static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c))->name);

    // Fills out with the column of that name, letter case ignored. An empty name leaves out unset,
    // which is how an optional column is skipped; a name that matches nothing is refused. libmdb
    // counts columns from 1, so the first one (c = 0) gets number 1.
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
    // Only now are the buffers handed to libmdb: the three optionals are filled and do not move
    // again before the rows have been read.
    for (auto* col : {&textCol, &indexCol, &noteCol}) {
        if (*col) {
            if ((*col)->type == MDB_OLE)
                throw ImportError(
                    u"%1: the column \"%2\" holds binary objects, not text."_s.arg(file, (*col)->name));
            mdb_bind_column(table.get(), (*col)->number, (*col)->buffer.get(), &(*col)->length);
        }
    }

    // Stateless makes each field stand alone: a sequence cut off at its end is an error and is not
    // carried into the next field.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    auto fieldText = [&](const BoundColumn& col, const QString& where) -> QVariant {
        if (col.length <= 0)
            return {}; // Null (or empty)
        // A field that fills its buffer cannot be told from one that was cut, so 1048575 bytes or
        // more is refused and 1048574 is the longest accepted.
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
            // "12" is taken directly. "12.0" fails toInt but passes as a double equal to its whole
            // part, giving 12; "12.5" is refused. A Null number is an empty string here and is
            // refused too.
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
            // With no index column the pages are numbered 1, 2, 3 in the order the rows are
            // fetched.
            page.index = row;
        }
        // An empty note is left as an invalid QVariant, so that it counts as no note at all.
        if (noteCol) {
            const QVariant note = fieldText(*noteCol, where);
            if (note.isValid() && !note.toString().isEmpty())
                page.note = note;
        }
        // Kept in step with pages: places[i] says where pages[i] came from, for the callback given
        // to checkPageNumbers.
        places.push_back(where + u" of table \"%1\""_s.arg(QString::fromUtf8(tableName)));
        pages.push_back(std::move(page));
    }
    if (pages.empty())
        throw ImportError(
            u"%1: the table \"%2\" holds no records."_s.arg(file, QString::fromUtf8(tableName)));
    checkPageNumbers(pages, MaxPageNumber, jetPath, [&](std::size_t i) { return places[i]; });
    return pages;
}

// The child's answer: 0 and the pages, or 1 and the message.
QByteArray encodeResult(const std::vector<Page>* pages, const QString& message)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    if (pages) {
        // The order and types of these fields must match what readJetPages takes out. The flag
        // before the note keeps "no note" apart from an empty one, which would read back the same.
        out << qint32(0) << quint32(pages->size());
        for (const Page& p : *pages)
            out << qint32(p.index) << p.text << p.note.isValid() << p.note.toString();
    } else {
        out << qint32(1) << message;
    }
    return bytes;
}

// The forked child's whole life. It leaves through _exit, so the parent's exit handlers and static
// destructors do not run a second time in the copy. Status 0 means an answer was written whole, be
// it pages or a message; 3 that writing it failed; 4 that something other than ImportError was
// thrown.
[[noreturn]] void runChild(const QString& jetPath, const JetTable& mapping, int resultFd, int warningFd,
                           rlim_t memoryLimit, int seconds)
{
    // libmdb's warnings go to the parent, which counts them; nothing reaches the terminal.
    ::dup2(warningFd, STDERR_FILENO);
    ::dup2(warningFd, STDOUT_FILENO);
    ::close(warningFd);
#if !defined(OSEARCH_UNDER_SANITIZER) && !defined(OSEARCH_NO_MEMORY_LIMIT)
    const rlimit memory{memoryLimit, memoryLimit};
    ::setrlimit(RLIMIT_AS, &memory);
#else
    (void)memoryLimit; // a sanitizer reserves far more address space than any limit
#endif
    // The soft limit raises SIGXCPU, which the parent recognises; one second later the hard limit
    // kills the child outright. This counts processor time only, so a child that merely waits is
    // left to the parent's clock.
    const rlimit cpu{rlim_t(seconds), rlim_t(seconds) + 1};
    ::setrlimit(RLIMIT_CPU, &cpu);
    int status = 0;
    try {
        const std::vector<Page> pages = readJetPagesHere(jetPath, mapping);
        status = platform::Files::writeAll(resultFd, encodeResult(&pages, {})) ? 0 : 3;
    } catch (const ImportError& e) {
        // A refusal is a proper answer: the message goes through the pipe and the status is still
        // 0.
        status = platform::Files::writeAll(resultFd, encodeResult(nullptr, e.message())) ? 0 : 3;
    } catch (...) {
        status = 4; // memory ran out, or another failure: the parent says the file is damaged
    }
    ::close(resultFd);
    ::_exit(status);
}

int lastJetWarnings = 0;
int readSeconds = JetReadSeconds;
long long readMemoryBase = JetReadMemoryBase;

} // namespace

void setJetReadLimitsForTesting(int seconds, long long memoryBase)
{
    // Zero or a negative value puts the default back.
    readSeconds = seconds > 0 ? seconds : JetReadSeconds;
    readMemoryBase = memoryBase > 0 ? memoryBase : JetReadMemoryBase;
}

int jetWarningsOfLastRead()
{
    // Reset at the start of each readJetPages, so it is 0 also when the file was refused before a
    // child was started.
    return lastJetWarnings;
}

std::vector<Page> readJetPages(const QString& jetPath, const JetTable& mapping)
{
    lastJetWarnings = 0;
    const QString file = shownName(jetPath);
    if (const QString why = platform::Files::whyNotReadable(jetPath); !why.isEmpty())
        throw ImportError(u"%1 cannot be read: %2."_s.arg(file, why));
    if (!QFileInfo(jetPath).isFile())
        throw ImportError(u"%1 does not exist."_s.arg(file));
    if (!platform::RecordStore::isJetFile(jetPath))
        throw ImportError(u"%1 is not an Access/Jet database."_s.arg(file));

    // A few times the file for the pages as read, and room for libmdb's own tables.
    const rlim_t memoryLimit = rlim_t(readMemoryBase) + rlim_t(QFileInfo(jetPath).size()) * 32;
    // Started at -1 so that the failure branch can tell which ends were opened. O_CLOEXEC keeps a
    // program started meanwhile by another thread from inheriting a write end, which would hold
    // off the end of file awaited below.
    int result[2] = {-1, -1};
    int warnings[2] = {-1, -1};
    if (::pipe2(result, O_CLOEXEC) != 0 || ::pipe2(warnings, O_CLOEXEC) != 0) {
        for (const int fd : {result[0], result[1], warnings[0], warnings[1]})
            if (fd >= 0)
                ::close(fd);
        throw ImportError(
            u"%1 cannot be read: %2."_s.arg(file, QString::fromLocal8Bit(std::strerror(errno))));
    }
    // Empties the stdio buffers before the fork, so the child's copy holds no pending output that
    // could appear twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(result[0]);
        ::close(warnings[0]);
        runChild(jetPath, mapping, result[1], warnings[1], memoryLimit, readSeconds);
    }
    ::close(result[1]);
    ::close(warnings[1]);
    // The parent's write ends are closed by now. With only the child holding them, its exit brings
    // end of file on both pipes, which is what ends the loop below.
    if (child < 0) {
        ::close(result[0]);
        ::close(warnings[0]);
        throw ImportError(
            u"%1 cannot be read: %2."_s.arg(file, QString::fromLocal8Bit(std::strerror(errno))));
    }

    QByteArray answer;
    int warningLines = 0;
    bool timedOut = false;
    QElapsedTimer clock;
    clock.start();
    // Both pipes are drained together: a child blocked on a full warnings pipe would never get to
    // its answer, and the other way round.
    pollfd fds[2] = {{result[0], POLLIN, 0}, {warnings[0], POLLIN, 0}};
    int open = 2;
    char buffer[65536];
    while (open > 0) {
        // The limit is on elapsed time over the whole read and is worked out afresh each round, so
        // a child that keeps sending data cannot extend it.
        const qint64 left = qint64(readSeconds) * 1000 - clock.elapsed();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        const int ready = ::poll(fds, 2, int(std::min<qint64>(left, 1000)));
        if (ready < 0 && errno != EINTR)
            break;
        for (pollfd& p : fds) {
            if (p.fd < 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = ::read(p.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            // End of file or a read error finishes this pipe. poll ignores a negative descriptor,
            // so the other one can go on alone.
            if (n <= 0) {
                ::close(p.fd);
                p.fd = -1;
                --open;
                continue;
            }
            if (p.fd == result[0])
                answer.append(buffer, n);
            else
                warningLines += int(std::count(buffer, buffer + n, '\n'));
        }
    }
    // A pipe still open means the time ran out or poll failed. The child is killed first, as
    // waitpid would otherwise wait for as long as it runs.
    if (open > 0)
        ::kill(child, SIGKILL);
    for (const pollfd& p : fds)
        if (p.fd >= 0)
            ::close(p.fd);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    lastJetWarnings = warningLines;

    // The timeout is reported ahead of the exit status, which would only show the SIGKILL sent
    // above.
    const QString warned = warningLines > 0 ? u"; libmdb warned %1 time(s)"_s.arg(warningLines) : QString();
    if (timedOut)
        throw ImportError(
            u"%1 cannot be read: the file is damaged (reading it took longer than %2 s%3)."_s.arg(file)
                .arg(readSeconds)
                .arg(warned));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // libmdb aborts when its memory runs out, or the limit makes an allocation fail.
        const bool memory = (WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) ||
                            (WIFEXITED(status) && WEXITSTATUS(status) == 4);
        // The shift turns bytes into MB: 536870912 >> 20 is 512.
        const QString how = WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU
                                ? u"reading it took more than %1 s"_s.arg(readSeconds)
                            : memory ? u"reading it needed more than %1 MB"_s.arg(memoryLimit >> 20)
                            : WIFSIGNALED(status)
                                ? u"the reading stopped with signal %1"_s.arg(WTERMSIG(status))
                                : u"the reading failed"_s;
        throw ImportError(u"%1 cannot be read: the file is damaged (%2%3)."_s.arg(file, how, warned));
    }
    // Read in the order encodeResult wrote. An empty or cut answer puts the stream in an error
    // state, which the last check turns into a refusal.
    QDataStream in(answer);
    qint32 code = -1;
    in >> code;
    if (code == 1) {
        QString message;
        in >> message;
        throw ImportError(
            message + (warningLines > 0 ? u" (libmdb warned %1 time(s).)"_s.arg(warningLines) : QString()));
    }
    quint32 count = 0;
    in >> count;
    std::vector<Page> pages;
    // The count comes from the child, so the reservation is capped, and the loop stops at the
    // first failed read instead of running to the count.
    pages.reserve(std::min<quint32>(count, MaxPageNumber));
    for (quint32 k = 0; k < count && in.status() == QDataStream::Ok; ++k) {
        qint32 index = 0;
        QString text, note;
        bool hasNote = false;
        in >> index >> text >> hasNote >> note;
        Page page{int(index), text, hasNote ? QVariant(note) : QVariant()};
        pages.push_back(std::move(page));
    }
    if (code != 0 || in.status() != QDataStream::Ok || pages.size() != count)
        throw ImportError(
            u"%1 cannot be read: the file is damaged (the reading gave no whole answer%2)."_s.arg(file,
                                                                                                  warned));
    return pages;
}

bool importJet(const QString& jetPath, const QString& storePath, const JetTable& table, bool replace,
               QString* error)
{
    // The database is read in full before the target is checked or written, so one that cannot be
    // read leaves storePath as it was. Only ImportError becomes a false result; other exceptions
    // pass through.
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
    // Uses the table and column names that a default JetTable carries.
    return convertJetInPlace(path, JetTable{}, backupPath, error);
}

bool convertJetInPlace(const QString& path, const JetTable& table, QString* backupPath, QString* error)
{
    // The order protects the original: pages read, new store written beside it, original renamed
    // to the backup, new store renamed to path. A failure reported before the first rename leaves
    // path untouched; one at the second rename moves the backup back.
    try {
        const std::vector<Page> pages = readJetPages(path, table);
        // An older backup is kept: the next free name takes this one.
        QString backup = path + u".jet.bak"_s;
        // Tries ".jet.bak", then ".jet.bak.2" up to ".jet.bak.99", and gives up when those 99
        // names are taken.
        for (int n = 2; QFileInfo::exists(backup); ++n) {
            if (n > 99)
                throw ImportError(u"No free name for a backup of %1."_s.arg(shownName(path)));
            backup = path + u".jet.bak.%1"_s.arg(n);
        }
        // In the same directory as path, so that putting it in place is a rename and not a copy.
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
        // Set only on success, when the backup really stands under that name.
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
