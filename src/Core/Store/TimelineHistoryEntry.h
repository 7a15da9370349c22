#pragma once

#include "Core/Store/TimelineHistoryEditType.h"
#include "Platform/Foundation/Json.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace oryn {

/// One recorded edit of a snapshot history: its name and kind, and the keys of
/// the timelines before and after it.
///
/// JSON: every field under its own name, all required; `timestamp` as an
/// ISO-8601 UTC date-time with milliseconds.
struct TimelineHistoryEntry {
    QString id;
    QDateTime timestamp;
    QString name;
    bool isAIGenerated = false;
    QString beforeSnapshotID;
    QString afterSnapshotID;
    QList<QString> affectedClipIDs;
    TimelineHistoryEditType editType = TimelineHistoryEditType::unknown;

    bool operator==(const TimelineHistoryEntry&) const = default;
};

Json toJson(const TimelineHistoryEntry& entry);
JsonStatus fromJson(const Json& j, TimelineHistoryEntry& out);

} // namespace oryn
