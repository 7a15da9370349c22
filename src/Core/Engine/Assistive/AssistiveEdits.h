#pragma once

#include "Core/Engine/CountedEdit.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace oryn {

struct PerceptionGraph;
struct SilenceRegion;
struct Timeline;
struct TranscriptWord;

/// The AI-assisted edits as pure functions: each reads a timeline (and what the
/// analyses found) and returns one AI-marked snapshot command with the number of
/// items it changes, or none when it would change nothing. The editor records the
/// command as one undo step (see EditorStore's assistive edits).
namespace AssistiveEdits {

/// A yellow chapter marker at the start of every scene of at least 5 s that has
/// none yet, titled from the first words spoken in its first 5 s.
std::optional<CountedEdit> chapterMarkers(const Timeline& timeline, const PerceptionGraph& graph);
/// Lowers music, sfx and bed clips that overlap dialogue to `musicVolume` (which
/// must be finite) with fades of `transitionFrames`.
std::optional<CountedEdit> duckMusicUnderDialogue(const Timeline& timeline, double musicVolume,
                                                  qint64 transitionFrames);
/// Up to 12 cyan "Trim" markers at pauses in speech, shot starts and silence ends
/// away from existing cuts, at least a quarter second apart.
std::optional<CountedEdit> smartTrims(const Timeline& timeline, const QList<TranscriptWord>& transcriptWords,
                                      const std::optional<PerceptionGraph>& graph,
                                      const QList<SilenceRegion>& silenceRegions);
/// Colour labels by semantic role on storyline clips that have none.
std::optional<CountedEdit> clipGroups(const Timeline& timeline);
/// Sets every video and audio clip to `targetVolume` (which must be finite); with
/// `duckMusic` music and sfx get 35 % of it.
std::optional<CountedEdit> normalizeAudioLevels(const Timeline& timeline, double targetVolume, bool duckMusic);
/// Copies the source clip's colour grade parameters to the other selected clips.
std::optional<CountedEdit> matchGrade(const Timeline& timeline, const QString& sourceClipID,
                                      const QSet<QString>& selectedClipIDs);

} // namespace AssistiveEdits

} // namespace oryn
