#pragma once

#include "Core/Models/Timeline/Timeline.h"

#include <QDateTime>
#include <QString>

namespace oryn {

/// A saved version as the timeline index lists it: its file (its identity), name,
/// save time and the timeline that "Restore" puts back.
struct IndexedVersion {
    QString url;
    QString name;
    QDateTime savedAt;
    Timeline timeline;

    bool operator==(const IndexedVersion&) const = default;
};

} // namespace oryn
