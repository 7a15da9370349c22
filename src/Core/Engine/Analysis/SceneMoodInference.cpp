/*
 * Reduces a list of shots to averages and brightness shares in one pass, then tests them against
 * an ordered chain of thresholds. The sound levels are also kept one by one, because their
 * variance needs the mean first.
 */
#include "Core/Engine/Analysis/SceneMoodInference.h"

#include "Core/Models/AI/PerceptionShot.h"

namespace oryn::SceneMoodInference {

double populationVariance(const QList<double>& values)
{
    if (values.size() < 2)
        return 0.0;
    double mean = 0;
    for (double v : values)
        mean += v;
    mean /= double(values.size());
    double sum = 0;
    for (double v : values)
        sum += (v - mean) * (v - mean);
    return sum / double(values.size());
}

SceneMood infer(const QList<PerceptionShot>& shots)
{
    if (shots.isEmpty())
        return SceneMood::neutral;
    // Not zero here, since an empty list has already returned.
    const double n = double(shots.size());
    double motion = 0, warmth = 0, level = 0, dark = 0, bright = 0;
    QList<double> levels;
    levels.reserve(shots.size());
    for (const PerceptionShot& shot : shots) {
        motion += shot.motionLevel;
        warmth += shot.dominantWarmth;
        level += shot.audioRMS;
        levels.append(shot.audioRMS);
        // Bands outside these two tests count for neither side, so the dark and bright shares need
        // not add up to 1.
        if (shot.luminanceBand == LuminanceBand::dark)
            dark += 1;
        if (shot.luminanceBand == LuminanceBand::highmid || shot.luminanceBand == LuminanceBand::bright)
            bright += 1;
    }
    motion /= n;
    warmth /= n;
    level /= n;
    dark /= n;
    bright /= n;
    // Levels of −20 and −30 have mean −25 and variance 25, enough for the energetic rule.
    const double variance = populationVariance(levels);

    // Order matters where rules overlap: with motion 0.6, dark 0.55, bright 0.45, level −20 and
    // variance 25, both this rule and the next hold, and tense wins.
    if (motion > 0.55 && dark > 0.5 && level > -30)
        return SceneMood::tense;
    if (motion > 0.45 && bright > 0.4 && variance > 16)
        return SceneMood::energetic;
    if (motion < 0.25 && warmth < -0.15 && dark > 0.4)
        return SceneMood::melancholic;
    if (bright < 0.4 && dark < 0.3 && level < -30 && motion < 0.3)
        return SceneMood::calm;
    return SceneMood::neutral;
}

} // namespace oryn::SceneMoodInference
