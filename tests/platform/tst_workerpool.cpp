#include "WorkerPool.h"

#include "FreeMemory.h"

#include <QDir>
#include <QTest>

#include <atomic>
#include <malloc.h>
#include <memory>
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
    void keptWhileAtWorkGivenBackWhenClosed_data();
    void keptWhileAtWorkGivenBackWhenClosed();
    void threadGivesBackItsHeapAtExit();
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

void TestWorkerPool::keptWhileAtWorkGivenBackWhenClosed_data()
{
    QTest::addColumn<bool>("freedByTheParts");
    QTest::newRow("what the parts freed themselves") << true;
    // A window's rows: made by the parts, freed on another thread when it closes.
    QTest::newRow("what the parts made, freed after") << false;
}

void TestWorkerPool::keptWhileAtWorkGivenBackWhenClosed()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("the sanitizer's own heap is in use");
#endif
    QFETCH(bool, freedByTheParts);
    if (WorkerPool::width() < 2)
        QSKIP("one core: the pool has no threads");
    // Bytes the heaps hold from the system, mapped blocks aside.
    const auto held = [] { return qint64(mallinfo2().arena); };
    constexpr size_t Blocks = 2000, Size = 3000; // 6 MB a part, in blocks no heap maps on their own
    const size_t parts = WorkerPool::width() * 2;
    using Made = std::vector<std::unique_ptr<char[]>>;
    std::vector<Made> made(parts);
    const auto work = [&](size_t k) {
        Made blocks;
        for (size_t i = 0; i < Blocks; ++i) {
            blocks.emplace_back(new char[Size]);
            blocks.back()[i % Size] = char(i);
        }
        if (!freedByTheParts)
            made[k] = std::move(blocks);
    };
    WorkerPool::run(parts, work);
    made.clear();
    made.resize(parts);
    giveBackWhatClosedLeft();
    const qint64 before = held();
    {
        // Kept for the next part while at work: giving pages back and faulting them in again at
        // every list costs more than the list. (The parts on this thread alone, to see one heap.)
        const WorkerPool::PartsHere here;
        WorkerPool::run(2, work);
        made.clear();
        made.resize(parts);
        QVERIFY2(held() - before > qint64(Blocks * Size / 2),
                 qPrintable(QStringLiteral("%1 kB kept").arg((held() - before) >> 10)));
    }
    // Given back once a window closes, whichever heaps the threads took and freed into.
    WorkerPool::run(parts, work);
    made.clear();
    made.resize(parts);
    giveBackWhatClosedLeft();
    QVERIFY2(held() - before < 2 << 20,
             qPrintable(QStringLiteral("%1 kB left").arg((held() - before) >> 10)));
}

void TestWorkerPool::threadGivesBackItsHeapAtExit()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the sanitizer's own heap is in use");
#endif
    // A thread of the application's pool that ends when idle, long after the window it listed
    // for has closed, with nothing freed into its heap any more.
    keepFreedMemoryForReuse();
    const qint64 before = qint64(mallinfo2().arena);
    std::thread t([] {
        giveBackThisThreadsHeapAtExit();
        std::vector<std::unique_ptr<char[]>> blocks;
        for (int i = 0; i < 2000; ++i) {
            blocks.emplace_back(new char[3000]);
            blocks.back()[0] = char(i);
        }
    });
    t.join();
    const qint64 left = qint64(mallinfo2().arena) - before;
    QVERIFY2(left < 1 << 20, qPrintable(QStringLiteral("%1 kB left").arg(left >> 10)));
}

QTEST_GUILESS_MAIN(TestWorkerPool)
#include "tst_workerpool.moc"
