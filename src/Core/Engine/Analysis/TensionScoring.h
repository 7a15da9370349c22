#pragma once

#include "Core/Models/AI/PerceptionRecords.h"

#include <QList>

namespace oryn {

struct PerceptionScene;
struct PerceptionShot;

/// One tension score per scene, from the shots that lie wholly inside it:
///
///   tension = mean motion × 0.3 + min(pacing / 30, 1) × 0.3
///           + min(level variance / 25, 1) × 0.25 + mean subject density × 0.15
///
/// clamped to 0…1 (a sum that is not a number gives 0). Pacing is the scene's cut
/// rate, max(shots, 1) per max(minutes, 0.001); a scene that is not after its start
/// counts as one frame long. The motion, level and density terms are 0 for a scene
/// without shots; its mood comes from SceneMoodInference over the same shots. Pure.
namespace TensionScoring {

PerceptionTensionCurve buildCurve(const QList<PerceptionScene>& scenes, const QList<PerceptionShot>& shots, double fps);

} // namespace TensionScoring

} // namespace oryn
