#include "Media/WaveformReducer.h"

#include <algorithm>
#include <cmath>

namespace oryn {

WaveformReducer::WaveformReducer(qsizetype count, const QList<qint64>& bucketSizes)
    : m_count(std::max<qsizetype>(1, count))
{
    for (const qint64 bucket : bucketSizes) {
        if (bucket < 1 || std::any_of(m_tracks.begin(), m_tracks.end(), [&](const Track& t) { return t.bucket == bucket; }))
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
    for (Track& track : m_tracks) {
        for (const qint16 sample : samples) {
            if (track.values.size() >= m_count)
                break;
            const float v = static_cast<float>(sample) / 32768.0f;
            track.sum += v * v;
            if (++track.filled == track.bucket) {
                track.values.append(std::sqrt(track.sum / static_cast<float>(track.bucket)));
                track.sum = 0;
                track.filled = 0;
            }
        }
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
    for (qint64 b = low; b <= high && sizes.size() < 64; ++b)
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
            sum += v * v;
        }
        values.append(std::sqrt(sum / static_cast<float>(end - start)));
        if (start + bucket >= n)
            break;
    }
    normalise(values);
    return values;
}

} // namespace oryn
