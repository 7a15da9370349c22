#pragma once

#include <QHashFunctions>

namespace oryn {

/// A visible frame range; both ends are inclusive.
struct TimelineViewport {
    qint64 startFrame = 0;
    qint64 endFrame = 0;

    bool operator==(const TimelineViewport&) const = default;
};

inline size_t qHash(const TimelineViewport& viewport, size_t seed = 0)
{
    return qHashMulti(seed, viewport.startFrame, viewport.endFrame);
}

} // namespace oryn
