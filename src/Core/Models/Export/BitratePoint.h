#pragma once

#include <QUuid>

namespace oryn {

/// One second of a clip's bit-rate history: its start, the kilobits its video
/// packets hold, whether a key frame lies in it, and its quality score (0…1).
struct BitratePoint {
    QUuid id;
    double timeSeconds = 0;
    double kbps = 0;
    bool isKeyframe = false;
    double qualityScore = 0;
    bool operator==(const BitratePoint&) const = default;
};

} // namespace oryn
