#include "Core/Models/Audio/SilenceDetectionResult.h"

#include "Core/Models/Timecode.h"

#include <cmath>

namespace oryn {

QString SilenceDetectionResult::timecodeLabel() const
{
    // The toolbar's fields (30 frames a second at 29.97), hours not padded.
    return Timecode::readout(startFrame, frameRate, u"h:mm:ss:ff");
}

} // namespace oryn
