#pragma once

#include "Core/Models/CodableValue.h"

#include <cmath>
#include <optional>

namespace oryn {

namespace CodableNumber {

/// The number a stored value holds: a double, or a whole number widened; none for
/// any other case. Effect parameters may hold either case for one field (a whole
/// number written by hand, a slider's double), so readers take both.
inline std::optional<double> of(const CodableValue& value)
{
    if (const double* d = value.asDouble())
        return *d;
    if (const qint64* i = value.asInt())
        return static_cast<double>(*i);
    return std::nullopt;
}

/// The number as of(), and none for an infinity or NaN as well: what a reader that
/// puts the value into a computation takes.
inline std::optional<double> finite(const CodableValue& value)
{
    const std::optional<double> number = of(value);
    return number && std::isfinite(*number) ? number : std::nullopt;
}

/// The number under `key` of a parameter map, else `fallback`.
template <class Map>
double in(const Map& parameters, const QString& key, double fallback = 0)
{
    const auto it = parameters.constFind(key);
    return it == parameters.constEnd() ? fallback : of(*it).value_or(fallback);
}

} // namespace CodableNumber

} // namespace oryn
