#include "Media/Editing/WaveformAnalysis.h"

#include "Platform/Foundation/WorkPools.h"
#include "Platform/Media/AudioPcmReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace oryn {
namespace {

/// Files up to this many frames keep every frame's energy and reduce it directly.
constexpr qint64 kKeptFrames = qint64(1) << 20;
/// At most this many bucket sizes are placed around the container's length.
constexpr qint64 kMaxCandidates = 2048;

/// The frames at which a bucket of one of the likely bucket sizes ends, in order.
std::vector<qint64> bucketEnds(const QList<qint64>& bucketSizes, qint64 maxFrames)
{
    std::vector<qint64> ends;
    for (const qint64 b : bucketSizes)
        for (qint64 end = b; end <= maxFrames; end += b)
            ends.push_back(end);
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    return ends;
}

/// Sums of squares per frame, reduced to the envelope without holding the file: the
/// running total is recorded at every frame where a bucket of a likely bucket size
/// ends, so any of those sizes can be finished once the true length is known.
///
/// A part of the file starts at its own first frame; the parts of a file, joined in
/// order, give the sums a single pass over all of it gives.
class EnvelopeAccumulator {
public:
    EnvelopeAccumulator(qsizetype bucketCount, int channels, const std::vector<qint64>& ends, qint64 firstFrame = 0,
                        bool keep = true)
        : m_count(bucketCount)
        , m_channels(channels)
        , m_ends(&ends)
        , m_keep(keep && firstFrame == 0)
        , m_firstEnd(size_t(std::upper_bound(ends.begin(), ends.end(), firstFrame) - ends.begin()))
        , m_next(m_firstEnd)
        , m_start(firstFrame)
        , m_frames(firstFrame)
    {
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
        while (m_next < m_ends->size() && (*m_ends)[m_next] <= m_frames) {
            m_totals.push_back(m_total);
            ++m_next;
        }
    }

    /// `add` for each energy in turn, the totals summed in the same order.
    void addAll(std::span<const double> energies)
    {
        size_t i = 0;
        if (m_keep) {
            for (; i < energies.size() && m_keep; ++i)
                add(energies[i]);
        }
        const std::vector<qint64>& ends = *m_ends;
        while (i < energies.size()) {
            // Up to the next recorded end, a plain running sum.
            const qint64 left = qint64(energies.size() - i);
            const qint64 run = m_next < ends.size() ? std::min(left, ends[m_next] - m_frames) : left;
            double total = m_total;
            for (qint64 k = 0; k < run; ++k)
                total += energies[i + size_t(k)];
            m_total = total;
            m_frames += run;
            i += size_t(run);
            while (m_next < ends.size() && ends[m_next] <= m_frames) {
                m_totals.push_back(m_total);
                ++m_next;
            }
        }
    }

    qint64 frames() const { return m_frames; }

    /// Takes the part that follows this one; false when it does not start where this
    /// one ends.
    bool join(const EnvelopeAccumulator& next)
    {
        if (next.m_firstEnd != m_next || next.m_start != m_frames)
            return false;
        for (const double t : next.m_totals)
            m_totals.push_back(m_total + t);
        m_total += next.m_total;
        m_frames = next.m_frames;
        m_next = next.m_next;
        m_keep = false;
        std::vector<double>().swap(m_energies);
        return true;
    }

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
        if (m_firstEnd != 0)
            return std::nullopt;
        double previous = 0;
        for (qint64 k = 1; k <= n; ++k) {
            const auto at = std::lower_bound(m_ends->begin(), m_ends->end(), k * b);
            if (at == m_ends->end() || *at != k * b)
                return std::nullopt;
            const double total = m_totals[size_t(at - m_ends->begin())];
            values.append(float(std::sqrt(std::max(0.0, total - previous) / divisor)));
            previous = total;
        }
        return values;
    }

private:
    qsizetype m_count;
    int m_channels;
    const std::vector<qint64>* m_ends;
    bool m_keep;
    std::vector<double> m_energies;
    std::vector<double> m_totals;
    size_t m_firstEnd;
    size_t m_next;
    double m_total = 0;
    qint64 m_start;
    qint64 m_frames;
};

/// A run of silent windows, by the block at which its first and its last window end.
struct SilentRun {
    qint64 firstWindow = 0;
    qint64 lastWindow = 0;
};

/// Runs of 50 ms windows, stepped by 10 ms, whose RMS stays below the threshold.
///
/// A part of the file is metered from `firstBlock`, the first 10 ms block its
/// windows read (its first window ends `blocks` blocks later). It keeps the runs
/// that touch its first or last window whatever their length, so that joining the
/// parts' runs in order and then dropping the short ones gives one pass's runs.
class SilenceMeter {
public:
    SilenceMeter(int rate, int channels, double thresholdDB, qint64 firstBlock = 0)
        : m_channels(channels)
        , m_hop(hop(rate))
        , m_blocks(windowBlocks())
        , m_done(firstBlock)
        , m_firstWindow(firstBlock + m_blocks)
        , m_minimumFrames(WaveformAnalysis::kMinimumSilenceSeconds * rate)
    {
        const double linear =
            std::isfinite(thresholdDB) ? std::pow(10.0, std::clamp(thresholdDB, -200.0, 0.0) / 20.0) : 0.0;
        m_limit = linear * linear;
        m_ring.assign(size_t(m_blocks), 0.0);
    }

    static qint64 hop(int rate) { return std::max<qint64>(1, std::llround(rate * WaveformAnalysis::kStepSeconds)); }
    static qint64 windowBlocks()
    {
        return std::max<qint64>(1, std::llround(WaveformAnalysis::kWindowSeconds / WaveformAnalysis::kStepSeconds));
    }

    void add(double energy)
    {
        m_block += energy;
        if (++m_filled < m_hop)
            return;
        m_ring[size_t(m_done % m_blocks)] = m_block;
        if (m_counted + 1 < m_blocks)
            m_head.push_back(m_block);
        m_block = 0;
        m_filled = 0;
        ++m_done;
        if (++m_counted < m_blocks)
            return;
        double window = 0;
        for (const double e : m_ring)
            window += e;
        const bool silent = window / (double(m_blocks * m_hop) * m_channels) < m_limit;
        if (silent) {
            if (!m_inRun)
                m_run.firstWindow = m_done;
            m_inRun = true;
            m_run.lastWindow = m_done;
        } else {
            close(false);
        }
    }

    /// `add` for each energy in turn.
    void addAll(std::span<const double> energies)
    {
        size_t i = 0;
        while (i < energies.size()) {
            // The rest of the current block in one sum, its last frame through `add`.
            const size_t room = size_t(m_hop - m_filled - 1);
            const size_t run = std::min(room, energies.size() - i);
            double block = m_block;
            for (size_t k = 0; k < run; ++k)
                block += energies[i + k];
            m_block = block;
            m_filled += qint64(run);
            i += run;
            if (i < energies.size())
                add(energies[i++]);
        }
    }

    std::vector<SilentRun> finish()
    {
        close(true);
        return std::move(m_runs);
    }

    /// The energies of the blocks before the first window's last one, and of the last
    /// blocks but one: a part's head reads the blocks its predecessor's tail read.
    const std::vector<double>& head() const { return m_head; }
    std::vector<double> tail() const
    {
        std::vector<double> blocks;
        for (qint64 k = std::max<qint64>(0, m_done - (m_blocks - 1)); k < m_done; ++k)
            blocks.push_back(m_ring[size_t(k % m_blocks)]);
        return blocks;
    }

    bool longEnough(const SilentRun& run) const
    {
        return double(run.lastWindow * m_hop - (run.firstWindow - m_blocks) * m_hop) >= m_minimumFrames;
    }

private:
    void close(bool atEnd)
    {
        if (m_inRun && (atEnd || m_run.firstWindow == m_firstWindow || longEnough(m_run)))
            m_runs.push_back(m_run);
        m_inRun = false;
    }

    int m_channels;
    qint64 m_hop;
    qint64 m_blocks;
    qint64 m_done;
    qint64 m_firstWindow;
    double m_minimumFrames;
    double m_limit = 0;
    std::vector<double> m_ring;
    double m_block = 0;
    qint64 m_filled = 0;
    qint64 m_counted = 0;
    bool m_inRun = false;
    SilentRun m_run;
    std::vector<SilentRun> m_runs;
    std::vector<double> m_head;
};

/// Whether two reads of the same blocks agree: a range whose seek landed on wrong
/// times reads other blocks than the range before it.
bool sameBlocks(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > 1e-5 * std::max(std::abs(a[i]), std::abs(b[i])) + 1e-9)
            return false;
    return true;
}

/// The stretches of the parts' runs, joined in order across the parts' edges.
QList<SilenceStretch> joinSilences(const std::vector<std::vector<SilentRun>>& parts, const SilenceMeter& meter,
                                   int rate)
{
    std::vector<SilentRun> runs;
    for (const auto& part : parts)
        for (const SilentRun& run : part) {
            if (!runs.empty() && runs.back().lastWindow + 1 == run.firstWindow)
                runs.back().lastWindow = run.lastWindow;
            else
                runs.push_back(run);
        }
    const qint64 hop = SilenceMeter::hop(rate);
    const qint64 blocks = SilenceMeter::windowBlocks();
    QList<SilenceStretch> stretches;
    for (const SilentRun& run : runs)
        if (meter.longEnough(run))
            stretches.append({double((run.firstWindow - blocks) * hop) / rate, double(run.lastWindow * hop) / rate});
    return stretches;
}

/// The bucket sizes a length near `estimate` can have (none for a short file whose
/// frames are kept, when `keepsShortFiles`).
QList<qint64> candidateSizes(std::optional<qint64> estimate, int rate, qsizetype count, bool keepsShortFiles,
                             qint64* maxFrames)
{
    *maxFrames = 0;
    if (!estimate || *estimate <= 0 || (keepsShortFiles && *estimate <= kKeptFrames))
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

namespace {

using IsCancelled = std::function<bool()>;

/// Each frame's sum of squares over the channels, in double precision.
void energiesOf(const QList<std::span<const float>>& planes, std::vector<double>& energies)
{
    const size_t n = planes.isEmpty() ? 0 : planes.first().size();
    energies.resize(n);
    if (planes.size() == 2 && planes[1].size() >= n) {
        // Stereo in one pass; each square is exact in double, so the sum rounds once
        // as the plane-by-plane sum does.
        const float* left = planes[0].data();
        const float* right = planes[1].data();
        double* out = energies.data();
        for (size_t i = 0; i < n; ++i)
            out[i] = double(left[i]) * left[i] + double(right[i]) * right[i];
        return;
    }
    std::fill(energies.begin(), energies.end(), 0.0);
    for (const auto& plane : planes)
        for (size_t i = 0; i < n && i < plane.size(); ++i)
            energies[i] += double(plane[i]) * plane[i];
}

void normalise(QList<float>& values)
{
    if (values.isEmpty())
        return;
    const float peak = *std::max_element(values.begin(), values.end());
    if (peak > 0)
        for (float& v : values)
            v /= peak;
}

std::expected<WaveformAnalysis, MediaError> analyseInOnePass(AudioPcmReader& reader, WaveformAnalysis result,
                                                             std::optional<qint64> estimate, qsizetype bucketCount,
                                                             double silenceThresholdDB, const IsCancelled& isCancelled,
                                                             const WaveformAnalysis::Progress& progress)
{
    const int channels = result.channelCount;
    qint64 maxFrames = 0;
    const QList<qint64> sizes = candidateSizes(estimate, result.sampleRate, bucketCount, true, &maxFrames);
    const std::vector<qint64> ends = bucketEnds(sizes, maxFrames);
    EnvelopeAccumulator envelopeSums(bucketCount, channels, ends);
    SilenceMeter silence(result.sampleRate, channels, silenceThresholdDB);
    std::vector<double> energies;
    const auto pass = [&](const std::function<void(std::span<const double>)>& take) {
        return reader.readPlanarFloat([&](const QList<std::span<const float>>& planes) {
            if (isCancelled())
                return false;
            energiesOf(planes, energies);
            take(energies);
            return true;
        });
    };
    qint64 seen = 0;
    auto read = pass([&](std::span<const double> e) {
        envelopeSums.addAll(e);
        silence.addAll(e);
        seen += qint64(e.size());
        if (progress && estimate)
            progress(float(std::min(1.0, double(seen) / double(*estimate))));
    });
    if (isCancelled())
        return std::unexpected(MediaError::decodeFailed);
    if (!read)
        return std::unexpected(read.error());
    result.frameCount = envelopeSums.frames();
    result.silences = joinSilences({silence.finish()}, silence, result.sampleRate);
    std::optional<QList<float>> values = envelopeSums.finish();
    if (!values) {
        // The container's length was too far off: place the true bucket size and read again.
        const std::vector<qint64> exactEnds =
            bucketEnds({WaveformAnalysis::bucketSize(result.frameCount, bucketCount)}, result.frameCount);
        EnvelopeAccumulator exact(bucketCount, channels, exactEnds);
        read = pass([&](std::span<const double> e) { exact.addAll(e); });
        if (isCancelled())
            return std::unexpected(MediaError::decodeFailed);
        if (!read)
            return std::unexpected(read.error());
        values = exact.finish();
    }
    result.samples = values.value_or(QList<float>());
    normalise(result.samples);
    return result;
}

/// One range of the file, read by its own reader: frames from `readFrom` feed the
/// silence meter (the windows that end in the range need the blocks before it),
/// frames from `start` on the envelope too, up to `end`.
struct WaveformPart {
    qint64 readFrom = 0;
    qint64 start = 0;
    qint64 end = 0;
    std::optional<EnvelopeAccumulator> envelope;
    std::vector<SilentRun> silences;
    std::vector<double> head;
    std::vector<double> tail;
    qint64 frames = 0;
    bool failed = false;
};

/// The ranges read, joined into one analysis; none when one failed or two do not
/// meet (the caller reads the file in one pass then).
std::optional<std::expected<WaveformAnalysis, MediaError>>
joinedParts(WaveformAnalysis result, std::vector<WaveformPart>& parts, double silenceThresholdDB)
{
    const int rate = result.sampleRate;
    const int channels = result.channelCount;
    bool ended = false;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].failed)
            return std::nullopt;
        if (i == 0)
            continue;
        if (parts[i].frames == 0) {
            ended = true; // the file ended before this range
            continue;
        }
        if (ended || !sameBlocks(parts[i - 1].tail, parts[i].head) || !parts[0].envelope->join(*parts[i].envelope))
            return std::nullopt;
    }
    const std::optional<QList<float>> values = parts[0].envelope->finish();
    if (!values)
        return std::nullopt;
    result.frameCount = parts[0].envelope->frames();
    result.samples = *values;
    normalise(result.samples);
    std::vector<std::vector<SilentRun>> runs;
    for (WaveformPart& part : parts)
        runs.push_back(std::move(part.silences));
    result.silences = joinSilences(runs, SilenceMeter(rate, channels, silenceThresholdDB), rate);
    return result;
}

/// The analysis read in `parts.size()` ranges at once; none when the file cannot
/// be read that way (it does not seek, its times are missing or do not meet, its
/// length was too far off): the caller reads it in one pass then.
std::optional<std::expected<WaveformAnalysis, MediaError>>
analyseInParts(const QString& path, AudioPcmReader& firstReader, WaveformAnalysis result, qint64 estimate,
               std::vector<WaveformPart>& parts, qsizetype bucketCount, double silenceThresholdDB,
               const IsCancelled& isCancelled, const WaveformAnalysis::Progress& progress)
{
    const int rate = result.sampleRate;
    const int channels = result.channelCount;
    qint64 maxFrames = 0;
    const QList<qint64> sizes = candidateSizes(estimate, rate, bucketCount, false, &maxFrames);
    const std::vector<qint64> ends = bucketEnds(sizes, maxFrames);
    std::atomic<bool> abandoned = false;
    std::atomic<qint64> seen = 0;
    std::mutex progressLock;
    std::atomic<qint64> reported = -1;
    const qint64 hop = SilenceMeter::hop(rate);
    WorkPools::shareRuns(int(parts.size()), [&](int index) {
        WaveformPart& part = parts[size_t(index)];
        part.envelope.emplace(bucketCount, channels, ends, part.start, false);
        SilenceMeter meter(rate, channels, silenceThresholdDB, part.readFrom / hop);
        std::vector<double> energies;
        bool started = false;
        const auto take = [&](qint64 first, const QList<std::span<const float>>& planes) {
            if (abandoned.load(std::memory_order_relaxed) || isCancelled())
                return false;
            if (!started && first > part.readFrom) {
                part.failed = true; // the seek landed past the range's start
                return false;
            }
            energiesOf(planes, energies);
            const qint64 count = qint64(energies.size());
            // The frames from the range's reading start up to its end; those from its
            // own start on feed the envelope too.
            const qint64 from = std::max<qint64>(0, part.readFrom - first);
            if (from < count) {
                const qint64 to = std::clamp<qint64>(part.end - first, from, count);
                if (to > from) {
                    started = true;
                    const std::span<const double> span(energies.data(), size_t(count));
                    meter.addAll(span.subspan(size_t(from), size_t(to - from)));
                    const qint64 own = std::clamp<qint64>(part.start - first, from, to);
                    part.envelope->addAll(span.subspan(size_t(own), size_t(to - own)));
                    part.frames += to - own;
                }
                if (to < count)
                    return false; // the range's end
            }
            const qint64 total = seen.fetch_add(count, std::memory_order_relaxed) + count;
            // Reported in steps of a thousandth, by one range at a time.
            const qint64 step = std::min<qint64>(1000, total * 1000 / estimate);
            if (progress && step > reported.load(std::memory_order_relaxed)) {
                const std::unique_lock lock(progressLock, std::try_to_lock);
                if (lock && step > reported.load(std::memory_order_relaxed)) {
                    reported = step;
                    progress(float(step) / 1000.0f);
                }
            }
            return true;
        };
        std::expected<void, MediaError> read;
        if (index == 0) {
            qint64 position = 0;
            read = firstReader.readPlanarFloat([&](const QList<std::span<const float>>& planes) {
                const qint64 first = position;
                position += planes.isEmpty() ? 0 : qint64(planes.first().size());
                return take(first, planes);
            });
        } else {
            auto reader = AudioPcmReader::open(path);
            if (reader)
                read = (*reader)->readPlanarFloatFrom(double(part.readFrom) / rate, take);
            else
                read = std::unexpected(reader.error());
        }
        if (!read)
            part.failed = true;
        if (part.failed)
            abandoned = true;
        part.head = meter.head();
        part.tail = meter.tail();
        part.silences = meter.finish();
    });
    if (isCancelled())
        return std::unexpected(MediaError::decodeFailed);
    return joinedParts(std::move(result), parts, silenceThresholdDB);
}

/// Below this many seconds a range is not worth its own reader.
constexpr double kDefaultPartSeconds = 20;
constexpr double kShortestPartSeconds = 1;

std::expected<WaveformAnalysis, MediaError> analyseFile(const QString& path, qsizetype bucketCount,
                                                        double silenceThresholdDB, int maxParts, double partSeconds,
                                                        const std::atomic<bool>* cancelled,
                                                        const WaveformAnalysis::Progress& progress)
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
    std::optional<qint64> estimate;
    if (const auto samples = reader.estimatedSampleCount(); samples && *samples > 0)
        estimate = *samples / result.channelCount;
    const IsCancelled isCancelled = [cancelled] { return cancelled && cancelled->load(std::memory_order_relaxed); };

    const qint64 hop = SilenceMeter::hop(result.sampleRate);
    const qint64 lead = (SilenceMeter::windowBlocks() - 1) * hop;
    const qint64 shortest = std::max<qint64>(qint64(partSeconds * result.sampleRate), lead + hop);
    const qint64 count = estimate && reader.seeksExactly() ? std::min<qint64>(maxParts, *estimate / shortest) : 1;
    if (count > 1) {
        std::vector<WaveformPart> parts(static_cast<size_t>(count));
        for (qint64 i = 0; i < count; ++i) {
            WaveformPart& part = parts[size_t(i)];
            part.start = i == 0 ? 0 : (*estimate * i / count) / hop * hop;
            part.readFrom = std::max<qint64>(0, part.start - lead);
            part.end = i + 1 < count ? (*estimate * (i + 1) / count) / hop * hop : std::numeric_limits<qint64>::max();
        }
        auto inParts = analyseInParts(path, reader, result, *estimate, parts, bucketCount, silenceThresholdDB,
                                      isCancelled, progress);
        if (inParts)
            return std::move(*inParts);
        // The file could not be read in ranges: once more, from the start.
    }
    return analyseInOnePass(reader, result, estimate, bucketCount, silenceThresholdDB, isCancelled, progress);
}

} // namespace

std::expected<WaveformAnalysis, MediaError> WaveformAnalysis::analyse(const QString& path, qsizetype bucketCount,
                                                                      double silenceThresholdDB,
                                                                      const std::atomic<bool>* cancelled,
                                                                      const Progress& progress)
{
    return analyseFile(path, bucketCount, silenceThresholdDB, WorkPools::computeThreads(), kDefaultPartSeconds,
                       cancelled, progress);
}

std::expected<WaveformAnalysis, MediaError> WaveformAnalysis::analyseInParts(const QString& path, qsizetype bucketCount,
                                                                             double silenceThresholdDB, int parts,
                                                                             const std::atomic<bool>* cancelled,
                                                                             const Progress& progress)
{
    return analyseFile(path, bucketCount, silenceThresholdDB, std::max(parts, 1), kShortestPartSeconds, cancelled,
                       progress);
}

} // namespace oryn
