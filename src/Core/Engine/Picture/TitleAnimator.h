#pragma once

#include "Core/Engine/Picture/TitleUnitKind.h"
#include "Core/Models/Titles/TitleAnimationConfig.h"
#include "Core/Models/Titles/TitleAnimationPreset.h"
#include "Core/Models/Titles/TitleAnimationSettings.h"

#include <QString>

namespace oryn {

/// How one part of a title (a line, word or character, or the whole title) is
/// drawn at one instant: at rest every value is the identity.
struct TitleUnitState {
    double opacity = 1;
    double dx = 0, dy = 0; ///< offset, as a fraction of the frame's height
    double scale = 1;
    double rotation = 0; ///< degrees
    double blur = 0; ///< radius, as a fraction of the frame's height
    double jitter = 0; ///< glitch: a sideways shift (fraction of the height) of its slices
    bool atRest() const
    {
        return opacity == 1 && dx == 0 && dy == 0 && scale == 1 && rotation == 0 && blur == 0 && jitter == 0;
    }
};

/// The motion of a title animation: which parts move, how and when. A pure
/// function of the settings and the time, so every frame is drawn alike in the
/// viewer, the export and a preview.
class TitleAnimator {
public:
    /// The motion of stored settings: the category of the preset they name (or,
    /// for an unknown preset, a slide for a direction and a fade otherwise).
    static TitleAnimator of(const TitleAnimationSettings& settings);
    /// The entrance (or exit) the title animator configures: its type as a motion
    /// ("kinetic" a staggered bounce, "reveal" a word-by-word typewriter, "roll" a
    /// rotation, "fly" a long slide), its length, easing, direction and splitting.
    /// Delays are the caller's.
    static TitleAnimator of(const TitleAnimationConfig& config, bool entrance);

    TitleAnimationPreset::AnimCategory category() const { return m_category; }
    /// Which parts move one after another; none (the whole title) without a stagger.
    std::optional<TitleUnitKind> units() const { return m_units; }

    /// Part `index` of `count` at `seconds` into a clip of `clipSeconds`.
    TitleUnitState stateAt(qsizetype index, qsizetype count, double seconds, double clipSeconds) const;

    /// An easing curve by name, from 0 at 0 to 1 at 1: "ease" (smoothstep),
    /// "linear", "spring" (a damped oscillation), "bounce" (bounce-out), and "Ease
    /// In", "Ease Out", "Ease In Out", "Linear", "Spring", "Bounce"; unknown: ease.
    static double ease(const QString& name, double t);

private:
    TitleUnitState motion(double eased, double linear, qsizetype index, bool leaving) const;

    TitleAnimationPreset::AnimCategory m_category = TitleAnimationPreset::AnimCategory::fade;
    std::optional<TitleUnitKind> m_units;
    TitleAnimationSettings m_settings;
};

} // namespace oryn
