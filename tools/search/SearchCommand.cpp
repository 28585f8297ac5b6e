#include "SearchCommand.h"

#include "DataControl.h"
#include "Files.h"
#include "FoundVerses.h"
#include "HandOver.h"
#include "LibrarySearch.h"
#include "NoteSearch.h"
#include "QueryDialect.h"
#include "RecordStore.h"
#include "ReferenceReader.h"
#include "SettingsStore.h"
#include "SqliteDb.h"
#include "StoreCaches.h"
#include "StoreError.h"
#include "VerseLines.h"
#include "WordSpans.h"
#include "WorkerPool.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <malloc.h>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace cli {

namespace {

const QString Program = u"osearch-search"_s;

bool isJoin(const QString& token)
{
    return token == u"AND"_s || token == u"OR"_s;
}

// A name as collection names are compared: letter case, accents, apostrophes and a leading "the"
// left out, blanks single.
QString nameKey(const QString& name)
{
    QString decomposed = name.normalized(QString::NormalizationForm_D).toCaseFolded();
    QString key;
    for (const QChar c : std::as_const(decomposed)) {
        if (c.category() == QChar::Mark_NonSpacing || c == u'\'' || c == u'\u2019')
            continue;
        key += c;
    }
    key = key.simplified();
    if (key.startsWith(u"the "_s))
        key = key.mid(4);
    return key;
}

QStringList collectionNames(int c)
{
    using namespace modMain;
    QString file = DbFile[c];
    file.chop(4); // ".mdb"
    return {file, AuthorName[c], TabCaption[c], DataCaption[c]};
}

// A search word's places in a text, merged where they overlap.
std::vector<platform::WordSpans::Span> wordSpans(const QString& text, const search::Words& words, bool whole)
{
    std::vector<platform::WordSpans::Span> spans;
    for (const QString& w : words) {
        if (w.isEmpty())
            continue;
        const auto found = platform::WordSpans::find(text, w, whole, true);
        spans.insert(spans.end(), found.begin(), found.end());
    }
    std::sort(spans.begin(), spans.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    std::vector<platform::WordSpans::Span> merged;
    for (const auto& s : spans) {
        if (!merged.empty() && s.start <= merged.back().start + merged.back().length) {
            auto& last = merged.back();
            last.length = std::max(last.start + last.length, s.start + s.length) - last.start;
        } else {
            merged.push_back(s);
        }
    }
    return merged;
}

// One line of text: line breaks and tabs as blanks.
QString oneLine(QString text)
{
    text.replace(u"\r\n"_s, u" "_s);
    text.replace(u'\n', u' ').replace(u'\r', u' ').replace(u'\t', u' ');
    return text;
}

// Lines of what the program prints, gathered in memory: written to a file in large pieces when
// there is one, else kept (a collection's answer made on a thread of its own) with where each
// line ends, so that the first n of them can be printed.
class Lines
{
public:
    explicit Lines(bool colour, std::FILE* out = nullptr) : m_out(out), m_colour(colour) {}
    ~Lines() { flush(); }
    Lines(Lines&& other) noexcept = default;
    Lines& operator=(Lines&& other) noexcept = default;
    Lines(const Lines&) = delete;
    Lines& operator=(const Lines&) = delete;

    bool colour() const { return m_colour; }

    // A reference (coloured), two blanks, the text with its search words coloured.
    void line(const QString& reference, const QString& text, const search::Words& words, bool whole)
    {
        if (m_colour)
            m_buffer += "\x1b[35m" + reference.toUtf8() + "\x1b[m  ";
        else
            m_buffer += reference.toUtf8() + "  ";
        if (!m_colour) {
            m_buffer += text.toUtf8();
        } else {
            qsizetype at = 0;
            for (const auto& s : wordSpans(text, words, whole)) {
                m_buffer += QStringView(text).mid(at, s.start - at).toUtf8();
                m_buffer += "\x1b[01;31m" + QStringView(text).mid(s.start, s.length).toUtf8() + "\x1b[m";
                at = s.start + s.length;
            }
            m_buffer += QStringView(text).mid(at).toUtf8();
        }
        end();
    }
    void plain(const QString& text)
    {
        m_buffer += text.toUtf8();
        end();
    }
    void json(const QJsonObject& object)
    {
        m_buffer += QJsonDocument(object).toJson(QJsonDocument::Compact);
        end();
    }
    // Lines kept, without a file.
    qsizetype count() const { return qsizetype(m_ends.size()); }
    // The first n lines kept by other (all when n < 0) after these.
    void append(const Lines& other, qsizetype n = -1)
    {
        if (n < 0 || n > other.count())
            n = other.count();
        if (n == 0)
            return;
        const qsizetype at = m_buffer.size();
        m_buffer.append(other.m_buffer.constData(), other.m_ends[size_t(n - 1)]);
        if (m_out) {
            spill();
            return;
        }
        for (qsizetype k = 0; k < n; ++k)
            m_ends.push_back(at + other.m_ends[size_t(k)]);
    }
    void flush()
    {
        if (!m_out)
            return;
        if (!m_buffer.isEmpty())
            std::fwrite(m_buffer.constData(), 1, size_t(m_buffer.size()), m_out);
        m_buffer.clear();
        std::fflush(m_out);
    }

private:
    void end()
    {
        m_buffer += '\n';
        if (m_out)
            spill();
        else
            m_ends.push_back(m_buffer.size());
    }
    void spill()
    {
        if (m_buffer.size() > (1 << 16))
            flush();
    }
    std::FILE* m_out;
    bool m_colour;
    QByteArray m_buffer;
    std::vector<qsizetype> m_ends;
};

// What one run asks for, read from the command line.
struct Request {
    std::vector<int> collections; // in catalogue order
    bool all = false;             // -c all, or no -c
    bool whole = false;
    QString workTyped;
    enum class Show { Verses, Pages, Count } show = Show::Verses;
    bool json = false;
    qint64 limit = -1;
    QString reference;
    QString notes;
    bool printQuery = false;
    QStringList words;
    QString library; // ends with a separator
};

// The store of a collection in a library; "" when it is not there, and *message names it.
QString storeOf(const QString& library, int c, QString* message)
{
    const QString expected = library + modMain::DbFile[c];
    const QString path = platform::Files::findCaseInsensitive(expected);
    if (path.isEmpty() || !QFileInfo(path).isFile() || !platform::Files::canOpenForReading(path)) {
        *message = u"the store of %1 is missing or cannot be read: %2"_s.arg(
            modMain::AuthorName[c], QDir::toNativeSeparators(expected));
        return {};
    }
    return path;
}

QJsonObject jsonRow(const QString& collection, qint64 page)
{
    QJsonObject o;
    o.insert(u"collection"_s, collection);
    o.insert(u"page"_s, page);
    return o;
}

// A verse: "Romans 1:5  text", or its JSON object.
void writeVerse(Lines& out, const QString& collection, const search::FoundVerse& v,
                const search::Words& words, bool json, bool whole)
{
    const QString text = search::VerseText(v);
    if (json) {
        QJsonObject o = jsonRow(collection, v.page);
        o.insert(u"reference"_s, v.verse.reference);
        o.insert(u"text"_s, text);
        out.json(o);
    } else {
        out.line(v.verse.reference, text, words, whole);
    }
}

// The texts of a store's pages, read through a connection of one thread's own, the file mapped:
// what a data control's page store reads the same way.
class PageReader
{
public:
    // The store was opened by its data control first, which checked it is one.
    explicit PageReader(const QString& path) : m_db(path, platform::sqlite::Database::Mode::ReadOnly)
    {
        m_db.exec("PRAGMA mmap_size = 67108864");
        m_page = platform::sqlite::Statement(m_db, "SELECT holytext FROM holytext WHERE \"index\" = ?");
    }
    PageReader(const PageReader&) = delete;
    PageReader& operator=(const PageReader&) = delete;

    // The texts of the pages, "" for one not there. Throws StoreError.
    std::vector<QString> texts(const qint64* pages, size_t count)
    {
        std::vector<QString> texts(count);
        // One read of the file for them all, not one each.
        const platform::ReadTransaction read(m_db);
        for (size_t k = 0; k < count; ++k) {
            m_page.bindInt(1, pages[k]);
            const platform::sqlite::Statement::Reset reset(m_page);
            if (m_page.step())
                texts[k] = m_page.columnText(0);
        }
        return texts;
    }

private:
    platform::sqlite::Database m_db;
    platform::sqlite::Statement m_page;
};

// What a thread of a crew keeps from job to job: its connections to the stores, the query made
// ready for verses.
struct Hand {
    std::map<int, std::unique_ptr<PageReader>> readers; // by collection
    std::unique_ptr<search::VerseQuery> verseQuery;
};

// Jobs run at once on threads of the machine's, the caller's among them, a thread started only
// while jobs wait for one; a job may hand on more. The threads are Qt's: a data control sets a timer.
class Crew
{
public:
    using Job = std::function<void(Hand&)>;
    // partsHere: the worker pool's parts of a job run on its own thread (many jobs at once).
    Crew(size_t most, bool partsHere) : m_most(std::max<size_t>(1, most)), m_partsHere(partsHere) {}
    Crew(const Crew&) = delete;
    Crew& operator=(const Crew&) = delete;

    void add(Job job)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(job));
        // Who adds a job takes one next (the caller once it runs the crew, a job once it ends):
        // a thread is started only for the jobs beyond that.
        if (m_jobs.size() > m_idle + 1 && m_threads.size() + 1 < m_most) {
            m_threads.emplace_back(std::make_unique<Thread>(*this));
            m_threads.back()->start();
        }
        m_wake.notify_one();
    }

    // Works on this thread too until every job has ended.
    void run()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_adding = false;
        }
        m_wake.notify_all();
        work();
        // No job is left to add any: the threads are all there.
        for (const auto& t : m_threads) {
            t->wait();
            platform::HandOver::takenOver(t.get());
        }
    }

private:
    class Thread : public QThread
    {
    public:
        explicit Thread(Crew& crew) : m_crew(crew) {}

    private:
        void run() override
        {
            m_crew.work();
            // wait() returns on a lock of the Qt library's own.
            platform::HandOver::handedOver(this);
        }

        Crew& m_crew;
    };

    void work()
    {
        std::optional<platform::WorkerPool::PartsHere> here;
        if (m_partsHere)
            here.emplace();
        Hand hand;
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            // Nothing to take now: its connections closed while others still work, not all at
            // the end (each close unmaps a file, which holds up every thread's memory).
            if (m_jobs.empty() && !hand.readers.empty()) {
                lock.unlock();
                hand.readers.clear();
                lock.lock();
                continue;
            }
            ++m_idle;
            m_wake.wait(lock, [this] { return !m_jobs.empty() || (m_busy == 0 && !m_adding); });
            --m_idle;
            if (m_jobs.empty())
                return;
            Job job = std::move(m_jobs.front());
            m_jobs.pop_front();
            ++m_busy;
            lock.unlock();
            job(hand);
            lock.lock();
            if (--m_busy == 0 && m_jobs.empty())
                m_wake.notify_all();
        }
    }

    const size_t m_most;
    const bool m_partsHere;
    std::mutex m_mutex; // guards what follows
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    size_t m_idle = 0;
    size_t m_busy = 0;
    bool m_adding = true; // the caller adds the first jobs
    std::vector<std::unique_ptr<Thread>> m_threads;
};

// One collection's answer to a query, printed in catalogue order.
struct Answer {
    int collection = 0;
    QString path;
    std::vector<qint64> pages; // found (--pages: those to be shown)
    std::vector<Lines> pieces; // the lines of its rows, a piece for each run of found pages
    int verses = 0;            // --count
    QString error;             // nothing else of it is printed when there is one
};

// A query run on every collection asked for at once: each store queried by a data control of its
// own, then its found pages read, split into verses and written out in runs, the runs of all
// collections shared among the threads; every answer as the same query on that collection alone
// gives it. No more rows are written for a collection than the limit lets through.
class QuerySearch
{
public:
    QuerySearch(const Request& r, const search::QueryOutput& built, const QStringList& typed, bool colour)
        : m_r(r), m_built(built), m_typed(typed), m_colour(colour)
    {
    }

    std::vector<Answer> run()
    {
        m_answers.resize(m_r.collections.size());
        m_runs.resize(m_answers.size());
        // Threads' heaps grown in large steps, not a page at a time: each step (a change of the
        // process's mappings) held up the other threads' first touches of memory.
        if (m_answers.size() > 1)
            mallopt(M_TOP_PAD, 8 << 20);
        // Eight threads at most, one for each collection's query: on a busy machine more cost more
        // (each its own connections to the stores and its own heap) than they won.
        // Several collections are queried at once each on a thread; one alone may use the pool.
        Crew crew(std::min(8u, std::max(1u, std::thread::hardware_concurrency())), m_answers.size() > 1);
        // The largest collections first: their runs wait for their found pages.
        std::vector<size_t> order(m_answers.size());
        std::iota(order.begin(), order.end(), size_t(0));
        std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
            return modMain::PageTotal[m_r.collections[a]].toLongLong() >
                   modMain::PageTotal[m_r.collections[b]].toLongLong();
        });
        for (const size_t k : order)
            crew.add([this, k, &crew](Hand&) { findPages(k, crew); });
        crew.run();
        for (size_t k = 0; k < m_answers.size(); ++k) {
            Answer& a = m_answers[k];
            for (Run& run : m_runs[k]) {
                if (!a.error.isEmpty())
                    break;
                if (!run.error.isEmpty()) {
                    a.error = run.error;
                    a.pieces.clear();
                    break;
                }
                a.verses += run.verses;
                a.pieces.push_back(std::move(run.lines));
            }
        }
        return std::move(m_answers);
    }

private:
    // A run of an answer's found pages, [from, to), and what it gave.
    struct Run {
        size_t from = 0;
        size_t to = 0;
        Lines lines;
        int verses = 0;
        QString error;
    };
    // Runs small enough to spread a collection over the threads, large enough to be worth a job.
    static constexpr size_t PagesPerRun = 128;

    void findPages(size_t k, Crew& crew)
    {
        Answer& a = m_answers[k];
        const int c = m_r.collections[k];
        a.collection = c;
        a.path = storeOf(m_r.library, c, &a.error);
        if (a.path.isEmpty())
            return;
        try {
            // A page store as the query dialog's OK leaves the tab's: the query text as built, the
            // whole-words choice beside it; read-only, so the file is opened read-only.
            platform::DataControl data(c);
            data.setReadOnly(true);
            data.setDatabaseName(a.path);
            data.setWholeWords(m_r.whole);
            data.setRecordSource(m_built.sql);
            data.refresh();
            a.pages = data.recordset().pageNumbers();
        } catch (const platform::StoreError& e) {
            a.error = search::DescribeRejection(e.description(), m_typed);
            return;
        }
        if (m_r.show == Request::Show::Pages && m_r.limit >= 0 && qint64(a.pages.size()) > m_r.limit)
            a.pages.resize(size_t(m_r.limit));
        std::vector<Run>& runs = m_runs[k];
        for (size_t from = 0; from < a.pages.size(); from += PagesPerRun)
            runs.push_back(Run{from, std::min(a.pages.size(), from + PagesPerRun), Lines(m_colour), 0, {}});
        for (size_t r = 0; r < runs.size(); ++r)
            crew.add([this, k, r](Hand& hand) { write(hand, m_answers[k], m_runs[k][r]); });
    }

    bool runFull(const Run& run) const { return m_r.limit >= 0 && run.lines.count() >= m_r.limit; }

    // One run of an answer's found pages: read, and its verses found by Found Verses' own rule and
    // code (as FindVerses does), or its pages written with a line of each.
    void write(Hand& hand, const Answer& a, Run& run) const
    {
        const int c = a.collection;
        const qint64* pages = a.pages.data() + run.from;
        const size_t count = run.to - run.from;
        const search::Words& words = m_built.searchWords;
        const QString name = ShortName(c);
        try {
            std::unique_ptr<PageReader>& reader = hand.readers[c];
            if (!reader)
                reader = std::make_unique<PageReader>(a.path);
            const std::vector<QString> texts = reader->texts(pages, count);
            if (m_r.show == Request::Show::Pages) {
                for (size_t k = 0; k < count; ++k) {
                    const search::ContextLine context =
                        search::MakeContextLine(texts[k], words, 100, m_r.whole);
                    if (m_r.json) {
                        QJsonObject o = jsonRow(name, pages[k]);
                        o.insert(u"text"_s, context.text);
                        run.lines.json(o);
                    } else {
                        run.lines.line(u"%1 page %2"_s.arg(modMain::AuthorName[c]).arg(pages[k]),
                                       context.text, words, m_r.whole);
                    }
                }
                return;
            }
            if (!hand.verseQuery) {
                hand.verseQuery = std::make_unique<search::VerseQuery>(m_built.sql, m_r.whole, words);
                // Only the verses that hold the query alone are printed or counted.
                hand.verseQuery->setApart(false);
            }
            search::FoundVerseList list;
            for (size_t k = 0; k < count; ++k)
                hand.verseQuery->addPage(list, texts[k], c, pages[k]);
            if (m_r.show == Request::Show::Count) {
                run.verses = list.verses;
                return;
            }
            for (const search::FoundVerse& v : search::ShownVerses(list, false).rows) {
                if (runFull(run))
                    return;
                writeVerse(run.lines, name, v, words, m_r.json, m_r.whole);
            }
        } catch (const platform::StoreError& e) {
            // As Search All's count says it, else as the store says it.
            run.error = search::DescribeRejection(
                m_r.show == Request::Show::Count
                    ? u"The store file %1 could not be read."_s.arg(QDir::toNativeSeparators(a.path))
                    : e.description(),
                m_typed);
        }
    }

    const Request& m_r;
    const search::QueryOutput& m_built;
    const QStringList& m_typed;
    bool m_colour;
    std::vector<Answer> m_answers;
    std::vector<std::vector<Run>> m_runs; // by answer; each filled before its jobs are added
};

class Runner
{
public:
    Runner(const Request& r, Lines& out, std::FILE* err) : m_r(r), m_out(out), m_err(err) {}

    // 0 found, 1 nothing found, 2 an error.
    int run()
    {
        if (!m_r.reference.isEmpty())
            passage();
        else if (!m_r.notes.isEmpty())
            notes();
        else
            query();
        m_out.flush();
        if (m_failed)
            return 2;
        return m_printed > 0 || m_found ? 0 : 1;
    }

private:
    bool full() const { return m_r.limit >= 0 && m_printed >= m_r.limit; }

    void error(const QString& message)
    {
        m_out.flush();
        std::fputs((Program + u": "_s + message + u'\n').toLocal8Bit().constData(), m_err);
        m_failed = true;
    }

    // The store of a collection in the library, or a message naming it when it is not there.
    std::optional<QString> store(int c)
    {
        QString message;
        const QString path = storeOf(m_r.library, c, &message);
        if (path.isEmpty()) {
            error(message);
            return std::nullopt;
        }
        return path;
    }

    void verseRow(int c, const search::FoundVerse& v, const search::Words& words)
    {
        writeVerse(m_out, ShortName(c), v, words, m_r.json, m_r.whole);
        ++m_printed;
    }

    void query()
    {
        const QueryWords q = ReadQueryWords(m_r.words);
        if (!q.error.isEmpty())
            return error(q.error);
        Work work;
        if (!m_r.workTyped.isEmpty()) {
            if (m_r.collections.size() != 1)
                return error(u"--work needs one collection: name it with -c"_s);
            work = FindWork(m_r.collections.front(), m_r.workTyped);
            if (!work.error.isEmpty())
                return error(work.error);
        }
        if (q.count == 0 && work.position == 0)
            return error(u"no word to look for: give the words of a query, --ref or --notes (see --help)"_s);
        const int one = m_r.collections.size() == 1 && !m_r.all ? m_r.collections.front() : -1;
        const search::QueryOutput built = QueryText(q, one, work);
        if (!built.ok)
            return error(search::RefusalMessage());
        if (m_r.printQuery) {
            m_out.plain(built.sql);
            m_found = true;
            return;
        }
        const QStringList typed(q.words.begin(), q.words.end());
        try {
            // A text the store's dialect rejects is the same for every collection: said once.
            platform::QueryDialect::parseRecordSource(built.sql);
        } catch (const platform::StoreError& e) {
            return error(search::DescribeRejection(e.description(), typed));
        }
        if (full())
            return;
        const std::vector<Answer> answers = QuerySearch(m_r, built, typed, m_out.colour()).run();
        // Printed in catalogue order, as one collection after another would have printed them.
        for (const Answer& a : answers) {
            if (full())
                break;
            if (!a.error.isEmpty()) {
                error(a.error);
                continue;
            }
            if (m_r.show == Request::Show::Count) {
                const int c = a.collection;
                if (m_r.json) {
                    QJsonObject o;
                    o.insert(u"collection"_s, ShortName(c));
                    o.insert(u"pages"_s, qint64(a.pages.size()));
                    o.insert(u"verses"_s, a.verses);
                    m_out.json(o);
                } else {
                    m_out.plain(u"%1: %2 pages, %3 verses"_s.arg(modMain::AuthorName[c])
                                    .arg(a.pages.size())
                                    .arg(a.verses));
                }
                m_found = m_found || !a.pages.empty();
                continue;
            }
            for (const Lines& piece : a.pieces) {
                if (full())
                    break;
                const qsizetype n =
                    m_r.limit < 0 ? piece.count() : std::min<qsizetype>(piece.count(), m_r.limit - m_printed);
                m_out.append(piece, n);
                m_printed += n;
            }
        }
    }

    void notes()
    {
        for (const int c : m_r.collections) {
            if (full())
                break;
            const std::optional<QString> path = store(c);
            if (!path)
                continue;
            try {
                for (const search::NoteFound& n : search::FindNotes(*path, c, m_r.notes)) {
                    if (full())
                        break;
                    const std::vector<search::Verse> verses = search::SplitVerses(n.pageText, c, n.page);
                    const QString first = verses.empty() ? QString() : verses.front().reference;
                    if (m_r.json) {
                        QJsonObject o = jsonRow(ShortName(c), n.page);
                        o.insert(u"reference"_s, first);
                        o.insert(u"note"_s, n.note);
                        m_out.json(o);
                    } else {
                        QString where = u"%1 page %2"_s.arg(modMain::AuthorName[c]).arg(n.page);
                        if (!first.isEmpty())
                            where += u", "_s + first;
                        search::Words words;
                        words[0] = m_r.notes;
                        m_out.line(where, oneLine(n.note), words, false);
                    }
                    ++m_printed;
                }
            } catch (const platform::StoreError& e) {
                error(e.description());
            }
        }
    }

    void passage()
    {
        using search::Reference;
        const Reference r = search::ReadReference(m_r.reference);
        if (r.kind == Reference::Kind::Invalid)
            return error(r.message);
        int c = r.kind == Reference::Kind::Bible   ? modMain::BibleCollection
                : r.kind == Reference::Kind::Quran ? modMain::QuranCollection
                                                   : -1;
        if (c < 0) {
            if (m_r.all || m_r.collections.size() != 1)
                return error(u"a page number needs one collection: name it with -c"_s);
            c = m_r.collections.front();
        }
        const std::optional<QString> path = store(c);
        if (!path)
            return;
        try {
            std::vector<search::PageText> pages;
            for (platform::RecordStore::Page& p : platform::RecordStore::readPages(*path))
                pages.push_back({p.index, std::move(p.text), {}, false});
            if (r.kind == Reference::Kind::Bible)
                search::IndexMarkers(pages);
            const search::Finding f = r.kind == Reference::Kind::Bible
                                          ? search::FindBibleVerse(pages, r.book, r.chapter, r.verse)
                                      : r.kind == Reference::Kind::Quran
                                          ? search::FindQuranVerse(pages, r.chapter, r.verse)
                                          : search::FindPageNumber(pages, r.page, modMain::AuthorName[c]);
            if (!f.found()) {
                // Nothing to print: said on stderr, and the status is "nothing found".
                m_out.flush();
                std::fputs((Program + u": "_s + f.message + u'\n').toLocal8Bit().constData(), m_err);
                return;
            }
            printPassage(c, r, pages, f);
        } catch (const platform::StoreError& e) {
            error(e.description());
        }
    }

    // The verses from the one found to the end of the range (or of the chapter, when only a
    // chapter was typed), across pages, up to the next book.
    void printPassage(int c, const search::Reference& r, const std::vector<search::PageText>& pages,
                      const search::Finding& f)
    {
        using Kind = search::Reference::Kind;
        const search::Words noWords;
        auto page = std::find_if(pages.begin(), pages.end(),
                                 [&](const search::PageText& p) { return p.index == f.page; });
        if (page == pages.end())
            return;
        if (r.kind == Kind::Page) {
            for (const search::Verse& v : search::SplitVerses(page->text, c, page->index)) {
                if (full())
                    return;
                verseRow(c, {page->index, page->text, v, true}, noWords);
            }
            return;
        }
        static const QRegularExpression verseTyped(u"\\d\\s*[:.,]\\s*\\d"_s);
        const bool wholeChapter = !r.isRange() && !verseTyped.match(m_r.reference).hasMatch() &&
                                  !(r.kind == Kind::Bible && search::IsOneChapterBook(r.book));
        const int endChapter = r.isRange() ? r.endChapter : r.chapter;
        const int endVerse = r.isRange() ? r.endVerse : wholeChapter ? 0 : r.verse;
        QString book;
        bool started = false;
        for (; page != pages.end(); ++page) {
            const std::vector<modMain::PageLine> lines = modMain::ReadPageLines(c, page->text);
            for (const search::Verse& v : search::SplitVerses(page->text, c, page->index)) {
                if (!started && (page->index != f.page || v.start < f.position))
                    continue;
                const modMain::PageLine& l = lines[size_t(v.firstLine)];
                if (!started)
                    book = l.book;
                started = true;
                const bool beyond =
                    l.chapter > endChapter || (l.chapter == endChapter && endVerse > 0 && l.verse > endVerse);
                if (beyond || l.chapter < r.chapter || (r.kind == Kind::Bible && l.book != book) || full())
                    return;
                verseRow(c, {page->index, page->text, v, true}, noWords);
            }
        }
    }

    const Request& m_r;
    Lines& m_out;
    std::FILE* m_err;
    qint64 m_printed = 0;
    bool m_found = false;
    bool m_failed = false;
};

// The arguments with a --color (or --colour) that has no value read as --color=auto, as grep reads
// it: the argument after it stays what it is (a word of the query). Values of other options and
// everything after "--" are left alone.
QStringList colourAlone(const QStringList& arguments)
{
    static const QStringList valued{u"--collection"_s, u"--work"_s,  u"--limit"_s,
                                    u"--ref"_s,        u"--notes"_s, u"--library"_s};
    QStringList read = arguments;
    for (qsizetype k = 1; k < read.size(); ++k) {
        const QString& a = read[k];
        if (a == u"--"_s)
            break;
        if (a == u"--color"_s || a == u"--colour"_s) {
            read[k] = u"--color=auto"_s;
        } else if (valued.contains(a)) {
            ++k;
        } else if (a.size() > 1 && a.startsWith(u'-') && !a.startsWith(u"--"_s)) {
            // Short options run together ("-wc Bible"): -c takes the rest, or the next argument.
            const qsizetype c = a.indexOf(u'c');
            if (c == a.size() - 1)
                ++k;
        }
    }
    return read;
}

// A --color value: grep's words for always, never and auto.
std::optional<bool> colourWhen(const QString& when, bool terminal)
{
    if (when == u"always"_s || when == u"yes"_s || when == u"force"_s)
        return true;
    if (when == u"never"_s || when == u"no"_s || when == u"none"_s)
        return false;
    if (when == u"auto"_s || when == u"tty"_s || when == u"if-tty"_s)
        return terminal && qEnvironmentVariable("NO_COLOR").isEmpty() &&
               qEnvironmentVariable("TERM") != u"dumb"_s;
    return std::nullopt;
}

QString usage()
{
    return u"Try '%1 --help'."_s.arg(Program);
}

} // namespace

QueryWords ReadQueryWords(const QStringList& arguments)
{
    QueryWords q;
    q.joins.fill(u"OR"_s);
    QStringList tokens;
    for (const QString& a : arguments)
        tokens += a.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
    QString box;
    QString pendingJoin;
    const auto close = [&]() -> bool {
        if (box.isEmpty())
            return true;
        if (q.count == modMain::QueryWordCount) {
            q.error = u"a query holds at most seven words or phrases, as the query dialog's seven boxes"_s;
            return false;
        }
        if (q.count > 0)
            q.joins[size_t(q.count - 1)] = pendingJoin;
        q.words[size_t(q.count++)] = box;
        box.clear();
        pendingJoin.clear();
        return true;
    };
    for (const QString& t : std::as_const(tokens)) {
        if (isJoin(t)) {
            if (box.isEmpty()) {
                q.error = q.count == 0
                              ? u"the query starts with %1: a word must come before it"_s.arg(t)
                              : u"%1 follows %2: a word must come between them"_s.arg(t, pendingJoin);
                return q;
            }
            if (!close())
                return q;
            pendingJoin = t;
            continue;
        }
        box += box.isEmpty() ? t : u' ' + t;
    }
    if (!pendingJoin.isEmpty() && box.isEmpty()) {
        q.error = u"the query ends with %1: a word must come after it"_s.arg(pendingJoin);
        return q;
    }
    close();
    return q;
}

int FindCollection(const QString& name, QStringList* possible)
{
    const QString key = nameKey(name);
    if (key.isEmpty())
        return -1;
    for (int c = 0; c < modMain::CollectionCount; ++c)
        for (const QString& n : collectionNames(c))
            if (nameKey(n) == key)
                return c;
    std::vector<int> fits;
    for (int c = 0; c < modMain::CollectionCount; ++c)
        for (const QString& n : collectionNames(c))
            if (nameKey(n).startsWith(key)) {
                fits.push_back(c);
                break;
            }
    if (fits.size() == 1)
        return fits.front();
    if (possible)
        for (const int c : fits)
            possible->append(ShortName(c));
    return -1;
}

QString ShortName(int collection)
{
    return collectionNames(collection).front();
}

QString CollectionNames()
{
    QStringList names;
    for (int c = 0; c < modMain::CollectionCount; ++c)
        names.append(ShortName(c));
    return names.join(u", "_s);
}

Work FindWork(int collection, const QString& typed)
{
    Work w;
    // The work list as the query dialog fills it: "Search All Texts", then each title.
    QStringList titles;
    for (int p = 0; p < modMain::BookListSize; ++p)
        if (modMain::BookList[p][collection].size() >= 2)
            titles.append(modMain::BookList[p][collection]);
    const QString name = modMain::AuthorName[collection];
    if (titles.isEmpty()) {
        w.error = u"%1 has no works to choose from"_s.arg(name);
        return w;
    }
    int at = -1;
    if (collection == modMain::BibleCollection) {
        QStringList possible;
        const int book = search::FindBook(typed, &possible);
        if (book >= 0) {
            at = int(titles.indexOf(modMain::BookList[book][collection]));
        } else {
            w.error =
                possible.isEmpty()
                    ? u"there is no book \"%1\" in the Bible; the nearest names are %2"_s.arg(
                          typed, search::NearestBooks(typed, 3).join(u", "_s))
                    : u"\"%1\" could be %2: type more of the name"_s.arg(typed, possible.join(u" or "_s));
            return w;
        }
    } else {
        const QString key = nameKey(typed);
        for (int k = 0; k < titles.size() && at < 0; ++k)
            if (nameKey(titles[k]) == key)
                at = k;
        if (at < 0) {
            QStringList fits;
            for (int k = 0; k < titles.size(); ++k)
                if (!key.isEmpty() && nameKey(titles[k]).contains(key)) {
                    fits.append(titles[k]);
                    at = k;
                }
            if (fits.size() > 1) {
                w.error = u"\"%1\" could be %2: type more of the title"_s.arg(typed, fits.join(u" or "_s));
                return w;
            }
        }
        if (at < 0) {
            w.error = u"%1 has no work \"%2\"; its works are: %3"_s.arg(name, typed, titles.join(u"; "_s));
            return w;
        }
    }
    w.position = at + 1;
    w.title = titles[at];
    return w;
}

search::QueryOutput QueryText(const QueryWords& query, int collection, const Work& work)
{
    if (collection < 0)
        return search::LibraryQueryText(query.words, query.joins);
    search::QueryInput in;
    in.words = query.words;
    in.joins = query.joins;
    in.workPosition = work.position;
    in.workTitle = work.position == 0 ? u"Search All Texts"_s : work.title;
    in.collection = collection;
    return search::MakeSQLString(in);
}

int Run(const QStringList& arguments, std::FILE* out, std::FILE* err, bool terminal)
{
    const auto fail = [err](const QString& message) {
        std::fputs((Program + u": "_s + message + u'\n').toLocal8Bit().constData(), err);
        return 2;
    };
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Searches the Orvani library as the reader's query dialog does, and prints the verses that hold the "
        u"whole query, a passage, or the study notes that hold a text.\n\n"
        u"Words are joined by AND or OR (in capitals), up to seven; patterns as in the reader: * any run of "
        u"characters, ? one, # one digit, [a-z] one of, [!a-z] none of.\n\n"
        u"The library is the reader's own (~/OSearch, else the one installed with the program) unless "
        u"--library names one. Stores are only read. Exit status: 0 something found, 1 nothing found, 2 an "
        u"error."_s);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    const QCommandLineOption help({u"h"_s, u"help"_s}, u"Shows this help."_s);
    const QCommandLineOption version({u"V"_s, u"version"_s}, u"Shows the version."_s);
    const QCommandLineOption collection(
        {u"c"_s, u"collection"_s},
        u"The collection to search, or \"all\" (the default): "_s + CollectionNames() + u"."_s, u"name"_s);
    const QCommandLineOption whole({u"w"_s, u"whole-words"_s},
                                   u"Whole words only ('peace' will not then find 'peaceful')."_s);
    const QCommandLineOption work(
        u"work"_s, u"Only the pages of one work (a Bible book) of the collection."_s, u"title"_s);
    const QCommandLineOption pages(u"pages"_s, u"Prints the found pages, each with a line of its text."_s);
    const QCommandLineOption count(u"count"_s,
                                   u"Prints the number of found pages and verses per collection."_s);
    const QCommandLineOption json(u"json"_s, u"Prints one JSON object a line."_s);
    const QCommandLineOption limit(u"limit"_s, u"Prints at most n lines."_s, u"n"_s);
    const QCommandLineOption reference(
        u"ref"_s, u"Prints a passage: \"John 3:16-18\", \"Ps 23\", \"2:255\", \"page 57\"."_s,
        u"reference"_s);
    const QCommandLineOption notes(u"notes"_s, u"Lists the study notes that hold a text."_s, u"text"_s);
    const QCommandLineOption library(u"library"_s, u"The library folder to read."_s, u"folder"_s);
    const QCommandLineOption color(
        {u"color"_s, u"colour"_s},
        u"Colours the words found: never, always or auto (on a terminal, unless NO_COLOR is set); --color "
        u"alone is auto."_s,
        u"when"_s, u"auto"_s);
    const QCommandLineOption printQuery(u"print-query"_s,
                                        u"Prints the query text the reader would run, and nothing else."_s);
    for (const QCommandLineOption* o : {&help, &version, &collection, &whole, &work, &pages, &count, &json,
                                        &limit, &reference, &notes, &library, &color, &printQuery})
        parser.addOption(*o);
    parser.addPositionalArgument(
        u"words"_s, u"The query: \"faith AND grace\", \"mercy AND lord OR wrath\"."_s, u"[words...]"_s);
    if (!parser.parse(colourAlone(arguments)))
        return fail(parser.errorText() + u"\n"_s + usage());
    if (parser.isSet(help)) {
        const QByteArray text = parser.helpText().toLocal8Bit();
        std::fwrite(text.constData(), 1, size_t(text.size()), out);
        return 0;
    }
    if (parser.isSet(version)) {
        std::fputs(
            (Program + u' ' + QCoreApplication::applicationVersion() + u'\n').toLocal8Bit().constData(), out);
        return 0;
    }

    Request r;
    r.whole = parser.isSet(whole);
    r.workTyped = parser.value(work);
    r.json = parser.isSet(json);
    r.reference = parser.value(reference);
    r.notes = parser.value(notes);
    r.printQuery = parser.isSet(printQuery);
    r.words = parser.positionalArguments();
    if (parser.isSet(pages) && parser.isSet(count))
        return fail(u"--pages and --count cannot be given together"_s);
    if (parser.isSet(pages))
        r.show = Request::Show::Pages;
    if (parser.isSet(count))
        r.show = Request::Show::Count;
    const int kinds = int(!r.words.isEmpty() || !r.workTyped.isEmpty()) + int(parser.isSet(reference)) +
                      int(parser.isSet(notes));
    if (kinds > 1)
        return fail(u"give the words of a query, --ref or --notes, one of them"_s);
    if (parser.isSet(reference) && r.reference.trimmed().isEmpty())
        return fail(u"--ref needs a reference, such as \"John 3:16\""_s);
    if (parser.isSet(notes) && r.notes.isEmpty())
        return fail(u"--notes needs a text to look for"_s);
    if (parser.isSet(limit)) {
        bool ok = false;
        r.limit = parser.value(limit).toLongLong(&ok);
        if (!ok || r.limit < 0)
            return fail(u"--limit needs a whole number of lines, not \"%1\""_s.arg(parser.value(limit)));
    }
    const std::optional<bool> when = colourWhen(parser.value(color), terminal);
    if (!when)
        return fail(u"--color takes never, always or auto, not \"%1\""_s.arg(parser.value(color)));
    const bool colour = *when && !r.json;

    const QString named = parser.value(collection);
    if (!parser.isSet(collection) || named.compare(u"all"_s, Qt::CaseInsensitive) == 0) {
        r.all = true;
        for (int c = 0; c < modMain::CollectionCount; ++c)
            r.collections.push_back(c);
    } else {
        QStringList possible;
        const int c = FindCollection(named, &possible);
        if (c < 0)
            return fail(
                possible.isEmpty()
                    ? u"there is no collection \"%1\"; the collections are %2, or all"_s.arg(
                          named, CollectionNames())
                    : u"\"%1\" could be %2: type more of the name"_s.arg(named, possible.join(u" or "_s)));
        r.collections.push_back(c);
    }

    if (!r.printQuery) {
        QString folder = parser.value(library);
        if (folder.isEmpty()) {
            const QString stored =
                platform::SettingsStore::read(u"Path"_s, modMain::Candidates().defaultPath);
            folder = modMain::ReaderLibraryFolder(stored);
            if (folder.isEmpty())
                return fail(
                    u"no library found (in ~/OSearch, the current folder or the one installed with the "
                    u"program): name one with --library"_s);
        } else if (!QFileInfo(folder).isDir()) {
            return fail(u"the library folder %1 does not exist"_s.arg(QDir::toNativeSeparators(folder)));
        }
        if (!folder.endsWith(u'/'))
            folder += u'/';
        r.library = folder;
    }

    Lines output(colour, out);
    return Runner(r, output, err).run();
}

} // namespace cli
