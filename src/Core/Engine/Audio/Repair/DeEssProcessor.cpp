#include "Core/Engine/Audio/Repair/DeEssProcessor.h"

#include "Core/Engine/Audio/AudioProcessSetup.h"
#include "Core/Engine/Audio/Repair/EffectParameters.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace oryn {

namespace {

double finiteIn(double value, double lo, double hi, double fallback)
{
    return std::isfinite(value) ? std::clamp(value, lo, hi) : fallback;
}

} // namespace

DeEssProcessor::DeEssProcessor(double strength)
{
    const double s = finiteIn(strength, 0.0, 1.0, 0.5);
    m_bandSettings.thresholdDB = -24.0 - 12.0 * s;
    m_bandSettings.ratio = 2.0 + 6.0 * s;
    m_bandSettings.kneeDB = 6.0;
    m_bandSettings.attackMs = 2.0;
    m_bandSettings.releaseMs = 60.0;
}

DeEssProcessor::DeEssProcessor(double frequency, double thresholdDB, double reductionDB)
    : m_frequency(finiteIn(frequency, 2000.0, 16000.0, 7000.0))
{
    m_bandSettings.thresholdDB = finiteIn(thresholdDB, -60.0, 0.0, -20.0);
    m_bandSettings.ratio = 4.0;
    m_bandSettings.kneeDB = 6.0;
    m_bandSettings.attackMs = 2.0;
    m_bandSettings.releaseMs = 60.0;
    m_bandSettings.maxReductionDB = finiteIn(reductionDB, 0.0, 24.0, 6.0);
}

std::unique_ptr<AudioProcessor> DeEssProcessor::makeChainEntry(const Effect& effect)
{
    return std::make_unique<DeEssProcessor>(
        EffectParameters::number(effect, QStringLiteral("frequency"), 7000.0, 2000.0, 16000.0),
        EffectParameters::number(effect, QStringLiteral("threshold"), -20.0, -60.0, 0.0),
        EffectParameters::number(effect, QStringLiteral("reduction"), 6.0, 0.0, 24.0));
}

void DeEssProcessor::prepare(const AudioProcessSetup& setup)
{
    m_channels = std::max(setup.channels, 1);
    const auto design = [&](BiquadDesign::Shape shape) {
        return BiquadDesign{shape, m_frequency, 0.0, 0.7071067811865476, BiquadDesign::WidthUnit::q}.coefficients(
            setup.sampleRate);
    };
    const BiquadCoefficients hp = design(BiquadDesign::Shape::highPass);
    const BiquadCoefficients lp = design(BiquadDesign::Shape::lowPass);
    for (Biquad* filter : {&m_high1, &m_high2}) {
        *filter = Biquad(hp);
        filter->prepare(m_channels);
    }
    for (Biquad* filter : {&m_low1, &m_low2}) {
        *filter = Biquad(lp);
        filter->prepare(m_channels);
    }
    m_compressor.setSettings(m_bandSettings);
    m_compressor.prepare(setup.sampleRate, m_channels);
    m_band.assign(size_t(std::max(setup.maxBlockFrames, 1)) * size_t(m_channels), 0.0f);
}

void DeEssProcessor::reset()
{
    m_high1.reset();
    m_high2.reset();
    m_low1.reset();
    m_low2.reset();
    m_compressor.reset();
}

void DeEssProcessor::process(float* interleaved, int frames)
{
    const size_t ch = size_t(m_channels);
    const int maxBlock = int(m_band.size() / ch);
    for (int done = 0; done < frames;) {
        const int n = std::min(frames - done, maxBlock);
        float* x = interleaved + size_t(done) * ch;
        const size_t count = size_t(n) * ch;
        std::memcpy(m_band.data(), x, count * sizeof(float));
        m_high1.process(m_band.data(), n);
        m_high2.process(m_band.data(), n);
        m_low1.process(x, n);
        m_low2.process(x, n);
        m_compressor.process(m_band.data(), n);
        for (size_t i = 0; i < count; ++i)
            x[i] += m_band[i];
        done += n;
    }
}

} // namespace oryn
