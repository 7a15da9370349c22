#pragma once

#include "Platform/Foundation/RecordField.h"

#include <QString>

namespace oryn {

/// One point of a secondary correction's hue-versus-saturation curve.
struct HueSatCurvePoint {
    QString id;
    double x = 0;
    double y = 0.5;

    bool operator==(const HueSatCurvePoint&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("id", &HueSatCurvePoint::id), field("x", &HueSatCurvePoint::x),
                          field("y", &HueSatCurvePoint::y)};
    }
};

} // namespace oryn
