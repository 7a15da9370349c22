#pragma once

#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

/// How a script is spoken: pitch in semitones from the profile's voice, rate as a
/// factor of 175 words a minute, energy as a gain of 6 dB per unit.
struct VoiceCloneConfig {
    QString speakerName = QStringLiteral("Speaker 1");
    double pitchAdjust = 0;
    double rateAdjust = 1.0;
    double energyAdjust = 0;
    bool useNaturalPauses = true;
    bool addBreathSounds = false;
    QString outputLanguage = QStringLiteral("en-IN");

    bool operator==(const VoiceCloneConfig&) const = default;
};

/// All seven keys, in field order.
Json toJson(const VoiceCloneConfig& config);
/// Every key is required.
JsonStatus fromJson(const Json& j, VoiceCloneConfig& out);

} // namespace oryn
