#include "Core/Store/Organization/ClipQualityRow.h"

#include "Core/Engine/Analysis/ShotAtFrame.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/Organization/QualityScoreBand.h"

namespace oryn {

QList<Clip> ClipQualityRow::listedClips(const Timeline& timeline)
{
    QList<Clip> clips;
    for (const Clip& clip : timeline.primaryStoryline)
        if (!ClipKind::isGap(clip.type) && clip.assetId)
            clips.append(clip);
    return clips;
}

QList<ClipQualityRow> ClipQualityRow::rows(const Timeline& timeline, const PerceptionGraph& graph,
                                           const QMap<QString, ClipQualityReport>& reports)
{
    QList<ClipQualityRow> list;
    const ShotsOverlapping shots(graph.shots);
    for (const Clip& clip : listedClips(timeline)) {
        ClipQualityRow row;
        row.clip = clip;
        if (const PerceptionShot* shot =
                shots.first(clip.timelineStartFrame, clip.timelineStartFrame + clip.durationFrames))
            row.confidence = shot->confidence;
        row.colourValue = row.confidence * graph.quality.colorScore;
        row.audioValue = row.confidence * graph.quality.audioScore;
        row.score = (row.colourValue + row.audioValue) * 0.5;
        if (const auto it = reports.constFind(clip.id); it != reports.constEnd())
            row.report = *it;
        list.append(row);
    }
    return list;
}

QString ClipQualityRow::reportToolTip(const ClipQualityReport& report)
{
    return QStringLiteral("%1 \u00B7 Sharpness %2% \u00B7 Stability %3%")
        .arg(rawValue(report.exposure), QualityScoreBand::percent(report.sharpness),
             QualityScoreBand::percent(report.stability));
}

QString ClipQualityRow::emptyMessage(bool hasGraph, const std::optional<Timeline>& timeline)
{
    if (!hasGraph)
        return QStringLiteral("Run Analyze Project for per-clip scores.");
    if (!timeline)
        return QStringLiteral("No clips to analyze.");
    if (listedClips(*timeline).isEmpty())
        return QStringLiteral("No media clips on timeline.");
    return {};
}

} // namespace oryn
