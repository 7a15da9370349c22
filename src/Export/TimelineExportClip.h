#pragma once

#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Timeline/TimelineTransitionStyle.h"

#include <QString>

#include <optional>

namespace oryn {

/// One segment of an exported programme, in playback order.
struct TimelineExportClip {
    QString filePath;
    double sourceStart = 0.0; ///< seconds into the file
    double sourceEnd = 0.0;
    TimelineTransitionStyle transitionStyle = TimelineTransitionStyle::none; ///< from the previous segment
    std::optional<Effect> colorGradeEffect;
    /// The length of the cross dissolve from the previous segment, in seconds, when
    /// the timeline sets one; it takes the place of the style's fixed length.
    double transitionSeconds = 0.0;
    /// Source seconds per programme second: the segment lasts (end − start) ÷ speed.
    /// Zero holds the picture at `sourceStart` for `holdSeconds`.
    double speed = 1.0;
    /// Plays the source range from its end back to its start.
    bool reversed = false;
    double holdSeconds = 0.0;
    /// Slow motion mixes neighbouring source frames.
    bool blendsFrames = false;
    /// Seen but not heard: the movie keeps its sound track, silent under this segment.
    bool muted = false;

    bool isRetimed() const { return speed != 1.0 || reversed; }
    /// How long the segment lasts in the programme.
    double programmeSeconds() const;
};

} // namespace oryn
