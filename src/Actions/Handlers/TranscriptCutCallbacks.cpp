#include "Actions/Handlers/TranscriptCutCallbacks.h"

#include "Actions/Apply/PanelApply.h"
#include "Core/Models/Captions/TranscriptWord.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"

namespace oryn {
namespace {

void cut(const PanelApplyContext& context, const QList<WordCuts::FrameSpan>& spans, bool hadWords, const QString& name,
         const QString& message, const QString& flag)
{
    if (!hadWords || !context.store.currentTimeline()) {
        PanelApply::close(context, flag);
        return;
    }
    if (spans.isEmpty()) {
        // Every word's times were unreadable (not finite, or beyond any frame).
        if (context.showStatus)
            context.showStatus(QStringLiteral("None of the chosen words has times on the timeline."),
                               WorkspaceActionTone::blocked);
        return;
    }
    WordCuts::cutSpans(context.store, spans, name);
    PanelApply::close(context, flag);
    if (context.showStatus)
        context.showStatus(message, WorkspaceActionTone::success);
}

} // namespace

void TranscriptCutCallbacks::commitTranscriptCuts(const PanelApplyContext& context,
                                                  const QList<WordCuts::SecondsSpan>& words)
{
    const std::optional<Timeline> timeline = context.store.currentTimeline();
    const QList<WordCuts::FrameSpan> spans =
        timeline ? WordCuts::spansFromSeconds(words, timeline->frameRate) : QList<WordCuts::FrameSpan>();
    cut(context, spans, !words.isEmpty(), QStringLiteral("Transcript Cuts"), QStringLiteral("Transcript cuts applied."),
        QLatin1String(transcriptFlag));
}

void TranscriptCutCallbacks::commitSmartDialogueCuts(const PanelApplyContext& context,
                                                     const QList<TranscriptWord>& words)
{
    QList<WordCuts::FrameSpan> spans;
    spans.reserve(words.size());
    for (const TranscriptWord& word : words)
        spans.append(WordCuts::FrameSpan{word.startFrame, word.endFrame});
    cut(context, spans, !words.isEmpty(), QStringLiteral("Smart Dialogue Cuts"),
        QStringLiteral("Smart dialogue cuts applied."), QLatin1String(smartDialogueFlag));
}

} // namespace oryn
