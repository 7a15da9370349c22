// Retention risks, the engagement prediction and A/B test ideas of the channel learner.

#include "AI/Learning/ChannelLearnerSupport.h"
#include "AI/Learning/YouTubeChannelLearner.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Uuid.h"

#include <QSet>

namespace oryn {

using namespace ChannelLearnerSupport;

// Tests every shot against five independent rules, so one shot can produce several risks. Fewer
// than three shots give an empty list. predictEngagement counts the results above 0.7 and relies
// on the descending order.
QList<RetentionRisk> YouTubeChannelLearner::analyzeRetentionRisks(const PerceptionGraph& graph, double fpsIn,
                                                                  const std::optional<ChannelStyleProfile>& style) const
{
    const double fps = safeFps(fpsIn);
    const QList<PerceptionShot> shots = sortedShots(graph.shots);
    if (shots.size() < 3)
        return {};
    // Without a style the rules assume an average cut of 4 seconds and a silence threshold of -38
    // dB.
    const double C = style ? finite(style->avgCutLengthSecs) : 4.0;
    const double L = style ? finite(style->asLearningThresholds().silenceDBThreshold) : -38.0;

    // Mean motion of the shots that start in the first 30 seconds is the baseline for the
    // postHookDrop rule.
    double openingMotion = 0;
    qsizetype openingCount = 0;
    for (const PerceptionShot& s : shots) {
        if (double(s.startFrame) / fps < 30) {
            openingMotion += s.motionLevel;
            ++openingCount;
        }
    }
    const double openingMean = openingCount > 0 ? openingMotion / double(openingCount) : 0;

    QList<RetentionRisk> risks;
    const auto add = [&](const PerceptionShot& s, double severity, RetentionRiskReason reason) {
        risks.append({newUuidString(), s.startFrame, s.endFrame, finite(severity), reason});
    };
    for (qsizetype i = 0; i < shots.size(); ++i) {
        const PerceptionShot& s = shots[i];
        const double D = seconds(s.endFrame - s.startFrame, fps);
        const double start = double(s.startFrame) / fps;
        // With an average cut of 4 seconds this takes shots over 10 seconds with few subjects.
        // Severity is then D / 20, so 12 seconds gives 0.6 and 20 seconds reaches the cap.
        if (D > 2.5 * C && s.subjectDensity < 0.25)
            add(s, std::min(D / (5 * C), 1.0), RetentionRiskReason::pacingDrop);
        // A shot without audio is not reported as silence; it needs a track that is too quiet. A 5
        // second shot gets 0.7, and the cap is reached at 6.5 seconds.
        if (D > 2 && s.audioPresent && s.audioRMS < L)
            add(s, std::min((D - 1.5) / 5, 1.0), RetentionRiskReason::silenceGap);
        // Four seconds give 0.5, and the cap of 0.8 is reached at 6.4 seconds.
        if (D > 3 && s.subjectDensity < 0.15 && s.motionLevel < 0.15)
            add(s, std::min(0.125 * D, 0.8), RetentionRiskReason::staticFrame);
        // Applies only after a lively opening: with a baseline of 0.6, a shot starting between 30
        // and 60 seconds is flagged when its motion is below 0.24. The fixed 0.7 stays just
        // outside what predictEngagement counts as severe.
        if (i > 0 && start > 30 && start < 60 && openingCount > 0 && openingMean > 0.5
            && s.motionLevel < 0.4 * openingMean)
            add(s, 0.7, RetentionRiskReason::postHookDrop);
        // The cap is reached at 9 seconds, so severity varies only when the average cut is under 3
        // seconds. At 0.6 it never counts as severe.
        if (s.lipSyncFlag == PerceptionLipSyncFlag::ok && D > 3 * C)
            add(s, std::min(D / 15, 0.6), RetentionRiskReason::longMonologue);
    }
    stableSortDescending(risks, [](const RetentionRisk& r) { return r.severity; });
    return risks;
}

// Computes hook, pacing, audio and variety scores first, then derives the suggestions and the
// weighted total from them. suggestABTests builds on the same result.
EngagementPrediction YouTubeChannelLearner::predictEngagement(const PerceptionGraph& graph, double fpsIn,
                                                              const std::optional<ChannelStyleProfile>& style) const
{
    const double fps = safeFps(fpsIn);
    const QList<PerceptionShot> shots = cleanShots(graph.shots);
    const qsizetype S = shots.size();
    // With no shots an end frame of 1 stands in, which keeps V above zero for the division that
    // yields R. This and F read entries by position, so both depend on the order of the list.
    const double V = double(S > 0 ? shots.constLast().endFrame : 1) / fps;
    const double h = estimateHookSecs(shots, graph.tensionCurve, fps, style ? finite(style->pacingMultiplier) : 1.0);

    qsizetype n = 0;
    double motionSum = 0;
    double densitySum = 0;
    for (const PerceptionShot& s : shots) {
        if (double(s.startFrame) / fps < h) {
            ++n;
            motionSum += s.motionLevel;
            densitySum += s.subjectDensity;
        }
    }
    const double meanMotion = n > 0 ? motionSum / double(n) : 0;
    const double meanDensity = n > 0 ? densitySum / double(n) : 0;
    const double timingBonus = h < 15 ? 0.2 : h < 30 ? 0.1 : 0.0;
    // Density 0.5, motion 0.6, four shots and a 12 second hook give 0.15 + 0.18 + 0.16 + 0.2 =
    // 0.69, just short of the "Strong hook" text.
    const double E =
        std::min(0.3 * meanDensity + 0.3 * meanMotion + 0.2 * std::min(double(n) / 5, 1.0) + timingBonus, 1.0);
    // The second shot's start is the first cut. With fewer than two shots there is no cut, so the
    // full length is used and a long single take is still reported as a late cut.
    const double F = S < 2 ? V : double(shots[1].startFrame) / fps;
    const bool hasPattern = n >= 3 && meanMotion > 0.35;
    QString recommendation;
    if (E > 0.7)
        recommendation = QStringLiteral("Strong hook — keep it");
    else if (E > 0.4)
        recommendation = QStringLiteral("Add more visual variety in the first ") + QString::number(wholeNumber(h))
            + QStringLiteral("s");
    else
        recommendation = QStringLiteral("Consider opening with a teaser or question");

    // Target cuts per minute: an average cut of 4 seconds gives 15. The lower bound of 1 second
    // avoids division by zero and limits the target to 60.
    const double T = style ? 60 / std::max(finite(style->avgCutLengthSecs), 1.0) : 12.0;
    qsizetype audible = 0;
    QSet<QString> kinds;
    for (const PerceptionShot& s : shots) {
        if (s.audioPresent && s.audioRMS > -40)
            ++audible;
        kinds.insert(s.shotType);
    }
    const double A = S > 0 ? double(audible) / double(S) : 0;
    const double W = std::min(double(kinds.size()) / 5, 1.0);
    const double R = finite(double(S) / V * 60);
    // Cutting too fast costs as much as cutting too slowly. Twenty shots in 120 seconds are 10 per
    // minute; against a target of 12 that gives about 0.83. Twice the target or more gives 0.
    const double P = 1 - std::min(std::abs(R - T) / T, 1.0);

    const QList<RetentionRisk> risks = analyzeRetentionRisks(graph, fps, style);
    // Filtering keeps the descending order, so the first entry is the worst risk and supplies the
    // timecode of the retention suggestion.
    QList<RetentionRisk> severe;
    for (const RetentionRisk& r : risks)
        if (r.severity > 0.7)
            severe.append(r);
    const qsizetype K = severe.size();

    QList<EngagementSuggestion> suggestions;
    const QString dash = QStringLiteral("–");
    // This limit is higher than the 0.4 used for the recommendation, so a score of 0.45 gives both
    // the "visual variety" text and this critical entry.
    if (E < 0.5)
        suggestions.append({SuggestionCategory::hook, SuggestionPriority::critical, QStringLiteral("Weak opening hook"),
                            QStringLiteral("First ") + QString::number(wholeNumber(h))
                                + QStringLiteral("s lack visual energy. Add a pattern interrupt — quick cuts, B-roll "
                                                 "montage, or a bold statement."),
                            QStringLiteral("0:00") + dash + clockOf(h)});
    if (F > 8)
        suggestions.append({SuggestionCategory::hook, SuggestionPriority::high,
                            QStringLiteral("First cut at ") + QString::asprintf("%.1f", F) + QStringLiteral("s"),
                            QStringLiteral("Top creators cut within 3-5s. Add a B-roll or angle change earlier."),
                            QStringLiteral("0:00") + dash + clockOf(F)});
    if (P < 0.4)
        suggestions.append({SuggestionCategory::pacing, SuggestionPriority::high, QStringLiteral("Pacing mismatch"),
                            QStringLiteral("Cut density is ") + QString::asprintf("%.0f", R)
                                + QStringLiteral(" cuts/min — target ~") + QString::asprintf("%.0f", T)
                                + QStringLiteral(" for your style."),
                            std::nullopt});
    if (A < 0.7)
        suggestions.append(
            {SuggestionCategory::audio, SuggestionPriority::medium, QStringLiteral("Audio gaps detected"),
             QString::number(wholeNumber((1 - A) * 100))
                 + QStringLiteral("% of shots have weak audio. Add ambient sound or music to fill gaps."),
             std::nullopt});
    if (K > 0)
        suggestions.append({SuggestionCategory::retention, SuggestionPriority::critical,
                            CountText::of(K, u"high-risk drop-off point"),
                            QStringLiteral("Viewers likely to leave at these moments. Address the top risk first."),
                            clockOf(double(severe.constFirst().startFrame) / fps)});
    // Sorts by the numeric value of the enum, so renumbering SuggestionPriority changes the order
    // shown.
    stableSortDescending(suggestions, [](const EngagementSuggestion& s) { return int(s.priority); });

    EngagementPrediction result;
    // The weights add up to 1. Each severe risk costs 0.02, up to five of them.
    result.overallScore = 0.3 * E + 0.25 * P + 0.2 * A + 0.15 * W + 0.1 * (1 - std::min(double(K) / 5, 1.0));
    result.hookStrength = {E, F, h, hasPattern, recommendation};
    result.pacingScore = P;
    result.audioQualityScore = A;
    result.visualVarietyScore = W;
    // With component scores from 0 to 1 this runs from 0.03 to 0.08, and estimatedAVD from 0.3 to
    // 0.8.
    result.estimatedCTR = 0.04 * E + 0.03 + 0.01 * W;
    result.estimatedAVD = 0.15 * E + 0.25 * P + 0.3 + 0.1 * A;
    result.suggestions = suggestions;
    return result;
}

// Turns weak spots of the prediction into experiments. The thumbnail test has no condition, so the
// list is never empty.
QList<ABTestSuggestion> YouTubeChannelLearner::suggestABTests(const PerceptionGraph& graph, double fps,
                                                              const std::optional<ChannelStyleProfile>& style) const
{
    const EngagementPrediction p = predictEngagement(graph, fps, style);
    QList<ABTestSuggestion> tests;
    // Stricter than the 8 seconds in predictEngagement: a first cut at 6 seconds gives a test here
    // but no suggestion there.
    if (p.hookStrength.firstCutSec > 5)
        tests.append({QStringLiteral("Hook timing"),
                      QStringLiteral("Current intro (") + QString::asprintf("%.0f", p.hookStrength.firstCutSec)
                          + QStringLiteral("s to first cut)"),
                      QStringLiteral("Teaser opening with first cut at 2s"),
                      QStringLiteral("+5-15% retention at 30s mark"), QStringLiteral("Average view duration")});
    if (p.pacingScore < 0.6)
        tests.append({QStringLiteral("Pacing density"), QStringLiteral("Current cut density"),
                      QStringLiteral("1.3x more cuts with tighter timing"),
                      QStringLiteral("+8-12% retention improvement"), QStringLiteral("Relative audience retention")});
    // True for fewer than three shot types, since two give 0.4 and three give 0.6.
    if (p.visualVarietyScore < 0.5)
        tests.append({QStringLiteral("B-roll coverage"), QStringLiteral("Current B-roll density"),
                      QStringLiteral("Add B-roll during every monologue > 10s"),
                      QStringLiteral("+3-8% engagement lift"), QStringLiteral("Like-to-view ratio")});
    tests.append({QStringLiteral("Thumbnail frame"), QStringLiteral("Algorithmically selected frame (highest score)"),
                  QStringLiteral("Expression peak frame (most animated face)"),
                  QStringLiteral("+2-10% CTR improvement"), QStringLiteral("Click-through rate")});
    return tests;
}

} // namespace oryn
