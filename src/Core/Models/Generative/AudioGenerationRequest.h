/*
 * Carries one audio request as plain data, with the voice choice's labels beside it. Settings that
 * may be left out are optionals, so an unset mood, tempo or voice stays distinct from a chosen
 * one.
 */
#pragma once

#include "Core/Models/Generative/AudioGenerationType.h"
#include "Core/Models/Generative/MoodTag.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

namespace oryn {

/// A piece of audio the user asked the studio for.
struct AudioGenerationRequest {
    enum class VoiceGender { male, female, neutral };

    QString id;
    AudioGenerationType type = AudioGenerationType::backgroundMusic;
    QString prompt;
    std::optional<MoodTag> mood;
    /// Lower and upper bound, both included.
    std::optional<std::pair<double, double>> tempoRange;
    double durationSeconds = 0;
    std::optional<QUrl> referenceTrackURL;
    QList<QString> instruments;
    std::optional<QString> voiceoverText;
    std::optional<VoiceGender> voiceGender;
};

// EnumTraits is a template of the namespace, so the specialisation for this nested enum stands
// outside the struct, after the enum is declared.
template <>
struct EnumTraits<AudioGenerationRequest::VoiceGender> {
    using G = AudioGenerationRequest::VoiceGender;
    static constexpr std::array<EnumCase<G>, 3> cases{{
        {G::male, "Male"},
        {G::female, "Female"},
        {G::neutral, "Neutral"},
    }};
};

} // namespace oryn
