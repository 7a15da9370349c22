#pragma once

#include "Core/Models/Audio/LoudnessMeasurement.h"

#include <memory>

namespace oryn {

/// EBU R128 loudness (libebur128) of interleaved float sound fed block by block:
/// mono, stereo or 5.1 (FL FR C LFE SL SR; the LFE is left out, surrounds weigh
/// +1.5 dB). Used by the mixdown's measuring pass and by the bus and master taps.
/// Not thread-safe.
class MixLoudnessMeter {
public:
    MixLoudnessMeter(int channels, int sampleRate);
    ~MixLoudnessMeter();
    MixLoudnessMeter(const MixLoudnessMeter&) = delete;
    MixLoudnessMeter& operator=(const MixLoudnessMeter&) = delete;

    void add(const float* interleaved, int frames);
    LoudnessMeasurement measurement() const;

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace oryn
