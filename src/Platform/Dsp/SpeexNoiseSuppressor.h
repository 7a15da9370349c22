#pragma once

#include <vector>

namespace oryn {

/// libspeexdsp's adaptive noise suppressor over interleaved float sound: one
/// suppressor state per channel, 10 ms frames, the noise estimate following the
/// sound as it goes (no print needed). Samples are handed over as 16-bit, as the
/// library takes them. Output lags input by one frame (`latencyFrames`). Made in
/// the constructor; `process` neither allocates nor locks.
class SpeexNoiseSuppressor {
public:
    /// `maxReductionDB` (0 … 60) caps how far noise is lowered.
    SpeexNoiseSuppressor(int sampleRate, int channels, double maxReductionDB);
    ~SpeexNoiseSuppressor();
    SpeexNoiseSuppressor(const SpeexNoiseSuppressor&) = delete;
    SpeexNoiseSuppressor& operator=(const SpeexNoiseSuppressor&) = delete;

    bool isValid() const { return !m_states.empty(); }
    int latencyFrames() const { return m_frame; }
    void process(float* interleaved, int frames);
    void reset();

private:
    void runFrame();

    int m_rate = 48000;
    int m_channels = 1;
    int m_frame = 480;
    int m_fill = 0;
    int m_reduction = 24;
    std::vector<void*> m_states;
    std::vector<short> m_in; ///< interleaved, one frame
    std::vector<short> m_plane; ///< one channel of a frame, as the library runs it
    std::vector<float> m_out; ///< interleaved, one frame
};

} // namespace oryn
