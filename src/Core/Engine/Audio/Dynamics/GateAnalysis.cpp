/*
 * Streams a file's sound, mixes it to mono and collects one RMS level per window, then derives a
 * gate threshold from how those levels are distributed. measure does the reading and hands its
 * list to fromLevels, which needs no file. Cancellation and progress are handled once per block
 * the reader delivers.
 */
#include "Core/Engine/Audio/Dynamics/GateAnalysis.h"

#include "Platform/Media/AudioPcmReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace oryn::GateAnalysis {

std::optional<GateLevelReading> fromLevels(std::vector<double> levels)
{
    if (levels.empty())
        return std::nullopt;
    // The percentiles are read by position, so the sort must come first. Of 200 levels the floor
    // is index 10 and the peak index 190; a single level serves as both.
    std::sort(levels.begin(), levels.end());
    const auto n = levels.size();
    GateLevelReading r;
    r.noiseFloorDB = levels[size_t(double(n) * 0.05)];
    r.signalPeakDB = levels[std::min(n - 1, size_t(double(n) * 0.95))];
    // With a floor of -60 dB, only windows strictly above -50 count as open, and the suggested
    // threshold is -52.
    const auto open = std::count_if(levels.begin(), levels.end(), [&](double l) { return l > r.noiseFloorDB + 10.0; });
    r.gateOpenPercent = double(open) / double(n) * 100.0;
    r.suggestedThreshold = r.noiseFloorDB + 8.0;
    return r;
}

std::expected<GateLevelReading, QString> measure(const QString& path, std::optional<double> fromSeconds,
                                                 std::optional<double> toSeconds, const std::atomic<bool>* cancel,
                                                 const std::function<void(double)>& progress)
{
    auto reader = AudioPcmReader::open(path);
    if (!reader)
        return std::unexpected(QStringLiteral("The clip's sound could not be read: ") + description(reader.error()));
    const int rate = (*reader)->sampleRate();
    const int channels = (*reader)->channelCount();
    if (rate <= 0 || channels <= 0)
        return std::unexpected(QStringLiteral("The clip's file holds no sound."));
    // The start rounds down and the end up, so frames cut by either bound are included: at 48000
    // Hz, 1.00001 s is frame 48000 as a start and 48001 as an end. A non-finite bound counts as
    // absent.
    const qint64 first =
        fromSeconds && std::isfinite(*fromSeconds) ? std::max<qint64>(0, qint64(*fromSeconds * rate)) : 0;
    const qint64 last = toSeconds && std::isfinite(*toSeconds) ? qint64(std::ceil(*toSeconds * rate))
                                                               : std::numeric_limits<qint64>::max();
    // The estimate is divided by the channels to get frames and serves progress only, not the
    // reading. With neither an estimate nor an end, the expected count is so large that progress
    // stays near 0.
    const std::optional<qint64> estimated = (*reader)->estimatedSampleCount();
    const double expected = double(std::min(last, estimated ? *estimated / channels : last) - first);
    const int window = std::max(1, int(double(rate) * 0.01));

    std::vector<double> levels;
    // These live outside the callback because a window may begin in one block and end in the next.
    qint64 position = 0;
    int filled = 0;
    double sum = 0.0;
    bool cancelled = false;
    const auto read = (*reader)->readPlanarFloat([&](const QList<std::span<const float>>& planes) {
        // Returning false also marks the normal end of the stretch, so the flag records which of
        // the two it was.
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            cancelled = true;
            return false;
        }
        const auto n = qint64(planes.front().size());
        for (qint64 i = 0; i < n; ++i, ++position) {
            if (position < first)
                continue;
            if (position >= last)
                return false;
            float mono = 0.0f;
            for (const auto& plane : planes)
                mono += plane[size_t(i)];
            mono /= float(planes.size());
            sum += double(mono) * double(mono);
            if (++filled == window) {
                const double rms = std::sqrt(sum / window);
                // Keeps zero out of the logarithm; 1e-10 is -200 dB. Dropped windows neither lower
                // the floor nor count in the open share.
                if (rms > 1e-10)
                    levels.push_back(20.0 * std::log10(rms));
                filled = 0;
                sum = 0.0;
            }
        }
        // Blocks before the stretch give a negative share, held at 0. The block that reaches
        // `last` returns earlier, so a final 1.0 is not guaranteed.
        if (progress && expected > 0)
            progress(std::clamp(double(position - first) / expected, 0.0, 1.0));
        return true;
    });
    // Tested before the read result, so a cancel is reported as one whatever the reader makes of
    // the early stop.
    if (cancelled)
        return std::unexpected(QStringLiteral("Cancelled."));
    if (!read)
        return std::unexpected(QStringLiteral("The clip's sound could not be read: ") + description(read.error()));
    // Empty when the stretch is shorter than one window or all its windows were silent.
    const std::optional<GateLevelReading> reading = fromLevels(std::move(levels));
    if (!reading)
        return std::unexpected(QStringLiteral("The clip's stretch holds no sound to measure."));
    return *reading;
}

} // namespace oryn::GateAnalysis
