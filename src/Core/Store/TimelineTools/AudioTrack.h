#pragma once

#include "Core/Store/TimelineTools/TrackRole.h"

#include <QString>

namespace oryn {

/// One audio track of the track stack panel (the panel's own; it reaches no sound).
struct AudioTrack {
    QString id;
    QString name;
    TrackRole role = TrackRole::dialogue;
    bool isMuted = false;
    bool isSoloed = false;
    bool isLocked = false;
    bool isExpanded = true;
    /// Decibels, −30 … +6.
    double volume = 0.0;
    /// −1 (left) … +1 (right).
    double pan = 0.0;
    qint64 clipCount = 0;
    bool isEnabled = true;

    bool operator==(const AudioTrack&) const = default;
};

} // namespace oryn
