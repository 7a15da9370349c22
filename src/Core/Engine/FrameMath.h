#pragma once

#include "Core/Models/Clip.h"
#include "Platform/Foundation/Checked.h"

#include <algorithm>

namespace oryn::frames {

// Frame arithmetic of the engine and the solver. Sums and differences saturate at
// the ends of the 64-bit range instead of wrapping: no edit made from the
// editor's own inputs comes near those limits, and a document that does (a
// hand-edited file, a broken import) must still give a timeline back rather than
// undefined behaviour.

inline qint64 plus(qint64 a, qint64 b)
{
    return saturatingAdd(a, b);
}
inline qint64 minus(qint64 a, qint64 b)
{
    return saturatingSub(a, b);
}
inline qint64 atLeast(qint64 value, qint64 floor)
{
    return std::max(value, floor);
}
inline qint64 notNegative(qint64 value)
{
    return std::max<qint64>(value, 0);
}

/// One past the clip's last timeline frame.
inline qint64 endOf(const Clip& clip)
{
    return plus(clip.timelineStartFrame, clip.durationFrames);
}

} // namespace oryn::frames
