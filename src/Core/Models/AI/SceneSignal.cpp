/*
 * Sorts frame measurements into a scene class, first by brightness band and then by contrast,
 * saturation or warmth inside the band.
 */
#include "Core/Models/AI/SceneSignal.h"

namespace oryn {

SceneType SceneSignal::sceneType() const
{
    const bool warm = r - b > 0.06;
    const bool cool = r - b < -0.06;
    if (luma < 0.18)
        return SceneType::night;
    if (luma < 0.28)
        return lumaStdDev > 0.18 ? SceneType::lowKey : SceneType::night;
    if (luma > 0.72)
        return saturation < 0.15 ? SceneType::highKey : SceneType::exteriorDay;
    // Luma is 0.28 to 0.72 from here on. A warm colour with saturation 0.3 is interiorWarm at luma
    // 0.5 but exteriorDay at 0.6, where goldenHour needs more than 0.3.
    if (luma <= 0.55) {
        if (warm && saturation > 0.2)
            return SceneType::interiorWarm;
        return cool ? SceneType::interiorCool : SceneType::studioNeutral;
    }
    if (warm && saturation > 0.3)
        return SceneType::goldenHour;
    if (cool && saturation < 0.2)
        return SceneType::overcast;
    return saturation > 0.25 ? SceneType::exteriorDay : SceneType::overcast;
}

} // namespace oryn
