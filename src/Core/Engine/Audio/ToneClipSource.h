#pragma once

#include "Core/Engine/Audio/AudioClipSource.h"

#include <QList>

#include <optional>

namespace oryn {

struct Effect;

/// A generated line-up tone: a sine on both channels, computed from the sample
/// position, so any stretch of it reads the same whenever it is asked for.
class ToneClipSource : public AudioClipSource {
public:
    /// The level of the generators panel's test tone: −20 dBFS peak.
    static constexpr double kLevel = 0.1;

    ToneClipSource(double frequency, double level = kLevel);
    void read(qint64 position, int count, float* out) override;

    /// The tone a clip's enabled "tone_generator" effect asks for: its
    /// "frequency" (20 Hz … 20 kHz, 1 kHz when unreadable) at −20 dBFS. None
    /// without such an effect.
    static std::optional<double> frequencyOf(const QList<Effect>& effects);

private:
    double m_frequency;
    double m_level;
};

} // namespace oryn
