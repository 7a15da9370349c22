#include "AI/Provider/ORYNAIProviderChecks.h"
#include "AI/Provider/AIEditPlanner.h"
#include "AI/Provider/AIEditPlanningRequest.h"
#include "AI/Provider/AIModelRegistry.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace ORYNAIProviderChecks;

const QString kEffectMessage = QStringLiteral("Expected one color/effect operation per selected clip.");
const QString kAudioMessage = QStringLiteral("Expected one audio cleanup operation per selected clip.");
const QString kReadinessMessage = QStringLiteral("Readiness prompt should produce an exportCheck operation.");
const QString kCloudMessage =
    QStringLiteral("Full Studio cloud draft model should stay disabled until production serving is configured.");
const QString kPlanningMessage = QStringLiteral("Edit planning should resolve to the in-house local provider.");

TEST(ORYNAIProviderChecks, RealPlannerAndRegistryPassAllThreeInOrder)
{
    const auto result = runAll();
    ASSERT_TRUE(result) << result.error().description().toStdString();
    EXPECT_EQ(*result,
              (QStringList{QStringLiteral("local_planner_produces_readiness_operations"),
                           QStringLiteral("local_planner_produces_fix_operations_for_selected_clips"),
                           QStringLiteral("cloud_draft_model_remains_disabled_until_configured")}));
}

TEST(ORYNAIProviderChecks, FixtureGraphHasOneShotAndTheFixedScores)
{
    const PerceptionGraph g = graph();
    ASSERT_EQ(g.shots.size(), 1);
    EXPECT_EQ(g.shots.first().endFrame, 120);
    ASSERT_EQ(g.beats.size(), 1);
    EXPECT_EQ(g.beats.first().frame, 30);
    EXPECT_EQ(g.quality.audioScore, 0.4);
    EXPECT_EQ(g.quality.colorScore, 0.35);
    EXPECT_EQ(g, graph());
}

AIEditOperation op(AIEditOperation::Kind kind)
{
    switch (kind) {
    case AIEditOperation::Kind::exportCheck: return ExportCheckOperation{};
    case AIEditOperation::Kind::applyEffect: return ApplyEffectOperation{};
    case AIEditOperation::Kind::audioClean: return AudioCleanOperation{};
    default: return AddMarkerOperation{};
    }
}

/// A planner that answers the readiness prompt and the fix prompt with fixed counts.
std::function<AIEditPlan(const AIEditPlanningRequest&)> planner(int exportChecks, int effects, int cleans)
{
    return [=](const AIEditPlanningRequest& request) {
        AIEditPlan plan;
        plan.operations.append(op(AIEditOperation::Kind::addMarker));
        const bool readiness = request.prompt.contains(QLatin1String("readiness"));
        for (int i = 0; i < (readiness ? exportChecks : 0); ++i)
            plan.operations.append(op(AIEditOperation::Kind::exportCheck));
        for (int i = 0; i < (readiness ? 0 : effects); ++i)
            plan.operations.append(op(AIEditOperation::Kind::applyEffect));
        for (int i = 0; i < (readiness ? 0 : cleans); ++i)
            plan.operations.append(op(AIEditOperation::Kind::audioClean));
        return plan;
    };
}

TEST(ORYNAIProviderChecks, EachFailureStopsTheRunWithItsMessage)
{
    AIModelRegistry cloudOn = AIModelRegistry::initialInHouse();
    cloudOn.models[2].enabled = true;
    AIModelRegistry cloudPlanning = AIModelRegistry::initialInHouse();
    cloudPlanning.models[0].provider = ORYNAIProviderKind::inHouseCloud;
    AIModelRegistry noPlanner = AIModelRegistry::initialInHouse();
    noPlanner.models[0].enabled = false;

    struct Case {
        const char* name;
        Subjects subjects;
        QString message;
    };
    auto with = [](std::function<AIEditPlan(const AIEditPlanningRequest&)> p, AIModelRegistry r) {
        auto shared = std::make_shared<AIModelRegistry>(std::move(r));
        return Subjects{std::move(p), [shared]() -> const AIModelRegistry& { return *shared; }};
    };
    const AIModelRegistry& builtIn = AIModelRegistry::initialInHouse();
    const Case cases[] = {
        {"no export check", with(planner(0, 2, 2), builtIn), kReadinessMessage},
        {"three effects, wrong cleans too", with(planner(1, 3, 4), builtIn), kEffectMessage},
        {"four cleans (the unmended planner)", with(planner(1, 2, 4), builtIn), kAudioMessage},
        {"cloud draft model enabled", with(planner(1, 2, 2), cloudOn), kCloudMessage},
        {"planning served from the cloud", with(planner(1, 2, 2), cloudPlanning), kPlanningMessage},
        {"no planning model", with(planner(1, 2, 2), noPlanner), kPlanningMessage},
    };
    for (const Case& c : cases) {
        const auto result = runAll(c.subjects);
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.error().description(), c.message) << c.name;
    }
    EXPECT_TRUE(runAll(with(planner(1, 2, 2), builtIn)));
}

TEST(ORYNAIProviderChecks, LaterChecksDoNotRunAfterAFailure)
{
    int plannerCalls = 0;
    int registryCalls = 0;
    Subjects subjects{[&](const AIEditPlanningRequest&) {
                          ++plannerCalls;
                          return AIEditPlan{};
                      },
                      [&]() -> const AIModelRegistry& {
                          ++registryCalls;
                          return AIModelRegistry::initialInHouse();
                      }};
    const auto result = runAll(subjects);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().description(), kReadinessMessage);
    EXPECT_EQ(plannerCalls, 1);
    EXPECT_EQ(registryCalls, 0);
}

TEST(ORYNAIProviderChecks, RequestsCarryTheFixtureGraphAndPrompts)
{
    QList<AIEditPlanningRequest> seen;
    Subjects subjects{[&](const AIEditPlanningRequest& r) {
                          seen.append(r);
                          return AIEditPlanner::planLocally(r);
                      },
                      &AIModelRegistry::initialInHouse};
    ASSERT_TRUE(runAll(subjects));
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].prompt, QStringLiteral("check timeline readiness"));
    EXPECT_EQ(seen[0].selectedClipIDs, QList<QString>{QStringLiteral("clip-1")});
    EXPECT_EQ(seen[1].prompt, QStringLiteral("fix pacing color and audio safely"));
    EXPECT_EQ(seen[1].selectedClipIDs, (QList<QString>{QStringLiteral("clip-1"), QStringLiteral("clip-2")}));
    for (const auto& r : seen) {
        EXPECT_EQ(r.perceptionGraph, graph());
        EXPECT_EQ(r.projectID, QStringLiteral("check-project"));
        EXPECT_EQ(r.mode, AIModePreference::suggestive);
    }
}

} // namespace
} // namespace oryn
