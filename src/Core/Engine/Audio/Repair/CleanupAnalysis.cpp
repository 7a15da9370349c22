#include "Core/Engine/Audio/Repair/CleanupAnalysis.h"

#include "Platform/Dsp/ClickDetector.h"
#include "Platform/Dsp/HumDetector.h"
#include "Platform/Media/AudioPcmReader.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace oryn {

namespace {

constexpr int kRegion = 4096;
constexpr int kIsolationMs = 25;
constexpr double kStandOut = 3.0;
/// Sound whose quietest tenth is within this of its median has no pause to hear
/// its noise in: its floor is what of it the predictor cannot foresee.
constexpr double kSteadyWithinDB = 6.0;
constexpr int kHistogramBins = 1400; ///< 0.1 dB steps from -140 dB

QString unreadable(const QString& path, const QString& why)
{
    return QStringLiteral("“%1” could not be read: %2").arg(QFileInfo(path).fileName(), why);
}

using LevelHistogram = std::array<qint64, kHistogramBins>;

/// Counts a 50 ms level, in tenths of a decibel from -140 dB.
void countLevel(LevelHistogram& histogram, double db)
{
    ++histogram[size_t(std::clamp(int((db + 140.0) * 10.0), 0, kHistogramBins - 1))];
}

/// The level below which the quietest `share` of the windows lie.
std::optional<double> quietest(const LevelHistogram& histogram, qint64 windows, double share)
{
    const qint64 tenth = std::max<qint64>(1, qint64(std::ceil(double(windows) * share)));
    qint64 seen = 0;
    for (int b = 0; b < kHistogramBins; ++b) {
        seen += histogram[size_t(b)];
        if (seen >= tenth)
            return -140.0 + (b + 0.5) / 10.0;
    }
    return std::nullopt;
}

/// The mono mix of `planes` into `mono`; three samples in a row at full scale on
/// a channel count as a clipped run (`run` carries each channel's run across blocks).
void mixCountingClips(const QList<std::span<const float>>& planes, std::vector<float>& mono, std::vector<int>& run,
                      std::vector<bool>& clipped, qint64& clippedRuns)
{
    const int channels = int(run.size());
    const size_t n = planes.front().size();
    mono.assign(n, 0.0f);
    for (int c = 0; c < channels; ++c) {
        const float* s = planes[c].data();
        int& r = run[size_t(c)];
        for (size_t i = 0; i < n; ++i) {
            const float v = std::isfinite(s[i]) ? s[i] : 0.0f;
            mono[i] += v;
            if (std::fabs(v) >= 0.999f) {
                if (++r == 3) {
                    ++clippedRuns;
                    clipped[size_t(c)] = true;
                }
            } else {
                r = 0;
            }
        }
    }
    for (float& v : mono)
        v /= float(channels);
}

/// One file's scan: the mono mix in regions for the click detector, the 50 ms
/// levels for the noise floor, clipping runs per channel and the hum detector.
struct CleanupScan {
    CleanupFindings& f;
    int channels = 1;
    HumDetector hum;
    ClickDetector clicks;
    // The mono mix in regions, with the predictor's history in front.
    std::vector<float> region = std::vector<float>(size_t(ClickDetector::kOrder + kRegion), 0.0f);
    int regionFill = 0;
    qint64 lastClickEnd = -(1LL << 40);
    qint64 regionStart = 0;
    int merge = std::max(1, f.sampleRate / 500);
    qint64 isolation = std::max<qint64>(merge, qint64(f.sampleRate) * kIsolationMs / 1000);
    bool pendingClick = false;
    bool pendingCrowded = false;
    // Clipping runs per channel.
    std::vector<int> run = std::vector<int>(size_t(channels), 0);
    std::vector<bool> clipped = std::vector<bool>(size_t(channels), false);
    // 50 ms levels.
    int window = std::max(1, f.sampleRate / 20);
    double windowSum = 0.0;
    double residualSum = 0.0;
    int windowFill = 0;
    LevelHistogram histogram{};
    LevelHistogram unpredictable{};
    qint64 windows = 0;
    std::vector<float> mono;
    /// Within 5 ms on either side of a click.
    int around = std::max(1, f.sampleRate / 200);

    CleanupScan(CleanupFindings& findings, int channelCount)
        : f(findings)
        , channels(channelCount)
        , hum(findings.sampleRate)
    {
        clicks.prepare(kRegion, 8.0, std::max(1, f.sampleRate / 500));
    }

    void take(const QList<std::span<const float>>& planes);
    void closeWindow();
    bool standsOut(const ClickDetector::Span& span) const;
    void scanRegion();
    void finish();
};

void CleanupScan::take(const QList<std::span<const float>>& planes)
{
    const size_t n = planes.front().size();
    mixCountingClips(planes, mono, run, clipped, f.clippedRuns);
    hum.feed(mono.data(), int(n));
    for (size_t i = 0; i < n; ++i) {
        region[size_t(ClickDetector::kOrder + regionFill)] = mono[i];
        if (++regionFill == kRegion)
            scanRegion();
    }
    f.frames += qint64(n);
}

void CleanupScan::closeWindow()
{
    const double residual = std::min(windowSum, residualSum);
    countLevel(histogram, windowSum > 0.0 ? 10.0 * std::log10(windowSum / windowFill) : -140.0);
    countLevel(unpredictable, residual > 0.0 ? 10.0 * std::log10(residual / windowFill) : -140.0);
    ++windows;
    windowSum = 0.0;
    residualSum = 0.0;
    windowFill = 0;
}

// Whether a span's largest residual is kStandOut times the RMS of the sound within
// 5 ms on either side of it.
bool CleanupScan::standsOut(const ClickDetector::Span& span) const
{
    const std::span<const float> residual = clicks.residual();
    double peak = 0.0;
    for (int i = span.start; i < span.end; ++i) {
        const int r = i - ClickDetector::kOrder;
        if (r >= 0 && r < int(residual.size()))
            peak = std::max(peak, double(residual[size_t(r)]));
    }
    const int last = ClickDetector::kOrder + regionFill;
    double sum = 0.0;
    int count = 0;
    for (int i = std::max(0, span.start - around); i < std::min(last, span.end + around); ++i) {
        // The residual trails its impulse by up to kOrder samples.
        if (i >= span.start - 2 && i < span.end + 2)
            continue;
        sum += double(region[size_t(i)]) * region[size_t(i)];
        ++count;
    }
    return count == 0 || peak > kStandOut * std::sqrt(sum / count);
}

void CleanupScan::scanRegion()
{
    clicks.find(region.data(), ClickDetector::kOrder, ClickDetector::kOrder + regionFill);
    for (const ClickDetector::Span& span : clicks.spans()) {
        const qint64 at = regionStart + span.start - ClickDetector::kOrder;
        // The predictor's history before the first sample is made-up silence.
        if (at < ClickDetector::kOrder)
            continue;
        if (at - lastClickEnd >= merge) {
            // A click stands alone: impulses that follow each other within
            // kIsolation are the pulses of a voice or an instrument.
            const bool nearLast = at - lastClickEnd < isolation;
            if (pendingClick && !pendingCrowded && !nearLast)
                ++f.clicks;
            // ... and above the sound around it: a voice's pulse at the start of a
            // word is as loud as the word.
            pendingCrowded = nearLast || !standsOut(span);
            pendingClick = true;
        }
        lastClickEnd = regionStart + span.end - ClickDetector::kOrder;
    }
    // Each window's level, and what of it the predictor cannot foresee (at most its
    // whole level): a pause keeps its room noise, while a steady tone, which has no
    // pause, is nearly all predictable.
    const std::span<const float> residual = clicks.residual();
    for (int i = 0; i < regionFill; ++i) {
        const double v = region[size_t(ClickDetector::kOrder + i)];
        windowSum += v * v;
        const double e = residual.empty() ? v : double(residual[size_t(i)]);
        residualSum += e * e;
        if (++windowFill == window)
            closeWindow();
    }
    std::copy(region.end() - ClickDetector::kOrder, region.end(), region.begin());
    regionStart += regionFill;
    regionFill = 0;
}

// The last region, the last click and window, and the findings from them.
void CleanupScan::finish()
{
    if (regionFill > ClickDetector::kOrder * 2)
        scanRegion();
    if (pendingClick && !pendingCrowded)
        ++f.clicks;
    if (windows == 0 && windowFill > 0)
        closeWindow();
    const std::optional<double> tenth = quietest(histogram, windows, 0.1);
    const std::optional<double> median = quietest(histogram, windows, 0.5);
    if (tenth && median && *median - *tenth < kSteadyWithinDB)
        f.noiseFloorDB = quietest(unpredictable, windows, 0.1).value_or(*tenth);
    else if (tenth)
        f.noiseFloorDB = *tenth;
    for (int c = 0; c < channels; ++c)
        if (clipped[size_t(c)])
            f.clippedChannels.append(c + 1);
    f.humHz = hum.humFrequency();
    f.hum50DB = std::isfinite(hum.prominenceDB(0)) ? hum.prominenceDB(0) : 0.0;
    f.hum60DB = std::isfinite(hum.prominenceDB(1)) ? hum.prominenceDB(1) : 0.0;
}

} // namespace

std::expected<CleanupFindings, QString> CleanupAnalysis::analyze(const QString& path, const std::atomic<bool>* cancel,
                                                                 const std::function<void(double)>& progress)
{
    if (!QFileInfo::exists(path))
        return std::unexpected(unreadable(path, QStringLiteral("the file does not exist")));
    auto reader = AudioPcmReader::open(path);
    if (!reader)
        return std::unexpected(unreadable(path, description(reader.error())));
    CleanupFindings f;
    f.sampleRate = (*reader)->sampleRate();
    f.channels = (*reader)->channelCount();
    const qint64 length = (*reader)->estimatedSampleCount().value_or(0) / std::max(f.channels, 1);
    CleanupScan scan(f, f.channels);
    bool cancelled = false;
    const auto done = (*reader)->readPlanarFloat([&](const QList<std::span<const float>>& planes) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            cancelled = true;
            return false;
        }
        scan.take(planes);
        if (progress && length > 0)
            progress(std::min(1.0, double(f.frames) / double(length)));
        return true;
    });
    if (cancelled)
        return std::unexpected(QStringLiteral("cancelled"));
    if (!done)
        return std::unexpected(unreadable(path, description(done.error())));
    if (f.frames == 0)
        return std::unexpected(unreadable(path, QStringLiteral("it holds no sound")));
    scan.finish();
    return f;
}

} // namespace oryn
