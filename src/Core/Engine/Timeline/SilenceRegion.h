#pragma once

#include <QString>

namespace oryn {

/// A stretch of near-silence on a timeline, in timeline frames, with its level.
struct SilenceRegion {
    QString id;
    qint64 startFrame = 0;
    qint64 endFrame = 0;
    double rmsDB = 0;

    bool operator==(const SilenceRegion&) const = default;
};

} // namespace oryn
