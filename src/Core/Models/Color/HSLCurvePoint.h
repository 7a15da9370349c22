#pragma once

#include <QUuid>

namespace oryn {

/// One point of a hue and saturation curve. The id is the point's identity in
/// the editor only; the curve commands store `x` and `y` alone.
struct HSLCurvePoint {
    QUuid id = QUuid::createUuid();
    double x = 0;
    double y = 0;

    bool operator==(const HSLCurvePoint&) const = default;
};

} // namespace oryn
