#pragma once

#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace oryn {

// Edits that change which list a clip lives in or fill holes of the primary
// storyline. Pure functions of their arguments, shared by the editor's menu
// handlers and the AI paths; ids that name no clip are ignored. None of them
// recomputes the timeline's stored length: the constraint solver runs over the
// result in the store.
namespace StorylineStructureEdits {

/// A fresh gap clip: new id, type gap, name "Gap", the given frames, source
/// 0..duration, the given lane; every other field at its default.
Clip gapClip(qint64 start, qint64 duration, qint64 layerIndex);

/// Stable sort by ascending start; equal starts keep their order.
void sortByStart(ClipList& clips);

/// Each selected storyline clip is replaced by a gap of its start, length and
/// lane; selected connected clips are removed without a gap.
///
///     [A][B][C], B selected   ->   [A][gap][C]
Timeline overwriteWithGap(const Timeline& timeline, const QSet<QString>& selected);

/// Selected storyline clips leave a lane-0 gap behind and move, in storyline
/// order, to the end of the connected clips on lane -1, unattached, with their
/// old start as connection frame. `liftedIDs` receives their ids.
///
///     [A][B][C], B selected   ->   [A][gap][C] + B on lane -1 at B's start
Timeline liftFromStoryline(const Timeline& timeline, const QSet<QString>& selected, QList<QString>* liftedIDs);

/// Removes every gap of the storyline and packs the rest end to end from
/// frame 0; connected clips and markers stay where they are.
///
///     @100 [A] [gap] [B]   ->   @0 [A][B]
Timeline closeAllGaps(const Timeline& timeline);

/// Moves a connected clip into the storyline at its connection frame (else its
/// start): storyline clips starting at or after that frame move later by its
/// length, the clip loses its parent link, connection frame and relationship
/// and keeps its lane. None when the id names no connected clip.
///
///     [A 0..300][B 300..]  + K(50) at 300   ->   [A][K 300..350][B 350..]
std::optional<Timeline> promoteConnectedClip(const Timeline& timeline, const QString& clipID);

/// The connected clip loses its parent link only (lane and connection frame
/// stay). None when no connected clip has the id.
std::optional<Timeline> liftConnectedClip(const Timeline& timeline, const QString& clipID);

/// The connected clip joins the storyline on lane 0 at its own start, without
/// parent; the storyline is sorted by start. None when no connected clip has the id.
std::optional<Timeline> overwriteToSpine(const Timeline& timeline, const QString& clipID);

/// Splits every non-gap clip that spans `frame` (start < frame < end), storyline
/// then connected clips: the left part keeps its id and fields, the right part
/// is appended to the end of its list with a new id and only the picture
/// fields copied. `cut` receives the number of clips split.
Timeline bladeNonGapClipsKeepingIDs(const Timeline& timeline, qint64 frame, qsizetype* cut);

/// Whether the selection counts as soloed: its first clip (timeline order) is
/// enabled and every clip outside the selection is disabled.
bool isSoloed(const Timeline& timeline, const QSet<QString>& selected);

/// The solo or unsolo of the selection: unsolo enables every disabled clip;
/// solo enables the disabled selected clips and disables every other enabled
/// clip. Each entry is a clip id and its new `disabled` flag, in timeline order.
QList<std::pair<QString, bool>> soloChanges(const Timeline& timeline, const QSet<QString>& selected, bool unsolo);

} // namespace StorylineStructureEdits

} // namespace oryn
