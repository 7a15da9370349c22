#pragma once

#include "Platform/Foundation/WorkPools.h"

#include <algorithm>
#include <functional>

/// Rows of a picture shared out in bands over the compute pool, the caller
/// working too (see `WorkPools::shareRuns`).
namespace oryn::PictureBands {

/// Calls `work(firstRow, endRow)` for bands covering [0, rows); returns when all are done.
inline void forEach(int rows, const std::function<void(int first, int end)>& work)
{
    if (rows <= 0)
        return;
    const int bands = std::clamp(rows / 16, 1, std::max(1, WorkPools::computeThreads() * 2));
    WorkPools::shareRuns(
        bands, [&](int band) { work(int(qint64(rows) * band / bands), int(qint64(rows) * (band + 1) / bands)); });
}

} // namespace oryn::PictureBands
