#pragma once

#include "Platform/Media/ValueRamp.h"

#include <QList>

namespace oryn {

/// Volume automation of one audio track of a composition.
struct AudioMixInputParameters {
    int trackIndex = 0;
    ValueRamp volume{1.0f};
};

/// Per-track volumes; a track without parameters plays at volume 1.
struct AudioMix {
    QList<AudioMixInputParameters> inputParameters;
    /// Scales every track (an export's overall level).
    float gain = 1.0f;

    float volumeAt(int trackIndex, MediaTime time) const;
};

} // namespace oryn
