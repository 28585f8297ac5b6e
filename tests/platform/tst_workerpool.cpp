#include "WorkerPool.h"

#include <QDir>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

using namespace platform;

namespace {

int threadsOfThisProcess()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Each of parts run once: every slot counted exactly one time.
bool eachOnce(size_t parts)
{
    std::vector<std::atomic<int>> seen(parts);
    WorkerPool::run(parts, [&](size_t k) { seen[k].fetch_add(1); });
    for (const std::atomic<int>& s : seen)
        if (s.load() != 1)
            return false;
    return true;
}

} // namespace

class TestWorkerPool : public QObject
{
    Q_OBJECT
private slots:
    void endedThreadsStartAgain();
    void endedWhileAnotherRuns();
};

void TestWorkerPool::endedThreadsStartAgain()
{
    if (WorkerPool::width() < 2)
        QSKIP("one core: the pool has no threads");
    const int alone = threadsOfThisProcess();
    QVERIFY(eachOnce(200));
    QCOMPARE(threadsOfThisProcess(), alone + int(WorkerPool::width()) - 1);
    WorkerPool::endIdleThreads();
    QCOMPARE(threadsOfThisProcess(), alone);
    QVERIFY(eachOnce(200));
    QCOMPARE(threadsOfThisProcess(), alone + int(WorkerPool::width()) - 1);
    WorkerPool::endIdleThreads();
    WorkerPool::endIdleThreads();
    QCOMPARE(threadsOfThisProcess(), alone);
}

void TestWorkerPool::endedWhileAnotherRuns()
{
    // Threads are not ended under a run: its parts all end, each once.
    std::atomic<bool> stop{false};
    std::thread ender([&] {
        while (!stop.load())
            WorkerPool::endIdleThreads();
    });
    bool all = true;
    for (int round = 0; round < 300 && all; ++round)
        all = eachOnce(size_t(1 + round % 64));
    stop.store(true);
    ender.join();
    QVERIFY(all);
    WorkerPool::endIdleThreads();
}

QTEST_GUILESS_MAIN(TestWorkerPool)
#include "tst_workerpool.moc"
