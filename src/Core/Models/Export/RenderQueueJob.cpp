#include "Core/Models/Export/RenderQueueJob.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

namespace {

/// Field adapter for the job's source and settings: objects kept as they were
/// written, which the queue passes on without reading.
struct JsonObjectMember {
    struct Stored {
        const Json& value;
    };
    static Stored write(const Json& value) { return {value}; }
    static JsonStatus read(const Json& j, Json& out)
    {
        if (!j.is_object())
            return std::unexpected(jsonTypeMismatch("object", j));
        out = j;
        return {};
    }
};

Json toJson(const JsonObjectMember::Stored& stored)
{
    return stored.value;
}

} // namespace

constexpr auto recordFields(std::type_identity<RenderQueueJob>)
{
    using R = RenderQueueJob;
    return std::tuple{field("id", &R::id),
                      field("kind", &R::kind),
                      field("name", &R::name),
                      fieldOrDefault("origin", &R::origin),
                      field("projectPath", &R::projectPath),
                      field("timelineId", &R::timelineId),
                      field("outputPath", &R::outputPath),
                      field("state", &R::state),
                      field("progress", &R::progress),
                      field("attempts", &R::attempts),
                      field("error", &R::error),
                      field("queuedAtMs", &R::queuedAtMs),
                      field("startedAtMs", &R::startedAtMs),
                      field("finishedAtMs", &R::finishedAtMs),
                      field("outputBytes", &R::outputBytes),
                      fieldAs<JsonObjectMember>("source", &R::source),
                      fieldAs<JsonObjectMember>("settings", &R::settings)};
}

Json toJson(const RenderQueueJob& job)
{
    return RecordJson::write(job);
}

JsonStatus fromJson(const Json& j, RenderQueueJob& out)
{
    RenderQueueJob job;
    if (auto status = RecordJson::read(j, job); !status)
        return status;
    if (job.id.isEmpty())
        return std::unexpected(jsonError(QStringLiteral("id: empty")));
    if (!(job.progress >= 0 && job.progress <= 1))
        return std::unexpected(jsonError(QStringLiteral("progress: outside 0…1")));
    if (job.attempts < 0)
        return std::unexpected(jsonError(QStringLiteral("attempts: negative")));
    out = std::move(job);
    return {};
}

} // namespace oryn
