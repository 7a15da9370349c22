/*
 * Converts the limiter's stored settings into display labels, a bounded copy, runtime tuning and
 * JSON. Values are bounded when the tuning is built, not when JSON is read or written, so an
 * out-of-range setting survives a round trip. `tuningAt` starts from `clamped`, and its callers
 * need not clamp first. It does not read `isEnabled`, so the tuning alone cannot tell that the
 * limiter is off.
 */
#include "Core/Engine/Audio/PeakLimiterConfig.h"

#include "Platform/Foundation/RecordJson.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

// Infinities take the fallback too, not the nearer bound: a look-ahead of +infinity becomes 4 ms,
// while 50 becomes 20.
double clampFinite(double value, double low, double high, double fallback)
{
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

} // namespace

QString displayText(LimiterMode mode)
{
    switch (mode) {
    case LimiterMode::truePeak: return QStringLiteral("True Peak");
    case LimiterMode::sample: return QStringLiteral("Sample Peak");
    case LimiterMode::clip: return QStringLiteral("Hard Clip");
    case LimiterMode::brickwall: return QStringLiteral("Brick Wall");
    }
    return {};
}

// The label is the raw text with its first letter raised, so renaming a raw text also changes what
// is displayed. The empty check keeps `text[0]` in range.
QString displayText(LimiterRelease release)
{
    QString text = rawValue(release);
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

PeakLimiterConfig PeakLimiterConfig::clamped() const
{
    const PeakLimiterConfig d;
    PeakLimiterConfig c = *this;
    c.ceiling = clampFinite(ceiling, -60.0, 0.0, d.ceiling);
    c.threshold = clampFinite(threshold, -60.0, 0.0, d.threshold);
    c.lookaheadMs = clampFinite(lookaheadMs, 0.0, 20.0, d.lookaheadMs);
    c.releaseMs = clampFinite(releaseMs, 1.0, 10000.0, d.releaseMs);
    // An unsupported factor is replaced, not rounded to the nearest: 16 gives 4, not 8.
    if (overSampling != 1 && overSampling != 2 && overSampling != 4 && overSampling != 8)
        c.overSampling = 4;
    return c;
}

LimiterTuning PeakLimiterConfig::tuningAt(int sampleRate) const
{
    const PeakLimiterConfig c = clamped();
    LimiterTuning t;
    switch (c.mode) {
    case LimiterMode::truePeak: t.detection = LimiterTuning::Detection::truePeak; break;
    case LimiterMode::sample: t.detection = LimiterTuning::Detection::samplePeak; break;
    case LimiterMode::clip: t.detection = LimiterTuning::Detection::hardClip; break;
    case LimiterMode::brickwall:
        t.detection = LimiterTuning::Detection::truePeak;
        t.clipAfter = true;
        break;
    }
    t.ceilingDB = c.ceiling;
    t.thresholdDB = c.threshold;
    // 4 ms at 48,000 Hz gives 192 frames; a look-ahead of 0 still gives one.
    t.lookaheadFrames = std::max(1, int(std::lround(c.lookaheadMs * 0.001 * std::max(sampleRate, 1))));
    t.autoRelease = c.releaseMode == LimiterRelease::autoRelease;
    t.releaseMs = c.releaseMs;
    t.overSampling = int(c.overSampling);
    t.linkChannels = c.linkChannels;
    return t;
}

double PeakLimiterConfig::presetReleaseMs(LimiterRelease release)
{
    switch (release) {
    case LimiterRelease::fast: return 50.0;
    case LimiterRelease::medium: return 250.0;
    case LimiterRelease::slow: return 1000.0;
    case LimiterRelease::autoRelease: break;
    }
    // Auto has no preset of its own and gets the record's default, 250 ms.
    return PeakLimiterConfig{}.releaseMs;
}

Json toJson(const PeakLimiterConfig& config)
{
    return RecordJson::write(config);
}

JsonStatus fromJson(const Json& j, PeakLimiterConfig& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
