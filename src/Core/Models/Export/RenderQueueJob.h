#pragma once

#include "Core/Models/Export/RenderJobKind.h"
#include "Core/Models/Export/RenderJobState.h"
#include "Platform/Foundation/Json.h"

// The job keeps its worker's source and settings as JSON values.
#include <nlohmann/json.hpp>

#include <QString>

#include <optional>

namespace oryn {

/// One job of the application's render queue, as its journal keeps it.
///
/// `source` and `settings` belong to the worker of the job's kind: the source is
/// what to render, copied when the job was queued (a snapshot of the timeline, so
/// later edits do not change a queued delivery), the settings how to render it
/// (destination, advanced settings or delivery preset). The queue itself reads
/// neither.
struct RenderQueueJob {
    QString id;
    RenderJobKind kind = RenderJobKind::export_;
    /// The name the panels show.
    QString name;
    /// Which panel queued it ("batch", "delivery", "share"…); empty for a plain export.
    QString origin;
    /// The project package the job came from; empty when it came from none. A job
    /// whose package is gone fails with that reason.
    QString projectPath;
    QString timelineId;
    Json source = Json::object();
    Json settings = Json::object();
    /// The finished file; empty for kinds that write no one file.
    QString outputPath;
    RenderJobState state = RenderJobState::queued;
    double progress = 0;
    /// How many times the job has been started (a crash mid-run counts one).
    int attempts = 0;
    QString error;
    /// Milliseconds since 1970-01-01 UTC.
    qint64 queuedAtMs = 0;
    std::optional<qint64> startedAtMs;
    std::optional<qint64> finishedAtMs;
    /// Bytes of the finished file, measured on disk.
    std::optional<qint64> outputBytes;

    bool operator==(const RenderQueueJob&) const = default;
};

Json toJson(const RenderQueueJob& job);
JsonStatus fromJson(const Json& j, RenderQueueJob& out);

} // namespace oryn
