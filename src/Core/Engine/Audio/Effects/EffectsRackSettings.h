#pragma once

#include "Core/Engine/Audio/Effects/AudioEffect.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QList>

namespace oryn {

/// A clip's effects rack as its "audio_effects_rack" effect stores it (the JSON in
/// "settingsJSON"): the entries in the order heard, the output level in dB and
/// "Bypass All".
///
/// JSON: "effects" (the entries, each with all five keys of AudioEffect, the
/// category as its raw text), "outputLevel" and "masterBypass"; reading needs every
/// key with a value of its type.
struct EffectsRackSettings {
    QList<AudioEffect> effects;
    double outputLevel = 0.0; ///< dB, -12 … +12
    bool masterBypass = false;

    bool operator==(const EffectsRackSettings&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("effects", &EffectsRackSettings::effects),
                          field("outputLevel", &EffectsRackSettings::outputLevel),
                          field("masterBypass", &EffectsRackSettings::masterBypass)};
    }
};

Json toJson(const AudioEffect& effect);
JsonStatus fromJson(const Json& j, AudioEffect& out);
Json toJson(const EffectsRackSettings& settings);
JsonStatus fromJson(const Json& j, EffectsRackSettings& out);

} // namespace oryn
