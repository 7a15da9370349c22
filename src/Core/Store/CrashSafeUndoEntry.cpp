/*
 * Converts an undo entry to and from JSON through one table of keys and members, and hashes the
 * entry over the same members.
 */
#include "Core/Store/CrashSafeUndoEntry.h"

#include "Platform/Foundation/RecordJson.h"

#include <QHashFunctions>

namespace oryn {

size_t qHash(const CrashSafeUndoEntry& entry, size_t seed)
{
    // Covers the members the defaulted equality compares; equal entries must hash alike.
    return qHashMulti(seed, entry.id, entry.projectID, entry.commandName, entry.isAIGenerated, entry.beforeTimelineID,
                      entry.afterTimelineID, entry.affectedClipCount, entry.timestampISO8601);
}

constexpr auto recordFields(std::type_identity<CrashSafeUndoEntry>)
{
    using C = CrashSafeUndoEntry;
    // These keys are the format of the log on disk: with a key renamed, lines already written no
    // longer read, since every key is required.
    return std::tuple{field("id", &C::id),
                      field("projectID", &C::projectID),
                      field("commandName", &C::commandName),
                      field("isAIGenerated", &C::isAIGenerated),
                      field("beforeTimelineID", &C::beforeTimelineID),
                      field("afterTimelineID", &C::afterTimelineID),
                      field("affectedClipCount", &C::affectedClipCount),
                      field("timestampISO8601", &C::timestampISO8601)};
}

Json toJson(const CrashSafeUndoEntry& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, CrashSafeUndoEntry& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
