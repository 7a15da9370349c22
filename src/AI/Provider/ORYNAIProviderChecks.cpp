#include "AI/Provider/ORYNAIProviderChecks.h"

#include "AI/Provider/AIEditPlanner.h"
#include "AI/Provider/AIEditPlanningRequest.h"
#include "AI/Provider/AIModelRegistry.h"

#include <algorithm>

namespace oryn::ORYNAIProviderChecks {

namespace {

using Result = std::expected<void, ORYNAIProviderCheckError>;

Result failure(const char* message)
{
    return std::unexpected(ORYNAIProviderCheckError{QString::fromUtf8(message)});
}

// Everything but the prompt and the selection is constant, so a difference between two plans comes
// from those two inputs or the planner itself. The project and timeline ids match the ones in the
// graph and must be changed together.
AIEditPlanningRequest request(const char* prompt, QList<QString> selected)
{
    AIEditPlanningRequest r;
    r.projectID = QStringLiteral("check-project");
    r.timelineID = QStringLiteral("check-timeline");
    r.prompt = QString::fromUtf8(prompt);
    r.selectedClipIDs = std::move(selected);
    r.perceptionGraph = graph();
    r.mode = AIModePreference::suggestive;
    return r;
}

qsizetype countOf(const AIEditPlan& plan, AIEditOperation::Kind kind)
{
    return std::ranges::count_if(plan.operations, [kind](const AIEditOperation& op) { return op.kind() == kind; });
}

Result localPlannerProducesReadinessOperations(const Subjects& s)
{
    // One selected clip is enough here, and any number of export checks from one upwards passes.
    const AIEditPlan plan = s.planner(request("check timeline readiness", {QStringLiteral("clip-1")}));
    if (countOf(plan, AIEditOperation::Kind::exportCheck) == 0)
        return failure("Readiness prompt should produce an exportCheck operation.");
    return {};
}

Result localPlannerProducesFixOperationsForSelectedClips(const Subjects& s)
{
    // The fixed graph holds a shot for clip-1 only, so clip-2 is known to the planner just through
    // the selection. Two operations of a kind are therefore expected from the selection, not from
    // the shots.
    const AIEditPlan plan =
        s.planner(request("fix pacing color and audio safely", {QStringLiteral("clip-1"), QStringLiteral("clip-2")}));
    // The count must match exactly: a plan with one effect, or with three, fails just as a plan
    // with none does.
    if (countOf(plan, AIEditOperation::Kind::applyEffect) != 2)
        return failure("Expected one color/effect operation per selected clip.");
    if (countOf(plan, AIEditOperation::Kind::audioClean) != 2)
        return failure("Expected one audio cleanup operation per selected clip.");
    return {};
}

Result cloudDraftModelRemainsDisabledUntilConfigured(const Subjects& s)
{
    // The registry is held by reference, so the subject must return one that outlives this check.
    const AIModelRegistry& registry = s.registry();
    if (registry.model(AIModelCapability::draftGeneration))
        return failure("Full Studio cloud draft model should stay disabled until production serving is configured.");
    // An absent model is tested first, because the provider can be read only from a model that was
    // found.
    const auto planner = registry.model(AIModelCapability::editPlanning);
    if (!planner || planner->provider != ORYNAIProviderKind::inHouseLocal)
        return failure("Edit planning should resolve to the in-house local provider.");
    return {};
}

} // namespace

Subjects Subjects::real()
{
    return {&AIEditPlanner::planLocally, &AIModelRegistry::initialInHouse};
}

PerceptionGraph graph()
{
    PerceptionGraph g;
    g.projectID = QStringLiteral("check-project");
    g.timelineID = QStringLiteral("check-timeline");
    g.generatedAtISO8601 = QStringLiteral("2026-05-20T00:00:00Z");
    PerceptionShot shot;
    shot.id = QStringLiteral("clip-1");
    shot.startFrame = 0;
    shot.endFrame = 120;
    shot.confidence = 0.8;
    shot.tags = {QStringLiteral("video")};
    shot.audioPresent = false;
    shot.audioRMS = 0;
    shot.luminanceBand = LuminanceBand::mid;
    shot.lipSyncFlag = PerceptionLipSyncFlag::ok;
    shot.shotType = QStringLiteral("unknown");
    g.shots = {shot};
    // The beat at frame 30 lies within the only shot, which spans 0 to 120.
    g.beats = {PerceptionBeat{QStringLiteral("beat-1"), 30, QStringLiteral("marker"), 0.7}};
    g.quality = {
        0.45, 0.4, 0.35, 0.5, {PerceptionSignal::transcript, PerceptionSignal::audioQuality, PerceptionSignal::color}};
    g.tensionCurve = PerceptionTensionCurve::empty();
    return g;
}

std::expected<QStringList, ORYNAIProviderCheckError> runAll(const Subjects& subjects)
{
    using Check = Result (*)(const Subjects&);
    // Table order is run order and also the order of the returned names. A new check has to be
    // added here to run at all.
    static constexpr std::pair<const char*, Check> kChecks[] = {
        {"local_planner_produces_readiness_operations", &localPlannerProducesReadinessOperations},
        {"local_planner_produces_fix_operations_for_selected_clips",
         &localPlannerProducesFixOperationsForSelectedClips},
        {"cloud_draft_model_remains_disabled_until_configured", &cloudDraftModelRemainsDisabledUntilConfigured},
    };
    QStringList passed;
    for (const auto& [name, check] : kChecks) {
        // An error leaves at once and drops the names gathered so far, so a returned list means
        // that every check passed.
        if (auto result = check(subjects); !result)
            return std::unexpected(result.error());
        passed.append(QString::fromLatin1(name));
    }
    return passed;
}

} // namespace oryn::ORYNAIProviderChecks
