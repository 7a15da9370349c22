#include "Core/Store/AnalysisResults.h"
#include "Platform/Foundation/Job.h"

#include <QPromise>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

namespace oryn {
namespace {

/// A builder whose runs a test finishes by hand, in any order.
struct HeldBuilds {
    struct Run {
        std::shared_ptr<QPromise<PerceptionGraph>> promise;
        JobContext* job = nullptr;
        QString timelineID;
    };
    std::vector<Run> runs;
    std::mutex mutex;

    size_t count()
    {
        std::lock_guard lock(mutex);
        return runs.size();
    }

    AnalysisResults::PerceptionBuilder builder()
    {
        return [this](const QString&, const QString& timelineID, const Timeline&, const QMap<QString, MediaAsset>&,
                      const QList<TranscriptWord>&, JobContext& job) {
            auto promise = std::make_shared<QPromise<PerceptionGraph>>();
            promise->start();
            // Called on the job's thread.
            std::lock_guard lock(mutex);
            runs.push_back({promise, &job, timelineID});
            return promise->future();
        };
    }
    void finish(size_t i, const QString& summary)
    {
        PerceptionGraph graph;
        graph.timelineID = runs[i].timelineID;
        graph.scenes.append({{}, 0, 10, summary});
        runs[i].promise->addResult(graph);
        runs[i].promise->finish();
    }
};

Timeline timelineNamed(const QString& id)
{
    Timeline t;
    t.id = id;
    return t;
}

TEST(PerceptionGraph, AnOlderRunFinishingLastNeitherReplacesTheNewerGraphNorEndsTheAnalysis)
{
    AnalysisResults results;
    HeldBuilds held;
    results.setPerceptionBuilder(held.builder());
    ASSERT_TRUE(results.analyzeProject(QStringLiteral("p"), timelineNamed(QStringLiteral("old")), {}, {}, 4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.count() == size_t(1); }, 600'000)) << held.count();
    ASSERT_TRUE(results.analyzeProject(QStringLiteral("p"), timelineNamed(QStringLiteral("new")), {}, {}, 7));
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.count() == size_t(2); }, 600'000)) << held.count();
    // Starting the newer run asked the older one to stop.
    EXPECT_TRUE(held.runs[0].job->isCancelled());
    EXPECT_TRUE(results.isAnalyzing());

    held.finish(1, QStringLiteral("newer"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isAnalyzing(); }, 600'000));
    ASSERT_TRUE(results.perceptionGraph());
    EXPECT_EQ(results.perceptionGraph()->scenes[0].summary, QStringLiteral("newer"));
    EXPECT_EQ(results.perceptionGraphMutationCount(), 7);

    QSignalSpy changes(&results, &AnalysisResults::perceptionChanged);
    held.finish(0, QStringLiteral("older"));
    // Give the dropped result every chance to arrive.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(results.perceptionGraph()->scenes[0].summary, QStringLiteral("newer"));
    EXPECT_EQ(changes.size(), 0);
}

TEST(PerceptionGraph, ACancelledRunEndsTheAnalysisAndIsNeverPublished)
{
    AnalysisResults results;
    HeldBuilds held;
    results.setPerceptionBuilder(held.builder());
    EXPECT_FALSE(results.isAnalyzing());
    ASSERT_TRUE(results.analyzeProject(QStringLiteral("p"), timelineNamed(QStringLiteral("t")), {}, {}, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.count() == size_t(1); }, 600'000)) << held.count();
    QSignalSpy changes(&results, &AnalysisResults::perceptionChanged);
    results.cancelAnalysis();
    EXPECT_FALSE(results.isAnalyzing());
    EXPECT_EQ(changes.size(), 1);
    EXPECT_TRUE(held.runs[0].job->isCancelled());
    held.finish(0, QStringLiteral("late"));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(results.perceptionGraph());
    EXPECT_FALSE(results.isAnalyzing());
}

TEST(PerceptionGraph, ProgressOfTheRunReachesTheMainThread)
{
    AnalysisResults results;
    HeldBuilds held;
    results.setPerceptionBuilder(held.builder());
    QSignalSpy progress(&results, &AnalysisResults::analysisProgressChanged);
    ASSERT_TRUE(results.analyzeProject(QStringLiteral("p"), timelineNamed(QStringLiteral("t")), {}, {}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.count() == size_t(1); }, 600'000)) << held.count();
    held.runs[0].job->setProgress(0.5f);
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.analysisProgress() == 0.5; }, 600'000))
        << results.analysisProgress();
    held.finish(0, QStringLiteral("done"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isAnalyzing(); }, 600'000));
    EXPECT_GE(progress.size(), 1);
}

TEST(PerceptionGraph, WithoutABuilderNothingStartsAndNothingClaimsToRun)
{
    AnalysisResults results;
    EXPECT_FALSE(results.analyzeProject(QStringLiteral("p"), timelineNamed(QStringLiteral("t")), {}, {}));
    EXPECT_FALSE(results.isAnalyzing());
}

} // namespace
} // namespace oryn
