/*
 * Runs the assistive edits on a store: each one reads the current timeline, hands it with its
 * inputs to a pure function that may work out a counted edit, and passes the outcome to `record`,
 * the one place that executes a command. The guards come first, so a missing timeline or a refused
 * volume ends the call with 0 before anything is worked out.
 */
#include "Core/Store/AssistiveEditRuns.h"

#include "Core/Engine/Assistive/AssistiveEdits.h"
#include "Core/Engine/Timeline/TimelineCommand.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"

#include <cmath>

namespace oryn {

namespace {

/// Whether `volume` is a finite number; when not, the edit `name` is refused saying
/// which volume it was.
bool finiteVolume(EditorStore& store, double volume, const QString& name, const QString& which)
{
    // Stops NaN and both infinities only; a finite volume of any size, such as 3.0, goes on to the
    // pure function.
    if (std::isfinite(volume))
        return true;
    Q_EMIT store.editRefused(name, QStringLiteral("The %1 volume is not a finite number.").arg(which));
    return false;
}

} // namespace

// The count is the one worked out with the edit, not measured from what the command did.
qint64 AssistiveEditRuns::record(EditorStore& store, const std::optional<CountedEdit>& edit)
{
    if (!edit)
        return 0;
    store.execute(edit->command);
    return edit->count;
}

qint64 AssistiveEditRuns::chapterMarkers(EditorStore& store)
{
    const auto timeline = store.currentTimeline();
    // The graph is dereferenced below, so it has to be there; `smartTrims` hands it over as it is,
    // present or not.
    if (!timeline || !store.analysis().perceptionGraph())
        return 0;
    return record(store, AssistiveEdits::chapterMarkers(*timeline, *store.analysis().perceptionGraph()));
}

qint64 AssistiveEditRuns::duckMusicUnderDialogue(EditorStore& store, double musicVolume, qint64 transitionFrames)
{
    // The timeline is tested before the volume, so without a timeline no refusal is emitted, even
    // for NaN.
    const auto timeline = store.currentTimeline();
    if (!timeline
        || !finiteVolume(store, musicVolume, QStringLiteral("Duck Music Under Dialogue"), QStringLiteral("music")))
        return 0;
    return record(store, AssistiveEdits::duckMusicUnderDialogue(*timeline, musicVolume, transitionFrames));
}

qint64 AssistiveEditRuns::smartTrims(EditorStore& store, const QList<TranscriptWord>& transcriptWords)
{
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return 0;
    return record(store,
                  AssistiveEdits::smartTrims(*timeline, transcriptWords, store.analysis().perceptionGraph(),
                                             store.analysis().silenceRegions()));
}

qint64 AssistiveEditRuns::clipGroups(EditorStore& store)
{
    const auto timeline = store.currentTimeline();
    return timeline ? record(store, AssistiveEdits::clipGroups(*timeline)) : 0;
}

qint64 AssistiveEditRuns::normalizeAudioLevels(EditorStore& store, double targetVolume, bool duckMusic)
{
    const auto timeline = store.currentTimeline();
    if (!timeline || !finiteVolume(store, targetVolume, QStringLiteral("Normalize Audio"), QStringLiteral("target")))
        return 0;
    return record(store, AssistiveEdits::normalizeAudioLevels(*timeline, targetVolume, duckMusic));
}

qint64 AssistiveEditRuns::matchGradeToSelection(EditorStore& store, const QString& sourceClipID)
{
    const auto timeline = store.currentTimeline();
    return timeline ? record(store, AssistiveEdits::matchGrade(*timeline, sourceClipID, store.selectedClipIDs())) : 0;
}

} // namespace oryn
