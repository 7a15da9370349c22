#pragma once

#include "Core/Models/Clip.h"

#include <QList>

#include <optional>

namespace oryn {

/// How a clip's picture runs over its source: its speed and direction, read from
/// the clip's `speed` and `reversed`.
///
/// An absent speed is normal speed. A negative speed plays backwards at its
/// magnitude, and so does `reversed` (either is enough; they never cancel out). A
/// speed of zero holds one picture, the one at `sourceInFrame`, for the clip's whole
/// length: a freeze frame. A speed that is not a finite number plays at normal speed.
///
/// The clip uses `durationFrames` × rate source frames from `sourceInFrame`; played
/// backwards, it shows that same range from its end to its start:
///
///     rate 2, source 0…:    timeline frame  0  1  2  3
///                           source frame    0  2  4  6
///     reversed, 4 frames:   source frame    3  2  1  0
///
/// The viewer's composition and the export both read clips through this type, so
/// they show the same frames.
struct ClipRetiming {
    double rate = 1.0; ///< source frames per timeline frame, never negative
    bool reversed = false;
    /// Slow motion mixes neighbouring frames: the clip's `retimeQuality` is absent
    /// (its default, "frame_blend"), "frame_blend", or "optical_flow", for which
    /// blending stands in. Any other quality shows the nearest earlier frame.
    bool blendsFrames = true;

    bool isHold() const { return rate == 0.0; }
    bool isPlain() const { return rate == 1.0 && !reversed; }

    static ClipRetiming of(const Clip& clip);

    /// A hold frame inserted at the playhead: a gap clip, without media, whose speed
    /// is zero. It freezes the storyline's picture (see `heldPicture`).
    static bool isHoldFrameGap(const Clip& clip);

    /// The source position, in frames from the start of the file (fractional), that
    /// `clip` shows at `clipFrame` frames after its start (fractional: the middle of
    /// a frame is `n + 0.5`).
    static double sourceFrameAt(const Clip& clip, double clipFrame);

    /// The middle of the source frame (counted like `sourceInFrame`) that `clip`
    /// shows at its own frame `clipFrame`: the frame on screen at that frame's start
    /// played forward, the one just before it played backwards; the frame at
    /// `sourceInFrame` for a hold. The viewer and the export pick frames this way.
    static double shownFrameMiddle(const Clip& clip, qint64 clipFrame);

    /// What a hold frame without media shows: the picture of the storyline clip
    /// `clip` at its frame `clipFrame`.
    struct HeldPicture {
        Clip clip;
        qint64 clipFrame = 0;
    };

    /// The picture `hold` freezes, chosen among `storyline`'s clips with media (the
    /// hold itself and other gaps are skipped): the frame at the hold's start of the
    /// clip it overlaps; else the first frame of the clip that starts where the hold
    /// ends (the one the insertion moved); else the last frame of the clip that ends
    /// where the hold starts. Nothing when no clip touches the hold.
    static std::optional<HeldPicture> heldPicture(const QList<Clip>& storyline, const Clip& hold);

    bool operator==(const ClipRetiming&) const = default;
};

} // namespace oryn
