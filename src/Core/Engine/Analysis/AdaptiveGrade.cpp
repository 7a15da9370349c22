/*
 * Bends a copy of a style's grade to one shot: the brightness band first, then subjects, warmth
 * and motion. Only the band step clamps; the later steps multiply by factors between 0 and 1, so
 * they cannot push a value out of its range.
 */
#include "Core/Engine/Analysis/AdaptiveGrade.h"

#include "Core/Engine/Analysis/ShotAtFrame.h"
#include "Core/Engine/Analysis/StylePreset.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/AI/PerceptionShot.h"

#include <algorithm>
#include <cmath>

namespace oryn::AdaptiveGrade {

GradeParams adapt(const StylePreset& preset, const std::optional<PerceptionShot>& shot)
{
    GradeParams g = preset.colorGrade;
    if (!shot)
        return g;
    switch (shot->luminanceBand) {
    case LuminanceBand::dark:
        // An exposure of 2 becomes 2 × 1.4 + 1.5 = 4.3. The constant lifts a dark shot even when
        // the style's own exposure is 0.
        g.exposure = std::clamp(g.exposure * 1.4 + 1.5, -12.0, 12.0);
        g.shadows = std::clamp(g.shadows + 4, -30.0, 30.0);
        g.contrast = std::clamp(g.contrast * 0.6, -40.0, 40.0);
        break;
    case LuminanceBand::lowmid: g.exposure = std::clamp(g.exposure * 1.15, -12.0, 12.0); break;
    case LuminanceBand::mid: break;
    case LuminanceBand::highmid:
        g.exposure = std::clamp(g.exposure * 0.7, -12.0, 12.0);
        g.highlights = std::clamp(g.highlights - 4, -40.0, 40.0);
        break;
    case LuminanceBand::bright:
        g.exposure = std::clamp(g.exposure * 0.3 - 1, -12.0, 12.0);
        g.highlights = std::clamp(g.highlights - 8, -40.0, 40.0);
        break;
    }
    if (shot->subjectDensity > 0.1) {
        // Density 0.15 keeps 70 % of the saturation; from 0.25 on the factor stays at 0.5. A
        // saturation of -20 at density 0.3 becomes -10, then -7.
        g.saturation *= 1 - std::min(2 * shot->subjectDensity, 0.5);
        if (g.saturation < 0)
            g.saturation *= 0.7;
    }
    if (std::abs(shot->dominantWarmth) > 0.2)
        g.brightness *= 0.7;
    if (shot->motionLevel > 0.6)
        g.contrast *= 0.7;
    return g;
}

GradeParams adaptAt(const StylePreset& preset, const ShotAtFrame& shots, qint64 frame)
{
    // Stays empty when no shot holds the frame, which adapt answers with the unchanged grade.
    std::optional<PerceptionShot> shot;
    if (const PerceptionShot* held = shots.at(frame))
        shot = *held;
    return adapt(preset, shot);
}

} // namespace oryn::AdaptiveGrade
