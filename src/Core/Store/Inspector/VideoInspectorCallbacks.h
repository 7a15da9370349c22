#pragma once

#include "Core/Models/Color/ColorLUT.h"
#include "Core/Models/Color/CurveAdjustment.h"
#include "Core/Models/Color/HSLCurveAdjustment.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/Transform.h"
#include "Core/Models/Timeline/TransitionEffect.h"
#include "Core/Store/Inspector/VideoGradeValues.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace oryn {

/// Where the video inspector's commits go. An empty member leaves the controls
/// changing only the inspector's own state.
///
/// Each commit carries a merge key naming the control that moved (empty for a
/// one-click action): the receiver folds the commits of one drag or one run of
/// key repeats with the same key into one undo step.
struct VideoInspectorCallbacks {
    /// The grade commit: the seven light values already scaled by the mix, and the
    /// white balance as set. The receiver writes all nine into the clip's grade.
    std::function<void(const VideoGradeValues& values, const QString& mergeKey)> onColorGradeChange;
    /// The transform commit: position, scale, rotation, opacity, flips and crop are
    /// the inspector's; the receiver keeps the clip's other transform fields.
    std::function<void(const Transform& transform, const QString& mergeKey)> onTransformChange;
    /// The corner-pin commit: the switch and TL X, TL Y, TR X, TR Y, BL X, BL Y, BR X, BR Y.
    std::function<void(bool enabled, const std::array<double, 8>& corners, const QString& mergeKey)> onCornerPinChange;
    /// The RGB curves commit; the receiver stores every channel of the clip's grade.
    std::function<void(const CurveAdjustment& curves, const QString& mergeKey)> onCurveChange;
    /// The hue/sat curves commit; the receiver stores all six curves of the clip's grade.
    std::function<void(const HSLCurveAdjustment& curves, const QString& mergeKey)> onHSLCurveChange;
    /// Adds a keyframe of `parameter` at timeline frame `frame`, or removes the one there.
    std::function<void(const QString& parameter, qint64 frame)> onKeyframeToggle;
    /// Broadcast safe on or off, with the Reduce White choice the effect keeps.
    std::function<void(bool on, bool reduceWhite)> onBroadcastSafeChange;
    /// The transition at the clip's out point; the type TransitionEffect::kRemoveType removes it.
    std::function<void(const TransitionEffect& transition, const QString& mergeKey)> onTransitionChange;
    /// A constant speed (a multiplier, 1 is normal) and direction.
    std::function<void(double rate, bool reversed, const QString& mergeKey)> onSpeedChange;
    /// The variable speed: its keyframes (empty with the ramp off) and the interpolation.
    std::function<void(const QList<SpeedKeyframe>& keyframes, RetimerQuality quality, const QString& mergeKey)>
        onSpeedKeyframesChange;
    /// Ken Burns on with its six values (start zoom, end zoom, start X, start Y, end X,
    /// end Y; zoom in percent), or off (nothing).
    std::function<void(const std::optional<std::array<double, 6>>& framings, const QString& mergeKey)> onKenBurnsChange;
    /// The spatial conform mode: "fit", "fill" or "none".
    std::function<void(const QString& mode)> onSpatialConformChange;
    /// A command text for the editor's command handler; while none is bound the
    /// controls that send texts are disabled.
    std::function<void(const QString& command)> onAICommand;
    /// Saves the clip's effect stack as an effects preset; the receiver names it.
    std::function<void()> onSaveEffectPreset;
    /// Whether a colour-match source has been sampled (the command handler keeps it).
    std::function<bool()> colorMatchSampled;
    /// The advanced colour panel's actions on the clip's session colour state: add a
    /// LUT to its stack, save the grade as a new version, bring a saved one back.
    std::function<void(const ColorLUT& lut)> onAddLUT;
    std::function<void()> onSaveColorVersion;
    std::function<void(const QString& versionID)> onRestoreColorVersion;
};

} // namespace oryn
