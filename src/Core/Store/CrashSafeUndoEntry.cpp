#include "Core/Store/CrashSafeUndoEntry.h"

#include "Platform/Foundation/JsonCodec.h"

#include <QHashFunctions>

namespace oryn {

size_t qHash(const CrashSafeUndoEntry& entry, size_t seed)
{
    return qHashMulti(seed, entry.id, entry.projectID, entry.commandName, entry.isAIGenerated, entry.beforeTimelineID,
                      entry.afterTimelineID, entry.affectedClipCount, entry.timestampISO8601);
}

Json toJson(const CrashSafeUndoEntry& entry)
{
    return JsonObjectWriter()
        .put("id", entry.id)
        .put("projectID", entry.projectID)
        .put("commandName", entry.commandName)
        .put("isAIGenerated", entry.isAIGenerated)
        .put("beforeTimelineID", entry.beforeTimelineID)
        .put("afterTimelineID", entry.afterTimelineID)
        .put("affectedClipCount", entry.affectedClipCount)
        .put("timestampISO8601", entry.timestampISO8601)
        .take();
}

JsonStatus fromJson(const Json& j, CrashSafeUndoEntry& out)
{
    if (!j.is_object())
        return std::unexpected(jsonError(QStringLiteral("expected an object")));
    CrashSafeUndoEntry entry;
    JsonObjectReader reader(j);
    reader.required("id", entry.id)
        .required("projectID", entry.projectID)
        .required("commandName", entry.commandName)
        .required("isAIGenerated", entry.isAIGenerated)
        .required("beforeTimelineID", entry.beforeTimelineID)
        .required("afterTimelineID", entry.afterTimelineID)
        .required("affectedClipCount", entry.affectedClipCount)
        .required("timestampISO8601", entry.timestampISO8601);
    if (!reader.ok())
        return reader.status();
    out = std::move(entry);
    return {};
}

} // namespace oryn
