#pragma once

#include <QtGlobal>

namespace oryn {

/// What the warmth measurement of one channel analysis found: how many clips
/// were measured and the sum of their warmths (each −1…1).
struct ClipWarmthTotals {
    qint64 measured = 0;
    double warmthSum = 0;
};

} // namespace oryn
