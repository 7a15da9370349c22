/*
 * Reduces a recording to a run of short-term levels and reads the room's decay time off the places
 * where they fall. Both entry points feed a LevelTrack, which carries its partial block between
 * calls so that audio may arrive in chunks of any length, then hand the finished levels to
 * fromLevels. Nothing is judged until all levels exist, because the floor that decides where a
 * decay may start and end comes from the whole run.
 */
#include "Core/Engine/Audio/Repair/ReverbTimeEstimate.h"

#include "Platform/Media/AudioPcmReader.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <vector>

namespace oryn {

namespace {

constexpr double kRiseAllowedDB = 2.0;
constexpr double kAboveFloorDB = 20.0;
constexpr double kLeastFallDB = 15.0;
constexpr double kSkipDirectDB = 5.0;
constexpr double kHopSeconds = 0.01;

/// Levels (dB) of 20 ms windows every 10 ms, from the energies of 10 ms blocks.
class LevelTrack {
public:
    explicit LevelTrack(int rate)
        : m_block(std::max(1, int(std::lround(rate * kHopSeconds))))
    {
    }
    void add(std::span<const float> s)
    {
        for (float v : s) {
            m_sum += double(v) * v;
            if (++m_filled == m_block) {
                // Each level joins the block just finished to the one before, so the first block
                // gives none and a last partial block is left out. The 1e-14 holds digital silence
                // at -140 dB instead of minus infinity.
                if (m_havePrevious)
                    levels.push_back(10.0 * std::log10((m_previous + m_sum) / (2.0 * m_block) + 1e-14));
                m_previous = m_sum;
                m_havePrevious = true;
                m_sum = 0.0;
                m_filled = 0;
            }
        }
    }
    std::vector<double> levels;

private:
    int m_block;
    int m_filled = 0;
    double m_sum = 0.0;
    double m_previous = 0.0;
    bool m_havePrevious = false;
};

/// Least-squares slope of `y` over equally spaced points, per point.
double slope(const double* y, int n)
{
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int i = 0; i < n; ++i) {
        sx += i;
        sy += y[i];
        sxx += double(i) * i;
        sxy += i * y[i];
    }
    // Zero for fewer than two points, where no line is defined. The levels 0, -1, -2 give d = 6
    // and a slope of -6 / 6 = -1.
    const double d = n * sxx - sx * sx;
    return d > 0 ? (n * sxy - sx * sy) / d : 0.0;
}

ReverbTimeEstimate::RoomDecay fromLevels(const std::vector<double>& levels)
{
    ReverbTimeEstimate::RoomDecay result;
    const int n = int(levels.size());
    if (n < 8)
        return result;
    std::vector<double> sorted = levels;
    // The floor is the level a tenth of the way up the sorted run. Sorting happens on a copy
    // because the scan below needs the levels in time order.
    std::nth_element(sorted.begin(), sorted.begin() + n / 10, sorted.end());
    const double floorDB = sorted[size_t(n / 10)];
    std::vector<double> t60s;
    int i = 0;
    while (i + 1 < n) {
        // A free decay starts where the level is well above the floor and falls.
        if (levels[size_t(i)] < floorDB + kAboveFloorDB || levels[size_t(i + 1)] >= levels[size_t(i)]) {
            ++i;
            continue;
        }
        const int start = i;
        double lowest = levels[size_t(i)];
        int end = i;
        while (end + 1 < n && levels[size_t(end + 1)] <= lowest + kRiseAllowedDB
               && levels[size_t(end + 1)] > floorDB + kSkipDirectDB) {
            ++end;
            lowest = std::min(lowest, levels[size_t(end)]);
        }
        // The stretch ends at its lowest point, not on a rise within the tolerance.
        while (end > start && levels[size_t(end)] > lowest)
            --end;
        int from = start;
        while (from < end && levels[size_t(from)] > levels[size_t(start)] - kSkipDirectDB)
            ++from;
        const int points = end - from + 1;
        if (levels[size_t(start)] - lowest >= kLeastFallDB && points >= 4) {
            const double perHop = slope(levels.data() + from, points);
            // A slope of -1.2 dB per 10 ms hop is -120 dB per second, which gives 0.5 s.
            if (perHop < 0)
                t60s.push_back(-60.0 / (perHop / kHopSeconds));
        }
        // Resumes on the lowest point, which may itself begin another fall. When the stretch never
        // grew past its first level, start + 1 keeps the scan from looping forever.
        i = std::max(end, start + 1);
    }
    result.decays = int(t60s.size());
    if (t60s.empty())
        return result;
    std::sort(t60s.begin(), t60s.end());
    const size_t mid = t60s.size() / 2;
    result.t60Seconds = t60s.size() % 2 ? t60s[mid] : 0.5 * (t60s[mid - 1] + t60s[mid]);
    return result;
}

} // namespace

ReverbTimeEstimate::RoomDecay ReverbTimeEstimate::fromSamples(std::span<const float> mono, int sampleRate)
{
    LevelTrack track(std::max(sampleRate, 1));
    track.add(mono);
    return fromLevels(track.levels);
}

std::expected<ReverbTimeEstimate::RoomDecay, QString>
ReverbTimeEstimate::ofFile(const QString& path, std::optional<double> fromSeconds, std::optional<double> toSeconds,
                           const std::atomic<bool>* cancel, const std::function<void(double)>& progress)
{
    auto reader = AudioPcmReader::open(path);
    if (!reader)
        return std::unexpected(
            QStringLiteral("“%1” could not be read: %2").arg(QFileInfo(path).fileName(), description(reader.error())));
    const int rate = (*reader)->sampleRate();
    const double from = fromSeconds && std::isfinite(*fromSeconds) ? std::max(0.0, *fromSeconds) : 0.0;
    const qint64 fromFrame = qint64(from * rate);
    std::optional<qint64> toFrame;
    if (toSeconds && std::isfinite(*toSeconds))
        toFrame = std::max(fromFrame, qint64(*toSeconds * rate));
    LevelTrack track(rate);
    const int channels = std::max((*reader)->channelCount(), 1);
    // The reader's count covers all channels: 96000 samples of a stereo file are 48000 frames.
    const std::optional<qint64> fileFrames =
        (*reader)->estimatedSampleCount().transform([&](qint64 n) { return n / channels; });
    // Stays 0 when the file's length is unknown, which silences progress until the final 1.0.
    const qint64 lastFrame = std::min(toFrame.value_or(fileFrames.value_or(0)), fileFrames.value_or(0));
    qint64 at = 0;
    bool cancelled = false;
    const auto done = (*reader)->readMonoFloat(rate, [&](std::span<const float> samples) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            cancelled = true;
            return false;
        }
        const qint64 end = at + qint64(samples.size());
        // Clips the chunk to the range: with fromFrame 1000, a chunk of frames 900 to 1412 passes
        // on 412 samples from offset 100. A chunk wholly before the range leaves b <= a, and the
        // check keeps that negative length from wrapping in size_t.
        const qint64 a = std::max(at, fromFrame);
        const qint64 b = toFrame ? std::min(end, *toFrame) : end;
        if (b > a)
            track.add(samples.subspan(size_t(a - at), size_t(b - a)));
        at = end;
        if (progress && lastFrame > fromFrame)
            progress(std::clamp(double(at - fromFrame) / double(lastFrame - fromFrame), 0.0, 1.0));
        return !toFrame || at < *toFrame;
    });
    // Comes before the check of the read itself, so a stop asked for by the caller is reported as
    // such whatever the reader returned.
    if (cancelled)
        return std::unexpected(QStringLiteral("cancelled"));
    if (!done)
        return std::unexpected(
            QStringLiteral("“%1” could not be read: %2").arg(QFileInfo(path).fileName(), description(done.error())));
    if (progress)
        progress(1.0);
    return fromLevels(track.levels);
}

} // namespace oryn
