#include "Core/Engine/Analysis/SceneDetectionEngine.h"

#include "Core/Engine/Analysis/ShotBoundaryDetector.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Media/PictureCells.h"
#include "Platform/Media/VideoFrameGenerator.h"

#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>

namespace oryn {

SceneDetectionEngine& SceneDetectionEngine::shared()
{
    static SceneDetectionEngine engine;
    return engine;
}

Job<SceneDetectionResult> SceneDetectionEngine::detectCuts(const MediaAsset& asset)
{
    return JobRegistry::serial(QStringLiteral("oryn.sceneDetection")).start([asset](JobContext& job) {
        return run(asset, &job);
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

SceneDetectionResult SceneDetectionEngine::run(const MediaAsset& asset, JobContext* job)
{
    SceneDetectionResult result;
    result.assetID = asset.id;
    if (asset.filePath.isEmpty() || !QFileInfo(asset.filePath).isFile() || asset.durationFrames < 1)
        return result;
    auto generator = VideoFrameGenerator::open(asset.filePath);
    if (!generator)
        return result;
    const double fps = asset.frameRate > 0 && std::isfinite(asset.frameRate) ? asset.frameRate : 30.0;
    // Every frame is measured from its planes as cell means (see PictureCells); a
    // picture that must be converted first (another layout, HDR, turned) is
    // converted at this size at most.
    (*generator)->setMaximumSize(QSize(64, 64));
    // The cells average blocks of thousands of pixels: the blocking that deblocking
    // smooths away changes none of them noticeably.
    (*generator)->setSkipsLoopFilter(true);
    (*generator)->setFastDecoding(true);
    (*generator)->setFastConversion(true);
    // One decoding thread: the file is read forward once, and frame threads cost CPU
    // of their own to hand each picture between them. Beside ffmpeg's scene filter in
    // the same runs, a minute of 1080p took a fifth to a third less CPU than with a
    // thread per core, in about the same wall time on a busy machine (more on an
    // idle one; runs are background jobs).
    (*generator)->setDecoderThreads(1);
    // Each frame asks for the middle of its frame, a quarter of a frame either side:
    // only that frame is on screen there, even when the file's times are rounded.
    const qint32 scale = std::max<qint32>(1, qint32(4.0 * fps));
    (*generator)->setTolerance(MediaTime(1, scale), MediaTime(1, scale));

    ShotBoundaryDetector detector;
    // The histogram distance at each of the last frames, for the score of a cut
    // decided a few frames after it.
    std::deque<std::pair<qint64, double>> histogramChanges;
    std::optional<std::pair<qint64, Histogram>> previous;
    // Measured into the same memory frame after frame.
    PictureCells cells;
    const auto collect = [&] {
        for (const ShotBoundaryDetector::Cut& cut : detector.takeCuts()) {
            double score = cut.score;
            for (const auto& [frame, change] : histogramChanges)
                if (frame == cut.frame)
                    score = std::max(score, change);
            result.cutFrames.append(cut.frame);
            result.cutScores.append(std::min(score, 1.0));
        }
    };
    for (qint64 f = 0; f < asset.durationFrames; ++f) {
        if (job && job->isCancelled())
            break;
        const auto measured = (*generator)
                                  ->copyCells(MediaTime::fromSeconds((double(f) + 0.5) / fps), FrameSignature::kColumns,
                                              FrameSignature::kRows, cells);
        if (job && f % 16 == 0)
            job->setProgress(float(double(f) / double(asset.durationFrames)));
        if (!measured) {
            // Past the last frame every later time fails too.
            if ((*generator)->reachedEnd())
                break;
            // A frame that cannot be decoded breaks the run: no cut is claimed across it.
            continue;
        }
        // A cut's score: how far the brightness spread moved, or the layout when
        // that moved further (a cut between two shots of one brightness).
        const Histogram& histogram = cells.lumaHistogram;
        if (previous && previous->first + 1 == f)
            histogramChanges.emplace_back(f, distance(previous->second, histogram));
        if (histogramChanges.size() > 2 * size_t(ShotBoundaryDetector::kContext) + 2)
            histogramChanges.pop_front();
        previous.emplace(f, histogram);
        detector.push(f, FrameSignature::of(cells));
        collect();
        ++result.framesAnalyzed;
    }
    detector.finish();
    collect();
    if (job)
        job->setProgress(1.0f);
    return result;
}

} // namespace oryn
