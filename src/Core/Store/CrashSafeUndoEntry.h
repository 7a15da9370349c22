#pragma once

#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

/// One line of the crash-safe undo log: which command ran, on which project and
/// timelines, and when. Fixed once made.
struct CrashSafeUndoEntry {
    QString id;
    QString projectID;
    QString commandName;
    bool isAIGenerated = false;
    QString beforeTimelineID;
    QString afterTimelineID;
    qint64 affectedClipCount = 0;
    /// ISO-8601 internet date-time in UTC, whole seconds.
    QString timestampISO8601;

    bool operator==(const CrashSafeUndoEntry&) const = default;
};

size_t qHash(const CrashSafeUndoEntry& entry, size_t seed = 0);

Json toJson(const CrashSafeUndoEntry& entry);
/// All eight keys are required with their types; extra keys are ignored.
JsonStatus fromJson(const Json& j, CrashSafeUndoEntry& out);

} // namespace oryn
