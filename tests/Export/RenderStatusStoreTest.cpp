/*
 * Runs a RenderStatusStore over a real RenderQueue whose export worker is a stub, so job states,
 * progress and errors come from real queue transitions without any encoding. The worker picks its
 * outcome from the start of the job's name, and the tests choose names to get the outcome they
 * need. CPU time, wall time and the current time are plain fixture fields read through lambdas: a
 * test moves them by hand and then samples the store. Queue changes arrive asynchronously, so
 * tests wait with waitFor before they look at a state that a worker has to reach.
 */
#include "Export/RenderStatusStore.h"

#include "Core/Services/RenderQueue.h"
#include "Platform/Foundation/Job.h"
#include "Platform/Foundation/JobRegistry.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include <unistd.h>

namespace oryn {
namespace {

// The status model over a real queue whose export worker stands in for the
// encoder: "Running…" jobs run until cancelled, "Broken…" ones fail, others
// write a 2.4 MB file.
class RenderStatus : public ::testing::Test {
protected:
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    JobRegistry registry;
    std::unique_ptr<RenderQueue> queue;
    // Total CPU time used so far, in nanoseconds. Tests add to it, because the store works from
    // the difference between two samples.
    qint64 cpuNs = 0;
    qint64 wallNs = 0;
    // Shared by the queue and the store, so a job's startedAtMs and the store's estimate of the
    // time left are on one time base.
    qint64 nowMs = 5'000'000;

    void SetUp() override
    {
        // The queue keeps its files inside the test's temporary directory, so one test's jobs
        // cannot show up in another's.
        queue =
            std::make_unique<RenderQueue>(dir->filePath(QStringLiteral("queue")), registry, [this] { return nowMs; });
        queue->setWorker(RenderJobKind::export_,
                         [](const RenderQueueJob& job, JobContext& context) -> RenderJobOutcome {
                             if (job.name.startsWith(QStringLiteral("Broken")))
                                 return std::unexpected(QStringLiteral("Export failed: The disk is full."));
                             if (job.name.startsWith(QStringLiteral("Running"))) {
                                 context.setProgress(0.25f);
                                 // Blocks the worker at a quarter done, which holds the job in the
                                 // running state for as long as the test needs. A test that starts
                                 // such a job has to cancel it to see it end.
                                 context.waitUntilCancelled();
                                 return std::unexpected(QStringLiteral("Cancelled"));
                             }
                             QFile file(job.outputPath);
                             if (!file.open(QIODevice::WriteOnly))
                                 return std::unexpected(QStringLiteral("cannot write"));
                             // 2,400,000 bytes read as "2.4 MB" in decimal units; in units of
                             // 1,048,576 they would read as 2.3.
                             file.write(QByteArray(2'400'000, 'x'));
                             return {};
                         });
    }
    void TearDown() override
    {
        // The queue goes before the wait, while the registry it was given by reference and the
        // fixture fields its lambdas read still exist.
        queue.reset();
        registry.waitForIdle();
    }
    // The clock lambdas capture the fixture, so a store must not outlive it. Tests keep theirs in
    // a local variable, which ends before TearDown.
    std::unique_ptr<RenderStatusStore> makeStore(QStringList folders = {})
    {
        return std::make_unique<RenderStatusStore>(*queue, folders,
                                                   RenderStatusStore::Clocks{.cpuNs = [this] { return cpuNs; },
                                                                             .wallNs = [this] { return wallNs; },
                                                                             .nowMs = [this] { return nowMs; }});
    }
    QString add(const QString& name)
    {
        // The kind is left at its default, which the export worker set in SetUp serves.
        RenderQueueJob job;
        job.name = name;
        job.outputPath = dir->filePath(name + QStringLiteral(".mp4"));
        return queue->add(job);
    }
    // Runs the event loop while it waits, so signals queued from worker threads are delivered. It
    // returns as soon as the condition holds; the ten minutes are only a ceiling for slow
    // machines.
    static bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 600'000); }
    static QStringList states(const RenderStatusStore& store)
    {
        QStringList out;
        for (const RenderStatusJob& job : store.jobs())
            out << RenderStatusStore::stateText(job.state);
        return out;
    }
    void write(const QString& path, qint64 bytes)
    {
        // QFile does not create missing parent folders, so they are made first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // A failed ASSERT here leaves this helper, not the test that called it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(bytes)); // sparse: the size counts, not the blocks
    }
};

TEST_F(RenderStatus, ShowsTheQueuesJobsAndActsOnThem)
{
    // The queue is not started yet, so the four jobs added below stay queued and their states can
    // be checked without a race.
    auto store = makeStore();
    EXPECT_TRUE(store->jobs().isEmpty());
    EXPECT_EQ(store->activeCount(), 0);
    EXPECT_EQ(store->totalCores(), int(sysconf(_SC_NPROCESSORS_CONF)));
    EXPECT_FALSE(store->renderInBackground()) << "the queue was not started";

    const QString done = add(QStringLiteral("Finished Cut"));
    const QString broken = add(QStringLiteral("Broken Master"));
    const QString running = add(QStringLiteral("Running Review"));
    add(QStringLiteral("Waiting Trailer"));
    EXPECT_EQ(states(*store), (QStringList{"Queued", "Queued", "Queued", "Queued"}));
    EXPECT_EQ(store->activeCount(), 4) << "queued jobs count as active";

    store->setRenderInBackground(true);
    EXPECT_TRUE(queue->isStarted());
    // The worker reports 0.25, so a threshold of 0.2 avoids comparing floats for equality. By the
    // time the third job runs, the two before it have ended, and the fourth waits behind it.
    ASSERT_TRUE(
        waitFor([&] { return store->jobs()[2].state == RenderJobState::running && store->jobs()[2].progress > 0.2; }));
    EXPECT_EQ(states(*store), (QStringList{"Complete", "Failed", "Rendering", "Queued"}));
    EXPECT_EQ(store->jobs()[0].outputSize, QStringLiteral("2.4 MB"));
    EXPECT_EQ(store->jobs()[1].error, QStringLiteral("Export failed: The disk is full."));
    // The rendering job and the queued one are active. The failed job counts neither as active nor
    // as completed.
    EXPECT_EQ(store->activeCount(), 2);
    EXPECT_EQ(store->completedCount(), 1);

    // A quarter done after 10 s of work: 30 s more at that pace.
    nowMs = queue->job(running)->startedAtMs.value() + 10'000;
    store->sampleCores();
    // Changing nowMs notifies nobody, so the signal is sent by hand before the estimate is read:
    // 10 s for 0.25 makes 40 s in total.
    Q_EMIT queue->jobsChanged();
    EXPECT_EQ(store->jobs()[2].secondsRemaining, 30);

    // Off: the running job goes on, nothing more starts.
    store->setRenderInBackground(false);
    EXPECT_FALSE(queue->isStarted());
    store->cancelJob(running);
    // Cancelling only wakes the worker; the state changes once it has returned.
    ASSERT_TRUE(waitFor([&] { return store->jobs()[2].state == RenderJobState::cancelled; }));
    // The worker leaves a "Running" job before it opens the output file.
    EXPECT_FALSE(QFile::exists(queue->job(running)->outputPath));
    // The slot is free again, but with the queue stopped the waiting job must not take it.
    EXPECT_EQ(store->jobs()[3].state, RenderJobState::queued);

    // With the queue stopped the retried job cannot run and fail again, so its new state and
    // cleared error are stable.
    store->retryJob(broken);
    EXPECT_EQ(store->jobs()[1].state, RenderJobState::queued);
    EXPECT_TRUE(store->jobs()[1].error.isEmpty());

    // Drops the finished and the cancelled job. The retried one is queued again and stays, and so
    // does the one that has not run.
    store->clearCompleted();
    ASSERT_EQ(store->jobs().size(), 2);
    EXPECT_EQ(store->jobs()[0].id, broken);
    EXPECT_EQ(queue->job(done), nullptr);
    EXPECT_EQ(queue->job(running), nullptr);

    // Unknown ids are ignored and leave the list as it was.
    store->cancelJob(QStringLiteral("no-such-job"));
    store->retryJob(QStringLiteral("no-such-job"));
    EXPECT_EQ(store->jobs().size(), 2);
}

TEST_F(RenderStatus, CountsTheCoresTheRunningJobsKeepBusy)
{
    auto store = makeStore();
    const int total = store->totalCores();
    struct Case {
        // Cases with a running job must follow those without one, since the loop starts the queue
        // once and does not stop it between cases.
        bool running;
        qint64 cpuMs;
        qint64 wallMs;
        int cores;
    };
    // Cores are CPU time over wall time, rounded and capped at the machine's count: 400 ms in 1000
    // ms gives 0, 700 ms gives 1, and five more than the total gives the total.
    const Case cases[] = {
        {false, 3000, 1000, 0}, // busy, but with no job running it is not the queue's
        {true, 2000, 1000, std::min(2, total)},
        {true, 400, 1000, 0},
        {true, 700, 1000, 1},
        {true, 1000 * (total + 5), 1000, total},
        {true, 0, 1000, 0},
    };
    const QString running = add(QStringLiteral("Running Review"));
    bool started = false;
    for (const Case& c : cases) {
        if (c.running && !started) {
            queue->start();
            ASSERT_TRUE(waitFor([&] { return queue->runningCount() == 1; }));
            started = true;
        }
        // The clocks accumulate, so what a sample measures is the step since the one before it.
        cpuNs += c.cpuMs * 1'000'000;
        wallNs += c.wallMs * 1'000'000;
        store->sampleCores();
        EXPECT_EQ(store->activeCores(), c.cores) << c.cpuMs << " ms of CPU in " << c.wallMs << " ms";
    }
    queue->cancel(running);
    ASSERT_TRUE(waitFor([&] { return queue->runningCount() == 0; }));
    // Two seconds of CPU in one second would be two cores, but after the cancel no job is running
    // to account for them.
    cpuNs += 2'000'000'000;
    wallNs += 1'000'000'000;
    store->sampleCores();
    EXPECT_EQ(store->activeCores(), 0);
}

TEST_F(RenderStatus, MeasuresTheCacheFoldersWithoutHiddenEntriesOrLinks)
{
    const QString root = dir->filePath(QStringLiteral("support"));
    const QString render = root + QStringLiteral("/RenderCache");
    const QString proxies = root + QStringLiteral("/ProxyMedia");
    // This file is 1 GiB, and the two of 268,435,456 bytes are 256 MiB apiece.
    write(render + QStringLiteral("/a.mov"), 1'073'741'824);
    write(render + QStringLiteral("/deep/er/b.mov"), 268'435'456);
    write(proxies + QStringLiteral("/c.mov"), 268'435'456);
    write(render + QStringLiteral("/.hidden.mov"), 500'000'000);
    // The file's own name is not hidden; its folder is, so the walk must not enter hidden folders
    // either.
    write(proxies + QStringLiteral("/.trash/d.mov"), 500'000'000);
    write(dir->filePath(QStringLiteral("outside.mov")), 700'000'000);
    ASSERT_TRUE(QFile::link(dir->filePath(QStringLiteral("outside.mov")), render + QStringLiteral("/link.mov")));
    // Points at a folder that contains the link itself, so a walk that followed it would go round
    // in circles and count files again.
    ASSERT_TRUE(QFile::link(dir->path(), proxies + QStringLiteral("/loop")));

    // The last folder is not created. It adds nothing and does not spoil the sum of the others.
    const QStringList folders{render, proxies, root + QStringLiteral("/BackgroundRender")};
    // 1 GiB and twice 256 MiB; the hidden files, the linked file and the loop would each raise it.
    EXPECT_EQ(RenderStatusStore::measureBytes(folders), 1'610'612'736);
    EXPECT_EQ(RenderStatusStore::measureBytes({root + QStringLiteral("/missing")}), 0);

    auto store = makeStore(folders);
    EXPECT_EQ(store->diskUsedGB(), 0.0) << "0 until the walk on the pool has ended";
    ASSERT_TRUE(waitFor([&] { return store->diskMeasured(); }));
    // 1,610,612,736 divided by 1,073,741,824, so this figure uses binary units, unlike a job's
    // outputSize.
    EXPECT_DOUBLE_EQ(store->diskUsedGB(), 1.5);
}

} // namespace
} // namespace oryn
