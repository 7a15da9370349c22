#pragma once

#include <QString>

#include <optional>

namespace oryn {

struct TransitionEffect;

/// How a transition the editor draws is written as a CMX 3600 event: a dissolve
/// ("D") or a wipe ("W" and its SMPTE 258M pattern number, "W001"), and whether
/// the event loses the wipe's direction (the list has no field for a reversed one).
///
/// The type is first resolved to the transition node that draws it, so every name
/// the editor stores for a transition (a browser template's, an alias) gives the
/// same event as the kernel's own id. Types that no node draws play as cuts, and
/// drawn ones that are neither a dissolve nor a standard wipe have no event. The
/// mixes of the two pictures alone are dissolves: the flow's eased one and the
/// additive one are written as plain dissolves.
struct EDLTransitionCode {
    /// The edit field: "D" or "Wnnn".
    QString edit;
    /// The kernel runs its pattern backwards, which the event cannot say.
    bool reversed = false;
    /// A dip through black: a dissolve to the black reel ("BL") and one from it.
    bool throughBlack = false;
    /// The kernel mixes the two pictures in its own way (eased, added), which the
    /// event writes as a plain dissolve.
    bool plainDissolve = false;

    /// The event of `transition` on a picture channel, or on a sound one (`sound`),
    /// where every drawn transition is heard as a crossfade.
    static std::optional<EDLTransitionCode> of(const TransitionEffect& transition, bool sound);
    /// The id of the kernel that draws `type`; none when nothing draws it.
    static std::optional<QString> kernelOf(const QString& type);

    bool operator==(const EDLTransitionCode&) const = default;
};

} // namespace oryn
