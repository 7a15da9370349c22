#pragma once

#include <QString>

namespace oryn {

/// One caption of a caption lane as the lanes panel lists it: a caption clip of
/// the timeline, by its id, times in timeline frames.
struct CaptionEntry {
    QString id;
    qint64 laneID = 0; ///< the lane's layer index
    qint64 startFrame = 0;
    qint64 endFrame = 0;
    QString text;

    bool operator==(const CaptionEntry&) const = default;
};

} // namespace oryn
