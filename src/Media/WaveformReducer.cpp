#include "Media/WaveformReducer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace oryn {

namespace {

// A fixed number of sums per sample lets the compiler keep them in registers and
// add them side by side; each sum still takes the squares strictly in order.
template <int K>
void accumulateFixed(const float* squares, qint64 run, float* sums)
{
    std::array<float, K> local;
    std::copy(sums, sums + K, local.begin());
    for (qint64 k = 0; k < run; ++k) {
        const float square = squares[k];
        for (int j = 0; j < K; ++j)
            local[static_cast<size_t>(j)] += square;
    }
    std::copy(local.begin(), local.end(), sums);
}

template <int... K>
void accumulateDispatch(const float* squares, qint64 run, float* sums, int count, std::integer_sequence<int, K...>)
{
    ((count == K + 1 ? (accumulateFixed<K + 1>(squares, run, sums), true) : false) || ...);
}

void accumulate(const float* squares, qint64 run, float* sums, int count)
{
    accumulateDispatch(squares, run, sums, count, std::make_integer_sequence<int, WaveformReducer::kMaxTracks>());
}

} // namespace

WaveformReducer::WaveformReducer(qsizetype count, const QList<qint64>& bucketSizes)
    : m_count(std::max<qsizetype>(1, count))
{
    for (const qint64 bucket : bucketSizes) {
        if (m_tracks.size() == kMaxTracks)
            break;
        if (bucket < 1
            || std::any_of(m_tracks.begin(), m_tracks.end(), [&](const Track& t) { return t.bucket == bucket; }))
            continue;
        Track track;
        track.bucket = bucket;
        track.values.reserve(m_count);
        m_tracks.append(track);
    }
}

void WaveformReducer::add(std::span<const qint16> samples)
{
    m_sampleCount += static_cast<qint64>(samples.size());
    if (m_tracks.isEmpty())
        return;
    m_squares.resize(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        const float v = static_cast<float>(samples[i]) / 32768.0f;
        m_squares[i] = v * v;
    }

    // Runs of samples in which no track closes a bucket: every track adds the same
    // squares to its own sum, each sum in sample order (independent chains, so the
    // tracks cost little more than one).
    std::array<qsizetype, kMaxTracks> active{};
    std::array<float, kMaxTracks> sums{};
    size_t index = 0;
    while (index < samples.size()) {
        int count = 0;
        qint64 run = static_cast<qint64>(samples.size() - index);
        for (qsizetype t = 0; t < m_tracks.size(); ++t) {
            const Track& track = m_tracks[t];
            if (track.values.size() >= m_count)
                continue;
            active[static_cast<size_t>(count)] = t;
            sums[static_cast<size_t>(count)] = track.sum;
            ++count;
            run = std::min(run, track.bucket - track.filled);
        }
        if (count == 0)
            break;
        accumulate(m_squares.data() + index, run, sums.data(), count);
        for (int j = 0; j < count; ++j) {
            Track& track = m_tracks[active[static_cast<size_t>(j)]];
            track.sum = sums[static_cast<size_t>(j)];
            track.filled += run;
            if (track.filled == track.bucket) {
                track.values.append(std::sqrt(track.sum / static_cast<float>(track.bucket)));
                track.sum = 0;
                track.filled = 0;
            }
        }
        index += static_cast<size_t>(run);
    }
}

qint64 WaveformReducer::bucketFor(qint64 sampleCount, qsizetype count)
{
    return std::max<qint64>(1, sampleCount / std::max<qsizetype>(1, count));
}

QList<qint64> WaveformReducer::candidatesAround(qint64 estimate, qsizetype count, qint64 slack)
{
    QList<qint64> sizes;
    const qint64 low = bucketFor(std::max<qint64>(0, estimate - slack), count);
    const qint64 high = bucketFor(estimate + slack, count);
    for (qint64 b = low; b <= high && sizes.size() < kMaxTracks; ++b)
        sizes.append(b);
    return sizes;
}

std::optional<QList<float>> WaveformReducer::finish() const
{
    if (m_sampleCount == 0)
        return QList<float>{};
    const qint64 bucket = bucketFor(m_sampleCount, m_count);
    for (const Track& track : m_tracks) {
        if (track.bucket != bucket)
            continue;
        QList<float> values = track.values;
        normalise(values);
        return values;
    }
    return std::nullopt;
}

void WaveformReducer::normalise(QList<float>& values)
{
    float peak = 0;
    for (const float v : values)
        peak = std::max(peak, v);
    if (peak > 0)
        for (float& v : values)
            v /= peak;
}

QList<float> WaveformReducer::downsample(std::span<const qint16> samples, qsizetype count)
{
    const auto n = static_cast<qint64>(samples.size());
    const qint64 bucket = bucketFor(n, count);
    QList<float> values;
    if (n == 0)
        return values;
    for (qint64 i = 0; values.size() < count; ++i) {
        const qint64 start = i * bucket;
        const qint64 end = std::min(start + bucket, n);
        float sum = 0;
        for (qint64 j = start; j < end; ++j) {
            const float v = static_cast<float>(samples[static_cast<size_t>(j)]) / 32768.0f;
            const float square = v * v;
            sum += square;
        }
        values.append(std::sqrt(sum / static_cast<float>(end - start)));
        if (start + bucket >= n)
            break;
    }
    normalise(values);
    return values;
}

} // namespace oryn
