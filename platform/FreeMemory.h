// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Memory freed by the program goes back to the system, not kept in the C library's heap for the
// rest of the run: after a large list is let go (a window that held found rows closes) or a
// thread that read a whole store ends.

namespace platform {

// Now, on the calling thread: a few milliseconds for a large heap.
void giveBackFreedMemory();
// After a window that held found rows has let them go: the worker pool's threads ended if idle
// (they start again when next needed), then the heaps trimmed.
void giveBackWhatClosedLeft();
// That, once the calling thread's event loop is next idle, so that what is being destroyed now
// has gone.
void giveBackFreedMemoryLater();

} // namespace platform
