#pragma once

#include "Core/Models/Animation/RetimeMode.h"

#include <QList>

namespace oryn {

struct AnimCurve;
struct BreathDetectionResult;
struct ClipRetimingSettings;
struct CurveAdjustment;
struct CustomMotionOptions;
struct LayoutCell;
struct MotionPathNode;
struct NoiseReductionSettings;
struct PanelApplyContext;
struct ReframeSettings;
struct RollingShutterConfig;
struct ScalerConfig;
struct StabilizationSettings;
struct SpeedRampPoint;
struct VideoDenoiseSettings;
struct TimecodeBurnInSettings;
struct TimelapseSettings;
struct TimecodeOverlayConfig;
struct TitleAnimationSettings;
struct TrackingTarget;

/// The typed callbacks of the built panels whose results are rows of
/// EffectWriterRows: each hands its record to its row, which decides, writes,
/// reports and closes as the row says.
namespace EffectWriterCallbacks {

/// The curves panel's "Apply Curves": one list of {x, y} per channel present.
void colorCurves(const PanelApplyContext& context, const CurveAdjustment& curves);
void titleAnimation(const PanelApplyContext& context, const TitleAnimationSettings& settings);
void timecodeOverlay(const PanelApplyContext& context, const TimecodeOverlayConfig& config);
void timecodeBurnIn(const PanelApplyContext& context, const TimecodeBurnInSettings& settings);
void noiseReduction(const PanelApplyContext& context, const NoiseReductionSettings& settings);
void rollingShutter(const PanelApplyContext& context, const RollingShutterConfig& config);
/// Every change of the panel's settings; a drag folds into one undo step.
void videoDenoise(const PanelApplyContext& context, const VideoDenoiseSettings& settings);
/// Every change of the stabilisation panel's settings; a drag folds into one undo
/// step and the panel stays open.
void stabilization(const PanelApplyContext& context, const StabilizationSettings& settings);
/// The object tracker's "Apply All": every target, tracked or not, in list order.
void objectTracking(const PanelApplyContext& context, const QList<TrackingTarget>& targets);
/// Every change of the vertical reframe panel's settings; a drag folds into one
/// undo step and the panel stays open.
void verticalReframe(const PanelApplyContext& context, const ReframeSettings& settings);
/// Every change of the retiming panel's record; the panel stays open and a drag
/// folds into one undo step.
void videoRetime(const PanelApplyContext& context, const ClipRetimingSettings& settings);
/// The keyframe animator's "Apply Animation": the enabled curves in their order.
void keyframeAnimation(const PanelApplyContext& context, const QList<AnimCurve>& curves);
/// The timelapse panel's "Apply Timelapse": the whole record, one parameter a key.
void timelapse(const PanelApplyContext& context, const TimelapseSettings& settings);
/// The custom motion panel's "Apply Motion Path": the nodes in path order and the
/// loop, direction and smoothing options the drawing follows.
void customMotion(const PanelApplyContext& context, const QList<MotionPathNode>& nodes,
                  const CustomMotionOptions& options);
/// The mosaic panel's "Apply Layout": the layout's cells in drawing order and the
/// gap (points) that insets them.
void mosaicLayout(const PanelApplyContext& context, const QList<LayoutCell>& cells, double cellGap);
/// The video scaler's "Apply Scaling": the whole configuration, whatever the mode.
void videoScaler(const PanelApplyContext& context, const ScalerConfig& config);
/// The speed ramp panel's Apply: the points as stored, the mode and the pitch flag;
/// in constant mode the constant speed becomes the clip's speed in the same step.
void speedRamp(const PanelApplyContext& context, const QList<SpeedRampPoint>& points, RetimeMode mode,
               bool preservePitch, double constantSpeed);
/// The breaths passed are the ones the user left ticked; the panel stays open
/// when room tone fills the gaps.
void deBreath(const PanelApplyContext& context, const QList<BreathDetectionResult>& breaths, double attenuationDB,
              int fadeFrames, bool roomToneFill);

} // namespace EffectWriterCallbacks

} // namespace oryn
