// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Memory freed by the program goes back to the system, not kept in the C library's heap for the
// rest of the run: after a large list is let go (a window that held found rows closes) or a
// thread that read a whole store ends. While work goes on, what it frees is kept for its next
// allocations: giving pages back and faulting them in again at every list costs more than the
// list itself.

namespace platform {

// The C library's heaps kept for reuse while work goes on (set once; later calls do nothing).
void keepFreedMemoryForReuse();

// While one lives, on any thread, memory freed goes back to the system as it is freed (the top
// of the heap it is freed into is trimmed): for letting go of a long list at once.
class GivingBack
{
public:
    GivingBack();
    ~GivingBack();
    GivingBack(const GivingBack&) = delete;
    GivingBack& operator=(const GivingBack&) = delete;
};

// What the calling thread's own heap keeps free at its top given back: that heap is trimmed only
// when a block is freed into it, which a thread that has finished its work may never do again.
void giveBackThisThreadsHeap();
// The calling thread's heap given back when the thread ends (for threads that read or list for
// a window, and may end long after its last list went).
void giveBackThisThreadsHeapAtExit();

// Now, on the calling thread: a few milliseconds for a large heap.
void giveBackFreedMemory();
// After a window that held found rows has let them go: the worker pool's threads ended if idle
// (they start again when next needed), then the heaps trimmed; false, and nothing trimmed, when
// the pool was at work.
bool giveBackWhatClosedLeft();
// That, once the calling thread's event loop is next idle, so that what is being destroyed now
// has gone, and again a frame later while either pool is at work, for up to two seconds; until
// then memory freed goes back as it is freed (GivingBack).
void giveBackFreedMemoryLater();

} // namespace platform
