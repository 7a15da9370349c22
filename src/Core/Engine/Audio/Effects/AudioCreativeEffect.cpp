/*
 * Maps each creative effect to its clip effect type, category, symbol and starting parameters. The
 * functions keep no state; each switch names all ten effects and has no default, so a compiler can
 * warn when a new effect lacks a case. The return after each switch gives an empty value for a
 * number outside the enumeration. The way back from type to effect searches the forward mapping,
 * so there is no second table to keep in step.
 */
#include "Core/Engine/Audio/Effects/AudioCreativeEffect.h"

#include "Core/Models/Effects/EffectTypeName.h"

namespace oryn {

EffectType creativeEffectType(AudioCreativeEffect effect)
{
    switch (effect) {
    case AudioCreativeEffect::reverse: return EffectTypeName::audioCreativeReverse;
    case AudioCreativeEffect::stutter: return EffectTypeName::audioCreativeStutter;
    case AudioCreativeEffect::pitchRamp: return EffectTypeName::audioCreativePitchRamp;
    case AudioCreativeEffect::reverseReverb: return EffectTypeName::audioCreativeReverseReverb;
    case AudioCreativeEffect::vinylScratch: return EffectTypeName::audioCreativeVinylScratch;
    case AudioCreativeEffect::bitCrush: return EffectTypeName::audioCreativeBitCrush;
    case AudioCreativeEffect::telephone: return EffectTypeName::audioCreativeTelephone;
    case AudioCreativeEffect::underwater: return EffectTypeName::audioCreativeUnderwater;
    case AudioCreativeEffect::radioVoice: return EffectTypeName::audioCreativeRadioVoice;
    case AudioCreativeEffect::megaphone: return EffectTypeName::audioCreativeMegaphone;
    }
    return {};
}

// Compares `type` with the type of each effect in turn and returns the first match, so the mapping
// above must give every effect a type of its own. For the stutter type, reverse is tried and
// passed over, then stutter matches. A type that belongs to no creative effect gives nullopt.
std::optional<AudioCreativeEffect> creativeEffectOf(EffectType type)
{
    for (const AudioCreativeEffect effect : allCases<AudioCreativeEffect>()) {
        if (creativeEffectType(effect) == type)
            return effect;
    }
    return std::nullopt;
}

QString creativeCategory(AudioCreativeEffect effect)
{
    switch (effect) {
    // The first five cases share the one return after vinylScratch; a case added among them joins
    // "Time/Pitch".
    case AudioCreativeEffect::reverse:
    case AudioCreativeEffect::stutter:
    case AudioCreativeEffect::pitchRamp:
    case AudioCreativeEffect::reverseReverb:
    case AudioCreativeEffect::vinylScratch: return QStringLiteral("Time/Pitch");
    case AudioCreativeEffect::bitCrush: return QStringLiteral("Distortion");
    case AudioCreativeEffect::telephone:
    case AudioCreativeEffect::underwater:
    case AudioCreativeEffect::radioVoice:
    case AudioCreativeEffect::megaphone: return QStringLiteral("Character");
    }
    return {};
}

QString creativeIcon(AudioCreativeEffect effect)
{
    switch (effect) {
    case AudioCreativeEffect::reverse: return QStringLiteral("backward.fill");
    case AudioCreativeEffect::stutter: return QStringLiteral("square.grid.3x3");
    case AudioCreativeEffect::pitchRamp: return QStringLiteral("arrow.up.right");
    case AudioCreativeEffect::reverseReverb: return QStringLiteral("waveform");
    case AudioCreativeEffect::vinylScratch: return QStringLiteral("record.circle");
    case AudioCreativeEffect::bitCrush: return QStringLiteral("cpu");
    case AudioCreativeEffect::telephone: return QStringLiteral("phone.fill");
    case AudioCreativeEffect::underwater: return QStringLiteral("water.waves");
    case AudioCreativeEffect::radioVoice: return QStringLiteral("antenna.radiowaves.left.and.right");
    case AudioCreativeEffect::megaphone: return QStringLiteral("megaphone.fill");
    }
    return {};
}

QMap<QString, double> creativeDefaultParams(AudioCreativeEffect effect)
{
    // The keys are plain strings, so whatever reads a parameter must spell it exactly as here.
    // QMap sorts by key, so the written order is not kept: telephone's entries iterate as
    // "distortion", "highCut", "lowCut".
    switch (effect) {
    case AudioCreativeEffect::stutter: return {{QStringLiteral("stutterDivision"), 8}, {QStringLiteral("gap"), 0.3}};
    case AudioCreativeEffect::pitchRamp:
        // The two ends lie 12 semitones apart, one octave, evenly around zero.
        return {{QStringLiteral("startSemitone"), -6}, {QStringLiteral("endSemitone"), 6}};
    case AudioCreativeEffect::bitCrush:
        return {{QStringLiteral("bits"), 8}, {QStringLiteral("sampleRateReduction"), 0.5}};
    case AudioCreativeEffect::telephone:
        return {
            {QStringLiteral("lowCut"), 300}, {QStringLiteral("highCut"), 3400}, {QStringLiteral("distortion"), 0.2}};
    case AudioCreativeEffect::underwater:
        return {{QStringLiteral("lowPass"), 400}, {QStringLiteral("resonance"), 0.6}, {QStringLiteral("chorus"), 0.5}};
    case AudioCreativeEffect::radioVoice:
        return {
            {QStringLiteral("bandwidth"), 0.4}, {QStringLiteral("noise"), 0.15}, {QStringLiteral("distortion"), 0.3}};
    case AudioCreativeEffect::megaphone: return {{QStringLiteral("midBoost"), 4}, {QStringLiteral("compression"), 0.8}};
    // These three start with no parameters. They are listed rather than left to the final return,
    // so that an effect forgotten in this switch can still be told from one that has none.
    case AudioCreativeEffect::reverse:
    case AudioCreativeEffect::reverseReverb:
    case AudioCreativeEffect::vinylScratch: return {};
    }
    return {};
}

} // namespace oryn
