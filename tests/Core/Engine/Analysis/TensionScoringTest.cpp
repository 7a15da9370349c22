/*
 * Checks the mood inferred from a group of shots and the tension score computed for each scene.
 * The curve builder picks the shots that lie wholly inside a scene, derives a pacing from their
 * number and the scene's length, and adds weighted terms for motion, pacing, variation in sound
 * level and subject density. The last test compares a curve over several scenes with curves built
 * for one scene at a time, so that finding the shots cannot change a score.
 */
#include "Core/Engine/Analysis/TensionScoring.h"
#include "Core/Engine/Analysis/SceneMoodInference.h"
#include "Core/Models/AI/PerceptionScene.h"
#include "Core/Models/AI/PerceptionShot.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace oryn {
namespace {

// The defaults, no motion and a level of -60, let a test name just the values it depends on.
PerceptionShot shot(qint64 start, qint64 end, double motion = 0, double level = -60,
                    LuminanceBand band = LuminanceBand::mid, double warmth = 0, double density = 0)
{
    PerceptionShot s;
    s.startFrame = start;
    s.endFrame = end;
    s.motionLevel = motion;
    s.audioRMS = level;
    s.luminanceBand = band;
    s.dominantWarmth = warmth;
    s.subjectDensity = density;
    return s;
}

PerceptionScene scene(qint64 start, qint64 end, const QString& id = QStringLiteral("scene_0"))
{
    return PerceptionScene{id, start, end, {}, std::nullopt};
}

TEST(SceneMood, TheFirstRuleThatHoldsNamesTheMood)
{
    using B = LuminanceBand;
    // Builds a group by counts of dark, bright and mid shots. Levels alternate below and above the
    // given one by the spread: five shots at -30 with spread 5 get -35, -25, -35, -25, -35, a
    // variance of 24. A spread of 0 gives a variance of 0.
    auto group = [](int dark, int bright, int other, double motion, double level, double warmth = 0,
                    double spread = 0) {
        QList<PerceptionShot> shots;
        int i = 0;
        auto add = [&](B band, int count) {
            for (int k = 0; k < count; ++k, ++i)
                shots.append(shot(0, 30, motion, level + ((i % 2) ? spread : -spread), band, warmth));
        };
        add(B::dark, dark);
        add(B::bright, bright);
        add(B::mid, other);
        return shots;
    };
    struct Case {
        const char* name;
        QList<PerceptionShot> shots;
        // The first three full groups differ only in level, so the level alone separates tense
        // from neutral. The melancholic and calm groups share motion, level and spread and differ
        // just in band and warmth.
        SceneMood expected;
    } cases[] = {
        {"empty", {}, SceneMood::neutral},
        {"fast, dark, loud", group(3, 0, 2, 0.6, -20), SceneMood::tense},
        {"fast, dark, quiet", group(3, 0, 2, 0.6, -35), SceneMood::neutral},
        {"level exactly -30 is neither tense nor calm", group(3, 0, 2, 0.6, -30), SceneMood::neutral},
        {"lively, bright, varied sound", group(0, 3, 2, 0.5, -30, 0, 5), SceneMood::energetic},
        {"slow, cool, dark", group(3, 0, 2, 0.1, -40, -0.3), SceneMood::melancholic},
        {"quiet, even, slow", group(1, 1, 3, 0.1, -40), SceneMood::calm},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SceneMoodInference::infer(c.shots), c.expected);
    }
    // The sum is divided by the number of values, not by one less: for 1 and 3 the mean is 2 and
    // the variance (1 + 1) / 2 = 1. A single value therefore gives 0 and no division by zero.
    EXPECT_DOUBLE_EQ(SceneMoodInference::populationVariance({1, 3}), 1.0);
    EXPECT_DOUBLE_EQ(SceneMoodInference::populationVariance({7}), 0.0);
}

TEST(TensionScoring, ScoresEachSceneFromTheShotsInsideIt)
{
    // No scenes give an empty curve, even when there are shots.
    EXPECT_TRUE(TensionScoring::buildCurve({}, {shot(0, 10)}, 30).scores.isEmpty());

    // A 10-second scene at 30 fps with five shots: pacing 30, cut term 0.3.
    QList<PerceptionShot> five;
    for (int i = 0; i < 5; ++i)
        five.append(shot(i * 60, i * 60 + 60, 0.5, i % 2 ? -10 : -20, LuminanceBand::mid, 0, 0.2));
    // Five shots in 10 s are 30 a minute, which earns the full cut term of 0.3. The levels -20,
    // -10, -20, -10, -20 have mean -16 and variance (3 × 16 + 2 × 36) / 5 = 24. Together the terms
    // make 0.15 + 0.3 + 0.24 + 0.03 = 0.72.
    const PerceptionTensionCurve curve = TensionScoring::buildCurve({scene(0, 300)}, five, 30);
    ASSERT_EQ(curve.scores.size(), 1);
    const PerceptionTensionScore& score = curve.scores[0];
    EXPECT_DOUBLE_EQ(score.pacing, 30.0);
    // motion 0.5 × 0.3 + 0.3 + min(variance 24 / 25, 1) × 0.25 + 0.2 × 0.15
    EXPECT_NEAR(score.tension, 0.15 + 0.3 + 24.0 / 25.0 * 0.25 + 0.03, 1e-9);
    EXPECT_EQ(score.id, QStringLiteral("scene_0"));

    struct Case {
        const char* name;
        PerceptionScene scene;
        QList<PerceptionShot> shots;
        double fps;
        double pacing;
        // Without shots the scene counts as one: 1800 frames at 30 fps are a minute, so pacing is
        // 1 and tension 0.01. A single frame would come to 1800 a minute, but pacing is held at
        // 1000 and the cut term at 0.3. The straddling shot ends at 1900, past the scene, so its
        // motion adds nothing. In the last case 0.9 + 0.3 + 0.15 = 1.35 is cut to 1; motion of 3.0
        // is not first reduced to 1, or the sum would be 0.75.
        double tension;
    } cases[] = {
        {"no shots: one shot per scene length, cut term alone", scene(0, 1800), {}, 30, 1.0, 1.0 / 30 * 0.3},
        {"an empty scene counts as one frame", scene(50, 50), {}, 30, 1000.0, 0.3},
        {"a rate below 1 is 1", scene(0, 60), {}, 0.25, 1.0, 1.0 / 30 * 0.3},
        {"one shot has no level variance", scene(0, 1800), {shot(0, 1800, 0, -10)}, 30, 1.0, 0.01},
        {"a straddling shot counts for no scene", scene(0, 1800), {shot(1700, 1900, 1.0)}, 30, 1.0, 0.01},
        {"everything at once is capped at 1",
         scene(0, 30),
         {shot(0, 30, 3.0, -10, LuminanceBand::mid, 0, 1)},
         30,
         60.0,
         1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PerceptionTensionCurve one = TensionScoring::buildCurve({c.scene}, c.shots, c.fps);
        ASSERT_EQ(one.scores.size(), 1);
        EXPECT_NEAR(one.scores[0].pacing, c.pacing, 1e-9);
        EXPECT_NEAR(one.scores[0].tension, c.tension, 1e-9);
    }
    EXPECT_EQ(TensionScoring::buildCurve({scene(0, 100)}, {}, 30).scores[0].mood, SceneMood::neutral);
}

// Each scene is scored on the shots that lie wholly inside it, in their order,
// whether the shots come in order of their starts (found by halving) or not.
TEST(TensionCurve, EachSceneIsScoredOnTheShotsInsideItInOrderOrNot)
{
    // Scene b is empty and d overlaps a and c, so one shot can count for several scenes.
    const QList<PerceptionScene> scenes{scene(0, 60, QStringLiteral("a")), scene(60, 60, QStringLiteral("b")),
                                        scene(60, 150, QStringLiteral("c")), scene(40, 200, QStringLiteral("d"))};
    // Starts never decrease here, though ends do. The shot 55–65 crosses the border at 60 and
    // belongs to d alone, while the empty shot at 60 lies inside all four scenes.
    const QList<PerceptionShot> ordered{shot(0, 0, 0.1, -20),   shot(0, 30, 0.4, -12),    shot(30, 60, 0.9, -30),
                                        shot(55, 65, 0.7, -9),  shot(60, 60, 0.2, -40),   shot(60, 90, 0.5, -15),
                                        shot(60, 95, 0.6, -25), shot(100, 150, 0.3, -18), shot(150, 160, 1.0, -5),
                                        shot(150, 150, 0.8, -7)};
    QList<PerceptionShot> shuffled = ordered;
    std::reverse(shuffled.begin(), shuffled.end());
    // The first shot ends before it starts. Its start of 70 and end of 50 still meet both
    // conditions for scene b, from 60 to 60, so it counts there.
    const QList<PerceptionShot> backwards{shot(70, 50, 0.5, -10), shot(10, 20, 0.2, -30)};
    for (const QList<PerceptionShot>& shots : {ordered, shuffled, backwards}) {
        const PerceptionTensionCurve curve = TensionScoring::buildCurve(scenes, shots, 30);
        ASSERT_EQ(curve.scores.size(), scenes.size());
        for (qsizetype i = 0; i < scenes.size(); ++i) {
            // The expected shots are gathered by a plain scan in list order. Scores are compared
            // exactly, and sums of doubles can depend on their order, so the builder has to take
            // the shots in the same order.
            QList<PerceptionShot> inside;
            for (const PerceptionShot& s : shots)
                if (s.startFrame >= scenes[i].startFrame && s.endFrame <= scenes[i].endFrame)
                    inside.append(s);
            EXPECT_EQ(curve.scores[i], TensionScoring::buildCurve({scenes[i]}, inside, 30).scores.first())
                << scenes[i].id.toStdString();
        }
    }
}

} // namespace
} // namespace oryn
