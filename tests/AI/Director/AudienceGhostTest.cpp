/*
 * Feeds hand-built shot lists to the engine and checks its three results against each other:
 * attention samples for each persona, drop-offs and the retention curve. One call to
 * computeGhostCursors takes a graph and a frame rate and replaces the results, in steps of one
 * second or, for rates below one, of one frame. A drop-off must match the persona's first sample
 * at or below 0.15, and a curve point the share of personas still watching. Results stay in the
 * engine between calls, so a graph without shots or a refused one leaves the earlier ones in
 * place.
 */
#include "AI/Director/AudienceGhostCursorEngine.h"

#include "Core/CreatorStyle/ChannelStyleProfile.h"
#include "Core/Models/AI/PerceptionGraph.h"

#include <QSet>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace oryn {
namespace {

using Engine = AudienceGhostCursorEngine;

// The defaults describe a dull shot: little subject, little motion, no audio. Tests that need
// attention to hold up pass high values instead, such as 0.9, 1.0, true and -10.
PerceptionShot shot(qint64 start, qint64 end, double density = 0.1, double motion = 0.05, bool audio = false,
                    double rms = -60)
{
    PerceptionShot s;
    s.startFrame = start;
    s.endFrame = end;
    s.subjectDensity = density;
    s.motionLevel = motion;
    s.audioPresent = audio;
    s.audioRMS = rms;
    return s;
}

PerceptionGraph graphOf(QList<PerceptionShot> shots)
{
    PerceptionGraph graph;
    graph.shots = std::move(shots);
    return graph;
}

QList<qint64> frames(const QList<Engine::GhostFrameState>& samples)
{
    QList<qint64> out;
    for (const auto& s : samples)
        out << s.frame;
    return out;
}

TEST(AudienceGhost, OneSecondSamplesOverTenSecondsAtThirtyFrames)
{
    Engine engine;
    engine.computeGhostCursors(graphOf({shot(0, 300)}), 30);
    ASSERT_EQ(engine.ghostStates().size(), 5);
    // At 30 fps, 300 frames give ten samples. The shot's end is exclusive, so there is none at
    // frame 300.
    const QList<qint64> expected{0, 30, 60, 90, 120, 150, 180, 210, 240, 270};
    for (const auto& persona : GhostPersona::builtInPersonas())
        EXPECT_EQ(frames(engine.ghostStates().value(persona.id)), expected) << persona.id.toStdString();
    ASSERT_EQ(engine.retentionCurve().size(), 10);
    EXPECT_EQ(engine.retentionCurve().constLast().frame, 270);
    EXPECT_TRUE(engine.lastError().isEmpty());
}

TEST(AudienceGhost, APartialLastSecondHasSamplesButNoCurvePoint)
{
    Engine engine;
    engine.computeGhostCursors(graphOf({shot(0, 95)}), 30);
    // Frame 90 is below 95 and is sampled, which makes four samples. The curve counts whole
    // seconds only, and 95 / 30 leaves three.
    EXPECT_EQ(frames(engine.ghostStates().value(QStringLiteral("deep_diver"))), (QList<qint64>{0, 30, 60, 90}));
    EXPECT_EQ(engine.retentionCurve().size(), 3);
}

TEST(AudienceGhost, AFrameRateBelowOneSamplesEveryFrame)
{
    // NaN needs its own case because a plain "less than one" test is false for it. All four rates
    // must fall back to a step of one frame, so 12 frames give 12 samples and 12 curve points.
    for (double fps : {0.0, 0.5, -30.0, std::numeric_limits<double>::quiet_NaN()}) {
        Engine engine;
        engine.computeGhostCursors(graphOf({shot(0, 12)}), fps);
        const auto samples = engine.ghostStates().value(QStringLiteral("speed_watcher"));
        ASSERT_EQ(samples.size(), 12) << fps;
        for (qsizetype i = 0; i < samples.size(); ++i)
            EXPECT_EQ(samples[i].frame, i);
        EXPECT_EQ(engine.retentionCurve().size(), 12);
    }
}

TEST(AudienceGhost, MatchesTheWorkedOpeningSampleOfTheSpeedWatcher)
{
    // A 20-second dull shot: pacing -0.054, visual 0.009625, audio -0.015,
    // presence -0.02, weak hook -0.45125.
    Engine engine;
    engine.computeGhostCursors(graphOf({shot(0, 600)}), 30);
    const auto samples = engine.ghostStates().value(QStringLiteral("speed_watcher"));
    ASSERT_FALSE(samples.isEmpty());
    // The parts listed above add up to -0.530625, yet attention falls from 1 by only 0.00650625,
    // so they are not applied at full size. The tolerance leaves room for rounding alone; a small
    // change to a weight fails here.
    EXPECT_NEAR(samples.first().attention, 0.99349375, 1e-12);
    EXPECT_TRUE(samples.first().isWatching);
}

TEST(AudienceGhost, SamplesBeforeTheFirstShotKeepFullAttention)
{
    Engine engine;
    engine.computeGhostCursors(graphOf({shot(90, 300)}), 30);
    for (const auto& persona : GhostPersona::builtInPersonas()) {
        const auto samples = engine.ghostStates().value(persona.id);
        // The length counts from frame 0, not from the first shot: 300 frames make ten samples
        // although the shot starts at 90.
        ASSERT_EQ(samples.size(), 10);
        // Samples 0, 1 and 2 lie at frames 0, 30 and 60, before any shot, and must be exactly 1.
        // Sample 3 is frame 90, the first one that a shot can lower.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(samples[i].attention, 1.0);
            EXPECT_TRUE(samples[i].isWatching);
        }
        EXPECT_LT(samples[3].attention, 1.0) << persona.id.toStdString();
    }
}

TEST(AudienceGhost, TheShotThatStartsLastSetsTheLengthAndCoversTheSamplesAfterIt)
{
    const auto run = [](const PerceptionShot& second) {
        Engine engine;
        engine.computeGhostCursors(graphOf({shot(0, 600), second}), 30);
        return engine.ghostStates().value(QStringLiteral("visual_seeker"));
    };
    // The second shot lies inside the first, which runs to frame 600. Since it starts last, its
    // end at 200 sets the length, and the samples stop at 180.
    const auto dull = run(shot(100, 200, 0.1, 0.05));
    const auto lively = run(shot(100, 200, 0.9, 1.0, true, -10));
    EXPECT_EQ(frames(dull), (QList<qint64>{0, 30, 60, 90, 120, 150, 180}));
    // Frames 0 to 90 precede the second shot, so its content must not affect them. From index 4,
    // frame 120, it decides the attention even though the first shot still covers those frames.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dull[i].attention, lively[i].attention) << dull[i].frame;
    for (int i = 4; i < dull.size(); ++i)
        EXPECT_GT(lively[i].attention, dull[i].attention) << dull[i].frame;
}

TEST(AudienceGhost, EachGhostDropsOnceAtItsFirstFallInFrameOrder)
{
    // Ten dull minutes: the impatient ghosts give up, the patient ones stay.
    Engine engine;
    // 30 * 600 is 18000 frames, the total used for the percentage below.
    engine.computeGhostCursors(graphOf({shot(0, 30 * 600)}), 30);
    const auto& drops = engine.dropOffPredictions();
    ASSERT_FALSE(drops.isEmpty());
    QSet<QString> seen;
    // Starts at -1 so that a drop at frame 0 would pass. The check allows equal frames, since two
    // ghosts may give up at the same sample.
    qint64 previous = -1;
    for (const auto& drop : drops) {
        EXPECT_FALSE(seen.contains(drop.persona.id)) << "two drops for one ghost";
        seen.insert(drop.persona.id);
        EXPECT_GE(drop.predictedDropFrame, previous);
        previous = drop.predictedDropFrame;

        const auto samples = engine.ghostStates().value(drop.persona.id);
        // Finds the drop again from the samples, independently of the engine's own prediction. The
        // first value at or below 0.15 must be at the predicted frame and no longer watching.
        const auto first = std::find_if(samples.cbegin(), samples.cend(),
                                        [](const Engine::GhostFrameState& s) { return s.attention <= 0.15; });
        ASSERT_NE(first, samples.cend());
        EXPECT_EQ(first->frame, drop.predictedDropFrame);
        EXPECT_FALSE(first->isWatching);
        // Minutes are not padded but seconds are: a drop at frame 2700 is 90 seconds, written
        // "1:30", and 15 percent of the video.
        const qint64 seconds = drop.predictedDropFrame / 30;
        EXPECT_EQ(drop.dropTimecode, QString::asprintf("%lld:%02lld", seconds / 60, seconds % 60));
        EXPECT_DOUBLE_EQ(drop.percentageOfVideo, drop.predictedDropFrame / 18000.0 * 100);
        EXPECT_FALSE(drop.id.isNull());
    }
    // Fatal, because the lookup below is dereferenced without a check of its own.
    ASSERT_TRUE(seen.contains(QStringLiteral("speed_watcher")));
    EXPECT_FALSE(seen.contains(QStringLiteral("deep_diver")));
    const auto speed = std::find_if(drops.cbegin(), drops.cend(), [](const Engine::GhostDropOff& d) {
        return d.persona.id == QLatin1String("speed_watcher");
    });
    EXPECT_EQ(speed->reason, QStringLiteral("Pacing too slow — long shot without cuts"));
    EXPECT_EQ(speed->persona, GhostPersona::builtInPersonas().first());
    // A loop rather than a lookup, as this persona is not required to drop. The reason depends on
    // the time: before 30 seconds the hook is blamed, while a drop at frame 900 or later gets the
    // decision-point text.
    for (const auto& drop : drops) {
        if (drop.persona.id != QLatin1String("casual_browser"))
            continue;
        EXPECT_EQ(drop.reason,
                  drop.predictedDropFrame / 30.0 < 30
                      ? QStringLiteral("Hook didn't convince — decided not to commit")
                      : QStringLiteral("Reached decision point — content didn't sustain interest"));
    }
}

TEST(AudienceGhost, RetentionIsTheShareOfGhostsWatchingInFifths)
{
    Engine engine;
    // Ten dull minutes followed by five lively ones: 600 + 300 seconds give 900 curve points.
    engine.computeGhostCursors(graphOf({shot(0, 30 * 600), shot(30 * 600, 30 * 900, 0.8, 0.9, true, -12)}), 30);
    ASSERT_EQ(engine.retentionCurve().size(), 900);
    bool fell = false;
    for (const auto& point : engine.retentionCurve()) {
        // With five personas, each point must be a multiple of 0.2; three watching give 0.6, which
        // is 3 fifths.
        const double fifths = point.retainedPct * 5;
        EXPECT_NEAR(fifths, std::round(fifths), 1e-12) << point.frame;
        int watching = 0;
        // Samples are one second apart, so frame / 30 is the index of the sample that belongs to
        // this curve point.
        for (const auto& persona : GhostPersona::builtInPersonas())
            watching += engine.ghostStates().value(persona.id).at(point.frame / 30).isWatching ? 1 : 0;
        EXPECT_EQ(point.retainedPct, watching / 5.0) << point.frame;
        fell = fell || point.retainedPct < 1;
    }
    // Without at least one fall, a curve that stayed at 1 throughout would satisfy the loop and
    // prove little.
    EXPECT_TRUE(fell);
}

TEST(AudienceGhost, TheStyleProfileChangesNothing)
{
    const auto graph = graphOf({shot(0, 900, 0.6, 0.3, true, -20), shot(900, 5000)});
    Engine without;
    without.computeGhostCursors(graph, 25, std::nullopt);
    Engine with;
    ChannelStyleProfile style;
    style.avgCutLengthSecs = 1.5;
    style.pacingMultiplier = 3;
    // Same graph and rate as the first engine, so the profile is the only difference between the
    // runs.
    with.computeGhostCursors(graph, 25, style);
    EXPECT_EQ(with.ghostStates(), without.ghostStates());
    EXPECT_EQ(with.retentionCurve(), without.retentionCurve());
    // Fatal, because the loop indexes both lists. Drops are then compared by frame and reason,
    // leaving their id out.
    ASSERT_EQ(with.dropOffPredictions().size(), without.dropOffPredictions().size());
    for (qsizetype i = 0; i < with.dropOffPredictions().size(); ++i) {
        EXPECT_EQ(with.dropOffPredictions()[i].predictedDropFrame, without.dropOffPredictions()[i].predictedDropFrame);
        EXPECT_EQ(with.dropOffPredictions()[i].reason, without.dropOffPredictions()[i].reason);
    }
}

TEST(AudienceGhost, AGraphWithoutShotsKeepsTheEarlierResults)
{
    Engine engine;
    engine.computeGhostCursors(graphOf({shot(0, 30 * 600)}), 30);
    // These are copies, so they still hold the first run's results whatever the second call does
    // to the engine.
    const auto states = engine.ghostStates();
    const auto drops = engine.dropOffPredictions();
    const auto curve = engine.retentionCurve();
    // Attached after the first run, so it counts only signals from the call with the empty graph.
    QSignalSpy spy(&engine, &Engine::ghostStatesChanged);
    engine.computeGhostCursors(PerceptionGraph{}, 30);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(engine.ghostStates(), states);
    EXPECT_EQ(engine.dropOffPredictions(), drops);
    EXPECT_EQ(engine.retentionCurve(), curve);
    EXPECT_TRUE(engine.currentFrameGhosts().isEmpty());
}

TEST(AudienceGhost, ARunNotifiesEachResultOnceInOrder)
{
    Engine engine;
    QStringList order;
    QObject::connect(&engine, &Engine::ghostStatesChanged, [&] { order << "ghostStates"; });
    QObject::connect(&engine, &Engine::dropOffPredictionsChanged, [&] { order << "dropOffPredictions"; });
    QObject::connect(&engine, &Engine::retentionCurveChanged, [&] { order << "retentionCurve"; });
    engine.computeGhostCursors(graphOf({shot(0, 300)}), 30);
    // Comparing the whole list catches a missing, repeated or misplaced notification.
    EXPECT_EQ(order, (QStringList{"ghostStates", "dropOffPredictions", "retentionCurve"}));
    EXPECT_TRUE(engine.property("isEnabled").toBool());
    // Reads through the meta-object system. value() gives an empty list when the type does not
    // convert, which would differ from the ten points computed here.
    EXPECT_EQ(engine.property("retentionCurve").value<QList<Engine::RetentionPoint>>(), engine.retentionCurve());
}

TEST(AudienceGhost, HostileGraphsGiveFiniteResults)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QList<PerceptionShot> many;
    // 100,000 shots of three frames make 300,000 frames, or 10,000 seconds at 30 fps, with density
    // cycling from 0.0 to 0.9.
    for (int i = 0; i < 100'000; ++i)
        many << shot(i * 3, i * 3 + 3, (i % 10) / 10.0, 0.5);
    // The cases are: measurements that are all NaN; shots out of order, some ending before they
    // start or lying at negative frames; a cut entirely before frame 0; and a very long list.
    const QList<PerceptionGraph> graphs{
        graphOf({shot(0, 900, nan, nan, true, nan)}),
        graphOf({shot(600, 30), shot(-300, -30), shot(0, 400)}),
        graphOf({shot(-900, -30)}),
        graphOf(many),
    };
    for (const auto& graph : graphs) {
        Engine engine;
        engine.computeGhostCursors(graph, 30);
        EXPECT_TRUE(engine.lastError().isEmpty());
        // The loops accept empty results. The rule is that any attention value present is finite
        // and within 0 to 1.
        for (const auto& samples : engine.ghostStates())
            for (const auto& s : samples)
                ASSERT_TRUE(std::isfinite(s.attention) && s.attention >= 0 && s.attention <= 1);
        for (const auto& point : engine.retentionCurve())
            ASSERT_TRUE(std::isfinite(point.retainedPct));
        for (const auto& drop : engine.dropOffPredictions())
            ASSERT_TRUE(std::isfinite(drop.percentageOfVideo));
    }
}

TEST(AudienceGhost, ACutTooLongToSimulateIsRefusedAndKeepsTheEarlierResults)
{
    Engine engine;
    engine.computeGhostCursors(graphOf({shot(0, 300)}), 30);
    const auto curve = engine.retentionCurve();
    // A rate of 0 means one sample per frame, so this length would ask for about 9.2e18 samples.
    // The engine must refuse with an error before it touches the stored results.
    engine.computeGhostCursors(graphOf({shot(0, std::numeric_limits<qint64>::max())}), 0);
    EXPECT_FALSE(engine.lastError().isEmpty());
    EXPECT_EQ(engine.retentionCurve(), curve);
    // A later successful run must clear the error, or callers would keep seeing the old refusal.
    engine.computeGhostCursors(graphOf({shot(0, 300)}), 30);
    EXPECT_TRUE(engine.lastError().isEmpty());
}

TEST(AudienceGhost, PersonasAreWrittenWithTheirFieldNamesAndReadBack)
{
    const GhostPersona& fan = GhostPersona::builtInPersonas().last();
    const Json j = toJson(fan);
    for (const char* key :
         {"id", "name", "icon", "color", "retentionBias", "pacingSensitivity", "visualSensitivity", "hookDependency"})
        EXPECT_TRUE(j.contains(key)) << key;
    // The loop above proves that the eight keys exist; the size proves that nothing else is
    // written.
    EXPECT_EQ(j.size(), 8u);
    GhostPersona back;
    ASSERT_TRUE(fromJson(j, back));
    EXPECT_EQ(back, fan);
    // Equal personas must hash alike, or lookups in a QHash or QSet would miss them.
    EXPECT_EQ(qHash(back), qHash(fan));

    Json missing = j;
    missing.erase("hookDependency");
    // A failed read must leave its target as it was. A reader that wrote straight into it would
    // leave a half-filled persona here, since the other seven fields are present.
    GhostPersona untouched;
    EXPECT_FALSE(fromJson(missing, untouched));
    EXPECT_EQ(untouched, GhostPersona{});
}

} // namespace
} // namespace oryn
