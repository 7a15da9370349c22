#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

class EditorStore;
struct CountedEdit;
struct TranscriptWord;

/// The AI-assisted edits run on a store's current timeline: the pure functions of
/// AssistiveEdits work each change out, and it is recorded as one AI-marked step.
/// Each returns how many items it changed; 0 when nothing changed, and then
/// nothing is recorded (also without a timeline).
namespace AssistiveEditRuns {

/// Records an edit a pure function worked out (AssistiveEdits, CreatorStyleEdits);
/// its count, 0 for none.
qint64 record(EditorStore& store, const std::optional<CountedEdit>& edit);

/// Chapter markers from the perception graph (0 without one).
qint64 chapterMarkers(EditorStore& store);
/// A non-finite volume is refused through EditorStore::editRefused.
qint64 duckMusicUnderDialogue(EditorStore& store, double musicVolume, qint64 transitionFrames);
qint64 smartTrims(EditorStore& store, const QList<TranscriptWord>& transcriptWords);
qint64 clipGroups(EditorStore& store);
/// A non-finite volume is refused through EditorStore::editRefused.
qint64 normalizeAudioLevels(EditorStore& store, double targetVolume, bool duckMusic);
/// Copies the source clip's enabled grade to the other selected clips.
qint64 matchGradeToSelection(EditorStore& store, const QString& sourceClipID);

} // namespace AssistiveEditRuns

} // namespace oryn
