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

// While a long list is freed: a heap's top trimmed once this much is free there, not at every
// block, which would take a call to the system for each few pages.
constexpr int FreedAtTop = 1 << 20;

std::mutex settingsMutex;
int givingBack = 0; // GivingBacks alive
int probing = 0;    // heaps being trimmed to the last page
bool kept = false;  // keepFreedMemoryForReuse called

// Under settingsMutex.
void apply()
{
    if (probing > 0 || givingBack > 0) {
        mallopt(M_TOP_PAD, 0);
        mallopt(M_TRIM_THRESHOLD, probing > 0 ? 0 : FreedAtTop);
    } else if (kept) {
        mallopt(M_MMAP_THRESHOLD, MappedFrom);
        mallopt(M_TRIM_THRESHOLD, KeptAtTop);
        mallopt(M_TOP_PAD, TopPad);
    }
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
    apply();
}

GivingBack::GivingBack()
{
    if (!HeapSettings)
        return;
    const std::lock_guard<std::mutex> lock(settingsMutex);
    if (givingBack++ == 0)
        apply();
}

GivingBack::~GivingBack()
{
    if (!HeapSettings)
        return;
    const std::lock_guard<std::mutex> lock(settingsMutex);
    kept = true;
    if (--givingBack == 0)
        apply();
}

void giveBackThisThreadsHeap()
{
    if (!HeapSettings)
        return;
    {
        const std::lock_guard<std::mutex> lock(settingsMutex);
        if (probing++ == 0)
            apply();
    }
    // A large block taken from this thread's heap and freed again: the heap then trims its top
    // to the last page.
    void* volatile block = malloc(TrimProbe);
    free(block);
    const std::lock_guard<std::mutex> lock(settingsMutex);
    kept = true;
    if (--probing == 0)
        apply();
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

bool giveBackWhatClosedLeft()
{
    const GivingBack giving;
    // Each of the pool's threads keeps freed blocks in a cache of its own, which trimming the
    // heaps does not reach; the threads end when idle and take their caches with them.
    if (!WorkerPool::endIdleThreads())
        return false;
    giveBackFreedMemory();
    return true;
}

namespace {
// Tries, a frame apart, before what is still at work when a window closes is left to give back
// its memory by itself (when its threads end).
constexpr int IdleTries = 40;
constexpr int TryEveryMs = 50;

void giveBackOnceIdle(const std::shared_ptr<GivingBack>& giving, int tries)
{
    // The application pool's threads, which made the lists off the window's thread, likewise
    // once none is at work (nothing is waited for): work that outlives the window (a count still
    // running, its stores let go) frees its memory meanwhile, and that goes back too.
    // Not while either is at work: trimming takes every heap's lock in turn, and would hold the
    // window's thread as long as the work holds them.
    const bool idle = QThreadPool::globalInstance()->waitForDone(0) && giveBackWhatClosedLeft();
    if (!idle && tries > 1)
        QTimer::singleShot(TryEveryMs, QCoreApplication::instance(),
                           [giving, tries] { giveBackOnceIdle(giving, tries - 1); });
}
} // namespace

void giveBackFreedMemoryLater()
{
    // What is freed until then (a window's rows, freed after its destructor has asked for this)
    // goes back as it is freed.
    auto giving = std::make_shared<GivingBack>();
    if (QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(),
                           [giving] { giveBackOnceIdle(giving, IdleTries); });
    else
        giveBackWhatClosedLeft();
}

} // namespace platform
