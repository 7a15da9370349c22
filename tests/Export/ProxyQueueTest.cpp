/*
 * Checks how ProxyQueue schedules proxy transcodes: how many run at once, in what order waiting
 * requests start, how cancelling ends them and how often progress is reported. The transcodes are
 * real jobs on a thread pool, while the queue's clock is a fake that moves only when a test
 * advances it. Results come back through the queue's signals, so the tests run the event loop
 * until the expected number of requests has finished.
 */
#include "Export/ProxyQueue.h"
#include "Export/ProxyGenerator.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace oryn;

namespace {

struct Fixture {
    // The proxies are made on `pool` (which outlives the fixture), or on a pool of
    // the registry's own.
    explicit Fixture(QThreadPool* pool = nullptr)
        : jobs(pool ? std::make_unique<JobRegistry>(*pool) : std::make_unique<JobRegistry>())
    {
    }

    // Declaration order matters from here on: the generator is built from `dir` and `jobs`, and
    // the queue from the generator and the clock. Members are destroyed in reverse, so the queue
    // goes before what it refers to.
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    std::unique_ptr<JobRegistry> jobs;
    FakeScheduler clock;
    ProxyGenerator generator{dir->filePath(QStringLiteral("Proxies")), jobs.get()};
    ProxyQueue queue{generator, clock};
    test::MediaFixtures fixtures{test::fixtureCacheDir()};

    // Requests differ by ID alone and share one source clip. The queue tells requests apart by
    // that ID, and the proxy path is derived from it too.
    MediaAsset asset(const QString& id)
    {
        MediaAsset a;
        a.id = id;
        a.name = id;
        a.filePath = fixtures.silentH264Mp4(2);
        return a;
    }
};

} // namespace

TEST(ProxyQueue, RunsAtMostTheLimitAtOnceInTheOrderAsked)
{
    Fixture f;
    int most = 0;
    QStringList order;
    // The running count is sampled at each progress report, when at least one transcode is under
    // way.
    QObject::connect(&f.queue, &ProxyQueue::progress,
                     [&](const QString&, double) { most = std::max(most, f.queue.runningCount()); });
    QSignalSpy finished(&f.queue, &ProxyQueue::finished);
    QObject::connect(&f.queue, &ProxyQueue::finished, [&](const QString& id, const std::optional<QString>& path) {
        EXPECT_TRUE(path.has_value()) << id.toStdString();
        // Waiting requests start in the order asked: what still waits is always the tail.
        order << f.queue.waiting().join(QString());
    });
    for (const char* id : {"a", "b", "c", "d", "e"})
        EXPECT_TRUE(f.queue.enqueue(f.asset(QString::fromLatin1(id))));
    EXPECT_FALSE(f.queue.enqueue(f.asset(QStringLiteral("a")))); // already asked for
    // With the default limit of 2, "a" and "b" start inside enqueue() and the other three wait,
    // before the event loop has turned.
    EXPECT_EQ(f.queue.runningCount(), 2);
    EXPECT_EQ(f.queue.waiting(), (QList<QString>{QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 5; }, 600'000)) << finished.count();
    EXPECT_LE(most, 2);
    // A finish is announced before the freed place is filled. When the first request ends, c, d
    // and e still wait, giving "cde"; then c starts, and the next finish sees "de". The last two
    // finishes see an empty list.
    EXPECT_EQ(order,
              (QStringList{QStringLiteral("cde"), QStringLiteral("de"), QStringLiteral("e"), QString(), QString()}));
    EXPECT_EQ(ProxyQueue::limitFor(AppPerformanceMode::highPerformance), 4);
    EXPECT_EQ(ProxyQueue::limitFor(AppPerformanceMode::balanced), 2);
}

TEST(ProxyQueue, CancelStopsWaitingAndRunningRequests)
{
    // The proxies are made on one thread, held by a job until the cancels are made:
    // the running request cannot end before its cancel, however loaded the machine.
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    // It starts with no permits, so the holding job blocks in acquire() until the test releases
    // one. Being declared before the fixture, it also outlives the jobs that use it.
    QSemaphore release;
    Fixture f(&pool);
    auto hold = f.jobs->start([&](JobContext&) { release.acquire(); });
    QHash<QString, std::optional<QString>> results;
    QObject::connect(&f.queue, &ProxyQueue::finished,
                     [&](const QString& id, const std::optional<QString>& path) { results.insert(id, path); });
    f.queue.setLimit(1);
    f.queue.enqueue(f.asset(QStringLiteral("run")));
    f.queue.enqueue(f.asset(QStringLiteral("wait")));
    // A waiting request has no job to stop, so its finish, without a path, arrives inside
    // cancel(). The check below relies on that and runs no event loop first.
    f.queue.cancel(QStringLiteral("wait"));
    ASSERT_TRUE(results.contains(QStringLiteral("wait")));
    EXPECT_FALSE(results.value(QStringLiteral("wait")).has_value());
    f.queue.enqueue(f.asset(QStringLiteral("later")));
    // This catches one request of each kind: "run" has been started and "later" still waits. The
    // thread is freed only afterwards.
    f.queue.cancelAll();
    release.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == 3; }, 600'000)) << results.size();
    EXPECT_FALSE(results.value(QStringLiteral("run")).has_value());
    EXPECT_FALSE(results.value(QStringLiteral("later")).has_value());
    // A cancelled transcode must leave no file at the proxy's final path, where it could be taken
    // for a finished proxy.
    EXPECT_FALSE(QFileInfo::exists(f.generator.proxyPath(QStringLiteral("run"))));
}

TEST(ProxyQueue, ProgressIsThinnedToFourReportsASecond)
{
    Fixture f;
    QList<double> reports;
    QObject::connect(&f.queue, &ProxyQueue::progress, [&](const QString&, double value) { reports.append(value); });
    QSignalSpy finished(&f.queue, &ProxyQueue::finished);
    f.queue.enqueue(f.asset(QStringLiteral("a")));
    ASSERT_TRUE(finished.wait(600'000));
    // The fake clock stood still for the whole transcode: only the first report passed.
    EXPECT_EQ(reports.size(), 1);

    reports.clear();
    QFile::remove(f.generator.proxyPath(QStringLiteral("b")));
    // One second on the fake clock opens the way for another report. The clock then stands still
    // during the second transcode, so at most one report can pass.
    f.clock.advance(1000);
    f.queue.enqueue(f.asset(QStringLiteral("b")));
    ASSERT_TRUE(finished.wait(600'000));
    EXPECT_LE(reports.size(), 1);
}
