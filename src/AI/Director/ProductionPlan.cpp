/*
 * Builds production plans, records the progress of their stages and converts plans to and from
 * JSON. fresh() lays out one stage per catalogue entry and uses stagesForStyle() when the caller
 * names no set. The mark functions then move a stage by its index from running to complete or
 * failed, and the counting functions read those states back. currentStageIndex is only read here;
 * advancing it is up to the caller.
 */
#include "AI/Director/ProductionPlan.h"

#include "AI/Director/FiniteNumbers.h"
#include "AI/Director/ProductionStageDefinition.h"
#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/Uuid.h"

namespace oryn {

namespace {

// The index is signed, so a caller's "not found" value of -1 is rejected as well.
bool inRange(const ProductionPlan& plan, qsizetype index)
{
    return index >= 0 && index < plan.stages.size();
}

} // namespace

// The ids must match the catalogue's exactly, since fresh() looks up each catalogue id in this set
// and an id unknown there enables nothing. The additions do not overlap the common five:
// viralShort ends with 14 ids, educational with 13, cinematic with 11 and podcast with 9.
QSet<QString> ProductionPlan::stagesForStyle(ProductionStyle style)
{
    // Enabled everywhere: ingest, rough cut, audio mix, thumbnail, export readiness.
    QSet<QString> ids{QStringLiteral("ingestAnalysis"), QStringLiteral("roughCut"), QStringLiteral("audioMix"),
                      QStringLiteral("thumbnailExtraction"), QStringLiteral("exportReadiness")};
    const auto add = [&ids](std::initializer_list<const char*> more) {
        for (const char* id : more)
            ids.insert(QString::fromLatin1(id));
    };
    switch (style) {
    case ProductionStyle::viralShort:
        add({"storyStructure", "silenceCleanup", "hookOptimization", "transitionDesign", "colorGrade",
             "captionGeneration", "musicSelection", "pacingRefinement", "socialCutdowns"});
        break;
    case ProductionStyle::educational:
        add({"storyStructure", "silenceCleanup", "brollInsertion", "colorGrade", "captionGeneration", "titleGraphics",
             "chapterMarkers", "engagementReview"});
        break;
    case ProductionStyle::cinematic:
        add({"storyStructure", "brollInsertion", "transitionDesign", "colorGrade", "musicSelection",
             "pacingRefinement"});
        break;
    case ProductionStyle::podcast:
        add({"silenceCleanup", "captionGeneration", "titleGraphics", "chapterMarkers"});
        break;
    case ProductionStyle::documentary:
    case ProductionStyle::custom:
        // Taken from the catalogue rather than listed, so a new entry is enabled for these two
        // styles without a change here.
        for (const ProductionStageDefinition& definition : ProductionStageDefinition::all())
            ids.insert(definition.id);
        break;
    }
    return ids;
}

ProductionPlan ProductionPlan::fresh(const QString& projectId, ProductionStyle style, TargetPlatform targetPlatform,
                                     InterventionMode interventionMode, std::optional<qint64> targetDurationSeconds,
                                     const std::optional<QSet<QString>>& enabledStageIds, const QDateTime& now)
{
    ProductionPlan plan;
    plan.id = QStringLiteral("prod_") + newUuidString().left(12).toLower();
    plan.projectId = projectId;
    plan.createdAtISO = IsoDate::toString(now);
    plan.style = style;
    plan.targetPlatform = targetPlatform;
    plan.targetDurationSeconds = targetDurationSeconds;
    plan.interventionMode = interventionMode;
    // An empty set is not the same as none: it is kept and disables every stage, while none falls
    // back to the style's defaults.
    const QSet<QString> enabled = enabledStageIds.value_or(stagesForStyle(style));
    // Disabled stages are added too, so a stage's index in the plan equals its position in the
    // catalogue whatever is enabled.
    for (const ProductionStageDefinition& definition : ProductionStageDefinition::all())
        plan.stages.append(ProductionStage::fresh(definition, enabled.contains(definition.id)));
    plan.emotionalArc = EmotionalArc::defaultArc();
    plan.energyBudget = EnergyBudget::standard();
    return plan;
}

void ProductionPlan::markStageStarted(qsizetype index, const QDateTime& now)
{
    if (!inRange(*this, index))
        return;
    ProductionStage& stage = stages[index];
    stage.state = StageState::running;
    stage.startedAtISO = IsoDate::toString(now);
}

void ProductionPlan::markStageComplete(qsizetype index, const QString& summary, int changes, const QDateTime& now)
{
    if (!inRange(*this, index))
        return;
    ProductionStage& stage = stages[index];
    stage.state = StageState::complete;
    stage.completedAtISO = IsoDate::toString(now);
    stage.resultSummary = summary;
    stage.changesApplied = changes;
    // A stage completed without a recorded start keeps its earlier duration; state, summary and
    // change count are already set by then.
    if (!stage.startedAtISO)
        return;
    // Either stored form reads back; the whole-seconds one is what is written here.
    if (const auto started = IsoDate::parse(*stage.startedAtISO))
        stage.durationSeconds = static_cast<double>(started->msecsTo(now)) / 1000.0;
}

// The failure time goes into completedAtISO, so that field marks the end of a stage and not its
// success; read state to tell them apart.
void ProductionPlan::markStageFailed(qsizetype index, const QString& error, const QDateTime& now)
{
    if (!inRange(*this, index))
        return;
    ProductionStage& stage = stages[index];
    stage.state = StageState::failed;
    stage.error = error;
    stage.completedAtISO = IsoDate::toString(now);
}

bool ProductionPlan::isAllComplete() const
{
    // A failed, running or pending stage that is enabled makes this false, while a disabled stage
    // has no influence.
    for (const ProductionStage& stage : stages)
        if (stage.enabled && stage.state != StageState::complete && stage.state != StageState::skipped)
            return false;
    return true;
}

qint64 ProductionPlan::totalChangesApplied() const
{
    // The sum is 64-bit so that adding several large int counts does not overflow.
    qint64 total = 0;
    for (const ProductionStage& stage : stages)
        total += stage.changesApplied;
    return total;
}

int ProductionPlan::completedStageCount() const
{
    int count = 0;
    for (const ProductionStage& stage : stages)
        count += stage.state == StageState::complete ? 1 : 0;
    return count;
}

int ProductionPlan::enabledStageCount() const
{
    int count = 0;
    for (const ProductionStage& stage : stages)
        count += stage.enabled ? 1 : 0;
    return count;
}

std::optional<int> ProductionPlan::nextEnabledStageIndex() const
{
    // The index is widened before the addition, and a negative one, which a plan read from JSON
    // may carry, starts the search at 0. With currentStageIndex 2, stage 3 disabled and stage 4
    // skipped, a pending stage 5 is returned.
    const qsizetype first = std::max<qsizetype>(qsizetype(currentStageIndex) + 1, 0);
    for (qsizetype i = first; i < stages.size(); ++i)
        if (stages[i].enabled && stages[i].state == StageState::pending)
            return static_cast<int>(i);
    return std::nullopt;
}

Json toJson(const ProductionPlan& plan)
{
    return RecordJson::write(plan);
}

JsonStatus fromJson(const Json& j, ProductionPlan& out)
{
    // Checked before reading, so an oversized stage list is refused without building its stages.
    if (auto status = FiniteNumbers::checkCount(j, "stages", ProductionPlan::kMaxStages); !status)
        return status;
    return RecordJson::read(j, out);
}

} // namespace oryn
