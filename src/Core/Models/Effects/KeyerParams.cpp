/*
 * Turns keyer settings into an effect and finds them again in a list of effects. The mode travels
 * as the effect's type and is not a parameter; the other nine fields travel as numbers under their
 * own names. Writer and reader each spell those names out, so a name changed on one side only
 * reads back as the default.
 */
#include "Core/Models/Effects/KeyerParams.h"

#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Foundation/Uuid.h"

namespace oryn {

Effect KeyerParams::toEffect() const
{
    Effect effect;
    effect.id = newUuidString();
    effect.type = mode == Mode::luma ? EffectTypeName::lumaKey : EffectTypeName::chromaKey;
    effect.enabled = true;
    // Flags become 1.0 or 0.0 because the reader accepts numbers only.
    const std::pair<const char*, double> values[] = {
        {"keyHue", keyHue},
        {"hueRange", hueRange},
        {"satThreshold", satThreshold},
        {"softness", softness},
        {"spillSuppression", spillSuppression},
        {"lumaMidpoint", lumaMidpoint},
        {"lumaRange", lumaRange},
        {"invertMatte", invertMatte ? 1.0 : 0.0},
        {"showMatte", showMatte ? 1.0 : 0.0},
    };
    for (const auto& [key, value] : values)
        effect.parameters.insert(QString::fromLatin1(key), CodableValue(value));
    return effect;
}

std::optional<KeyerParams> KeyerParams::fromEffects(const QList<Effect>& effects)
{
    for (const Effect& e : effects) {
        // A disabled keyer is passed over without ending the search: a disabled luma key followed
        // by an enabled chroma key yields the chroma key.
        if (!e.enabled || (e.type != EffectTypeName::chromaKey && e.type != EffectTypeName::lumaKey))
            continue;
        // Only a stored double or whole number counts; a text or a flag is no number.
        const auto number = [&e](const char* key, double fallback) {
            const auto it = e.parameters.constFind(QString::fromLatin1(key));
            if (it == e.parameters.constEnd())
                return fallback;
            if (const double* d = it->asDouble())
                return *d;
            // A hue stored as the whole number 120 reads as 120.0.
            if (const qint64* i = it->asInt())
                return double(*i);
            return fallback;
        };
        // A missing or unreadable value reads as the field's default.
        const KeyerParams defaults;
        // Numbers are taken over without clamping to a range.
        KeyerParams p;
        p.mode = e.type == EffectTypeName::lumaKey ? Mode::luma : Mode::chroma;
        p.keyHue = number("keyHue", defaults.keyHue);
        p.hueRange = number("hueRange", defaults.hueRange);
        p.satThreshold = number("satThreshold", defaults.satThreshold);
        p.softness = number("softness", defaults.softness);
        p.spillSuppression = number("spillSuppression", defaults.spillSuppression);
        p.lumaMidpoint = number("lumaMidpoint", defaults.lumaMidpoint);
        p.lumaRange = number("lumaRange", defaults.lumaRange);
        // Any number but 0 switches the flag on, so 0.5 counts as on.
        p.invertMatte = number("invertMatte", 0) != 0;
        p.showMatte = number("showMatte", 0) != 0;
        return p;
    }
    return std::nullopt;
}

} // namespace oryn
