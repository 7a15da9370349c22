/*
 * Blends a reverb network's output with the dry sound, in blocks no longer than the scratch
 * buffers sized by prepare, which has to run before process. Both factories end in the same
 * constructor, so sizes, damping and mix are made finite and clamped on the way in. Stereo is
 * treated in place; other channel counts go through a stereo copy.
 */
#include "Core/Engine/Audio/Effects/ReverbProcessor.h"

#include "Core/Engine/Audio/Repair/EffectParameters.h"
#include "Core/Models/Effects/Effect.h"

#include <algorithm>
#include <cmath>

namespace oryn {

ReverbProcessor::ReverbProcessor(const ReverbNetwork::Tuning& tuning, double mix)
    : m_tuning(tuning)
    , m_mix(std::clamp(std::isfinite(mix) ? mix : 0.15, 0.0, 1.0))
{
}

std::unique_ptr<ReverbProcessor> ReverbProcessor::forSize(double size, double damping, double mix)
{
    const double s = std::clamp(std::isfinite(size) ? size : 0.4, 0.0, 1.0);
    ReverbNetwork::Tuning t;
    t.decaySeconds = ReverbNetwork::decayForSize(s);
    // A size of 0.4 gives a scale of 0.9.
    t.roomScale = 0.5 + s;
    t.damping = std::clamp(std::isfinite(damping) ? damping : 0.5, 0.0, 1.0);
    return std::make_unique<ReverbProcessor>(t, mix);
}

void ReverbProcessor::prepare(const AudioProcessSetup& setup)
{
    m_channels = std::max(setup.channels, 1);
    m_network.prepare(setup.sampleRate, m_tuning);
    const size_t block = size_t(std::max(setup.maxBlockFrames, 1)) * 2;
    m_wet.assign(block, 0.0f);
    // Stereo needs no copy, so this buffer stays empty for two channels.
    m_stereo.assign(m_channels == 2 ? 0 : block, 0.0f);
}

void ReverbProcessor::process(float* io, int frames)
{
    // Before prepare the wet buffer is empty, so block is 0 and the loop leaves the sound
    // untouched.
    const int block = int(m_wet.size() / 2);
    const float wet = float(m_mix), dry = 1.0f - wet;
    for (int done = 0; done < frames && block > 0;) {
        const int n = std::min(block, frames - done);
        float* at = io + size_t(done) * size_t(m_channels);
        float* stereo = at;
        // Only the first channel feeds the reverb here; what the others held is overwritten below.
        if (m_channels != 2) {
            stereo = m_stereo.data();
            for (int i = 0; i < n; ++i)
                stereo[2 * i] = stereo[2 * i + 1] = at[size_t(i) * size_t(m_channels)];
        }
        m_network.process(stereo, m_wet.data(), n);
        for (int i = 0; i < n * 2; ++i)
            stereo[i] = dry * stereo[i] + wet * m_wet[size_t(i)];
        // Both sides are averaged, so the network's left and right output reach every channel
        // equally.
        if (m_channels != 2) {
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < m_channels; ++c)
                    at[size_t(i) * size_t(m_channels) + size_t(c)] = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
        }
        done += n;
    }
}

void ReverbProcessor::reset()
{
    m_network.reset();
}

std::unique_ptr<AudioProcessor> ReverbProcessor::make(const Effect& effect)
{
    return forSize(EffectParameters::number(effect, QStringLiteral("size"), 0.4, 0.0, 1.0),
                   EffectParameters::number(effect, QStringLiteral("damping"), 0.5, 0.0, 1.0),
                   EffectParameters::number(effect, QStringLiteral("dryWet"), 0.15, 0.0, 1.0));
}

} // namespace oryn
