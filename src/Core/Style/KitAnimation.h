#pragma once

namespace oryn {

/// How an animated change travels from its old value to its new one: a timing curve
/// over a fixed duration, or a spring that settles by itself.
///
/// Springs are given the way designers tune them: `response` is the period in seconds
/// of the spring's undamped oscillation (how quickly it moves), `dampingFraction` how
/// much of that oscillation is damped away (1 arrives without overshoot; below 1 it
/// overshoots a little and swings back).
struct KitAnimation {
    enum class Curve { linear, easeIn, easeOut, easeInOut, spring };

    Curve curve = Curve::easeInOut;
    double duration = 0.35; ///< seconds; timing curves only
    double response = 0.55; ///< seconds; springs only
    double dampingFraction = 1; ///< springs only

    static KitAnimation linear(double seconds);
    static KitAnimation easeIn(double seconds);
    static KitAnimation easeOut(double seconds);
    static KitAnimation easeInOut(double seconds);
    static KitAnimation spring(double response, double dampingFraction);

    /// The animation of a change that asks for animation without naming a curve:
    /// ease-in-out over 0.35 s.
    static KitAnimation standard();
    /// Opening or closing a floating tool panel by its command: a spring of response
    /// 0.3 s and damping fraction 0.825. There is no blending: a second toggle during
    /// the transition turns it round at once, from where it is and at its speed.
    static KitAnimation panelToggle();

    bool operator==(const KitAnimation&) const = default;
};

} // namespace oryn
