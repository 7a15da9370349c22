#pragma once

#include "AI/Director/BrandMetric.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace oryn {

class JobContext;
struct MediaAsset;
struct PerceptionGraph;
struct Timeline;

/// The brand metrics of an edit. Graph and timeline measures are quick and pure;
/// the media measures read files and block: run them on a worker.
namespace BrandMeasurement {

/// Mean shot length, pacing (shots per minute ÷ 12), mean warmth and subject
/// density, and the share of shot time that is silent: no sound, or sound below
/// `silenceDB`. Nothing without shots.
BrandMetricValues fromGraph(const PerceptionGraph& graph, double fps, double silenceDB);

/// Connected video clips per minute of the timeline's extent, and the share of it
/// under clips whose audio role names music. Nothing for an empty timeline.
BrandMetricValues fromTimeline(const Timeline& timeline);

/// Where the media measures look at the edit.
struct BrandMediaPlan {
    /// Timeline seconds of the pictures to measure: the middle of each shot, at
    /// most kMaxFrames of them evenly spread over the shots.
    QList<double> frameSeconds;
};
inline constexpr qsizetype kMaxFrames = 200;
BrandMediaPlan planFor(const PerceptionGraph& graph, double fps);

struct BrandMediaMeasures {
    BrandMetricValues values;
    /// Names of media files that could not be opened, once each, in timeline order.
    QStringList skipped;
};

/// Loudness (the duration-weighted integrated loudness of the sounding clips, each
/// with its gain) and saturation and contrast of the planned pictures. A metric
/// with nothing to measure is left out. Stops early when the job is cancelled.
BrandMediaMeasures fromMedia(const Timeline& timeline, const QHash<QString, MediaAsset>& assets,
                             const BrandMediaPlan& plan, JobContext& job);

} // namespace BrandMeasurement

} // namespace oryn
