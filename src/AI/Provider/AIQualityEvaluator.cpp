/*
 * Fills a quality score from constants and, when there is a perception graph, from that graph's
 * own measures.
 */
#include "AI/Provider/AIQualityEvaluator.h"

#include "Core/Models/AI/PerceptionGraph.h"

namespace oryn::AIQualityEvaluator {

AIQualityScore evaluate(const AIEditPlan& plan, const std::optional<PerceptionGraph>& graph)
{
    if (plan.operations.isEmpty())
        return AIQualityScore::unevaluated();
    AIQualityScore score;
    // Set before the branch because it is the same with or without a graph.
    score.continuity = 0.5;
    if (graph) {
        score.overall = 0.8;
        score.pacing = graph->quality.pacingScore;
        // Only the presence of words counts: one transcribed word gives 0.75, just as a thousand
        // do.
        score.captionReadiness = graph->transcriptWords.isEmpty() ? 0.25 : 0.75;
        score.audioReadiness = graph->quality.audioScore;
        score.colorReadiness = graph->quality.colorScore;
    } else {
        score.overall = 0.6;
        score.pacing = 0.4;
        score.captionReadiness = 0.25;
        score.audioReadiness = 0.35;
        score.colorReadiness = 0.35;
    }
    return score;
}

} // namespace oryn::AIQualityEvaluator
