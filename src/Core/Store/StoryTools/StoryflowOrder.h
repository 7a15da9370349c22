#pragma once

#include "Core/Store/StoryTools/StoryflowSortMode.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace oryn {

struct Clip;
struct Timeline;

/// What the storyflow board shows and hands over, computed from a timeline.
namespace StoryflowOrder {

/// The storyline's clips that get a card (every one but gaps), stably sorted by
/// the mode; none without a timeline.
QList<Clip> primaryClips(const Timeline* timeline, StoryflowSortMode mode);

/// The connected clips whose parent is `clipID` and whose role is exactly
/// "broll", in stored order.
QList<Clip> attachedBRoll(const Timeline* timeline, const QString& clipID);

/// The order after dropping the card `draggedID` on the card at `targetIndex`:
/// the dragged card lands just before its target. None when the dragged card is
/// not among `ids`, is the target itself, or the target is out of range.
std::optional<QStringList> dropOrder(const QStringList& ids, const QString& draggedID, qsizetype targetIndex);

/// Whether cards can be dragged in this mode. Only the timeline order reorders the
/// storyline as shown; a drop in a sorted order would rewrite the whole storyline
/// into that sort.
bool canReorder(StoryflowSortMode mode);

/// "5.0s": the duration in seconds at the rate (a rate below 1 counts as 1).
QString durationText(qint64 frames, double frameRate);

} // namespace StoryflowOrder

} // namespace oryn
