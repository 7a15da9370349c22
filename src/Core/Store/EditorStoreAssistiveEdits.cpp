// AI-assisted edits: the pure functions of AssistiveEdits work the change out;
// the store records it as one AI-marked step and returns how many items it changed
// (0: nothing changed, nothing recorded).

#include "Core/Engine/Assistive/AssistiveEdits.h"
#include "Core/Engine/TimelineCommand.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"

#include <cmath>

namespace oryn {

namespace {

/// Records an edit worked out by a pure function; its count, 0 for none.
qint64 executeCounted(EditorStore& store, const std::optional<CountedEdit>& edit)
{
    if (!edit)
        return 0;
    // The command was worked out from the timeline the caller has just read, so it runs at once,
    // with no other edit in between.
    store.execute(edit->command);
    return edit->count;
}

} // namespace

qint64 EditorStore::generateChapterMarkers()
{
    const auto timeline = currentTimeline();
    // Markers come from the perception graph alone, and it is dereferenced below, so a project
    // without that analysis result ends here with 0.
    if (!timeline || !m_analysis->perceptionGraph())
        return 0;
    return executeCounted(*this, AssistiveEdits::chapterMarkers(*timeline, *m_analysis->perceptionGraph()));
}

qint64 EditorStore::duckMusicUnderDialogue(double musicVolume, qint64 transitionFrames)
{
    const auto timeline = currentTimeline();
    if (!timeline)
        return 0;
    // NaN fails every ordered comparison, so an ordinary range check further on could let it
    // through. It is stopped here, and the signal tells the user why, whereas a missing timeline
    // returns 0 silently.
    if (!std::isfinite(musicVolume)) {
        Q_EMIT editRefused(QStringLiteral("Duck Music Under Dialogue"),
                           QStringLiteral("The music volume is not a finite number."));
        return 0;
    }
    return executeCounted(*this, AssistiveEdits::duckMusicUnderDialogue(*timeline, musicVolume, transitionFrames));
}

qint64 EditorStore::suggestSmartTrims(const QList<TranscriptWord>& transcriptWords)
{
    const auto timeline = currentTimeline();
    if (!timeline)
        return 0;
    // Unlike chapter markers, trims don't require the perception graph: it is passed on as it
    // stands, next to the transcript words and silence regions.
    return executeCounted(*this,
                          AssistiveEdits::smartTrims(*timeline, transcriptWords, m_analysis->perceptionGraph(),
                                                     m_analysis->silenceRegions()));
}

qint64 EditorStore::suggestClipGroups()
{
    const auto timeline = currentTimeline();
    return timeline ? executeCounted(*this, AssistiveEdits::clipGroups(*timeline)) : 0;
}

qint64 EditorStore::normalizeAudioLevels(double targetVolume, bool duckMusic)
{
    const auto timeline = currentTimeline();
    if (!timeline)
        return 0;
    // Same guard as for ducking: infinity or NaN is refused with a message before any volume is
    // worked out, so no command is recorded.
    if (!std::isfinite(targetVolume)) {
        Q_EMIT editRefused(QStringLiteral("Normalize Audio"),
                           QStringLiteral("The target volume is not a finite number."));
        return 0;
    }
    return executeCounted(*this, AssistiveEdits::normalizeAudioLevels(*timeline, targetVolume, duckMusic));
}

qint64 EditorStore::matchGradeToSelection(const QString& sourceClipID)
{
    const auto timeline = currentTimeline();
    // The grade goes from the given clip to whatever is selected at the moment of the call; the
    // source ID is not checked here.
    return timeline ? executeCounted(*this, AssistiveEdits::matchGrade(*timeline, sourceClipID, m_selectedClipIDs)) : 0;
}

} // namespace oryn
