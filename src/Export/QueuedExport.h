#pragma once

#include "Core/Services/RenderQueue.h"
#include "Export/QueuedExportSettings.h"
#include "Export/TimelineExportClip.h"

#include <QList>
#include <QString>

#include <expected>
#include <optional>

namespace oryn {

class EditorStore;
class RenderQueue;

/// Exports through the render queue. A queued export carries everything it needs
/// as a copy taken when it was queued (the timeline, its media, mixer and marks),
/// so edits made afterwards do not change it, and it survives a restart.
namespace QueuedExport {

/// The export of what the editor shows (as the export command makes it) to
/// `outputPath`; none when there is no timeline or nothing between the marks.
std::optional<RenderQueueJob> fromStore(const EditorStore& store, const QString& outputPath,
                                        const QueuedExportSettings& settings, const QString& name);
/// The export of one clip of the current timeline alone, over its own range
/// (the other clips left out); none for a gap, a clip of no length or an id the
/// timeline lacks.
std::optional<RenderQueueJob> fromClip(const EditorStore& store, const QString& clipID, const QString& outputPath,
                                       const QueuedExportSettings& settings, const QString& name);
/// Queues one `fromClip` export per id into `folder` (made when missing), each
/// file named after its clip, and starts the queue; how many were queued, or why
/// none were (nothing is queued when one clip cannot be exported).
std::expected<qsizetype, QString> queueClips(RenderQueue& queue, const EditorStore& store,
                                             const QList<QString>& clipIDs, const QString& folder,
                                             const QueuedExportSettings& settings);
/// The export of a list of clips, end to end.
RenderQueueJob fromClips(const QList<TimelineExportClip>& clips, const QString& outputPath,
                         const QueuedExportSettings& settings, const QString& name);

/// Renders one export job; the worker of the queue's export kind.
RenderJobOutcome run(const RenderQueueJob& job, JobContext& context);
/// The programme's length as queued, in seconds (0 when unknown).
double durationSeconds(const RenderQueueJob& job);
/// The codec and picture height, as "H.264 1080p".
QString encodingSummary(const RenderQueueJob& job);

/// Makes `run` the queue's worker for exports.
void install(RenderQueue& queue);

} // namespace QueuedExport

} // namespace oryn
