#pragma once

#include "Core/Engine/Picture/EffectNode.h"
#include "Core/Models/Effects/EffectTypeName.h"

namespace oryn {

/// The "rolling_shutter" effect drawn: the picture's global motion is measured
/// against its neighbouring source frames by phase correlation, and every line
/// is moved back to where it stood when the middle line was read (see
/// `RollingShutterKernel`), by the readout of the chosen amount (or the custom
/// strength) and scan direction; "Good (Faster)" resamples bilinear, the better
/// qualities bicubic. The parameters are the settings' fields as the editor
/// stores them (flags as 1 or 0).
namespace RollingShutterNode {

inline constexpr EffectType kType = EffectTypeName::rollingShutter;

EffectNode node();

/// The readout the stored values ask for: the custom strength when it is chosen,
/// else the preset amount's.
double readout(const EffectNode& node, const EffectValues& values);

} // namespace RollingShutterNode

} // namespace oryn
