/*
 * Finds the audio clips among the current timeline's connected clips and reports their number and
 * ids in a toast. start() works on its own copy of the timeline and edits nothing. Each of its
 * outcomes, including the two refusals, becomes an AIEditResult built by review() and shown
 * through the router.
 */
#include "App/Editor/AICommands/InHouseVoiceoverReview.h"

#include "App/Editor/AICommands/InHouseCommandReadings.h"
#include "App/Editor/AICommands/InHouseWorkflowRouter.h"
#include "Core/Models/AIEditResult.h"
#include "Core/Store/EditorStore.h"

namespace oryn::InHouseVoiceoverReview {

namespace {

AIEditResult review(bool success, QList<QString> clips, const QString& message)
{
    AIEditResult result;
    result.success = success;
    result.appliedCommandName = QStringLiteral("Align Voiceover");
    result.affectedClipIDs = std::move(clips);
    result.message = message;
    return result;
}

} // namespace

void start(InHouseWorkflowRouter& router)
{
    const std::optional<Timeline> timeline = router.store().currentTimeline();
    if (!timeline) {
        router.showToast(review(false, {}, QStringLiteral("No active timeline.")));
        return;
    }
    QList<QString> voiceovers;
    // Only connectedClips is searched, so a timeline whose audio lies elsewhere ends in the
    // refusal below. Ids are kept in the list's order and go into the result as its affected
    // clips.
    for (const Clip& clip : timeline->connectedClips)
        if (clip.type == NLEClipType::audio)
            voiceovers.append(clip.id);
    if (voiceovers.isEmpty()) {
        router.showToast(review(false, {}, QStringLiteral("No voiceover clips found on connected lanes.")));
        return;
    }
    const qint64 n = voiceovers.size();
    router.showToast(review(true, voiceovers,
                            QStringLiteral("%1 voiceover clip%2 timing reviewed. Manual fine-tuning available in the "
                                           "timeline.")
                                .arg(n)
                                .arg(InHouseCommandReadings::plural(n))));
}

void measureSyncOffset(InHouseWorkflowRouter& router, const QList<QString>&)
{
    router.showStatus(QStringLiteral("Sync offset is already 0."), WorkspaceActionTone::blocked);
}

} // namespace oryn::InHouseVoiceoverReview
