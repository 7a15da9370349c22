#include "Platform/Dsp/ClickDetector.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace oryn {

void ClickDetector::prepare(int maxRegion, double k, int mergeFrames, int maxSpans)
{
    m_k = std::max(3.0, std::isfinite(k) ? k : 8.0);
    m_merge = std::max(1, mergeFrames);
    m_maxSpans = std::max(1, maxSpans);
    m_residual.assign(size_t(std::max(maxRegion, 1)), 0.0f);
    m_scratch.assign(m_residual.size(), 0.0f);
    m_blockMedians.assign(m_residual.size() / kBlock + 1, 0.0);
    m_forward.assign(size_t(4096), 0.0f);
    m_backward.assign(size_t(4096), 0.0f);
    m_spans.assign(size_t(m_maxSpans), Span{});
    m_spans.clear();
}

bool ClickDetector::fit(const float* x, int from, int to)
{
    const int n = to - from;
    if (n <= kOrder * 2)
        return false;
    std::array<double, kOrder + 1> r{};
    // Autocorrelation of the Hann-windowed region.
    for (int i = 0; i < n; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (i + 0.5) / n);
        m_scratch[size_t(i)] = float(x[from + i] * w);
    }
    for (int lag = 0; lag <= kOrder; ++lag) {
        double sum = 0.0;
        for (int i = lag; i < n; ++i)
            sum += double(m_scratch[size_t(i)]) * m_scratch[size_t(i - lag)];
        r[size_t(lag)] = sum;
    }
    if (!(r[0] > 1e-18))
        return false;
    r[0] *= 1.0 + 1e-9;
    std::array<double, kOrder + 1> a{}, prev{};
    a[0] = 1.0;
    double error = r[0];
    for (int i = 1; i <= kOrder; ++i) {
        double acc = r[size_t(i)];
        for (int j = 1; j < i; ++j)
            acc += a[size_t(j)] * r[size_t(i - j)];
        const double reflection = -acc / error;
        prev = a;
        for (int j = 1; j < i; ++j)
            a[size_t(j)] = prev[size_t(j)] + reflection * prev[size_t(i - j)];
        a[size_t(i)] = reflection;
        error *= 1.0 - reflection * reflection;
        if (!(error > 0.0))
            break;
    }
    m_lpc = a;
    return true;
}

int ClickDetector::find(const float* x, int from, int to)
{
    m_spans.clear();
    m_fitted = 0;
    to = std::min(to, from + int(m_residual.size()));
    const int n = to - from;
    if (n <= kOrder * 2 || !fit(x, from, to))
        return 0;
    for (int i = 0; i < n; ++i) {
        double e = x[from + i];
        for (int j = 1; j <= kOrder; ++j)
            e += m_lpc[size_t(j)] * x[from + i - j];
        m_residual[size_t(i)] = float(std::fabs(e));
    }
    m_fitted = n;
    // The median deviation is taken per block of kBlock samples, and a sample is
    // judged against the largest of its own block's and its neighbours': a region
    // that is half silence and half speech would otherwise judge the speech by the
    // silence and call all of it clicks.
    const int blocks = (n + kBlock - 1) / kBlock;
    m_blockMedians.resize(size_t(blocks));
    for (int b = 0; b < blocks; ++b) {
        const int lo = b * kBlock, hi = std::min(n, lo + kBlock);
        std::copy(m_residual.begin() + lo, m_residual.begin() + hi, m_scratch.begin());
        const int mid = (hi - lo) / 2;
        std::nth_element(m_scratch.begin(), m_scratch.begin() + mid, m_scratch.begin() + (hi - lo));
        m_blockMedians[size_t(b)] = double(m_scratch[size_t(mid)]);
    }
    for (int i = 0; i < n; ++i) {
        const int b = i / kBlock;
        double median = m_blockMedians[size_t(b)];
        if (b > 0)
            median = std::max(median, m_blockMedians[size_t(b - 1)]);
        if (b + 1 < blocks)
            median = std::max(median, m_blockMedians[size_t(b + 1)]);
        // Below kQuietest a jump is the rounding of the samples, not a click.
        const double threshold = std::max(m_k * std::max(median, 1e-7), kQuietest);
        if (m_residual[size_t(i)] <= threshold)
            continue;
        const int at = from + i;
        if (!m_spans.empty() && at - m_spans.back().end < m_merge) {
            m_spans.back().end = at + 1;
        } else if (int(m_spans.size()) < m_maxSpans) {
            m_spans.push_back({at, at + 1});
        } else {
            break;
        }
    }
    return int(m_spans.size());
}

void ClickDetector::repair(float* x, int lo, int hi, int maxRepair)
{
    for (const Span& span : m_spans) {
        const int s = std::max(lo + kOrder, span.start - 2);
        // The residual trails its impulse by up to kOrder samples: the damage ends
        // that much before the span does.
        const int e = std::min(hi - kOrder, std::max(span.start + 1, span.end - kOrder) + 2);
        const int len = e - s;
        if (len <= 0 || len > maxRepair || len > int(m_forward.size()))
            continue;
        for (int i = 0; i < len; ++i) {
            double p = 0.0;
            for (int j = 1; j <= kOrder; ++j) {
                const int k = i - j;
                p -= m_lpc[size_t(j)] * (k >= 0 ? m_forward[size_t(k)] : x[s + k]);
            }
            m_forward[size_t(i)] = float(p);
        }
        for (int i = 0; i < len; ++i) {
            double p = 0.0;
            for (int j = 1; j <= kOrder; ++j) {
                const int k = i - j;
                p -= m_lpc[size_t(j)] * (k >= 0 ? m_backward[size_t(k)] : x[e - 1 - k]);
            }
            m_backward[size_t(i)] = float(p);
        }
        for (int i = 0; i < len; ++i) {
            const double w = double(i + 1) / double(len + 1);
            const double v = (1.0 - w) * m_forward[size_t(i)] + w * m_backward[size_t(len - 1 - i)];
            x[s + i] = std::isfinite(v) ? float(v) : 0.0f;
        }
    }
}

} // namespace oryn
