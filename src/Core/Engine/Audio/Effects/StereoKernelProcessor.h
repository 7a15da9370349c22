#pragma once

#include "Core/Engine/Audio/AudioProcessor.h"

#include <algorithm>
#include <vector>

namespace oryn {

/// A processor over one of the stereo kernels of Platform/Dsp (a `Kernel` with
/// `prepare(rate, tuning)`, `process(interleaved stereo, frames)` and `reset()`).
/// Sound with another channel count is treated as stereo of its first channel and
/// written back to every channel. `latency` is what the kernel's output lags.
template <class Kernel>
class StereoKernelProcessor : public AudioProcessor {
public:
    explicit StereoKernelProcessor(const typename Kernel::Tuning& tuning, int latencyFrames = 0)
        : m_tuning(tuning)
        , m_latency(latencyFrames)
    {
    }

    void prepare(const AudioProcessSetup& setup) override
    {
        m_channels = std::max(setup.channels, 1);
        m_kernel.prepare(setup.sampleRate, m_tuning);
        m_scratch.assign(m_channels == 2 ? 0 : size_t(std::max(setup.maxBlockFrames, 1)) * 2, 0.0f);
    }
    void process(float* io, int frames) override
    {
        if (m_channels == 2) {
            m_kernel.process(io, frames);
            return;
        }
        const int block = int(m_scratch.size() / 2);
        for (int done = 0; done < frames && block > 0;) {
            const int n = std::min(block, frames - done);
            float* at = io + size_t(done) * size_t(m_channels);
            for (int i = 0; i < n; ++i)
                m_scratch[size_t(2 * i)] = m_scratch[size_t(2 * i + 1)] = at[size_t(i) * size_t(m_channels)];
            m_kernel.process(m_scratch.data(), n);
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < m_channels; ++c)
                    at[size_t(i) * size_t(m_channels) + size_t(c)] = m_scratch[size_t(2 * i)];
            done += n;
        }
    }
    int latencyFrames() const override { return m_latency; }
    void reset() override { m_kernel.reset(); }

    Kernel& kernel() { return m_kernel; }

private:
    typename Kernel::Tuning m_tuning;
    Kernel m_kernel;
    int m_latency = 0;
    int m_channels = 2;
    std::vector<float> m_scratch;
};

} // namespace oryn
