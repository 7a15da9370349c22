/*
 * Runs single stages through ProductionStageRunner with the real agent and checks that a stage is
 * one unit of undo. The stage body sends two intents in a row, each of which edits the store, and
 * the runner either records their combined effect as one step or takes all of it back. Whether a
 * failed second intent fails the stage is up to the body, so both outcomes are tried on the same
 * two-clip timeline.
 */
#include "AI/Agent/AgentFixtures.h"
#include "AI/Director/ProductionStageRunner.h"
#include "Core/Store/RecordedCommand.h"
#include "Platform/Foundation/MainThreadContext.h"

using namespace oryn;
using namespace oryn::test;

namespace {

AIEditIntent transitionOn(const QString& clipId)
{
    return intentOf(QStringLiteral("Transition Design"),
                    AIEditKinds::SetTransition{clipId, QStringLiteral("crossfade"), 10}, true);
}

/// A stage of two intents through the real agent: the second one's outcome decides
/// the stage when `failOnSecond`, otherwise the stage succeeds with the count of
/// intents that succeeded.
StageBody twoIntents(const QString& second, bool failOnSecond)
{
    // The continuations run after this body has returned, so they capture the agent pointer and
    // the strings by value and never the context reference.
    return [second, failOnSecond](const StageRunContext& context) {
        IntentRunner* agent = context.agent;
        return agent->run(transitionOn(QStringLiteral("A")))
            .then(mainThreadContext(),
                  [agent, second](const AIEditResult& first) {
                      // The second intent starts once the first has finished, on the main thread,
                      // and the first result is copied along so that the last step sees both.
                      // Returning a future from then() nests it, hence the unwrap() further down.
                      return agent->run(transitionOn(second))
                          .then(QtFuture::Launch::Sync, [first](const AIEditResult& next) {
                              return std::pair{first, next};
                          });
                  })
            .unwrap()
            .then(QtFuture::Launch::Sync, [failOnSecond](const std::pair<AIEditResult, AIEditResult>& results) {
                // Only the second result can fail the stage; its message becomes the error's
                // detail.
                if (failOnSecond && !results.second.success)
                    return StageOutcome(std::unexpected(StageRunError::intentFailed(results.second.message)));
                // With "missing" as the second clip and failOnSecond false this is 1 + 0 = 1,
                // giving "Designed 1 transitions".
                const int applied = int(results.first.success) + int(results.second.success);
                return StageOutcome(
                    StageRunResult{QStringLiteral("Designed %1 transitions").arg(applied), applied, {}});
            });
    };
}

class AIDirectorStageAgent : public AgentTest {
protected:
    void SetUp() override
    {
        AgentTest::SetUp();
        open({timeline(QStringLiteral("T"), {clip(QStringLiteral("A"), 0, 100), clip(QStringLiteral("B"), 100, 100)})});
    }
    StageOutcome runStage(ProductionStageRunner& runner, const QString& stageId)
    {
        return awaited(runner.runStage(stageId, plan, *store, *agent));
    }
    // Index 0 is clip A and index 1 is clip B, in storyline order.
    bool hasTransition(qsizetype index) const
    {
        return current().primaryStoryline.at(index).details().transitionOut.has_value();
    }

    ProductionPlan plan = ProductionPlan::fresh(QStringLiteral("PROJECT-1"), ProductionStyle::cinematic,
                                                TargetPlatform::youtube, InterventionMode::fullAuto, std::nullopt);
};

// The body reports success after the second intent failed, so the transition on A is kept and
// recorded under the stage's name.
TEST_F(AIDirectorStageAgent, EarlierIntentsSurviveALaterFailedOneAsOneStep)
{
    const Timeline before = current();
    ProductionStageRunner runner({{QStringLiteral("transitionDesign"), twoIntents(QStringLiteral("missing"), false)}});
    const StageOutcome outcome = runStage(runner, QStringLiteral("transitionDesign"));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->changesApplied, 1);
    EXPECT_TRUE(hasTransition(0));
    EXPECT_EQ(store->transactionDepth(), 0);
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_TRUE(store->undoStack().last()->name().startsWith(QStringLiteral("production_transitionDesign_")));
    EXPECT_FALSE(store->undoStack().last()->isAIGenerated());
    const Timeline after = current();
    // One step has to carry the timeline from before to after and back again.
    expectUndoRedo(before, after);
}

// By the time the second intent fails, the first has already put a transition on A. The failure
// must remove it, so the timeline, transaction depth and undo stack end as they began, which also
// lets the loop reuse the store for the next stage.
TEST_F(AIDirectorStageAgent, AFailedStageUndoesItsEarlierIntentsAndRecordsNothing)
{
    const Timeline before = current();
    // Both stages are important or critical here: the failure is the stage's error.
    for (const char* stageId : {"colorGrade", "roughCut"}) {
        ProductionStageRunner runner({{QString::fromLatin1(stageId), twoIntents(QStringLiteral("missing"), true)}});
        const StageOutcome outcome = runStage(runner, QString::fromLatin1(stageId));
        ASSERT_FALSE(outcome) << stageId;
        EXPECT_EQ(outcome.error().reason, StageRunError::Reason::intentFailed);
        EXPECT_FALSE(outcome.error().detail.isEmpty());
        EXPECT_EQ(current(), before);
        EXPECT_EQ(store->transactionDepth(), 0);
        EXPECT_TRUE(store->undoStack().isEmpty());
    }

    // Both intents land: one step holding both.
    ProductionStageRunner runner({{QStringLiteral("colorGrade"), twoIntents(QStringLiteral("B"), true)}});
    const StageOutcome outcome = runStage(runner, QStringLiteral("colorGrade"));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->changesApplied, 2);
    EXPECT_TRUE(hasTransition(0));
    EXPECT_TRUE(hasTransition(1));
    ASSERT_EQ(store->undoStack().size(), 1);
    // A single undo removes both transitions, because the two intents share one step.
    store->undo();
    EXPECT_EQ(current(), before);
}

} // namespace
