/*
 * Edits keyframes, speed ramp and out transition of the inspector clip, and passes an audition
 * action on to its callback. The three edits validate their input first and then hand a small
 * change function to PanelApply::editClips(), which inspectorEdit() aims at the inspector clip
 * under a given undo name. The audition action works on the store's selection instead and makes no
 * edit itself.
 */
#include "Actions/Handlers/KeyframeTransitionHandlers.h"

#include "Actions/Apply/PanelApply.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/KeyframeToggle.h"
#include "Core/Models/Timeline/FiniteValues.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"

#include <cmath>

namespace oryn {
namespace {

PanelApply::ClipEdit inspectorEdit(const QString& undoName, std::function<void(Clip&)> change)
{
    PanelApply::ClipEdit edit;
    edit.target = PanelApply::Target::inspectorClip;
    edit.undoName = undoName;
    edit.change = std::move(change);
    return edit;
}

} // namespace

void KeyframeTransitionHandlers::toggleKeyframe(const PanelApplyContext& context, const QString& parameter,
                                                qint64 frame)
{
    const std::optional<Timeline> timeline = context.store.currentTimeline();
    if (!timeline || context.selectedClipID.isEmpty())
        return;
    const Clip* found = PanelApply::findClip(*timeline, context.selectedClipID);
    // Keyframes count from the clip's start: timeline frame 130 on a clip starting at 100 is local
    // frame 30. If the clip is gone the offset is 0, and the refusal is left to editClips().
    const qint64 local = frames::minus(frame, found ? found->timelineStartFrame : 0);
    PanelApply::editClips(context, inspectorEdit(KeyframeToggle::undoName(parameter), [&](Clip& clip) {
                              KeyframeToggle::toggle(clip, parameter, local);
                          }));
}

void KeyframeTransitionHandlers::setSpeedKeyframes(const PanelApplyContext& context,
                                                   const QList<SpeedKeyframe>& keyframes, RetimerQuality quality)
{
    // One bad velocity rejects the whole ramp, so a partly applied ramp cannot occur.
    for (const SpeedKeyframe& k : keyframes) {
        if (!std::isfinite(k.velocity))
            return;
    }
    // Ramp and quality change within a single edit, so one undo restores both.
    PanelApply::editClips(context, inspectorEdit(QStringLiteral("Variable Speed"), [&](Clip& clip) {
                              clip.editDetails().speedKeyframes = keyframes;
                              clip.editDetails().retimerQuality = quality;
                          }));
}

void KeyframeTransitionHandlers::setTransition(const PanelApplyContext& context, const TransitionEffect& transition)
{
    const bool remove = transition.type == QLatin1String("__remove__");
    // The parameters are checked only when they will be stored; a removal discards them, so their
    // values do not matter.
    if (!remove && FiniteValues::firstNonFiniteParameter(transition.parameters, QString()))
        return;
    PanelApply::editClips(
        context,
        inspectorEdit(remove ? QStringLiteral("Remove Transition") : QStringLiteral("Update Transition"),
                      [&](Clip& clip) {
                          if (remove)
                              clip.editDetails().transitionOut.reset();
                          else
                              clip.editDetails().transitionOut = transition;
                      }));
}

void KeyframeTransitionHandlers::auditionAction(const PanelApplyContext& context,
                                                const std::function<void(const QString&)>& run)
{
    const std::optional<QStringList> ids = PanelApply::target(context, PanelApply::Target::selectionOnly);
    // Taking the first id relies on target() returning no value, not an empty list, when nothing
    // is selected. With several clips selected, only the first is passed on.
    if (ids && run)
        run(ids->first());
}

} // namespace oryn
