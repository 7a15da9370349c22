#include "Core/Engine/Audio/Repair/DeClickProcessor.h"

#include "Core/Engine/Audio/AudioProcessSetup.h"

#include <algorithm>
#include <cmath>

namespace oryn {

DeClickProcessor::DeClickProcessor(double strength)
{
    const double s = std::isfinite(strength) ? std::clamp(strength, 0.0, 1.0) : 0.5;
    m_k = 12.0 - 7.0 * s;
}

void DeClickProcessor::prepareRepair(const AudioProcessSetup& setup)
{
    m_detectors.assign(size_t(std::max(setup.channels, 1)), ClickDetector{});
    const int merge = std::max(1, setup.sampleRate / 500); // 2 ms
    for (ClickDetector& d : m_detectors)
        d.prepare(kBlock, m_k, merge);
    m_firstBlock.assign(m_detectors.size(), true);
}

void DeClickProcessor::repairBlock(float* ring, int channel)
{
    ClickDetector& d = m_detectors[size_t(channel)];
    // The first block's history is made-up silence: the sound's first samples
    // are not clicks.
    const int from = m_firstBlock[size_t(channel)] ? kBlock + ClickDetector::kOrder : kBlock;
    m_firstBlock[size_t(channel)] = false;
    m_repaired += d.find(ring, from, 2 * kBlock);
    d.repair(ring, 0, 3 * kBlock);
}

} // namespace oryn
