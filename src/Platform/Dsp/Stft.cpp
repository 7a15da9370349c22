/*
 * Collects samples into hops and, at each full hop, transforms the latest window, lets the caller
 * edit its bins and overlap-adds the result. Analysis and synthesis share the plan's two buffers,
 * so they must alternate, with the handler between them.
 */
#include "Platform/Dsp/Stft.h"

#include "Platform/Dsp/FftwPlannerLock.h"

#include <fftw3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <mutex>
#include <numbers>

namespace oryn {

struct Stft::Plan {
    float* time = nullptr;
    fftwf_complex* bins = nullptr;
    fftwf_plan forward = nullptr;
    fftwf_plan inverse = nullptr;

    explicit Plan(int n)
    {
        time = fftwf_alloc_real(size_t(n));
        bins = fftwf_alloc_complex(size_t(n / 2 + 1));
        // FFTW's planner shares global state, so making and destroying plans takes the lock;
        // executing a plan does not need it.
        std::lock_guard lock(fftwPlannerMutex());
        forward = fftwf_plan_dft_r2c_1d(n, time, bins, FFTW_ESTIMATE);
        inverse = fftwf_plan_dft_c2r_1d(n, bins, time, FFTW_ESTIMATE);
    }
    ~Plan()
    {
        {
            std::lock_guard lock(fftwPlannerMutex());
            fftwf_destroy_plan(forward);
            fftwf_destroy_plan(inverse);
        }
        fftwf_free(bins);
        fftwf_free(time);
    }
};

Stft::Stft(int fftSize)
{
    // Clamping first keeps the rounding within 65536. A request of 1000 becomes 1024, with a hop
    // of 256 and 513 bins.
    m_size = int(std::bit_ceil(unsigned(std::clamp(fftSize, 64, 65536))));
    m_hop = m_size / 4;
    m_window.resize(size_t(m_size));
    for (int i = 0; i < m_size; ++i)
        m_window[size_t(i)] = float(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / m_size));
    m_history.assign(size_t(m_size), 0.0f);
    m_input.assign(size_t(m_hop), 0.0f);
    m_output.assign(size_t(m_hop), 0.0f);
    m_overlap.assign(size_t(m_size), 0.0f);
    m_plan = std::make_unique<Plan>(m_size);
}

// Defined here, where Plan is complete, because unique_ptr needs the full type to delete it.
Stft::~Stft() = default;

void Stft::reset()
{
    std::fill(m_history.begin(), m_history.end(), 0.0f);
    std::fill(m_input.begin(), m_input.end(), 0.0f);
    std::fill(m_output.begin(), m_output.end(), 0.0f);
    std::fill(m_overlap.begin(), m_overlap.end(), 0.0f);
    m_fill = 0;
}

std::complex<float>* Stft::analyse()
{
    // Slide the history by one hop and append the new hop.
    std::memmove(m_history.data(), m_history.data() + m_hop, sizeof(float) * size_t(m_size - m_hop));
    std::memcpy(m_history.data() + (m_size - m_hop), m_input.data(), sizeof(float) * size_t(m_hop));
    for (int i = 0; i < m_size; ++i)
        m_plan->time[i] = m_history[size_t(i)] * m_window[size_t(i)];
    fftwf_execute(m_plan->forward);
    // FFTW's complex type is two floats, laid out like std::complex. The inverse transform may
    // overwrite these bins, so the pointer serves only until synthesise runs.
    return reinterpret_cast<std::complex<float>*>(m_plan->bins);
}

void Stft::synthesise()
{
    fftwf_execute(m_plan->inverse);
    // Periodic Hann squared at a quarter-window hop sums to 3/2; the inverse
    // transform is unnormalised (a factor of fftSize).
    const float scale = 1.0f / (1.5f * float(m_size));
    for (int i = 0; i < m_size; ++i) {
        float v = m_plan->time[i] * m_window[size_t(i)] * scale;
        // A non-finite value would also spoil what the other overlapping frames add to this slot,
        // so it counts as silence.
        if (!std::isfinite(v))
            v = 0.0f;
        m_overlap[size_t(i)] += v;
    }
    // The first hop has now received all four overlapping frames and is final. The rest slides
    // down, and the freed end is zeroed for the next frame to add into.
    std::memcpy(m_output.data(), m_overlap.data(), sizeof(float) * size_t(m_hop));
    std::memmove(m_overlap.data(), m_overlap.data() + m_hop, sizeof(float) * size_t(m_size - m_hop));
    std::fill(m_overlap.begin() + (m_size - m_hop), m_overlap.end(), 0.0f);
}

} // namespace oryn
