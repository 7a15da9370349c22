/*
 * Maps repair strengths and measured noise levels to parametric cuts. Nothing is kept between
 * calls, and strengths and levels that are not finite become 0 before any arithmetic, so no band
 * gets a NaN gain.
 */
#include "Core/Engine/Audio/Repair/ORYNAudioCleanupRecipe.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

// Negative strengths pass through unchanged; the tests for > 0 in cleanupBands() drop them.
float strengthOf(float s)
{
    return std::isfinite(s) ? s : 0.0f;
}

} // namespace

QList<ORYNEQBand> ORYNAudioCleanupRecipe::cleanupBands(std::optional<float> humHz, float humStrength,
                                                       float deNoiseStrength, float deEssStrength)
{
    QList<ORYNEQBand> bands;
    humStrength = strengthOf(humStrength);
    deNoiseStrength = strengthOf(deNoiseStrength);
    deEssStrength = strengthOf(deEssStrength);
    if (humHz && std::isfinite(*humHz) && *humHz > 0.0f && humStrength > 0.0f) {
        // Strength 0.5 gives -15 dB. With hum at 50 Hz the cuts land at 50, 100 and 150 Hz.
        const float gain = -std::min(30.0f * humStrength, 30.0f);
        for (int harmonic = 1; harmonic <= 3; ++harmonic)
            bands.append({*humHz * float(harmonic), gain, 0.2f, false, ORYNEQFilterType::parametric});
    }
    if (deNoiseStrength > 0.0f)
        bands.append({8000.0f, -std::min(12.0f * deNoiseStrength, 12.0f), 1.5f, false, ORYNEQFilterType::parametric});
    if (deEssStrength > 0.0f)
        bands.append({6500.0f, -std::min(18.0f * deEssStrength, 18.0f), 0.7f, false, ORYNEQFilterType::parametric});
    return bands;
}

QList<ORYNEQBand> ORYNAudioCleanupRecipe::noisePrintBands(const QList<double>& learnedBandsDBFS, double reductionAmount)
{
    const double amount = std::isfinite(reductionAmount) ? std::clamp(reductionAmount, 0.0, 1.0) : 0.0;
    QList<ORYNEQBand> bands;
    // The index also selects the centre frequency, so levels must come in the order of
    // kNoisePrintFrequencies, and the cap keeps it inside that array.
    const qsizetype n = std::min<qsizetype>(learnedBandsDBFS.size(), 10);
    for (qsizetype i = 0; i < n; ++i) {
        const auto level = float(learnedBandsDBFS[i]);
        // A level of -55 gives (-55 + 80) / 50 = 0.5; with amount 0.5 the cut is 24 × 0.5 × 0.5 =
        // 6 dB. A share of 0 still adds a band, with no gain change.
        const float share = std::isfinite(level) ? std::clamp((level + 80.0f) / 50.0f, 0.0f, 1.0f) : 0.0f;
        const float cut = std::min(24.0f * share * float(amount), 24.0f);
        bands.append({kNoisePrintFrequencies[i], -cut, 1.0f, false, ORYNEQFilterType::parametric});
    }
    return bands;
}

} // namespace oryn
