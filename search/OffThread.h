// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Work too long for the window's thread, run on a thread of the application's pool; its result
// handed back on the window's thread, unless the window it is for has gone by then.

#include "FreeMemory.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QThreadPool>

#include <memory>
#include <utility>

namespace search {

// work() (which must not throw) on another thread; then done(result) on context's thread, the
// result moved, never copied (a list of found rows can be large). Nothing is handed back to a
// context deleted before the work ends; the application waits for the work on exit.
template <typename Work, typename Done> void RunOffThread(QObject* context, Work work, Done done)
{
    using Result = decltype(work());
    auto promise = std::make_shared<QPromise<std::shared_ptr<Result>>>();
    QFuture<std::shared_ptr<Result>> future = promise->future();
    promise->start();
    future.then(context,
                [done = std::move(done)](const std::shared_ptr<Result>& r) mutable { done(std::move(*r)); });
    QThreadPool::globalInstance()->start([promise, work = std::move(work)]() mutable {
        // The pool's thread, once idle long enough to end, gives back what its heap kept.
        platform::giveBackThisThreadsHeapAtExit();
        promise->addResult(std::make_shared<Result>(work()));
        promise->finish();
    });
}

} // namespace search
