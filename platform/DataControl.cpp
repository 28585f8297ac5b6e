#include "DataControl.h"

#include "FoldedStore.h"
#include "QueryDialect.h"
#include "QueryRun.h"
#include "SearchIndex.h"
#include "SqliteDb.h"
#include "StoreCaches.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <unordered_set>
#include <utility>

using namespace Qt::StringLiterals;

namespace platform {

using QueryDialect::Column;
using sqlite::Database;
using sqlite::Statement;

namespace {

struct Binding {
    Column column = Column::Holytext;
    std::function<void(const QVariant&)> show;
    std::function<std::optional<QString>()> takeEdit;
    bool guarded = false;
    QPointer<QObject> context;

    bool alive() const { return !guarded || context; }
};

QString noCurrentRecord()
{
    return QCoreApplication::translate("DataControl", "No current record.");
}

int slot(Column c)
{
    return int(c);
}

// A query's found pages are first counted this long after it ran: the caller lets events run
// on its way to showing the first found page (the OK of the query dialog, a page move's
// Validate), and the page is painted before the count takes its slices.
constexpr int CountAfterMs = 25;

} // namespace

struct DataControl::Impl {
    explicit Impl(DataControl* owner, int idx) : index(idx), recordset(owner) {}

    int index;
    QString databaseName;
    QString recordSource;
    bool wholeWords = false;
    QString caption;
    bool readOnly = false;

    // The open store and what it was opened as.
    std::unique_ptr<Database> db;
    QString openPath;
    bool openReadOnly = false;
    bool fileReadOnly = false;
    bool openFileReadOnly = false;
    bool searchIndex = false;
    std::unique_ptr<Statement> fetch;
    std::unique_ptr<Statement> update[3];
    std::unique_ptr<PageCache> cache; // page stores only
    std::unique_ptr<NoteCache> notes; // note stores only
    // A read of the pages or notes on a thread of its own, and where the file stood when it began.
    std::unique_ptr<FoldedStore::ReadAhead> readAhead;
    qint64 readAheadSince = 0;
    NoteCache::Stamp readAheadNotesSince;
    bool readAheadAfterSearch = false;

    // After a query or find on the page text: the folded copy read for the next ones
    // (preparePagesInBackground checks whether it is held or being read).
    void searched(DataControl& owner)
    {
        if (readAheadAfterSearch && cache)
            owner.preparePagesInBackground();
    }

    std::shared_ptr<const Prepared> source;   // of the record set
    std::shared_ptr<const Prepared> criteria; // of the last find
    std::vector<Row> rows;                    // in page order, those matched so far
    // A page store's every page, as the record set held them before a query took their place, and
    // the file's counter when they were read: the way back to all pages (a query that found
    // nothing) reads none of them again while the counter stands there.
    std::vector<Row> allPages;
    std::optional<qint64> allPagesAt;
    std::optional<qint64> rowsAt; // the same for rows, while they are every page
    Unmatched unmatched;          // of the record source, after rows
    Statements matching;          // for unmatched
    QTimer matchWhenIdle;         // single shot, a slice of unmatched each
    qsizetype pos = -1;
    bool bof = true;
    bool eof = true;
    bool noMatch = false;

    // Values of the current record, read once per record.
    bool loaded = false;
    std::array<QVariant, 3> values;

    std::vector<Binding> bindings;
    Recordset recordset;

    bool hasCurrent() const { return pos >= 0 && pos < qsizetype(rows.size()); }
    // What the record source selects; nothing before the first refresh.
    bool selects(Column c) const { return source && source->query.selects(c); }
};

namespace {

std::unique_ptr<Database> openFor(const QString& path, bool readOnly, bool fileReadOnly, bool* searchIndex,
                                  bool* textVersion)
{
    auto db = std::make_unique<Database>(sqlite::openStore(
        path, readOnly || fileReadOnly ? Database::Mode::ReadOnly : Database::Mode::ReadWrite));
    // A page store keeps a whole collection in its page cache, so a query never waits for
    // the disk; a note store only visits pages one at a time.
    if (readOnly)
        db->exec("PRAGMA cache_size = -32768");
    const SearchIndex::Presence index = SearchIndex::detect(*db);
    *searchIndex = index.trusted;
    *textVersion = index.countsTextChanges;
    return db;
}

} // namespace

DataControl::DataControl(int index, QObject* parent) : QObject(parent), d(std::make_unique<Impl>(this, index))
{
    d->matchWhenIdle.setSingleShot(true);
    connect(&d->matchWhenIdle, &QTimer::timeout, this, [this] {
        // A slice short enough that the window stays smooth while a large found set is counted.
        matchAllFoundQuietly(QDeadlineTimer(2));
        if (d->unmatched.any())
            d->matchWhenIdle.start(0);
    });
    // Connected here, on this object's thread: the read-ahead's thread only raises the signal,
    // and makes nothing that crosses to this one.
    connect(
        this, &DataControl::readAheadEnded, this,
        [this] {
            if (takeReadAhead())
                emit readAheadDone();
        },
        Qt::QueuedConnection);
}

DataControl::~DataControl()
{
    // A read on its own thread is ended and waited for while this object is whole.
    d->readAhead.reset();
    // A failed write is reported through writeFailed; only a bound widget's own callback
    // could throw here, and a destructor must not pass that on.
    try {
        close();
    } catch (...) {
    }
}

int DataControl::index() const
{
    return d->index;
}

void DataControl::setDatabaseName(const QString& path)
{
    if (path.isEmpty() && d->db)
        close();
    d->databaseName = path;
}

QString DataControl::databaseName() const
{
    return d->databaseName;
}

void DataControl::setRecordSource(const QString& source)
{
    d->recordSource = source;
}

void DataControl::setWholeWords(bool whole)
{
    d->wholeWords = whole;
}

bool DataControl::wholeWords() const
{
    return d->wholeWords;
}

QString DataControl::recordSource() const
{
    return d->recordSource;
}

void DataControl::setReadOnly(bool readOnly)
{
    d->readOnly = readOnly;
}

void DataControl::setFileReadOnly(bool readOnly)
{
    d->fileReadOnly = readOnly;
}

bool DataControl::readOnly() const
{
    return d->readOnly;
}

void DataControl::setCaption(const QString& caption)
{
    if (caption == d->caption)
        return;
    d->caption = caption;
    emit captionChanged(caption);
}

QString DataControl::caption() const
{
    return d->caption;
}

bool DataControl::isOpen() const
{
    return d->db != nullptr;
}

bool DataControl::hasSearchIndex() const
{
    return d->db && d->searchIndex;
}

void DataControl::preparePages()
{
    takeReadAhead();
    if (d->db && d->cache)
        d->cache->refresh(*d->db);
    if (d->db && d->notes)
        d->notes->refresh(*d->db);
}

void DataControl::preparePagesInBackground()
{
    if (!d->db || d->readAhead)
        return;
    using FoldedStore::ReadAhead;
    ReadAhead::What what = ReadAhead::What::Pages;
    if (d->cache) {
        const qint64 since = d->cache->version(*d->db);
        if (d->cache->holds(since))
            return;
        d->readAheadSince = since;
    } else if (d->notes) {
        const NoteCache::Stamp since = d->notes->stamp(*d->db);
        if (d->notes->holds(since))
            return;
        d->readAheadNotesSince = since;
        what = ReadAhead::What::Notes;
    } else {
        return;
    }
    // Called on the reading thread: the taking up is queued to this object's own thread. The
    // read is waited for before this object goes, and a call still queued then goes with it.
    d->readAhead =
        std::make_unique<ReadAhead>(d->openPath, what, [this] { emit readAheadEnded(QPrivateSignal()); });
}

bool DataControl::isReadingAhead() const
{
    return d->readAhead != nullptr;
}

void DataControl::setReadAheadAfterSearch(bool on)
{
    d->readAheadAfterSearch = on;
}

bool DataControl::takeReadAhead()
{
    if (!d->readAhead || !d->readAhead->finished())
        return false;
    std::unique_ptr<FoldedStore::Pages> pages = d->readAhead->takePages();
    std::unique_ptr<FoldedStore::Notes> notes = d->readAhead->takeNotes();
    d->readAhead.reset();
    try {
        if (d->db && d->cache)
            d->cache->adopt(*d->db, std::move(pages), d->readAheadSince);
        if (d->db && d->notes)
            d->notes->adopt(*d->db, std::move(notes), d->readAheadNotesSince);
    } catch (const StoreError&) {
        // Dropped: the next query reads the file itself and reports what is wrong with it.
    }
    return true;
}

Recordset& DataControl::recordset()
{
    return d->recordset;
}

void DataControl::refresh()
{
    if (d->databaseName.isEmpty())
        throw StoreError(
            QCoreApplication::translate("DataControl", "No store file is set for this data control."));
    // Everything that can fail comes first, so a rejected text leaves the record set as it was.
    const std::shared_ptr<const Prepared> source =
        d->source && d->source->text == d->recordSource && d->source->wholeWords == d->wholeWords
            ? d->source
            : prepareSource(d->recordSource, d->wholeWords);

    std::unique_ptr<Database> newDb;
    std::unique_ptr<PageCache> newCache;
    std::unique_ptr<NoteCache> newNotes;
    Statements newMatching;
    bool newIndex = d->searchIndex;
    if (!d->db || d->openPath != d->databaseName || d->openReadOnly != d->readOnly ||
        d->openFileReadOnly != d->fileReadOnly) {
        bool textVersion = false;
        newDb = openFor(d->databaseName, d->readOnly, d->fileReadOnly, &newIndex, &textVersion);
        if (d->readOnly)
            newCache = std::make_unique<PageCache>(textVersion);
        else
            newNotes = std::make_unique<NoteCache>();
        if (newCache && newIndex) {
            // What a page store's first query would otherwise set up on the way: the statements
            // it runs and what the index reads before any answer (a tenth of a millisecond).
            newCache->version(*newDb);
            newMatching.prepare(*newDb, true);
        }
    }
    if (newDb)
        d->readAhead.reset(); // of the file that was open
    else
        takeReadAhead(); // a query that comes after it uses what it read
    const bool reopened = newDb != nullptr;
    Database& db = newDb ? *newDb : *d->db;
    PageCache* cache = newDb ? newCache.get() : d->cache.get();
    Unmatched unmatched;
    std::vector<Row> rows;
    std::optional<qint64> rowsAt;
    if (!source->where() && cache) {
        // Read before the pages: a change that comes between only makes the list look older.
        rowsAt = cache->version(db);
        if (!reopened && d->allPagesAt == rowsAt) {
            rows = std::exchange(d->allPages, {});
            d->allPagesAt.reset();
        }
    }
    if (rows.empty())
        rows = runQuery(db, source->where(), newIndex, cache, newDb ? newMatching : d->matching, unmatched);

    if (!rows.empty())
        emit validate();
    flushEdits();

    if (newDb) {
        d->fetch.reset();
        d->matching = std::move(newMatching);
        for (auto& u : d->update)
            u.reset();
        d->cache = std::move(newCache);
        d->notes = std::move(newNotes);
        d->db = std::move(newDb);
        d->openPath = d->databaseName;
        d->openReadOnly = d->readOnly;
        d->openFileReadOnly = d->fileReadOnly;
        d->searchIndex = newIndex;
    }
    // Every page kept while a query's pages are shown, for the way back.
    if (!reopened && source->where() && d->rowsAt) {
        d->allPages = std::move(d->rows);
        d->allPagesAt = d->rowsAt;
    } else if (reopened || !source->where()) {
        d->allPages = {};
        d->allPagesAt.reset();
    }
    d->source = source;
    d->rows = std::move(rows);
    d->rowsAt = rowsAt;
    d->unmatched = std::move(unmatched);
    if (d->unmatched.any())
        d->matchWhenIdle.start(CountAfterMs);
    else
        d->matchWhenIdle.stop();
    d->pos = d->rows.empty() ? -1 : 0;
    d->bof = d->eof = d->rows.empty();
    d->noMatch = false;
    d->loaded = false;
    showBound();
    if (d->hasCurrent())
        emit reposition(d->index);
    if (source->where())
        d->searched(*this);
}

void DataControl::close()
{
    if (!d->db)
        return;
    d->readAhead.reset();
    flushEdits();
    d->fetch.reset();
    d->matching = {};
    for (auto& u : d->update)
        u.reset();
    d->cache.reset();
    d->notes.reset();
    d->db.reset();
    d->openPath.clear();
    d->rows.clear();
    d->rowsAt.reset();
    d->allPages = {};
    d->allPagesAt.reset();
    d->unmatched = {};
    d->matchWhenIdle.stop();
    d->pos = -1;
    d->bof = d->eof = true;
    d->loaded = false;
}

void DataControl::bind(const QString& column, std::function<void(const QVariant&)> show,
                       std::function<std::optional<QString>()> takeEdit)
{
    const auto c = QueryDialect::columnFromName(column);
    if (!c)
        throw StoreError(u"There is no column \"%1\" to bind."_s.arg(column));
    Binding b;
    b.column = *c;
    b.show = std::move(show);
    b.takeEdit = std::move(takeEdit);
    d->bindings.push_back(std::move(b));
    if (d->hasCurrent() && d->bindings.back().show) {
        QVariant v;
        try {
            v = d->recordset.field(column);
        } catch (const StoreError&) {
            // A column the record source does not select shows as empty.
        }
        d->bindings.back().show(v);
    }
}

void DataControl::bind(const QString& column, QObject* context, std::function<void(const QVariant&)> show,
                       std::function<std::optional<QString>()> takeEdit)
{
    bind(column, std::move(show), std::move(takeEdit));
    d->bindings.back().guarded = true;
    d->bindings.back().context = context;
}

void DataControl::flushEdits()
{
    // What counts is how the file was opened, not a setting for the next refresh.
    if (!d->db || d->openReadOnly || !d->hasCurrent())
        return;
    for (const Binding& b : d->bindings) {
        if (!b.takeEdit || !b.alive())
            continue;
        const std::optional<QString> edit = b.takeEdit();
        if (!edit)
            continue;
        const Row row = d->rows[size_t(d->pos)];
        const QString failure = QCoreApplication::translate(
            "DataControl", "The %1 of page %2 could not be saved in the store file %3: %4");
        const QString what = b.column == Column::Note
                                 ? QCoreApplication::translate("DataControl", "study note")
                                 : QueryDialect::columnName(b.column);
        const QString file = QDir::toNativeSeparators(d->openPath);
        if (d->db->isReadOnly()) {
            emit writeFailed(failure.arg(what).arg(row.page).arg(
                                 file, QCoreApplication::translate("DataControl", "the file is read-only.")),
                             row.page, *edit);
            continue;
        }
        try {
            auto& stmt = d->update[slot(b.column)];
            if (!stmt) {
                const QString sql = u"UPDATE holytext SET \"%1\" = ? WHERE rowid = ?"_s.arg(
                    QueryDialect::columnName(b.column));
                stmt = std::make_unique<Statement>(*d->db, sql);
            }
            Statement::Reset r(*stmt);
            if (b.column == Column::Index)
                stmt->bindInt(1, edit->toLongLong());
            else
                stmt->bindText(1, *edit);
            stmt->bindInt(2, row.rowid);
            stmt->step();
            d->loaded = false;
            if (d->db->changes() == 0)
                emit writeFailed(failure.arg(what).arg(row.page).arg(
                                     file, QCoreApplication::translate("DataControl",
                                                                       "the page is no longer in the file.")),
                                 row.page, *edit);
            else if (d->notes && b.column == Column::Note)
                d->notes->noteWritten(*d->db, row, *edit);
        } catch (const StoreError& e) {
            emit writeFailed(failure.arg(what).arg(row.page).arg(file, e.description()), row.page, *edit);
        }
    }
}

void DataControl::showBound()
{
    for (const Binding& b : d->bindings) {
        if (!b.show || !b.alive())
            continue;
        QVariant v;
        if (d->hasCurrent()) {
            try {
                v = d->recordset.field(QueryDialect::columnName(b.column));
            } catch (const StoreError&) {
                // A column the record source does not select shows as empty.
            }
        }
        b.show(v);
    }
}

void DataControl::matchFound(size_t want, const QDeadlineTimer& until)
{
    Unmatched& u = d->unmatched;
    if (!u.any() || !d->db || !d->cache)
        return;
    takeReadAhead();
    matchUnmatched(*d->db, *d->source, d->searchIndex, *d->cache, d->matching, u, d->rows, want, until,
                   d->allPagesAt == u.since ? &d->allPages : nullptr);
    if (u.any())
        return;
    u = {};
    d->matchWhenIdle.stop();
    emit recordCountKnown();
}

void DataControl::matchAllFound()
{
    matchFound(std::numeric_limits<size_t>::max(), QDeadlineTimer(QDeadlineTimer::Forever));
}

void DataControl::matchAllFoundQuietly(const QDeadlineTimer& until)
{
    try {
        matchFound(std::numeric_limits<size_t>::max(), until);
    } catch (const StoreError& e) {
        // The store cannot be read any more: the record set ends with what was matched; the
        // next read of the store says what is wrong.
        qWarning("%s", qPrintable(e.description()));
        d->unmatched = {};
        d->matchWhenIdle.stop();
        emit recordCountKnown();
    }
}

void DataControl::moveTo(qsizetype newPos)
{
    if (newPos >= 0 && newPos < qsizetype(d->rows.size()))
        emit validate();
    flushEdits();
    // The Validate handler lets pending events run, and one of them may have refreshed
    // this control: the record set is read again here.
    const qsizetype n = qsizetype(d->rows.size());
    d->pos = std::clamp<qsizetype>(newPos, -1, n);
    d->bof = d->pos < 0 || n == 0;
    d->eof = d->pos >= n || n == 0;
    d->loaded = false;
    showBound();
    if (d->hasCurrent())
        emit reposition(d->index);
}

// --- Recordset ---

void Recordset::moveFirst()
{
    auto& d = *m_owner->d;
    if (d.rows.empty())
        throw StoreError(noCurrentRecord());
    m_owner->moveTo(0);
}

void Recordset::moveLast()
{
    auto& d = *m_owner->d;
    m_owner->matchAllFound();
    if (d.rows.empty())
        throw StoreError(noCurrentRecord());
    m_owner->moveTo(qsizetype(d.rows.size()) - 1);
}

void Recordset::moveNext()
{
    auto& d = *m_owner->d;
    if (d.eof)
        throw StoreError(noCurrentRecord());
    if (d.pos + 1 >= qsizetype(d.rows.size()))
        m_owner->matchFound(size_t(d.pos) + 2, QDeadlineTimer(QDeadlineTimer::Forever));
    m_owner->moveTo(d.pos + 1);
}

void Recordset::movePrevious()
{
    auto& d = *m_owner->d;
    if (d.bof)
        throw StoreError(noCurrentRecord());
    m_owner->moveTo(d.pos - 1);
}

bool Recordset::bof() const
{
    return m_owner->d->bof;
}

bool Recordset::eof() const
{
    return m_owner->d->eof;
}

bool Recordset::hasCurrent() const
{
    return m_owner->d->hasCurrent();
}

void Recordset::findFirst(const QString& criteria, bool wholeWords)
{
    m_owner->find(criteria, 0, +1, wholeWords);
}

void Recordset::findNext(const QString& criteria, bool wholeWords)
{
    const auto& d = *m_owner->d;
    m_owner->find(criteria, d.pos + 1, +1, wholeWords);
}

void Recordset::findPrevious(const QString& criteria, bool wholeWords)
{
    const auto& d = *m_owner->d;
    const qsizetype from = d.pos < 0 ? -1 : std::min<qsizetype>(d.pos, qsizetype(d.rows.size())) - 1;
    m_owner->find(criteria, from, -1, wholeWords);
}

bool Recordset::noMatch() const
{
    return m_owner->d->noMatch;
}

void DataControl::find(const QString& criteria, qsizetype from, int step, bool wholeWords)
{
    if (!d->db)
        throw StoreError(QCoreApplication::translate(
            "DataControl", "The data control has no open store; refresh it first."));
    matchAllFound();
    // Kept alive here: a Validate handler of the move may run another find. An "index = n"
    // needs no plan: it is a binary search over the record set, and it changes from find to
    // find as the page stores follow each other.
    std::shared_ptr<const Prepared> prepared;
    const bool known = d->criteria && d->criteria->text == criteria && d->criteria->wholeWords == wholeWords;
    QueryDialect::Condition parsed =
        known ? QueryDialect::Condition() : QueryDialect::parseCriteria(criteria);
    if (known)
        prepared = d->criteria;
    else if (parsed.kind != QueryDialect::Condition::Kind::Equals)
        prepared = d->criteria = prepareCriteria(criteria, std::move(parsed), wholeWords);
    const QueryDialect::Condition& c = prepared ? prepared->plan->where() : parsed;
    if (readsUnselected(c, [this](Column col) { return d->selects(col); }))
        throw StoreError(
            u"The criteria \"%1\" name a column that the record source does not select."_s.arg(criteria));

    const qsizetype n = qsizetype(d->rows.size());
    qsizetype found = -1;
    if (c.kind == QueryDialect::Condition::Kind::Equals) {
        // Page order makes "index = n" a binary search.
        const auto it = std::lower_bound(d->rows.begin(), d->rows.end(), c.number,
                                         [](const Row& r, qint64 page) { return r.page < page; });
        if (it != d->rows.end() && it->page == c.number) {
            const qsizetype at = qsizetype(it - d->rows.begin());
            if (step > 0 ? at >= from : at <= from)
                found = at;
        }
    } else {
        takeReadAhead();
        std::vector<Row> matched;
        forEachMatch(*d->db, *prepared, d->searchIndex, d->cache.get(), d->notes.get(), d->matching, matched);
        std::unordered_set<qint64> matching;
        for (const Row& r : matched)
            matching.insert(r.rowid);
        d->searched(*this);
        for (qsizetype i = std::max<qsizetype>(from, -1); i >= 0 && i < n; i += step) {
            if (matching.count(d->rows[size_t(i)].rowid)) {
                found = i;
                break;
            }
        }
    }
    d->noMatch = found < 0;
    if (found >= 0)
        moveTo(found);
}

QVariant Recordset::field(const QString& name) const
{
    auto& d = *m_owner->d;
    const auto c = QueryDialect::columnFromName(name);
    if (!c || !d.selects(*c))
        throw StoreError(fieldNotSelected(name));
    if (!d.hasCurrent())
        throw StoreError(noCurrentRecord());
    if (!d.loaded) {
        if (!d.fetch)
            d.fetch = std::make_unique<Statement>(
                *d.db, "SELECT holytext, \"index\", note FROM holytext WHERE rowid = ?");
        Statement::Reset r(*d.fetch);
        d.fetch->bindInt(1, d.rows[size_t(d.pos)].rowid);
        if (!d.fetch->step())
            throw StoreError(
                QCoreApplication::translate("DataControl",
                                            "The record of page %1 has been deleted from the store file %2.")
                    .arg(d.rows[size_t(d.pos)].page)
                    .arg(QDir::toNativeSeparators(d.openPath)));
        // Text columns come back as text whatever SQLite stored; Null stays an invalid QVariant.
        for (const Column col : {Column::Holytext, Column::Note}) {
            const QVariant v = d.fetch->columnValue(col == Column::Holytext ? 0 : 2);
            d.values[slot(col)] = v.isValid() ? QVariant(v.toString()) : QVariant();
        }
        d.values[slot(Column::Index)] = QVariant(int(d.fetch->columnInt(1)));
        d.loaded = true;
    }
    return d.values[slot(*c)];
}

int Recordset::recordCount() const
{
    m_owner->matchAllFoundQuietly(QDeadlineTimer(QDeadlineTimer::Forever));
    return int(m_owner->d->rows.size());
}

bool Recordset::recordCountKnown() const
{
    return !m_owner->d->unmatched.any();
}

int Recordset::absolutePosition() const
{
    const auto& d = *m_owner->d;
    return d.hasCurrent() ? int(d.pos) : -1;
}

qint64 Recordset::pageNumber() const
{
    const auto& d = *m_owner->d;
    if (!d.hasCurrent())
        throw StoreError(noCurrentRecord());
    return d.rows[size_t(d.pos)].page;
}

std::vector<qint64> Recordset::pageNumbers() const
{
    m_owner->matchAllFoundQuietly(QDeadlineTimer(QDeadlineTimer::Forever));
    std::vector<qint64> pages;
    pages.reserve(m_owner->d->rows.size());
    for (const Row& r : m_owner->d->rows)
        pages.push_back(r.page);
    return pages;
}

} // namespace platform
