// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A store's texts folded as the matcher folds them, held in memory for the queries to come: the
// page texts of a page store (with their trigram sketches) or the notes of a note store. They are
// read in short runs of pages, each its own read of the file, so that a writer on another
// connection waits at most for one run; and they can be read on a thread of their own
// (ReadAhead), with a connection of that thread's own, and handed to the window's thread when
// done.

#include "PageFilter.h"
#include "SqliteDb.h"

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform::FoldedStore {

// Bytes grown at the end and cut to their length once complete, in one block of the C heap,
// grown and cut in place where it can be (a large block by remapping its memory): room can be
// taken for more than a store's texts need, without a read of every text to count them, and
// what was never used is given back without a copy.
class Bytes
{
public:
    Bytes() = default;
    ~Bytes() { std::free(m_data); }
    Bytes(const Bytes&) = delete;
    Bytes& operator=(const Bytes&) = delete;

    const char* data() const { return m_data; }
    size_t size() const { return m_size; }
    size_t capacity() const { return m_capacity; }
    operator std::string_view() const { return {m_data, m_size}; }

    // Throw std::bad_alloc.
    void reserve(size_t capacity);
    void append(std::string_view bytes);
    // No room beyond size().
    void fit();

private:
    void resize(size_t capacity);

    char* m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

// Every numbered page in page order, its text folded, in one buffer.
struct Pages {
    std::vector<qint64> pages; // ascending
    std::vector<qint64> rowids;
    std::vector<size_t> offsets; // pages.size() + 1
    std::vector<bool> isNull;
    Bytes text;
    PageFilter::Sketches sketches;

    std::string_view folded(size_t i) const
    {
        return std::string_view(text).substr(offsets[i], offsets[i + 1] - offsets[i]);
    }
};

// Every numbered page in page order with its note folded.
struct Notes {
    std::vector<qint64> pages; // ascending
    std::vector<qint64> rowids;
    std::vector<bool> isNull;
    std::vector<std::string> notes;
};

// Read from db; nullptr when stop was set on the way. Throws StoreError.
std::unique_ptr<Pages> readPages(sqlite::Database& db, const std::atomic<bool>* stop = nullptr);
std::unique_ptr<Notes> readNotes(sqlite::Database& db, const std::atomic<bool>* stop = nullptr);

// One read of a store file's pages or notes on a thread of its own, with its own read-only
// connection. The caller's thread starts it, polls finished() or waits for done (called on the reading
// thread once the result is ready or the read failed), and it is ended (and waited for) when the
// object goes. Nothing of the caller's is touched on the reading thread except through done.
class ReadAhead
{
public:
    enum class What { Pages, Notes };

    ReadAhead(const QString& path, What what, std::function<void()> done);
    ~ReadAhead(); // asks the read to stop and waits for the thread
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The read has ended (with a result or without one).
    bool finished() const;
    // The result, once, when the read has ended with one; nullptr before, after a failure and
    // after the first take.
    std::unique_ptr<Pages> takePages();
    std::unique_ptr<Notes> takeNotes();

private:
    void run(QString path, What what);

    std::function<void()> m_done;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex; // guards what follows
    bool m_finished = false;
    std::unique_ptr<Pages> m_pages;
    std::unique_ptr<Notes> m_notes;
    std::thread m_thread; // last: started once the rest is there
};

} // namespace platform::FoldedStore
