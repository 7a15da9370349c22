#pragma once

#include "Core/Engine/Audio/LimiterMode.h"
#include "Core/Engine/Audio/LimiterRelease.h"
#include "Core/Engine/Audio/LimiterTuning.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

namespace oryn {

/// The settings of the master peak limiter.
///
/// JSON: all nine keys in field order, enumerations as their raw texts; reading
/// needs every key with a value of its type and known raw texts. The record keeps
/// any value it is given; `clamped` gives what the limiter runs.
struct PeakLimiterConfig {
    LimiterMode mode = LimiterMode::truePeak;
    double ceiling = -1.0; ///< dBFS
    double threshold = -6.0; ///< dBFS
    double lookaheadMs = 4.0;
    LimiterRelease releaseMode = LimiterRelease::autoRelease;
    double releaseMs = 250.0;
    bool linkChannels = true;
    qint64 overSampling = 4; ///< 1, 2, 4 or 8
    bool isEnabled = true;

    bool operator==(const PeakLimiterConfig&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("mode", &PeakLimiterConfig::mode),
                          field("ceiling", &PeakLimiterConfig::ceiling),
                          field("threshold", &PeakLimiterConfig::threshold),
                          field("lookaheadMs", &PeakLimiterConfig::lookaheadMs),
                          field("releaseMode", &PeakLimiterConfig::releaseMode),
                          field("releaseMs", &PeakLimiterConfig::releaseMs),
                          field("linkChannels", &PeakLimiterConfig::linkChannels),
                          field("overSampling", &PeakLimiterConfig::overSampling),
                          field("isEnabled", &PeakLimiterConfig::isEnabled)};
    }

    /// The same settings as the limiter runs them: ceiling -60 … 0 dBFS, threshold
    /// -60 … 0 dBFS, look-ahead 0 … 20 ms, release 1 … 10,000 ms, NaN to the
    /// defaults, and an oversampling factor other than 1, 2, 4 or 8 as 4.
    PeakLimiterConfig clamped() const;

    /// What the limiter runs at `sampleRate`. "True Peak" measures between the
    /// samples at `overSampling`; "Sample Peak" the samples; "Hard Clip" clips at
    /// the ceiling without delay; "Brick Wall" is the true-peak limiter with a
    /// last clip at the ceiling. "Auto" follows the programme; the three fixed
    /// speeds run `releaseMs`, which their picker presets (see `presetReleaseMs`).
    LimiterTuning tuningAt(int sampleRate) const;

    /// The release time a fixed speed starts from: 50, 250 and 1,000 ms.
    static double presetReleaseMs(LimiterRelease release);
};

Json toJson(const PeakLimiterConfig& config);
JsonStatus fromJson(const Json& j, PeakLimiterConfig& out);

} // namespace oryn
