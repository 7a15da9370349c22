#pragma once

#include "Core/Models/Timeline/TransitionEffect.h"

#include <QString>

#include <optional>

namespace oryn {

/// A transition named by an AI style, a draft or a typed command, turned into
/// the out transition the picture path draws, as the scene transition panel sets
/// it: a catalogue id in `type`, the catalogue name under "label". The name may be
/// a catalogue id ("crossfade") or name ("Cross Dissolve", any letter case, or
/// its words joined by "_" as in "cross_dissolve"; "fade to color" is the dip,
/// "spin" the spin zoom); a
/// style's "push" (or "slide", "wipe") is the catalogue's one to the left, "zoom"
/// or "iris" its one inwards; "cut" (or "none") is no transition at all.
struct TransitionChoice {
    bool known = false; ///< a catalogue transition or a cut
    /// The transition to set; none for a cut.
    std::optional<TransitionEffect> transition;

    static TransitionChoice of(const QString& type, qint64 durationFrames);
};

} // namespace oryn
