/*
 * Turns generated video, audio and title results into clips connected to the timeline at the
 * playhead, each committed under its own undo name. The insert methods decide length, name, lane,
 * role and asset, and build the clip at frame 0; place() then overwrites that position, marks the
 * clip as connected and AI-generated, and commits a before/after pair of timelines. The primary
 * storyline is not touched, because the clip joins the connected clips.
 */
#include "Actions/Handlers/GenerativeInsertHandlers.h"

#include "Actions/Apply/PanelApply.h"
#include "Actions/Apply/PanelClipDefaults.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Generative/AudioGenerationResult.h"
#include "Core/Models/Generative/GenerativeBRollResult.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/Uuid.h"

namespace oryn {

namespace {

// Takes the clip by value and fills in what the three inserts share, so a caller only has to set
// what differs. It reads the timeline again itself, and that reading is the "before" side of the
// undo step.
void place(const PanelApplyContext& context, Clip clip, const QString& name)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    const qint64 playhead = context.store.playheadFrame();
    clip.timelineStartFrame = playhead;
    clip.connectionFrame = playhead;
    clip.editDetails().relationshipType = ClipRelationshipType::connected;
    clip.editDetails().aiGenerated = true;
    Timeline after = *before;
    after.connectedClips.append(clip);
    // Must follow the append, so that a clip reaching past the old end is counted.
    after.durationFrames = TimelineEngine::timelineDurationFrames(after);
    PanelApply::commitSnapshot(context, name, *before, after, true);
}

double rateOf(const PanelApplyContext& context)
{
    const auto timeline = context.store.currentTimeline();
    // A zero, negative or NaN rate fails the comparison and gives 30, so the length calculation
    // gets a positive rate.
    return timeline && timeline->frameRate > 0 ? timeline->frameRate : 30.0;
}

} // namespace

qint64 GenerativeInsertHandlers::lengthFrames(double seconds, double frameRate)
{
    // Rounding down keeps the clip from outlasting its media: 5.99 s at 30 fps is 179.7, so 179
    // frames. A duration that cannot be expressed in frames becomes 0 here and then 30 through the
    // minimum, as does 0.5 s (15 frames).
    const qint64 frames = frames::fromSeconds(seconds, frameRate, frames::FrameRounding::down).value_or(0);
    return std::max<qint64>(30, frames);
}

void GenerativeInsertHandlers::insertGenerativeBRoll(const PanelApplyContext& context,
                                                     const GenerativeBRollResult& result)
{
    if (!context.store.currentTimeline())
        return;
    const qint64 length = lengthFrames(result.request.durationSeconds, rateOf(context));
    const QString name = result.request.prompt.isEmpty() ? QStringLiteral("AI B-Roll") : result.request.prompt;
    Clip clip = PanelClipDefaults::make(NLEClipType::video, name, 0, length, 2);
    clip.editDetails().semanticRole = QStringLiteral("ai-broll");
    clip.editDetails().generativeJobID = result.id;
    place(context, clip, QStringLiteral("Insert AI B-Roll"));
}

void GenerativeInsertHandlers::insertGenerativeAudio(const PanelApplyContext& context,
                                                     const AudioGenerationResult& result)
{
    if (!context.store.currentTimeline())
        return;
    if (!result.assetID || result.assetID->isEmpty()) {
        if (context.showStatus)
            context.showStatus(QStringLiteral("The generated audio has no file in the project yet."),
                               WorkspaceActionTone::warning);
        return;
    }
    // The length measured from the file wins over the one the result declares, which serves only
    // when no probe value exists.
    const double seconds = result.probedDurationSeconds.value_or(result.durationSeconds);
    const qint64 length = lengthFrames(seconds, rateOf(context));
    const QString name = result.request.prompt.isEmpty() ? QStringLiteral("AI Audio") : result.request.prompt;
    Clip clip = PanelClipDefaults::make(NLEClipType::audio, name, 0, length, 3);
    clip.assetId = *result.assetID;
    clip.editDetails().semanticRole = QStringLiteral("ai-audio");
    clip.editDetails().generativeJobID = result.id;
    place(context, clip, QStringLiteral("Insert AI Audio"));
}

void GenerativeInsertHandlers::insertGenerativeTitle(const PanelApplyContext& context, const QString& text,
                                                     TitleMotionTemplate value, const QColor&)
{
    if (!context.store.currentTimeline())
        return;
    // The length is fixed in frames, not seconds: 90 frames last 3 s at 30 fps but 1.5 s at 60
    // fps.
    Clip clip = PanelClipDefaults::make(NLEClipType::title, text, 0, 90, 2);
    clip.editDetails().semanticRole = QStringLiteral("title");
    clip.editDetails().titleText = text;
    Effect motion;
    motion.id = newUuidString();
    motion.type = EffectTypeName::titleMotion;
    motion.enabled = true;
    motion.parameters = {{QStringLiteral("template"), CodableValue(rawValue(value))}};
    clip.editDetails().effects.append(motion);
    place(context, clip, QStringLiteral("Insert AI Title"));
}

} // namespace oryn
