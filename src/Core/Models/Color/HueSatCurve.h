#pragma once

#include "Platform/Foundation/RecordField.h"

#include "Core/Models/Color/HueSatCurvePoint.h"

#include <QList>

namespace oryn {

/// A secondary correction's hue-versus-saturation curve, points in stored order.
/// The default is flat at 0.5 through the fixed points "p0" and "p1".
struct HueSatCurve {
    QList<HueSatCurvePoint> points{{QStringLiteral("p0"), 0.0, 0.5}, {QStringLiteral("p1"), 1.0, 0.5}};

    bool operator==(const HueSatCurve&) const = default;

    static constexpr auto fields() { return std::tuple{field("points", &HueSatCurve::points)}; }
};

} // namespace oryn
