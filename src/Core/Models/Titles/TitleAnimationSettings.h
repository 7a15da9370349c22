#pragma once

#include "Core/Models/Animation/AnimPresetTrigger.h"
#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

/// A title animation as tuned and applied: the preset it starts from and its
/// timing. Stored on a title clip as the "title_animation" effect's "settingsJSON".
struct TitleAnimationSettings {
    QString presetID;
    double duration = 0.4; ///< seconds
    QString easing = QStringLiteral("ease");
    double stagger = 0.05; ///< seconds
    QString direction = QStringLiteral("up");
    double strength = 1.0; ///< scales displacement and scale
    AnimPresetTrigger trigger = AnimPresetTrigger::entry;

    bool operator==(const TitleAnimationSettings&) const = default;
};

Json toJson(const TitleAnimationSettings& settings);
/// Strict: all seven members with their types; the trigger one of its raw values.
JsonStatus fromJson(const Json& j, TitleAnimationSettings& out);

} // namespace oryn
