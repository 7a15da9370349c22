/*
 * Makes the transcript panel and supplies the three actions it leaves to others: seeking to a
 * word, reporting marked words and cutting the struck ones out of the timeline. Word times arrive
 * in seconds and are turned into frames at the rate the timeline has when the action runs. Marking
 * and cutting call apply() at that moment for their context.
 */
#include "Views/Panels/Captions/Transcript/ORYNTranscriptPanel.h"
#include "Actions/Handlers/TranscriptCutCallbacks.h"
#include "Actions/Handlers/WordCuts.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"

#include <cmath>

ORYN_PANEL_FACTORY(ORYNTranscriptPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showTranscriptPanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        EditorStore* store = &c.store;
        const auto frameOf = [store](double seconds) -> std::optional<qint64> {
            const auto timeline = store->currentTimeline();
            // With no timeline, or a rate below 1, 30 is used. A word at 1.25 seconds then gives
            // 37.5, which is floored to frame 37.
            const double fps = timeline && timeline->frameRate >= 1 ? timeline->frameRate : 30.0;
            const double frame = std::floor(seconds * fps);
            // Tested before the cast, because converting NaN or a number too large for qint64 is
            // undefined. The callers simply do not seek then.
            if (!std::isfinite(frame) || frame < 0 || frame > 1e15)
                return std::nullopt;
            return qint64(frame);
        };
        return new ORYNTranscriptPanel(
            c.store,
            [store, frameOf](double seconds) {
                if (const auto frame = frameOf(seconds))
                    store->seek(*frame);
            },
            [apply, store, frameOf](const QList<TranscriptDisplayWord>& words) {
                if (words.isEmpty())
                    return;
                if (const auto frame = frameOf(words.first().startSeconds))
                    store->seek(*frame);
                const PanelApplyContext context = apply();
                if (context.showStatus)
                    context.showStatus(CountText::of(words.size(), u"filler word") + QStringLiteral(" marked."),
                                       WorkspaceActionTone::success);
            },
            [apply, store](const QList<TranscriptDisplayWord>& words) {
                // Locals only from here: closing the panel may take this callback with it.
                EditorStore& target = *store;
                const PanelApplyContext context = apply();
                QList<WordCuts::SecondsSpan> spans;
                for (const TranscriptDisplayWord& w : words)
                    spans.append({w.startSeconds, w.endSeconds});
                const auto timeline = target.currentTimeline();
                // Worked out before the commit, while the transcript and the timeline are still
                // the ones the spans refer to.
                const QList<TranscriptWord> kept = timeline
                    ? WordCuts::wordsAfterCuts(target.analysis().transcriptWords(),
                                               WordCuts::spansFromSeconds(spans, timeline->frameRate))
                    : QList<TranscriptWord>{};
                // A changed undo stack size is the sign that the commit really edited something.
                // If it did not, the stored transcript is left alone.
                const qsizetype steps = target.undoStack().size();
                TranscriptCutCallbacks::commitTranscriptCuts(context, spans);
                // The kept transcript follows the cut, as the timeline's own does.
                if (timeline && target.undoStack().size() != steps)
                    target.analysis().setTranscriptWords(kept);
            });
    });
}
