#include "FreeMemory.h"

#include "WorkerPool.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>
#include <malloc.h>
#include <memory>
#include <mutex>

namespace platform {

namespace {

// Not under AddressSanitizer: its own heap is in use, and trimming the C library's unused one
// from a thread leaves that heap's count of threads wrong, which the C library asserts on when
// the thread ends.
#if !defined(__SANITIZE_ADDRESS__)
constexpr bool HeapSettings = true;
#else
constexpr bool HeapSettings = false;
#endif

// While work goes on: a heap keeps up to this much free at its top. Left to adjust itself the C
// library would keep as much; a fixed threshold though stops it from raising the size from which
// blocks are mapped on their own, so that is fixed too, at the most it allows: the long lists of
// found rows and the texts read for them come from the heaps, not from new mappings faulted in
// page by page each time.
constexpr int KeptAtTop = 64 << 20;
constexpr int MappedFrom = 32 << 20;
// The C library's own padding at a heap's top, kept again once a giving back ends.
constexpr int TopPad = 128 << 10;
// Freed at once, a block this large makes its heap look at its top.
constexpr size_t TrimProbe = 64 << 10;

std::mutex settingsMutex;
int givingBack = 0; // GivingBacks alive
bool kept = false;  // keepFreedMemoryForReuse called

void keepNow()
{
    mallopt(M_MMAP_THRESHOLD, MappedFrom);
    mallopt(M_TRIM_THRESHOLD, KeptAtTop);
    mallopt(M_TOP_PAD, TopPad);
}

void giveNow()
{
    mallopt(M_TOP_PAD, 0);
    mallopt(M_TRIM_THRESHOLD, 0);
}

struct AtExit {
    ~AtExit() { giveBackThisThreadsHeap(); }
};

} // namespace

void keepFreedMemoryForReuse()
{
    if (!HeapSettings)
        return;
    const std::lock_guard<std::mutex> lock(settingsMutex);
    if (kept)
        return;
    kept = true;
    if (givingBack == 0)
        keepNow();
}

GivingBack::GivingBack()
{
    if (!HeapSettings)
        return;
    const std::lock_guard<std::mutex> lock(settingsMutex);
    if (givingBack++ == 0)
        giveNow();
}

GivingBack::~GivingBack()
{
    if (!HeapSettings)
        return;
    const std::lock_guard<std::mutex> lock(settingsMutex);
    if (--givingBack == 0) {
        kept = true;
        keepNow();
    }
}

void giveBackThisThreadsHeap()
{
    if (!HeapSettings)
        return;
    const GivingBack giving;
    // A large block taken from this thread's heap and freed again: the heap then trims its top.
    void* volatile block = malloc(TrimProbe);
    free(block);
}

void giveBackThisThreadsHeapAtExit()
{
    if (!HeapSettings)
        return;
    thread_local AtExit atExit;
    (void)atExit;
}

void giveBackFreedMemory()
{
    if (!HeapSettings)
        return;
    const GivingBack giving;
    giveBackThisThreadsHeap();
    malloc_trim(0);
}

void giveBackWhatClosedLeft()
{
    const GivingBack giving;
    // Each of the pool's threads keeps freed blocks in a cache of its own, which trimming the
    // heaps does not reach; the threads end when idle and take their caches with them.
    WorkerPool::endIdleThreads();
    giveBackFreedMemory();
}

void giveBackFreedMemoryLater()
{
    // What is freed until then (a window's rows, freed after its destructor has asked for this)
    // goes back as it is freed.
    auto giving = std::make_shared<GivingBack>();
    if (QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), [giving] {
            // The application pool's threads, which made the lists off the window's thread,
            // likewise, if none is at work (nothing is waited for).
            QThreadPool::globalInstance()->waitForDone(0);
            giveBackWhatClosedLeft();
        });
    else
        giveBackWhatClosedLeft();
}

} // namespace platform
