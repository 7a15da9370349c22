#pragma once

#include "Core/Models/Effects/EffectType.h"
#include "Platform/Foundation/EnumTraits.h"

#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <optional>

namespace oryn {

/// The creative sound effects. The raw value is the effect's name, its identity and
/// its stored form; a clip effect of type "audio_creative_" + raw value plays it.
enum class AudioCreativeEffect {
    reverse,
    stutter,
    pitchRamp,
    reverseReverb,
    vinylScratch,
    bitCrush,
    telephone,
    underwater,
    radioVoice,
    megaphone
};

template <>
struct EnumTraits<AudioCreativeEffect> {
    static constexpr std::array<EnumCase<AudioCreativeEffect>, 10> cases{{
        {AudioCreativeEffect::reverse, "Reverse"},
        {AudioCreativeEffect::stutter, "Stutter"},
        {AudioCreativeEffect::pitchRamp, "Pitch Ramp"},
        {AudioCreativeEffect::reverseReverb, "Reverse Reverb"},
        {AudioCreativeEffect::vinylScratch, "Vinyl Scratch"},
        {AudioCreativeEffect::bitCrush, "Bit Crush"},
        {AudioCreativeEffect::telephone, "Telephone"},
        {AudioCreativeEffect::underwater, "Underwater"},
        {AudioCreativeEffect::radioVoice, "Radio Voice"},
        {AudioCreativeEffect::megaphone, "Megaphone"},
    }};
};

/// The clip effect type that plays `effect` ("audio_creative_" + its raw value),
/// one of `EffectTypeName`'s.
EffectType creativeEffectType(AudioCreativeEffect effect);
/// The creative effect a clip effect of `type` plays, if any.
std::optional<AudioCreativeEffect> creativeEffectOf(EffectType type);

/// "Time/Pitch", "Distortion" or "Character".
QString creativeCategory(AudioCreativeEffect effect);
/// The symbol the palette shows ("backward.fill", ...).
QString creativeIcon(AudioCreativeEffect effect);
/// The parameters a new entry of the effect starts with.
QMap<QString, double> creativeDefaultParams(AudioCreativeEffect effect);

} // namespace oryn
