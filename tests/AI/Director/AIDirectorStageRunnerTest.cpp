/*
 * Runs ProductionStageRunner against a real EditorStore and checks what a stage leaves behind. A
 * test maps stage ids to bodies, runs one through the fixture, waits for the outcome, then
 * compares it with the transaction depth, the undo stack and the first clip's name. Most bodies
 * rename that clip before their outcome is known, so a commit shows as the new name and a rollback
 * as a return to "A". The fixture's store and progress list are shared by the runs within a test,
 * so earlier runs count in later checks.
 */
#include "AI/Director/ProductionStageDefinition.h"
#include "AI/Director/ProductionStageRunner.h"
#include "Core/Store/IntentRunner.h"
#include "Core/Store/RecordedCommand.h"
#include "Core/Store/StoreFixtures.h"

#include <QCoreApplication>
#include <QPromise>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::clip;
using test::snapshot;

/// A runner of intents that no stage of these tests reaches: the bodies edit the store.
class UnusedAgent : public IntentRunner {
public:
    QFuture<AIEditResult> run(const AIEditIntent&) override
    {
        // The failure is not fatal, so a ready future is still returned and the caller has nothing
        // left to wait for.
        ADD_FAILURE() << "no intent expected";
        return QtFuture::makeReadyFuture(AIEditResult{});
    }
};

// Turns a future into a plain outcome by pumping the event loop, since a stage may finish through
// queued events. The limit counts rounds, not time: a round takes up to about 10 ms, and less when
// no events are pending.
StageOutcome awaited(QFuture<StageOutcome> future)
{
    for (int i = 0; i < 1000 && !future.isFinished(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(future.isFinished());
    // A cancelled future counts as finished but may hold no result, and result() must not be
    // called then. The "no outcome" error stands in for it and differs from the rollback reason
    // expected further down.
    if (!future.isFinished() || future.resultCount() == 0)
        return std::unexpected(StageRunError::intentFailed(QStringLiteral("no outcome")));
    return future.result();
}

/// Renames the first storyline clip `name` (an edit the store keeps as made).
void renameFirstClip(EditorStore& store, const QString& name)
{
    // Copied by value, because execute() replaces the current timeline while the command needs
    // both states. Indexing clip 0 requires a non-empty storyline, which SetUp provides.
    const Timeline before = *store.currentTimeline();
    Timeline after = before;
    after.primaryStoryline[0].name = name;
    store.execute(snapshot(QStringLiteral("Rename"), before, after));
}

QString firstClipName(const EditorStore& store)
{
    // value(0) yields a default clip when the storyline is empty, so a lost clip shows up as a
    // wrong name instead of an out-of-range access.
    return store.currentTimeline()->primaryStoryline.value(0).name;
}

/// Renames the first storyline clip `name`, then ends with `outcome`.
StageBody movingBody(StageOutcome outcome, const QString& name = QStringLiteral("edited"))
{
    // Captures copies, since the body runs after this function has returned. The rename happens
    // even when `outcome` is an error, which gives a failing stage something to roll back.
    return [outcome, name](const StageRunContext& context) {
        renameFirstClip(*context.store, name);
        if (context.onProgress)
            context.onProgress(1.0);
        return QtFuture::makeReadyFuture(outcome);
    };
}

// GoogleTest builds a new fixture for each test, so each starts with an empty progress list and
// one clip "A" of 30 frames. The name "A" is what the rollback checks look for.
class AIDirectorStageRunner : public test::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        store = makeStore(test::project({test::timeline(QStringLiteral("T"), {clip(QStringLiteral("A"), 0, 30)})}));
    }

    // Progress values are appended and never cleared, so a test must compare them before it runs a
    // second stage.
    StageOutcome run(ProductionStageRunner& runner, const QString& stageId)
    {
        return awaited(runner.runStage(stageId, plan, *store, agent, [this](double p) { progress.append(p); }));
    }

    // Owned through a pointer so that a test can destroy the store while a stage is still running.
    std::unique_ptr<EditorStore> store;
    UnusedAgent agent;
    ProductionPlan plan = ProductionPlan::fresh(QStringLiteral("PROJECT-1"), ProductionStyle::documentary,
                                                TargetPlatform::youtube, InterventionMode::fullAuto, std::nullopt);
    QList<double> progress;
};

// Walks the catalogue itself, so a stage named in neither list is expected to be important;
// "storyStructure" is such a case.
TEST_F(AIDirectorStageRunner, CriticalityTable)
{
    const QStringList critical{"ingestAnalysis", "roughCut"};
    const QStringList nonCritical{"transitionDesign", "titleGraphics",    "musicSelection", "thumbnailExtraction",
                                  "chapterMarkers",   "engagementReview", "socialCutdowns"};
    for (const ProductionStageDefinition& definition : ProductionStageDefinition::all()) {
        const StageCriticality expected = critical.contains(definition.id) ? StageCriticality::critical
            : nonCritical.contains(definition.id)                          ? StageCriticality::nonCritical
                                                                           : StageCriticality::important;
        EXPECT_EQ(ProductionStageRunner::criticality(definition.id), expected) << definition.id.toStdString();
    }
    // An unknown id counts as critical, and matching respects case: "titleGraphics" is
    // non-critical, but "TitleGraphics" is unknown and therefore critical.
    EXPECT_EQ(ProductionStageRunner::criticality(QStringLiteral("foo")), StageCriticality::critical);
    EXPECT_EQ(ProductionStageRunner::criticality(QStringLiteral("TitleGraphics")), StageCriticality::critical);
}

TEST_F(AIDirectorStageRunner, ErrorDescriptions)
{
    struct Case {
        StageRunError error;
        const char* text;
    };
    // Four reasons append their detail to a fixed prefix and two have no detail. The exact wording
    // matters beyond this test, because the summary of a skipped stage embeds it.
    const Case cases[] = {
        {StageRunError::unknownStage(QStringLiteral("foo")), "Unknown production stage: foo"},
        {StageRunError::stageSkipped(QStringLiteral("why")), "Stage skipped: why"},
        {StageRunError::intentFailed(QStringLiteral("No clips")), "Intent execution failed: No clips"},
        {StageRunError::transactionRolledBack(QStringLiteral("x")), "Transaction rolled back: x"},
        {StageRunError::perceptionBuildFailed(), "PerceptionGraph build failed"},
        {StageRunError::noClipsOnTimeline(), "No clips on timeline to process"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.error.errorDescription(), QString::fromLatin1(c.text));
}

TEST_F(AIDirectorStageRunner, SuccessfulStageIsOneUndoStepNotMarkedAI)
{
    const StageRunResult done{QStringLiteral("Moved 1 clip"), 1, {}};
    ProductionStageRunner runner({{QStringLiteral("roughCut"), movingBody(done)}});
    // The step name holds the stage id and eight uppercase hex digits. That suffix must differ
    // between runs of the same stage, as the comparison after the second run requires.
    const QRegularExpression name(QStringLiteral("^production_roughCut_[0-9A-F]{8}$"));

    const StageOutcome first = run(runner, QStringLiteral("roughCut"));
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, done);
    EXPECT_EQ(progress, QList<double>{1.0});
    EXPECT_EQ(store->transactionDepth(), 0);
    EXPECT_EQ(firstClipName(*store), QStringLiteral("edited"));
    ASSERT_EQ(store->undoStack().size(), 1);
    // Kept before the second run, after which last() refers to the newer step.
    const QString firstName = store->undoStack().last()->name();
    EXPECT_TRUE(name.match(firstName).hasMatch()) << firstName.toStdString();
    EXPECT_FALSE(store->undoStack().last()->isAIGenerated());

    // Needs a name other than "edited": repeating it would leave the timeline unchanged, and a
    // stage without a net change records no step.
    ProductionStageRunner again({{QStringLiteral("roughCut"), movingBody(done, QStringLiteral("edited again"))}});
    ASSERT_TRUE(run(again, QStringLiteral("roughCut")));
    ASSERT_EQ(store->undoStack().size(), 2);
    EXPECT_TRUE(name.match(store->undoStack().last()->name()).hasMatch());
    EXPECT_NE(store->undoStack().last()->name(), firstName);

    // One undo reverts one whole stage: "edited again" goes back to "edited", then to "A".
    store->undo();
    EXPECT_EQ(firstClipName(*store), QStringLiteral("edited"));
    store->undo();
    EXPECT_EQ(firstClipName(*store), QStringLiteral("A"));
}

TEST_F(AIDirectorStageRunner, AStageThatChangesNothingRecordsNoStepAndKeepsTheDocumentCurrent)
{
    // Edits inside the stage that end where they began (or none at all) are no step,
    // and the work after a successful stage still runs.
    const struct {
        const char* name;
        QStringList renames;
    } rows[] = {{"nothing done", {}}, {"renamed and back", {QStringLiteral("X"), QStringLiteral("A")}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Taken before the run, because the count must come back to this value even in the row
        // whose renames go A, X, A through real store edits.
        const qint64 count = store->mutationCount();
        auto ran = std::make_shared<int>(0);
        const QStringList renames = row.renames;
        // The body fills the afterCommit slot that the context points to. The shared counter then
        // shows that the hook runs exactly once, although no undo step is recorded.
        StageBody body = [renames, ran](const StageRunContext& context) {
            for (const QString& name : renames)
                renameFirstClip(*context.store, name);
            *context.afterCommit = [ran] { ++*ran; };
            return QtFuture::makeReadyFuture(StageOutcome(StageRunResult{QStringLiteral("Read"), 0, {}}));
        };
        ProductionStageRunner runner({{QStringLiteral("storyStructure"), body}});
        const StageOutcome outcome = run(runner, QStringLiteral("storyStructure"));
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->summary, QStringLiteral("Read"));
        EXPECT_EQ(*ran, 1);
        EXPECT_EQ(store->transactionDepth(), 0);
        EXPECT_TRUE(store->undoStack().isEmpty());
        EXPECT_EQ(store->mutationCount(), count) << "an analysis of the document stays current";
        EXPECT_EQ(firstClipName(*store), QStringLiteral("A"));
    }
}

TEST_F(AIDirectorStageRunner, FailureByCriticality)
{
    struct Case {
        const char* stageId;
        bool skipped;
    };
    // The first two stages are critical and the next two important; both kinds report the error.
    // The last four are non-critical and turn it into a successful outcome with a warning.
    const Case cases[] = {
        {"ingestAnalysis", false}, {"roughCut", false},        {"storyStructure", false}, {"exportReadiness", false},
        {"titleGraphics", true},   {"transitionDesign", true}, {"socialCutdowns", true},  {"thumbnailExtraction", true},
    };
    // The same error serves all the cases, so the stage id alone decides between failure and skip.
    const StageRunError error = StageRunError::noClipsOnTimeline();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stageId);
        const QString id = QString::fromLatin1(c.stageId);
        ProductionStageRunner runner({{id, movingBody(std::unexpected(error))}});
        const StageOutcome outcome = run(runner, id);
        // The cases share one store, so each must close its transaction and restore "A" for the
        // next to start from the same state.
        EXPECT_EQ(store->transactionDepth(), 0);
        EXPECT_EQ(firstClipName(*store), QStringLiteral("A")); // the stage's edit is rolled back
        EXPECT_TRUE(store->undoStack().isEmpty());
        if (c.skipped) {
            ASSERT_TRUE(outcome);
            EXPECT_EQ(outcome->summary,
                      QStringLiteral("Stage '%1' skipped due to error: No clips on timeline to process").arg(id));
            EXPECT_EQ(outcome->changesApplied, 0);
            EXPECT_EQ(outcome->warnings, QStringList{QStringLiteral("No clips on timeline to process")});
        } else {
            ASSERT_FALSE(outcome);
            EXPECT_EQ(outcome.error(), error);
        }
    }
}

TEST_F(AIDirectorStageRunner, OnlyCatalogueStagesAreDispatched)
{
    // A body under an id outside the catalogue is never run.
    ProductionStageRunner runner({{QStringLiteral("foo"), movingBody(StageRunResult{})}});
    // These ids show that lookup neither folds case nor trims spaces. "foo" has a body that would
    // rename the clip, so the unchanged name below proves it was not run.
    for (const char* id : {"foo", "", "RoughCut", "roughCut "}) {
        const StageOutcome outcome = run(runner, QString::fromLatin1(id));
        // Must be fatal, because error() may only be read when the outcome holds no value.
        ASSERT_FALSE(outcome) << id;
        EXPECT_EQ(outcome.error(), StageRunError::unknownStage(QString::fromLatin1(id)));
    }
    EXPECT_EQ(run(runner, QStringLiteral("foo")).error().errorDescription(),
              QStringLiteral("Unknown production stage: foo"));
    EXPECT_EQ(store->transactionDepth(), 0);
    EXPECT_EQ(firstClipName(*store), QStringLiteral("A"));
    EXPECT_TRUE(store->undoStack().isEmpty());

    // A catalogue stage without a body fails, or is skipped when it may be.
    const StageOutcome critical = run(runner, QStringLiteral("roughCut"));
    ASSERT_FALSE(critical);
    // The message uses the display name "Rough Cut", not the id. For the non-critical stage below,
    // this whole description is nested in the skip summary, so both prefixes appear.
    EXPECT_EQ(critical.error().errorDescription(),
              QStringLiteral("Stage skipped: Rough Cut does not run in this build"));
    const StageOutcome optional = run(runner, QStringLiteral("chapterMarkers"));
    ASSERT_TRUE(optional);
    EXPECT_EQ(optional->summary,
              QStringLiteral("Stage 'chapterMarkers' skipped due to error: Stage skipped: "
                             "Chapter Markers does not run in this build"));
    EXPECT_EQ(store->transactionDepth(), 0);
    EXPECT_TRUE(store->undoStack().isEmpty());
}

TEST_F(AIDirectorStageRunner, StoppedBodyOrClosedStoreLeavesNothingHalfDone)
{
    auto promise = std::make_shared<QPromise<StageOutcome>>();
    // Captures the pointer by reference, which leaves the test as sole owner of the promise and
    // lets the second run pick up a new one.
    StageBody pendingBody = [&promise](const StageRunContext& context) {
        renameFirstClip(*context.store, QStringLiteral("edited"));
        promise->start();
        return promise->future();
    };
    ProductionStageRunner runner({{QStringLiteral("audioMix"), pendingBody}});

    // The body gives up without an outcome: the stage is rolled back and fails.
    QFuture<StageOutcome> stopped = runner.runStage(QStringLiteral("audioMix"), plan, *store, agent);
    // runStage has returned while the body is pending, and its transaction stays open across the
    // wait.
    EXPECT_EQ(store->transactionDepth(), 1);
    // Destroying an unfinished QPromise cancels its future, which then finishes without a result.
    promise.reset();
    const StageOutcome outcome = awaited(stopped);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().reason, StageRunError::Reason::transactionRolledBack);
    EXPECT_EQ(store->transactionDepth(), 0);
    EXPECT_EQ(firstClipName(*store), QStringLiteral("A"));
    EXPECT_TRUE(store->undoStack().isEmpty());

    // The store goes while the stage runs: the run gets an error, nothing crashes.
    promise = std::make_shared<QPromise<StageOutcome>>();
    QFuture<StageOutcome> orphaned = runner.runStage(QStringLiteral("audioMix"), plan, *store, agent);
    // Must come before the promise finishes, so that the result arrives when there is no store
    // left to commit to.
    store.reset();
    promise->addResult(StageRunResult{QStringLiteral("Mixed"), 1, {}});
    promise->finish();
    const StageOutcome lost = awaited(orphaned);
    ASSERT_FALSE(lost);
    EXPECT_EQ(lost.error(), StageRunError::transactionRolledBack(QStringLiteral("the timeline was closed")));
}

} // namespace
} // namespace oryn
