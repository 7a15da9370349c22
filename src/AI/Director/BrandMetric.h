#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QMap>
#include <QString>

#include <array>

namespace oryn {

struct ChannelStyleProfile;

/// One measure of a creator's brand; the raw value is its name and id.
enum class BrandMetric {
    pacing,
    cutLength,
    colorWarmth,
    saturation,
    contrast,
    loudness,
    musicPresence,
    silenceRatio,
    brollFreq,
    subjectDensity
};

template <>
struct EnumTraits<BrandMetric> {
    using M = BrandMetric;
    static constexpr std::array<EnumCase<M>, 10> cases{{
        {M::pacing, "Pacing"},
        {M::cutLength, "Cut Length"},
        {M::colorWarmth, "Color Warmth"},
        {M::saturation, "Saturation"},
        {M::contrast, "Contrast"},
        {M::loudness, "Loudness"},
        {M::musicPresence, "Music Presence"},
        {M::silenceRatio, "Silence Ratio"},
        {M::brollFreq, "B-Roll Frequency"},
        {M::subjectDensity, "Subject Density"},
    }};
};

/// The measured value of each metric that could be measured.
using BrandMetricValues = QMap<BrandMetric, double>;

namespace BrandMetrics {

/// The system symbol shown for the metric.
QString icon(BrandMetric metric);

/// The channel's usual value of the metric, as the profile stores it.
double channelValue(BrandMetric metric, const ChannelStyleProfile& profile);

/// How far an edit may normally stray from the channel on this metric: one
/// standard deviation, the larger of a fixed amount and a share of the channel's
/// value (see the table in the source).
double spread(BrandMetric metric, double channelValue);

/// The mean HSV saturation of an ungraded picture: the saturation metric counts
/// percent above it, the unit of the profile's saturation boost.
inline constexpr double kNeutralSaturation = 0.35;

} // namespace BrandMetrics

} // namespace oryn
