#pragma once

#include "AI/Agent/AITimelineAgent.h"
#include "AI/Provider/AILearningEventLog.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/JobRegistry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFuture>

#include <memory>

namespace oryn::test {

/// Runs the event loop until `future` has its result (a minute at most).
template <class T>
T awaited(QFuture<T> future)
{
    QElapsedTimer clock;
    clock.start();
    while (!future.isFinished() && clock.elapsed() < 600'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(future.isFinished());
    return future.isFinished() ? future.result() : T{};
}

inline AIEditIntent intentOf(const QString& name, AIEditType::Payload payload, bool respectProtected = false)
{
    AIEditIntent intent;
    intent.humanReadableName = name;
    intent.editType.payload = std::move(payload);
    intent.respectProtectedRegions = respectProtected;
    return intent;
}

inline Clip withRole(Clip clip, const QString& role)
{
    clip.editDetails().semanticRole = role;
    return clip;
}

inline Clip protectedClip(Clip clip)
{
    ClipConstraints constraints;
    constraints.protectedRegion = true;
    clip.editDetails().constraints = constraints;
    return clip;
}

/// A store over its own defaults, an agent on it whose learning events stay in
/// memory, the learning thresholds and creator styles of this test alone, and a
/// job registry of its own for analyses.
class AgentTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        learning = std::make_unique<LearningModuleStore>(m_defaults.get());
        LearningModuleStore::setShared(learning.get());
        styles = std::make_unique<LocalCreatorStyleLibrary>(m_defaults.get());
        LocalCreatorStyleLibrary::setShared(styles.get());
        log = std::make_unique<AILearningEventLog>([]() -> std::optional<QString> { return std::nullopt; },
                                                   [this] { return consent; });
        jobs = std::make_unique<JobRegistry>(2);
    }
    void TearDown() override
    {
        agent.reset();
        store.reset();
        jobs->shutdown();
        LocalCreatorStyleLibrary::setShared(nullptr);
        LearningModuleStore::setShared(nullptr);
        StoreTest::TearDown();
    }
    /// Opens `timelines` in a new store and points a new agent at it.
    void open(QList<Timeline> timelines, QList<MediaAsset> assets = {})
    {
        Project p = project(std::move(timelines));
        p.mediaAssets = std::move(assets);
        store = makeStore(p);
        agent = std::make_unique<AITimelineAgent>(store.get());
        agent->setLearningLog(log.get(), [this] { return consent; });
        agent->setJobRegistry(*jobs);
    }
    AIEditResult run(const AIEditIntent& intent) { return awaited(agent->applyIntent(intent)); }
    AIEditResult run(AIEditType::Payload payload, bool respectProtected = false)
    {
        return run(intentOf(QStringLiteral("AI Edit"), std::move(payload), respectProtected));
    }
    Timeline current() const { return *store->currentTimeline(); }
    /// Thresholds every operation of this test reads.
    void setThresholds(const std::function<void(LearningThresholds&)>& change)
    {
        LearningThresholds thresholds = learning->resolveThresholds();
        change(thresholds);
        learning->setThresholdOverride(thresholds);
    }
    /// Undo gives back `before`, redo `after`.
    void expectUndoRedo(const Timeline& before, const Timeline& after)
    {
        store->undo();
        EXPECT_EQ(current(), before);
        store->redo();
        EXPECT_EQ(current(), after);
    }

    AILearningConsentState consent = AILearningConsentState::notAsked;
    std::unique_ptr<LearningModuleStore> learning;
    std::unique_ptr<LocalCreatorStyleLibrary> styles;
    std::unique_ptr<AILearningEventLog> log;
    std::unique_ptr<JobRegistry> jobs;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<AITimelineAgent> agent;
};

} // namespace oryn::test
