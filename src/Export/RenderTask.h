#pragma once

#include "Export/RenderStatus.h"
#include "Export/RenderTaskType.h"

#include <QString>

namespace oryn {

/// One background task as the background tasks panel shows it: a job of the
/// render queue.
struct RenderTask {
    QString id;
    QString name;
    RenderTaskType type = RenderTaskType::renderAll;
    RenderStatus status = RenderStatus::waiting;
    double progress = 0;
    /// "12s remaining" from the pace measured so far, "Finishing…", "Done"; empty
    /// until the pace is known.
    QString eta;
    /// What the finished task wrote, measured on disk.
    qint64 fileSizeMB = 0;
    /// Why it failed or was stopped.
    QString error;

    bool operator==(const RenderTask&) const = default;
};

} // namespace oryn
