#include "TimelineCanvas/RulerTicks.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace oryn::RulerTicks {

RulerTickConfig config(double pixelsPerFrame, double frameRate)
{
    const double fps = std::isfinite(frameRate) ? std::max(frameRate, 1.0) : 1.0;
    const double pointsPerSecond = pixelsPerFrame * fps;
    struct Candidate {
        double majorSec;
        qint64 minorDiv;
    };
    const std::array<Candidate, 12> candidates{{{1 / fps, 1},
                                                {5 / fps, 5},
                                                {15 / fps, 5},
                                                {1, 4},
                                                {5, 5},
                                                {10, 5},
                                                {30, 6},
                                                {60, 4},
                                                {300, 5},
                                                {600, 5},
                                                {1800, 6},
                                                {3600, 4}}};
    Candidate chosen = candidates.back();
    for (const Candidate& c : candidates) {
        if (c.majorSec * pointsPerSecond >= 60) {
            chosen = c;
            break;
        }
    }
    const qint64 major = std::max<qint64>(1, qint64(std::round(fps * chosen.majorSec)));
    return {major, std::max<qint64>(1, major / chosen.minorDiv)};
}

QString label(qint64 frame, const RulerTickConfig& config, double frameRate)
{
    qint64 fps = std::isfinite(frameRate) ? qint64(frameRate) : 1;
    if (fps < 2)
        fps = 1;
    const qint64 s = frame / fps;
    const qint64 m = (s % 3600) / 60;
    const qint64 sec = s % 60;
    const qint64 ff = frame % fps;
    const qint64 h = s / 3600;
    auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    if (config.majorFrames < fps) {
        if (s < 3600)
            return two(m) + QLatin1Char(':') + two(sec) + QLatin1Char(':') + two(ff);
        return QString::number(h) + QLatin1Char(':') + two(m) + QLatin1Char(':') + two(sec) + QLatin1Char(':')
            + two(ff);
    }
    if (s <= 59)
        return QString::number(s) + QLatin1Char('s');
    if (s >= 3600)
        return QString::number(h) + QLatin1Char(':') + two(m) + QLatin1Char(':') + two(sec);
    if (sec != 0)
        return QString::number(m) + QLatin1Char(':') + two(sec);
    return QString::number(m) + QLatin1Char('m');
}

} // namespace oryn::RulerTicks
