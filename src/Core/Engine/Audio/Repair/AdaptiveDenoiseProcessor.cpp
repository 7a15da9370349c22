#include "Core/Engine/Audio/Repair/AdaptiveDenoiseProcessor.h"

#include "Core/Engine/Audio/AudioProcessSetup.h"
#include "Platform/Dsp/SpeexNoiseSuppressor.h"

namespace oryn {

AdaptiveDenoiseProcessor::AdaptiveDenoiseProcessor(double maxReductionDB)
    : m_reductionDB(maxReductionDB)
{
}

AdaptiveDenoiseProcessor::~AdaptiveDenoiseProcessor() = default;

void AdaptiveDenoiseProcessor::prepare(const AudioProcessSetup& setup)
{
    m_suppressor = std::make_unique<SpeexNoiseSuppressor>(setup.sampleRate, setup.channels, m_reductionDB);
}

void AdaptiveDenoiseProcessor::process(float* interleaved, int frames)
{
    if (m_suppressor)
        m_suppressor->process(interleaved, frames);
}

int AdaptiveDenoiseProcessor::latencyFrames() const
{
    return m_suppressor ? m_suppressor->latencyFrames() : 0;
}

void AdaptiveDenoiseProcessor::reset()
{
    if (m_suppressor)
        m_suppressor->reset();
}

} // namespace oryn
