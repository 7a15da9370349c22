/*
 * Drives the render queue with workers that the test controls, to check order, concurrency,
 * pausing, cancelling, retrying, failures, output names and ownership of the journal. A worker
 * runs on a thread of its own and stops at a gate or a step until the test lets it on, so the test
 * can look at the queue in a known state. Progress and results reach the queue through the event
 * loop, so the tests wait with a helper that keeps the loop running. The queues of one test share
 * a folder and hence a journal, and their outputs go to the temporary directory above it. Jobs
 * start only after start().
 */
#include "Core/Services/RenderQueue.h"

#include "Platform/Foundation/Job.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/PartialFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace oryn {
namespace {

// Workers the test holds at a gate: each run waits until the test lets it end
// (or it is cancelled), then writes its output through a partial file, as real
// workers do.
class GatedWorkers {
public:
    // The returned function keeps a pointer to this object, so the object must outlive the jobs;
    // the fixture's destructor waits for that. One worker serves many jobs and tells them apart by
    // name.
    RenderJobWorker worker()
    {
        return [this](const RenderQueueJob& job, JobContext& context) -> RenderJobOutcome {
            // The partial file is made before the gate, so a job that is held or cancelled there
            // has something on disk to clean up.
            const auto partial = PartialFile::create(job.outputPath, RenderQueue::kPartialSuffix);
            {
                std::unique_lock lock(m_mutex);
                m_started.append(job.name);
                context.setProgress(0.25f);
                m_changed.notify_all();
                // A cancel does not signal the gate: look at it every few milliseconds.
                while (!context.isCancelled() && !m_released.contains(job.name))
                    m_changed.wait_for(lock, std::chrono::milliseconds(5));
            }
            // Cancelling is looked at first, so it wins over a release or a planned failure.
            if (context.isCancelled()) {
                QFile::remove(*partial);
                return std::unexpected(QStringLiteral("Cancelled"));
            }
            if (m_failing.contains(job.name)) {
                QFile::remove(*partial);
                return std::unexpected(QStringLiteral("The disk is full."));
            }
            QFile file(*partial);
            // A job listed here still returns success, but without a file. That is how a test
            // presents a worker whose report is wrong.
            if (!m_writesNothing.contains(job.name) && file.open(QIODevice::WriteOnly)) {
                file.write(QByteArray(1234, 'x'));
                file.close();
                // Renaming is the last step, so the output's name appears only once the content is
                // complete.
                QFile::rename(*partial, job.outputPath);
            } else {
                QFile::remove(*partial);
            }
            return {};
        };
    }
    // Names are remembered and not used up. A job may be released before it starts and then passes
    // straight through, and so does a later run of the same name.
    void release(const QString& name)
    {
        std::lock_guard lock(m_mutex);
        m_released.append(name);
        m_changed.notify_all();
    }
    QStringList started()
    {
        std::lock_guard lock(m_mutex);
        return m_started;
    }
    // Both lists are read by the worker without the mutex, so a test fills them before it starts
    // the queue.
    QStringList m_failing;
    QStringList m_writesNothing;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    QStringList m_started;
    QStringList m_released;
};

class RenderQueueTest : public ::testing::Test {
protected:
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    JobRegistry registry;
    GatedWorkers gate;
    // The queue's time in these tests. It stands still unless a test changes it, so time stamps
    // can be compared exactly.
    qint64 clock = 1'000'000;

    // A test that fails early can leave workers at the gate. They are let go here, since
    // waitForIdle() would otherwise wait for a release that never comes.
    ~RenderQueueTest() override
    {
        for (const char* name : {"A", "B", "C", "D"})
            gate.release(QString::fromLatin1(name));
        registry.waitForIdle();
    }

    // Each call uses the same folder, so a second queue reads the journal of the first, or finds
    // it taken while the first is alive. The lambda gives the queue the fixture's clock.
    std::unique_ptr<RenderQueue> makeQueue()
    {
        auto queue =
            std::make_unique<RenderQueue>(dir->filePath(QStringLiteral("queue")), registry, [this] { return clock; });
        queue->setWorker(RenderJobKind::export_, gate.worker());
        return queue;
    }
    // The kind is not set: a new job is an export by default and so goes to the gated worker.
    // Returns the id the queue gave, which is empty when the queue refuses the job.
    QString add(RenderQueue& queue, const QString& name)
    {
        RenderQueueJob job;
        job.name = name;
        job.outputPath = dir->filePath(name + QStringLiteral(".mp4"));
        return queue.add(job);
    }
    // Needs a job that exists, since job() gives null for an unknown or removed id.
    static RenderJobState stateOf(const RenderQueue& queue, const QString& id) { return queue.job(id)->state; }
    // Runs the event loop while it waits, which the queue needs to take in results. The limit is
    // 600,000 ms, ten minutes.
    static bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 600'000); }
    // Hidden files count, so a forgotten partial file shows up. The queue's own folder does not,
    // because only files are listed.
    QStringList visibleFiles() const
    {
        return QDir(dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

TEST_F(RenderQueueTest, RunsQueuedJobsInOrderOneAtATimeAndMeasuresEachFile)
{
    auto queue = makeQueue();
    const QString a = add(*queue, QStringLiteral("A"));
    const QString b = add(*queue, QStringLiteral("B"));
    EXPECT_EQ(queue->job(a)->attempts, 1);
    EXPECT_EQ(queue->job(a)->queuedAtMs, clock);
    QCoreApplication::processEvents();
    EXPECT_TRUE(gate.started().isEmpty()) << "nothing runs before start()";

    queue->start();
    ASSERT_TRUE(waitFor([&] { return gate.started().size() == 1; }));
    // The worker notes its start before it reports progress, so the second needs a wait of its
    // own. 0.25 is exact in binary, so it can be compared with ==.
    ASSERT_TRUE(waitFor([&] { return queue->job(a)->progress == 0.25; }));
    EXPECT_EQ(stateOf(*queue, a), RenderJobState::running);
    EXPECT_EQ(stateOf(*queue, b), RenderJobState::queued);

    gate.release(QStringLiteral("A"));
    ASSERT_TRUE(waitFor([&] { return gate.started().size() == 2; }));
    EXPECT_EQ(gate.started(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    // No wait is needed: with one place, B can have started only after A had ended.
    EXPECT_EQ(stateOf(*queue, a), RenderJobState::complete);
    EXPECT_EQ(queue->job(a)->progress, 1.0);
    EXPECT_EQ(queue->job(a)->outputBytes, 1234);
    EXPECT_TRUE(queue->job(a)->finishedAtMs);
    gate.release(QStringLiteral("B"));
    ASSERT_TRUE(waitFor([&] { return stateOf(*queue, b) == RenderJobState::complete; }));
    EXPECT_EQ(visibleFiles(), (QStringList{QStringLiteral("A.mp4"), QStringLiteral("B.mp4")}));
}

TEST_F(RenderQueueTest, ConcurrencyTwoRunsTwoJobsTogetherAndTheThirdWhenOneEnds)
{
    auto queue = makeQueue();
    queue->setConcurrency(2);
    EXPECT_EQ(queue->concurrency(), 2);
    // A value above the limit is not refused but cut down to it, as 99 is here.
    queue->setConcurrency(99);
    EXPECT_EQ(queue->concurrency(), RenderQueue::kMaxConcurrency);
    queue->setConcurrency(2);
    const QString a = add(*queue, QStringLiteral("A"));
    const QString b = add(*queue, QStringLiteral("B"));
    const QString c = add(*queue, QStringLiteral("C"));
    queue->start();
    ASSERT_TRUE(waitFor([&] { return gate.started().size() == 2; }));
    EXPECT_EQ(queue->runningCount(), 2);
    EXPECT_EQ(stateOf(*queue, c), RenderJobState::queued);
    // The later job ends first. C must take the freed place although A, which started earlier, is
    // still running.
    gate.release(QStringLiteral("B"));
    ASSERT_TRUE(waitFor([&] { return gate.started().size() == 3; }));
    EXPECT_EQ(gate.started().last(), QStringLiteral("C"));
    EXPECT_EQ(stateOf(*queue, a), RenderJobState::running);
    EXPECT_EQ(stateOf(*queue, b), RenderJobState::complete);
}

TEST_F(RenderQueueTest, PauseLetsTheRunningJobFinishAndStartsNoMore)
{
    auto queue = makeQueue();
    const QString a = add(*queue, QStringLiteral("A"));
    const QString b = add(*queue, QStringLiteral("B"));
    queue->start();
    ASSERT_TRUE(waitFor([&] { return gate.started().size() == 1; }));
    queue->pause();
    gate.release(QStringLiteral("A"));
    ASSERT_TRUE(waitFor([&] { return stateOf(*queue, a) == RenderJobState::complete; }));
    // Lets the loop turn once more, so that a job started despite the pause would be noticed.
    QCoreApplication::processEvents();
    EXPECT_EQ(stateOf(*queue, b), RenderJobState::queued);
    EXPECT_EQ(gate.started().size(), 1);
    // start() also lifts the pause.
    queue->start();
    ASSERT_TRUE(waitFor([&] { return gate.started().size() == 2; }));
}

// What each action does to a job in each state: the state afterwards, or the
// same state when the action does not apply.
TEST_F(RenderQueueTest, ActionsChangeOnlyTheStatesTheyApplyTo)
{
    using S = RenderJobState;
    enum class Act { cancel, pauseJob, resumeJob, skip, retry, remove };
    struct Case {
        S from;
        Act act;
        std::optional<S> to; // none: the job is gone
    };
    // Retrying applies to the cancelled and skipped jobs here; a queued or paused job keeps its
    // state because it has not ended. Cancelling twice leaves the job cancelled.
    const Case cases[] = {
        {S::queued, Act::cancel, S::cancelled},    {S::queued, Act::pauseJob, S::paused},
        {S::queued, Act::resumeJob, S::queued},    {S::queued, Act::skip, S::skipped},
        {S::queued, Act::retry, S::queued},        {S::queued, Act::remove, std::nullopt},
        {S::paused, Act::resumeJob, S::queued},    {S::paused, Act::cancel, S::cancelled},
        {S::paused, Act::retry, S::paused},        {S::cancelled, Act::retry, S::queued},
        {S::cancelled, Act::cancel, S::cancelled}, {S::skipped, Act::retry, S::queued},
        {S::cancelled, Act::remove, std::nullopt}, {S::skipped, Act::pauseJob, S::skipped},
    };
    auto queue = makeQueue(); // never started: nothing runs
    for (const Case& c : cases) {
        // The jobs that are not removed stay in the queue, so each case works on the id of its own
        // new job.
        const QString id = add(*queue, QStringLiteral("D"));
        if (c.from == S::paused)
            queue->pauseJob(id);
        if (c.from == S::cancelled)
            queue->cancel(id);
        if (c.from == S::skipped)
            queue->skip(id);
        // Makes sure that the starting state was reached before the action is judged.
        ASSERT_EQ(stateOf(*queue, id), c.from);
        switch (c.act) {
        case Act::cancel: queue->cancel(id); break;
        case Act::pauseJob: queue->pauseJob(id); break;
        case Act::resumeJob: queue->resumeJob(id); break;
        case Act::skip: queue->skip(id); break;
        case Act::retry: queue->retry(id); break;
        case Act::remove: queue->remove(id); break;
        }
        SCOPED_TRACE(int(c.act));
        if (!c.to) {
            EXPECT_EQ(queue->job(id), nullptr);
            continue;
        }
        ASSERT_NE(queue->job(id), nullptr);
        EXPECT_EQ(stateOf(*queue, id), *c.to);
        // Only a retry that changed the state begins another attempt, so the count goes from 1 to
        // 2. The cases where retry does nothing are left out.
        if (c.act == Act::retry && c.from != *c.to) {
            EXPECT_EQ(queue->job(id)->attempts, 2);
        }
    }
}

TEST_F(RenderQueueTest, CancellingARunningJobLeavesNoPartialOutputAndRetryRunsItAgain)
{
    auto queue = makeQueue();
    const QString a = add(*queue, QStringLiteral("A"));
    const QString b = add(*queue, QStringLiteral("B"));
    queue->start();
    ASSERT_TRUE(waitFor([&] { return gate.started().size() == 1; }));
    EXPECT_FALSE(queue->remove(a)) << "a running job is not removed";
    // The call only asks the worker to stop. The state changes later, once the worker has seen the
    // request at its gate, hence the wait.
    EXPECT_TRUE(queue->cancel(a));
    ASSERT_TRUE(waitFor([&] { return stateOf(*queue, a) == RenderJobState::cancelled; }));
    EXPECT_EQ(queue->job(a)->progress, 0.0);
    ASSERT_TRUE(waitFor([&] { return gate.started().size() == 2; })) << "the queue goes on";
    gate.release(QStringLiteral("B"));
    ASSERT_TRUE(waitFor([&] { return stateOf(*queue, b) == RenderJobState::complete; }));
    // A's partial file must be gone as well, since hidden files would be listed here.
    EXPECT_EQ(visibleFiles(), QStringList{QStringLiteral("B.mp4")});

    // The queue is still started, so the job runs again without another start().
    EXPECT_TRUE(queue->retry(a));
    EXPECT_EQ(queue->job(a)->attempts, 2);
    gate.release(QStringLiteral("A"));
    ASSERT_TRUE(waitFor([&] { return stateOf(*queue, a) == RenderJobState::complete; }));
}

// A worker of ten steps that the test lets through one by one; it reports its
// progress after each and writes its file through a partial file at the end.
class SteppedWorker {
public:
    RenderJobWorker worker()
    {
        return [this](const RenderQueueJob& job, JobContext& context) -> RenderJobOutcome {
            const auto partial = PartialFile::create(job.outputPath, RenderQueue::kPartialSuffix);
            // Counts calls of the worker, which tells a run that was continued from one that began
            // again.
            ++m_runs;
            for (int step = 1; step <= 10; ++step) {
                // The worker's own pace, not the test's: it looks at the allowance every few ms.
                while (!context.isCancelled() && m_allowed.load() < step)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                if (context.isCancelled()) {
                    QFile::remove(*partial);
                    return std::unexpected(QStringLiteral("Cancelled"));
                }
                // A paused job is held inside this call. The step is counted only afterwards, so
                // the count stays behind while the job is held.
                context.setProgress(float(step) / 10.0f);
                m_done = step;
            }
            QFile file(*partial);
            if (!file.open(QIODevice::WriteOnly))
                return std::unexpected(QStringLiteral("The disk is full."));
            file.write(QByteArray(100, 'x'));
            file.close();
            QFile::rename(*partial, job.outputPath);
            return {};
        };
    }
    std::atomic<int> m_allowed{0};
    std::atomic<int> m_done{0};
    std::atomic<int> m_runs{0};
};

TEST_F(RenderQueueTest, APausedJobIsHeldWhereItIsAndResumesFromThere)
{
    auto queue = makeQueue();
    SteppedWorker stepped;
    queue->setWorker(RenderJobKind::proxies, stepped.worker());
    RenderQueueJob job;
    job.kind = RenderJobKind::proxies;
    job.name = QStringLiteral("stepped");
    job.outputPath = dir->filePath(QStringLiteral("stepped.mov"));
    const QString a = queue->add(job);
    const QString b = add(*queue, QStringLiteral("B"));
    queue->start();
    // Three steps bring the progress to 3 / 10. The value passes through a float, so it is
    // compared with a margin of 1e-6.
    stepped.m_allowed = 3;
    ASSERT_TRUE(waitFor([&] { return queue->job(a)->progress >= 0.3 - 1e-6; }));
    EXPECT_EQ(gate.started().size(), 0) << "one job at a time";

    EXPECT_TRUE(queue->pauseJob(a));
    EXPECT_EQ(stateOf(*queue, a), RenderJobState::paused);
    EXPECT_NEAR(queue->job(a)->progress, 0.3, 1e-6) << "its progress is kept";
    // The worker's run is not over, but a held job takes up no place.
    EXPECT_EQ(queue->runningCount(), 0);
    // Its place goes to the next job while it is held; letting it run on changes nothing.
    stepped.m_allowed = 10;
    ASSERT_TRUE(waitFor([&] { return gate.started().size() == 1; }));
    gate.release(QStringLiteral("B"));
    ASSERT_TRUE(waitFor([&] { return stateOf(*queue, b) == RenderJobState::complete; }));
    EXPECT_EQ(stateOf(*queue, a), RenderJobState::paused);
    // Without the hold the worker would have gone through to step 10 by the time B has finished.
    EXPECT_LE(stepped.m_done.load(), 4) << "held at its next progress report";
    // The report of step 4, made while the job is paused, does not change the progress shown.
    EXPECT_NEAR(queue->job(a)->progress, 0.3, 1e-6);
    const QStringList waiting = visibleFiles();
    // A partial name is a dot, the full output name and another dot with more behind it, so this
    // beginning identifies the file of this job.
    EXPECT_TRUE(std::ranges::any_of(waiting, [](const QString& f) { return f.startsWith(u".stepped.mov."); }))
        << "the partial file waits with it: " << waiting.join(u' ').toStdString();

    EXPECT_TRUE(queue->resumeJob(a));
    ASSERT_TRUE(waitFor([&] { return stateOf(*queue, a) == RenderJobState::complete; }));
    // One run and still one attempt: resuming continues the worker where it stood, while a retry
    // would start it anew.
    EXPECT_EQ(stepped.m_runs.load(), 1) << "the same run went on";
    EXPECT_EQ(queue->job(a)->attempts, 1);
    EXPECT_EQ(visibleFiles(), (QStringList{QStringLiteral("B.mp4"), QStringLiteral("stepped.mov")}));
}

TEST_F(RenderQueueTest, AHeldJobCanBeCancelledRemovedOrLeftPausedAtTheEnd)
{
    SteppedWorker stepped;
    // Returns a started queue whose only new job is held at 2 of 10 steps, and hands back its id
    // through the reference. It uses EXPECT because the ASSERT macros cannot be used in a function
    // that returns a value.
    const auto heldQueue = [&](const QString& name, QString& id) {
        auto queue = makeQueue();
        queue->setWorker(RenderJobKind::proxies, stepped.worker());
        RenderQueueJob job;
        job.kind = RenderJobKind::proxies;
        job.name = name;
        job.outputPath = dir->filePath(name + QStringLiteral(".mov"));
        id = queue->add(job);
        stepped.m_allowed = 2;
        queue->start();
        EXPECT_TRUE(waitFor([&] { return queue->job(id)->progress >= 0.2 - 1e-6; }));
        EXPECT_TRUE(queue->pauseJob(id));
        return queue;
    };
    QString id;
    {
        auto queue = heldQueue(QStringLiteral("cancelled"), id);
        // Cancelling has to free the worker from its hold, for only the worker's own code removes
        // the partial file.
        EXPECT_TRUE(queue->cancel(id));
        ASSERT_TRUE(waitFor([&] { return stateOf(*queue, id) == RenderJobState::cancelled; }));
        EXPECT_TRUE(visibleFiles().isEmpty()) << visibleFiles().join(u' ').toStdString();
        // The next block reads the same journal and expects an empty list at its end, so this job
        // must not stay in it.
        EXPECT_TRUE(queue->remove(id));
    }
    {
        auto queue = heldQueue(QStringLiteral("removed"), id);
        EXPECT_TRUE(queue->remove(id));
        ASSERT_TRUE(waitFor([&] { return queue->job(id) == nullptr && queue->jobs().isEmpty(); }));
        // The job may leave the list before its worker has ended, so the files are checked only
        // once the registry is idle.
        registry.waitForIdle();
        EXPECT_TRUE(visibleFiles().isEmpty()) << visibleFiles().join(u' ').toStdString();
    }
    {
        // Held when the application closes: next time it is paused, from the start.
        auto queue = heldQueue(QStringLiteral("closed"), id);
        queue.reset();
        // The held worker must have let go before the next queue opens the folder.
        registry.waitForIdle();
        auto again = makeQueue();
        ASSERT_NE(again->job(id), nullptr);
        EXPECT_EQ(stateOf(*again, id), RenderJobState::paused);
        // The 20 % were lost with the run, so the job begins at zero when it is resumed.
        EXPECT_EQ(again->job(id)->progress, 0.0);
        EXPECT_TRUE(visibleFiles().isEmpty()) << visibleFiles().join(u' ').toStdString();
    }
}

// A job fails with its reason, removes its partial file and the queue goes on:
// the worker's own failure, a worker that reports success without a file, a
// project that went away and a destination folder that vanished.
TEST_F(RenderQueueTest, AFailingJobSaysWhyAndTheQueueGoesOn)
{
    auto queue = makeQueue();
    gate.m_failing = {QStringLiteral("A")};
    gate.m_writesNothing = {QStringLiteral("B")};
    const QString a = add(*queue, QStringLiteral("A"));
    const QString b = add(*queue, QStringLiteral("B"));
    RenderQueueJob moved;
    moved.name = QStringLiteral("moved");
    moved.projectPath = dir->filePath(QStringLiteral("gone.orynproj"));
    moved.outputPath = dir->filePath(QStringLiteral("moved.mp4"));
    const QString c = queue->add(moved);
    RenderQueueJob vanished;
    vanished.name = QStringLiteral("vanished");
    vanished.outputPath = dir->filePath(QStringLiteral("Exports/vanished.mp4"));
    // The folder exists while the job is added and is removed afterwards, so the destination is
    // lost between queueing and running.
    QDir().mkpath(dir->filePath(QStringLiteral("Exports")));
    const QString d = queue->add(vanished);
    QDir(dir->filePath(QStringLiteral("Exports"))).removeRecursively();
    const QString e = add(*queue, QStringLiteral("C"));

    queue->start();
    // The gates are opened ahead, so the five jobs pass one after another without further steps.
    gate.release(QStringLiteral("A"));
    gate.release(QStringLiteral("B"));
    gate.release(QStringLiteral("C"));
    // This job was added last and jobs run one at a time, so once it is complete the four before
    // it have ended too.
    ASSERT_TRUE(waitFor([&] { return stateOf(*queue, e) == RenderJobState::complete; }));
    EXPECT_EQ(stateOf(*queue, a), RenderJobState::failed);
    EXPECT_EQ(queue->job(a)->error, QStringLiteral("The disk is full."));
    EXPECT_EQ(stateOf(*queue, b), RenderJobState::failed);
    // The worker reported success, so this reason comes from the queue, which looks for the file
    // itself.
    EXPECT_EQ(queue->job(b)->error, QStringLiteral("The output file was not written."));
    EXPECT_EQ(stateOf(*queue, c), RenderJobState::failed);
    EXPECT_EQ(queue->job(c)->error, QStringLiteral("The project “gone.orynproj” was moved or deleted."));
    EXPECT_EQ(stateOf(*queue, d), RenderJobState::failed);
    EXPECT_TRUE(queue->job(d)->error.contains(QStringLiteral("no longer exists")));
    EXPECT_EQ(visibleFiles(), QStringList{QStringLiteral("C.mp4")});
}

TEST_F(RenderQueueTest, OutputNamesAreSafeAndTwoJobsAimedAtOnePathGetDistinctNames)
{
    auto queue = makeQueue();
    const QString folder = dir->path();
    struct Case {
        QString name;
        QString file;
    };
    // Separators and control characters become underscores and leading dots go. "../../etc/passwd"
    // first turns into ".._.._etc_passwd" and then into "_.._etc_passwd", which can no longer
    // leave the folder. A name of blanks only becomes "Untitled".
    const Case cases[] = {
        {QStringLiteral("Cut"), QStringLiteral("Cut.mp4")},
        {QStringLiteral("a/b\\c"), QStringLiteral("a_b_c.mp4")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("_.._etc_passwd.mp4")},
        {QStringLiteral(".hidden"), QStringLiteral("hidden.mp4")},
        {QStringLiteral("line\nbreak\ttab\x01"), QStringLiteral("line_break_tab_.mp4")},
        {QStringLiteral("  "), QStringLiteral("Untitled.mp4")},
    };
    // These paths are only asked for and no job is added, so no name is taken and none gets a
    // number.
    for (const Case& c : cases)
        EXPECT_EQ(QFileInfo(queue->uniqueOutputPath(folder, c.name, QStringLiteral("mp4"))).fileName(), c.file)
            << c.name.toStdString();

    const QString first = add(*queue, QStringLiteral("Same"));
    // "Same.mp4" is not on disk yet. The name is taken because a waiting job aims at it.
    const QString second = add(*queue, QStringLiteral("Same"));
    QFile existing(dir->filePath(QStringLiteral("Same 3.mp4")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    // " 2" belongs to a queued job and " 3" to a file on disk, so the number goes on to 4: both
    // kinds of conflict count.
    const QString third = add(*queue, QStringLiteral("Same"));
    EXPECT_EQ(QFileInfo(queue->job(first)->outputPath).fileName(), QStringLiteral("Same.mp4"));
    EXPECT_EQ(QFileInfo(queue->job(second)->outputPath).fileName(), QStringLiteral("Same 2.mp4"));
    EXPECT_EQ(QFileInfo(queue->job(third)->outputPath).fileName(), QStringLiteral("Same 4.mp4"));
}

TEST_F(RenderQueueTest, ASecondQueueOnTheSameJournalIsReadOnly)
{
    auto owner = makeQueue();
    const QString a = add(*owner, QStringLiteral("A"));
    // Without the flush the second queue might not find the job on disk yet.
    owner->flushJournal();
    auto second = makeQueue();
    EXPECT_TRUE(second->isReadOnly());
    EXPECT_FALSE(second->loadMessage().isEmpty());
    ASSERT_EQ(second->jobs().size(), 1);
    // An empty id means that the job was refused.
    EXPECT_TRUE(add(*second, QStringLiteral("B")).isEmpty());
    EXPECT_FALSE(second->cancel(a));
    // A read-only queue shows the jobs but runs none, so the same job cannot be rendered by two
    // queues.
    second->start();
    QCoreApplication::processEvents();
    EXPECT_TRUE(gate.started().isEmpty());
    second.reset();
    owner.reset();
    auto next = makeQueue(); // the owner is gone: the journal is free again
    EXPECT_FALSE(next->isReadOnly());
    // Only A is there: the refused job never reached the journal.
    EXPECT_EQ(next->jobs().size(), 1);
}

} // namespace
} // namespace oryn
