#pragma once

#include <QString>

namespace oryn {

/// An empty stretch of the primary storyline as the gap filler lists it, in
/// timeline frames; `willFill` is the row's tick.
struct TimelineGap {
    QString id;
    qint64 startFrame = 0;
    qint64 durationFrames = 0;
    QString afterClipName;
    QString beforeClipName;
    bool willFill = true;
    qint64 frameRate = 30;

    bool operator==(const TimelineGap&) const = default;
};

} // namespace oryn
