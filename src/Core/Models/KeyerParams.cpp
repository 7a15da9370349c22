/*
 * Turns the keyer's settings into a generic effect whose parameters are looked up by name.
 */
#include "Core/Models/KeyerParams.h"

#include "Platform/Foundation/Uuid.h"

namespace oryn {

Effect KeyerParams::toEffect() const
{
    Effect effect;
    // Drawn anew on every call, so converting the same settings twice gives two distinct effects.
    effect.id = newUuidString();
    effect.type = mode == Mode::luma ? QStringLiteral("luma_key") : QStringLiteral("chroma_key");
    effect.enabled = true;
    // Both modes write all nine values, so a luma key still carries the hue settings.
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

} // namespace oryn
