#pragma once

#include "Core/Models/Timeline/Timeline.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <utility>

namespace oryn {

/// What the crash-safe log's replay journal of one project holds: the state each
/// recorded step left its timeline in, the last one per timeline, oldest change
/// first (so the last entry is the timeline changed last).
struct CrashSafeReplay {
    /// The journal file it was read from.
    QString path;
    /// The journal's modification time: when the last step was written.
    QDateTime modified;
    /// The store's key of each timeline (a project timeline's id, or a compound
    /// clip's key) and its state after the steps.
    QList<std::pair<QString, Timeline>> timelines;
};

} // namespace oryn
