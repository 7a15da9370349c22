/*
 * Runs the inspector's property edits through one shared path, commandEdit(), which each method
 * calls with a lambda that builds its timeline command. The command is constructed from a snapshot
 * of the timeline and already carries the resulting timeline, so the result can be inspected
 * before the store sees it. Only a command that passes this check is executed, and a refused value
 * therefore leaves no undo step.
 */
#include "Actions/Handlers/InspectorPropertyHandlers.h"

#include "Actions/Apply/PanelApply.h"
#include "Core/Engine/Timeline/SetAudioEQCommand.h"
#include "Core/Engine/Timeline/SetAudioEnhanceCommand.h"
#include "Core/Engine/Timeline/SetClipSpeedCommand.h"
#include "Core/Engine/Timeline/SetColorCurveCommand.h"
#include "Core/Engine/Timeline/SetHSLCurveCommand.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Engine/Timeline/UpdateClipAudioCommand.h"
#include "Core/Models/Timeline/FiniteValues.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"

#include <cmath>

namespace oryn {
namespace {

using Build =
    std::function<std::shared_ptr<const TimelineSnapshotCommand>(const Timeline& timeline, const QString& clipID)>;

// The command edit of the inspector clip, with the refusals every property
// handler shares: the change is built first and only a result whose clip holds
// finite numbers is committed.
void commandEdit(const PanelApplyContext& context, const Build& build)
{
    // This one snapshot serves both the clip lookup and the command, so the two cannot disagree
    // about the clip.
    const std::optional<Timeline> timeline = context.store.currentTimeline();
    if (!timeline || context.selectedClipID.isEmpty())
        return;
    // The selected id is held by the context and can outlive its clip, so it is looked up before a
    // command is built for it.
    if (!PanelApply::findClip(*timeline, context.selectedClipID)) {
        if (context.showStatus)
            context.showStatus(PanelApply::clipGone(), WorkspaceActionTone::blocked);
        return;
    }
    const std::shared_ptr<const TimelineSnapshotCommand> command = build(*timeline, context.selectedClipID);
    if (!command)
        return;
    // Looks at the outcome instead of the arguments, so a NaN or infinity is caught whichever
    // field it reached, and one check covers all the handlers. Nothing has to be rolled back, as
    // the store has not changed yet.
    const Clip* changed = PanelApply::findClip(command->after(), context.selectedClipID);
    if (changed && FiniteValues::firstNonFiniteValue(*changed))
        return;
    context.store.execute(command);
}

} // namespace

void InspectorPropertyHandlers::curves(const PanelApplyContext& context, const CurveAdjustment& adjustment)
{
    // Capturing by reference is sound because commandEdit() calls the builder before it returns
    // and does not keep it. The same holds for the other handlers.
    commandEdit(context, [&](const Timeline& t, const QString& id) {
        return std::shared_ptr<const TimelineSnapshotCommand>(
            std::make_shared<const SetColorCurveCommand>(t, id, adjustment));
    });
}

void InspectorPropertyHandlers::hslCurves(const PanelApplyContext& context, const HSLCurveAdjustment& adjustment)
{
    commandEdit(context, [&](const Timeline& t, const QString& id) {
        return std::shared_ptr<const TimelineSnapshotCommand>(
            std::make_shared<const SetHSLCurveCommand>(t, id, adjustment));
    });
}

void InspectorPropertyHandlers::speed(const PanelApplyContext& context, double rate, bool reversed)
{
    // Zero and negative factors are finite numbers, so the shared check cannot be relied on to
    // stop them. Direction travels in the flag, not the sign: reverse at 150% is a rate of 1.5
    // with reversed set.
    if (!std::isfinite(rate) || rate <= 0.0)
        return;
    commandEdit(context, [&](const Timeline& t, const QString& id) {
        return std::shared_ptr<const TimelineSnapshotCommand>(
            std::make_shared<const SetClipSpeedCommand>(t, id, rate, reversed));
    });
}

void InspectorPropertyHandlers::audio(const PanelApplyContext& context, const AudioSettings& settings)
{
    // The settings are not examined here; a non-finite number in them is found in the built clip
    // by commandEdit().
    commandEdit(context, [&](const Timeline& t, const QString& id) {
        return std::shared_ptr<const TimelineSnapshotCommand>(
            std::make_shared<const UpdateClipAudioCommand>(t, id, settings));
    });
}

void InspectorPropertyHandlers::equalizer(const PanelApplyContext& context, double low, double lowMid, double mid,
                                          double highMid, double high)
{
    // The five bands are plain doubles in rising order of frequency, so the compiler would not
    // notice two swapped arguments.
    commandEdit(context, [&](const Timeline& t, const QString& id) {
        return std::shared_ptr<const TimelineSnapshotCommand>(
            std::make_shared<const SetAudioEQCommand>(t, id, low, lowMid, mid, highMid, high));
    });
}

void InspectorPropertyHandlers::audioEnhance(const PanelApplyContext& context, double noise, double hum, bool loudness)
{
    // Noise comes before hum, and both are doubles, so their order has to match the command's
    // constructor.
    commandEdit(context, [&](const Timeline& t, const QString& id) {
        return std::shared_ptr<const TimelineSnapshotCommand>(
            std::make_shared<const SetAudioEnhanceCommand>(t, id, noise, hum, loudness));
    });
}

} // namespace oryn
