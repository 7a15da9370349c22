#pragma once

#include <array>
#include <span>
#include <vector>

namespace oryn {

/// Finds clicks: impulses that a linear predictor of the sound cannot explain.
///
///     samples -> order-16 linear prediction (autocorrelation + Levinson-Durbin,
///                fitted to the region) -> residual e[n]
///             -> |e| above k × the median |e| of its 256-sample block and the
///                blocks beside it (the local median deviation), and above
///                -66 dBFS -> spans, merged when closer than `mergeFrames`
///
/// and repairs them: each span is filled from both sides by the same predictor,
/// forward from the sound before it and backward from the sound after it, the two
/// cross-faded. `prepare` allocates the scratch space for regions up to a size;
/// `find` and `repair` then neither allocate nor lock.
class ClickDetector {
public:
    static constexpr int kOrder = 16;
    struct Span {
        int start = 0; ///< first damaged sample
        int end = 0; ///< one past the last
    };

    /// `k` (≥ 3) scales the median deviation; 8 leaves normal sound alone.
    void prepare(int maxRegion, double k = 8.0, int mergeFrames = 96, int maxSpans = 1024);

    /// Spans in [from, to) of `samples` (indices into it); the kOrder samples before
    /// `from` must be readable. Returns how many were found (at most maxSpans).
    int find(const float* samples, int from, int to);
    const std::vector<Span>& spans() const { return m_spans; }
    /// |e| of the last `find`, one per sample of [from, to); empty when the
    /// region could not be fitted (too short, or silent).
    std::span<const float> residual() const { return {m_residual.data(), size_t(m_fitted)}; }

    /// Fills each found span (widened by 2 samples a side) from `samples`'
    /// neighbourhood within [lo, hi); spans longer than `maxRepair` are left alone.
    void repair(float* samples, int lo, int hi, int maxRepair = 256);

private:
    static constexpr int kBlock = 256;
    static constexpr double kQuietest = 0.0005;
    bool fit(const float* samples, int from, int to);

    double m_k = 8.0;
    int m_merge = 96;
    int m_maxSpans = 1024;
    std::array<double, kOrder + 1> m_lpc{}; ///< a[0] = 1; prediction x[n] ≈ -Σ a[j] x[n-j]
    std::vector<float> m_residual;
    std::vector<float> m_scratch;
    std::vector<float> m_forward, m_backward;
    std::vector<Span> m_spans;
    std::vector<double> m_blockMedians;
    int m_fitted = 0;
    int m_found = 0;
};

} // namespace oryn
