/*
 * Pins the stored JSON of health reports, deployment stages, shadow log entries and the curation
 * policy by reading encoded values back and by checking that spoiled ones are refused. The records
 * need no store, and the tests share no state.
 */
#include "AI/Learning/DatasetCurationPolicy.h"
#include "AI/Learning/DatasetEntry.h"
#include "AI/Learning/ShadowModeLogEntry.h"
#include "AI/Provider/LocalAIHealthReport.h"
#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(LifecycleRecords, HealthReportRoundTripsAndRefusesUnknownSubsystems)
{
    LocalAIHealthReport empty;
    empty.id = QStringLiteral("r");
    empty.generatedAt = QStringLiteral("2026-12-19T10:00:00Z");
    LocalAIHealthReport back;
    ASSERT_TRUE(fromJson(toJson(empty), back));
    EXPECT_EQ(back, empty);
    // A report whose level was never set is stored as "Unknown", so it can't pass for a good
    // result.
    EXPECT_EQ(toJson(empty)["overallLevel"], Json("Unknown"));

    AIHealthCheckItem item;
    item.subsystem = AISubsystem::perceptionGraph;
    Json j = toJson(item);
    EXPECT_EQ(j["subsystem"], Json("PerceptionGraph"));
    AIHealthCheckItem read;
    // The stored name must match "PerceptionGraph" exactly; neither case nor spacing is evened
    // out.
    for (const char* wrong : {"perceptiongraph", "Perception Graph", "perceptionGraph"}) {
        j["subsystem"] = wrong;
        EXPECT_FALSE(fromJson(j, read)) << wrong;
    }
    Json missing = toJson(empty);
    missing.erase("summary");
    EXPECT_FALSE(fromJson(missing, back));
}

TEST(LifecycleRecords, DeploymentStagesAndShadowEntriesUseTheirStoredForms)
{
    for (DeploymentStage stage : allCases<DeploymentStage>()) {
        // Preset so that a read which left the target alone would fail for the stages other than
        // graduated.
        DeploymentStage back = DeploymentStage::graduated;
        ASSERT_TRUE(fromJson(toJson(stage), back));
        EXPECT_EQ(back, stage);
    }
    EXPECT_EQ(toJson(DeploymentStage::heuristicOnly), Json("heuristic_only"));
    DeploymentStage stage;
    // Only the snake case form is stored, so the enumerator's own spelling is refused.
    EXPECT_FALSE(fromJson(Json("heuristicOnly"), stage));

    ShadowModeLogEntry entry;
    entry.id = QStringLiteral("e");
    entry.latencyMs = 12.5;
    ShadowModeLogEntry back;
    ASSERT_TRUE(fromJson(toJson(entry), back));
    EXPECT_EQ(back, entry);
    Json j = toJson(entry);
    // The latency has no fallback: a missing one must not be mistaken for a measured 0 ms.
    j.erase("latencyMs");
    EXPECT_FALSE(fromJson(j, back));
}

TEST(LifecycleRecords, TheStandardCurationPolicyReadsBackWithEveryKeyRequired)
{
    const DatasetCurationPolicy standard = DatasetCurationPolicy::standard();
    // Comparing the whole text fixes the member order as well as the five values.
    EXPECT_EQ(*encodeJson(toJson(standard)),
              QByteArray(R"({"maxEntriesPerKind":10000,"requiresExplicitApproval":true,"redactPersonalInfo":true,)"
                         R"("exportRequiresApproval":true,"minEntriesForTraining":1000})"));
    DatasetCurationPolicy back;
    ASSERT_TRUE(fromJson(toJson(standard), back));
    EXPECT_EQ(back, standard);
    Json j = toJson(standard);
    j.erase("redactPersonalInfo");
    EXPECT_FALSE(fromJson(j, back));
}

} // namespace
} // namespace oryn
