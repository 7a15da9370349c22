#pragma once

#include <QString>

namespace oryn {

/// One finished render of a timeline range in the render cache: the movie, and
/// the range of the timeline it shows, [startFrame, endFrame) at the timeline's
/// rate, while the range's content still digests to `key`.
struct RenderCacheSegment {
    QString key;
    QString moviePath;
    QString timelineId;
    qint64 startFrame = 0;
    qint64 endFrame = 0;

    bool operator==(const RenderCacheSegment&) const = default;
};

} // namespace oryn
