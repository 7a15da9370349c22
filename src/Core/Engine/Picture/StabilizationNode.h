#pragma once

#include "Core/Engine/Picture/EffectNode.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Video/StabilizationSettings.h"
#include "Platform/Vision/CameraMotionTuning.h"
#include "Platform/Vision/CameraPathOptions.h"

#include <QImage>
#include <QSize>

namespace oryn {

struct RenderClip;
struct StabilizationPassSource;
struct StabilizationPlan;

/// The "stabilization" effect drawn: its clip's camera motion, measured once by a
/// pass over the part of the file the clip shows (`StabilizationPasses`), is
/// smoothed as the settings ask and each frame moved by its correction.
///
/// Mode and strength give the smoothing window and the largest shift and angle
/// ("Locked" holds the camera still, measuring every frame against the first);
/// "Stabilize & Crop" zooms so no edge shows (the whole clip at one zoom with
/// "Zoom to fill", else a zoom that follows the corrections), "Stabilize Only"
/// leaves black edges and "Edge Pad" repeats the edge pixels; horizon levelling
/// rotates by its angle; rolling-shutter correction undoes the skew of the
/// measured motion first. Until its pass has finished the viewer draws the clip as
/// it is with a badge; the export waits for the pass.
namespace StabilizationNode {

inline constexpr EffectType kType = EffectTypeName::stabilization;

EffectNode node();

/// The settings the stored values ask for.
StabilizationSettings settingsOf(const EffectValues& values);
/// How the pass measures for `settings`.
CameraMotionTuning tuningOf(const StabilizationSettings& settings);
/// How the path is smoothed for `settings`, on pictures measured at `measured`.
CameraPathOptions pathOf(const StabilizationSettings& settings, QSize measured);
/// The part of its file a clip shows, as a pass measures it.
StabilizationPassSource sourceOf(const RenderClip& clip, double timelineRate, const StabilizationSettings& settings);

/// What the pass of `source` gives a frame being prepared: the export (`waits`)
/// measures here or waits for it; the viewer starts it and is told how far it is.
StabilizationPlan planOf(const StabilizationPassSource& source, bool waits);
/// `picture` moved by the correction `plan` gives it for `settings` at
/// `sourceSeconds` (no rolling-shutter correction); with the badge while the pass
/// runs, as it is without a track.
QImage steadied(const QImage& picture, const StabilizationPlan& plan, const StabilizationSettings& settings,
                double sourceSeconds);

/// The readout the built-in rolling-shutter correction undoes.
inline constexpr double kRollingShutterReadout = 0.5;

} // namespace StabilizationNode

} // namespace oryn
