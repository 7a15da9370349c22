/*
 * Ranks the media items of an analysis with a fixed formula and derives trims and a draft from the
 * best of them. infer() first checks that a configured model file exists, then scores and sorts
 * the items, and lets the milestone decide how much to add: the ranking alone, trims as well, or
 * trims and a full draft. The trims and clips follow the ranking, so sorting must come first. The
 * run's metadata is filled in last, when the elapsed time is known.
 */
#include "AI/Learning/LocalOSSTeacherVision.h"

#include "Core/Models/LocalVision/LocalVisionRecordCodec.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace oryn::LocalOSSTeacherVision {

QString expandedPath(const QString& path)
{
    if (path == QLatin1String("~"))
        return QDir::homePath();
    // mid(1) drops the tilde but keeps the slash, so "~/models/a" becomes the home folder plus
    // "/models/a". A form such as "~name/x" is returned unchanged.
    if (path.startsWith(QLatin1String("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}

namespace {

// Returns a pointer into `analysis`, valid while its list is alive and unchanged. If two items
// share a URL, the first one is returned.
const LocalAnalysisMediaItem* itemFor(const LocalAnalysisSnapshot& analysis, const QString& url)
{
    for (const auto& item : analysis.mediaItems)
        if (item.fileURL == url)
            return &item;
    return nullptr;
}

} // namespace

std::expected<LocalOSSTeacherInferenceResult, LocalOSSTeacherError> infer(const LocalAnalysisSnapshot& analysis,
                                                                          const LocalVisionModelConfig& modelConfig,
                                                                          const LocalVisionRuntimeConfig& runtimeConfig)
{
    QElapsedTimer clock; // monotonic
    clock.start();

    // An empty path skips the check, so a run without a configured model file goes ahead.
    if (!runtimeConfig.teacherModelPath.isEmpty()) {
        const QString path = expandedPath(runtimeConfig.teacherModelPath);
        // Existence only: the file is never opened.
        if (!QFileInfo::exists(path))
            return std::unexpected(
                LocalOSSTeacherError{QStringLiteral("LocalOSSTeacherVision"), 11,
                                     QStringLiteral("Teacher model file not found at ") + path + QStringLiteral(".")});
    }

    QList<LocalVisionTeacherRankingItem> rankings;
    for (const auto& item : analysis.mediaItems) {
        // The weights add up to 1, so signals within 0...1 give a score within 0...1. Shot change
        // 0.5, activity 0.5, confidence 0.8 and low energy 0.2 give 0.15 + 0.15 + 0.2 + 0.12 =
        // 0.62. The parentheses fix the order of addition; another order could change the last
        // bits, which the sort compares.
        const double score = ((0.3 * item.shotChangeScore + 0.3 * item.activityScore) + 0.25 * item.confidenceScore)
            + 0.15 * (1.0 - item.lowEnergyRatio);
        rankings.append({item.fileURL, item.fileName, score});
    }
    std::stable_sort(rankings.begin(), rankings.end(),
                     [](const LocalVisionTeacherRankingItem& a, const LocalVisionTeacherRankingItem& b) {
                         // Best score first; equal scores fall back to the lower-cased name and
                         // then the URL, so the result does not depend on input order unless those
                         // match too.
                         if (a.score != b.score)
                             return a.score > b.score;
                         const QString nameA = a.mediaName.toLower();
                         const QString nameB = b.mediaName.toLower();
                         if (nameA != nameB)
                             return LocalVisionRecordCodec::codePointLess(nameA, nameB);
                         return LocalVisionRecordCodec::codePointLess(a.mediaFileURL, b.mediaFileURL);
                     });

    LocalOSSTeacherInferenceResult result;
    // At least one item is taken even if the configured count is zero or negative, but never more
    // than were ranked; an empty analysis gives 0 and the loops below do nothing.
    const qsizetype prefix = std::min<qsizetype>(std::max<qint64>(modelConfig.draftClipCount, 1), rankings.size());
    const auto milestone = runtimeConfig.activeMilestone;
    if (milestone != LocalVisionMilestone::m1Ranking) {
        QList<LocalVisionTeacherTrimSuggestion> trims;
        for (qsizetype i = 0; i < prefix; ++i) {
            const auto* item = itemFor(analysis, rankings[i].mediaFileURL);
            if (!item)
                continue;
            const double d = item->durationSeconds;
            // Half the duration, held between the configured minimum and maximum, and never past
            // the item's end. With limits of 2 and 4 seconds, a 10-second item gives 5, capped to
            // 4; a 1-second item is raised to 2, then cut back to 1.
            const double end =
                std::min(d,
                         std::max(std::min(std::max(modelConfig.suggestedDurationMinimumSeconds, 0.5 * d),
                                           modelConfig.suggestedDurationMaximumSeconds),
                                  0.1));
            trims.append({item->fileURL, 0.0, end, std::clamp(0.9 * item->confidenceScore + 0.1, 0.0, 1.0)});
        }
        result.outputs.trimSuggestions = trims;
    }
    if (milestone == LocalVisionMilestone::m3FullDraft) {
        QList<LocalVisionTeacherDraftClip> clips;
        for (qsizetype i = 0; i < prefix; ++i) {
            const auto* item = itemFor(analysis, rankings[i].mediaFileURL);
            if (!item)
                continue;
            const double d = item->durationSeconds;
            // Unlike the trim, this ignores the configured maximum: with a minimum of 2 seconds, a
            // 10-second item gets 5.
            const double end =
                std::max(std::min(std::max(modelConfig.suggestedDurationMinimumSeconds, 0.5 * d), d), 0.1);
            clips.append({item->fileURL, item->fileName, 0.0, end, QStringLiteral("videoLane1"),
                          std::clamp(rankings[i].score, 0.0, 1.0)});
        }
        result.outputs.fullDraft = clips;
    }

    // Averages the scores of up to six top-ranked items. With nothing ranked the summary stays 0,
    // and the test below avoids dividing by zero.
    const qsizetype summaryCount = std::min<qsizetype>(6, rankings.size());
    double summary = 0;
    for (qsizetype i = 0; i < summaryCount; ++i)
        summary += rankings[i].score;
    if (summaryCount > 0)
        summary /= double(summaryCount);
    result.outputs.rankings = rankings;

    const double elapsedMS = double(clock.nsecsElapsed()) / 1e6;
    result.metadata.teacherModelID = runtimeConfig.teacherModelID;
    result.metadata.teacherModelVersion = runtimeConfig.teacherModelVersion;
    result.metadata.teacherRuntime = QStringLiteral("local_oss_apple_silicon");
    // Rounded to whole milliseconds with a floor of 1, so a run of 0.2 ms reports 1 and not 0.
    result.metadata.latencyMS = std::max<qint64>(qint64(std::round(elapsedMS)), 1);
    result.metadata.confidenceSummary = summary;
    result.metadata.usedAsPrimary = runtimeConfig.runtimeMode == LocalVisionRuntimeMode::teacherPrimary;
    return result;
}

} // namespace oryn::LocalOSSTeacherVision
