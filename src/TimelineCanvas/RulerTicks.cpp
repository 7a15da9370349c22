#include "TimelineCanvas/RulerTicks.h"

#include "Core/Models/Timecode.h"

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
    const RationalFrameRate rate = Timecode::editorRate(frameRate);
    const Timecode::ClockFields f = Timecode::clockFields(frame, rate);
    if (config.majorFrames < rate.timecodeBase())
        return Timecode::clockText(f, u"[h:]mm:ss:ff");
    if (f.totalSeconds <= 59)
        return Timecode::clockText(f, u"s's'");
    if (f.hours != 0)
        return Timecode::clockText(f, u"h:mm:ss");
    if (f.seconds != 0)
        return Timecode::clockText(f, u"m:ss");
    return Timecode::clockText(f, u"m'm'");
}

} // namespace oryn::RulerTicks
