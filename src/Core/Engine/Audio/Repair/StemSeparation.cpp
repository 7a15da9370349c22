#include "Core/Engine/Audio/Repair/StemSeparation.h"

#include "Platform/Dsp/FftwPlannerLock.h"
#include "Platform/Media/AudioPcmReader.h"
#include "Platform/Media/CafStream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fftw3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <mutex>
#include <numbers>
#include <vector>

namespace oryn {

namespace {

using Stem = StemSeparation::Stem;
constexpr int kMedian = 17; ///< frames (time) and bins (frequency) of the medians
constexpr int kDelay = kMedian / 2;
constexpr int kEnvelopeBuckets = 200;
constexpr int kPeakBlock = 256;

struct Plans {
    float* time = nullptr;
    fftwf_complex* bins = nullptr;
    fftwf_plan forward = nullptr, inverse = nullptr;
    explicit Plans(int n)
    {
        time = fftwf_alloc_real(size_t(n));
        bins = fftwf_alloc_complex(size_t(n / 2 + 1));
        std::lock_guard lock(fftwPlannerMutex());
        forward = fftwf_plan_dft_r2c_1d(n, time, bins, FFTW_ESTIMATE);
        inverse = fftwf_plan_dft_c2r_1d(n, bins, time, FFTW_ESTIMATE);
    }
    ~Plans()
    {
        {
            std::lock_guard lock(fftwPlannerMutex());
            fftwf_destroy_plan(forward);
            fftwf_destroy_plan(inverse);
        }
        fftwf_free(bins);
        fftwf_free(time);
    }
};

struct Output {
    Stem stem;
    QString path;
    std::unique_ptr<AudioFileWriter::CafStream> writer;
    std::vector<float> overlap; ///< channels × fftSize
    std::vector<float> hop; ///< interleaved, one hop
    std::vector<float> peaks; ///< per kPeakBlock frames of the stem's mono mix
    float blockPeak = 0.0f;
    int blockFill = 0;
    double energy = 0.0;
};

// Sorted windows for the medians: each frame replaces one value of a bin's time
// window and each bin slides the frequency window by one, so the window is kept in
// order and each change moves only the values between the old place and the new,
// where selecting the median afresh each time took most of the separation's time.
// The middle value (of an even count, the upper one) is the order statistic a
// selection would give, so the masks are the same.

/// Puts `value` into the sorted `window` of `count` values (room for one more).
void insertSorted(float* window, int& count, float value)
{
    int i = count++;
    for (; i > 0 && window[i - 1] > value; --i)
        window[i] = window[i - 1];
    window[i] = value;
}

/// Takes one value equal to `value` out of the sorted `window` of `count` values.
void removeSorted(float* window, int& count, float value)
{
    int i = 0;
    while (i < count - 1 && window[i] != value)
        ++i;
    for (--count; i < count; ++i)
        window[i] = window[i + 1];
}

/// Replaces one value equal to `old` in the sorted `window` of `count` values by `value`.
void replaceSorted(float* window, int count, float old, float value)
{
    int i = 0;
    while (i < count - 1 && window[i] != old)
        ++i;
    for (; i > 0 && window[i - 1] > value; --i)
        window[i] = window[i - 1];
    for (; i < count - 1 && window[i + 1] < value; ++i)
        window[i] = window[i + 1];
    window[i] = value;
}

// The stems asked for, those a mono source can give, or the default set.
std::expected<QList<Stem>, QString> stemsFor(const StemSeparation::SeparationOptions& options, bool monoSource,
                                             const QString& name)
{
    QList<Stem> stems;
    if (!options.stems.isEmpty()) {
        for (Stem st : options.stems)
            if (!(monoSource && st == Stem::vocals) && !stems.contains(st))
                stems.append(st);
        if (stems.isEmpty())
            return std::unexpected(
                QStringLiteral("“%1” is mono: there is no stereo centre to find a voice in").arg(name));
    } else if (monoSource)
        stems = {Stem::music, Stem::drums};
    else if (options.fourStems)
        stems = {Stem::vocals, Stem::music, Stem::drums, Stem::sfx};
    else
        stems = {Stem::vocals, Stem::music};
    return stems;
}

// About 46 ms by default: long enough to tell a voice's partials from a pad's,
// short enough to follow syllables and hits.
int stemFrameSize(const StemSeparation::SeparationOptions& options, int sampleRate)
{
    const int wanted =
        options.fftSize > 0 ? options.fftSize : 1 << int(std::lround(std::log2(std::max(1.0, sampleRate * 0.0464))));
    return int(std::bit_ceil(unsigned(std::clamp(wanted, 512, 8192))));
}

/// One separation: fed the source a hop at a time, it analyses each full frame and
/// writes the stems of the frame kDelay frames back, once its medians are whole.
struct Separator {
    const StemSeparation::SeparationOptions& options;
    QList<Stem> stems;
    bool monoSource = false;
    int channels = 1;
    int n = 512;
    int hop = n / 4;
    int bins = n / 2 + 1;
    float scale = 1.0f / (1.5f * float(n));
    int bassBins = 0;
    std::vector<float> window;
    std::vector<Output> outputs;
    Plans plans{n};
    std::vector<float> history; ///< per channel, last n samples
    std::vector<float> fresh; ///< the hop being collected
    int fill = 0;
    // Rings of kMedian frames: spectra per channel, magnitudes, mid and side power.
    std::vector<std::complex<float>> spectra;
    std::vector<float> magnitude;
    std::vector<float> sortedMagnitudes; ///< per bin, the kMedian magnitudes of the ring in order
    std::vector<float> mid, side;
    std::vector<float> masks;
    qint64 analysed = 0; ///< frames analysed
    qint64 emitted = 0; ///< output frames produced (before trimming)
    qint64 inputFrames = 0;
    double mixEnergy = 0.0;
    qint64 lead = qint64(n / hop - 1) * hop; ///< output index of a frame's first finished hop
    QString failure;

    Separator(const StemSeparation::SeparationOptions& asked, QList<Stem> made, int sampleRate, int channelCount)
        : options(asked)
        , stems(std::move(made))
        , monoSource(channelCount < 2)
        , channels(channelCount)
        , n(stemFrameSize(asked, sampleRate))
        , bassBins(int(std::ceil(200.0 * n / std::max(1, sampleRate))))
        , window(size_t(n))
        , history(size_t(channels) * size_t(n), 0.0f)
        , fresh(size_t(channels) * size_t(hop), 0.0f)
        , spectra(size_t(kMedian) * size_t(channels) * size_t(bins))
        , magnitude(size_t(kMedian) * size_t(bins), 0.0f)
        , sortedMagnitudes(size_t(kMedian) * size_t(bins), 0.0f)
        , mid(size_t(kMedian) * size_t(bins), 0.0f)
        , side(size_t(kMedian) * size_t(bins), 0.0f)
        , masks(size_t(stems.size()) * size_t(bins), 0.0f)
    {
        for (int i = 0; i < n; ++i)
            window[size_t(i)] = float(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / n));
    }

    std::expected<void, QString> openOutputs(const QString& sourcePath, const QString& outputFolder, int sampleRate);
    float gain(Stem stem, int k, float P, float V) const;
    void setMasks(qint64 frame);
    void writeHop(Output& o, qint64 outputStart);
    void synthesise(qint64 frame);
    void analyse();
    void take(const QList<std::span<const float>>& planes);
    void flush();
};

std::expected<void, QString> Separator::openOutputs(const QString& sourcePath, const QString& outputFolder,
                                                    int sampleRate)
{
    const QString base = QFileInfo(sourcePath).completeBaseName();
    for (Stem s : stems) {
        Output o;
        o.stem = s;
        o.path =
            QDir(outputFolder).filePath(base + QLatin1Char('.') + StemSeparation::fileTag(s) + QStringLiteral(".caf"));
        auto writer = AudioFileWriter::CafStream::open(o.path, sampleRate, channels);
        if (!writer)
            return std::unexpected(writer.error());
        o.writer = std::move(*writer);
        o.overlap.assign(size_t(channels) * size_t(n), 0.0f);
        o.hop.assign(size_t(channels) * size_t(hop), 0.0f);
        outputs.push_back(std::move(o));
    }
    return {};
}

// A stem's share of bin `k`, from how percussive (P) and how centred (V) it is.
float Separator::gain(Stem stem, int k, float P, float V) const
{
    switch (stem) {
    case Stem::vocals: return (1.0f - P) * V;
    case Stem::music:
        return monoSource ? 1.0f - P : options.fourStems ? (1.0f - P) * (1.0f - V) : 1.0f - (1.0f - P) * V;
    case Stem::drums: return monoSource ? P : P * (1.0f + V) * 0.5f;
    case Stem::sfx: return P * (1.0f - V) * 0.5f;
    case Stem::instrumental: return 1.0f - (1.0f - P) * V;
    case Stem::bass: return k < bassBins ? (1.0f - P) * (1.0f - V) : 0.0f;
    case Stem::other: return k < bassBins ? 0.0f : (1.0f - P) * (1.0f - V);
    }
    return 0.0f;
}

// The masks of `frame` (the centre of the time median).
void Separator::setMasks(qint64 frame)
{
    const size_t slot = size_t(frame % kMedian);
    const float* own = magnitude.data() + slot * size_t(bins);
    // The frame's bins k − kDelay … k + kDelay (those that exist), in order.
    std::array<float, kMedian> across{};
    int count = 0;
    for (int kk = 0; kk <= kDelay && kk < bins; ++kk)
        insertSorted(across.data(), count, own[kk]);
    for (int k = 0; k < bins; ++k) {
        const float h = sortedMagnitudes[size_t(k) * size_t(kMedian) + size_t(kDelay)];
        const float p = across[size_t(count / 2)];
        if (k - kDelay >= 0)
            removeSorted(across.data(), count, own[k - kDelay]);
        if (k + kDelay + 1 < bins)
            insertSorted(across.data(), count, own[k + kDelay + 1]);
        // A margin of 10: a bin is percussive only where the spread across
        // frequency clearly beats the one across time (speech onsets are not).
        const float hp = 100.0f * h * h + p * p;
        const float P = hp > 1e-20f ? p * p / hp : 0.0f;
        float V = 0.0f;
        if (!monoSource) {
            float pm = 0.0f, ps = 0.0f;
            for (int d = -1; d <= 1; ++d) {
                const size_t s = size_t((frame + d + kMedian) % kMedian) * size_t(bins) + size_t(k);
                pm += mid[s];
                ps += side[s];
            }
            const float c = pm + ps > 1e-20f ? pm / (pm + ps) : 0.0f;
            const float x = std::clamp((c - 0.6f) / 0.35f, 0.0f, 1.0f);
            V = x;
        }
        for (int i = 0; i < stems.size(); ++i)
            masks[size_t(i) * size_t(bins) + size_t(k)] = gain(stems[i], k, P, V);
    }
}

// Writes the stem's finished hop that starts at `outputStart`, its part within the
// source, with its energy and peaks.
void Separator::writeHop(Output& o, qint64 outputStart)
{
    // The first hops lie before the start; the tail past the end is cut.
    const qint64 from = std::max<qint64>(0, -outputStart);
    const qint64 to = std::min<qint64>(hop, inputFrames - outputStart);
    if (to <= from)
        return;
    const float* h = o.hop.data() + size_t(from) * size_t(channels);
    for (qint64 t = 0; t < to - from; ++t) {
        float m = 0.0f;
        for (int c = 0; c < channels; ++c) {
            const float v = h[size_t(t) * size_t(channels) + size_t(c)];
            o.energy += double(v) * v;
            m += v;
        }
        o.blockPeak = std::max(o.blockPeak, std::fabs(m / float(channels)));
        if (++o.blockFill == kPeakBlock) {
            o.peaks.push_back(o.blockPeak);
            o.blockPeak = 0.0f;
            o.blockFill = 0;
        }
    }
    if (auto w = o.writer->append(h, int(to - from)); !w && failure.isEmpty())
        failure = w.error();
}

void Separator::synthesise(qint64 frame)
{
    const size_t slot = size_t(frame % kMedian);
    setMasks(frame);
    const qint64 outputStart = frame * hop - lead;
    for (size_t i = 0; i < outputs.size(); ++i) {
        Output& o = outputs[i];
        for (int c = 0; c < channels; ++c) {
            const std::complex<float>* x = spectra.data() + (slot * size_t(channels) + size_t(c)) * size_t(bins);
            auto* b = reinterpret_cast<std::complex<float>*>(plans.bins);
            for (int k = 0; k < bins; ++k)
                b[k] = x[k] * masks[i * size_t(bins) + size_t(k)];
            fftwf_execute_dft_c2r(plans.inverse, plans.bins, plans.time);
            float* acc = o.overlap.data() + size_t(c) * size_t(n);
            for (int t = 0; t < n; ++t)
                acc[t] += plans.time[t] * window[size_t(t)] * scale;
            for (int t = 0; t < hop; ++t)
                o.hop[size_t(t) * size_t(channels) + size_t(c)] = acc[t];
            std::move(acc + hop, acc + n, acc);
            std::fill(acc + (n - hop), acc + n, 0.0f);
        }
        writeHop(o, outputStart);
    }
    emitted = std::max(emitted, outputStart + hop);
}

void Separator::analyse()
{
    const size_t slot = size_t(analysed % kMedian);
    for (int c = 0; c < channels; ++c) {
        float* h = history.data() + size_t(c) * size_t(n);
        std::move(h + hop, h + n, h);
        std::copy_n(fresh.data() + size_t(c) * size_t(hop), hop, h + (n - hop));
        for (int t = 0; t < n; ++t)
            plans.time[t] = h[t] * window[size_t(t)];
        fftwf_execute(plans.forward);
        std::copy_n(reinterpret_cast<std::complex<float>*>(plans.bins), bins,
                    spectra.data() + (slot * size_t(channels) + size_t(c)) * size_t(bins));
    }
    for (int k = 0; k < bins; ++k) {
        float power = 0.0f;
        for (int c = 0; c < channels; ++c)
            power += std::norm(spectra[(slot * size_t(channels) + size_t(c)) * size_t(bins) + size_t(k)]);
        // A sound loud enough to overflow its power (or a spectrum that did) counts
        // as the loudest there is: the sorted windows need values that compare.
        const float root = std::sqrt(power / float(channels));
        const float m = std::isfinite(root) ? root : std::numeric_limits<float>::max();
        float& kept = magnitude[slot * size_t(bins) + size_t(k)];
        replaceSorted(sortedMagnitudes.data() + size_t(k) * size_t(kMedian), kMedian, kept, m);
        kept = m;
        if (channels >= 2) {
            const auto l = spectra[(slot * size_t(channels)) * size_t(bins) + size_t(k)];
            const auto r = spectra[(slot * size_t(channels) + 1) * size_t(bins) + size_t(k)];
            mid[slot * size_t(bins) + size_t(k)] = std::norm((l + r) * 0.5f);
            side[slot * size_t(bins) + size_t(k)] = std::norm((l - r) * 0.5f);
        }
    }
    if (analysed >= kDelay)
        synthesise(analysed - kDelay);
    ++analysed;
}

void Separator::take(const QList<std::span<const float>>& planes)
{
    const size_t count = planes.front().size();
    for (size_t i = 0; i < count; ++i) {
        for (int c = 0; c < channels; ++c) {
            const float v = std::isfinite(planes[c][i]) ? planes[c][i] : 0.0f;
            fresh[size_t(c) * size_t(hop) + size_t(fill)] = v;
            mixEnergy += double(v) * v;
        }
        ++inputFrames;
        if (++fill == hop) {
            analyse();
            fill = 0;
        }
    }
}

// Silence until every input frame has come out of every stem.
void Separator::flush()
{
    while (emitted < inputFrames && failure.isEmpty()) {
        for (int c = 0; c < channels; ++c)
            std::fill_n(fresh.data() + size_t(c) * size_t(hop) + size_t(fill), hop - fill, 0.0f);
        fill = 0;
        analyse();
    }
}

// A finished stem as the caller sees it: 200 buckets of the whole length, each the
// largest block peak within it.
StemSeparation::StemResult resultOf(const Output& o, double mixEnergy)
{
    StemSeparation::StemResult r;
    r.stem = o.stem;
    r.path = o.path;
    r.energyShare = mixEnergy > 0.0 ? o.energy / mixEnergy : 0.0;
    const qint64 blocks = qint64(o.peaks.size());
    for (int b = 0; b < kEnvelopeBuckets; ++b) {
        const qint64 from = blocks * b / kEnvelopeBuckets;
        const qint64 to = std::max(from + 1, blocks * (b + 1) / kEnvelopeBuckets);
        float peak = 0.0f;
        for (qint64 i = from; i < to && i < blocks; ++i)
            peak = std::max(peak, o.peaks[size_t(i)]);
        r.envelope.append(peak);
    }
    return r;
}

} // namespace

QString StemSeparation::fileTag(Stem stem)
{
    switch (stem) {
    case Stem::vocals: return QStringLiteral("vocals");
    case Stem::music: return QStringLiteral("music");
    case Stem::drums: return QStringLiteral("drums");
    case Stem::sfx: return QStringLiteral("sfx");
    case Stem::bass: return QStringLiteral("bass");
    case Stem::instrumental: return QStringLiteral("instrumental");
    case Stem::other: return QStringLiteral("other");
    }
    return {};
}

std::expected<StemSeparation::SeparatedStems, QString>
StemSeparation::separate(const QString& sourcePath, const QString& outputFolder, const SeparationOptions& options,
                         const std::atomic<bool>* cancel, const std::function<void(double)>& progress)
{
    const QString name = QFileInfo(sourcePath).fileName();
    auto reader = AudioPcmReader::open(sourcePath);
    if (!reader)
        return std::unexpected(QStringLiteral("“%1” could not be read: %2").arg(name, description(reader.error())));
    SeparatedStems result;
    result.sampleRate = (*reader)->sampleRate();
    result.channels = (*reader)->channelCount();
    const int channels = result.channels;
    result.monoSource = channels < 2;
    const qint64 length = (*reader)->estimatedSampleCount().value_or(0) / std::max(channels, 1);
    auto stems = stemsFor(options, result.monoSource, name);
    if (!stems)
        return std::unexpected(stems.error());
    Separator separator(options, std::move(*stems), result.sampleRate, channels);
    if (auto opened = separator.openOutputs(sourcePath, outputFolder, result.sampleRate); !opened)
        return std::unexpected(opened.error());

    bool cancelled = false;
    const auto done = (*reader)->readPlanarFloat([&](const QList<std::span<const float>>& planes) {
        if ((cancel && cancel->load(std::memory_order_relaxed)) || !separator.failure.isEmpty()) {
            cancelled = cancel && cancel->load(std::memory_order_relaxed);
            return false;
        }
        separator.take(planes);
        if (progress && length > 0)
            progress(std::min(0.99, double(separator.inputFrames) / double(length)));
        return true;
    });
    if (cancelled)
        return std::unexpected(QStringLiteral("cancelled"));
    if (!done)
        return std::unexpected(QStringLiteral("“%1” could not be read: %2").arg(name, description(done.error())));
    if (separator.inputFrames == 0)
        return std::unexpected(QStringLiteral("“%1” holds no sound").arg(name));
    separator.flush();
    if (!separator.failure.isEmpty())
        return std::unexpected(separator.failure);
    QStringList committed;
    for (Output& o : separator.outputs) {
        if (auto f = o.writer->finish(); !f) {
            for (const QString& path : committed)
                QFile::remove(path);
            return std::unexpected(f.error());
        }
        committed.append(o.path);
        if (o.blockFill > 0)
            o.peaks.push_back(o.blockPeak);
        result.stems.append(resultOf(o, separator.mixEnergy));
    }
    if (progress)
        progress(1.0);
    return result;
}

} // namespace oryn
