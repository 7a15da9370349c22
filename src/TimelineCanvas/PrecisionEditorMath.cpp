#include "TimelineCanvas/PrecisionEditorMath.h"

#include "Core/Models/Timecode.h"

#include <algorithm>
#include <cmath>

namespace oryn::PrecisionEditorMath {

std::optional<qint64> rollDelta(double translationX)
{
    if (!std::isfinite(translationX))
        return std::nullopt;
    const qint64 delta = static_cast<qint64>(std::trunc(std::clamp(translationX / kPointsPerFrame, -1e15, 1e15)));
    if (delta == 0)
        return std::nullopt;
    return delta;
}

QList<PrecisionRulerTick> rulerTicks(qint64 startFrame, qint64 count, double fps, double width, bool reversed)
{
    count = std::max<qint64>(0, count);
    const bool usable = std::isfinite(fps) && fps >= 1;
    // Whole seconds where the toolbar's seconds turn (every 30 frames at 29.97).
    const RationalFrameRate rate = Timecode::editorRate(usable ? fps : 1.0);
    const double divisor = usable ? fps : 1.0;
    const double spacing = width / double(std::max<qint64>(count, 1));
    QList<PrecisionRulerTick> ticks;
    ticks.reserve(count + 1);
    for (qint64 i = 0; i <= count; ++i) {
        PrecisionRulerTick t;
        t.x = spacing * double(i);
        t.frame = reversed ? startFrame + count - i : startFrame + i;
        t.major = Timecode::clockFields(t.frame < 0 ? -t.frame : t.frame, rate).frames == 0;
        if (t.major)
            t.label = QString::asprintf("%.1f", double(t.frame) / divisor);
        ticks.append(t);
    }
    return ticks;
}

} // namespace oryn::PrecisionEditorMath
