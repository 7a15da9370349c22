#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <array>

namespace oryn {

/// A timelapse of one clip as the timelapse panel edits it and the "timelapse"
/// effect keeps it: the speed factor, the mode, deflicker, motion blur and
/// stabilisation, the output rate and ramps at both ends (seconds).
struct TimelapseSettings {
    enum class TimelapseMode { timelapse, hyperlapse, reverseTimelapse, freezeFrame };

    double speedMultiplier = 10.0;
    bool deflickerEnabled = true;
    double deflickerStrength = 0.7;
    bool motionBlurEnabled = false;
    double motionBlurAmount = 0.3;
    bool stabilizationEnabled = true;
    double outputFPS = 24.0;
    bool preserveAudio = false;
    double rampInSeconds = 0.0;
    double rampOutSeconds = 0.0;
    TimelapseMode mode = TimelapseMode::timelapse;

    bool operator==(const TimelapseSettings&) const = default;
};

template <>
struct EnumTraits<TimelapseSettings::TimelapseMode> {
    static constexpr std::array<EnumCase<TimelapseSettings::TimelapseMode>, 4> cases{{
        {TimelapseSettings::TimelapseMode::timelapse, "Timelapse"},
        {TimelapseSettings::TimelapseMode::hyperlapse, "Hyperlapse"},
        {TimelapseSettings::TimelapseMode::reverseTimelapse, "Reverse Timelapse"},
        {TimelapseSettings::TimelapseMode::freezeFrame, "Freeze + Speed"},
    }};
};

Json toJson(const TimelapseSettings& settings);
/// All eleven keys are required with their kinds; the mode must match exactly.
JsonStatus fromJson(const Json& j, TimelapseSettings& out);

} // namespace oryn
