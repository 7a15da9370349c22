#pragma once

#include "Core/Store/AIVision/RemovalTargetType.h"

#include <QRectF>
#include <QString>

namespace oryn {

/// One region the object remover found in a clip's frame.
struct RemovalTarget {
    QString id;
    RemovalTargetType type = RemovalTargetType::object;
    /// The part of the clip covered, as fractions 0…1 (detection gives the whole clip).
    double frameRangeLower = 0.0;
    double frameRangeUpper = 1.0;
    double detectionConfidence = 0;
    QString regionDescription;
    bool isApproved = true;
    /// Where the region lies in the frame, normalised (0…1, origin top left): what
    /// a renderer of the removal needs.
    QRectF box;

    bool operator==(const RemovalTarget&) const = default;
};

} // namespace oryn
