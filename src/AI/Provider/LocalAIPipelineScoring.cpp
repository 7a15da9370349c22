// The in-house model: a deterministic score per media item from the model
// configuration's weights, a ranking with fixed tie-breaks, the draft built from
// the best items and its pacing suggestions.

#include "AI/Provider/LocalAIPipeline.h"

#include "Core/Models/LocalVision/LocalVisionRecordCodec.h"
#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/Uuid.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>

namespace oryn::LocalAIPipeline {

// Turns measured signals into a ranking, a draft timeline and pacing advice. The ranking is the
// base: the draft takes its leading candidates, cuts each to a usable length, then hands the
// finished clips to the pacing step together with the whole analysis. Nothing is kept between
// calls, so the same analysis, configuration and time give the same draft; only the overload
// without a configuration reads the project's settings and the clock.
QString twoDecimals(double value)
{
    // QString::asprintf formats independently of the locale: a point, no grouping.
    return QString::asprintf("%.2f", value);
}

using LocalVisionRecordCodec::codePointLess;

namespace {

// Text for a suggestion message: 2.5 gives "3", while negative, infinite and NaN input gives "0".
QString wholeSeconds(double seconds)
{
    const double rounded = std::round(seconds); // halves away from zero
    // Must come before the clamp, which lets NaN through; converting NaN to an integer is
    // undefined.
    if (!std::isfinite(rounded))
        return QStringLiteral("0");
    // Half the integer maximum leaves room for rounding: the full maximum becomes 2^63 as a
    // double, which no longer fits in qint64.
    const double capped = std::clamp(rounded, 0.0, double(std::numeric_limits<qint64>::max() / 2));
    return QString::number(qint64(capped));
}

// Sums a share per timeline clip, so a file used more often ranks higher. With a normalization of
// 10 s, clips of 5 s and 20 s from one file add 0.5 and 1.0, giving 1.5; the sum itself has no
// upper limit.
QHash<QString, double> continuityByFile(const QList<LocalAnalysisTimelineClip>& clips,
                                        const LocalVisionModelConfig& config)
{
    QHash<QString, double> continuity;
    // The floor of 1 keeps a zero or negative setting from breaking the division.
    const double normalization = std::max(config.continuityNormalizationSeconds, 1.0);
    for (const auto& clip : clips)
        continuity[clip.mediaFileURL] += std::clamp(clip.durationSeconds / normalization, 0.1, 1.0);
    return continuity;
}

} // namespace

// The score is a weighted sum of timeline continuity, a visual and audio composite, and a bonus
// for short media. Files are matched to timeline clips by the exact URL text, and one without a
// match gets a continuity of 0.
QList<DraftCandidate> rankedDraftCandidates(const LocalAnalysisSnapshot& analysis, const LocalVisionModelConfig& config)
{
    const QHash<QString, double> continuity = continuityByFile(analysis.timelineClips, config);
    const double window = std::max(config.paceWindowSeconds, 1.0);
    QList<DraftCandidate> candidates;
    candidates.reserve(analysis.mediaItems.size());
    for (const auto& media : analysis.mediaItems) {
        const auto& visual = media.visualSignals;
        // The low-energy ratio is inverted, so livelier audio raises the composite.
        const double composite = ((config.visualWeightShotChange * visual.shotChangeScore
                                   + config.visualWeightActivity * visual.activityScore)
                                  + config.visualWeightConfidence * visual.confidenceScore)
            + config.visualWeightEnergy * (1.0 - media.audioEnergyProfile.lowEnergyRatio);
        const double used = std::min(window, media.durationSeconds);
        // With a window of 10 s, a 4 s item gets 0.6 and anything of 10 s or longer gets 0.
        const double pace = std::min(std::max((window - used) / window, 0.0), 1.0);
        const double score = (config.scoreWeightContinuity * continuity.value(media.fileURL, 0.0)
                              + config.scoreWeightVisualComposite * composite)
            + config.scoreWeightPaceBonus * pace;
        // The maximum is applied last and so wins if the two limits conflict. With a factor of 0.5
        // and limits of 2 and 6, media of 3, 8 and 20 s give 2, 4 and 6 s.
        const double suggested = std::min(
            config.suggestedDurationMaximumSeconds,
            std::max(config.suggestedDurationMinimumSeconds, config.suggestedDurationFactor * media.durationSeconds));
        candidates.append({media, score, suggested});
    }
    // Highest score first, then the lower-cased name, then the URL. Items equal in all three keep
    // their input order.
    std::stable_sort(candidates.begin(), candidates.end(), [](const DraftCandidate& a, const DraftCandidate& b) {
        // Scores are compared exactly; a tolerance would make the ordering inconsistent, which the
        // sort does not allow.
        if (a.score != b.score)
            return a.score > b.score;
        const QString nameA = a.media.fileName.toLower();
        const QString nameB = b.media.fileName.toLower();
        if (nameA != nameB)
            return codePointLess(nameA, nameB);
        return codePointLess(a.media.fileURL, b.media.fileURL);
    });
    return candidates;
}

QList<LocalVisionDraftRanking> rankMediaForDraft(const LocalAnalysisSnapshot& analysis,
                                                 const LocalVisionModelConfig& config)
{
    QList<LocalVisionDraftRanking> rankings;
    for (const auto& candidate : rankedDraftCandidates(analysis, config))
        rankings.append({candidate.media.fileURL, candidate.media.fileName, candidate.score});
    return rankings;
}

LocalAIDraftSnapshot draft(const LocalAnalysisSnapshot& analysis)
{
    return draftWithConfig(analysis, loadModelConfig(), QDateTime::currentDateTimeUtc());
}

LocalAIDraftSnapshot draftWithConfig(const LocalAnalysisSnapshot& analysis, const LocalVisionModelConfig& config,
                                     const QDateTime& now)
{
    const QList<DraftCandidate> candidates = rankedDraftCandidates(analysis, config);
    // At least one clip is asked for, but never more than there are candidates: a setting of 0
    // gives one clip, and an empty analysis gives none.
    const qsizetype count = std::min<qsizetype>(std::max<qint64>(config.draftClipCount, 1), candidates.size());
    QList<LocalAIDraftClip> clips;
    clips.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const auto& candidate = candidates[i];
        const auto& media = candidate.media;
        LocalAIDraftClip clip;
        // The clip takes over the media item's id, so pacing suggestions that name a clip carry
        // that same id.
        clip.id = media.id;
        clip.mediaFileURL = media.fileURL;
        clip.mediaName = media.fileName;
        clip.sourceStart = 0;
        // A clip cannot outlast its media, yet keeps at least 0.1 s: a suggested 2 s on a 1.2 s
        // file ends at 1.2, and a file of length 0 ends at 0.1.
        clip.sourceEnd = std::max(std::min(candidate.suggestedDuration, media.durationSeconds), 0.1);
        clip.laneHint = QStringLiteral("videoLane1");
        clip.rationale = QStringLiteral("Local vision score ") + twoDecimals(candidate.score)
            + QStringLiteral(" from shot-change ") + twoDecimals(media.visualSignals.shotChangeScore)
            + QStringLiteral(", activity ") + twoDecimals(media.visualSignals.activityScore)
            + QStringLiteral(", confidence ") + twoDecimals(media.visualSignals.confidenceScore) + QStringLiteral(".");
        clip.draftScore = candidate.score;
        clips.append(clip);
    }

    LocalAIDraftSnapshot result;
    result.schemaVersion = QStringLiteral("phase2-ai-draft-v2");
    result.generatedAtISO8601 = IsoDate::toString(now, IsoDate::Form::milliseconds);
    result.basedOnAnalysisGeneratedAtISO8601 = analysis.generatedAtISO8601;
    result.strategy = QStringLiteral("phase2-vision-v2");
    // The model's schema version is appended to the engine version, so a draft shows which
    // configuration schema shaped it.
    result.generationProvenance = {analysis.engine.engineID,
                                   analysis.engine.engineVersion + QStringLiteral("+model:") + config.schemaVersion,
                                   analysis.engine.sourcePolicy, QStringLiteral("deterministic-v2")};
    result.summary.note = analysis.timelineClips.isEmpty()
        ? QStringLiteral("Built local vision draft from in-house signals and deterministic scoring.")
        : QStringLiteral("Refined local vision draft while preserving timeline continuity priorities.");
    result.summary.recommendationCount = clips.size();
    result.summary.targetPacingSeconds = 3.0;
    result.pacingSuggestions = buildPacingSuggestions(analysis, clips, config);
    result.recommendedTimeline = clips;
    result.blendStrategy = QStringLiteral("in_house_only");
    return result;
}

// Checks the length of each drafted clip first, then the audio of all analysed media, including
// items the draft left out. The list returned is never empty.
QList<LocalPacingSuggestion> buildPacingSuggestions(const LocalAnalysisSnapshot& analysis,
                                                    const QList<LocalAIDraftClip>& draftTimeline,
                                                    const LocalVisionModelConfig& config)
{
    QList<LocalPacingSuggestion> suggestions;
    for (const auto& clip : draftTimeline) {
        const double length = std::max(clip.sourceEnd - clip.sourceStart, 0.0);
        // Both length tests are strict, so a clip exactly at a threshold draws no suggestion.
        if (length > config.longClipSuggestionThresholdSeconds) {
            suggestions.append({QStringLiteral("pace-split-") + uuidString(clip.id),
                                clip.mediaName + QStringLiteral(": Consider splitting this ") + wholeSeconds(length)
                                    + QStringLiteral("s segment for stronger pacing."),
                                QStringLiteral("medium"), clip.id, std::nullopt, clip.mediaName});
        }
        if (length < config.shortClipSuggestionThresholdSeconds) {
            suggestions.append(
                {QStringLiteral("pace-short-") + uuidString(clip.id),
                 clip.mediaName
                     + QStringLiteral(": Very short segment detected; verify this quick cut is intentional."),
                 QStringLiteral("low"), clip.id, std::nullopt, clip.mediaName});
        }
    }

    QList<LocalAnalysisMediaItem> quiet;
    // Items without audio are left out whatever their ratio says.
    for (const auto& media : analysis.mediaItems)
        if (media.hasAudio && media.audioEnergyProfile.lowEnergyRatio >= config.quietSuggestionLowEnergyThreshold)
            quiet.append(media);
    // The quietest items come first, so the limit below drops the least quiet ones; equal ratios
    // are ordered by file name.
    std::stable_sort(quiet.begin(), quiet.end(), [](const LocalAnalysisMediaItem& a, const LocalAnalysisMediaItem& b) {
        if (a.audioEnergyProfile.lowEnergyRatio != b.audioEnergyProfile.lowEnergyRatio)
            return a.audioEnergyProfile.lowEnergyRatio > b.audioEnergyProfile.lowEnergyRatio;
        return codePointLess(a.fileName, b.fileName);
    });
    // A limit of 0 or less turns these suggestions off.
    const qsizetype quietCount = std::min<qsizetype>(std::max<qint64>(config.quietSuggestionMaxItems, 0), quiet.size());
    for (qsizetype i = 0; i < quietCount; ++i) {
        const auto& media = quiet[i];
        suggestions.append(
            {QStringLiteral("audio-quiet-") + uuidString(media.id),
             media.fileName
                 + QStringLiteral(": Audio remains low-energy across most samples; consider voice lift or captions."),
             QStringLiteral("high"), std::nullopt, media.id, media.fileName});
    }

    // Reached only when no rule above matched, so this entry never stands beside a real
    // suggestion.
    if (suggestions.isEmpty())
        suggestions.append({QStringLiteral("pace-balanced"),
                            QStringLiteral("Pacing and energy look balanced in this local in-house vision draft."),
                            QStringLiteral("low"), std::nullopt, std::nullopt, std::nullopt});
    return suggestions;
}

} // namespace oryn::LocalAIPipeline
