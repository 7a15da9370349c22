#include "Core/Models/Export/RenderQueueJob.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

Json toJson(const RenderQueueJob& job)
{
    JsonObjectWriter writer;
    writer.put("id", job.id)
        .put("kind", job.kind)
        .put("name", job.name)
        .put("origin", job.origin)
        .put("projectPath", job.projectPath)
        .put("timelineId", job.timelineId)
        .put("outputPath", job.outputPath)
        .put("state", job.state)
        .put("progress", job.progress)
        .put("attempts", job.attempts)
        .put("error", job.error)
        .put("queuedAtMs", job.queuedAtMs)
        .put("startedAtMs", job.startedAtMs)
        .put("finishedAtMs", job.finishedAtMs)
        .put("outputBytes", job.outputBytes);
    Json j = writer.take();
    j["source"] = job.source;
    j["settings"] = job.settings;
    return j;
}

JsonStatus fromJson(const Json& j, RenderQueueJob& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    RenderQueueJob job;
    JsonObjectReader reader(j);
    reader.required("id", job.id)
        .required("kind", job.kind)
        .required("name", job.name)
        .orDefault("origin", job.origin, QString())
        .required("projectPath", job.projectPath)
        .required("timelineId", job.timelineId)
        .required("outputPath", job.outputPath)
        .required("state", job.state)
        .required("progress", job.progress)
        .required("attempts", job.attempts)
        .required("error", job.error)
        .required("queuedAtMs", job.queuedAtMs)
        .optional("startedAtMs", job.startedAtMs)
        .optional("finishedAtMs", job.finishedAtMs)
        .optional("outputBytes", job.outputBytes);
    if (!reader.ok())
        return reader.status();
    if (job.id.isEmpty())
        return std::unexpected(jsonError(QStringLiteral("id: empty")));
    if (!(job.progress >= 0 && job.progress <= 1))
        return std::unexpected(jsonError(QStringLiteral("progress: outside 0…1")));
    if (job.attempts < 0)
        return std::unexpected(jsonError(QStringLiteral("attempts: negative")));
    const Json* source = reader.find("source");
    const Json* settings = reader.find("settings");
    if (!source || !source->is_object() || !settings || !settings->is_object())
        return std::unexpected(jsonError(QStringLiteral("source and settings: objects required")));
    job.source = *source;
    job.settings = *settings;
    out = std::move(job);
    return {};
}

} // namespace oryn
