#pragma once

#include "Core/Models/TransitionEffect.h"

#include <optional>

namespace oryn {

struct Clip;

/// A cross dissolve between two neighbouring storyline clips, and how its length
/// lies around their cut. The outgoing clip plays on past the cut for `after`
/// seconds and the incoming one starts `before` seconds early, both from the media
/// beyond their edges, so the cut stays where the timeline has it. Playback and
/// export both lay their dissolves out with it, so they show the same frames.
struct CrossDissolveSpan {
    double before = 0;
    double after = 0;
    double length = 0; ///< the transition's whole length in seconds

    /// The cross dissolve the timeline sets between two clips: the outgoing clip's
    /// own transition, else one that an applied creator style put on the incoming
    /// clip as a "transition" effect. Other transitions (wipes, dips) give none.
    static std::optional<TransitionEffect> between(const Clip& outgoing, const Clip& incoming);

    /// Splits a dissolve of `length` seconds by its alignment (centred, starting or
    /// ending on the cut). Where one side has too little media beyond its edge
    /// (`roomBefore`: before the incoming clip's first frame; `roomAfter`: after the
    /// outgoing clip's last) the other side gives more; neither gives more than it
    /// has, so the two may together fall short of `length`.
    static CrossDissolveSpan split(const TransitionEffect& transition, double length, double roomBefore,
                                   double roomAfter);
};

} // namespace oryn
