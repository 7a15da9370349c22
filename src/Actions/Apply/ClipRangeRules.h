#pragma once

#include "Core/Models/Timeline/ClipList.h"
#include "Core/Models/Timeline/Marker.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace oryn {

struct Timeline;

/// The small reads and writes the editor window's range and duration handlers
/// share: the inspector clip's markers, the marked range a dragged clip snaps to,
/// and the change-duration step.
struct ClipRangeRules {
    /// Every marker of the timeline aimed at `clipID`, in timeline order; empty for
    /// an empty id or no timeline.
    static QList<Marker> selectedClipMarkers(const std::optional<Timeline>& timeline, const QString& clipID);
    /// In through Out, both included, when both are set and In lies before Out.
    static std::optional<std::pair<qint64, qint64>> markedRange(std::optional<qint64> inPoint,
                                                                std::optional<qint64> outPoint);
    /// The first clip with the id gets `duration` frames and a source out of its
    /// source in plus the duration; it does not move, nor does any other clip.
    /// False (nothing changes) without such a clip, for a duration below 1 or when
    /// the source out would leave the frame range.
    static bool applyDuration(ClipList& clips, const QString& clipID, qint64 duration);
};

} // namespace oryn
