#pragma once

#include <QtGlobal>

namespace oryn {

/// An inclusive frame range; `lowerBound <= upperBound` always holds for a range
/// that was read or built by the code that owns it.
struct ClosedFrameRange {
    qint64 lowerBound = 0;
    qint64 upperBound = 0;
    bool operator==(const ClosedFrameRange&) const = default;
};

} // namespace oryn
