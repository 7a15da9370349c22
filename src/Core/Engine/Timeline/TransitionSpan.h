#pragma once

#include "Core/Models/Timeline/TransitionEffect.h"

#include <optional>

namespace oryn {

struct Clip;

/// A transition between two neighbouring storyline clips (or from a clip into
/// black, where nothing follows it), and how its length lies around their cut. The
/// outgoing clip plays on past the cut for `after` frames and the incoming one
/// starts `before` frames early, both from the media beyond their edges, so the cut
/// stays where the timeline has it. Where that media runs short the picture holds
/// the clip's edge frame for the rest (`heldBefore`: the incoming clip's first
/// frame, `heldAfter`: the outgoing clip's last), so a transition between two
/// whole files is drawn over its whole length too. Playback, export and the sound's
/// crossfades all lay their transitions out with it, so they show and play the
/// same frames; the sound, which has no frame to hold, crosses over the media part.
struct TransitionSpan {
    double before = 0;
    double after = 0;
    double heldBefore = 0; ///< frames before the cut the incoming clip's media cannot give
    double heldAfter = 0; ///< frames after the cut the outgoing clip's media cannot give
    double length = 0; ///< the transition's whole length in frames

    /// Frames before and after the cut, media and held frames together.
    double pictureBefore() const { return before + heldBefore; }
    double pictureAfter() const { return after + heldAfter; }

    /// The transition the timeline sets at a clip's out point: the clip's own, else
    /// one that an applied creator style put on the incoming clip (when there is
    /// one) as a "transition" effect. Any type a transition node draws; none for
    /// other types, a stored length below one frame or the removal sentinel.
    static std::optional<TransitionEffect> between(const Clip& outgoing, const Clip* incoming);

    /// Splits a transition of `length` frames by its alignment (centred, starting
    /// or ending on the cut; any other alignment counts as centred). Centred, the
    /// part before the cut is the whole half rounded down, so a whole length splits
    /// into whole frames that add up to it (13 → 6 before, 7 after). Where one side
    /// has too little media beyond its edge (`roomBefore`: before the incoming
    /// clip's first frame; `roomAfter`: after the outgoing clip's last) the other
    /// side gives more; neither gives more than it has. What the two together
    /// still fall short of `length` is held, on the side or sides short of their
    /// aligned part, so the picture always covers `length`.
    static TransitionSpan split(const TransitionEffect& transition, double length, double roomBefore, double roomAfter);
};

} // namespace oryn
