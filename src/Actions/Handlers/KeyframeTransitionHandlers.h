#pragma once

#include "Actions/Apply/PanelApplyContext.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace oryn {

struct Clip;
struct SpeedKeyframe;
struct TransitionEffect;
enum class RetimerQuality;

/// The inspector's timing and animation controls on the inspector clip: the
/// keyframe button of an animatable parameter, the speed ramp, the out transition.
/// Each report is one undo step; nothing happens without a timeline or an
/// inspector clip, and a clip that left the timeline is refused aloud.
struct KeyframeTransitionHandlers {
    /// Adds a keyframe for the parameter at the timeline frame (clip-local from the
    /// clip's start) holding the value it shows there, or removes the one that is
    /// there: "Toggle Keyframe: " + the parameter.
    static void toggleKeyframe(const PanelApplyContext& context, const QString& parameter, qint64 frame);
    /// The clip's speed ramp and retimer quality replaced whole: "Variable Speed".
    /// A ramp holding a velocity that is not a finite number changes nothing.
    static void setSpeedKeyframes(const PanelApplyContext& context, const QList<SpeedKeyframe>& keyframes,
                                  RetimerQuality quality);
    /// The out transition replaced ("Update Transition"), or removed for the type
    /// "__remove__" ("Remove Transition").
    static void setTransition(const PanelApplyContext& context, const TransitionEffect& transition);
    /// The audition take buttons: `run` (the clip menu's audition step, which makes
    /// its own undo step and message) on one clip of the store's selection; the
    /// inspector clip does not count. No selected clip: "Select a clip first."
    static void auditionAction(const PanelApplyContext& context, const std::function<void(const QString&)>& run);
};

} // namespace oryn
