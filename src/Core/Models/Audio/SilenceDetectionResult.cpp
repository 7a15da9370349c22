#include "Core/Models/Audio/SilenceDetectionResult.h"

#include "Core/Models/Timecode.h"

#include <cmath>

namespace oryn {

QString SilenceDetectionResult::timecodeLabel() const
{
    // The toolbar's fields (30 frames a second at 29.97), hours not padded.
    const Timecode::ClockFields f = Timecode::clockFields(startFrame, Timecode::editorRate(frameRate));
    return QString::asprintf("%lld:%02lld:%02lld:%02lld", static_cast<long long>(f.hours),
                             static_cast<long long>(f.minutes), static_cast<long long>(f.seconds),
                             static_cast<long long>(f.frames));
}

} // namespace oryn
