#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

namespace oryn {

/// The countdown leader put before the first clip of a timeline.
struct CountdownLeaderSettings {
    enum class LeaderStyle { classic, minimal, digital };

    bool enabled = false;
    /// Length of the leader; the panel offers 2 to 60.
    qint64 durationSeconds = 10;
    LeaderStyle style = LeaderStyle::classic;

    bool operator==(const CountdownLeaderSettings&) const = default;
};

template <>
struct EnumTraits<CountdownLeaderSettings::LeaderStyle> {
    static constexpr std::array<EnumCase<CountdownLeaderSettings::LeaderStyle>, 3> cases{{
        {CountdownLeaderSettings::LeaderStyle::classic, "Classic Academy"},
        {CountdownLeaderSettings::LeaderStyle::minimal, "Minimal Countdown"},
        {CountdownLeaderSettings::LeaderStyle::digital, "Digital Display"},
    }};
};

Json toJson(const CountdownLeaderSettings& settings);
/// Every key is required; a wrong type or an unknown style fails the read.
JsonStatus fromJson(const Json& j, CountdownLeaderSettings& out);

} // namespace oryn
