#pragma once

#include "Core/Models/AI/AIEditIntent.h"
#include "Core/Models/AI/AIEditResult.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

class EditorStore;

/// Short AI-made clips connected above the storyline that say what an analysis
/// found (a scene change, a duplicate, a gap before export), and the one way they
/// reach the document: a run's markers are added together as one step named after
/// the run, on the store's current timeline.
namespace AgentMarkerClips {

/// A connected clip of `type` made by the agent, with no media and identity look.
Clip overlayClip(NLEClipType type, const QString& name, qint64 start, qint64 duration, qint64 layer);
/// An analysis finding: a title clip named `name` at `start` on `layer`,
/// connected at `start` to `parentClipID` (when given), tagged with `role`.
Clip markerClip(const QString& name, qint64 start, qint64 duration, qint64 layer,
                const std::optional<QString>& parentClipID, const QString& role);
/// Half a second at the timeline's rate, at least a frame (24 fps: 12 frames).
qint64 standardDuration(const Timeline& timeline);
/// `seconds` at the timeline's rate, truncated, at least a frame.
qint64 durationOf(const Timeline& timeline, double seconds);

/// Adds `clips` as connected clips of the store's current timeline (`fallback`
/// without one) inside a transaction committed as `name`, AI-marked. A run that
/// adds nothing still opens and commits it.
void add(EditorStore& store, const Timeline& fallback, const QList<Clip>& clips, const QString& name);
/// Whether a finding at `frame` can be marked: from frame 0 to some thousand years
/// at any rate (a graph read from elsewhere may hold any number).
bool isPlaceable(qint64 frame);
/// add() of the placeable markers, then the analysis's answer: success under the
/// intent's name with their ids in the order given, and the message `before`, their
/// count of `noun` ("3 duplicate clips") and `after`.
AIEditResult addAndReport(EditorStore& store, const Timeline& fallback, const QList<Clip>& clips,
                          const AIEditIntent& intent, const QString& before, QStringView noun, const QString& after);
/// What an analysis answers when what it reads is missing: success, nothing changed.
AIEditResult noData(const AIEditIntent& intent, const QString& message);

} // namespace AgentMarkerClips

} // namespace oryn
