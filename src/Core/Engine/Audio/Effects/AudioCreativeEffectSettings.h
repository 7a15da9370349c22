#pragma once

#include "Core/Engine/Audio/Effects/AudioCreativeEffect.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QMap>
#include <QString>

namespace oryn {

/// One entry of a creative effect chain, as the panel builds it and as a clip's
/// "audio_creative_<name>" effect stores it (its JSON in "settingsJSON").
///
/// JSON: "id", "effectType" (the raw value), "intensity", "rate", "enabled" and
/// "params" (an object of numbers), in that order; reading needs all six with
/// values of their types and an exact effect name.
struct AudioCreativeEffectSettings {
    QString id;
    AudioCreativeEffect effectType = AudioCreativeEffect::reverse;
    double intensity = 0.7; ///< the share of the treated sound, 0 … 1
    double rate = 1.0; ///< scales the effect's time and modulation
    bool enabled = true;
    QMap<QString, double> params;

    bool operator==(const AudioCreativeEffectSettings&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("id", &AudioCreativeEffectSettings::id),
                          field("effectType", &AudioCreativeEffectSettings::effectType),
                          field("intensity", &AudioCreativeEffectSettings::intensity),
                          field("rate", &AudioCreativeEffectSettings::rate),
                          field("enabled", &AudioCreativeEffectSettings::enabled),
                          field("params", &AudioCreativeEffectSettings::params)};
    }

    /// A new entry for `effect`: a fresh upper-case UUID, intensity 0.7, rate 1,
    /// enabled, the effect's default parameters.
    static AudioCreativeEffectSettings make(AudioCreativeEffect effect);
};

Json toJson(const AudioCreativeEffectSettings& settings);
JsonStatus fromJson(const Json& j, AudioCreativeEffectSettings& out);

} // namespace oryn
