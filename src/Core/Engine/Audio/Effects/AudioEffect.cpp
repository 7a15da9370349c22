/*
 * Builds the rack's fixed list of effects on the first call and returns the same constant list
 * from then on. The names are also the keys that EffectsRackProcessor::processorFor compares
 * exactly, so a name changed here alone would no longer find its processor.
 */
#include "Core/Engine/Audio/Effects/AudioEffect.h"

namespace oryn {

const QList<AudioEffect>& AudioEffect::catalogue()
{
    using C = AudioEffectCategory;
    static const QList<AudioEffect> entries = [] {
        const std::pair<const char*, C> rows[] = {
            {"Gain", C::utility},           {"Compressor", C::dynamics},       {"Limiter", C::dynamics},
            {"Expander/Gate", C::dynamics}, {"Parametric EQ", C::eq},          {"Channel EQ", C::eq},
            {"De-Esser", C::dynamics},      {"Adaptive Limiter", C::dynamics}, {"Room Reverb", C::reverb},
            {"Reverb", C::reverb},          {"Multi-Tap Delay", C::delay},     {"Stereo Delay", C::delay},
            {"Chorus", C::modulation},      {"Flanger", C::modulation},        {"Phaser", C::modulation},
        };
        QList<AudioEffect> list;
        int n = 0;
        // Ids follow row order, Gain being c1 and Phaser c15, so a row inserted in between
        // renumbers those after it.
        for (const auto& [name, category] : rows)
            list.append({QStringLiteral("c") + QString::number(++n), QString::fromLatin1(name), category, false,
                         QStringLiteral("Default")});
        return list;
    }();
    return entries;
}

} // namespace oryn
