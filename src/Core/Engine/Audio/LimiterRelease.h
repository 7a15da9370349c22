#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

#include <array>

namespace oryn {

/// The peak limiter's release: three fixed speeds, or `autoRelease`, which
/// follows the programme (fast after short peaks, slow under sustained limiting).
enum class LimiterRelease { fast, medium, slow, autoRelease };

template <>
struct EnumTraits<LimiterRelease> {
    static constexpr std::array<EnumCase<LimiterRelease>, 4> cases{{
        {LimiterRelease::fast, "fast"},
        {LimiterRelease::medium, "medium"},
        {LimiterRelease::slow, "slow"},
        {LimiterRelease::autoRelease, "auto"},
    }};
};

/// The text the release picker shows: the raw value with a capital first letter.
QString displayText(LimiterRelease release);

} // namespace oryn
