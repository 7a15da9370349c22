#pragma once

#include "Core/Engine/Audio/AudioProcessor.h"

#include <memory>

namespace oryn {

class SpeexNoiseSuppressor;

/// Adaptive noise reduction (no print): libspeexdsp's suppressor per channel.
class AdaptiveDenoiseProcessor : public AudioProcessor {
public:
    explicit AdaptiveDenoiseProcessor(double maxReductionDB);
    ~AdaptiveDenoiseProcessor() override;

    void prepare(const AudioProcessSetup& setup) override;
    void process(float* interleaved, int frames) override;
    int latencyFrames() const override;
    void reset() override;

private:
    double m_reductionDB = 24.0;
    std::unique_ptr<SpeexNoiseSuppressor> m_suppressor;
};

} // namespace oryn
