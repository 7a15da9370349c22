#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

/// The ten motions the title animator offers for a title's entrance and exit.
enum class TitleAnimationType { fade, slide, scale, bounce, typewriter, kinetic, glitch, reveal, roll, fly };

template <>
struct EnumTraits<TitleAnimationType> {
    using T = TitleAnimationType;
    static constexpr std::array<EnumCase<T>, 10> cases{{
        {T::fade, "fade"},
        {T::slide, "slide"},
        {T::scale, "scale"},
        {T::bounce, "bounce"},
        {T::typewriter, "typewriter"},
        {T::kinetic, "kinetic"},
        {T::glitch, "glitch"},
        {T::reveal, "reveal"},
        {T::roll, "roll"},
        {T::fly, "fly"},
    }};
};

/// Which end of the title an animation applies to.
enum class TitleAnimTrigger { on, off, both };

template <>
struct EnumTraits<TitleAnimTrigger> {
    static constexpr std::array<EnumCase<TitleAnimTrigger>, 3> cases{{
        {TitleAnimTrigger::on, "On"},
        {TitleAnimTrigger::off, "Off"},
        {TitleAnimTrigger::both, "Both"},
    }};
};

/// A title's entrance and exit as the title animator edits them.
struct TitleAnimationConfig {
    TitleAnimationType inType = TitleAnimationType::fade;
    TitleAnimationType outType = TitleAnimationType::fade;
    double inDuration = 0.5;
    double outDuration = 0.5;
    double inDelay = 0.0;
    double outDelay = 0.0;
    bool wordByWord = false;
    bool charByChar = false;
    bool lineByLine = false;
    QString ease = QStringLiteral("Ease In Out");
    qint64 repeatCount = 1;
    bool reverseOnRepeat = false;
    bool motionBlur = false;
    QString inDirection = QStringLiteral("Left");
    QString outDirection = QStringLiteral("Right");

    bool operator==(const TitleAnimationConfig&) const = default;
    /// "Fade", "Typewriter": the type's label.
    static QString label(TitleAnimationType type);
};

Json toJson(const TitleAnimationConfig& config);
/// Strict: all fifteen keys with their kinds; types by their exact raw values.
JsonStatus fromJson(const Json& j, TitleAnimationConfig& out);

} // namespace oryn
