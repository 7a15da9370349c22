#pragma once

#include "AI/Agent/AgentFixtures.h"
#include "AI/Director/ProductionStageBodies.h"
#include "AI/Director/ProductionStageRunner.h"
#include "Core/Store/IntentRunner.h"
#include "Platform/Foundation/FakeScheduler.h"

#include <QCoreApplication>

#include <functional>

namespace oryn::test {

/// A runner of intents whose answers a test writes: it keeps every intent it was
/// sent with the fake clock's time, answers through `answer` (success naming
/// `affected` by default) and, when it should, edits the store as the agent would.
class ScriptedAgent : public IntentRunner {
public:
    explicit ScriptedAgent(const Scheduler& clock)
        : m_clock(clock)
    {
    }
    QFuture<AIEditResult> run(const AIEditIntent& intent) override
    {
        sent.append(intent);
        sentAt.append(m_clock.now());
        if (answer)
            return QtFuture::makeReadyFuture(answer(intent, int(sent.size())));
        return QtFuture::makeReadyFuture(AIEditResult{true, intent.humanReadableName, affected, {}, message});
    }
    /// The names of the intents sent, in order.
    QStringList names() const
    {
        QStringList result;
        for (const AIEditIntent& intent : sent)
            result.append(intent.humanReadableName);
        return result;
    }
    template <class T>
    T payload(qsizetype index = 0) const
    {
        return std::get<T>(sent.at(index).editType.payload);
    }

    QList<AIEditIntent> sent;
    QList<qint64> sentAt;
    QList<QString> affected{QStringLiteral("A"), QStringLiteral("B")};
    QString message = QStringLiteral("Done.");
    /// The answer to the `call`-th intent (1-based); none means success.
    std::function<AIEditResult(const AIEditIntent& intent, int call)> answer;

private:
    const Scheduler& m_clock;
};

inline AIEditResult failed(const QString& message)
{
    return AIEditResult{false, {}, {}, {}, message};
}

/// A store, the agent (a scripted one and the real one over the same store) and a
/// runner with all eighteen bodies on a fake clock.
class StageBodiesTest : public AgentTest {
protected:
    void SetUp() override
    {
        AgentTest::SetUp();
        Scheduler::setShared(&clock);
        openStoryline({clip(QStringLiteral("A"), 0, 300), clip(QStringLiteral("B"), 300, 300),
                       clip(QStringLiteral("C"), 600, 300)});
    }
    void TearDown() override
    {
        Scheduler::setShared(nullptr);
        AgentTest::TearDown();
    }
    void openStoryline(QList<Clip> clips, double rate = 30)
    {
        Timeline t = timeline(QStringLiteral("T"), std::move(clips));
        t.frameRate = rate;
        open({t});
    }
    /// Runs the stage to its outcome, moving the fake clock on whenever nothing else is left to do.
    StageOutcome runStage(const QString& stageId, IntentRunner* through = nullptr,
                          std::shared_ptr<std::atomic<bool>> cancel = {})
    {
        ProductionStageRunner runner(ProductionStageBodies::all(graphs));
        runner.setScheduler(clock);
        progress.clear();
        QFuture<StageOutcome> future = runner.runStage(
            stageId, plan, *store, through ? *through : static_cast<IntentRunner&>(scripted),
            [this](double p) { progress.append(p); }, std::move(cancel));
        return settle(future);
    }
    StageOutcome settle(QFuture<StageOutcome> future)
    {
        for (int turn = 0; turn < 200'000 && !future.isFinished(); ++turn) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (!future.isFinished() && clock.pendingCount() > 0)
                clock.advance(100);
            else if (!future.isFinished())
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        }
        EXPECT_TRUE(future.isFinished());
        if (!future.isFinished() || future.resultCount() == 0)
            return std::unexpected(StageRunError::intentFailed(QStringLiteral("no outcome")));
        return future.result();
    }

    FakeScheduler clock{1'000};
    ScriptedAgent scripted{clock};
    ProductionStageBodies::GraphBuilder graphs;
    QList<double> progress;
    ProductionPlan plan = ProductionPlan::fresh(QStringLiteral("PROJECT-1"), ProductionStyle::documentary,
                                                TargetPlatform::youtube, InterventionMode::fullAuto, std::nullopt);
};

} // namespace oryn::test
