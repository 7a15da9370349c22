#pragma once

#include "Core/Models/Timeline/Timeline.h"

#include <QString>

#include <functional>
#include <optional>

namespace oryn {

class EditorStore;

/// Small timeline edits the in-house operations share.
namespace InHouseTimelineEdits {

/// Applies `update` to the first clip with `id`, storyline first, then connected
/// clips; false when no clip has that id.
bool mutateClip(Timeline& timeline, const QString& id, const std::function<void(Clip&)>& update);
/// The first clip with `id`, storyline first.
const Clip* clipWithID(const Timeline& timeline, const QString& id);
/// A marker with a new id, no target clip, no chapter title.
Marker marker(qint64 frame, const QString& name, const QString& color, std::optional<QString> note,
              std::optional<MarkerKind> kind = std::nullopt);
/// Sorts the markers by frame; markers at one frame keep their order.
void sortMarkers(Timeline& timeline);
/// Whether a marker of `color` (any colour when empty) lies less than `distance` frames from `frame`.
bool markerNear(const Timeline& timeline, qint64 frame, qint64 distance, const QString& color = {});
/// Records `before` → `after` as one step named `name`; steps with the same
/// non-empty `mergeKey` in quick succession fold into one (a slider's run of texts).
void record(EditorStore& store, const QString& name, const Timeline& before, const Timeline& after, bool isAIGenerated,
            const QString& mergeKey = {});
/// Slides each storyline clip (not gaps) whose start lies less than `within`
/// frames (and not 0) from a beat onto the nearest one, the earlier beat on a tie,
/// as the timeline engine's slide does: the clip keeps its length and source
/// range, the clip before it ends at the beat, the clip after it keeps its end.
/// The first and last clips of the storyline have no room to slide. `beats`
/// sorted ascending; `snapped` counts the clips moved. One pass: the storyline's
/// order by start never changes under these slides.
Timeline snappedToBeats(const Timeline& timeline, const QList<qint64>& beats, qint64 within, qint64& snapped);
/// An effect of `type` with a new id, enabled, with `parameters`.
Effect effect(EffectType type, QMap<QString, CodableValue> parameters = {});

} // namespace InHouseTimelineEdits

} // namespace oryn
