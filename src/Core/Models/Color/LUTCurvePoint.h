#pragma once

#include "Platform/Foundation/RecordField.h"

#include <QString>

namespace oryn {

/// One point of a LUT creator curve; JSON {"id", "input", "output"}, all required.
struct LUTCurvePoint {
    QString id;
    double input = 0;
    double output = 0;

    bool operator==(const LUTCurvePoint&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("id", &LUTCurvePoint::id), field("input", &LUTCurvePoint::input),
                          field("output", &LUTCurvePoint::output)};
    }
};

} // namespace oryn
