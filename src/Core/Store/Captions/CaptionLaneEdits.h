#pragma once

#include "Core/Models/Captions/CaptionCue.h"
#include "Core/Models/Captions/CaptionEntry.h"
#include "Core/Models/Captions/CaptionLane.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

struct Clip;
struct Timeline;

/// The caption lanes of a timeline and the edits the lanes panel makes on them.
///
/// A caption lane is a connected-clip lane from 3 up: its entries are its caption
/// clips (see SubtitleClips::isSubtitle), its settings the timeline's record for
/// that lane, or the defaults while it has none. Counts are the entries there are,
/// never kept apart from them. Every edit is a pure function that gives the
/// changed timeline, or none when it would change nothing or cannot be made.
namespace CaptionLaneEdits {

/// A caption clip on a caption lane.
bool isCaptionEntry(const Clip& clip);

/// Every lane with settings or with entries, by layer.
QList<CaptionLane> lanes(const Timeline& timeline);
std::optional<CaptionLane> lane(const Timeline& timeline, qint64 layerIndex);
/// The lane's entries by start.
QList<CaptionEntry> entries(const Timeline& timeline, qint64 layerIndex);
qsizetype count(const Timeline& timeline, qint64 layerIndex);
/// What a lane is called until the user names it: "Captions", "Captions 2", …
QString defaultRole(qint64 layerIndex);
/// The layer a new lane takes: the lowest caption lane no lane uses yet.
qint64 nextFreeLayer(const Timeline& timeline);

/// The timeline with `settings` stored for its lane (none when that is what it holds).
std::optional<Timeline> withLane(const Timeline& timeline, const CaptionLane& settings);

/// A "New caption" half a second after the lane's last entry, three seconds long;
/// `addedID` receives its clip id.
std::optional<Timeline> addEntry(const Timeline& timeline, qint64 layerIndex, QString* addedID = nullptr);
/// Moves the entry by `frames`; none when it is not there, would start before frame 0
/// or would overlap another entry of its lane.
std::optional<Timeline> nudge(const Timeline& timeline, const QString& entryID, qint64 frames);
/// None when no entry has that id.
std::optional<Timeline> deleteEntry(const Timeline& timeline, const QString& entryID);

/// The cues as caption clips on `layerIndex` (overlapping ones on the lanes above),
/// as caption import places them; `added` and `refusedLines` as CaptionClipLayout.
std::optional<Timeline> importCues(const Timeline& timeline, qint64 layerIndex, const QList<CaptionCue>& cues,
                                   qsizetype* added = nullptr, QList<qsizetype>* refusedLines = nullptr);

/// The lane's entries as cues in seconds at the timeline's rate.
QList<CaptionCue> cues(const Timeline& timeline, qint64 layerIndex);

} // namespace CaptionLaneEdits

} // namespace oryn
