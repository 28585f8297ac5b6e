// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Work handed from one thread to another through Qt's own queues (its thread pool, its events).
// Their locks live in the Qt library, which is not built with ThreadSanitizer, so a ThreadSanitizer
// build is told of each hand-over here: what a thread wrote before handedOver(p) is seen by the
// thread that calls takenOver(p) after. In any other build these are nothing.

#include <QRunnable>
#include <QThreadPool>

#include <functional>
#include <utility>

#if defined(__SANITIZE_THREAD__)
#define OSEARCH_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define OSEARCH_THREAD_SANITIZER 1
#endif
#endif
#if defined(OSEARCH_THREAD_SANITIZER)
#include <sanitizer/tsan_interface.h>
#endif

namespace platform::HandOver {

inline void handedOver([[maybe_unused]] const void* what)
{
#if defined(OSEARCH_THREAD_SANITIZER)
    __tsan_release(const_cast<void*>(what));
#endif
}

inline void takenOver([[maybe_unused]] const void* what)
{
#if defined(OSEARCH_THREAD_SANITIZER)
    __tsan_acquire(const_cast<void*>(what));
#endif
}

// work() (which must not throw) on a thread of pool, which sees what this thread wrote before
// the call, work itself included.
template <typename Work> void startOnPool(Work work, QThreadPool* pool = QThreadPool::globalInstance())
{
    class Task : public QRunnable
    {
    public:
        explicit Task(Work w) : m_work(std::move(w)) {}
        void run() override
        {
            // The task's own address is the mark: it is known here before anything of it is read.
            takenOver(this);
            m_work();
        }

    private:
        Work m_work;
    };
    auto* task = new Task(std::move(work));
    handedOver(task);
    pool->start(task);
}

// call() (which must not throw) on the application's thread, soon, with what this thread wrote
// before the call seen there: from any thread, to an object of the application's that lives as
// long as the program, so that no thread ever posts to an object being deleted.
void callOnApplicationThread(std::function<void()> call);

} // namespace platform::HandOver
