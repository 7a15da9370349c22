#pragma once

#include <QRectF>
#include <QtGlobal>

namespace oryn {

/// One position of a tracked path: the frame, the rectangle normalised to the
/// picture (origin top-left, y down; x and width are fractions of the width, y and
/// height of the height) and how sure the tracker is, 0 to 1.
struct TrackPoint {
    qint64 frame = 0;
    QRectF box;
    float confidence = 0;

    bool operator==(const TrackPoint&) const = default;
};

} // namespace oryn
