/*
 * Starts jobs under an owner and a kind, then checks which of them a cancel or a query by that key
 * reaches, within one registry, through a JobSlot, and across registries. The jobs block until
 * they are cancelled, so they cannot have returned when asked about. The price is that each test
 * has to cancel what it started, or waiting for the registry would never end.
 */
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/JobSlot.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace oryn {
namespace {

// Each case: the jobs started (owner, kind), the cancel asked, the jobs that must see it.
struct CancelCase {
    const char* name;
    QList<JobKey> started;
    // An empty kind stands for every kind, but an empty owner matches nothing.
    JobKey asked;
    // Parallel to started: entry i says whether job i is to be cancelled.
    QList<bool> cancelled;
};

TEST(JobKeys, CancelReachesTheJobsOfItsOwnerAndKindOnly)
{
    const QString clip = QStringLiteral("clip-1");
    const QString other = QStringLiteral("clip-2");
    const QString proxy = QStringLiteral("proxy");
    const QString cuts = QStringLiteral("sceneCuts");
    const CancelCase cases[] = {
        {"one kind of one owner", {{clip, proxy}, {clip, cuts}, {other, proxy}}, {clip, proxy}, {true, false, false}},
        {"every kind of one owner", {{clip, proxy}, {clip, cuts}, {other, proxy}}, {clip, {}}, {true, true, false}},
        {"a kind no job has", {{clip, proxy}}, {clip, QStringLiteral("waveform")}, {false}},
        {"an owner no job has", {{clip, proxy}}, {QStringLiteral("clip-9"), {}}, {false}},
        // An empty owner names no one: the jobs that belong to no one are not all of them.
        {"no owner", {{{}, {}}, {{}, proxy}, {clip, proxy}}, {{}, {}}, {false, false, false}},
        {"an owner that is another's prefix",
         {{QStringLiteral("clip-10"), proxy}},
         {QStringLiteral("clip-1"), {}},
         {false}},
    };
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(c.name);
        JobRegistry registry;
        std::vector<Job<void>> jobs;
        for (const JobKey& key : c.started)
            jobs.push_back(registry.start(key, [](JobContext& context) { context.waitUntilCancelled(); }));
        // cancel returns how many jobs it reached, so two true entries, as in the second case,
        // mean 2.
        const int expected = int(std::count(c.cancelled.begin(), c.cancelled.end(), true));
        EXPECT_EQ(registry.running(c.asked.owner, c.asked.kind), expected > 0);
        EXPECT_EQ(registry.cancel(c.asked.owner, c.asked.kind), expected);
        // The cancelled state is set by the time cancel returns; the job itself may not have
        // returned yet.
        for (std::size_t i = 0; i < jobs.size(); ++i)
            EXPECT_EQ(jobs[i].isCancelled(), c.cancelled[qsizetype(i)]) << i;
        // Ends the jobs the key did not match, which still wait for a cancel.
        registry.shutdown();
    }
}

TEST(JobKeys, RunningListsWhatRunsUntilItReturns)
{
    JobRegistry registry;
    const JobKey proxy{QStringLiteral("asset-7"), QStringLiteral("proxy")};
    const JobKey cuts{QStringLiteral("clip-3"), QStringLiteral("sceneCuts")};
    auto first = registry.start(proxy, [](JobContext& context) { context.waitUntilCancelled(); });
    auto second = registry.start(cuts, [](JobContext& context) { context.waitUntilCancelled(); });
    // Started without a key, so no owner reaches it and it is cancelled through its own handle.
    auto anonymous = registry.start([](JobContext& context) { context.waitUntilCancelled(); });
    EXPECT_EQ(registry.runningKeys(), (QList<JobKey>{proxy, cuts})) << "a job of no one is not listed";
    EXPECT_TRUE(registry.running(proxy.owner, proxy.kind));
    EXPECT_TRUE(registry.running(cuts.owner));
    EXPECT_FALSE(registry.running(cuts.owner, proxy.kind));

    EXPECT_EQ(registry.cancel(proxy.owner), 1);
    first.waitForFinished();
    // The key has to be gone once the future is finished, or this would depend on timing.
    EXPECT_FALSE(registry.running(proxy.owner)) << "a returned job no longer runs";
    EXPECT_EQ(registry.runningKeys(), (QList<JobKey>{cuts}));
    EXPECT_EQ(registry.cancel(proxy.owner), 0) << "a returned job is not asked again";

    anonymous.cancel();
    second.cancel();
    registry.waitForIdle();
    EXPECT_TRUE(registry.runningKeys().isEmpty());
}

TEST(JobKeys, CancelEverywhereReachesEveryRegistryAndASlotsJobs)
{
    JobRegistry media;
    JobRegistry analysis;
    const QString project = QStringLiteral("project-A");
    auto inMedia = media.start({project, QStringLiteral("thumbnails")}, [](JobContext& c) { c.waitUntilCancelled(); });
    auto elsewhere = media.start({QStringLiteral("project-B"), {}}, [](JobContext& c) { c.waitUntilCancelled(); });

    JobSlot<int> slot(analysis);
    // Jobs started through the slot take this key, so it is set before start.
    slot.setKey({project, QStringLiteral("perception")});
    auto inSlot = slot.start(
        [](JobContext& c) {
            c.waitUntilCancelled();
            return 1;
        },
        [](int) {});
    EXPECT_TRUE(analysis.running(project, QStringLiteral("perception")));

    // Counts one job in media and one in analysis; the project-B job is left alone.
    EXPECT_EQ(JobRegistry::cancelEverywhere(project), 2);
    inMedia.waitForFinished();
    inSlot.waitForFinished();
    EXPECT_TRUE(inMedia.isCancelled());
    EXPECT_TRUE(inSlot.isCancelled());
    EXPECT_FALSE(elsewhere.isCancelled()) << "another project's job runs on";
    // Otherwise waitForIdle would block forever on this job.
    elsewhere.cancel();
    media.waitForIdle();
}

} // namespace
} // namespace oryn
