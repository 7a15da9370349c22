#pragma once

#include "Platform/Dsp/DynamicsStage.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <optional>

namespace oryn {

/// The dynamics of one clip: a compressor, an output limiter and a gate, stored as
/// the parameters of the clip's "compressor" effect.
///
/// `enabled` switches the whole stage; within it the compressor, the limiter and
/// the gate each have their own switch. A record without `enableCompressor` (one
/// written before the compressor could be switched apart) compresses.
///
/// JSON: the keys in field order; reading needs every key but the optional
/// `enableCompressor` with a value of its type. The record keeps any value it is
/// given; the processor and the curve clamp (a ratio below 1 acts as 1, NaN falls
/// back to the default).
struct CompressorSettings {
    bool enabled = false;
    double threshold = -24.0; ///< dB
    double ratio = 4.0; ///< n:1
    double attack = 5.0; ///< ms
    double release = 80.0; ///< ms
    double makeupGain = 0.0; ///< dB
    double kneeWidth = 6.0; ///< dB, the whole width of the knee
    bool enableLimiter = false;
    double limiterCeiling = -1.0; ///< dB
    bool enableGate = false;
    double gateThreshold = -50.0; ///< dB
    double gateRange = -60.0; ///< dB
    std::optional<bool> enableCompressor; ///< none: on

    /// The compressor (and its make-up gain) runs while the stage is on.
    bool compresses() const { return enableCompressor.value_or(true); }

    bool operator==(const CompressorSettings&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("enabled", &CompressorSettings::enabled),
                          field("threshold", &CompressorSettings::threshold),
                          field("ratio", &CompressorSettings::ratio),
                          field("attack", &CompressorSettings::attack),
                          field("release", &CompressorSettings::release),
                          field("makeupGain", &CompressorSettings::makeupGain),
                          field("kneeWidth", &CompressorSettings::kneeWidth),
                          field("enableLimiter", &CompressorSettings::enableLimiter),
                          field("limiterCeiling", &CompressorSettings::limiterCeiling),
                          field("enableGate", &CompressorSettings::enableGate),
                          field("gateThreshold", &CompressorSettings::gateThreshold),
                          field("gateRange", &CompressorSettings::gateRange),
                          field("enableCompressor", &CompressorSettings::enableCompressor)};
    }

    /// The compressor part as the dynamics stage runs it, every value clamped to
    /// the stage's ranges (peak detector, linked channels).
    DynamicsStage::Settings stageSettings() const;

    /// The static curve: the output level in dB for a steady input level in dB.
    /// The knee is the standard quadratic one (continuous in value and slope at
    /// both edges), then the make-up gain (both only while it compresses), then the
    /// ceiling when the limiter is on.
    double transferFunction(double inputDB) const;
};

Json toJson(const CompressorSettings& settings);
JsonStatus fromJson(const Json& j, CompressorSettings& out);

} // namespace oryn
