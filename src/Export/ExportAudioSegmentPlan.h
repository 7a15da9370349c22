#pragma once

#include "Platform/Media/MediaTime.h"

namespace oryn {

/// What the exporter records for every segment whose audio it placed.
struct ExportAudioSegmentPlan {
    int trackIndex = 0;
    MediaTime start = MediaTime::zero();
    MediaTime duration = MediaTime::zero();
    MediaTime transitionIn = MediaTime::zero();
    MediaTime transitionOut = MediaTime::zero();
};

} // namespace oryn
