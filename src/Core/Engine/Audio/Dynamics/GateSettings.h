#pragma once

#include "Core/Engine/Audio/Dynamics/GateMode.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

namespace oryn {

/// A noise gate, expander or ducker as stored on a clip's "audio_gate" effect.
///
/// JSON: all ten keys in field order, the mode as its raw text; reading needs
/// every key with a value of its type and an exact mode text. The record keeps any
/// value it is given; the processor clamps.
struct GateSettings {
    GateMode mode = GateMode::gate;
    double thresholdDB = -40.0;
    double rangeDB = -80.0; ///< the attenuation when closed (0 = none)
    double attackMs = 1.0;
    double holdMs = 50.0;
    double releaseMs = 150.0;
    double ratio = 4.0; ///< expander only
    double hysteresis = 3.0; ///< dB below the threshold before the gate closes
    double lookAheadMs = 0.0;
    bool enabled = true;

    bool operator==(const GateSettings&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("mode", &GateSettings::mode),
                          field("thresholdDB", &GateSettings::thresholdDB),
                          field("rangeDB", &GateSettings::rangeDB),
                          field("attackMs", &GateSettings::attackMs),
                          field("holdMs", &GateSettings::holdMs),
                          field("releaseMs", &GateSettings::releaseMs),
                          field("ratio", &GateSettings::ratio),
                          field("hysteresis", &GateSettings::hysteresis),
                          field("lookAheadMs", &GateSettings::lookAheadMs),
                          field("enabled", &GateSettings::enabled)};
    }

    /// The same settings with every number finite and in the range the processor
    /// runs (threshold -100 … 0 dB, range -100 … 0 dB, attack 0.01 … 1,000 ms,
    /// hold 0 … 5,000 ms, release 1 … 10,000 ms, ratio 1 … 100, hysteresis
    /// 0 … 24 dB, look-ahead 0 … 20 ms); NaN takes the field's initial value.
    GateSettings clamped() const;
};

Json toJson(const GateSettings& settings);
JsonStatus fromJson(const Json& j, GateSettings& out);

} // namespace oryn
