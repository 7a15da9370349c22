#include "AgentFixtures.h"

#include "AI/Agent/AgentEditOperations.h"
#include "AI/Agent/AgentResults.h"
#include "Platform/Foundation/Job.h"

#include <QPromise>

using namespace oryn;
using namespace oryn::test;

namespace {

/// Colour match waits for the test to let its "analysis" finish, then renames the
/// timeline; stabilisation notes the timeline it was handed.
class GatedOperations : public AgentEditOperations {
public:
    using AgentEditOperations::prepare;
    std::shared_ptr<QPromise<AgentApply>> gate;
    std::shared_ptr<JobContext> job;
    QList<Timeline> seen;

    QFuture<AgentApply> prepare(const AIEditKinds::ColorMatch&, const AgentRequest& request) override
    {
        gate = std::make_shared<QPromise<AgentApply>>();
        gate->start();
        job = request.job;
        return gate->future();
    }
    QFuture<AgentApply> prepare(const AIEditKinds::Stabilize& edit, const AgentRequest& request) override
    {
        seen.append(request.timeline);
        return AgentEditOperations::prepare(edit, request);
    }
    void release(const QString& newName)
    {
        gate->addResult(AgentApply([newName](EditorStore& store, const Timeline& timeline) {
            Timeline after = timeline;
            after.name = newName;
            store.beginTransaction();
            store.execute(snapshot(QStringLiteral("Rename"), timeline, after));
            store.commitTransaction(QStringLiteral("Color Match"), false);
            return AgentResults::success(QStringLiteral("Color Match"), QStringLiteral("matched"));
        }));
        gate->finish();
    }
};

class AgentQueue : public AgentTest {
protected:
    void SetUp() override
    {
        AgentTest::SetUp();
        open({timeline(QStringLiteral("T"), {clip(QStringLiteral("A"), 0, 100), clip(QStringLiteral("B"), 100, 100)})});
        gated = std::make_shared<GatedOperations>();
        agent->setOperations(gated);
    }
    QFuture<AIEditResult> startMatch()
    {
        return agent->applyIntent(intentOf(QStringLiteral("Match"), AIEditKinds::ColorMatch{QStringLiteral("A"), {}}));
    }
    std::shared_ptr<GatedOperations> gated;
};

TEST_F(AgentQueue, IntentsOnOneStoreRunInOrderAndTheSecondSeesTheFirstsEdit)
{
    QFuture<AIEditResult> first = startMatch();
    // Another agent on the same store waits in the same queue.
    AITimelineAgent other(store.get());
    other.setOperations(gated);
    QFuture<AIEditResult> second =
        other.applyIntent(intentOf(QStringLiteral("Steady"), AIEditKinds::Stabilize{{}, 0.5, true}));
    QCoreApplication::processEvents();
    EXPECT_FALSE(first.isFinished());
    EXPECT_FALSE(second.isFinished());
    EXPECT_TRUE(gated->seen.isEmpty());

    gated->release(QStringLiteral("First"));
    EXPECT_EQ(awaited(first).message, QStringLiteral("matched"));
    const AIEditResult steady = awaited(second);
    EXPECT_TRUE(steady.success);
    ASSERT_EQ(gated->seen.size(), 1);
    EXPECT_EQ(gated->seen.at(0).name, QStringLiteral("First"));
    ASSERT_EQ(store->undoStack().size(), 2);
    EXPECT_EQ(store->undoStack().at(0)->name(), QStringLiteral("Color Match"));
    EXPECT_EQ(store->undoStack().at(1)->name(), QStringLiteral("Stabilize"));
}

TEST_F(AgentQueue, AUserEditDuringTheAnalysisStaysItsOwnStep)
{
    QFuture<AIEditResult> match = startMatch();
    QCoreApplication::processEvents();
    EXPECT_EQ(store->transactionDepth(), 0);
    Timeline mine = current();
    mine.primaryStoryline[1].name = QStringLiteral("Renamed by the user");
    store->execute(snapshot(QStringLiteral("Rename Clip"), current(), mine));
    const Timeline userEdit = current();

    gated->release(QStringLiteral("Matched"));
    EXPECT_TRUE(awaited(match).success);
    ASSERT_EQ(store->undoStack().size(), 2);
    EXPECT_EQ(store->undoStack().at(0)->name(), QStringLiteral("Rename Clip"));
    EXPECT_EQ(store->undoStack().at(1)->name(), QStringLiteral("Color Match"));
    // The agent worked on the timeline as the user left it.
    EXPECT_EQ(current().primaryStoryline.at(1).name, QStringLiteral("Renamed by the user"));
    store->undo();
    EXPECT_EQ(current(), userEdit);
}

TEST_F(AgentQueue, AStoreThatGoesDuringTheAnalysisGetsNothingApplied)
{
    QFuture<AIEditResult> match = startMatch();
    QFuture<AIEditResult> queued =
        agent->applyIntent(intentOf(QStringLiteral("Steady"), AIEditKinds::Stabilize{{}, 0.5, true}));
    QCoreApplication::processEvents();
    ASSERT_TRUE(gated->job);
    EXPECT_FALSE(gated->job->isCancelled());
    store.reset();
    EXPECT_TRUE(gated->job->isCancelled());
    gated->release(QStringLiteral("Too late"));
    const AIEditResult result = awaited(match);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, QStringLiteral("No active timeline."));
    EXPECT_EQ(awaited(queued).message, QStringLiteral("No active timeline."));
    EXPECT_TRUE(gated->seen.isEmpty());
}

TEST_F(AgentQueue, AnAnalysisThatIsCancelledDoesNotStallTheQueue)
{
    QFuture<AIEditResult> match = startMatch();
    QFuture<AIEditResult> queued =
        agent->applyIntent(intentOf(QStringLiteral("Steady"), AIEditKinds::Stabilize{{}, 0.5, true}));
    QCoreApplication::processEvents();
    gated->gate->future().cancel();
    gated->gate->finish();
    EXPECT_FALSE(awaited(match).success);
    EXPECT_TRUE(awaited(queued).success);
    ASSERT_EQ(gated->seen.size(), 1);
}

} // namespace
