/*
 * Converts a history entry to and from JSON through one field table, so writing and reading cannot
 * drift apart in their keys.
 */
#include "Core/Store/TimelineHistoryEntry.h"

#include "Platform/Foundation/IsoDateMilliseconds.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

constexpr auto recordFields(std::type_identity<TimelineHistoryEntry>)
{
    using E = TimelineHistoryEntry;
    // The strings are the stored format: a member can be renamed freely, but a changed key no
    // longer matches entries already written.
    return std::tuple{field("id", &E::id),
                      fieldAs<IsoDateMilliseconds>("timestamp", &E::timestamp),
                      field("name", &E::name),
                      field("isAIGenerated", &E::isAIGenerated),
                      field("beforeSnapshotID", &E::beforeSnapshotID),
                      field("afterSnapshotID", &E::afterSnapshotID),
                      field("affectedClipIDs", &E::affectedClipIDs),
                      field("editType", &E::editType)};
}

Json toJson(const TimelineHistoryEntry& entry)
{
    return RecordJson::write(entry);
}

JsonStatus fromJson(const Json& j, TimelineHistoryEntry& out)
{
    // An array, a string or null stops here with an error, and `out` keeps its old contents.
    if (!j.is_object())
        return std::unexpected(jsonError(QStringLiteral("expected an object")));
    return RecordJson::read(j, out);
}

} // namespace oryn
