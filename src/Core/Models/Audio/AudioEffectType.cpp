/*
 * Holds the fixed tables behind the audio effect kinds: the text each is stored under, the
 * parameters a new entry starts with and the range of each parameter. The stored text is read back
 * by searching the same table that writes it. Parameter keys tie the last two functions together,
 * since a key given a default needs a range under the same spelling.
 */
#include "Core/Models/Audio/AudioEffectType.h"

namespace oryn {

// These texts are data in stored chains, so changing one stops older chains from matching. They
// differ from the display names: deEsser is stored as "deEsser" but shown as "De-esser".
QString storedKind(AudioEffectType type)
{
    switch (type) {
    case AudioEffectType::denoise: return QStringLiteral("denoise");
    case AudioEffectType::compressor: return QStringLiteral("compressor"); // the stored kind, not an effect type
    case AudioEffectType::limiter: return QStringLiteral("limiter");
    case AudioEffectType::eq: return QStringLiteral("eq");
    case AudioEffectType::reverb: return QStringLiteral("reverb");
    case AudioEffectType::gate: return QStringLiteral("gate");
    case AudioEffectType::deEsser: return QStringLiteral("deEsser");
    }
    return {};
}

// Tries each kind's stored text in turn, so a new kind needs no second table here. The match is
// exact and case-sensitive: "deEsser" is found, while "deesser" and "De-esser" give nullopt.
std::optional<AudioEffectType> typeFromStoredKind(const QString& kind)
{
    for (AudioEffectType t : allCases<AudioEffectType>()) {
        if (storedKind(t) == kind)
            return t;
    }
    return std::nullopt;
}

// Every default lies inside the range parameterRange gives for its key and kind; keep that true
// when changing either side.
QList<std::pair<QString, double>> defaultParameters(AudioEffectType type)
{
    using P = std::pair<QString, double>;
    switch (type) {
    case AudioEffectType::denoise: return {P{QStringLiteral("reduction"), 0.5}, P{QStringLiteral("sensitivity"), 0.6}};
    case AudioEffectType::compressor:
        return {P{QStringLiteral("threshold"), -18}, P{QStringLiteral("ratio"), 4}, P{QStringLiteral("attack"), 10},
                P{QStringLiteral("release"), 100}, P{QStringLiteral("makeupGain"), 3}};
    case AudioEffectType::limiter: return {P{QStringLiteral("ceiling"), -1}, P{QStringLiteral("release"), 50}};
    case AudioEffectType::eq:
        return {P{QStringLiteral("lowGain"), 0},    P{QStringLiteral("midGain"), 0},
                P{QStringLiteral("highGain"), 0},   P{QStringLiteral("lowFreq"), 80},
                P{QStringLiteral("midFreq"), 1000}, P{QStringLiteral("highFreq"), 8000}};
    case AudioEffectType::reverb:
        return {P{QStringLiteral("dryWet"), 0.15}, P{QStringLiteral("size"), 0.4}, P{QStringLiteral("damping"), 0.5}};
    case AudioEffectType::gate:
        return {P{QStringLiteral("threshold"), -40}, P{QStringLiteral("attack"), 5}, P{QStringLiteral("release"), 100},
                P{QStringLiteral("hold"), 20}};
    case AudioEffectType::deEsser:
        return {P{QStringLiteral("frequency"), 7000}, P{QStringLiteral("threshold"), -20},
                P{QStringLiteral("reduction"), 6}};
    }
    return {};
}

std::pair<double, double> parameterRange(const QString& key, AudioEffectType type)
{
    // Answered before the table because this key alone depends on the kind: noise reduction starts
    // at 0.5 on a scale to 1, the de-esser at 6 on a scale to 24.
    if (key == QLatin1String("reduction"))
        return type == AudioEffectType::deEsser ? std::pair{0.0, 24.0} : std::pair{0.0, 1.0};
    // Built once, on the first call that gets here. An entry serves every kind using its key, so
    // changing "threshold" affects the compressor, the gate and the de-esser together.
    static const QMap<QString, std::pair<double, double>> ranges{
        {QStringLiteral("sensitivity"), {0, 1}},
        {QStringLiteral("threshold"), {-60, 0}},
        {QStringLiteral("ratio"), {1, 20}},
        {QStringLiteral("attack"), {1, 200}},
        {QStringLiteral("release"), {10, 1000}},
        {QStringLiteral("makeupGain"), {0, 24}},
        {QStringLiteral("ceiling"), {-6, 0}},
        {QStringLiteral("lowGain"), {-18, 18}},
        {QStringLiteral("midGain"), {-18, 18}},
        {QStringLiteral("highGain"), {-18, 18}},
        {QStringLiteral("lowFreq"), {20, 500}},
        {QStringLiteral("midFreq"), {200, 8000}},
        {QStringLiteral("highFreq"), {2000, 20000}},
        {QStringLiteral("dryWet"), {0, 1}},
        {QStringLiteral("size"), {0, 1}},
        {QStringLiteral("damping"), {0, 1}},
        {QStringLiteral("hold"), {1, 500}},
        {QStringLiteral("frequency"), {2000, 16000}},
    };
    return ranges.value(key, {0.0, 1.0});
}

} // namespace oryn
