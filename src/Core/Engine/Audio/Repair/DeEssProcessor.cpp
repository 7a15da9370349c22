#include "Core/Engine/Audio/Repair/DeEssProcessor.h"

#include "Core/Engine/Audio/AudioProcessSetup.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace oryn {

DeEssProcessor::DeEssProcessor(double strength)
    : m_strength(std::isfinite(strength) ? std::clamp(strength, 0.0, 1.0) : 0.5)
{
}

void DeEssProcessor::prepare(const AudioProcessSetup& setup)
{
    m_channels = std::max(setup.channels, 1);
    const BiquadCoefficients hp =
        BiquadDesign{BiquadDesign::Shape::highPass, 5000.0, 0.0, 0.7071067811865476, BiquadDesign::WidthUnit::q}
            .coefficients(setup.sampleRate);
    m_high1 = Biquad(hp);
    m_high2 = Biquad(hp);
    m_high1.prepare(m_channels);
    m_high2.prepare(m_channels);
    DynamicsStage::Settings s;
    s.thresholdDB = -24.0 - 12.0 * m_strength;
    s.ratio = 2.0 + 6.0 * m_strength;
    s.kneeDB = 6.0;
    s.attackMs = 2.0;
    s.releaseMs = 60.0;
    m_compressor.setSettings(s);
    m_compressor.prepare(setup.sampleRate, m_channels);
    m_band.assign(size_t(std::max(setup.maxBlockFrames, 1)) * size_t(m_channels), 0.0f);
}

void DeEssProcessor::reset()
{
    m_high1.reset();
    m_high2.reset();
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
        for (size_t i = 0; i < count; ++i)
            x[i] -= m_band[i]; // the rest
        m_compressor.process(m_band.data(), n);
        for (size_t i = 0; i < count; ++i)
            x[i] += m_band[i];
        done += n;
    }
}

} // namespace oryn
