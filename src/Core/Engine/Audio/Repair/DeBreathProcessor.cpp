#include "Core/Engine/Audio/Repair/DeBreathProcessor.h"

#include "Core/Engine/Audio/AudioProcessSetup.h"
#include "Core/Engine/Audio/Repair/EffectParameters.h"
#include "Core/Models/Effects/Effect.h"

#include <algorithm>
#include <cmath>

namespace oryn {

DeBreathProcessor::DeBreathProcessor(double attenuationDB, double fadeMs)
    : m_attenuation(std::pow(10.0, std::clamp(attenuationDB, -40.0, -6.0) / 20.0))
    , m_fadeMs(std::clamp(fadeMs, 1.0, 500.0))
{
}

std::unique_ptr<AudioProcessor> DeBreathProcessor::make(const Effect& effect)
{
    return std::make_unique<DeBreathProcessor>(
        EffectParameters::number(effect, QStringLiteral("threshold"), -18.0, -40.0, -6.0),
        EffectParameters::number(effect, QStringLiteral("windowMs"), 3.0, 1.0, 500.0));
}

void DeBreathProcessor::prepare(const AudioProcessSetup& setup)
{
    m_channels = std::max(setup.channels, 1);
    const int rate = std::max(setup.sampleRate, 1);
    m_window = std::max(1, int(rate * 0.025));
    m_decayPerWindow = 1.0 * m_window / rate; // 1 dB per second
    m_step = 1.0 / std::max(1.0, m_fadeMs * 0.001 * rate);
    reset();
}

void DeBreathProcessor::reset()
{
    m_filled = 0;
    m_sum = 0.0;
    m_primed = false;
    m_floorDB = 0.0;
    m_speechDB = -100.0;
    m_target = 1.0;
    m_gain = 1.0;
    m_reductionDB = 0.0f;
}

void DeBreathProcessor::process(float* interleaved, int frames)
{
    const size_t stride = size_t(m_channels);
    double lowest = 1.0;
    for (int i = 0; i < frames; ++i) {
        float* frame = interleaved + size_t(i) * stride;
        double mono = 0.0;
        for (size_t c = 0; c < stride; ++c)
            mono += std::isfinite(frame[c]) ? frame[c] : 0.0f;
        mono /= double(stride);
        m_sum += mono * mono;
        if (++m_filled == m_window) {
            const double level = m_sum > 1e-20 ? 10.0 * std::log10(m_sum / m_window) : -100.0;
            if (!m_primed) {
                m_floorDB = level;
                m_speechDB = level;
                m_primed = true;
            }
            m_floorDB = level < m_floorDB ? level : m_floorDB + m_decayPerWindow;
            m_speechDB = level > m_speechDB ? level : m_speechDB - m_decayPerWindow;
            const double lo = m_floorDB + 6.0, hi = m_speechDB - 15.0;
            m_target = lo < hi && level >= lo && level <= hi ? m_attenuation : 1.0;
            m_filled = 0;
            m_sum = 0.0;
        }
        if (m_gain < m_target)
            m_gain = std::min(m_target, m_gain + m_step);
        else if (m_gain > m_target)
            m_gain = std::max(m_target, m_gain - m_step);
        lowest = std::min(lowest, m_gain);
        const auto g = float(m_gain);
        for (size_t c = 0; c < stride; ++c)
            frame[c] = std::isfinite(frame[c]) ? frame[c] * g : 0.0f;
    }
    m_reductionDB = float(20.0 * std::log10(lowest));
}

} // namespace oryn
