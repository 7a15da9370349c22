#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace oryn {

struct Clip;
struct SceneDetectionResult;
struct Timeline;

/// Turns the hard cuts found in a clip's media file into markers on the timeline.
namespace SceneCutMarkers {

struct Cut {
    qint64 sourceFrame = 0; ///< in the clip's source frames (the timeline's rate)
    double confidence = 0; ///< 0…1

    bool operator==(const Cut&) const = default;
};

/// The cuts of `result` (file frames at `fileFrameRate`) that lie in the part of
/// the source the clip uses, sourceInFrame ≤ c < sourceOutFrame, moved to the
/// timeline's rate `timelineFrameRate` (rates ≤ 0 count as equal to the other).
/// Cuts and scores are paired by position; the shorter list decides.
QList<Cut> usedCuts(const SceneDetectionResult& result, double fileFrameRate, const Clip& clip,
                    double timelineFrameRate);

struct Marking {
    QList<QString> addedMarkerIDs;
};

/// Appends to `timeline` one blue marker per cut at clip start + cut − source in,
/// named "Scene Cut (p%)" (p the confidence in whole percent, truncated), attached
/// to the clip, skipping frames that held a marker before. `newID` names each.
Marking addMarkers(Timeline& timeline, const Clip& clip, const QList<Cut>& cuts, const std::function<QString()>& newID);

} // namespace SceneCutMarkers

} // namespace oryn
