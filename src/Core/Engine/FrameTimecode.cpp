/*
 * Splits a frame count into clock fields, the first form by whole-number division that keeps
 * leftover frames, the second by a real rate.
 */
#include "Core/Engine/FrameTimecode.h"

#include <cmath>

namespace oryn {

QString framesToTimecode(qint64 frames, double fps)
{
    qint64 base = 1;
    // The cap keeps the cast within qint64, and a base of at least 1 keeps the divisions valid.
    if (std::isfinite(fps) && fps >= 1)
        base = fps > 1e12 ? qint64(1e12) : static_cast<qint64>(std::trunc(fps));
    const qint64 seconds = frames / base;
    return QString::asprintf("%02lld:%02lld:%02lld:%02lld", seconds / 3600, (seconds % 3600) / 60, seconds % 60,
                             frames % base);
}

QString framesToWholeSeconds(qint64 frames, double fps)
{
    const double rate = std::isfinite(fps) && fps > 0 ? fps : 30.0;
    // At 29.97 fps, 29 frames give 0.97 and so second 0; 30 give 1.001 and so second 1.
    const double exact = double(frames) / rate;
    const qint64 seconds = std::isfinite(exact) ? qint64(std::trunc(exact)) : 0;
    return QString::asprintf("%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                             static_cast<long long>((seconds % 3600) / 60), static_cast<long long>(seconds % 60));
}

} // namespace oryn
