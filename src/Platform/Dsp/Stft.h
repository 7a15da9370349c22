#pragma once

#include <complex>
#include <memory>
#include <vector>

namespace oryn {

/// A streaming short-time Fourier transform of one channel: periodic Hann windows
/// of `fftSize` samples, a hop of a quarter window (75 % overlap), the window
/// applied again after the inverse transform, and overlap-add scaled by the
/// window's constant sum, so a spectrum left untouched gives back the input
/// exactly (to float rounding), `latencyFrames()` later.
///
/// `process` hands each frame's `fftSize / 2 + 1` bins (unscaled FFTW order: DC
/// first, Nyquist last) to the caller's handler, which may change them in place.
/// Buffers and the plan are made in the constructor (under the FFTW planner lock);
/// `process` neither allocates nor locks, so it may run on the audio thread.
class Stft {
public:
    /// `fftSize` is rounded to a power of two in 64 … 65,536.
    explicit Stft(int fftSize);
    ~Stft();
    Stft(const Stft&) = delete;
    Stft& operator=(const Stft&) = delete;

    int fftSize() const { return m_size; }
    int hop() const { return m_hop; }
    int binCount() const { return m_size / 2 + 1; }
    int latencyFrames() const { return m_size; }

    /// Reads `frames` samples of `in` (`stride` apart) and writes as many delayed,
    /// processed samples to `out` (same stride; may equal `in`).
    template <class Handler>
    void process(const float* in, float* out, int frames, int stride, Handler&& handler)
    {
        for (int i = 0; i < frames; ++i) {
            const size_t at = size_t(i) * size_t(stride);
            m_input[size_t(m_fill)] = in[at];
            out[at] = m_output[size_t(m_fill)];
            if (++m_fill == m_hop) {
                handler(analyse(), binCount());
                synthesise();
                m_fill = 0;
            }
        }
    }
    void reset();

private:
    std::complex<float>* analyse();
    void synthesise();

    struct Plan;
    int m_size = 0;
    int m_hop = 0;
    int m_fill = 0;
    std::vector<float> m_window;
    std::vector<float> m_history; ///< the last fftSize input samples
    std::vector<float> m_input; ///< the hop being collected
    std::vector<float> m_output; ///< the finished hop being handed out
    std::vector<float> m_overlap; ///< overlap-add accumulator, fftSize samples
    std::unique_ptr<Plan> m_plan;
};

} // namespace oryn
