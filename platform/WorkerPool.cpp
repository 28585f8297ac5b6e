#include "WorkerPool.h"

#include "FreeMemory.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::WorkerPool {

namespace {

// Set on the pool's own threads: a part that asks for parts runs them itself, as the pool's
// threads may all be taken by the parts of the run it belongs to.
thread_local bool onPoolThread = false;

// The pool's threads besides the caller's.
size_t workerCount()
{
    // Asked once: the C library reads the count of cores from a file each time, which cost a
    // prepared query a third of its time.
    static const size_t count = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), 16) - 1;
    return count;
}

class Pool
{
public:
    Pool()
    {
        // What a part frees stays in its thread's heap for the next run's parts; a closing
        // window gives it back (giveBackWhatClosedLeft).
        keepFreedMemoryForReuse();
    }

    ~Pool() { endThreads(); }

    // The threads ended when no caller is using them; the next run starts them again. A thread
    // that ends gives back what its heap kept for its own next allocations.
    bool endIdleThreads()
    {
        const std::unique_lock<std::mutex> turn(m_turn, std::try_to_lock);
        if (turn.owns_lock())
            endThreads();
        return turn.owns_lock();
    }

    void run(size_t parts, const std::function<void(size_t)>& part)
    {
        if (parts == 0)
            return;
        // The pool busy with another caller's parts (threads that each query a store at once):
        // this caller does its own rather than wait for the pool and then share it.
        std::unique_lock<std::mutex> turn(m_turn, std::defer_lock);
        if (parts == 1 || onPoolThread || !turn.try_lock()) {
            for (size_t k = 0; k < parts; ++k)
                part(k);
            return;
        }
        if (m_threads.empty())
            startThreads();
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_part = &part;
            m_parts = parts;
            m_next = 0;
            m_running = 0;
            ++m_round;
        }
        m_wake.notify_all();
        // The caller takes parts too, until none are left.
        for (;;) {
            size_t k = 0;
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                if (m_next == m_parts)
                    break;
                k = m_next++;
                ++m_running;
            }
            part(k);
            finishOne();
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [this] { return m_next == m_parts && m_running == 0; });
        m_part = nullptr;
    }

private:
    void startThreads()
    {
        const size_t workers = workerCount();
        for (size_t k = 0; k < workers; ++k)
            m_threads.emplace_back([this] { work(); });
    }

    // Called with m_turn held or on destruction: no run is under way.
    void endThreads()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads)
            t.join();
        m_threads.clear();
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = false;
    }

    void finishOne()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (--m_running == 0 && m_next == m_parts)
            m_done.notify_all();
    }

    void work()
    {
        onPoolThread = true;
        // Ended when idle, the thread gives back what its heap keeps free.
        giveBackThisThreadsHeapAtExit();
        size_t seen = 0;
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_stop || (m_round != seen && m_next < m_parts); });
            if (m_stop)
                return;
            seen = m_round;
            while (m_next < m_parts) {
                const size_t k = m_next++;
                ++m_running;
                const std::function<void(size_t)>* part = m_part;
                lock.unlock();
                (*part)(k);
                lock.lock();
                if (--m_running == 0 && m_next == m_parts)
                    m_done.notify_all();
            }
        }
    }

    std::vector<std::thread> m_threads;
    std::mutex m_turn;  // one caller at a time
    std::mutex m_mutex; // guards what follows
    std::condition_variable m_wake;
    std::condition_variable m_done;
    const std::function<void(size_t)>* m_part = nullptr;
    size_t m_parts = 0;
    size_t m_next = 0;
    size_t m_running = 0;
    size_t m_round = 0;
    bool m_stop = false;
};

std::atomic<bool> poolMade{false};

Pool& pool()
{
    static Pool p;
    poolMade.store(true, std::memory_order_release);
    return p;
}

} // namespace

size_t width()
{
    // Without starting the pool: a run that only asks how wide it is (a short query, a program
    // that reads a few pages) starts no threads.
    return workerCount() + 1;
}

void run(size_t parts, const std::function<void(size_t)>& part)
{
    // Parts done here need no pool: it is not started for them.
    if (onPoolThread || parts <= 1 || workerCount() == 0) {
        for (size_t k = 0; k < parts; ++k)
            part(k);
        return;
    }
    pool().run(parts, part);
}

bool endIdleThreads()
{
    // A pool never started has no threads to end.
    if (poolMade.load(std::memory_order_acquire) && !onPoolThread)
        return pool().endIdleThreads();
    return true;
}

PartsHere::PartsHere() : m_was(onPoolThread)
{
    onPoolThread = true;
}

PartsHere::~PartsHere()
{
    onPoolThread = m_was;
}

} // namespace platform::WorkerPool
