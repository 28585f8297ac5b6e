// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Threads beside the caller's for work that splits into parts which share only what they read
// (matching the pages of a folded copy held in memory): one pool for the run, sized to the
// machine, its threads waiting until a caller hands them parts.

#include <cstddef>
#include <functional>

namespace platform::WorkerPool {

// Threads that can work at once, the caller's included (1 on a machine of one core).
size_t width();

// Runs part(0) … part(parts - 1), each once, on the pool's threads and the caller's, and returns
// when every one has ended. A part touches only what is its own and what nobody writes meanwhile;
// it must not throw. A call while the pool runs another's parts, and a part's own call, runs its
// parts itself, one after another.
void run(size_t parts, const std::function<void(size_t)>& part);

// The pool's threads ended if no call of run() is using them (they start again with the next):
// what each thread's heap kept for itself goes back with it. False when a run was using them.
bool endIdleThreads();

// While one lives, calls of run() from its thread do their parts themselves, one after another:
// for threads that are already many at work at once (each querying a store of its own).
class PartsHere
{
public:
    PartsHere();
    ~PartsHere();
    PartsHere(const PartsHere&) = delete;
    PartsHere& operator=(const PartsHere&) = delete;

private:
    bool m_was;
};

} // namespace platform::WorkerPool
