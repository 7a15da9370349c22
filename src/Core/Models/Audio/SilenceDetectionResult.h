#pragma once

#include <QString>

namespace oryn {

/// One silence found in a storyline clip's own sound, as the silence review lists
/// it: the clip, where the silence lies on the timeline, whether it is to go.
struct SilenceDetectionResult {
    QString id;
    QString clipID;
    qint64 startFrame = 0;
    qint64 durationFrames = 0;
    bool approved = true;
    double frameRate = 30;

    /// The start as "H:MM:SS:FF", counted as the toolbar counts (30 a second at 29.97).
    QString timecodeLabel() const;

    bool operator==(const SilenceDetectionResult&) const = default;
};

} // namespace oryn
