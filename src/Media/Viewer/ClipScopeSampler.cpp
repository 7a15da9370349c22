/*
 * Measures one frame of a media file for the colour scopes. A request starts a job that opens the
 * file, copies a frame and analyses it; the result callback then stores the data and signals. The
 * worker part is static and works on copied arguments, so it shares no members with the object.
 */
#include "Media/Viewer/ClipScopeSampler.h"

#include "Platform/Foundation/JobSlot.h"
#include "Platform/Media/VideoFrameGenerator.h"

#include <QFileInfo>

#include <cmath>

namespace oryn {

ClipScopeSampler::ClipScopeSampler(JobRegistry* jobs, QObject* parent)
    : QObject(parent)
    , m_jobs(std::make_unique<JobSlot<std::optional<ScopePixelData>>>(jobs ? *jobs : JobRegistry::media()))
{
}

ClipScopeSampler::~ClipScopeSampler() = default;

std::optional<ScopePixelData> ClipScopeSampler::measure(const QString& path, double seconds)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    auto generator = VideoFrameGenerator::open(path);
    if (!generator)
        return std::nullopt;
    (*generator)->setMaximumSize(QSize(kMaximumSide, kMaximumSide));
    // Negative, NaN and infinite times all read the start of the file.
    const double at = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
    auto image = (*generator)->copyImage(MediaTime::fromSeconds(at));
    // Only running past the end allows the fallback; another failure stays a failure rather than
    // showing an unrelated frame.
    if (!image && at > 0 && (*generator)->reachedEnd()) {
        // An in-point past the picture's end (a stretched or trimmed-off source):
        // the last frame there is stands in.
        if (const auto last = (*generator)->lastFrameTime())
            image = (*generator)->copyImage(*last);
    }
    if (!image || image->isNull())
        return std::nullopt;
    return ScopePixelData::analyze(*image);
}

void ClipScopeSampler::sample(const std::optional<QString>& path, double seconds)
{
    // Clearing happens at once, without a job, and the signal is still sent.
    if (!path) {
        m_jobs->cancel();
        m_running = false;
        m_data.reset();
        Q_EMIT sampled();
        return;
    }
    m_running = true;
    m_jobs->start([file = *path, seconds](JobContext&) { return measure(file, seconds); },
                  [this](std::optional<ScopePixelData> data) {
                      m_running = false;
                      // An empty result keeps the older data, but the signal below still tells
                      // listeners that sampling ended.
                      if (data)
                          m_data = std::move(data);
                      Q_EMIT sampled();
                  });
}

} // namespace oryn
