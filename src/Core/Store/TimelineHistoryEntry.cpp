#include "Core/Store/TimelineHistoryEntry.h"

#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

Json toJson(const TimelineHistoryEntry& entry)
{
    return JsonObjectWriter()
        .put("id", entry.id)
        .put("timestamp", IsoDate::toString(entry.timestamp, IsoDate::Form::milliseconds))
        .put("name", entry.name)
        .put("isAIGenerated", entry.isAIGenerated)
        .put("beforeSnapshotID", entry.beforeSnapshotID)
        .put("afterSnapshotID", entry.afterSnapshotID)
        .put("affectedClipIDs", entry.affectedClipIDs)
        .put("editType", entry.editType)
        .take();
}

JsonStatus fromJson(const Json& j, TimelineHistoryEntry& out)
{
    if (!j.is_object())
        return std::unexpected(jsonError(QStringLiteral("expected an object")));
    TimelineHistoryEntry entry;
    QString timestamp;
    JsonObjectReader reader(j);
    reader.required("id", entry.id)
        .required("timestamp", timestamp)
        .required("name", entry.name)
        .required("isAIGenerated", entry.isAIGenerated)
        .required("beforeSnapshotID", entry.beforeSnapshotID)
        .required("afterSnapshotID", entry.afterSnapshotID)
        .required("affectedClipIDs", entry.affectedClipIDs)
        .required("editType", entry.editType);
    if (!reader.ok())
        return reader.status();
    const auto date = IsoDate::parse(timestamp);
    if (!date)
        return std::unexpected(jsonError(QStringLiteral("not an ISO-8601 date")).within(QStringLiteral("timestamp")));
    entry.timestamp = *date;
    out = std::move(entry);
    return {};
}

} // namespace oryn
