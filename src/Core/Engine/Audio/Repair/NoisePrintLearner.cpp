/*
 * Measures the noise of a file in two streaming reads, without holding the whole sound here. The
 * first read slides a sum of window energies along the range to find the quietest run; the second
 * feeds that run to an STFT and averages the power of its frames. Both go through readRange(),
 * which opens the file anew, trims each chunk to the wanted frames and reports a cancel as an
 * error. The second read depends on the start and length found by the first.
 */
#include "Core/Engine/Audio/Repair/NoisePrintLearner.h"

#include "Platform/Dsp/Stft.h"
#include "Platform/Media/AudioPcmReader.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <deque>

namespace oryn {

namespace {

/// Reads mono float at the file's rate, handing out the frames of [from, to).
template <class Sink>
std::expected<int, QString> readRange(const QString& path, qint64 fromFrame, std::optional<qint64> toFrame,
                                      const std::atomic<bool>* cancel, Sink&& sink)
{
    auto reader = AudioPcmReader::open(path);
    if (!reader)
        return std::unexpected(
            QStringLiteral("“%1” could not be read: %2").arg(QFileInfo(path).fileName(), description(reader.error())));
    const int rate = (*reader)->sampleRate();
    qint64 at = 0;
    // The callback also returns false at the normal end of the range, so this flag is what tells a
    // cancel from a finished read.
    bool cancelled = false;
    const auto done = (*reader)->readMonoFloat(rate, [&](std::span<const float> samples) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            cancelled = true;
            return false;
        }
        // Positions count frames from the start of the file. A chunk of 1,000 at 4,000 with the
        // range 4,500 to 4,800 gives a = 4,500 and b = 4,800, so samples 500 to 799 are handed on.
        const qint64 end = at + qint64(samples.size());
        const qint64 a = std::max(at, fromFrame);
        const qint64 b = toFrame ? std::min(end, *toFrame) : end;
        if (b > a)
            sink(samples.subspan(size_t(a - at), size_t(b - a)));
        at = end;
        return !toFrame || at < *toFrame;
    });
    if (cancelled)
        return std::unexpected(QStringLiteral("cancelled"));
    if (!done)
        return std::unexpected(
            QStringLiteral("“%1” could not be read: %2").arg(QFileInfo(path).fileName(), description(done.error())));
    return rate;
}

} // namespace

std::expected<NoisePrint, QString> NoisePrintLearner::learn(const QString& path, std::optional<double> fromSeconds,
                                                            std::optional<double> toSeconds,
                                                            const std::atomic<bool>* cancel)
{
    auto probe = AudioPcmReader::open(path);
    if (!probe)
        return std::unexpected(
            QStringLiteral("“%1” could not be read: %2").arg(QFileInfo(path).fileName(), description(probe.error())));
    const int rate = (*probe)->sampleRate();
    probe->reset();
    const double from = fromSeconds && std::isfinite(*fromSeconds) ? std::max(0.0, *fromSeconds) : 0.0;
    const qint64 fromFrame = qint64(from * rate);
    std::optional<qint64> toFrame;
    // An end before the start becomes an empty range, which leaves `total` at 0 and ends in the
    // "no sound" error.
    if (toSeconds && std::isfinite(*toSeconds))
        toFrame = std::max(fromFrame, qint64(*toSeconds * rate));

    // Pass 1: the quietest run of 20 windows of 50 ms.
    const int window = std::max(1, rate / 20);
    constexpr int kRun = 20;
    std::deque<double> run;
    double runSum = 0.0, windowSum = 0.0, best = HUGE_VAL;
    // The counters live outside the callback because a window can span two decoded chunks.
    int filled = 0;
    qint64 windows = 0, bestStart = 0, total = 0;
    auto pass1 = readRange(path, fromFrame, toFrame, cancel, [&](std::span<const float> s) {
        for (float v : s) {
            windowSum += double(v) * v;
            if (++filled == window) {
                run.push_back(windowSum / window);
                runSum += run.back();
                if (int(run.size()) > kRun) {
                    runSum -= run.front();
                    run.pop_front();
                }
                ++windows;
                // The strict comparison keeps the earliest of equally quiet runs. At 48,000 Hz, a
                // best run that ends with window 25 starts at (25 - 20) × 2,400 = 12,000 frames
                // into the range.
                if (int(run.size()) == kRun && runSum < best) {
                    best = runSum;
                    bestStart = (windows - kRun) * window;
                }
                filled = 0;
                windowSum = 0.0;
            }
        }
        total += qint64(s.size());
    });
    if (!pass1)
        return std::unexpected(pass1.error());
    if (total < 1)
        return std::unexpected(
            QStringLiteral("“%1” holds no sound in the chosen range").arg(QFileInfo(path).fileName()));
    // With fewer than 20 full windows no best run was ever set, so the whole range is learned,
    // including the samples of an unfinished last window.
    const qint64 learnFrom = windows >= kRun ? bestStart : 0;
    const qint64 learnLength = windows >= kRun ? qint64(kRun) * window : total;

    // Pass 2: the spectrum of that second.
    NoisePrint print;
    print.sampleRate = rate;
    // `learnFrom` is relative to the range, so the start of the range is added to get a position
    // in the file.
    print.startSeconds = double(fromFrame + learnFrom) / rate;
    print.power.assign(size_t(NoisePrint::kFftSize / 2 + 1), 0.0f);
    std::vector<double> sum(print.power.size(), 0.0);
    Stft stft(NoisePrint::kFftSize);
    int frames = 0, seen = 0;
    // The first frames of a stream see part silence before the range: skip them.
    const int skip = learnLength >= NoisePrint::kFftSize ? NoisePrint::kFftSize / stft.hop() - 1 : 0;
    // Takes the output of process(), which nothing reads. Its size also sets the largest piece
    // passed in one call.
    std::vector<float> sink(size_t(4096));
    auto feed = [&](std::span<const float> s) {
        for (size_t at = 0; at < s.size(); at += sink.size()) {
            const int n = int(std::min(sink.size(), s.size() - at));
            stft.process(s.data() + at, sink.data(), n, 1, [&](std::complex<float>* bins, int count) {
                if (++seen <= skip)
                    return;
                for (int k = 0; k < count; ++k)
                    sum[size_t(k)] += double(std::norm(bins[k]));
                ++frames;
            });
        }
    };
    auto pass2 = readRange(path, fromFrame + learnFrom, fromFrame + learnFrom + learnLength, cancel, feed);
    if (!pass2)
        return std::unexpected(pass2.error());
    // Flush the last partial windows with silence so a short range still counts.
    if (frames < 4) {
        std::vector<float> zeros(size_t(NoisePrint::kFftSize), 0.0f);
        // Goes through feed() so that the skip count and the sums apply to these frames as well.
        feed(zeros);
    }
    if (frames == 0)
        return std::unexpected(
            QStringLiteral("“%1” holds no sound in the chosen range").arg(QFileInfo(path).fileName()));
    // Dividing by the frames summed, not by those seen, gives a mean that does not grow with the
    // length of the range.
    for (size_t k = 0; k < sum.size(); ++k)
        print.power[k] = float(sum[k] / frames);
    return print;
}

} // namespace oryn
