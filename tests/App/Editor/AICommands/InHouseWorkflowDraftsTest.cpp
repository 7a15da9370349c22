// Decisions on the store's pending AI draft: one undo step or none, one learning
// event per decision under agreed consent and none otherwise, the review panel's
// accepted operations in plan order, and a failing operation that leaves the
// timeline as it was.

#include "AI/Provider/AILearningEventLog.h"
#include "Actions/Handlers/DraftReviewCallbacks.h"
#include "App/Editor/AICommands/InHouseDraftDecisions.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Store/AnalysisResults.h"
#include "InHouseWorkflowFixture.h"

#include <QTest>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

class InHouseWorkflowDrafts : public test::InHouseWorkflowTest {
protected:
    LearningModuleStore modules{&defaults};
    AILearningEventLog log{[path = dir->filePath(u"events.jsonl"_s)] { return std::optional<QString>(path); },
                           [] { return AILearningConsentState::agreed; }};
    InHouseDraftDecisions& decisions = InHouseDraftDecisions::of(InHouseWorkflowRouter::of(router));
    QSignalSpy decided{&decisions, &InHouseDraftDecisions::pendingDraftDecided};

    InHouseWorkflowDrafts() { decisions.setLearning(&log, &modules); }
    ~InHouseWorkflowDrafts() override { log.waitForWrites(); }

    void offer(QList<AIEditOperation> operations)
    {
        AIEditPlan plan;
        plan.id = u"draft-1"_s;
        plan.title = u"Tighter Cut"_s;
        plan.operations = std::move(operations);
        store().analysis().setPendingAIDraft(plan);
    }
    static QList<AIEditOperation> threeMarkers()
    {
        return {AddMarkerOperation{u"1"_s, 10, u"One"_s, {}}, AddMarkerOperation{u"2"_s, 20, u"Two"_s, {}},
                AddMarkerOperation{u"3"_s, 30, u"Three"_s, {}}};
    }
    QStringList markerNames()
    {
        QStringList names;
        for (const Marker& m : timeline().markers)
            names.append(m.name);
        return names;
    }
    void consent(AILearningConsentState state) { AILearningConsentStore::save(state, defaults); }
};

TEST_F(InHouseWorkflowDrafts, ApplyingIsOneStepAndLogsOneEventOnlyWithAgreedConsent)
{
    for (const AILearningConsentState state : {AILearningConsentState::agreed, AILearningConsentState::notAsked,
                                               AILearningConsentState::declined, AILearningConsentState::revoked}) {
        SCOPED_TRACE(rawValue(state).toStdString());
        open({clip(u"a"_s, 0, 60)});
        consent(state);
        const qsizetype events = log.eventCount();
        const qsizetype before = steps();
        offer(threeMarkers());
        const qsizetype decisionsBefore = decided.count();
        decisions.applyPendingDraft();
        EXPECT_FALSE(store().analysis().pendingAIDraft()) << "taken off at once";
        ASSERT_TRUE(waitForCount(decided, decisionsBefore + 1));
        EXPECT_EQ(steps(), before + 1);
        EXPECT_EQ(lastStep(), u"Tighter Cut"_s);
        EXPECT_TRUE(lastStepIsAI());
        EXPECT_EQ(markerNames(), (QStringList{u"One"_s, u"Two"_s, u"Three"_s}));
        EXPECT_TRUE(toast().success);
        EXPECT_EQ(toast().message, u"Applied 3 of 3 operations from AI draft: Tighter Cut"_s);
        const bool agreed = state == AILearningConsentState::agreed;
        EXPECT_EQ(log.eventCount(), events + (agreed ? 1 : 0));
        if (agreed) {
            const AILearningEvent event = log.recent(1).at(0);
            EXPECT_EQ(event.eventType, AILearningEventType::draftAccepted);
            EXPECT_EQ(event.draftID, u"draft-1"_s);
            EXPECT_EQ(event.projectID, u"p1"_s);
            EXPECT_EQ(event.compactSignal.value(u"projectAspect"_s), CodableValue(u"horizontal"_s));
            EXPECT_EQ(event.compactSignal.value(u"module"_s), CodableValue(modules.activeModuleKey()));
            ASSERT_TRUE(QTest::qWaitFor([&] { return modules.liveEventCount() == log.eventCount(); }, kWaitMs));
        }
        store().undo();
        EXPECT_TRUE(timeline().markers.isEmpty()) << "one undo takes the whole draft back";
    }
}

TEST_F(InHouseWorkflowDrafts, AgentOperationsInsideTheDraftLogNoEventsOfTheirOwn)
{
    consent(AILearningConsentState::agreed);
    open({clip(u"a"_s, 0, 60), clip(u"b"_s, 60, 60)});
    offer({AddTransitionOperation{u"1"_s, u"a"_s, u"b"_s, u"wipe"_s, 12}, AddMarkerOperation{u"2"_s, 20, u"Two"_s, {}},
           AddTransitionOperation{u"3"_s, u"b"_s, u"a"_s, u"push"_s, 6}});
    decisions.applyPendingDraft();
    ASSERT_TRUE(waitForCount(decided, 1));
    ASSERT_TRUE(toast().success) << toast().message.toStdString();
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(lastStep(), u"Tighter Cut"_s);
    // The transitions are the clips' own, drawn by the picture path.
    ASSERT_TRUE(clipWithID(u"a"_s).details().transitionOut);
    EXPECT_EQ(clipWithID(u"a"_s).details().transitionOut->type, u"wipe_left"_s);
    ASSERT_TRUE(clipWithID(u"b"_s).details().transitionOut);
    EXPECT_EQ(clipWithID(u"b"_s).details().transitionOut->type, u"push_left"_s);
    EXPECT_EQ(log.eventCount(), 1) << "one event for the decision, none for its operations";
    store().undo();
    EXPECT_FALSE(clipWithID(u"a"_s).details().transitionOut);
    EXPECT_TRUE(timeline().markers.isEmpty());
}

TEST_F(InHouseWorkflowDrafts, RejectingLogsOneEventWithoutAProject)
{
    consent(AILearningConsentState::agreed);
    offer(threeMarkers());
    decisions.rejectPendingDraft();
    EXPECT_FALSE(store().analysis().pendingAIDraft());
    ASSERT_EQ(log.eventCount(), 1);
    const AILearningEvent event = log.recent(1).at(0);
    EXPECT_EQ(event.eventType, AILearningEventType::draftRejected);
    EXPECT_EQ(event.projectID, u"unknown"_s);
    EXPECT_EQ(event.compactSignal.value(u"projectAspect"_s), CodableValue(u"unknown"_s));
    decisions.rejectPendingDraft();
    EXPECT_EQ(log.eventCount(), 1) << "nothing pending: no second event";
}

TEST_F(InHouseWorkflowDrafts, TheReviewPanelsAcceptedOperationsRunInPlanOrder)
{
    open({clip(u"a"_s, 0, 60)});
    offer(threeMarkers());
    const DraftReviewCallbacks::ApplyAccepted apply = DraftReviewCallbacks::boundApply(store());
    ASSERT_TRUE(apply);
    apply({u"3"_s, u"1"_s});
    ASSERT_TRUE(waitForCount(decided, 1));
    EXPECT_EQ(markerNames(), (QStringList{u"One"_s, u"Three"_s}));
    EXPECT_EQ(toast().message, u"Applied 2 of 2 operations from AI draft: Tighter Cut"_s);
    EXPECT_EQ(steps(), 1);
}

TEST_F(InHouseWorkflowDrafts, ADraftWhoseSecondOperationFailsLeavesTheTimelineUnchanged)
{
    consent(AILearningConsentState::agreed);
    open({clip(u"a"_s, 0, 60), clip(u"b"_s, 60, 60)});
    const Timeline before = timeline();
    offer({AddMarkerOperation{u"1"_s, 10, u"One"_s, {}},
           AddTransitionOperation{u"2"_s, u"missing"_s, u"b"_s, u"wipe"_s, 12},
           AddMarkerOperation{u"3"_s, 30, u"Three"_s, {}}});
    decisions.applyPendingDraft();
    ASSERT_TRUE(waitForCount(decided, 1));
    EXPECT_EQ(decided.last().at(0).toBool(), false);
    EXPECT_EQ(timeline(), before);
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(store().transactionDepth(), 0);
    EXPECT_FALSE(toast().success);
    EXPECT_TRUE(toast().message.startsWith(u"AI draft not applied: Add Transition failed"_s))
        << toast().message.toStdString();
    EXPECT_EQ(log.eventCount(), 0);
    ASSERT_TRUE(store().analysis().pendingAIDraft()) << "offered again for another try";
}

TEST_F(InHouseWorkflowDrafts, TheApplyDraftTokenAppliesThePendingDraft)
{
    open({clip(u"a"_s, 0, 60)});
    EXPECT_EQ(router.handleAICommand(u"__apply_draft__"_s), 2);
    EXPECT_FALSE(session->windowState().aiToastResult) << "nothing pending: nothing shown";
    offer(threeMarkers());
    EXPECT_EQ(router.handleAICommand(u"__apply_draft__"_s), 2);
    ASSERT_TRUE(waitForCount(decided, 1));
    EXPECT_EQ(markerNames(), (QStringList{u"One"_s, u"Two"_s, u"Three"_s}));
    EXPECT_EQ(steps(), 1);
}

TEST_F(InHouseWorkflowDrafts, NothingPendingOrNoTimelineDoesNothing)
{
    open({clip(u"a"_s, 0, 60)});
    decisions.applyPendingDraft();
    EXPECT_EQ(decided.count(), 0);
    EXPECT_FALSE(session->windowState().aiToastResult);
    store().setProject(std::nullopt);
    offer(threeMarkers());
    decisions.applyPendingDraft();
    EXPECT_TRUE(store().analysis().pendingAIDraft()) << "kept for when a timeline is open";
}

} // namespace
} // namespace oryn
