/*
 * Drives an AIDirector through production runs and checks what a run leaves behind: log lines,
 * stage and plan states, and undo steps in the store. A test hands the director its stage bodies
 * and a plan, starts the run, then calls settleRun, which turns the event loop until the run has
 * ended or paused. Ready futures stand in for stages where order and wording matter, FutureSource
 * futures hold a stage open so that a test can act in the middle of it, and two tests use the real
 * bodies with the real agent. The store, agents and clock are shared through the fixture, so the
 * order of calls around settleRun decides what a test observes.
 */
#include "DirectorStageFixtures.h"

#include "AI/Director/AIDirector.h"
#include "Platform/Foundation/FutureSource.h"

#include <QElapsedTimer>
#include <QTimer>

using namespace oryn;
using namespace oryn::test;

namespace {

// The outcome is captured by value, so the body owns what it returns and gives the same answer on
// a repeated call. The future is already finished when the body returns, and the context is
// ignored, so neither the store nor an agent is touched.
StageBody finished(StageOutcome outcome)
{
    return [outcome](const StageRunContext&) { return QtFuture::makeReadyFuture(outcome); };
}

StageRunResult result(const QString& summary, int changes, QStringList warnings = {})
{
    return {summary, changes, std::move(warnings)};
}

class AIDirectorRun : public StageBodiesTest {
protected:
    /// A plan of `style` whose enabled stages are exactly `enabled`.
    static ProductionPlan planOf(InterventionMode mode, QSet<QString> enabled)
    {
        return ProductionPlan::fresh(QStringLiteral("PROJECT-1"), ProductionStyle::custom, TargetPlatform::youtube,
                                     mode, std::nullopt, enabled);
    }
    // The runner is moved into the director, so the fixture's clock has to be installed through
    // stageRunner() on the instance the director holds. Do this before a run starts, since
    // settleRun advances that same clock to let scheduled work come due.
    std::unique_ptr<AIDirector> director(ProductionStageRunner::StageBodies bodies)
    {
        auto made = std::make_unique<AIDirector>(ProductionStageRunner(std::move(bodies)));
        made->stageRunner().setScheduler(clock);
        return made;
    }
    /// Turns the event loop until the run stops or halts.
    /// Runs the loop until the run rests. A stage whose work is on a job thread is
    /// waited for (no CPU spent); the bound is one only a hang reaches.
    void settleRun(AIDirector& d)
    {
        // WaitForMoreEvents blocks until an event arrives. This timer supplies one about every
        // second, so the loop condition, and with it the time bound, is still evaluated when
        // nothing else is posted.
        QTimer wake;
        wake.start(1000);
        QElapsedTimer bound;
        bound.start();
        // A stage in flight is tested apart from the running and paused flags because a pause does
        // not end the stage: a run paused in mid-stage is already paused while its outcome is
        // still to come. Without the first operand the loop would leave before that outcome is
        // recorded.
        while ((d.isStageInFlight() || (d.isRunning() && !d.isPaused())) && bound.elapsed() < 10 * 60 * 1000) {
            // Work waiting on the fixture's clock would never come due by blocking for events, so
            // the clock is moved on by 100 per turn instead.
            if (clock.pendingCount() > 0) {
                QCoreApplication::processEvents(QEventLoop::AllEvents);
                clock.advance(100);
            } else {
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            }
        }
        // Whatever was queued behind the last stage.
        for (int turn = 0; turn < 20; ++turn)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    // Joins stage id and message, as in "roughCut: Complete: Cut". The log level is left out, so
    // comparisons made through this helper do not notice a changed level.
    static QStringList lines(const AIDirector& d)
    {
        QStringList result;
        for (const ProductionLogEntry& entry : d.logs())
            result.append(entry.stageId + QStringLiteral(": ") + entry.message);
        return result;
    }
    // Needs an active plan, which is dereferenced unchecked. An id that is not in the plan also
    // yields pending, so an expectation of pending holds for a misspelt id too.
    static StageState stateOf(const AIDirector& d, const char* stageId)
    {
        for (const ProductionStage& stage : d.activePlan()->stages)
            if (stage.id == QLatin1String(stageId))
                return stage.state;
        return StageState::pending;
    }
};

// A set carries no order. The run order storyStructure, roughCut, audioMix that the tests expect
// comes from the plan's own stage list.
const QSet<QString> kThree{QStringLiteral("storyStructure"), QStringLiteral("roughCut"), QStringLiteral("audioMix")};

// Fixed change counts of 2 and 3 surround the stage under test. With a second result of 1 change
// the plan totals 2 + 1 + 3 = 6, the number the closing lines quote.
ProductionStageRunner::StageBodies threeBodies(StageOutcome second)
{
    return {{QStringLiteral("storyStructure"), finished(result(QStringLiteral("Read the story"), 2))},
            {QStringLiteral("roughCut"), finished(second)},
            {QStringLiteral("audioMix"), finished(result(QStringLiteral("Mixed"), 3))}};
}

// Control calls that do not fit the current state must be silent no-ops. Three states are tried:
// no plan at all, a plan that was never started, and a plan without stages.
TEST_F(AIDirectorRun, GuardsChangeNothingAndSayNothing)
{
    auto d = director({});
    d->startProduction(*store);
    d->resumeProduction(*store);
    d->skipCurrentStage();
    d->pauseProduction();
    d->cancelProduction();
    d->resetPlan();
    EXPECT_FALSE(d->activePlan());
    EXPECT_TRUE(d->logs().isEmpty());

    // With a plan set but no run begun, pause has nothing to halt and resume nothing to continue.
    // Setting the plan writes no log line either.
    d->setActivePlan(planOf(InterventionMode::fullAuto, kThree));
    d->pauseProduction();
    d->resumeProduction(*store);
    EXPECT_TRUE(d->logs().isEmpty());
    ProductionPlan empty = *d->activePlan();
    empty.stages.clear();
    d->setActivePlan(empty);
    // With an empty stage list there is no current stage to look up, so the skip has to return
    // before it indexes the list.
    d->skipCurrentStage();
    EXPECT_TRUE(d->logs().isEmpty());
    // Raw level names must match exactly: the short form "warn" and the capitalised "Info" both
    // give no value, while "success" maps to its level.
    EXPECT_FALSE(enumFromRaw<ProductionLogLevel>(QStringView(u"warn")));
    EXPECT_FALSE(enumFromRaw<ProductionLogLevel>(QStringView(u"Info")));
    EXPECT_EQ(enumFromRaw<ProductionLogLevel>(QStringView(u"success")), ProductionLogLevel::success);
}

// In full auto a failed stage is logged and the next one starts. The run then ends with no closing
// line and the plan stays inProgress, because a failed stage does not count as complete.
TEST_F(AIDirectorRun, FullAutoGoesPastAFailedStageAndEndsWithoutCompleting)
{
    auto d = director(threeBodies(std::unexpected(StageRunError::noClipsOnTimeline())));
    d->setActivePlan(planOf(InterventionMode::fullAuto, kThree));
    d->startProduction(*store, &scripted);
    settleRun(*d);
    EXPECT_EQ(lines(*d),
              (QStringList{
                  "director: Production started (Full Auto mode)",
                  "storyStructure: Starting: Story Structure",
                  "storyStructure: Complete: Read the story (2 changes)",
                  "roughCut: Starting: Rough Cut",
                  "roughCut: Failed: No clips on timeline to process",
                  "audioMix: Starting: Audio Mix",
                  "audioMix: Complete: Mixed (3 changes)",
              }));
    EXPECT_FALSE(d->isRunning());
    EXPECT_FALSE(d->isPaused());
    EXPECT_EQ(d->activePlan()->state, ProductionState::inProgress);
    EXPECT_EQ(stateOf(*d, "roughCut"), StageState::failed);
    // Indexes count the plan's whole stage list, disabled stages included: roughCut is the second
    // enabled stage here but sits at index 2.
    EXPECT_EQ(d->activePlan()->stages.at(2).error, QStringLiteral("No clips on timeline to process"));
    EXPECT_EQ(stateOf(*d, "audioMix"), StageState::complete);
    // The value is the progress of the last stage that ran, not a share of successful stages, so
    // it reaches 1.0 despite the failure.
    EXPECT_DOUBLE_EQ(d->stageProgress(), 1.0);
    // The bodies change nothing of the document: no stage, failed or not, leaves a step.
    EXPECT_TRUE(store->undoStack().isEmpty());
}

// With nothing enabled there is no failed or pending work to hold the plan back, so it goes
// straight to complete, gets a completion time and logs a total of zero.
TEST_F(AIDirectorRun, APlanWithNoEnabledStageCompletesAtOnce)
{
    auto d = director({});
    d->setActivePlan(planOf(InterventionMode::selective, {}));
    d->startProduction(*store, &scripted);
    settleRun(*d);
    EXPECT_EQ(lines(*d),
              (QStringList{"director: Production started (Selective mode)",
                           "director: Production complete \u2014 0 total changes across 0 stages"}));
    EXPECT_EQ(d->activePlan()->state, ProductionState::complete);
    EXPECT_TRUE(d->activePlan()->completedAtISO);
    EXPECT_FALSE(d->isRunning());
}

// In this mode one stage runs per start or resume. Three stages therefore need a start and three
// resumes: the first two resumes run roughCut and audioMix, and the last finds nothing left and
// completes the plan.
TEST_F(AIDirectorRun, StageByStageHaltsAfterEveryStage)
{
    auto d = director(threeBodies(result(QStringLiteral("Cut"), 1, {QStringLiteral("w1"), QStringLiteral("w2")})));
    d->setActivePlan(planOf(InterventionMode::stageByStage, kThree));
    d->startProduction(*store, &scripted);
    settleRun(*d);
    // A halted run is still a running one: both flags are true together, which is what lets
    // resumeProduction pick it up.
    EXPECT_TRUE(d->isRunning());
    EXPECT_TRUE(d->isPaused());
    EXPECT_EQ(d->activePlan()->state, ProductionState::paused);
    EXPECT_EQ(lines(*d).last(), QStringLiteral("director: Stage complete \u2014 awaiting user review"));

    d->resumeProduction(*store, &scripted);
    settleRun(*d);
    d->resumeProduction(*store, &scripted);
    settleRun(*d);
    EXPECT_TRUE(d->isPaused());
    d->resumeProduction(*store, &scripted);
    settleRun(*d);
    // Stages run after a resume are logged differently from the one run by the start. Warnings get
    // a line each, change counts and the review line are missing, and the closing line has no
    // totals. Code that parses the log has to accept both forms.
    EXPECT_EQ(lines(*d),
              (QStringList{
                  "director: Production started (Stage by Stage mode)",
                  "storyStructure: Starting: Story Structure",
                  "storyStructure: Complete: Read the story (2 changes)",
                  "director: Stage complete \u2014 awaiting user review",
                  "roughCut: Starting: Rough Cut",
                  "roughCut: Warning: w1",
                  "roughCut: Warning: w2",
                  "roughCut: Complete: Cut",
                  "audioMix: Starting: Audio Mix",
                  "audioMix: Complete: Mixed",
                  "director: Production complete",
              }));
    EXPECT_FALSE(d->isRunning());
    EXPECT_EQ(d->activePlan()->state, ProductionState::complete);
    // The total is taken from the plan's stages, 2 + 1 + 3, so it is complete even though the
    // resumed stages' log lines show no counts.
    EXPECT_EQ(d->activePlan()->totalChangesApplied(), 6);
}

TEST_F(AIDirectorRun, WarningsAreCountedOnTheClosingLineOfAStartedRun)
{
    auto d = director(threeBodies(result(QStringLiteral("Cut"), 1, {QStringLiteral("w1"), QStringLiteral("w2")})));
    d->setActivePlan(planOf(InterventionMode::fullAuto, kThree));
    d->startProduction(*store, &scripted);
    settleRun(*d);
    const QStringList all = lines(*d);
    // The same roughCut result as in the stage by stage test, now folded into one line: singular
    // "change" for 1, and a count of warnings in place of their texts.
    EXPECT_TRUE(all.contains(QStringLiteral("roughCut: Complete: Cut (1 change) (2 warnings)")));
    EXPECT_EQ(all.last(), QStringLiteral("director: Production complete \u2014 6 total changes across 3 stages"));
    EXPECT_EQ(d->lastLog(), QStringLiteral("Production complete \u2014 6 total changes across 3 stages"));
}

// A failure in stage by stage mode pauses the run with a line of its own. The failed stage remains
// the current one, so a skip at this point applies to it and replaces failed with skipped.
TEST_F(AIDirectorRun, StageByStageFailureHaltsAndASkipTurnsItSkipped)
{
    auto d =
        director({{QStringLiteral("storyStructure"), finished(std::unexpected(StageRunError::noClipsOnTimeline()))},
                  {QStringLiteral("roughCut"), finished(result(QStringLiteral("Cut"), 1))},
                  {QStringLiteral("audioMix"), finished(result(QStringLiteral("Mixed"), 1))}});
    d->setActivePlan(planOf(InterventionMode::stageByStage, kThree));
    d->startProduction(*store, &scripted);
    settleRun(*d);
    EXPECT_EQ(lines(*d).last(), QStringLiteral("director: Paused after failure \u2014 review and resume"));
    EXPECT_TRUE(d->isRunning());
    EXPECT_TRUE(d->isPaused());
    EXPECT_EQ(stateOf(*d, "storyStructure"), StageState::failed);
    d->skipCurrentStage();
    EXPECT_EQ(stateOf(*d, "storyStructure"), StageState::skipped);
    EXPECT_EQ(lines(*d).last(), QStringLiteral("storyStructure: Skipped by user"));
    // One resume runs roughCut, one runs audioMix and the third closes the production.
    for (int i = 0; i < 3; ++i) {
        d->resumeProduction(*store, &scripted);
        settleRun(*d);
    }
    EXPECT_EQ(d->activePlan()->state, ProductionState::complete);
    // A skipped stage counts as done here, unlike a failed one, which keeps a full auto plan from
    // completing.
    EXPECT_TRUE(d->activePlan()->isAllComplete());
    EXPECT_EQ(lines(*d).last(), QStringLiteral("director: Production complete"));
}

TEST_F(AIDirectorRun, ResetAndCancel)
{
    auto d = director(threeBodies(result(QStringLiteral("Cut"), 1)));
    d->setActivePlan(planOf(InterventionMode::fullAuto, kThree));
    d->startProduction(*store, &scripted);
    settleRun(*d);
    ASSERT_EQ(d->activePlan()->state, ProductionState::complete);
    // Cancel on a finished production changes nothing.
    d->cancelProduction();
    EXPECT_EQ(d->activePlan()->state, ProductionState::complete);

    // Progress belongs to the director and not to the plan, so it is noted here to show that a
    // reset leaves it alone.
    const double progressBefore = d->stageProgress();
    d->resetPlan();
    // The reset empties the log before writing its own line, so none of the earlier run's lines
    // remain.
    EXPECT_EQ(lines(*d), QStringList{QStringLiteral("director: Plan reset to planning state")});
    EXPECT_EQ(d->activePlan()->state, ProductionState::planning);
    // Which stages are enabled is the user's choice and survives the reset, while results, times
    // and change counts are dropped.
    EXPECT_EQ(d->activePlan()->enabledStageCount(), 3);
    EXPECT_EQ(d->activePlan()->totalChangesApplied(), 0);
    for (const ProductionStage& stage : d->activePlan()->stages) {
        EXPECT_EQ(stage.state, StageState::pending);
        EXPECT_FALSE(stage.startedAtISO || stage.completedAtISO || stage.resultSummary || stage.durationSeconds);
    }
    EXPECT_DOUBLE_EQ(d->stageProgress(), progressBefore);

    // Cancel with no run going still fails the plan and says so.
    d->cancelProduction();
    EXPECT_EQ(d->activePlan()->state, ProductionState::failed);
    EXPECT_EQ(d->lastLog(), QStringLiteral("Production cancelled by user"));
}

TEST_F(AIDirectorRun, OneStageAtATimeAndTheUsersChangesStand)
{
    // The lambda below captures this pointer by reference. Giving it a new source later therefore
    // makes the same lambda hand out the new future, and the pointer is declared ahead of the
    // directors so that it outlives them.
    auto pending = std::make_shared<FutureSource<StageOutcome>>();
    auto holding = [&pending](const StageRunContext&) { return pending->future(); };
    auto d = director({{QStringLiteral("storyStructure"), holding},
                       {QStringLiteral("roughCut"), finished(result(QStringLiteral("Cut"), 1))},
                       {QStringLiteral("audioMix"), finished(result(QStringLiteral("Mixed"), 1))}});
    d->setActivePlan(planOf(InterventionMode::fullAuto, kThree));
    d->startProduction(*store, &scripted);
    // Checked before the event loop has turned: startProduction itself brings the stage into
    // flight.
    ASSERT_TRUE(d->isStageInFlight());

    // Pause, then resume and start again while the stage still runs: both refused.
    d->pauseProduction();
    d->resumeProduction(*store, &scripted);
    d->startProduction(*store, &scripted);
    EXPECT_EQ(lines(*d).last(),
              QStringLiteral("director: A stage is still running \u2014 wait for it to end, then try again"));
    EXPECT_TRUE(d->isPaused());

    // The stage ends: its outcome is recorded, the pause stands and no other stage starts.
    pending->settle(result(QStringLiteral("Read"), 0));
    settleRun(*d);
    EXPECT_EQ(stateOf(*d, "storyStructure"), StageState::complete);
    EXPECT_EQ(stateOf(*d, "roughCut"), StageState::pending);
    EXPECT_EQ(d->activePlan()->state, ProductionState::paused);
    EXPECT_TRUE(d->isPaused());

    // A skip made while the next stage runs stands too.
    pending = std::make_shared<FutureSource<StageOutcome>>();
    auto d2 = director({{QStringLiteral("storyStructure"), holding}});
    // A single enabled stage means the skip leaves no work over, so the plan can complete once the
    // held stage ends.
    d2->setActivePlan(planOf(InterventionMode::fullAuto, {QStringLiteral("storyStructure")}));
    d2->startProduction(*store, &scripted);
    d2->skipCurrentStage();
    // The late success with 4 changes arrives for a stage already marked skipped and must not
    // overwrite that state.
    pending->settle(result(QStringLiteral("Read"), 4));
    settleRun(*d2);
    EXPECT_EQ(stateOf(*d2, "storyStructure"), StageState::skipped);
    EXPECT_EQ(d2->activePlan()->state, ProductionState::complete);
}

// Uses the real stage bodies and agent, so there are edits to take back. After the cancel the
// timeline must equal the one from before the run, with no open transaction and no undo step.
TEST_F(AIDirectorRun, CancelReachesTheRunningStageAndRollsItBack)
{
    openStoryline({clip(QStringLiteral("A"), 0, 30), clip(QStringLiteral("B"), 30, 30),
                   clip(QStringLiteral("C"), 60, 30), clip(QStringLiteral("D"), 90, 30)});
    const Timeline before = current();
    auto d = director(ProductionStageBodies::all());
    d->setActivePlan(planOf(InterventionMode::fullAuto, {QStringLiteral("transitionDesign")}));
    QObject::connect(d.get(), &AIDirector::stageProgressChanged, d.get(), [&d] {
        // Cancelling from inside the progress signal catches the stage while it is at work. The
        // isRunning check keeps a later progress signal from cancelling a second time.
        if (d->stageProgress() > 0.3 && d->isRunning())
            d->cancelProduction();
    });
    d->startProduction(*store, agent.get());
    settleRun(*d);
    EXPECT_EQ(current(), before);
    EXPECT_TRUE(store->undoStack().isEmpty());
    EXPECT_EQ(store->transactionDepth(), 0);
    EXPECT_EQ(stateOf(*d, "transitionDesign"), StageState::failed);
    // transitionDesign is the sole enabled stage, yet its index is 6 because disabled stages keep
    // their places in the list.
    EXPECT_EQ(d->activePlan()->stages.at(6).error, QStringLiteral("Cancelled by user"));
    EXPECT_EQ(d->activePlan()->state, ProductionState::failed);
    EXPECT_FALSE(d->isRunning());
}

// The director outlives the store it was started on. It has to notice this when the held stage
// reports back, mark that stage failed even though its result was a success, and start nothing
// more.
TEST_F(AIDirectorRun, AStoreClosedMidRunStopsTheRunWithALine)
{
    auto pending = std::make_shared<FutureSource<StageOutcome>>();
    auto d =
        director({{QStringLiteral("storyStructure"), [&pending](const StageRunContext&) { return pending->future(); }},
                  {QStringLiteral("roughCut"), finished(result(QStringLiteral("Cut"), 1))}});
    d->setActivePlan(
        planOf(InterventionMode::fullAuto, {QStringLiteral("storyStructure"), QStringLiteral("roughCut")}));
    d->startProduction(*store, &scripted);
    // The run works through `scripted`, so dropping the real agent and the store does not end the
    // stage, which stays open until its source is settled.
    agent.reset();
    store.reset();
    pending->settle(result(QStringLiteral("Read"), 0));
    settleRun(*d);
    EXPECT_EQ(stateOf(*d, "storyStructure"), StageState::failed);
    EXPECT_EQ(stateOf(*d, "roughCut"), StageState::pending);
    EXPECT_EQ(d->lastLog(), QStringLiteral("The timeline was closed \u2014 production stopped"));
    EXPECT_FALSE(d->isRunning());
}

} // namespace

namespace {

TEST_F(AIDirectorRun, ADocumentaryRunWithTheRealAgentEndsWithOneStepPerStageThatChangedTheDocument)
{
    // The graph of two shots, as the ingest stage publishes it for the stages after it.
    ProductionStageBodies::GraphBuilder build = [](const Timeline& timeline, const EditorStore&,
                                                   std::shared_ptr<std::atomic<bool>>) {
        PerceptionGraph graph;
        graph.timelineID = timeline.id;
        graph.shots.resize(2);
        return QtFuture::makeReadyFuture(graph);
    };
    const Timeline before = current();
    auto d = director(ProductionStageBodies::all(build));
    d->setActivePlan(ProductionPlan::fresh(QStringLiteral("PROJECT-1"), ProductionStyle::documentary,
                                           TargetPlatform::tiktok, InterventionMode::fullAuto, 20));
    d->startProduction(*store, agent.get());
    settleRun(*d);
    ASSERT_FALSE(d->isRunning());
    ASSERT_FALSE(d->isStageInFlight());
    int recorded = 0;
    for (const ProductionStage& stage : d->activePlan()->stages) {
        EXPECT_TRUE(stage.state == StageState::complete || stage.state == StageState::failed) << stage.id.toStdString();
        // A non-critical stage that failed still ends as complete, with a summary such as "Stage
        // 'chapterMarkers' skipped due to error: ...". Its edits were rolled back, so it is not
        // counted among the stages that may own an undo step.
        if (stage.state == StageState::complete && !stage.resultSummary->startsWith(QStringLiteral("Stage '")))
            ++recorded;
    }
    // A stage that changed nothing leaves no step, so there are at most as many steps as stages.
    EXPECT_LE(store->undoStack().size(), recorded);
    EXPECT_EQ(store->transactionDepth(), 0);
    for (const auto& step : store->undoStack())
        EXPECT_TRUE(step->name().startsWith(QStringLiteral("production_"))) << step->name().toStdString();
    while (store->canUndo()) {
        const Timeline after = current();
        // The name is read before the undo, since the step is no longer the last on the stack
        // afterwards.
        const QString name = store->undoStack().last()->name();
        store->undo();
        EXPECT_NE(current(), after) << "an empty step: " << name.toStdString();
    }
    // Undoing all steps has to lead back to the starting timeline, which shows that no stage
    // changed the document outside a recorded step.
    EXPECT_EQ(current(), before);
}

} // namespace

namespace {

// Replacing the plan while a stage is in flight must neither write the old stage's result into the
// new plan nor carry on with it.
TEST_F(AIDirectorRun, APlanPublishedDuringARunEndsThatRunBeforeItsNextStage)
{
    auto pending = std::make_shared<FutureSource<StageOutcome>>();
    auto d =
        director({{QStringLiteral("storyStructure"), [&pending](const StageRunContext&) { return pending->future(); }},
                  {QStringLiteral("roughCut"), finished(result(QStringLiteral("Cut"), 1))}});
    d->setActivePlan(
        planOf(InterventionMode::fullAuto, {QStringLiteral("storyStructure"), QStringLiteral("roughCut")}));
    d->startProduction(*store, &scripted);
    const ProductionPlan other = planOf(InterventionMode::fullAuto, {QStringLiteral("roughCut")});
    d->setActivePlan(other);
    pending->settle(result(QStringLiteral("Read"), 0));
    settleRun(*d);
    EXPECT_FALSE(d->isRunning());
    // Whole-plan equality covers both cases: a stray result from storyStructure or a started
    // roughCut would make the plans differ.
    EXPECT_EQ(d->activePlan(), other);
    EXPECT_EQ(d->lastLog(), QStringLiteral("The plan was replaced \u2014 production stopped"));
}

} // namespace
