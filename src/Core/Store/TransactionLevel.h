#pragma once

#include "Core/Models/Timeline/Timeline.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// One nested level of the editor store's transactions that can be rolled back on
/// its own (EditorStore::beginNestedTransaction): the depth below it, the timeline
/// and beat frames it opened on, and the name and AI mark of the first commit or
/// command made directly inside it, which its undo step takes.
struct TransactionLevel {
    qint64 baseDepth = 0;
    std::optional<Timeline> openingTimeline;
    QString timelineKey;
    QList<qint64> openingBeats;
    std::optional<QString> stepName;
    bool stepIsAIGenerated = false;
};

} // namespace oryn
