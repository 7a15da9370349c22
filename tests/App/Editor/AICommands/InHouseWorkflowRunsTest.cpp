// The four in-house runs with a stand-in perception builder and planner: what each
// asks for, the toast it ends in, the step it records, and which graph the store
// keeps when builds overlap.

#include "App/Editor/AICommands/InHouseDraftDecisions.h"
#include "App/Editor/AICommands/InHouseRuns.h"
#include "App/Editor/BackgroundProgress.h"
#include "Core/Store/AnalysisResults.h"
#include "InHouseWorkflowFixture.h"

#include <QPromise>
#include <QTest>

#include <mutex>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

class InHouseWorkflowRuns : public test::InHouseWorkflowTest {
protected:
    InHouseRuns& runs = InHouseRuns::of(InHouseWorkflowRouter::of(router));
    QSignalSpy ended{&runs, &InHouseRuns::runEnded};

    struct Asked {
        std::mutex lock;
        QList<AIEditPlanningRequest> plans;
        QList<AIFullStudioDraftRequest> drafts;
    };
    std::shared_ptr<Asked> asked = std::make_shared<Asked>();

    InHouseWorkflowRuns()
    {
        runs.setPerceptionBuilder([](const QString&, const QString& timelineID, const Timeline&,
                                     const QMap<QString, MediaAsset>&, const QList<TranscriptWord>&, JobContext&) {
            PerceptionGraph graph;
            graph.timelineID = timelineID;
            return QtFuture::makeReadyFuture(graph);
        });
    }

    void planWith(AIEditPlan plan)
    {
        runs.setPlanner([plan, asked = asked](const AIEditPlanningRequest& request) {
            const std::lock_guard guard(asked->lock);
            asked->plans.append(request);
            return plan;
        });
    }

    bool waitForRuns(qsizetype count) { return waitForCount(ended, count); }

    static AIEditPlan plan(QList<AIEditOperation> operations, const QString& title = u"Safe Fixes"_s)
    {
        AIEditPlan made;
        made.id = u"p"_s;
        made.title = title;
        made.operations = std::move(operations);
        return made;
    }
};

TEST_F(InHouseWorkflowRuns, WithoutATimelineEachRunSaysSoInItsToast)
{
    const struct {
        const char* text;
        const char* name;
        const char* message;
    } cases[] = {
        {"check", "AI Readiness Check", "No active timeline to check."},
        {"quick fix", "AI Quick Fix", "No active timeline to fix."},
        {"next step", "AI Next Step", "No active timeline."},
        {"generate draft", "AI Draft", "No active timeline to draft from."},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(send(QString::fromUtf8(c.text)));
        EXPECT_FALSE(toast().success);
        EXPECT_EQ(toast().appliedCommandName, QString::fromUtf8(c.name));
        EXPECT_EQ(toast().message, QString::fromUtf8(c.message));
    }
    EXPECT_EQ(runs.runningCount(), 0);
}

TEST_F(InHouseWorkflowRuns, TheReadinessCheckJoinsTheFixesOfEveryExportCheck)
{
    open({clip(u"a"_s, 0, 30)});
    planWith(plan({ExportCheckOperation{u"1"_s, u"youtube"_s, {u"Add captions."_s}},
                   AddMarkerOperation{u"2"_s, 3, u"M"_s, {}},
                   ExportCheckOperation{u"3"_s, u"youtube"_s, {u"Fix loudness."_s}}}));
    ASSERT_TRUE(send(u"check timeline readiness"_s));
    EXPECT_TRUE(session->progress().analysisRunning());
    EXPECT_EQ(session->progress().analysisLabel(), u"Checking timeline readiness..."_s);
    ASSERT_TRUE(waitForRuns(1));
    EXPECT_TRUE(toast().success);
    EXPECT_EQ(toast().message, u"Add captions. Fix loudness."_s);
    EXPECT_EQ(steps(), 0);
    EXPECT_FALSE(session->progress().analysisRunning());
    ASSERT_TRUE(store().analysis().perceptionGraph());
    EXPECT_EQ(store().analysis().perceptionGraph()->timelineID, u"t1"_s);

    planWith(plan({ExportCheckOperation{u"1"_s, u"youtube"_s, {}}}));
    send(u"market check"_s);
    ASSERT_TRUE(waitForRuns(2));
    EXPECT_EQ(toast().message, u"ORYN readiness check did not find blockers."_s);
}

TEST_F(InHouseWorkflowRuns, AQuickFixIsOneStepOnTheTimelineAsItIsWhenThePlanArrives)
{
    open({clip(u"a"_s, 0, 30), clip(u"b"_s, 30, 30), clip(u"c"_s, 60, 30), clip(u"d"_s, 90, 30)});
    planWith(plan({AddMarkerOperation{u"m"_s, 12, u"Check"_s, {}}, TrimOperation{u"t"_s, u"a"_s, 0, 5}}));
    ASSERT_TRUE(send(u"fix audio levels"_s));
    EXPECT_EQ(session->progress().analysisLabel(), u"Planning safe fixes..."_s);
    // An edit made while the plan is worked out stays when the plan is undone.
    store().renameClip(u"b"_s, u"Renamed"_s);
    ASSERT_TRUE(waitForRuns(1));
    EXPECT_EQ(lastStep(), u"Safe Fixes"_s);
    EXPECT_TRUE(lastStepIsAI());
    EXPECT_EQ(toast().message, u"Applied 1 of 2 in-house AI operations. Not carried out here: trim."_s);
    ASSERT_EQ(timeline().markers.size(), 1);
    store().undo();
    EXPECT_TRUE(timeline().markers.isEmpty());
    EXPECT_EQ(clipWithID(u"b"_s).name, u"Renamed"_s);
    {
        const std::lock_guard guard(asked->lock);
        ASSERT_EQ(asked->plans.size(), 1);
        EXPECT_EQ(asked->plans.at(0).projectID, u"p1"_s);
        EXPECT_EQ(asked->plans.at(0).prompt, u"fix audio levels"_s);
        EXPECT_EQ(asked->plans.at(0).selectedClipIDs, (QList<QString>{u"a"_s, u"b"_s, u"c"_s}));
        EXPECT_TRUE(asked->plans.at(0).perceptionGraph);
    }
}

TEST_F(InHouseWorkflowRuns, TheNextStepShowsNoStripAndAnEmptyPlanRecordsNothing)
{
    open({clip(u"a"_s, 0, 30)});
    store().setSelectedClipIDs({u"a"_s});
    planWith(plan({}));
    ASSERT_TRUE(send(u"suggest next edit"_s));
    EXPECT_FALSE(session->progress().analysisRunning());
    ASSERT_TRUE(waitForRuns(1));
    EXPECT_EQ(steps(), 0);
    EXPECT_FALSE(toast().success);
    EXPECT_EQ(toast().message, u"Nothing to apply."_s);
}

TEST_F(InHouseWorkflowRuns, ADraftAsksForTheProjectsShapeAndProposesItsClips)
{
    open({clip(u"a"_s, 0, 600), clip(u"b"_s, 600, 400)});
    store().updateProject([](Project& p) {
        p.width = 1080;
        p.height = 1920;
    });
    runs.setDraftProvider([asked = asked](const AIFullStudioDraftRequest& request) -> std::optional<AIDraftVersion> {
        const std::lock_guard guard(asked->lock);
        asked->drafts.append(request);
        return std::nullopt;
    });
    planWith(plan({AddMarkerOperation{u"m"_s, 1, u"M"_s, {}}}));
    ASSERT_TRUE(send(u"full studio draft"_s));
    EXPECT_EQ(session->progress().analysisLabel(), u"Generating local AI draft..."_s);
    ASSERT_TRUE(waitForRuns(1));
    {
        const std::lock_guard guard(asked->lock);
        ASSERT_EQ(asked->drafts.size(), 1);
        EXPECT_EQ(asked->drafts.at(0).targetAspectRatio, u"1080:1920"_s);
        EXPECT_EQ(asked->drafts.at(0).requestedDurationFrames, 880);
    }
    ASSERT_TRUE(runs.proposedDraft());
    EXPECT_EQ(runs.proposedDraft()->title, u"Local AI Draft"_s) << "a failing provider drafts locally";
    EXPECT_EQ(runs.proposedDraft()->state, AIDraftVersionState::proposed);
    EXPECT_EQ(runs.proposedDraftClips().size(), 2);
    EXPECT_EQ(toast().message, u"Prepared 2 clip local draft. Use Apply AI Draft to commit it."_s);
    EXPECT_EQ(toast().affectedClipIDs.size(), 2);
    EXPECT_EQ(steps(), 0);
    EXPECT_FALSE(store().analysis().pendingAIDraft());

    // Applying puts the clips on the timeline through the agent, once.
    QSignalSpy applied(&InHouseDraftDecisions::of(InHouseWorkflowRouter::of(router)),
                       &InHouseDraftDecisions::proposedDraftApplied);
    ASSERT_TRUE(send(u"apply safe draft edits"_s));
    ASSERT_TRUE(waitForCount(applied, 1));
    EXPECT_TRUE(toast().success);
    EXPECT_TRUE(toast().message.startsWith(u"Applied local AI draft. "_s)) << toast().message.toStdString();
    EXPECT_EQ(runs.proposedDraft()->state, AIDraftVersionState::applied);
    EXPECT_TRUE(runs.proposedDraftClips().isEmpty());
    EXPECT_EQ(steps(), 1);
    send(u"apply ai draft"_s);
    EXPECT_EQ(toast().message, u"No proposed AI draft is ready. Generate a draft first."_s);
}

TEST_F(InHouseWorkflowRuns, AnOlderBuildThatEndsLastNeverReplacesTheNewerGraph)
{
    open({clip(u"a"_s, 0, 30)});
    struct Gate {
        std::mutex lock;
        QList<std::shared_ptr<QPromise<PerceptionGraph>>> builds;
    };
    auto gate = std::make_shared<Gate>();
    runs.setPerceptionBuilder([gate](const QString&, const QString&, const Timeline&, const QMap<QString, MediaAsset>&,
                                     const QList<TranscriptWord>&, JobContext&) {
        auto promise = std::make_shared<QPromise<PerceptionGraph>>();
        promise->start();
        const std::lock_guard guard(gate->lock);
        gate->builds.append(promise);
        return promise->future();
    });
    planWith(plan({ExportCheckOperation{u"1"_s, u"x"_s, {}}}));
    const auto started = [&] {
        const std::lock_guard guard(gate->lock);
        return gate->builds.size();
    };
    // The second run starts once the first one's build has begun, so the builds are
    // listed in the order of their runs (workers may otherwise pick them up either way).
    send(u"check"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return started() == 1; }, kWaitMs));
    send(u"check"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return started() == 2; }, kWaitMs));
    const auto finishBuild = [&](qsizetype index, const QString& id) {
        PerceptionGraph graph;
        graph.projectID = id;
        const std::lock_guard guard(gate->lock);
        gate->builds.at(index)->addResult(graph);
        gate->builds.at(index)->finish();
    };
    finishBuild(1, u"newer"_s);
    ASSERT_TRUE(waitForRuns(1));
    ASSERT_TRUE(store().analysis().perceptionGraph());
    EXPECT_EQ(store().analysis().perceptionGraph()->projectID, u"newer"_s);
    EXPECT_FALSE(store().analysis().backgroundTaskStatus());
    EXPECT_TRUE(session->progress().analysisRunning()) << "the older run still works";
    finishBuild(0, u"older"_s);
    ASSERT_TRUE(waitForRuns(2));
    ASSERT_TRUE(store().analysis().perceptionGraph());
    EXPECT_EQ(store().analysis().perceptionGraph()->projectID, u"newer"_s);
    EXPECT_FALSE(session->progress().analysisRunning());
}

} // namespace
} // namespace oryn
