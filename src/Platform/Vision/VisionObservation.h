#pragma once

#include <QRectF>
#include <QString>

namespace oryn {

/// One thing a still-picture detector found: its box normalised to the picture
/// (0…1, origin top left), how sure the detector is (0…1) and, for text, the
/// string read there.
struct VisionObservation {
    QRectF box;
    double confidence = 0;
    QString text;

    bool operator==(const VisionObservation&) const = default;
};

} // namespace oryn
