/*
 * Edits the inspector clip's transform keyframes, speed keyframes and out transition, and works
 * out a parameter's value at a given frame. The three edits wrap their change in inspectorEdit()
 * and hand it to PanelApply::editClips() under an undo name. Toggling a keyframe first samples the
 * current value through valueAt(), and both work on the clip's first "transform" effect, whose one
 * list holds the keyframes of all parameters. The change functions capture their arguments by
 * reference, so they must run before the handler returns.
 */
#include "Panels/KeyframeTransitionHandlers.h"

#include "Core/Engine/FrameMath.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/FiniteValues.h"
#include "Core/Models/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Panels/PanelApply.h"
#include "Platform/Foundation/Uuid.h"

#include <cmath>

namespace oryn {
namespace {

const QString& transformType()
{
    static const QString type = QStringLiteral("transform");
    return type;
}

// Names are compared exactly. No value means that the name is not a transform field, which lets
// valueAt() go on to its next source.
std::optional<double> transformField(const Transform& t, const QString& name)
{
    const std::pair<const char*, double> fields[] = {
        {"positionX", t.positionX},   {"positionY", t.positionY}, {"scale", t.scale},
        {"rotation", t.rotation},     {"anchorX", t.anchorX},     {"anchorY", t.anchorY},
        {"cropLeft", t.cropLeft},     {"cropRight", t.cropRight}, {"cropTop", t.cropTop},
        {"cropBottom", t.cropBottom}, {"opacity", t.opacity},     {"cornerTLX", t.cornerTLX},
        {"cornerTLY", t.cornerTLY},   {"cornerTRX", t.cornerTRX}, {"cornerTRY", t.cornerTRY},
        {"cornerBLX", t.cornerBLX},   {"cornerBLY", t.cornerBLY}, {"cornerBRX", t.cornerBRX},
        {"cornerBRY", t.cornerBRY},
    };
    for (const auto& [key, value] : fields) {
        if (name == QLatin1String(key))
            return value;
    }
    return std::nullopt;
}

// Takes the first match in list order, whether or not the effect is enabled.
const Effect* firstTransform(const Clip& clip)
{
    for (const Effect& effect : clip.details().effects) {
        if (effect.type == transformType())
            return &effect;
    }
    return nullptr;
}

// The pointer goes into the clip's effect list, so adding or removing effects makes it invalid.
Effect* firstTransform(Clip& clip)
{
    for (Effect& effect : clip.editDetails().effects) {
        if (effect.type == transformType())
            return &effect;
    }
    return nullptr;
}

// No value for anything that is not a finite number. valueAt() drops such keyframes with this
// test, which is why it can dereference the result later without checking.
std::optional<double> number(const CodableValue& value)
{
    return CodableNumber::finite(value);
}

PanelApply::ClipEdit inspectorEdit(const QString& undoName, std::function<void(Clip&)> change)
{
    PanelApply::ClipEdit edit;
    edit.target = PanelApply::Target::inspectorClip;
    edit.undoName = undoName;
    edit.change = std::move(change);
    return edit;
}

} // namespace

// Looks for a value in a fixed order: the parameter's keyframes, the clip's own transform field,
// the effect's stored parameter, then 0. One usable keyframe is enough to decide the value at
// every frame. The frame counts from the clip's start.
double KeyframeTransitionHandlers::valueAt(const Clip& clip, const QString& parameter, qint64 localFrame)
{
    const Effect* container = firstTransform(clip);
    if (container) {
        // The nearest keyframes of the parameter on either side of the frame.
        const Keyframe* before = nullptr;
        const Keyframe* after = nullptr;
        // The keyframes may be in any order, because the whole list is scanned.
        for (const Keyframe& k : container->keyframes) {
            if (k.parameter != parameter || !number(k.value))
                continue;
            // With several keyframes on one frame, >= picks the last of them in the list, while
            // the strict < below keeps the first.
            if (k.frame <= localFrame && (!before || k.frame >= before->frame))
                before = &k;
            if (k.frame >= localFrame && (!after || k.frame < after->frame))
                after = &k;
        }
        // Covers a frame after the last keyframe, a frame exactly on one, and a hold. Catching
        // equal frames here also keeps the division below from dividing by zero.
        if (before && (!after || after->frame == before->frame || before->interpolation == KeyframeInterpolation::hold))
            return *number(before->value);
        // Before the first keyframe, its value applies.
        if (after && !before)
            return *number(after->value);
        if (before && after) {
            const double a = *number(before->value);
            const double b = *number(after->value);
            // From 0 at frame 10 to 100 at frame 20, frame 13 gives t = 0.3 and so 30. With ease,
            // t becomes 0.09 × 2.4 = 0.216, giving 21.6.
            double t = double(localFrame - before->frame) / double(after->frame - before->frame);
            // The earlier keyframe's interpolation governs the stretch up to the next one.
            if (before->interpolation == KeyframeInterpolation::ease)
                t = t * t * (3.0 - 2.0 * t);
            return a + (b - a) * t;
        }
    }
    if (const auto field = transformField(clip.details().transform, parameter))
        return *field;
    if (container && container->parameters.contains(parameter))
        return CodableNumber::in(container->parameters, parameter);
    return 0.0;
}

// Removes the parameter's keyframe at the frame if there is one, and otherwise adds one there.
void KeyframeTransitionHandlers::toggleKeyframe(const PanelApplyContext& context, const QString& parameter,
                                                qint64 frame)
{
    const std::optional<Timeline> timeline = context.store.currentTimeline();
    if (!timeline || context.selectedClipID.isEmpty())
        return;
    const Clip* found = PanelApply::findClip(*timeline, context.selectedClipID);
    // Keyframes are stored relative to the clip: with a start at 100, timeline frame 130 becomes
    // 30.
    const qint64 local = frames::minus(frame, found ? found->timelineStartFrame : 0);
    PanelApply::editClips(context, inspectorEdit(QStringLiteral("Toggle Keyframe: ") + parameter, [&](Clip& clip) {
                              Keyframe added;
                              added.id = newUuidString();
                              added.parameter = parameter;
                              added.frame = local;
                              // Sampled before the list changes, so a new keyframe leaves the
                              // value at its own frame as it was.
                              added.value = CodableValue(valueAt(clip, parameter, local));
                              added.interpolation = KeyframeInterpolation::linear;
                              Effect* container = firstTransform(clip);
                              // Without a transform effect there is nothing to remove, so one is
                              // created that already holds the keyframe.
                              if (!container) {
                                  Effect effect;
                                  effect.id = newUuidString();
                                  effect.type = transformType();
                                  effect.enabled = true;
                                  effect.keyframes = {added};
                                  clip.editDetails().effects.append(std::move(effect));
                                  return;
                              }
                              for (qsizetype i = 0; i < container->keyframes.size(); ++i) {
                                  const Keyframe& k = container->keyframes.at(i);
                                  if (k.parameter == parameter && k.frame == local) {
                                      container->keyframes.removeAt(i);
                                      // Leaving at once matters, since k refers to the removed
                                      // element.
                                      return;
                                  }
                              }
                              // Appended without sorting, which valueAt() allows for.
                              container->keyframes.append(added);
                          }));
}

void KeyframeTransitionHandlers::setSpeedKeyframes(const PanelApplyContext& context,
                                                   const QList<SpeedKeyframe>& keyframes, RetimerQuality quality)
{
    // One velocity that is not finite refuses the whole list before any edit starts.
    for (const SpeedKeyframe& k : keyframes) {
        if (!std::isfinite(k.velocity))
            return;
    }
    PanelApply::editClips(context, inspectorEdit(QStringLiteral("Variable Speed"), [&](Clip& clip) {
                              // Replaces the whole list, so an empty one clears the clip's speed
                              // keyframes.
                              clip.editDetails().speedKeyframes = keyframes;
                              clip.editDetails().retimerQuality = quality;
                          }));
}

void KeyframeTransitionHandlers::setTransition(const PanelApplyContext& context, const TransitionEffect& transition)
{
    // This type is a signal to clear the out transition; it is never stored, so its parameters are
    // not checked.
    const bool remove = transition.type == QLatin1String("__remove__");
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
    // Only the first id is passed on. The test of `run` matters because calling an empty
    // std::function throws.
    if (ids && run)
        run(ids->first());
}

} // namespace oryn
