#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// How far a shot match moves a clip toward its reference. The raw values are the
/// panel's labels.
enum class MatchStrength { subtle, moderate, strong, exact };

template <>
struct EnumTraits<MatchStrength> {
    static constexpr std::array<EnumCase<MatchStrength>, 4> cases{{
        {MatchStrength::subtle, "Subtle"},
        {MatchStrength::moderate, "Moderate"},
        {MatchStrength::strong, "Strong"},
        {MatchStrength::exact, "Exact"},
    }};
};

/// The share of the way from the clip's measurements to the reference's.
constexpr double matchFraction(MatchStrength strength)
{
    switch (strength) {
    case MatchStrength::subtle: return 0.25;
    case MatchStrength::moderate: return 0.5;
    case MatchStrength::strong: return 0.75;
    case MatchStrength::exact: return 1.0;
    }
    return 0.5;
}

} // namespace oryn
