#include "Core/Engine/Audio/Repair/BreathDetection.h"

#include "Core/Models/Timecode.h"
#include "Platform/Media/AudioPcmReader.h"

#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace oryn {

std::expected<BreathDetection::Levels, QString> BreathDetection::measure(const QString& path,
                                                                         const std::atomic<bool>* cancel,
                                                                         const std::function<void(double)>& progress)
{
    const QString openMessage = QStringLiteral("Could not open audio file: ") + QFileInfo(path).fileName();
    if (!QFileInfo::exists(path))
        return std::unexpected(openMessage);
    auto reader = AudioPcmReader::open(path);
    if (!reader)
        return std::unexpected(openMessage + QStringLiteral(" (") + description(reader.error()) + QLatin1Char(')'));
    Levels out;
    out.sampleRate = (*reader)->sampleRate();
    out.window = std::max(1, int(out.sampleRate * 0.025));
    const int channels = std::max(1, (*reader)->channelCount());
    const qint64 length = (*reader)->estimatedSampleCount().value_or(0) / channels;
    qint64 read = 0;
    double sum = 0.0;
    int fill = 0;
    bool cancelled = false;
    const auto done = (*reader)->readPlanarFloat([&](const QList<std::span<const float>>& planes) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            cancelled = true;
            return false;
        }
        const size_t n = planes.front().size();
        for (size_t i = 0; i < n; ++i) {
            float mono = 0.0f;
            for (const auto& plane : planes)
                mono += std::isfinite(plane[i]) ? plane[i] : 0.0f;
            mono /= float(channels);
            sum += double(mono) * mono;
            if (++fill == out.window) {
                out.levels.push_back(sum > 1e-20 ? float(20.0 * std::log10(std::sqrt(sum / out.window))) : -100.0f);
                sum = 0.0;
                fill = 0;
            }
        }
        read += qint64(n);
        if (progress && length > 0)
            progress(std::min(1.0, double(read) / double(length)));
        return true;
    });
    if (cancelled)
        return std::unexpected(QStringLiteral("cancelled"));
    if (!done)
        return std::unexpected(QStringLiteral("Could not read audio samples from the source file."));
    if (out.levels.empty())
        return std::unexpected(QStringLiteral("Audio file has no samples — file may be empty or corrupt."));
    return out;
}

std::expected<QList<BreathDetectionResult>, QString> BreathDetection::find(const Levels& levels, double frameRate,
                                                                           double minimumConfidence)
{
    if (levels.levels.empty() || levels.sampleRate <= 0)
        return std::unexpected(QStringLiteral("Audio file has no samples — file may be empty or corrupt."));
    std::vector<float> sorted = levels.levels;
    std::sort(sorted.begin(), sorted.end());
    const size_t h = sorted.size();
    const double floorDB = sorted[std::min(h - 1, size_t(0.05 * double(h)))];
    const double peakDB = sorted[std::min(h - 1, size_t(0.9 * double(h)))];
    const double lo = floorDB + 6.0, hi = peakDB - 15.0;
    if (!(lo < hi))
        return std::unexpected(QStringLiteral("Audio dynamic range too narrow to detect breaths (noise floor %1 dB, "
                                              "peak %2 dB). Try a clip with more dynamic range.")
                                   .arg(qint64(floorDB))
                                   .arg(qint64(peakDB)));
    const double centre = (lo + hi) / 2.0;
    const double span = std::max(hi - lo, 1.0);
    const double fps = std::isfinite(frameRate) ? std::max(frameRate, 1.0) : 1.0;
    const double rate = levels.sampleRate;
    const double w = levels.window;
    QList<BreathDetectionResult> out;
    auto close = [&](size_t start, size_t length) {
        if (length < 2 || length > 20)
            return;
        double mean = 0.0;
        for (size_t i = start; i < start + length; ++i)
            mean += levels.levels[i];
        mean /= double(length);
        const double confidence = std::min(1.0, 1.0 - std::fabs(mean - centre) / span);
        if (confidence < minimumConfidence)
            return;
        const double t = double(start) * w / rate;
        BreathDetectionResult b;
        b.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        b.startFrame = qint64(fps * t);
        b.durationFrames = std::max<qint64>(1, qint64(fps * double(length) * w / rate));
        b.confidence = confidence;
        b.timecodeString = Timecode::clockText(Timecode::secondsFields(t), u"m:ss");
        out.append(b);
    };
    std::optional<size_t> runStart;
    for (size_t i = 0; i < levels.levels.size(); ++i) {
        const double level = levels.levels[i];
        const bool inBand = level >= lo && level <= hi;
        if (inBand && !runStart)
            runStart = i;
        else if (!inBand && runStart) {
            close(*runStart, i - *runStart);
            runStart.reset();
        }
    }
    if (runStart)
        close(*runStart, levels.levels.size() - *runStart);
    return out;
}

} // namespace oryn
