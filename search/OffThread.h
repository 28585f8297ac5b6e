// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Work too long for the window's thread, run on a thread of the application's pool; its result
// handed back on the window's thread, unless the window it is for has gone by then.

#include "FreeMemory.h"
#include "HandOver.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPromise>

#include <memory>
#include <optional>
#include <utility>

namespace search {

// work() (which must not throw) on another thread; then done(result) on context's thread, the
// result moved, never copied (a list of found rows can be large). Nothing is handed back to a
// context deleted before the work ends; the application waits for the work on exit.
template <typename Work, typename Done> void RunOffThread(QObject* context, Work work, Done done)
{
    using Result = decltype(work());
    struct Job {
        QPromise<void> finished;
        std::optional<Result> result;
    };
    auto job = std::make_shared<Job>();
    // Everything that passes back to this thread is made here or in job: the watcher is told of
    // the end by the Qt library itself, so nothing of Qt's is made on the worker for it.
    auto* watcher = new QFutureWatcher<void>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, job, done = std::move(done)]() mutable {
                         platform::HandOver::takenOver(job.get());
                         // Not deleted with the context should done close it.
                         watcher->setParent(nullptr);
                         watcher->deleteLater();
                         done(std::move(*job->result));
                     });
    watcher->setFuture(job->finished.future());
    job->finished.start();
    platform::HandOver::startOnPool([job, work = std::move(work)]() mutable {
        // The pool's thread, once idle long enough to end, gives back what its heap kept.
        platform::giveBackThisThreadsHeapAtExit();
        job->result.emplace(work());
        platform::HandOver::handedOver(job.get());
        job->finished.finish();
    });
}

} // namespace search
