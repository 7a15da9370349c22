#pragma once

#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/MulticamAngle.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace oryn {

struct Timeline;

/// The small editing rules of the editor window that edit handlers share. Pure
/// functions of their arguments; the handlers record the results as commands.
namespace EditorShellHelpers {

/// Trim to selection, clip rule: keeps the clips that overlap [inFrame, outFrame),
/// cut to the range and moved so that the range starts at frame 0.
///
///        in            out                      0            out-in
///   |--A--|--B--------|--C--|        ->      |-A'|--B-------|C'|
///
/// A head cut moves the source in frame by the cut; the source out frame always
/// follows the clip's new length (source in + duration), so a trimmed clip never
/// claims more source than it plays. Clips keep their order.
QList<Clip> trimClips(const QList<Clip>& clips, qint64 inFrame, qint64 outFrame);

/// The camera label of the i-th angle: "A" to "H", then the decimal text of i + 1.
QString cameraLabel(qsizetype index);
/// The angle made for the clip at `index` of a multicam selection whose earliest
/// clip starts at `earliestStart`.
MulticamAngle multicamAngle(qsizetype index, const Clip& clip, qint64 earliestStart);

/// The per-clip speed update: speed 1 clears the speed, every negative speed is
/// stored as -1, and the quality "frame_blend" (the default) clears the quality.
/// A speed that is not a finite number changes nothing.
void applySpeed(Clip& clip, double speed, const QString& retimeQuality);

/// The id a handler acts on when it needs one clip of a multi-selection: the first
/// selected clip in timeline order (primary storyline, then connected clips), so
/// the choice never depends on a set's iteration order. None when no selected id
/// names a clip of the timeline.
std::optional<QString> firstSelectedClipID(const Timeline& timeline, const QSet<QString>& selected);

} // namespace EditorShellHelpers

} // namespace oryn
