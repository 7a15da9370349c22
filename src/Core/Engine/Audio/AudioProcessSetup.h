#pragma once

namespace oryn {

/// What a processor is prepared for: the rate, the interleaved channel count and
/// the longest block it will be handed.
struct AudioProcessSetup {
    int sampleRate = 48000;
    int channels = 2;
    int maxBlockFrames = 1024;

    bool operator==(const AudioProcessSetup&) const = default;
};

} // namespace oryn
