/*
 * Applies the results of hosted panels to the document: beat markers, gain staging, a countdown
 * leader and an out transition. Each callback copies the current timeline, edits the copy and
 * commits the pair as one named undo step, so an early return leaves the document as it was.
 * Success messages go through report(), while refusals call the status callback directly with
 * their own tone. The status callback is optional, so it is tested before each use.
 */
#include "Actions/Handlers/HostedPanelCallbacks.h"

#include "Actions/Apply/PanelApply.h"
#include "Core/Engine/Audio/GainStaging.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Models/Titles/CountdownLeaderSettings.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Uuid.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace oryn {
namespace {

void report(const PanelApplyContext& context, const QString& message)
{
    if (context.showStatus)
        context.showStatus(message, WorkspaceActionTone::success);
}

} // namespace

void HostedPanelCallbacks::importBeatGrid(const PanelApplyContext& context, const QList<qint64>& frames)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    // Refused before the copy is made, so an empty grid leaves no undo step and the panel stays
    // open.
    if (frames.isEmpty()) {
        if (context.showStatus)
            context.showStatus(PanelApply::nothingChanged(QStringLiteral("the beat grid has no beats to import")),
                               WorkspaceActionTone::info);
        return;
    }
    Timeline after = *before;
    // Beats are taken as they come: nothing is sorted or merged with existing markers, so a frame
    // listed twice, or a grid imported twice, gives two markers there, each with its own id.
    for (const qint64 frame : frames) {
        Marker marker;
        marker.id = newUuidString();
        marker.frame = frame;
        marker.name = QStringLiteral("Beat");
        marker.color = QStringLiteral("orange");
        after.markers.append(marker);
    }
    PanelApply::commitSnapshot(context, QStringLiteral("Import Beat Grid"), *before, after);
    report(context, CountText::of(frames.size(), u"beat marker") + QStringLiteral(" imported."));
    PanelApply::close(context, QStringLiteral("showBeatGridPanel"));
}

// The engine call below needs its oryn:: prefix, because the plain name would find this member
// function first and the free function would not be considered. The gains are keyed by clip id, so
// one clip cannot be counted twice in the undo name.
void HostedPanelCallbacks::applyGainStaging(const PanelApplyContext& context, const QMap<QString, double>& gains)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    // The gain staging engine writes the effects (whole parameters, clamped gains);
    // the step is recorded even when no id matched.
    const Timeline after = oryn::applyGainStaging(*before, gains);
    const QString clips = CountText::of(gains.size(), u"clip");
    PanelApply::commitSnapshot(context, QStringLiteral("Gain Staging (") + clips + u')', *before, after);
    report(context, QStringLiteral("Gain staging applied to ") + clips + u'.');
    PanelApply::close(context, QStringLiteral("showGainStagingPanel"));
}

void HostedPanelCallbacks::insertCountdownLeader(const PanelApplyContext& context,
                                                 const CountdownLeaderSettings& settings)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    // The panel offers 2 to 60 seconds; a length that does not fit a frame count is refused.
    const double frames = std::trunc(std::max(before->frameRate, 1.0) * double(settings.durationSeconds));
    // Checked while still a double, since casting a NaN or an out-of-range value to qint64 is
    // undefined. A NaN frame rate passes through std::max unchanged and is stopped here. For a
    // normal case, 10 s at 29.97 fps is 299.7, cut to 299 frames.
    if (!std::isfinite(frames) || frames < 0 || frames > 1e15)
        return;
    const auto length = static_cast<qint64>(frames);
    // The rate is held at 1 or more, so a whole second always yields at least one frame and only
    // shorter lengths end here.
    if (length <= 0) {
        // A leader of no frames would be stretched to one by the store and packed
        // after the first clip: the countdown would land behind the picture.
        if (context.showStatus)
            context.showStatus(QStringLiteral("A countdown leader needs at least one second."),
                               WorkspaceActionTone::blocked);
        return;
    }
    const QString style = rawValue(settings.style);

    Timeline after = *before;
    // Makes room before the leader goes in: with a 10 s leader at 24 fps, a clip that started at
    // frame 0 now starts at 240. Doing this after the insert would push the leader itself off
    // frame 0.
    for (qsizetype i = 0; i < after.primaryStoryline.size(); ++i)
        after.primaryStoryline[i].timelineStartFrame += length;
    Clip leader;
    leader.id = newUuidString();
    leader.type = NLEClipType::generated;
    leader.name = style;
    leader.timelineStartFrame = 0;
    leader.durationFrames = length;
    leader.sourceInFrame = 0;
    // The source range spans the same frames as the clip, so the leader runs at normal speed from
    // its first frame.
    leader.sourceOutFrame = length;
    leader.layerIndex = 0;
    leader.editDetails().semanticRole = QStringLiteral("leader");
    Effect effect;
    effect.id = newUuidString();
    effect.type = EffectTypeName::countdownLeader;
    effect.parameters = {{QStringLiteral("style"), CodableValue(style)},
                         {QStringLiteral("durationSeconds"), CodableValue(double(settings.durationSeconds))}};
    leader.editDetails().effects.append(effect);
    // Index 0 and start frame 0 agree, so the leader is first both in list order and in time when
    // the storyline is constrained.
    after.primaryStoryline.insert(0, leader);
    after.primaryStoryline = TimelineEngine::constrainedPrimaryStoryline(after.primaryStoryline);
    // Computed last, because the constraining step may have moved clips.
    after.durationFrames = TimelineEngine::timelineDurationFrames(after);

    PanelApply::commitSnapshot(context, QStringLiteral("Insert Countdown Leader"), *before, after);
    PanelApply::close(context, QStringLiteral("showTimecodePanel"));
    report(context, QString::number(settings.durationSeconds) + QStringLiteral("s countdown leader inserted."));
}

} // namespace oryn

namespace oryn {

void HostedPanelCallbacks::handleApplyTransition(const PanelApplyContext& context, const QString& id, double seconds)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    // A non-finite length is turned away here, before any clip lookup, so it produces no message.
    if (!before || context.selectedClipID.isEmpty() || id.isEmpty() || !std::isfinite(seconds))
        return;
    Timeline after = *before;
    // The pointer refers into the copy, so the edit below leaves the "before" side unchanged. It
    // stays valid only while the clip lists of that copy are not altered.
    Clip* clip = PanelApply::findClip(after, context.selectedClipID);
    if (!clip) {
        if (context.showStatus)
            context.showStatus(PanelApply::clipGone(), WorkspaceActionTone::blocked);
        return;
    }
    // A rate that is zero, negative or not finite is replaced by 30, so the conversion to frames
    // still has a meaning.
    const double rate = before->frameRate > 0 && std::isfinite(before->frameRate) ? before->frameRate : 30.0;
    const std::optional<qint64> length = frames::fromSeconds(seconds, rate);
    if (!length)
        return;
    TransitionEffect transition;
    transition.type = id;
    // Very short lengths round to nothing and are raised to one frame: 0.01 s at 30 fps is 0.3, so
    // 0, then 1. A negative length ends up at one frame the same way.
    transition.durationFrames = std::max<qint64>(1, *length);
    // Replaces any out transition the clip already had, including its parameters.
    clip->editDetails().transitionOut = transition;
    PanelApply::commitSnapshot(context, QStringLiteral("Apply Transition"), *before, after);
    report(context, QStringLiteral("Transition '") + id + QStringLiteral("' applied."));
}

} // namespace oryn
