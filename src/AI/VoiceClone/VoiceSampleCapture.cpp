#include "AI/VoiceClone/VoiceSampleCapture.h"

#include "AI/VoiceClone/VoicePitch.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Platform/Foundation/Job.h"
#include "Platform/Foundation/Uuid.h"
#include "Platform/Media/AudioPcmReader.h"

#include <algorithm>
#include <cmath>

namespace oryn {
namespace {

struct Opening {
    int rate = 0;
    QList<double> levels;
    QList<float> mono; ///< the channels' mean, kept to measure the voice's pitch
};

std::optional<Opening> readOpening(const QString& path, JobContext* job)
{
    auto reader = AudioPcmReader::open(path);
    if (!reader || (*reader)->sampleRate() <= 0 || (*reader)->channelCount() <= 0)
        return std::nullopt;
    Opening opening;
    opening.rate = (*reader)->sampleRate();
    const qint64 limit = qint64(double(opening.rate) * VoiceSampleCapture::kSeconds);
    opening.mono.reserve(qsizetype(std::min<qint64>(limit, 48000LL * 30)));
    qint64 frames = 0;
    double sum = 0;
    int inWindow = 0;
    const auto read = (*reader)->readPlanarFloat([&](const QList<std::span<const float>>& planes) {
        if ((job && job->isCancelled()) || planes.isEmpty())
            return false;
        const qint64 n = std::min<qint64>(qint64(planes.first().size()), limit - frames);
        const double channels = double(planes.size());
        for (qint64 i = 0; i < n; ++i) {
            double mix = 0;
            for (const std::span<const float>& plane : planes) {
                const double v = plane[size_t(i)];
                sum += v * v;
                mix += v;
            }
            opening.mono.append(float(mix / channels));
            if (++inWindow == VoiceSampleCapture::kWindow) {
                opening.levels.append(std::sqrt(sum / (channels * VoiceSampleCapture::kWindow)));
                sum = 0;
                inWindow = 0;
            }
        }
        frames += n;
        return frames < limit;
    });
    if (!read && frames == 0)
        return std::nullopt;
    return opening;
}

} // namespace

std::optional<VoiceSample> VoiceSampleCapture::fromLevels(const QList<double>& levels, int rate, const QString& name)
{
    const qsizetype w = levels.size();
    if (w == 0 || rate <= 0)
        return std::nullopt;
    double total = 0;
    for (const double level : levels)
        total += level;
    const double threshold = total / double(w) * 1.3;
    qsizetype bestStart = 0, bestLength = 0, runStart = 0, runLength = 0;
    for (qsizetype i = 0; i < w; ++i) {
        if (levels.at(i) > threshold) {
            if (runLength == 0)
                runStart = i;
            if (++runLength > bestLength) {
                bestLength = runLength;
                bestStart = runStart;
            }
        } else {
            runLength = 0;
        }
    }
    if (bestLength == 0)
        return std::nullopt;
    VoiceSample s;
    s.id = newUuidString();
    s.sourceClipName = name;
    s.startSeconds = double(bestStart) * kWindow / rate;
    s.durationSeconds = double(bestLength) * kWindow / rate;
    s.transcribedText = QStringLiteral("Speech at ") + QString::asprintf("%.1f", s.startSeconds) + QLatin1Char('s');
    s.quality = std::min(double(bestLength) / double(std::max<qsizetype>(w, 1)) * 2.5, 1.0);
    return s;
}

VoiceCaptureResult VoiceSampleCapture::capture(const QList<MediaAsset>& assets, JobContext* job)
{
    VoiceCaptureResult result;
    QList<double> f0;
    const qsizetype n = std::min(assets.size(), kMaxAssets);
    for (qsizetype i = 0; i < n; ++i) {
        if (job && job->isCancelled())
            break;
        const MediaAsset& asset = assets.at(i);
        if (const std::optional<Opening> opening = readOpening(asset.filePath, job)) {
            if (auto sample = fromLevels(opening->levels, opening->rate, asset.name)) {
                const qsizetype from = qsizetype(std::llround(sample->startSeconds * opening->rate));
                const qsizetype length = qsizetype(std::llround(sample->durationSeconds * opening->rate));
                const std::span<const float> passage(opening->mono.constData() + from,
                                                     size_t(std::min(length, opening->mono.size() - from)));
                const QList<float> slow = VoicePitch::toAnalysisRate(passage, opening->rate);
                f0 += VoicePitch::voicedF0(slow);
                result.samples.append(std::move(*sample));
            }
        }
        if (job)
            job->setProgress(float(i + 1) / float(n));
    }
    result.medianF0 = VoicePitch::median(f0);
    return result;
}

} // namespace oryn
