#pragma once

#include "Core/Models/Animation/AnimPresetTrigger.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// One of the built-in title animations: a kind of motion with its timing.
struct TitleAnimationPreset {
    /// The kind of motion; the raw value is the category chip's label.
    enum class AnimCategory { fade, slide, scale, rotate, typewriter, glitch, blur, bounce };

    QString id;
    QString name;
    AnimCategory category = AnimCategory::fade;
    AnimPresetTrigger trigger = AnimPresetTrigger::entry;
    double duration = 0.5; ///< seconds
    QString easing; ///< "ease", "linear", "spring" or "bounce"
    double stagger = 0; ///< seconds between successive parts of the text
    QString direction; ///< "none", "up", "down", "left", "right", "in" or "out"
    bool isFavorite = false;

    /// The twenty built-in presets in catalogue order. Each id is a UUID derived from
    /// the preset's name, so a stored id names the same motion in every session.
    static QList<TitleAnimationPreset> catalogue();
    /// The built-in preset of `id`.
    static std::optional<TitleAnimationPreset> withID(const QString& id);
};

template <>
struct EnumTraits<TitleAnimationPreset::AnimCategory> {
    using C = TitleAnimationPreset::AnimCategory;
    static constexpr std::array<EnumCase<C>, 8> cases{{
        {C::fade, "Fade"},
        {C::slide, "Slide"},
        {C::scale, "Scale"},
        {C::rotate, "Rotate"},
        {C::typewriter, "Typewriter"},
        {C::glitch, "Glitch"},
        {C::blur, "Blur"},
        {C::bounce, "Bounce"},
    }};
};

} // namespace oryn
