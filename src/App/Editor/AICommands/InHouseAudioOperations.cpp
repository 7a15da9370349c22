// The audio operations of the in-house workflow.

#include "AI/Agent/AITimelineAgent.h"
#include "App/Editor/AICommands/AICommandNumbers.h"
#include "App/Editor/AICommands/AICommandText.h"
#include "App/Editor/AICommands/InHouseAudioChecks.h"
#include "App/Editor/AICommands/InHouseCommandReadings.h"
#include "App/Editor/AICommands/InHouseOperations.h"
#include "App/Editor/AICommands/InHouseTimelineEdits.h"
#include "App/Editor/AICommands/InHouseWorkflowRouter.h"
#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/EditorSession.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/AssistiveEditRuns.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/FutureThen.h"

#include <QPointer>

#include <limits>

namespace oryn::InHouseOperations {

namespace {

using namespace InHouseTimelineEdits;
using Tone = WorkspaceActionTone;

// Four times the largest 32-bit integer, 8,589,934,588 frames. A typed offset is at most
// 2,147,483,647 either way, so it can only push a clip past this limit if the clip already starts
// beyond three times that number.
constexpr qint64 kMaxStart = qint64(std::numeric_limits<qint32>::max()) * 4;

} // namespace

void duckMusic(InHouseWorkflowRouter& router, const AICommandText&)
{
    // The run edits the store itself; the count it returns only picks the status, and zero or less
    // is shown as blocked.
    const qint64 ducked = AssistiveEditRuns::duckMusicUnderDialogue(router.store(), 0.2, 6);
    if (ducked > 0)
        router.showStatus(QStringLiteral("Ducked %1 under dialogue.").arg(CountText::of(ducked, u"music clip")),
                          Tone::success);
    else
        router.showStatus(QStringLiteral("No music+dialogue overlap found — assign semantic roles first."),
                          Tone::blocked);
}

void voiceoverReview(InHouseWorkflowRouter& router, const AICommandText&)
{
    InHouseAudioChecks::of(router).startVoiceoverReview();
}

void removeFillers(InHouseWorkflowRouter& router, const AICommandText&)
{
    const QList<TranscriptWord> words = router.store().analysis().transcriptWords();
    if (words.isEmpty()) {
        router.showStatus(QStringLiteral("Transcribe audio first to detect filler words."), Tone::blocked);
        return;
    }
    BackgroundProgress& progress = router.session().progress();
    // Begun before the intent is applied, because the callback below is what ends it.
    progress.startAnalysis(QStringLiteral("Removing fillers…"));
    AIEditIntent intent;
    intent.humanReadableName = QStringLiteral("Remove Filler Words");
    // The payload carries the words read above, so the edit works from this transcript even if the
    // store's analysis changes later.
    intent.editType.payload = AIEditKinds::RemoveFillersFromTranscript{words};
    intent.respectProtectedRegions = true;
    // The result arrives later, when the router may be gone; the guarded pointer turns null then
    // and the callback leaves without touching it.
    QPointer<InHouseWorkflowRouter> held(&router);
    FutureThen::onLater(router.agent().applyIntent(intent), &router, [held](const AIEditResult& result) {
        if (!held)
            return;
        BackgroundProgress& strip = held->session().progress();
        strip.setAnalysisProgress(1.0);
        strip.endAnalysis();
        held->showToast(result);
    });
}

void normalizeLevels(InHouseWorkflowRouter& router, const AICommandText& text)
{
    // A loudness the user typed is the loudness run's, with its refusals.
    const AICommandNumbers::LoudnessReading typed = AICommandNumbers::loudness(text.normalized);
    // A refusal goes to the agent as well as a target, so a loudness that could not be taken never
    // falls through to the plain level run below.
    if (typed.target || !typed.refusal.isEmpty()) {
        agentIntent(router, text);
        return;
    }
    const qint64 changed = AssistiveEditRuns::normalizeAudioLevels(router.store(), 1.0, true);
    if (changed < 1)
        router.showStatus(QStringLiteral("No audio changes needed — clips already at unity."), Tone::blocked);
    else
        router.showStatus(QStringLiteral("Normalized %1 — music ducked to 35%.").arg(CountText::of(changed, u"clip")),
                          Tone::success);
}

// Moves the targets by `offset` frames, all of them or none: the edits go to a copy, and one clip
// past the limit drops the whole copy. Each id is looked up again in that copy, so a slide sees
// the result of the slides before it.
void applySyncOffset(InHouseWorkflowRouter& router, const QList<QString>& targets, qint64 offset)
{
    EditorStore& store = router.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return;
    Timeline after = *timeline;
    bool fits = true;
    for (const QString& id : targets) {
        // A storyline clip moves by sliding between its neighbours (the storyline is laid end to end).
        if (const Clip* clip = clipWithID(after, id); clip
            && std::any_of(after.primaryStoryline.cbegin(), after.primaryStoryline.cend(),
                           [&](const Clip& c) { return c.id == id; })) {
            // `clip` points into `after`, so the new start is worked out before the slide's result
            // replaces that timeline, and the pointer is not used afterwards. A start of 40 with
            // an offset of -100 asks for frame 0.
            const qint64 start = clip->timelineStartFrame + offset;
            if (start > kMaxStart) {
                fits = false;
                break;
            }
            after = TimelineEngine::slideClip(id, std::max<qint64>(0, start), after);
            continue;
        }
        mutateClip(after, id, [&](Clip& clip) {
            const qint64 start = clip.timelineStartFrame + offset;
            // Both positions are checked before either is written, so a clip is never left half
            // moved.
            if (start > kMaxStart || (clip.connectionFrame && *clip.connectionFrame + offset > kMaxStart)) {
                fits = false;
                // Leaves only the lambda; the loop goes on, but `fits` stays false and the copy is
                // dropped.
                return;
            }
            // Start and connection are each held at zero on their own: 10 and 30 moved by -20
            // become 0 and 10.
            clip.timelineStartFrame = std::max<qint64>(0, start);
            if (clip.connectionFrame)
                clip.connectionFrame = std::max<qint64>(0, *clip.connectionFrame + offset);
        });
    }
    if (!fits) {
        router.showStatus(QStringLiteral("That sync offset moves a clip beyond any timeline; nothing was moved."),
                          Tone::blocked);
        return;
    }
    record(store, QStringLiteral("A/V Sync Offset"), *timeline, after, false);
    const qint64 n = std::abs(offset);
    router.showStatus(
        QStringLiteral("Audio shifted %1 %2.")
            .arg(CountText::of(n, u"frame"), offset > 0 ? QStringLiteral("forward") : QStringLiteral("backward")),
        Tone::success);
}

void syncOffset(InHouseWorkflowRouter& router, const AICommandText& text)
{
    EditorStore& store = router.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return;
    // The reading has three outcomes: none for a number out of range, 0 when no whole number
    // follows, and otherwise the signed frames, such as -12 for "sync offset -12".
    const std::optional<qint64> offset = InHouseCommandReadings::syncOffset(text.normalized);
    if (!offset) {
        router.showStatus(QStringLiteral("That sync offset is beyond any timeline; nothing was moved."), Tone::blocked);
        return;
    }
    // Walking the timeline rather than the selection gives timeline order and drops selected ids
    // that are no longer on it.
    QList<QString> targets;
    for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips})
        for (const Clip& clip : *list)
            if (store.selectedClipIDs().contains(clip.id) && !targets.contains(clip.id))
                targets.append(clip.id);
    // Without a selected clip, the first audio clip among the connected clips stands in; the
    // storyline is not searched.
    if (targets.isEmpty())
        for (const Clip& clip : timeline->connectedClips)
            if (ClipKind::isAudio(clip.type)) {
                targets.append(clip.id);
                break;
            }
    if (targets.isEmpty()) {
        router.showStatus(QStringLiteral("Select an audio clip to apply sync offset."), Tone::blocked);
        return;
    }
    // Zero covers both a typed 0 and a command without a number, and both go to the measurement
    // instead of a move.
    if (*offset == 0) {
        InHouseAudioChecks::of(router).startSyncMeasure(targets);
        return;
    }
    applySyncOffset(router, targets, *offset);
}

} // namespace oryn::InHouseOperations
