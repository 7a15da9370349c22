#include "Core/Engine/Timeline/TimelineStill.h"

#include "Core/Engine/Timeline/TimelineStillSession.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Media/VideoFrameGenerator.h"

#include <cmath>
#include <map>

namespace oryn {

struct TimelineStillSession::OpenFiles {
    /// None for a file that did not open, so it is tried once.
    std::map<QString, std::unique_ptr<VideoFrameGenerator>> generators;
};

TimelineStillSession::TimelineStillSession()
    : m_files(std::make_unique<OpenFiles>())
{
}

TimelineStillSession::~TimelineStillSession() = default;

void TimelineStillSession::setPrefersKeyFrames(bool prefers)
{
    m_prefersKeyFrames = prefers;
    for (auto& [path, generator] : m_files->generators)
        if (generator)
            generator->setPrefersKeyFrames(prefers);
}

std::optional<QImage> TimelineStillSession::render(const Timeline& timeline, const QHash<QString, MediaAsset>& assets,
                                                   double timeSeconds, QSize maximumSize)
{
    const double r = std::isfinite(timeline.frameRate) ? std::max(timeline.frameRate, 1.0) : 1.0;
    const double at = timeSeconds * r;
    if (!std::isfinite(at))
        return std::nullopt;
    const qint64 f = qint64(std::trunc(std::clamp(at, -9e15, 9e15)));
    const Clip* covering = nullptr;
    for (const Clip& c : timeline.primaryStoryline)
        if (!ClipKind::isGap(c.type) && c.timelineStartFrame <= f && f < c.timelineStartFrame + c.durationFrames) {
            covering = &c;
            break;
        }
    if (!covering || !covering->assetId)
        return std::nullopt;
    const auto asset = assets.constFind(*covering->assetId);
    if (asset == assets.cend() || asset->filePath.isEmpty())
        return std::nullopt;
    const double s =
        std::max(0.0, timeSeconds - double(covering->timelineStartFrame) / r + double(covering->sourceInFrame) / r);
    auto [entry, added] = m_files->generators.try_emplace(asset->filePath);
    if (added) {
        if (auto opened = VideoFrameGenerator::open(asset->filePath)) {
            entry->second = std::move(*opened);
            entry->second->setAppliesPreferredTransform(true);
            entry->second->setTolerance(MediaTime(300, 600), MediaTime(300, 600));
            entry->second->setPrefersKeyFrames(m_prefersKeyFrames);
        }
    }
    VideoFrameGenerator* generator = entry->second.get();
    if (!generator)
        return std::nullopt;
    generator->setMaximumSize(maximumSize);
    auto image = generator->copyImage(MediaTime::fromSeconds(s, 600));
    if (!image || image->isNull())
        return std::nullopt;
    return std::move(*image);
}

namespace TimelineStill {

std::optional<QImage> render(const Timeline& timeline, const QHash<QString, MediaAsset>& assets, double timeSeconds,
                             QSize maximumSize)
{
    TimelineStillSession session;
    return session.render(timeline, assets, timeSeconds, maximumSize);
}

} // namespace TimelineStill

} // namespace oryn
