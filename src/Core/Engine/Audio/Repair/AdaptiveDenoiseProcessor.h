#pragma once

#include "Core/Engine/Audio/AudioProcessor.h"

#include <array>
#include <complex>
#include <memory>
#include <vector>

namespace oryn {

class Stft;

/// Adaptive noise reduction (no print): each channel's noise is estimated from
/// the sound as it goes, in a short-time spectrum of about 20 ms windows (1,024
/// samples at 48 kHz, a quarter-window hop):
///
///     |X|² smoothed over 10 ms and neighbouring bins -> its minimum over the
///     last one to two seconds, twice over, is the noise
///     -> a priori SNR ξ decided from the last hop's clean estimate
///     -> Wiener gain G = ξ / (1 + ξ), at least the floor (-maxReduction dB)
///     -> weighted by how surely the bin holds sound, from ξ smoothed over
///        100 ms and neighbouring bins: (p √G + (1 - p) √floor)²
///
/// Noise that grows is followed within two seconds (a third of a second in the
/// first second and a half); a steady tone longer than that is noise to it. At
/// 0 dB the sound passes unchanged, `latencyFrames` later. Samples that are not
/// finite are treated as silence. `prepare` allocates; `process` neither
/// allocates nor locks.
class AdaptiveDenoiseProcessor : public AudioProcessor {
public:
    /// `maxReductionDB` (0 … 60) caps how far noise is lowered.
    explicit AdaptiveDenoiseProcessor(double maxReductionDB);
    ~AdaptiveDenoiseProcessor() override;

    void prepare(const AudioProcessSetup& setup) override;
    void process(float* interleaved, int frames) override;
    int latencyFrames() const override;
    void reset() override;

private:
    /// One channel's estimates, per bin.
    struct Channel {
        std::vector<float> smoothed; ///< |X|² over time and neighbouring bins
        std::vector<float> minimum; ///< of `smoothed`, over the last one or two windows
        std::vector<float> windowMinimum; ///< of `smoothed`, in the window under way
        std::vector<float> clean; ///< the last hop's clean |X|² (G² × |X|²)
        std::vector<float> sureness; ///< a priori SNR smoothed, for how surely a bin holds sound
        std::vector<float> power; ///< this hop's |X|², scratch
        std::vector<float> prior; ///< this hop's a priori SNR, scratch
        long long hops = 0;
        int windowHops = 0;

        std::array<std::vector<float>*, 7> arrays()
        {
            return {&smoothed, &minimum, &windowMinimum, &clean, &sureness, &power, &prior};
        }
    };
    void shape(Channel& channel, std::complex<float>* bins, int count);
    void clear(Channel& channel);

    double m_reductionDB = 24.0;
    int m_channels = 0;
    std::vector<std::unique_ptr<Stft>> m_stft;
    std::vector<Channel> m_state;
    // Per-hop constants of the rate and hop in use.
    float m_floor = 1.0f; ///< the least gain
    float m_smoothKeep = 0.0f;
    float m_surenessKeep = 0.0f;
    int m_startHops = 1; ///< hops in the minimum's window while the estimate settles
    int m_settledHops = 1; ///< … and after
    long long m_settleHops = 1;
};

} // namespace oryn
