#include "DataControl.h"

#include "FoldedStore.h"
#include "JetLike.h"
#include "PageFilter.h"
#include "QueryDialect.h"
#include "SearchIndex.h"
#include "SqliteDb.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <numeric>
#include <optional>
#include <unordered_set>

using namespace Qt::StringLiterals;

namespace platform {

using QueryDialect::Column;
using sqlite::Database;
using sqlite::Statement;

namespace {

struct Row {
    qint64 rowid = 0;
    qint64 page = 0;
};

// A query's found pages not matched yet: the index's candidates after the last page matched.
// They are matched as a move or the count needs them, and a slice at a time when the window is
// idle, so that the first found page shows without every candidate page read before it.
struct Unmatched {
    QString narrow;            // the index query, while it may let more pages through
    std::vector<qint64> pages; // ascending: its latest run of candidates
    size_t next = 0;           // the first of them not matched yet
    int run = 8;               // candidates to ask for next: a few for the first found page, then
                               // many, so that the index is asked again only a few times
    qint64 since = 0;          // the file's counter when the index was first asked

    bool any() const { return next < pages.size() || !narrow.isEmpty(); }
};

// One page's row by its page number, as candidate pages are read.
Statement pageRowStatement(Database& db)
{
    return Statement(db, "SELECT rowid, \"index\", holytext, note FROM holytext WHERE \"index\" = ?");
}

// A page store's statements for matching found pages a run at a time, prepared once a
// connection (with what the index reads before its first answer).
struct Statements {
    std::unique_ptr<Statement> candidates; // SearchIndex::candidatePagesAfter
    std::unique_ptr<Statement> pageRow;    // pageRowStatement

    void prepare(Database& db)
    {
        if (candidates)
            return;
        candidates = std::make_unique<Statement>(SearchIndex::candidatePagesAfter(db));
        pageRow = std::make_unique<Statement>(pageRowStatement(db));
        SearchIndex::warm(db);
    }
};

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
    return u"No current record."_s;
}

// One counter of the store file, its statement prepared once: the store's own count of text
// changes, or SQLite's data version (moved by any other connection's write).
qint64 readCounter(std::unique_ptr<Statement>& statement, Database& db, bool textVersion)
{
    if (!statement)
        statement = std::make_unique<Statement>(textVersion ? SearchIndex::textVersion(db)
                                                            : Statement(db, "PRAGMA data_version"));
    Statement::Reset r(*statement);
    return statement->step() ? statement->columnInt(0) : 0;
}

// A read of the file that sees one state of it from start to end (a page store's read of all its
// pages on this thread).
class ReadTransaction
{
public:
    explicit ReadTransaction(Database& db) : m_db(db) { m_db.exec("BEGIN"); }
    ~ReadTransaction()
    {
        try {
            m_db.exec("COMMIT");
        } catch (const StoreError&) {
            // Only read: nothing to lose.
        }
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Database& m_db;
};

// The folded page texts of a page store, for its queries: a page store is open for the
// whole run and asks for its collection again and again. Each page has its sketch for the
// page filter, and the list of all pages is at hand for a record source without condition.
// Rebuilt when the page texts may have changed since: by the store's own count of text
// changes where it keeps one, else after any write to the file by anyone else (a note edit
// included).
class PageCache
{
public:
    explicit PageCache(bool textVersion) : m_textVersion(textVersion) {}

    // True when the pages held are those of the file now.
    bool isCurrent(Database& db) { return m_pages && holds(version(db)); }
    // True when the pages held are those of the file at this counter.
    bool holds(qint64 version) const { return m_pages && version == m_builtVersion; }

    // The pages, sure to be current. Throws StoreError.
    void refresh(Database& db)
    {
        const qint64 version = this->version(db);
        if (holds(version))
            return;
        m_pages.reset();
        {
            ReadTransaction t(db);
            m_pages = FoldedStore::readPages(db);
        }
        released(db);
        m_builtVersion = version;
    }

    // Pages read on another connection, started when this file's counter stood at since: taken
    // when it still does (no change can have come between), else dropped.
    void adopt(Database& db, std::unique_ptr<FoldedStore::Pages> pages, qint64 since)
    {
        if (!pages)
            return;
        const qint64 now = version(db);
        if (now != since || holds(now))
            return;
        m_pages = std::move(pages);
        m_builtVersion = since;
        released(db);
    }

    // Where the counter stands now. Throws StoreError.
    qint64 version(Database& db) { return readCounter(m_version, db, m_textVersion); }

    // Until the folded copy is held, the queries read the file mapped, without a copy into the
    // cache; no more than 64 MB of it, so that letting the mapping go takes a few milliseconds at
    // most. Mapped only once searched: a store only read stays as small as it was.
    void mapForQueries(Database& db)
    {
        if (m_mapped)
            return;
        db.exec("PRAGMA mmap_size = 67108864");
        m_mapped = true;
    }

    // Only while current.
    const FoldedStore::Pages& held() const { return *m_pages; }

private:
    // The pages are held here now: what SQLite read of the file on the way (its cache, the file
    // mapped for the queries before) would be a second copy for the whole run.
    void released(Database& db)
    {
        db.exec("PRAGMA mmap_size = 0; PRAGMA shrink_memory");
        m_mapped = false;
    }

    bool m_textVersion;
    std::unique_ptr<Statement> m_version;
    std::unique_ptr<FoldedStore::Pages> m_pages;
    qint64 m_builtVersion = 0;
    bool m_mapped = false;
};

// The folded study notes of a note store, for the note search: a note sits after its page's
// text in the record, so reading it from the file means reading the whole collection. Kept
// current by the store's own note writes (noteWritten) and rebuilt after any other change:
// by another program (data version) or by this connection beyond its note writes.
class NoteCache
{
public:
    struct Stamp {
        qint64 version = 0;
        qint64 changes = 0;
        bool operator==(const Stamp&) const = default;
    };

    bool isCurrent(Database& db) { return holds(stamp(db)); }
    bool holds(const Stamp& stamp) const { return m_notes && stamp == m_built; }

    // The notes, sure to be current. Throws StoreError.
    void refresh(Database& db)
    {
        if (isCurrent(db))
            return;
        m_notes.reset();
        {
            ReadTransaction t(db);
            m_notes = FoldedStore::readNotes(db);
        }
        m_built = stamp(db);
    }

    // Notes read on another connection since this one's stamp was since: taken when it still is.
    void adopt(Database& db, std::unique_ptr<FoldedStore::Notes> notes, const Stamp& since)
    {
        if (!notes)
            return;
        const Stamp now = stamp(db);
        if (now != since || holds(now))
            return;
        m_notes = std::move(notes);
        m_built = since;
    }

    // This connection has just stored the note of a page.
    void noteWritten(Database& db, const Row& row, const QString& note)
    {
        if (!m_notes)
            return;
        FoldedStore::Notes& n = *m_notes;
        const auto it = std::lower_bound(n.pages.begin(), n.pages.end(), row.page);
        const size_t i = size_t(it - n.pages.begin());
        if (it == n.pages.end() || *it != row.page || n.rowids[i] != row.rowid) {
            m_notes.reset();
            return;
        }
        JetLike::FoldedText folded;
        folded.setText(note);
        n.notes[i] = std::string(folded.bytes());
        n.isNull[i] = false;
        m_built.changes = db.totalChanges();
    }

    // The data version of the file and the changes of this connection, now. Throws StoreError.
    Stamp stamp(Database& db) { return {readCounter(m_version, db, false), db.totalChanges()}; }

    // Only while current.
    const FoldedStore::Notes& held() const { return *m_notes; }

private:
    std::unique_ptr<Statement> m_version;
    std::unique_ptr<FoldedStore::Notes> m_notes;
    Stamp m_built;
};

int slot(Column c)
{
    return int(c);
}

// A record source or a criteria text as parsed and planned, kept while the text stays the
// same: a page store runs its query again and again, a find its criteria.
struct Prepared {
    QString text;
    bool wholeWords = false;   // the same text matched by whole words is another plan
    QueryDialect::Query query; // record sources
    std::optional<SearchIndex::Plan> plan;
    std::optional<PageFilter::Filter> filter; // beside plan

    const Prepared* where() const { return plan ? this : nullptr; }
};

std::shared_ptr<const Prepared> prepareSource(const QString& text, bool wholeWords)
{
    auto p = std::make_shared<Prepared>();
    p->text = text;
    p->wholeWords = wholeWords;
    p->query = QueryDialect::parseRecordSource(text);
    if (p->query.where && wholeWords)
        QueryDialect::matchWholeWords(*p->query.where);
    if (p->query.where) {
        p->plan.emplace(*p->query.where);
        p->filter.emplace(p->plan->where());
    }
    return p;
}

std::shared_ptr<const Prepared> prepareCriteria(const QString& text, QueryDialect::Condition c,
                                                bool wholeWords)
{
    auto p = std::make_shared<Prepared>();
    p->text = text;
    p->wholeWords = wholeWords;
    if (wholeWords)
        QueryDialect::matchWholeWords(c);
    p->plan.emplace(std::move(c));
    p->filter.emplace(p->plan->where());
    return p;
}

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
    Unmatched unmatched;                      // of the record source, after rows
    Statements matching;                      // for unmatched
    QTimer matchWhenIdle;                     // single shot, a slice of unmatched each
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

// A column of the row at which s stands, s selecting rowid, "index", holytext, note.
QueryDialect::RowText rowText(const Statement& s, Column c)
{
    const int col = c == Column::Index ? 1 : c == Column::Holytext ? 2 : 3;
    if (s.columnIsNull(col))
        return {};
    const std::string_view v = s.columnUtf8(col);
    return {v.data(), v.size()};
}

// The pages the index lets through, ascending; inside the caller's read transaction.
std::vector<qint64> indexCandidates(Database& db, const QString& narrow)
{
    std::vector<qint64> candidates;
    Statement c = SearchIndex::candidatePages(db, narrow);
    Statement::Reset r(c);
    while (c.step())
        candidates.push_back(c.columnInt(0));
    std::sort(candidates.begin(), candidates.end());
    return candidates;
}

// Candidate pages of the index, matched from next on while more() says so, each page's row read
// from the file (pageRow, of pageRowStatement).
template <typename Keep, typename More>
void matchCandidates(Statement& pageRow, const QueryDialect::CompiledCondition& condition,
                     const std::vector<qint64>& pages, size_t& next, Keep keep, More more)
{
    const auto text = [&pageRow](Column c) { return rowText(pageRow, c); };
    for (; next < pages.size() && more(); ++next) {
        Statement::Reset r(pageRow);
        pageRow.bindInt(1, pages[next]);
        if (pageRow.step() && condition.matches(pageRow.columnInt(1), false, text))
            keep(Row{pageRow.columnInt(0), pageRow.columnInt(1)});
    }
}

// The index's next run of candidates after the last ones (of SearchIndex::candidatePagesAfter);
// its query is dropped once it has no more.
void nextCandidates(Statement& run, Unmatched& u)
{
    const int count = u.run;
    u.run = std::clamp(u.run * 8, 4096, 1 << 16);
    const qint64 after = u.pages.empty() ? std::numeric_limits<qint64>::min() : u.pages.back();
    u.pages.clear();
    u.next = 0;
    Statement::Reset r(run);
    run.bindText(1, u.narrow);
    run.bindInt(2, after);
    run.bindInt(3, count);
    while (run.step())
        u.pages.push_back(run.columnInt(0));
    if (qsizetype(u.pages.size()) < count)
        u.narrow.clear();
}

// The rows meeting a condition, in page order. The SQL is fixed: the trigram query is the
// only text that reaches SQLite, as a bound parameter, and the matcher decides every row.
template <typename Keep>
void forEachMatch(Database& db, const Prepared& prepared, bool searchIndex, PageCache* cache,
                  NoteCache* notes, Keep keep)
{
    const SearchIndex::Plan& plan = *prepared.plan;
    const QueryDialect::CompiledCondition& condition = plan.condition();
    if (notes && !condition.reads(Column::Holytext)) {
        notes->refresh(db);
        const FoldedStore::Notes& held = notes->held();
        JetLike::FoldedText note;
        JetLike::FoldedText number;
        size_t i = 0;
        const std::function<const JetLike::FoldedText*(Column)> value =
            [&](Column c) -> const JetLike::FoldedText* {
            if (c == Column::Note) {
                if (held.isNull[i])
                    return nullptr;
                note.setFolded(held.notes[i]);
                return &note;
            }
            number.setText(QString::number(held.pages[i]));
            return &number;
        };
        for (; i < held.pages.size(); ++i) {
            if (condition.matchesFolded(held.pages[i], false, value))
                keep(Row{held.rowids[i], held.pages[i]});
        }
        return;
    }
    const QString narrow = searchIndex ? plan.candidateQuery() : QString();
    // The folded copy is worth building for a scan of every page; while the index narrows
    // the search and the copy is not at hand, only the candidate pages are read. With the
    // copy at hand its own filter narrows the pages, in memory.
    if (cache && !condition.reads(Column::Note) && (narrow.isEmpty() || cache->isCurrent(db))) {
        cache->refresh(db);
        const FoldedStore::Pages& held = cache->held();
        JetLike::FoldedText page;
        JetLike::FoldedText number;
        size_t i = 0;
        const std::function<const JetLike::FoldedText*(Column)> value =
            [&](Column c) -> const JetLike::FoldedText* {
            if (c == Column::Holytext) {
                if (held.isNull[i])
                    return nullptr;
                page.setFolded(held.folded(i));
                return &page;
            }
            number.setText(QString::number(held.pages[i]));
            return &number;
        };
        std::vector<size_t> pages;
        const PageFilter::Filter& filter = *prepared.filter;
        if (filter.narrows()) {
            // The candidates, one bit a page in page order.
            const std::vector<quint64> candidates = filter.candidates(held.sketches);
            for (size_t w = 0; w < candidates.size(); ++w) {
                for (quint64 bits = candidates[w]; bits; bits &= bits - 1)
                    pages.push_back(w * 64 + size_t(std::countr_zero(bits)));
            }
        } else {
            pages.resize(held.pages.size());
            std::iota(pages.begin(), pages.end(), size_t(0));
        }
        // A query comes long after the pages were last read: the start of a page a few
        // candidates on is fetched from memory while this one is matched.
        constexpr size_t ahead = 4;
        for (size_t k = 0; k < pages.size(); ++k) {
            if (k + ahead < pages.size())
                __builtin_prefetch(held.text.data() + held.offsets[pages[k + ahead]]);
            i = pages[k];
            if (condition.matchesFolded(held.pages[i], false, value))
                keep(Row{held.rowids[i], held.pages[i]});
        }
        return;
    }
    if (cache)
        cache->mapForQueries(db);
    // One read of the file for the whole query, not a lock taken and checked for each statement.
    ReadTransaction t(db);
    if (!narrow.isEmpty()) {
        // Page numbers first: an empty answer of the index ends the query before any page is
        // read, and only the pages it lets through are read and matched.
        const std::vector<qint64> candidates = indexCandidates(db, narrow);
        Statement s = pageRowStatement(db);
        size_t next = 0;
        matchCandidates(s, condition, candidates, next, keep, [] { return true; });
        return;
    }
    Statement s(db, "SELECT rowid, \"index\", holytext, note FROM holytext "
                    "WHERE \"index\" IS NOT NULL ORDER BY \"index\"");
    const auto text = [&s](Column c) { return rowText(s, c); };
    Statement::Reset r(s);
    while (s.step()) {
        if (condition.matches(s.columnInt(1), false, text))
            keep(Row{s.columnInt(0), s.columnInt(1)});
    }
}

// A page store's query that the index narrows while the folded copy is not held: the rows up to
// the first match, the candidates after it left in rest (empty when called). Nullopt when the
// query is not one.
std::optional<std::vector<Row>> startQuery(Database& db, const Prepared& where, bool searchIndex,
                                           PageCache* cache, Statements& statements, Unmatched& rest)
{
    const SearchIndex::Plan& plan = *where.plan;
    if (!searchIndex || !cache || plan.candidateQuery().isEmpty() || plan.condition().reads(Column::Note) ||
        cache->isCurrent(db))
        return std::nullopt;
    cache->mapForQueries(db);
    ReadTransaction t(db);
    statements.prepare(db);
    std::vector<Row> rows;
    rest.since = cache->version(db);
    rest.narrow = plan.candidateQuery();
    // A few candidates are enough for the first found page nearly always; an empty answer of the
    // index ends the query here.
    while (rows.empty() && rest.any()) {
        nextCandidates(*statements.candidates, rest);
        matchCandidates(
            *statements.pageRow, plan.condition(), rest.pages, rest.next,
            [&rows](const Row& r) { rows.push_back(r); }, [&rows] { return rows.empty(); });
    }
    if (!rest.any())
        rest = {};
    return rows;
}

// The rows of a record source; rest gets what startQuery leaves unmatched.
std::vector<Row> runQuery(Database& db, const Prepared* where, bool searchIndex, PageCache* cache,
                          Statements& statements, Unmatched& rest)
{
    rest = {};
    std::vector<Row> rows;
    if (where) {
        if (std::optional<std::vector<Row>> first =
                startQuery(db, *where, searchIndex, cache, statements, rest))
            return std::move(*first);
        forEachMatch(db, *where, searchIndex, cache, nullptr, [&rows](const Row& r) { rows.push_back(r); });
        return rows;
    }
    // Every page, as the folded copy lists them while it is current.
    if (cache && cache->isCurrent(db)) {
        const FoldedStore::Pages& held = cache->held();
        rows.reserve(held.pages.size());
        for (size_t i = 0; i < held.pages.size(); ++i)
            rows.push_back({held.rowids[i], held.pages[i]});
        return rows;
    }
    Statement s(db, "SELECT rowid, \"index\" FROM holytext WHERE \"index\" IS NOT NULL ORDER BY \"index\"");
    Statement::Reset r(s);
    while (s.step())
        rows.push_back({s.columnInt(0), s.columnInt(1)});
    return rows;
}

// The condition reads a column for which selects() is false.
template <typename Selects> bool readsUnselected(const QueryDialect::Condition& c, const Selects& selects)
{
    if (c.kind == QueryDialect::Condition::Kind::And || c.kind == QueryDialect::Condition::Kind::Or)
        return std::any_of(
            c.operands.begin(), c.operands.end(),
            [&selects](const QueryDialect::Condition& o) { return readsUnselected(o, selects); });
    return !selects(c.column);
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
    d->readAhead = std::make_unique<ReadAhead>(d->openPath, what, [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (takeReadAhead())
                    emit readAheadDone();
            },
            Qt::QueuedConnection);
    });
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
        throw StoreError(u"No store file is set for this data control."_s);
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
            newMatching.prepare(*newDb);
        }
    }
    if (newDb)
        d->readAhead.reset(); // of the file that was open
    else
        takeReadAhead(); // a query that comes after it uses what it read
    Database& db = newDb ? *newDb : *d->db;
    Unmatched unmatched;
    std::vector<Row> rows = runQuery(db, source->where(), newIndex, newDb ? newCache.get() : d->cache.get(),
                                     newDb ? newMatching : d->matching, unmatched);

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
    d->source = source;
    d->rows = std::move(rows);
    d->unmatched = std::move(unmatched);
    if (d->unmatched.any())
        d->matchWhenIdle.start(0);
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
        const QString failure = u"The %1 of page %2 could not be saved in the store file %3: %4"_s;
        const QString what = b.column == Column::Note ? u"study note"_s : QueryDialect::columnName(b.column);
        const QString file = QDir::toNativeSeparators(d->openPath);
        if (d->db->isReadOnly()) {
            emit writeFailed(failure.arg(what).arg(row.page).arg(file, u"the file is read-only."_s), row.page,
                             *edit);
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
                emit writeFailed(
                    failure.arg(what).arg(row.page).arg(file, u"the page is no longer in the file."_s),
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
    Database& db = *d->db;
    bool askAgain = false;
    {
        ReadTransaction t(db);
        const qint64 now = d->cache->version(db);
        // Changed: the page texts are not those the index was asked of. Held: the folded copy
        // finds the rest faster than the file.
        askAgain = now != u.since || d->cache->holds(now);
        while (!askAgain && u.any() && d->rows.size() < want && !until.hasExpired()) {
            if (u.next == u.pages.size())
                nextCandidates(*d->matching.candidates, u);
            matchCandidates(
                *d->matching.pageRow, d->source->plan->condition(), u.pages, u.next,
                [this](const Row& r) { d->rows.push_back(r); },
                [&] { return d->rows.size() < want && !until.hasExpired(); });
        }
    }
    if (askAgain) {
        // The pages after the last found page are those the file has now.
        const qint64 after = d->rows.empty() ? std::numeric_limits<qint64>::min() : d->rows.back().page;
        u = {};
        forEachMatch(db, *d->source, d->searchIndex, d->cache.get(), nullptr, [this, after](const Row& r) {
            if (r.page > after)
                d->rows.push_back(r);
        });
    }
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
        throw StoreError(u"The data control has no open store; refresh it first."_s);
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
        std::unordered_set<qint64> matching;
        forEachMatch(*d->db, *prepared, d->searchIndex, d->cache.get(), d->notes.get(),
                     [&matching](const Row& r) { matching.insert(r.rowid); });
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
        throw StoreError(
            u"Item not found in this collection: the record source has no field \"%1\"."_s.arg(name));
    if (!d.hasCurrent())
        throw StoreError(noCurrentRecord());
    if (!d.loaded) {
        if (!d.fetch)
            d.fetch = std::make_unique<Statement>(
                *d.db, "SELECT holytext, \"index\", note FROM holytext WHERE rowid = ?");
        Statement::Reset r(*d.fetch);
        d.fetch->bindInt(1, d.rows[size_t(d.pos)].rowid);
        if (!d.fetch->step())
            throw StoreError(u"The record of page %1 has been deleted from the store file %2."_s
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
