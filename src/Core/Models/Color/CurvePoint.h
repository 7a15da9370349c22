#pragma once

#include <QUuid>

namespace oryn {

/// One point of a colour curve. The id is the point's identity in the curves
/// editor only; the curve commands store `x` and `y` alone.
struct CurvePoint {
    QUuid id = QUuid::createUuid();
    double x = 0;
    double y = 0;

    bool operator==(const CurvePoint&) const = default;
};

} // namespace oryn
