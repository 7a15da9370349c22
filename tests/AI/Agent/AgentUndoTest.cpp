#include "AgentFixtures.h"

#include "AI/Agent/AgentEditOperations.h"
#include "AI/Agent/AgentResults.h"

using namespace oryn;
using namespace oryn::test;

namespace {

class AgentUndo : public AgentTest {
protected:
    void SetUp() override
    {
        AgentTest::SetUp();
        open({timeline(QStringLiteral("T"), {clip(QStringLiteral("A"), 0, 100), clip(QStringLiteral("B"), 100, 100)})});
    }

public:
    /// The current timeline renamed, as a command.
    EditorStore::CommandPtr rename(const QString& name, bool ai = false)
    {
        Timeline after = current();
        after.name = name;
        return snapshot(name, current(), after, ai);
    }
};

TEST_F(AgentUndo, ANestedLevelBecomesOneStepNamedAfterItsFirstCommit)
{
    struct Row {
        const char* name;
        std::function<void(EditorStore&, AgentUndo&)> inside;
        const char* step;
        bool ai;
    } rows[] = {
        {"an operation's own transaction",
         [](EditorStore& s, AgentUndo& t) {
             s.beginTransaction();
             s.execute(t.rename(QStringLiteral("Inner")));
             s.execute(t.rename(QStringLiteral("Inner 2")));
             s.commitTransaction(QStringLiteral("Trim"), true);
             s.execute(t.rename(QStringLiteral("Later")));
         },
         "Trim", true},
        {"a command straight inside",
         [](EditorStore& s, AgentUndo& t) { s.execute(t.rename(QStringLiteral("Add Effect (x)"))); }, "Add Effect (x)",
         false},
        {"a commit with no command in it, then a command",
         [](EditorStore& s, AgentUndo& t) {
             s.beginTransaction();
             s.commitTransaction(QStringLiteral("Sync to Beat"), false);
             s.execute(t.rename(QStringLiteral("Beat Markers"), true));
         },
         "Sync to Beat", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Timeline before = current();
        const qsizetype steps = store->undoStack().size();
        store->beginNestedTransaction();
        row.inside(*store, *this);
        EXPECT_TRUE(store->commitNestedTransaction());
        EXPECT_EQ(store->transactionDepth(), 0);
        ASSERT_EQ(store->undoStack().size(), steps + 1);
        EXPECT_EQ(store->undoStack().last()->name(), QString::fromLatin1(row.step));
        EXPECT_EQ(store->undoStack().last()->isAIGenerated(), row.ai);
        const Timeline after = current();
        expectUndoRedo(before, after);
    }
}

TEST_F(AgentUndo, ALevelThatChangedNothingRecordsNoStep)
{
    const qint64 count = store->mutationCount();
    store->beginNestedTransaction();
    store->beginTransaction();
    store->commitTransaction(QStringLiteral("Edit"), false);
    EXPECT_FALSE(store->commitNestedTransaction());
    EXPECT_TRUE(store->undoStack().isEmpty());
    EXPECT_EQ(store->mutationCount(), count);
    EXPECT_EQ(store->transactionDepth(), 0);
    // The store takes ordinary edits afterwards.
    store->execute(rename(QStringLiteral("After")));
    EXPECT_EQ(store->undoStack().size(), 1);
}

TEST_F(AgentUndo, RollingBackALevelKeepsTheCallersEarlierEditsAndItsTransaction)
{
    store->beginTransaction();
    store->execute(rename(QStringLiteral("Caller's edit")));
    const Timeline callers = current();

    store->beginNestedTransaction();
    store->beginTransaction(); // an operation's own, left open by its failure
    store->execute(rename(QStringLiteral("Agent's edit")));
    store->setBeatMarkerFrames({5, 10});
    store->rollbackNestedTransaction();

    EXPECT_EQ(current(), callers);
    EXPECT_TRUE(store->beatMarkerFrames().isEmpty());
    EXPECT_EQ(store->transactionDepth(), 1);
    EXPECT_EQ(store->nestedTransactionCount(), 0);
    store->commitTransaction(QStringLiteral("Director stage"), true);
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Director stage"));
    EXPECT_EQ(current().name, QStringLiteral("Caller's edit"));
}

TEST_F(AgentUndo, InsideALevelUnmatchedCommitsAndRollbacksStopAtIt)
{
    store->beginTransaction();
    store->execute(rename(QStringLiteral("Caller's edit")));
    const Timeline callers = current();
    store->beginNestedTransaction();
    store->execute(rename(QStringLiteral("Inside")));
    store->commitTransaction(QStringLiteral("Stray"), false); // no begin inside the level
    EXPECT_EQ(store->transactionDepth(), 2);
    store->rollbackTransaction(); // rolls back to the level's start, not the caller's
    EXPECT_EQ(current(), callers);
    EXPECT_EQ(store->transactionDepth(), 2);
    store->execute(rename(QStringLiteral("Again")));
    EXPECT_TRUE(store->commitNestedTransaction());
    EXPECT_EQ(store->transactionDepth(), 1);
    store->commitTransaction(QStringLiteral("Caller"), false);
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Caller"));
    EXPECT_EQ(current().name, QStringLiteral("Again"));
}

TEST_F(AgentUndo, AFailedIntentInsideACallersTransactionRollsBackOnlyItsOwnChanges)
{
    store->beginTransaction();
    store->execute(rename(QStringLiteral("Stage 1")));
    const Timeline stage = current();
    // Resequence refuses an order that names a clip twice, after nothing was written.
    AIEditResult result = run(AIEditKinds::Resequence{{QStringLiteral("A"), QStringLiteral("A")}});
    EXPECT_FALSE(result.success);
    EXPECT_EQ(current(), stage);
    EXPECT_EQ(store->transactionDepth(), 1);
    // Nor does a transition on a clip that is not there.
    result = run(AIEditKinds::SetTransition{QStringLiteral("missing"), QStringLiteral("crossfade"), 10});
    EXPECT_FALSE(result.success);
    EXPECT_EQ(current(), stage);
    EXPECT_EQ(store->transactionDepth(), 1);
    // A later intent still lands inside the caller's transaction.
    result = run(AIEditKinds::SetTransition{QStringLiteral("A"), QStringLiteral("crossfade"), 10});
    EXPECT_TRUE(result.success);
    EXPECT_EQ(store->transactionDepth(), 1);
    EXPECT_TRUE(store->undoStack().isEmpty());
    store->commitTransaction(QStringLiteral("Stage"), true);
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Stage"));
    EXPECT_TRUE(current().primaryStoryline.at(0).details().transitionOut.has_value());
}

/// Writes, then fails: a failure must leave no trace however far the operation got.
class WritesThenFails : public AgentEditOperations {
public:
    using AgentEditOperations::prepare;
    QFuture<AgentApply> prepare(const AIEditKinds::ApplyStylePreset&, const AgentRequest&) override
    {
        return AgentResults::ready([](EditorStore& store, const Timeline& timeline) {
            store.beginTransaction();
            Timeline after = timeline;
            after.primaryStoryline.clear();
            store.execute(snapshot(QStringLiteral("Wipe"), timeline, after));
            store.setBeatMarkerFrames({1, 2, 3});
            return AgentResults::failure(QStringLiteral("Broke halfway."));
        });
    }
};

TEST_F(AgentUndo, AFailureLeavesTheTimelineExactlyAsItWas)
{
    agent->setOperations(std::make_shared<WritesThenFails>());
    store->setBeatMarkerFrames({7});
    const Timeline before = current();
    const AIEditResult result = run(AIEditKinds::ApplyStylePreset{QStringLiteral("p")});
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, QStringLiteral("Broke halfway."));
    EXPECT_EQ(current(), before);
    EXPECT_EQ(store->beatMarkerFrames(), (QList<qint64>{7}));
    EXPECT_EQ(store->transactionDepth(), 0);
    EXPECT_TRUE(store->undoStack().isEmpty());
    EXPECT_TRUE(log->recent(10).isEmpty());
}

} // namespace
