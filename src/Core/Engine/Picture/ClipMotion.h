#pragma once

#include "Core/Models/Timeline/Transform.h"

#include <QSizeF>

namespace oryn {

struct Clip;

/// A clip's motion at one of its frames: position, scale, rotation, opacity and the
/// four crops, from the clip's `Transform` and then, in stack order, each enabled
/// motion effect setting the values it animates (a later effect wins):
///  - "transform": its keyframes, by parameter name (the `Transform` field names;
///    "position" keyframes hold an {x, y} pair), at clip frames;
///  - "video_animation": its "curves" (each {param, enabled, keyframes of t, v,
///    interp}) over the clip's normalised length, in the parameters' own units
///    (pixels, percent, degrees);
///  - "custom_motion": its "nodesJSON" path on the canvas (0…1, the frame's
///    centre at 0.5), repeated "loopCount" times when "loop" is on ("reverseOnLoop"
///    plays every other pass backwards), through a Catmull-Rom curve when
///    "smoothPath" is on, turned along the path's direction when "rotateToPath" is.
/// The placement draws the result, so the viewer's handles and the export agree.
class ClipMotion {
public:
    /// The transform at `clipFrame`; `project` is the programme's size, the frame
    /// the canvas of a custom path maps to. Values that are not finite numbers are
    /// left out (the transform's own value stays).
    static Transform transformAt(const Clip& clip, qint64 clipFrame, QSizeF project);
    /// Whether an enabled effect of the clip moves it over time.
    static bool animates(const Clip& clip);
};

} // namespace oryn
