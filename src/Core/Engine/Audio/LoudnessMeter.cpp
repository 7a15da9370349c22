#include "Core/Engine/Audio/LoudnessMeter.h"

#include "Core/Engine/Audio/ChunkPipeline.h"
#include "Core/Engine/Audio/TruePeakMeter.h"
#include "Platform/Media/AudioPcmReader.h"

#include <ebur128.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace oryn::LoudnessMeter {
namespace {

struct StateDeleter {
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};
using State = std::unique_ptr<ebur128_state, StateDeleter>;

double floored(double lufs)
{
    return std::isfinite(lufs) ? std::max(lufs, LoudnessReport::kFloor) : LoudnessReport::kFloor;
}

double energyOf(double lufs)
{
    return std::isfinite(lufs) ? std::pow(10.0, (lufs + 0.691) / 10.0) : 0.0;
}

double lufsOf(double energy)
{
    return energy > 0 ? -0.691 + 10.0 * std::log10(energy) : -HUGE_VAL;
}

// Momentary and short-term maxima, sliding by 100 ms as meters do. Asking the library
// for the 3 s window every 100 ms would sum the whole window each time, so the 100 ms
// block energies are recovered from successive 400 ms values (the window starts
// zero-filled, so M[k] = (b[k] + b[k-1] + b[k-2] + b[k-3]) / 4) and the 3 s window is
// kept as a running sum of the last 30 of them.
class WindowMaxima {
public:
    void addMomentary(double momentaryEnergy)
    {
        const double block = std::max(0.0, 4.0 * momentaryEnergy - m_lastThree[0] - m_lastThree[1] - m_lastThree[2]);
        m_lastThree = {block, m_lastThree[0], m_lastThree[1]};
        m_window.push_back(block);
        m_windowSum += block;
        if (m_window.size() > 30) {
            m_windowSum -= m_window.front();
            m_window.pop_front();
        }
        ++m_blocks;
        if (m_blocks >= 4)
            m_momentary = std::max(m_momentary, momentaryEnergy);
        if (m_blocks >= 30)
            m_shortTerm = std::max(m_shortTerm, std::max(0.0, m_windowSum) / 30.0);
    }

    double momentaryMax() const { return m_blocks >= 4 ? floored(lufsOf(m_momentary)) : LoudnessReport::kFloor; }
    double shortTermMax() const { return m_blocks >= 30 ? floored(lufsOf(m_shortTerm)) : LoudnessReport::kFloor; }

private:
    std::array<double, 3> m_lastThree{};
    std::deque<double> m_window;
    double m_windowSum = 0;
    double m_momentary = 0;
    double m_shortTerm = 0;
    qint64 m_blocks = 0;
};

/// The library's meter for `channels` at `rate`, its channels weighted as a
/// decoder lays them out.
State openMeter(int channels, int rate)
{
    State state(ebur128_init(static_cast<unsigned>(channels), static_cast<unsigned long>(rate),
                             EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_M));
    if (!state)
        return state;
    // Decoders hand wide layouts over in the usual order (front left, front right,
    // centre, low frequencies, then surrounds): the low-frequency channel is left out
    // and every surround gets the surround weight, including the sides of 7.1, which
    // the library would otherwise leave out.
    for (int c = 6; c < std::min(channels, 8); ++c)
        ebur128_set_channel(state.get(), static_cast<unsigned>(c),
                            c % 2 == 0 ? EBUR128_LEFT_SURROUND : EBUR128_RIGHT_SURROUND);
    return state;
}

/// Copies `count` frames of `planes` from `from` on into the planar chunk of
/// `chunkFrames` a channel, calling `full` each time it fills.
template <typename Full>
void copyPlanar(const QList<std::span<const float>>& planes, int channels, qint64 from, size_t count,
                std::vector<float>& planar, size_t& planarUsed, size_t chunkFrames, const Full& full)
{
    for (size_t j = 0; j < count;) {
        const size_t n = std::min(chunkFrames - planarUsed, count - j);
        for (int c = 0; c < channels; ++c)
            std::copy_n(planes[c].data() + from + j, n, planar.data() + size_t(c) * chunkFrames + planarUsed);
        planarUsed += n;
        j += n;
        if (planarUsed == chunkFrames)
            full();
    }
}

/// Interleaves `count` frames of `planes` from `from` on into `chunk`, handing it
/// on through `full` (which leaves a fresh chunk behind) each time it fills.
template <typename Full>
void interleave(const QList<std::span<const float>>& planes, int channels, qint64 from, size_t count,
                std::vector<float>& chunk, size_t& used, size_t chunkSamples, const Full& full)
{
    const size_t stride = static_cast<size_t>(channels);
    for (size_t j = 0; j < count;) {
        const size_t n = std::min((chunkSamples - used) / stride, count - j);
        float* out = chunk.data() + used;
        for (int c = 0; c < channels; ++c) {
            const float* in = planes[c].data() + from + j;
            for (size_t k = 0; k < n; ++k)
                out[k * stride + size_t(c)] = in[k];
        }
        used += n * stride;
        j += n;
        if (used == chunkSamples) {
            full();
            used = 0;
        }
    }
}

/// Meters `samples` in whole 100 ms blocks, reading the momentary loudness after
/// each whole one; false when the library refuses them.
bool meterBlocks(ebur128_state* state, const std::vector<float>& samples, size_t blockFrames, int channels,
                 WindowMaxima& maxima)
{
    const size_t blockSamples = blockFrames * static_cast<size_t>(channels);
    for (size_t at = 0; at < samples.size(); at += blockSamples) {
        const size_t count = std::min(blockSamples, samples.size() - at) / static_cast<size_t>(channels);
        if (ebur128_add_frames_float(state, samples.data() + at, count) != EBUR128_SUCCESS)
            return false;
        if (count == blockFrames) {
            double momentary = -HUGE_VAL;
            if (ebur128_loudness_momentary(state, &momentary) == EBUR128_SUCCESS)
                maxima.addMomentary(energyOf(momentary));
        }
    }
    return true;
}

/// Hands the planar chunk of `chunkFrames` a channel on: whole, or its used part
/// packed channel after channel.
void pushPlanar(ChunkPipeline& peaks, std::vector<float>& planar, size_t& planarUsed, size_t stride, size_t chunkFrames)
{
    if (planarUsed == chunkFrames) {
        peaks.push(std::exchange(planar, std::vector<float>(chunkFrames * stride)));
    } else if (planarUsed > 0) {
        std::vector<float> part(planarUsed * stride);
        for (size_t c = 0; c < stride; ++c)
            std::copy_n(planar.data() + c * chunkFrames, planarUsed, part.data() + c * planarUsed);
        peaks.push(std::move(part));
    }
    planarUsed = 0;
}

LoudnessReport reportOf(const State& state, const TruePeakMeter& truePeak, const WindowMaxima& maxima)
{
    LoudnessReport report = LoudnessReport::silent();
    double integrated = -HUGE_VAL;
    if (ebur128_loudness_global(state.get(), &integrated) == EBUR128_SUCCESS)
        report.integrated = floored(integrated);
    if (report.integrated > LoudnessReport::kFloor) {
        double range = 0;
        if (ebur128_loudness_range(state.get(), &range) == EBUR128_SUCCESS && std::isfinite(range))
            report.range = std::max(0.0, range);
        const double peak = truePeak.peak();
        if (peak > 0)
            report.truePeak = std::max(LoudnessReport::kNotMeasured, 20.0 * std::log10(peak));
    }
    report.momentaryMax = maxima.momentaryMax();
    report.shortTermMax = maxima.shortTermMax();
    return report;
}

LoudnessReport measureFrames(const QString& path, double startSeconds, std::optional<double> endSeconds,
                             const AnalysisProgress& progress)
{
    auto opened = AudioPcmReader::open(path);
    if (!opened)
        return LoudnessReport::notMeasured();
    AudioPcmReader& reader = **opened;
    const int rate = reader.sampleRate();
    const int channels = reader.channelCount();
    if (rate <= 0 || channels <= 0)
        return LoudnessReport::notMeasured();

    const State state = openMeter(channels, rate);
    if (!state)
        return LoudnessReport::notMeasured();

    // Fed in whole 100 ms blocks so the momentary value can be read after each.
    const size_t blockFrames = static_cast<size_t>((rate + 5) / 10);
    const size_t blockSamples = blockFrames * static_cast<size_t>(channels);
    // Chunks of ten blocks go to a helper that runs the library's meter while the
    // next second decodes.
    constexpr size_t kBlocksPerChunk = 10;
    const size_t chunkSamples = blockSamples * kBlocksPerChunk;
    std::vector<float> chunk(chunkSamples);
    size_t used = 0;
    qint64 frames = 0;
    std::atomic<bool> failed = false;
    bool stopped = false;
    WindowMaxima maxima;
    // Frames of the file (not of the measurement) before and after the measured part.
    const qint64 first = std::max<qint64>(0, std::llround(startSeconds * rate));
    const std::optional<qint64> last =
        endSeconds ? std::optional<qint64>(std::llround(*endSeconds * rate)) : std::nullopt;
    double expected = static_cast<double>(reader.estimatedSampleCount().value_or(0)) / channels;
    if (last)
        expected = expected > 0 ? std::min(expected, double(*last)) : double(*last);
    qint64 position = 0;
    // The library's own true peak filters every sample; ours skips blocks that cannot
    // raise the peak (see TruePeakMeter), which is most of a file.
    // It runs on a second helper, fed planar chunks, so decoding, the library's meter
    // and the true peak all proceed at once.
    TruePeakMeter truePeak(channels, rate);
    const size_t stride = static_cast<size_t>(channels);
    constexpr size_t kPeakChunkFrames = 8192;
    std::vector<float> planar(kPeakChunkFrames * stride);
    size_t planarUsed = 0;
    std::vector<std::span<const float>> peakPlanes(stride);
    ChunkPipeline peaks([&](std::vector<float>& samples) {
        const size_t n = samples.size() / stride;
        for (size_t c = 0; c < stride; ++c)
            peakPlanes[c] = std::span<const float>(samples.data() + c * n, n);
        truePeak.add(peakPlanes);
    });
    auto pushPeaks = [&] { pushPlanar(peaks, planar, planarUsed, stride, kPeakChunkFrames); };

    // Whole blocks are followed by a momentary reading; only the last chunk may end
    // in a part of a block.
    ChunkPipeline pipeline([&](std::vector<float>& samples) {
        if (!failed && !meterBlocks(state.get(), samples, blockFrames, channels, maxima))
            failed = true;
    });

    // A failed read after some audio is measured as far as it got.
    (void)reader.readPlanarFloat([&](const QList<std::span<const float>>& planes) {
        if (planes.size() != channels)
            return false;
        const qint64 size = static_cast<qint64>(planes.front().size());
        const qint64 from = std::clamp<qint64>(first - position, 0, size);
        const qint64 to = last ? std::clamp<qint64>(*last - position, 0, size) : size;
        position += size;
        const size_t count = static_cast<size_t>(std::max<qint64>(0, to - from));
        copyPlanar(planes, channels, from, count, planar, planarUsed, kPeakChunkFrames, pushPeaks);
        interleave(planes, channels, from, count, chunk, used, chunkSamples,
                   [&] { pipeline.push(std::exchange(chunk, std::vector<float>(chunkSamples))); });
        frames += static_cast<qint64>(count);
        if (failed || (last && position >= *last))
            return false;
        if (progress && !progress(expected > 0 ? std::min(1.0, static_cast<double>(position) / expected) : 0.0)) {
            stopped = true;
            return false;
        }
        return true;
    });
    if (stopped || (progress && !progress(1.0))) {
        pipeline.abandon();
        peaks.abandon();
        return LoudnessReport::notMeasured();
    }
    pushPeaks();
    peaks.finish();
    if (used > 0) {
        chunk.resize(used);
        pipeline.push(std::move(chunk));
    }
    pipeline.finish();
    if (failed || frames == 0)
        return LoudnessReport::notMeasured();

    return reportOf(state, truePeak, maxima);
}

} // namespace

LoudnessReport measure(const QString& path, double /*frameRate*/, const AnalysisProgress& progress)
{
    return measureFrames(path, 0, std::nullopt, progress);
}

LoudnessReport measureRange(const QString& path, double startSeconds, double endSeconds,
                            const AnalysisProgress& progress)
{
    if (!(endSeconds > startSeconds) || !std::isfinite(startSeconds) || !std::isfinite(endSeconds))
        return LoudnessReport::notMeasured();
    return measureFrames(path, startSeconds, endSeconds, progress);
}

Job<LoudnessReport> measureAsync(JobRegistry& registry, const QString& path, double frameRate)
{
    return AudioAnalysisTask::run(
        registry, [path, frameRate](const AnalysisProgress& progress) { return measure(path, frameRate, progress); });
}

} // namespace oryn::LoudnessMeter
