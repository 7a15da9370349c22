#pragma once

#include "Core/Engine/Audio/Repair/ORYNEQBand.h"

#include <QList>

#include <optional>

namespace oryn {

/// Pure recipes that turn repair settings into equaliser bands for the offline render.
namespace ORYNAudioCleanupRecipe {

/// The centre frequencies at which a noise print is measured, in Hz.
inline constexpr float kNoisePrintFrequencies[10] = {31, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};

/// Hum notches at `humHz` and its 2nd and 3rd harmonics (-min(30 × strength, 30)
/// dB, 0.2 octave), a de-noise cut at 8 kHz (-min(12 × s, 12) dB, 1.5 octaves) and
/// a de-ess cut at 6.5 kHz (-min(18 × s, 18) dB, 0.7 octave), each only when its
/// strength is above 0. Strengths that are not numbers count as 0.
QList<ORYNEQBand> cleanupBands(std::optional<float> humHz, float humStrength, float deNoiseStrength,
                               float deEssStrength);

/// One cut per learned band level (at most ten), following the noise: a band
/// whose noise sits at -80 dBFS or below is left alone, one at -30 dBFS or louder
/// gets the full 24 dB × amount, and levels between get a proportional cut.
/// `reductionAmount` is clamped to 0…1; levels that are not numbers give no cut.
QList<ORYNEQBand> noisePrintBands(const QList<double>& learnedBandsDBFS, double reductionAmount);

} // namespace ORYNAudioCleanupRecipe

} // namespace oryn
