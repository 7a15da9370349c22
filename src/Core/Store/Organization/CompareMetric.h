#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

namespace oryn {

/// The six measures the comparative analysis scores each entry on, 0 to 100,
/// higher is better; in the order of the panel's rows.
enum class CompareMetric { pacing, exposure, colorBalance, audioLevels, stability, sharpness };

template <>
struct EnumTraits<CompareMetric> {
    static constexpr std::array<EnumCase<CompareMetric>, 6> cases{{
        {CompareMetric::pacing, "pacing"},
        {CompareMetric::exposure, "exposure"},
        {CompareMetric::colorBalance, "colorBalance"},
        {CompareMetric::audioLevels, "audioLevels"},
        {CompareMetric::stability, "stability"},
        {CompareMetric::sharpness, "sharpness"},
    }};
};

/// "Pacing", "Exposure", "Color Balance", "Audio Levels", "Stability", "Sharpness".
QString compareMetricLabel(CompareMetric metric);
/// The metric's symbol name.
QString compareMetricSymbol(CompareMetric metric);

} // namespace oryn
