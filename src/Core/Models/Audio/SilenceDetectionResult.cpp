#include "Core/Models/Audio/SilenceDetectionResult.h"

#include <cmath>

namespace oryn {

QString SilenceDetectionResult::timecodeLabel() const
{
    // A rate past any real one (or not a number) counts as 1, so the conversion stays defined.
    const qint64 f = std::isfinite(frameRate) && frameRate >= 2 && frameRate < 1e9 ? qint64(frameRate) : 1;
    const qint64 s = startFrame / f;
    return QString::asprintf("%lld:%02lld:%02lld:%02lld", s / 3600, (s % 3600) / 60, s % 60, startFrame % f);
}

} // namespace oryn
