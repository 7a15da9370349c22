/*
 * Turns a speed preset into the points of a speed curve and into the retime mode that goes with
 * it. The two functions look at the preset separately, so a new one needs its curve in the first,
 * while the second quietly gives it variable speed.
 */
#include "Core/Models/Animation/SpeedPreset.h"

namespace oryn {

QList<SpeedRampPoint> keyframesOf(SpeedPreset preset)
{
    // Each pair is a normalised time and a speed factor, listed in rising time from 0 to 1.
    QList<std::pair<double, double>> points;
    switch (preset) {
    case SpeedPreset::slowMo25: points = {{0.0, 0.25}, {1.0, 0.25}}; break;
    case SpeedPreset::slowMo50: points = {{0.0, 0.5}, {1.0, 0.5}}; break;
    case SpeedPreset::normal: points = {{0.0, 1.0}, {1.0, 1.0}}; break;
    case SpeedPreset::fast2x: points = {{0.0, 2.0}, {1.0, 2.0}}; break;
    case SpeedPreset::fast4x: points = {{0.0, 4.0}, {1.0, 4.0}}; break;
    // Falls from full speed to 0.2 at 30% of the clip, stays there until 70%, then climbs back to
    // 1.0.
    case SpeedPreset::ramped: points = {{0.0, 1.0}, {0.3, 0.2}, {0.7, 0.2}, {1.0, 1.0}}; break;
    case SpeedPreset::heroRamp: points = {{0.0, 1.0}, {0.35, 0.05}, {0.65, 0.05}, {1.0, 1.0}}; break;
    case SpeedPreset::kickIn: points = {{0.0, 0.2}, {0.4, 1.0}, {1.0, 1.0}}; break;
    case SpeedPreset::hold: points = {{0.0, 0.0}, {1.0, 0.0}}; break;
    case SpeedPreset::reverse: points = {{0.0, -1.0}, {1.0, -1.0}}; break;
    }
    QList<SpeedRampPoint> made;
    for (const auto& [at, speed] : points) {
        SpeedRampPoint p;
        p.normalizedTime = at;
        p.speedFactor = speed;
        made.append(p);
    }
    return made;
}

RetimeMode modeOf(SpeedPreset preset)
{
    return preset == SpeedPreset::reverse ? RetimeMode::reverse
        : preset == SpeedPreset::hold     ? RetimeMode::hold
                                          : RetimeMode::variableSpeed;
}

} // namespace oryn
