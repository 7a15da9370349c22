/*
 * Brings gate settings into range and hands their JSON reading and writing to RecordJson.
 */
#include "Core/Engine/Audio/Dynamics/GateSettings.h"

#include "Platform/Foundation/RecordJson.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

// The finite test comes first because std::clamp passes NaN through. Infinities take the fallback
// too, not the nearer limit: a threshold of +infinity becomes -40 dB, not 0.
double clampFinite(double value, double low, double high, double fallback)
{
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

} // namespace

GateSettings GateSettings::clamped() const
{
    // A default record supplies the fallbacks, so they follow the header's initial values.
    const GateSettings d;
    GateSettings s = *this;
    s.thresholdDB = clampFinite(thresholdDB, -100.0, 0.0, d.thresholdDB);
    s.rangeDB = clampFinite(rangeDB, -100.0, 0.0, d.rangeDB);
    s.attackMs = clampFinite(attackMs, 0.01, 1000.0, d.attackMs);
    s.holdMs = clampFinite(holdMs, 0.0, 5000.0, d.holdMs);
    s.releaseMs = clampFinite(releaseMs, 1.0, 10000.0, d.releaseMs);
    s.ratio = clampFinite(ratio, 1.0, 100.0, d.ratio);
    s.hysteresis = clampFinite(hysteresis, 0.0, 24.0, d.hysteresis);
    s.lookAheadMs = clampFinite(lookAheadMs, 0.0, 20.0, d.lookAheadMs);
    return s;
}

Json toJson(const GateSettings& settings)
{
    return RecordJson::write(settings);
}

JsonStatus fromJson(const Json& j, GateSettings& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
