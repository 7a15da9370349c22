#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QString>

namespace oryn {

enum class ExposureFlag { underExposed, normal, overExposed };

template <>
struct EnumTraits<ExposureFlag> {
    static constexpr std::array<EnumCase<ExposureFlag>, 3> cases{{
        {ExposureFlag::underExposed, "Under-exposed"},
        {ExposureFlag::normal, "Normal"},
        {ExposureFlag::overExposed, "Over-exposed"},
    }};
};

/// One clip's measured quality; `id` is the clip id. Sharpness and stability run from
/// 0 to 1. JSON: "id", "exposure" (its raw value), "sharpness", "stability", all required.
struct ClipQualityReport {
    QString id;
    ExposureFlag exposure = ExposureFlag::normal;
    double sharpness = 0;
    double stability = 0;

    bool operator==(const ClipQualityReport&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("id", &ClipQualityReport::id), field("exposure", &ClipQualityReport::exposure),
                          field("sharpness", &ClipQualityReport::sharpness),
                          field("stability", &ClipQualityReport::stability)};
    }

    /// The mean of the exposure term (1 for a normal exposure, else 0.45), the
    /// sharpness and the stability.
    double score() const;
    /// The symbol that sums the report up: "checkmark.circle.fill" from a score of
    /// 0.75, "exclamationmark.circle.fill" from 0.45, else "xmark.circle.fill".
    QString badge() const;
};

Json toJson(const ClipQualityReport& report);
JsonStatus fromJson(const Json& j, ClipQualityReport& out);

} // namespace oryn
