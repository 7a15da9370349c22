#pragma once

#include "Platform/Foundation/CountText.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace oryn {

/// How the AI tab turns scores, rates and counts into what it shows.
namespace AIInspectorTabNumbers {

/// The integer part of r × 100, held to 0…100 (a value that is not a number counts as 0).
inline qint64 percentOf(double r)
{
    if (!std::isfinite(r))
        return r > 0 ? 100 : 0;
    return qint64(std::trunc(std::clamp(r, 0.0, 1.0) * 100.0));
}

/// Held to 0…1; a value that is not a number, or 1 or more, is 1.
inline double clampSignal(double v)
{
    if (std::isnan(v) || v >= 1)
        return 1;
    return v < 0 ? 0 : v;
}

/// A frame rate to divide by: at least 1.
inline double rateOf(double frameRate)
{
    return std::isfinite(frameRate) && frameRate >= 1 ? frameRate : 1.0;
}

/// `n` and `word` (which starts with its space), in the form the count takes.
inline QString plural(qsizetype n, const QString& word)
{
    return QString::number(n) + CountText::noun(n, word);
}

/// A score's tension held to 0…1; one that is not a number counts as 0.
inline double heldTension(double t)
{
    return std::isfinite(t) ? std::clamp(t, 0.0, 1.0) : (t > 0 ? 1.0 : 0.0);
}

} // namespace AIInspectorTabNumbers

} // namespace oryn
