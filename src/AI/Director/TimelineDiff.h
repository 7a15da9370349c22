#pragma once

#include "AI/Director/ClipChange.h"
#include "AI/Director/EffectChange.h"
#include "AI/Director/StructuralChange.h"
#include "AI/Director/TimelineDiffSummary.h"
#include "AI/Director/TimelineSnapshot.h"

#include <QList>
#include <QString>

namespace oryn {

/// What changed from one snapshot to the next. Within each group (added, removed
/// and kept clips; added, removed and modified effects) changes are ordered by
/// timeline position, then by id, so the same edit always reads the same.
struct TimelineDiff {
    QString id;
    TimelineSnapshot fromVersion;
    TimelineSnapshot toVersion;
    QList<ClipChange> clipChanges;
    QList<EffectChange> effectChanges;
    /// At most one of each kind, in kind order.
    QList<StructuralChange> structuralChanges;
    TimelineDiffSummary summary;

    /// The diff of two snapshots; clips and effects are matched by id, the first
    /// entry of an id counting.
    static TimelineDiff between(const TimelineSnapshot& older, const TimelineSnapshot& newer);

    bool operator==(const TimelineDiff&) const = default;
};

} // namespace oryn
