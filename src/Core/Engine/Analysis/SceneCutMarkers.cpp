/*
 * Carries detected cuts from a media file to the timeline in two steps. The first converts file
 * frames to the timeline's rate and keeps those inside the clip's used source range; the second
 * shifts them to the clip's place and appends the markers. The second step does no range check of
 * its own, so it depends on cuts already filtered for the same clip.
 */
#include "Core/Engine/Analysis/SceneCutMarkers.h"

#include "Core/Engine/Analysis/SceneDetectionResult.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace oryn::SceneCutMarkers {

namespace {

/// The theme's blue, the colour of scene-cut markers.
constexpr auto kBlue = u"#6ba0e0";

QString percentOf(double confidence)
{
    // Truncation keeps the figure from overstating the confidence: 0.876 gives 87, not 88.
    const double hundredfold = std::clamp(confidence, 0.0, 1.0) * 100.0;
    return QString::number(qint64(std::trunc(hundredfold)));
}

} // namespace

QList<Cut> usedCuts(const SceneDetectionResult& result, double fileFrameRate, const Clip& clip,
                    double timelineFrameRate)
{
    // Equal or unknown rates skip the conversion, so the frame numbers pass through exactly.
    // Otherwise frame 100 at 25 fps becomes 120 at 30 fps.
    const bool sameRate = fileFrameRate <= 0 || timelineFrameRate <= 0 || fileFrameRate == timelineFrameRate;
    QList<Cut> cuts;
    const qsizetype pairs = std::min(result.cutFrames.size(), result.cutScores.size());
    for (qsizetype i = 0; i < pairs; ++i) {
        const qint64 frame = sameRate
            ? result.cutFrames[i]
            : qint64(std::llround(double(result.cutFrames[i]) / fileFrameRate * timelineFrameRate));
        if (frame >= clip.sourceInFrame && frame < clip.sourceOutFrame)
            cuts.append({frame, result.cutScores[i]});
    }
    return cuts;
}

Marking addMarkers(Timeline& timeline, const Clip& clip, const QList<Cut>& cuts, const std::function<QString()>& newID)
{
    // Filled before the loop and not extended in it, so only markers present on entry block a cut.
    // Adding the same cuts a second time therefore adds nothing.
    QSet<qint64> taken;
    for (const Marker& marker : timeline.markers)
        taken.insert(marker.frame);
    Marking marking;
    for (const Cut& cut : cuts) {
        // With source in 100 and the clip starting at 500, a cut at source frame 120 lands on
        // timeline frame 520.
        const qint64 frame = cut.sourceFrame - clip.sourceInFrame + clip.timelineStartFrame;
        if (taken.contains(frame))
            continue;
        const QString percent = percentOf(cut.confidence);
        Marker marker;
        marker.id = newID();
        marker.frame = frame;
        marker.targetClipId = clip.id;
        marker.name = QStringLiteral("Scene Cut (%1%)").arg(percent);
        marker.color = QString::fromUtf16(kBlue);
        marker.note = QStringLiteral("Auto-detected scene cut at source frame %1. Confidence: %2%.")
                          .arg(cut.sourceFrame)
                          .arg(percent);
        marker.kind = MarkerKind::standard;
        timeline.markers.append(marker);
        marking.addedMarkerIDs.append(marker.id);
    }
    return marking;
}

} // namespace oryn::SceneCutMarkers
