#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The kind of sound a studio audio request asks for; it picks the service operation.
enum class AudioGenerationType { backgroundMusic, sfx, voiceoverScript, ambienceBed };

template <>
struct EnumTraits<AudioGenerationType> {
    static constexpr std::array<EnumCase<AudioGenerationType>, 4> cases{{
        {AudioGenerationType::backgroundMusic, "Background Music"},
        {AudioGenerationType::sfx, "Sound Effect"},
        {AudioGenerationType::voiceoverScript, "Voiceover"},
        {AudioGenerationType::ambienceBed, "Ambience Bed"},
    }};
};

} // namespace oryn
