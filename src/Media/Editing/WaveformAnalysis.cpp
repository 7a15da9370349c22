#include "Media/Editing/WaveformAnalysis.h"

#include "Platform/Media/AudioPcmReader.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace oryn {
namespace {

/// Files up to this many frames keep every frame's energy and reduce it directly.
constexpr qint64 kKeptFrames = qint64(1) << 20;
/// At most this many bucket sizes are placed around the container's length.
constexpr qint64 kMaxCandidates = 2048;

/// Sums of squares per frame, reduced to the envelope without holding the file: the
/// running total is recorded at every frame where a bucket of a likely bucket size
/// ends, so any of those sizes can be finished once the true length is known.
class EnvelopeAccumulator {
public:
    EnvelopeAccumulator(qsizetype bucketCount, int channels, QList<qint64> bucketSizes, qint64 maxFrames)
        : m_count(bucketCount)
        , m_channels(channels)
    {
        for (const qint64 b : bucketSizes)
            for (qint64 end = b; end <= maxFrames; end += b)
                m_ends.push_back(end);
        std::sort(m_ends.begin(), m_ends.end());
        m_ends.erase(std::unique(m_ends.begin(), m_ends.end()), m_ends.end());
        m_totals.resize(m_ends.size());
    }

    void add(double energy)
    {
        if (m_keep) {
            if (m_frames < kKeptFrames)
                m_energies.push_back(energy);
            else {
                m_keep = false;
                std::vector<double>().swap(m_energies);
            }
        }
        m_total += energy;
        ++m_frames;
        while (m_next < m_ends.size() && m_ends[m_next] <= m_frames)
            m_totals[m_next++] = m_total;
    }

    qint64 frames() const { return m_frames; }

    std::optional<QList<float>> finish() const
    {
        const qint64 b = WaveformAnalysis::bucketSize(m_frames, m_count);
        QList<float> values;
        if (b == 0)
            return values;
        const qint64 n = m_frames / b;
        values.reserve(n);
        const double divisor = double(b) * m_channels;
        if (m_keep) {
            for (qint64 k = 0; k < n; ++k) {
                double sum = 0;
                for (qint64 i = k * b; i < (k + 1) * b; ++i)
                    sum += m_energies[size_t(i)];
                values.append(float(std::sqrt(sum / divisor)));
            }
            return values;
        }
        double previous = 0;
        for (qint64 k = 1; k <= n; ++k) {
            const auto at = std::lower_bound(m_ends.begin(), m_ends.end(), k * b);
            if (at == m_ends.end() || *at != k * b)
                return std::nullopt;
            const double total = m_totals[size_t(at - m_ends.begin())];
            values.append(float(std::sqrt(std::max(0.0, total - previous) / divisor)));
            previous = total;
        }
        return values;
    }

private:
    qsizetype m_count;
    int m_channels;
    bool m_keep = true;
    std::vector<double> m_energies;
    std::vector<qint64> m_ends;
    std::vector<double> m_totals;
    size_t m_next = 0;
    double m_total = 0;
    qint64 m_frames = 0;
};

/// Runs of 50 ms windows, stepped by 10 ms, whose RMS stays below the threshold.
class SilenceMeter {
public:
    SilenceMeter(int rate, int channels, double thresholdDB)
        : m_rate(rate)
        , m_channels(channels)
        , m_hop(std::max<qint64>(1, std::llround(rate * WaveformAnalysis::kStepSeconds)))
        , m_blocks(std::max<qint64>(1, std::llround(WaveformAnalysis::kWindowSeconds / WaveformAnalysis::kStepSeconds)))
    {
        const double linear =
            std::isfinite(thresholdDB) ? std::pow(10.0, std::clamp(thresholdDB, -200.0, 0.0) / 20.0) : 0.0;
        m_limit = linear * linear;
        m_ring.assign(size_t(m_blocks), 0.0);
    }

    void add(double energy)
    {
        m_block += energy;
        if (++m_filled < m_hop)
            return;
        m_ring[size_t(m_done % m_blocks)] = m_block;
        m_block = 0;
        m_filled = 0;
        if (++m_done < m_blocks)
            return;
        double window = 0;
        for (const double e : m_ring)
            window += e;
        const qint64 start = (m_done - m_blocks) * m_hop;
        const qint64 end = m_done * m_hop;
        const bool silent = window / (double(m_blocks * m_hop) * m_channels) < m_limit;
        if (silent) {
            if (!m_inRun)
                m_runStart = start;
            m_inRun = true;
            m_runEnd = end;
        } else {
            close();
        }
    }

    QList<SilenceStretch> finish()
    {
        close();
        return m_stretches;
    }

private:
    void close()
    {
        if (m_inRun && double(m_runEnd - m_runStart) >= WaveformAnalysis::kMinimumSilenceSeconds * m_rate)
            m_stretches.append({double(m_runStart) / m_rate, double(m_runEnd) / m_rate});
        m_inRun = false;
    }

    int m_rate;
    int m_channels;
    qint64 m_hop;
    qint64 m_blocks;
    double m_limit = 0;
    std::vector<double> m_ring;
    double m_block = 0;
    qint64 m_filled = 0;
    qint64 m_done = 0;
    bool m_inRun = false;
    qint64 m_runStart = 0;
    qint64 m_runEnd = 0;
    QList<SilenceStretch> m_stretches;
};

QList<qint64> candidateSizes(std::optional<qint64> estimate, int rate, qsizetype count, qint64* maxFrames)
{
    *maxFrames = 0;
    if (!estimate || *estimate <= kKeptFrames)
        return {};
    const qint64 slack = std::max<qint64>(rate, *estimate / 1000);
    *maxFrames = *estimate + slack;
    const qint64 centre = WaveformAnalysis::bucketSize(*estimate, count);
    qint64 low = WaveformAnalysis::bucketSize(std::max<qint64>(0, *estimate - slack), count);
    qint64 high = WaveformAnalysis::bucketSize(*maxFrames, count);
    low = std::max({low, centre - kMaxCandidates / 2, qint64(1)});
    high = std::min(high, centre + kMaxCandidates / 2);
    QList<qint64> sizes;
    for (qint64 b = low; b <= high; ++b)
        sizes.append(b);
    return sizes;
}

} // namespace

qint64 WaveformAnalysis::bucketSize(qint64 frames, qsizetype bucketCount)
{
    if (frames <= 0)
        return 0;
    return std::max<qint64>(1, frames / std::max<qsizetype>(1, bucketCount));
}

QList<float> WaveformAnalysis::envelope(const QList<std::span<const float>>& channels, qsizetype bucketCount)
{
    if (channels.isEmpty())
        return {};
    const qint64 frames = qint64(channels.first().size());
    const qint64 b = bucketSize(frames, bucketCount);
    QList<float> values;
    if (b == 0)
        return values;
    for (qint64 k = 0; k + b <= frames; k += b) {
        double sum = 0;
        for (qint64 i = k; i < k + b; ++i)
            for (const auto& channel : channels)
                sum += double(channel[size_t(i)]) * channel[size_t(i)];
        values.append(float(std::sqrt(sum / (double(b) * channels.size()))));
    }
    const float peak = *std::max_element(values.begin(), values.end());
    if (peak > 0)
        for (float& v : values)
            v /= peak;
    return values;
}

std::expected<WaveformAnalysis, MediaError> WaveformAnalysis::analyse(const QString& path, qsizetype bucketCount,
                                                                      double silenceThresholdDB,
                                                                      const std::atomic<bool>* cancelled,
                                                                      const Progress& progress)
{
    auto opened = AudioPcmReader::open(path);
    if (!opened)
        return std::unexpected(opened.error());
    AudioPcmReader& reader = **opened;
    WaveformAnalysis result;
    result.sampleRate = reader.sampleRate();
    result.channelCount = reader.channelCount();
    if (result.sampleRate <= 0 || result.channelCount <= 0)
        return std::unexpected(MediaError::noAudioTrack);
    const int channels = result.channelCount;
    std::optional<qint64> estimate;
    if (const auto samples = reader.estimatedSampleCount(); samples && *samples > 0)
        estimate = *samples / channels;
    const auto isCancelled = [cancelled] { return cancelled && cancelled->load(std::memory_order_relaxed); };

    qint64 maxFrames = 0;
    const QList<qint64> sizes = candidateSizes(estimate, result.sampleRate, bucketCount, &maxFrames);
    EnvelopeAccumulator envelopeSums(bucketCount, channels, sizes, maxFrames);
    SilenceMeter silence(result.sampleRate, channels, silenceThresholdDB);
    std::vector<double> energies;
    const auto pass = [&](const std::function<void(std::span<const double>)>& take) {
        return reader.readPlanarFloat([&](const QList<std::span<const float>>& planes) {
            if (isCancelled())
                return false;
            const size_t n = planes.isEmpty() ? 0 : planes.first().size();
            energies.assign(n, 0.0);
            for (const auto& plane : planes)
                for (size_t i = 0; i < n && i < plane.size(); ++i)
                    energies[i] += double(plane[i]) * plane[i];
            take(energies);
            return true;
        });
    };
    qint64 seen = 0;
    auto read = pass([&](std::span<const double> e) {
        for (const double v : e) {
            envelopeSums.add(v);
            silence.add(v);
        }
        seen += qint64(e.size());
        if (progress && estimate)
            progress(float(std::min(1.0, double(seen) / double(*estimate))));
    });
    if (isCancelled())
        return std::unexpected(MediaError::decodeFailed);
    if (!read)
        return std::unexpected(read.error());
    result.frameCount = envelopeSums.frames();
    result.silences = silence.finish();
    std::optional<QList<float>> values = envelopeSums.finish();
    if (!values) {
        // The container's length was too far off: place the true bucket size and read again.
        const qint64 b = bucketSize(result.frameCount, bucketCount);
        EnvelopeAccumulator exact(bucketCount, channels, {b}, result.frameCount);
        read = pass([&](std::span<const double> e) {
            for (const double v : e)
                exact.add(v);
        });
        if (isCancelled())
            return std::unexpected(MediaError::decodeFailed);
        if (!read)
            return std::unexpected(read.error());
        values = exact.finish();
    }
    result.samples = values.value_or(QList<float>());
    if (!result.samples.isEmpty()) {
        const float peak = *std::max_element(result.samples.begin(), result.samples.end());
        if (peak > 0)
            for (float& v : result.samples)
                v /= peak;
    }
    return result;
}

} // namespace oryn
