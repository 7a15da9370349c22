#include "AI/Director/BrandMetric.h"

#include "Core/CreatorStyle/ChannelStyleProfile.h"

#include <algorithm>
#include <cmath>

namespace oryn::BrandMetrics {

namespace {

using M = BrandMetric;

/// One standard deviation of a metric: the larger of `absolute` and `relative` ×
/// |channel value|. What the numbers say, in the metric's own unit:
struct MetricSpread {
    double absolute;
    double relative;
};

MetricSpread spreadOf(BrandMetric metric)
{
    switch (metric) {
    case M::pacing: // pacing factor (shots per minute ÷ 12): a fifth of the normal pace
        return {0.2, 0};
    case M::cutLength: // seconds: a second, or a quarter of the channel's length
        return {1.0, 0.25};
    case M::colorWarmth: // -1 cool … +1 warm
        return {0.15, 0};
    case M::saturation: // percent above a neutral picture's mean HSV saturation
        return {5, 0};
    case M::contrast: // luma spread, 0 … 1
        return {0.08, 0};
    case M::loudness: // LUFS against the channel's target in dB
        return {1.5, 0};
    case M::musicPresence: // share of the running time under music
        return {0.15, 0};
    case M::silenceRatio: // share of the running time in silence
        return {0.05, 0};
    case M::brollFreq: // connected video clips per minute: one, or a quarter of the channel's rate
        return {1.0, 0.25};
    case M::subjectDensity: // share of the frame the subjects fill
        return {0.12, 0};
    }
    return {1, 0};
}

} // namespace

QString icon(BrandMetric metric)
{
    switch (metric) {
    case M::pacing: return QStringLiteral("gauge.with.dots.needle.67percent");
    case M::cutLength: return QStringLiteral("scissors");
    case M::colorWarmth: return QStringLiteral("thermometer.medium");
    case M::saturation: return QStringLiteral("paintpalette");
    case M::contrast: return QStringLiteral("circle.lefthalf.filled");
    case M::loudness: return QStringLiteral("speaker.wave.3");
    case M::musicPresence: return QStringLiteral("music.note.list");
    case M::silenceRatio: return QStringLiteral("waveform.badge.minus");
    case M::brollFreq: return QStringLiteral("photo.on.rectangle.angled");
    case M::subjectDensity: return QStringLiteral("person.crop.rectangle");
    }
    return {};
}

double channelValue(BrandMetric metric, const ChannelStyleProfile& p)
{
    switch (metric) {
    case M::pacing: return p.pacingMultiplier;
    case M::cutLength: return p.avgCutLengthSecs;
    case M::colorWarmth: return p.colorWarmth;
    case M::saturation: return p.saturationBoost;
    case M::contrast: return p.contrastLevel;
    case M::loudness: return p.loudnessTargetDB;
    case M::musicPresence: return p.musicPresence;
    case M::silenceRatio: return p.silenceRatio;
    case M::brollFreq: return p.bRollFrequency;
    case M::subjectDensity: return p.subjectDensityTarget;
    }
    return 0;
}

double spread(BrandMetric metric, double channel)
{
    const MetricSpread s = spreadOf(metric);
    const double relative = std::isfinite(channel) ? s.relative * std::abs(channel) : 0.0;
    return std::max(s.absolute, relative);
}

} // namespace oryn::BrandMetrics
