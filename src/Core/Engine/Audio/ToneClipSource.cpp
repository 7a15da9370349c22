/*
 * Computes a sine from the absolute sample position with no running phase, and picks its frequency
 * from a clip's effects.
 */
#include "Core/Engine/Audio/ToneClipSource.h"

#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace oryn {

// std::clamp would let NaN through, so non-finite values take the defaults instead.
ToneClipSource::ToneClipSource(double frequency, double level)
    : m_frequency(std::isfinite(frequency) ? std::clamp(frequency, 20.0, 20000.0) : 1000.0)
    , m_level(std::isfinite(level) ? std::clamp(level, 0.0, 1.0) : kLevel)
{
}

void ToneClipSource::read(qint64 position, int count, float* out)
{
    // The phase of whole cycles is dropped before the sine, so positions hours in
    // keep their precision.
    const double cyclesPerSample = m_frequency / kSampleRate;
    for (int i = 0; i < count; ++i) {
        const qint64 n = position + i;
        double cycles = double(n) * cyclesPerSample;
        // For example, 1.25 cycles become 0.25, the sine's positive peak.
        cycles -= std::floor(cycles);
        // Positions before 0 are silent, and the tone starts there at phase zero.
        const float v = n < 0 ? 0.0f : float(m_level * std::sin(2.0 * std::numbers::pi * cycles));
        out[2 * i] = v;
        out[2 * i + 1] = v;
    }
}

std::optional<double> ToneClipSource::frequencyOf(const QList<Effect>& effects)
{
    for (const Effect& e : effects) {
        // The first enabled tone generator decides; later ones are not read.
        if (!e.enabled || e.type != EffectTypeName::toneGenerator)
            continue;
        const auto f = e.parameters.constFind(QStringLiteral("frequency"));
        // A missing frequency falls back to 1000 Hz, while a finite 5 is raised to 20.
        const std::optional<double> hz = f == e.parameters.constEnd() ? std::nullopt : CodableNumber::finite(*f);
        return hz ? std::clamp(*hz, 20.0, 20000.0) : 1000.0;
    }
    return std::nullopt;
}

} // namespace oryn
