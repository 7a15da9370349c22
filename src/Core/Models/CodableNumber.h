#pragma once

#include "Core/Models/CodableValue.h"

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

} // namespace CodableNumber

} // namespace oryn
