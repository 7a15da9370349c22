/*
 * Converts decibels to a linear factor once, then multiplies each sample by it: -20 dB becomes
 * 0.1, and a non-finite gain becomes 1, which process skips.
 */
#include "Core/Engine/Audio/GainProcessor.h"

#include <cmath>

namespace oryn {

GainProcessor::GainProcessor(double gainDB)
    : m_gain(std::isfinite(gainDB) ? float(std::pow(10.0, gainDB / 20.0)) : 1.0f)
{
}

void GainProcessor::prepare(const AudioProcessSetup& setup)
{
    m_channels = setup.channels;
}

void GainProcessor::process(float* interleaved, int frames)
{
    if (m_gain == 1.0f)
        return;
    const int n = frames * m_channels;
    for (int i = 0; i < n; ++i)
        interleaved[i] *= m_gain;
}

} // namespace oryn
