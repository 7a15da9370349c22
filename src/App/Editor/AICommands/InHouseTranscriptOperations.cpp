// The transcript rename and the trim to the in/out marks of the in-house workflow.

#include "App/Editor/AICommands/InHouseCommandReadings.h"
#include "App/Editor/AICommands/InHouseOperations.h"
#include "App/Editor/AICommands/InHouseTimelineEdits.h"
#include "App/Editor/AICommands/InHouseTranscriptEdits.h"
#include "App/Editor/AICommands/InHouseWorkflowRouter.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"

#include <cmath>

namespace oryn::InHouseOperations {

using Tone = WorkspaceActionTone;

// The guards run from the general to the specific, timeline, then transcript, then an actual
// change, and each has its own status so the user learns which step is needed.
void smartRename(InHouseWorkflowRouter& router, const AICommandText&)
{
    EditorStore& store = router.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline) {
        router.showStatus(QStringLiteral("No timeline to rename clips."), Tone::blocked);
        return;
    }
    const QList<TranscriptWord>& words = store.analysis().transcriptWords();
    if (words.isEmpty()) {
        router.showStatus(QStringLiteral("Transcribe audio first to enable smart rename."), Tone::blocked);
        return;
    }
    qint64 renamed = 0;
    const Timeline after = InHouseTranscriptEdits::smartRenamed(*timeline, words, renamed);
    // Zero means every clip kept its name, so the copy is dropped and no step is recorded.
    if (renamed == 0) {
        router.showStatus(QStringLiteral("No clips needed renaming (already named or no matching speech)."),
                          Tone::blocked);
        return;
    }
    InHouseTimelineEdits::record(store, QStringLiteral("Smart Rename Clips"), *timeline, after, true);
    router.showStatus(QStringLiteral("Renamed %1 from transcript.").arg(CountText::of(renamed, u"clip")),
                      Tone::success);
}

void trimToMarks(InHouseWorkflowRouter& router, const AICommandText&)
{
    EditorStore& store = router.store();
    const std::optional<qint64> in = store.inPoint();
    const std::optional<qint64> out = store.outPoint();
    // The trim relies on in lying before out, so equal or crossed marks are refused together with
    // absent ones.
    if (!in || !out || *in >= *out) {
        router.showStatus(QStringLiteral("Set an In and Out point first (I / O keys)."), Tone::blocked);
        return;
    }
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return;
    const Timeline after = InHouseTranscriptEdits::trimmedToRange(*timeline, *in, *out);
    InHouseTimelineEdits::record(store, QStringLiteral("Trim to I/O Range"), *timeline, after, false);
    // The marks are cleared after the trim because they name frames of the old timeline, whose
    // range now starts at 0. The local copies remain for the status text below.
    store.clearInPoint();
    store.clearOutPoint();
    // The rate is used as a divisor, so it is held to at least 1, and a non-finite one becomes 30.
    // A range of 90 frames at 30 fps reads as 3.0s.
    const double fps = std::isfinite(timeline->frameRate) ? std::max(timeline->frameRate, 1.0) : 30.0;
    router.showStatus(QStringLiteral("Trimmed timeline to I/O range (")
                          + QString::asprintf("%.1f", double(*out - *in) / fps) + QStringLiteral("s)."),
                      Tone::success);
}

} // namespace oryn::InHouseOperations
