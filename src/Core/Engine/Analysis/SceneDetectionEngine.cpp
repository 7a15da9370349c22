#include "Core/Engine/Analysis/SceneDetectionEngine.h"

#include "Core/Models/MediaAsset.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Media/VideoFrameGenerator.h"

#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace oryn {

SceneDetectionEngine& SceneDetectionEngine::shared()
{
    static SceneDetectionEngine engine;
    return engine;
}

Job<SceneDetectionResult> SceneDetectionEngine::detectCuts(const MediaAsset& asset, double threshold,
                                                           qint64 sampleInterval)
{
    return JobRegistry::serial(QStringLiteral("oryn.sceneDetection"))
        .start([asset, threshold, sampleInterval](JobContext& job) {
            return run(asset, threshold, sampleInterval, &job);
        });
}

SceneDetectionEngine::Histogram SceneDetectionEngine::lumaHistogram(const QImage& picture)
{
    Histogram bins{};
    const qint64 n = qint64(picture.width()) * picture.height();
    if (n <= 0)
        return bins;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull())
        return bins;
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* line = rgb.constScanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            const float luma = float(line[3 * x]) / 255.0f * 0.2126f + float(line[3 * x + 1]) / 255.0f * 0.7152f
                + float(line[3 * x + 2]) / 255.0f * 0.0722f;
            bins[size_t(std::min(int(luma * 32.0f), 31))] += 1.0f;
        }
    }
    for (float& bin : bins)
        bin /= float(n);
    return bins;
}

double SceneDetectionEngine::distance(const Histogram& p, const Histogram& q)
{
    float coefficient = 0;
    for (size_t i = 0; i < p.size(); ++i)
        coefficient += std::sqrt(p[i] * q[i]);
    if (!(coefficient < 1.0f))
        return 0.0;
    if (coefficient < 0.0f)
        return 1.0;
    return std::sqrt(std::max(1.0f - coefficient, 0.0f));
}

SceneDetectionResult SceneDetectionEngine::run(const MediaAsset& asset, double threshold, qint64 sampleInterval,
                                               JobContext* job)
{
    SceneDetectionResult result;
    result.assetID = asset.id;
    if (asset.filePath.isEmpty() || !QFileInfo(asset.filePath).isFile() || asset.durationFrames < 1)
        return result;
    auto generator = VideoFrameGenerator::open(asset.filePath);
    if (!generator)
        return result;
    const double fps = asset.frameRate > 0 && std::isfinite(asset.frameRate) ? asset.frameRate : 30.0;
    (*generator)->setMaximumSize(QSize(64, 64));
    // Each sample asks for the middle of its frame, a quarter of a frame either
    // side: only that frame is on screen there, even when the file's times are
    // rounded. (The frame's start with half a frame's slack would pick the frame
    // before it, and report every cut one sample late.)
    const qint32 scale = std::max<qint32>(1, qint32(4.0 * fps));
    (*generator)->setTolerance(MediaTime(1, scale), MediaTime(1, scale));
    const qint64 step = std::max<qint64>(sampleInterval, 1);
    const qint64 samples = (asset.durationFrames + step - 1) / step;

    std::optional<Histogram> previous;
    qint64 done = 0;
    for (qint64 f = 0; f < asset.durationFrames; f += step) {
        if (job && job->isCancelled())
            break;
        auto image = (*generator)->copyImage(MediaTime::fromSeconds((double(f) + 0.5) / fps));
        if (job)
            job->setProgress(float(double(++done) / double(samples)));
        if (!image) {
            // Past the last frame every later time fails too.
            if ((*generator)->reachedEnd())
                break;
            continue;
        }
        const Histogram histogram = lumaHistogram(*image);
        if (previous) {
            const double d = distance(*previous, histogram);
            if (threshold < d) {
                result.cutFrames.append(f);
                result.cutScores.append(std::min(d, 1.0));
            }
        }
        previous = histogram;
        ++result.framesAnalyzed;
    }
    if (job)
        job->setProgress(1.0f);
    return result;
}

} // namespace oryn
