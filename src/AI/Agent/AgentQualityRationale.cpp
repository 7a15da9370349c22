/*
 * Turns the perception graph's four quality scores into a report and the report into one line of
 * text. `report` brings each score into 0 to 1 before using it for a sentence and for the average,
 * so the two agree. `result` takes what `report` returned, including the case of no report, and
 * neither of them changes the store.
 */
#include "AI/Agent/AgentQualityRationale.h"

#include "AI/Agent/AgentChecks.h"
#include "AI/Agent/AgentResults.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

namespace oryn::AgentQualityRationale {
namespace {

// The finite test has to come first, since std::clamp would let a NaN through. It also means that
// infinity becomes 0, not 1.
double score(double value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

/// "<Label> p% — <word><tail>", the word by band: high from 0.7, middle from 0.4.
QString sentence(const char* label, double value, std::array<const char*, 3> words, const char* tail)
{
    // The limits belong to the upper band: 0.7 takes the first word, 0.69 the second and 0.39 the
    // third.
    const char* word = value >= 0.7 ? words[0] : value >= 0.4 ? words[1] : words[2];
    return QLatin1String(label) + u' ' + QString::number(AgentChecks::truncated(value * 100))
        + QStringLiteral("% \u2014 ") + QLatin1String(word) + QLatin1String(tail);
}

} // namespace

std::optional<AIQualityReport> report(const EditorStore& store, const QDateTime& now)
{
    const auto& graph = store.analysis().perceptionGraph();
    if (!graph)
        return std::nullopt;
    const double pacing = score(graph->quality.pacingScore);
    const double audio = score(graph->quality.audioScore);
    const double color = score(graph->quality.colorScore);
    const double framing = score(graph->quality.framingScore);
    AIQualityReport made;
    made.pacingRationale = sentence("Pacing", pacing, {"consistent", "variable", "erratic"}, " pacing.");
    made.audioRationale =
        sentence("Audio", audio, {"high-fidelity", "acceptable", "noisy/low"}, " audio. Target: >70%.");
    made.colorRationale = sentence("Color", color, {"consistent", "some variation", "inconsistent"}, " color.");
    made.framingRationale = sentence("Framing", framing, {"stable", "moderate", "unstable"}, " framing.");
    // All four weigh the same: 0.8, 0.6, 0.4 and 0.2 add up to 2.0 and give 0.5. The result stays
    // within 0 to 1 because each part does.
    made.overallScore = (pacing + audio + color + framing) * 0.25;
    made.generatedAt = now;
    return made;
}

AIEditResult result(const std::optional<AIQualityReport>& report, const AIEditIntent& intent)
{
    // A missing report is answered as a success that tells the user what to run first.
    if (!report)
        return AgentResults::success(intent.humanReadableName,
                                     QStringLiteral("No analysis data. Run Analyze Project first."));
    const QStringList sentences{report->pacingRationale, report->audioRationale, report->colorRationale,
                                report->framingRationale};
    return AgentResults::success(intent.humanReadableName,
                                 QStringLiteral("Quality Report (")
                                     + QString::number(AgentChecks::truncated(report->overallScore * 100))
                                     + QStringLiteral("% overall): ") + sentences.join(u' '));
}

} // namespace oryn::AgentQualityRationale
