#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

namespace oryn {

enum class ExposureFlag { underExposed, normal, overExposed };

template <>
struct EnumTraits<ExposureFlag> {
    static constexpr std::array<EnumCase<ExposureFlag>, 3> cases{{
        {ExposureFlag::underExposed, "underExposed"},
        {ExposureFlag::normal, "normal"},
        {ExposureFlag::overExposed, "overExposed"},
    }};
};

/// One clip's measured quality; `id` is the clip id. Sharpness and stability run from 0 to 1.
struct ClipQualityReport {
    QString id;
    ExposureFlag exposure = ExposureFlag::normal;
    double sharpness = 0;
    double stability = 0;

    bool operator==(const ClipQualityReport&) const = default;
};

} // namespace oryn
