#include "Core/Engine/Audio/Repair/EffectParameters.h"

#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/Effect.h"

#include <algorithm>
#include <cmath>

namespace oryn {

double EffectParameters::number(const Effect& effect, const QString& key, double fallback, double lo, double hi)
{
    const auto it = effect.parameters.constFind(key);
    const std::optional<double> v = it == effect.parameters.constEnd() ? std::nullopt : CodableNumber::of(*it);
    if (!v || !std::isfinite(*v))
        return std::clamp(fallback, lo, hi);
    return std::clamp(*v, lo, hi);
}

bool EffectParameters::flag(const Effect& effect, const QString& key, bool fallback)
{
    const auto it = effect.parameters.constFind(key);
    if (it == effect.parameters.constEnd())
        return fallback;
    if (const bool* b = it->asBool())
        return *b;
    if (const auto v = CodableNumber::of(*it); v && std::isfinite(*v))
        return *v != 0.0;
    return fallback;
}

} // namespace oryn
