#pragma once

#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

/// The noise reduction record a clip's "noise_reduction" effect carries (the
/// band gate of BandGateProcessor hears it).
struct NoiseReductionSettings {
    bool enabled = false;
    QString mode = QStringLiteral("Auto");
    double threshold = -60.0; ///< dB
    double reduction = 12.0; ///< dB
    double sensitivity = 0.5;
    bool lowBandEnabled = true;
    bool midBandEnabled = true;
    bool highBandEnabled = true;
    double lowCutoff = 80.0; ///< Hz
    double highCutoff = 8000.0; ///< Hz
    bool bypassed = false;

    bool operator==(const NoiseReductionSettings&) const = default;
};

/// All eleven keys, named after the fields.
Json toJson(const NoiseReductionSettings& settings);
/// Strict: every key present with its type, or the record fails.
JsonStatus fromJson(const Json& j, NoiseReductionSettings& out);

} // namespace oryn
