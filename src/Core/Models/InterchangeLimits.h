#pragma once

#include <QtGlobal>

namespace oryn {

namespace InterchangeLimits {

/// The largest frame a timeline read from outside may name: far beyond any real
/// programme, small enough that starts plus lengths never overflow.
inline constexpr qint64 kMaxFrames = 1'000'000'000'000;

} // namespace InterchangeLimits

} // namespace oryn
