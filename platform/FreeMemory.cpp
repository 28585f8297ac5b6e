#include "FreeMemory.h"

#include "WorkerPool.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>
#include <malloc.h>

namespace platform {

void giveBackFreedMemory()
{
    // Not under AddressSanitizer: its own heap is in use, and trimming the C library's unused one
    // from a thread leaves that heap's count of threads wrong, which the C library asserts on when
    // the thread ends.
#if !defined(__SANITIZE_ADDRESS__)
    malloc_trim(0);
#endif
}

void giveBackWhatClosedLeft()
{
    // Each of the pool's threads keeps freed blocks in a cache of its own, which trimming the
    // heaps does not reach; the threads end when idle and take their caches with them.
    WorkerPool::endIdleThreads();
    giveBackFreedMemory();
}

void giveBackFreedMemoryLater()
{
    if (QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), [] {
            // The application pool's threads, which made the lists off the window's thread,
            // likewise, if none is at work (nothing is waited for).
            QThreadPool::globalInstance()->waitForDone(0);
            giveBackWhatClosedLeft();
        });
    else
        giveBackWhatClosedLeft();
}

} // namespace platform
