// SPDX-License-Identifier: GPL-2.0-or-later
// Work off the window's thread: each result comes back whole on the context's thread, and
// nothing comes back to a context deleted meanwhile (nor is anything of it kept). Under
// ThreadSanitizer (scripts/tsan) the hand-over both ways must be seen.

#include "OffThread.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <memory>
#include <vector>

class TestOffThread : public QObject
{
    Q_OBJECT
private slots:
    void eachResultBackOnTheContextsThread();
    void nothingBackToAContextGoneMeanwhile();
};

void TestOffThread::eachResultBackOnTheContextsThread()
{
    static constexpr int Jobs = 64;
    static constexpr int Values = 10000;
    QObject context;
    std::vector<std::unique_ptr<std::vector<int>>> results(Jobs);
    std::vector<QThread*> ranOn(Jobs, nullptr);
    int done = 0;
    bool allOnContextsThread = true;
    for (int k = 0; k < Jobs; ++k) {
        search::RunOffThread(
            &context,
            [k, &ranOn] {
                ranOn[k] = QThread::currentThread();
                auto values = std::make_unique<std::vector<int>>(Values);
                for (int i = 0; i < Values; ++i)
                    (*values)[i] = k * Values + i;
                return values;
            },
            [k, &results, &done, &allOnContextsThread](std::unique_ptr<std::vector<int>> values) {
                allOnContextsThread =
                    allOnContextsThread && QThread::currentThread() == QCoreApplication::instance()->thread();
                results[k] = std::move(values);
                ++done;
            });
    }
    QTRY_COMPARE(done, Jobs);
    QVERIFY(allOnContextsThread);
    for (int k = 0; k < Jobs; ++k) {
        QVERIFY(ranOn[k] != nullptr);
        QVERIFY(ranOn[k] != QThread::currentThread());
        QVERIFY(results[k]);
        QCOMPARE(int(results[k]->size()), Values);
        for (int i = 0; i < Values; ++i)
            QCOMPARE((*results[k])[i], k * Values + i);
    }
}

void TestOffThread::nothingBackToAContextGoneMeanwhile()
{
    auto* context = new QObject;
    QSemaphore go;
    const auto kept = std::make_shared<int>(7);
    int done = 0;
    search::RunOffThread(
        context,
        [&go, kept] {
            go.acquire();
            return kept;
        },
        [&done](std::shared_ptr<int>) { ++done; });
    delete context;
    go.release();
    QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(done, 0);
    // Neither the work nor its result is held anywhere any more.
    QCOMPARE(kept.use_count(), 1L);
}

QTEST_GUILESS_MAIN(TestOffThread)
#include "tst_offthread.moc"
