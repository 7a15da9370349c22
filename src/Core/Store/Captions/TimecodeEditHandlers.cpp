/*
 * Applies timecode burn-ins, overlays and countdown leaders to the editor's current timeline as
 * undoable commands. Each handler reads the current timeline, has TimecodeEffectEdits compute an
 * edited one, and passes both to the store in one command, so the handler itself never edits the
 * timeline in place. The returned status is the only report of the outcome, and every refusal
 * returns before store.execute().
 */
#include "Core/Store/Captions/TimecodeEditHandlers.h"

#include "Core/Engine/Timeline/BeatFramesCommand.h"
#include "Core/Engine/Timeline/TimecodeEffectEdits.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Titles/CountdownLeaderSettings.h"
#include "Core/Models/Titles/TimecodeBurnInSettings.h"
#include "Core/Models/Titles/TimecodeOverlayConfig.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/Uuid.h"

namespace oryn::TimecodeEditHandlers {

namespace {

// No selection becomes an empty id, which leaves the refusal to TimecodeEffectEdits and gives
// callers one failure path.
QString selectedClipID(const EditorStore& store)
{
    const auto clip = store.selectedClip();
    return clip ? clip->id : QString();
}

// The command holds the timeline before and after the edit, so both must come from the same read
// of the store.
void record(EditorStore& store, const char* name, const Timeline& before, const Timeline& after)
{
    store.execute(std::make_shared<const TimelineSnapshotCommand>(QString::fromLatin1(name), before, after, false));
}

} // namespace

std::optional<TimecodeEditStatus> applyBurnIn(EditorStore& store, const TimecodeBurnInSettings& settings)
{
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return std::nullopt;
    const auto after = TimecodeEffectEdits::withBurnIn(*timeline, selectedClipID(store), settings);
    // An empty result means there was no clip to edit; returning here keeps an empty step out of
    // the undo history.
    if (!after)
        return TimecodeEditStatus{QStringLiteral("Select a clip to apply timecode burn-in."), true};
    record(store, kBurnInStepName, *timeline, *after);
    return TimecodeEditStatus{QStringLiteral("Timecode burn-in applied."), false};
}

std::optional<TimecodeEditStatus> applyOverlay(EditorStore& store, const TimecodeOverlayConfig& config)
{
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return std::nullopt;
    const auto after = TimecodeEffectEdits::withOverlay(*timeline, selectedClipID(store), config);
    if (!after)
        return TimecodeEditStatus{QStringLiteral("Select a clip to apply the timecode overlay."), true};
    record(store, kOverlayStepName, *timeline, *after);
    return TimecodeEditStatus{QStringLiteral("Timecode overlay applied."), false};
}

std::optional<TimecodeEditStatus> insertCountdownLeader(EditorStore& store, const CountdownLeaderSettings& settings)
{
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return std::nullopt;
    // Computed once and used for both the timeline edit and the beat shift, so that clips and
    // beats move by the same number of frames.
    const qint64 length = TimecodeEffectEdits::leaderLengthFrames(*timeline, settings.durationSeconds);
    // A short duration can come to zero frames at the timeline's rate; it is refused before any
    // command is made.
    if (length <= 0)
        return TimecodeEditStatus{QStringLiteral("The countdown leader is shorter than one frame."), true};
    const Timeline after =
        TimecodeEffectEdits::withCountdownLeader(*timeline, settings, length, newUuidString(), newUuidString());
    // Beat frames are analysis results in timeline frames: they move with the music,
    // and back again when the leader is undone.
    store.execute(std::make_shared<const BeatFramesCommand>(QString::fromLatin1(kLeaderStepName), *timeline, after,
                                                            BeatFramesChange::shifting(length)));
    // A duration of 5 reads "5s countdown leader inserted."
    return TimecodeEditStatus{
        QString::number(settings.durationSeconds) + QStringLiteral("s countdown leader inserted."), false};
}

} // namespace oryn::TimecodeEditHandlers
