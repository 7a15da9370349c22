#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QList>
#include <QMap>
#include <QString>

#include <utility>

namespace oryn {

/// The kinds of entry of a clip's or a bus's effect chain. The raw values are the
/// display names; in a stored chain an entry's kind is its case name ("deEsser"),
/// see `AudioEffectChainCodec`.
enum class AudioEffectType { denoise, compressor, limiter, eq, reverb, gate, deEsser };

template <>
struct EnumTraits<AudioEffectType> {
    static constexpr std::array<EnumCase<AudioEffectType>, 7> cases{{
        {AudioEffectType::denoise, "Noise Reduction"},
        {AudioEffectType::compressor, "Compressor"},
        {AudioEffectType::limiter, "Limiter"},
        {AudioEffectType::eq, "EQ"},
        {AudioEffectType::reverb, "Reverb"},
        {AudioEffectType::gate, "Gate"},
        {AudioEffectType::deEsser, "De-esser"},
    }};
};

/// The case name a stored chain uses ("denoise", "deEsser", ...).
QString storedKind(AudioEffectType type);
std::optional<AudioEffectType> typeFromStoredKind(const QString& kind);

/// The parameters a new entry of the kind starts with, in the order they are listed.
QList<std::pair<QString, double>> defaultParameters(AudioEffectType type);

/// The slider range of a parameter. The de-esser's "reduction" is in dB (0 to
/// 24), so its default of 6 lies inside; other keys share one range whatever the
/// kind; unknown keys get 0 to 1.
std::pair<double, double> parameterRange(const QString& key, AudioEffectType type);

} // namespace oryn
