#pragma once

#include "Core/Models/Export/RenderQueueJob.h"
#include "Export/BackgroundRenderSettings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <expected>

namespace oryn {

class EditorStore;
class RenderQueue;

/// The render queue's housekeeping jobs, each made from the editor's timeline as
/// it is when queued and each writing real files:
/// - optimized media: every video file the timeline uses, transcoded to ProRes 422
///   (10-bit 4:2:2, 24-bit PCM sound) at its own size and rate into the project
///   package's "Optimized Media" folder, one job per file; a file already
///   transcoded from the same source is not queued again;
/// - proxies: one job per video file without a current proxy, made by the proxy
///   generator into its folder;
/// - thumbnails: the filmstrips of every video file, decoded again and handed to
///   the open windows' thumbnail caches (its worker is ThumbnailRefresh's);
/// - render all or the selection: the composed, graded range rendered into the
///   render cache under the key of its content (see RenderCache);
/// - clear rendered files: the render cache's own files removed.
/// "Quality" picks the encoders' presets (H.264 speed, the render cache's ProRes
/// profile); "CPU Cores" how many threads each encoder may use.
namespace BackgroundRenderJobs {

/// The `origin` of every job made here.
inline constexpr QLatin1StringView kOrigin("background");

/// The H.264 speed preset of a quality: "ultrafast", "veryfast", "medium", "slow".
QString speedPreset(const QString& quality);
/// The render cache's ProRes flavour of a quality: LT, 422 or HQ.
QString renderProfile(const QString& quality);

std::expected<QList<RenderQueueJob>, QString> optimizedMedia(const EditorStore& store, const QString& packageFolder,
                                                             const BackgroundRenderSettings& settings);
std::expected<QList<RenderQueueJob>, QString> proxies(const EditorStore& store, const QString& proxyFolder,
                                                      const BackgroundRenderSettings& settings);
std::expected<RenderQueueJob, QString> thumbnails(const EditorStore& store);
/// The whole timeline, or with `selectionOnly` the span of the selected clips.
std::expected<RenderQueueJob, QString> renderRange(const EditorStore& store, bool selectionOnly,
                                                   const QString& cacheFolder,
                                                   const BackgroundRenderSettings& settings);
RenderQueueJob clearRenderFiles(const QString& cacheFolder);

/// The files a finished job made (its movie, its proxy), for the sizes shown.
QStringList products(const RenderQueueJob& job);

/// Makes these jobs' workers the queue's, for the kinds that have none yet (all
/// but thumbnails).
void install(RenderQueue& queue);

} // namespace BackgroundRenderJobs

} // namespace oryn
