#pragma once

#include "Core/Engine/Audio/AudioProcessor.h"

namespace oryn {

/// A fixed gain in dB; also the pass-through (0 dB) for effects nobody processes.
class GainProcessor : public AudioProcessor {
public:
    explicit GainProcessor(double gainDB);

    void prepare(const AudioProcessSetup& setup) override;
    void process(float* interleaved, int frames) override;

    float gain() const { return m_gain; }

private:
    float m_gain = 1.0f;
    int m_channels = 2;
};

} // namespace oryn
