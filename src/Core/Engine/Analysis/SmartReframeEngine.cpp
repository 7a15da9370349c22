#include "Core/Engine/Analysis/SmartReframeEngine.h"

#include "Core/Models/Timeline/Clip.h"
#include "Platform/Foundation/JobSlot.h"
#include "Platform/Media/VideoFrameGenerator.h"
#include "Platform/Vision/SubjectDetector.h"

#include <algorithm>
#include <cmath>

namespace oryn {

SmartReframeEngine::SmartReframeEngine(std::shared_ptr<const SubjectDetector> detector, QObject* parent)
    : QObject(parent)
    , m_detector(detector ? std::move(detector) : SubjectDetector::shared())
    , m_job(std::make_unique<JobSlot<QList<FrameReframeData>>>(JobRegistry::media()))
{
    m_job->setProgressHandler([this](float fraction) { setProgress(fraction); });
}

SmartReframeEngine::~SmartReframeEngine() = default;

bool SmartReframeEngine::isRunning() const
{
    return m_job->isRunning();
}

void SmartReframeEngine::setProgress(double value)
{
    if (m_progress == value)
        return;
    m_progress = value;
    Q_EMIT progressChanged();
}

void SmartReframeEngine::analyze(const QString& assetPath, const Clip& clip, double frameRate,
                                 ReframeSubjectType subjectType, Done done)
{
    const double fps = std::isfinite(frameRate) ? std::max(frameRate, 1.0) : 1.0;
    const qint64 step = std::max<qint64>(1, qint64(fps * 0.25));
    if (clip.durationFrames / step <= 0) {
        // Shorter than one step: nothing to sample, progress untouched.
        m_job->cancel();
        done({});
        return;
    }
    setProgress(0);
    m_job->start([assetPath, clip, frameRate, subjectType, detector = m_detector](
                     JobContext& job) { return run(assetPath, clip, frameRate, subjectType, *detector, &job); },
                 [this, done = std::move(done)](const QList<FrameReframeData>& frames) {
                     setProgress(1.0);
                     done(frames);
                 });
}

void SmartReframeEngine::cancel()
{
    m_job->cancel();
}

std::optional<FrameReframeData> SmartReframeEngine::subjectSample(const SubjectDetection& found, qint64 frame,
                                                                  ReframeSubjectType subjectType)
{
    const QList<DetectedSubject>& boxes = subjectType == ReframeSubjectType::body ? found.people : found.faces;
    if (boxes.isEmpty())
        return std::nullopt;
    const QRectF& box = boxes.first().box;
    FrameReframeData data;
    data.frame = frame;
    data.normalizedX = box.center().x();
    data.normalizedY = box.center().y();
    data.scale = box.height() > 0.01 ? std::min(0.4 / box.height(), 2.0) : 1.0;
    return data;
}

QList<FrameReframeData> SmartReframeEngine::smoothKeyframes(const QList<FrameReframeData>& frames)
{
    if (frames.size() < 3)
        return frames;
    QList<FrameReframeData> smoothed = frames;
    for (qsizetype i = 1; i + 1 < frames.size(); ++i) {
        smoothed[i].normalizedX = (frames[i - 1].normalizedX + frames[i].normalizedX + frames[i + 1].normalizedX) / 3;
        smoothed[i].normalizedY = (frames[i - 1].normalizedY + frames[i].normalizedY + frames[i + 1].normalizedY) / 3;
        smoothed[i].scale = (frames[i - 1].scale + frames[i].scale + frames[i + 1].scale) / 3;
    }
    return smoothed;
}

QList<FrameReframeData> SmartReframeEngine::run(const QString& assetPath, const Clip& clip, double frameRate,
                                                ReframeSubjectType subjectType, const SubjectDetector& detector,
                                                JobContext* job)
{
    const double fps = std::isfinite(frameRate) ? std::max(frameRate, 1.0) : 1.0;
    const qint64 step = std::max<qint64>(1, qint64(fps * 0.25));
    const qint64 count = clip.durationFrames / step;
    QList<FrameReframeData> kept;
    if (count <= 0)
        return kept;
    auto generator = VideoFrameGenerator::open(assetPath);
    if (generator) {
        (*generator)->setMaximumSize(QSize(640, 360));
        (*generator)->setTolerance(MediaTime::zero(), MediaTime::fromSeconds(0.1));
    }
    const SubjectDetector::Kind kind =
        subjectType == ReframeSubjectType::body ? SubjectDetector::people : SubjectDetector::faces;
    for (qint64 i = 0; i < count && generator; ++i) {
        if (job && job->isCancelled())
            break;
        const qint64 offset = i * step;
        // The clip's own source range: a clip trimmed at its head starts at its in point.
        auto image = (*generator)->copyImage(MediaTime::fromSeconds(double(clip.sourceInFrame + offset) / fps));
        if (!image)
            continue;
        if (auto sample = subjectSample(detector.detect(*image, kind), clip.timelineStartFrame + offset, subjectType))
            kept.append(*sample);
        if (job)
            job->setProgress(float(double(i + 1) / double(count)));
    }
    if (job)
        job->setProgress(1.0f);
    return smoothKeyframes(kept);
}

} // namespace oryn
