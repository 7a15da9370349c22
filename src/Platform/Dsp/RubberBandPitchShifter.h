#pragma once

#include <memory>
#include <vector>

namespace oryn {

/// librubberband's real-time pitch shifter over interleaved float sound at an
/// unchanged length. The finer engine (R3) sounds best and can move the formants
/// on their own (`formantScale`, a frequency ratio; 0 leaves them to
/// `preserveFormants`); the faster engine (R2) costs less. Output lags input by
/// `latencyFrames()`, a constant for the shifter's life: the library's own delay
/// plus room for the blocks it hands back unevenly. Made in the constructor;
/// `process` does not allocate.
class RubberBandPitchShifter {
public:
    struct Setup {
        int sampleRate = 48000;
        int channels = 2;
        int maxBlockFrames = 1024; ///< blocks may be longer: they are run in pieces
        double pitchScale = 1.0; ///< frequency ratio, 2 = an octave up
        bool finer = true;
        bool preserveFormants = false;
        double formantScale = 0.0;
        /// The ratio will be changed while running (setPitchScale): the delay is
        /// then measured over the whole range, so it holds whatever the ratio.
        bool variablePitch = false;
    };

    explicit RubberBandPitchShifter(const Setup& setup);
    ~RubberBandPitchShifter();
    RubberBandPitchShifter(const RubberBandPitchShifter&) = delete;
    RubberBandPitchShifter& operator=(const RubberBandPitchShifter&) = delete;

    int latencyFrames() const { return m_latency; }
    /// How far ahead of what it hands out the shifter reads its input: a new ratio
    /// is heard on the output this many frames before the input given with it.
    int readAheadFrames() const { return m_readAhead; }
    /// A new frequency ratio (held within 1/8 … 8) from the next block on; for a
    /// shifter made with `variablePitch`. Does not allocate.
    void setPitchScale(double scale);
    void process(float* interleaved, int frames);
    /// Forgets the sound so far (a seek): the next block starts from silence.
    void reset();

private:
    void prime();
    int measureLag();

    struct Library;
    std::unique_ptr<Library> m_lib;
    Setup m_setup;
    int m_latency = 0;
    int m_discard = 0; ///< output frames still to drop after priming
    int m_readAhead = 0;
    std::vector<float> m_planes; ///< channel-major scratch, maxBlockFrames per channel
    std::vector<float*> m_planePtrs;
    std::vector<float> m_fifo; ///< interleaved output waiting to leave, circular
    int m_fifoCap = 0;
    int m_fifoRead = 0;
    int m_fifoFill = 0;
};

} // namespace oryn
