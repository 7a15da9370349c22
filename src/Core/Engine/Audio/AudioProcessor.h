#pragma once

#include "Core/Engine/Audio/AudioProcessSetup.h"

namespace oryn {

/// One sound treatment of the mix (a clip effect or a bus insert).
///
/// Contract: `prepare` runs before the first block, off the audio thread, and may
/// allocate; `process` runs on the audio thread and must neither allocate nor lock
/// nor wait; `reset` clears the treatment's memory (tails, envelopes) at a seek.
class AudioProcessor {
public:
    virtual ~AudioProcessor() = default;

    virtual void prepare(const AudioProcessSetup& setup) = 0;
    /// Treats `frames` interleaved frames in place.
    virtual void process(float* interleaved, int frames) = 0;
    /// Frames by which the output lags the input.
    virtual int latencyFrames() const { return 0; }
    virtual void reset() { }
    /// The gain reduction of the last block, in dB (0 or negative), for meters.
    virtual float gainReductionDB() const { return 0.0f; }
};

} // namespace oryn
