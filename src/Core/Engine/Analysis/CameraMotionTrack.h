#pragma once

#include "Platform/Vision/CameraTransform.h"

#include <QList>
#include <QSize>

#include <cmath>

namespace oryn {

/// What a stabilisation pass measured over the part of a file a clip shows: the
/// camera's motion from each frame to the next (the first frame's is zero), in
/// pixels of the pictures it measured, one per frame of the file from `startSeconds`.
struct CameraMotionTrack {
    QSize size;
    double startSeconds = 0;
    double frameRate = 30;
    QList<CameraTransform> motions;

    bool operator==(const CameraMotionTrack&) const = default;

    /// The index of the file's frame shown at `sourceSeconds`, clamped into the track.
    qsizetype indexAt(double sourceSeconds) const
    {
        if (motions.isEmpty() || !std::isfinite(sourceSeconds))
            return 0;
        const double at = std::floor((sourceSeconds - startSeconds) * frameRate + 0.5);
        if (!(at > 0))
            return 0;
        return at >= double(motions.size()) ? motions.size() - 1 : qsizetype(at);
    }
};

} // namespace oryn
