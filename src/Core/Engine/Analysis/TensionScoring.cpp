/*
 * Rates how tense each scene is and returns one score per scene, in the order the scenes came in.
 * For each scene it gathers the shots that fit inside, turns them into four weighted terms and
 * clamps their sum. The same gathered shots also decide the scene's mood.
 */
#include "Core/Engine/Analysis/TensionScoring.h"

#include "Core/Engine/Analysis/SceneMoodInference.h"
#include "Core/Models/AI/PerceptionScene.h"
#include "Core/Models/AI/PerceptionShot.h"

#include <algorithm>
#include <cmath>

namespace oryn::TensionScoring {

PerceptionTensionCurve buildCurve(const QList<PerceptionScene>& scenes, const QList<PerceptionShot>& shots, double fps)
{
    PerceptionTensionCurve curve;
    const double rate = std::isfinite(fps) ? std::max(fps, 1.0) : 1.0;
    // Shots in order of their starts (each ending at or after it) lie inside a scene
    // only within the run of starts the scene spans: found by halving, not by a walk
    // over every shot for every scene.
    const auto byStart = [](const PerceptionShot& a, const PerceptionShot& b) { return a.startFrame < b.startFrame; };
    // The second check keeps both paths in agreement: a shot that ended before its start could
    // pass the full test below yet start beyond the scene's end, where halving would miss it. If
    // either check fails, every shot is tested for every scene.
    const bool ordered = std::is_sorted(shots.cbegin(), shots.cend(), byStart)
        && std::all_of(shots.cbegin(), shots.cend(),
                       [](const PerceptionShot& s) { return s.endFrame >= s.startFrame; });
    for (const PerceptionScene& scene : scenes) {
        auto from = shots.cbegin();
        auto to = shots.cend();
        if (ordered) {
            from = std::partition_point(shots.cbegin(), shots.cend(),
                                        [&](const PerceptionShot& s) { return s.startFrame < scene.startFrame; });
            to = std::partition_point(from, shots.cend(),
                                      [&](const PerceptionShot& s) { return s.startFrame <= scene.endFrame; });
        }
        QList<PerceptionShot> inside;
        // The test is still needed after halving, which looks at starts only. For a scene of
        // frames 0 to 100, a shot from 90 to 120 is in the run but is left out here.
        for (auto shot = from; shot != to; ++shot)
            if (shot->startFrame >= scene.startFrame && shot->endFrame <= scene.endFrame)
                inside.append(*shot);
        const qint64 length = scene.endFrame - scene.startFrame > 0 ? scene.endFrame - scene.startFrame : 1;
        const double minutes = double(length) / rate / 60.0;
        const double count = double(std::max<qsizetype>(inside.size(), 1));
        // 1500 frames at 25 fps are one minute, so 12 shots give a pacing of 12 and a cut term of
        // 12 / 30 × 0.3 = 0.12.
        const double pacing = count / std::max(minutes, 0.001);

        double motionTerm = 0, audioTerm = 0, subjectTerm = 0;
        if (!inside.isEmpty()) {
            double motion = 0, density = 0;
            QList<double> levels;
            for (const PerceptionShot& shot : inside) {
                motion += shot.motionLevel;
                density += shot.subjectDensity;
                levels.append(shot.audioRMS);
            }
            motionTerm = motion / double(inside.size()) * 0.3;
            audioTerm = std::min(SceneMoodInference::populationVariance(levels) / 25.0, 1.0) * 0.25;
            subjectTerm = density / double(inside.size()) * 0.15;
        }
        const double cutTerm = std::min(pacing / 30.0, 1.0) * 0.3;
        const double sum = ((motionTerm + cutTerm) + audioTerm) + subjectTerm;
        // Written as a negated comparison so that NaN lands on 0 too; `std::min` alone would let
        // it through.
        const double tension = !(sum > 0) ? 0.0 : std::min(sum, 1.0);

        curve.scores.append(PerceptionTensionScore{scene.id, scene.startFrame, scene.endFrame, tension, pacing,
                                                   SceneMoodInference::infer(inside)});
    }
    return curve;
}

} // namespace oryn::TensionScoring
