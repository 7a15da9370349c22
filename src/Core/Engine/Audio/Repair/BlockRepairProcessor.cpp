#include "Core/Engine/Audio/Repair/BlockRepairProcessor.h"

#include "Core/Engine/Audio/AudioProcessSetup.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace oryn {

void BlockRepairProcessor::prepare(const AudioProcessSetup& setup)
{
    m_channels = std::max(setup.channels, 1);
    m_rings.assign(size_t(m_channels) * 3 * kBlock, 0.0f);
    m_out.assign(size_t(m_channels) * kBlock, 0.0f);
    m_fill = 0;
    prepareRepair(setup);
}

void BlockRepairProcessor::reset()
{
    std::fill(m_rings.begin(), m_rings.end(), 0.0f);
    std::fill(m_out.begin(), m_out.end(), 0.0f);
    m_fill = 0;
}

void BlockRepairProcessor::process(float* interleaved, int frames)
{
    const size_t ch = size_t(m_channels);
    for (int i = 0; i < frames; ++i) {
        float* frame = interleaved + size_t(i) * ch;
        for (size_t c = 0; c < ch; ++c) {
            float* ring = m_rings.data() + c * 3 * kBlock;
            ring[2 * kBlock + m_fill] = std::isfinite(frame[c]) ? frame[c] : 0.0f;
            frame[c] = m_out[size_t(m_fill) * ch + c];
        }
        if (++m_fill < kBlock)
            continue;
        for (size_t c = 0; c < ch; ++c) {
            float* ring = m_rings.data() + c * 3 * kBlock;
            repairBlock(ring, int(c));
            for (int k = 0; k < kBlock; ++k)
                m_out[size_t(k) * ch + c] = ring[kBlock + k];
            std::memmove(ring, ring + kBlock, sizeof(float) * 2 * kBlock);
        }
        m_fill = 0;
    }
}

} // namespace oryn
