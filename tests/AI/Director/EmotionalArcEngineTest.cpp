/*
 * Checks how perception shots are turned into emotional readings and held against a target arc.
 * deriveEmotionalReading scores one shot on six channels. analyzeAgainstTarget does so for a whole
 * graph, groups the shots into stretches of the running time, and fills the composer's readings,
 * deviations and suggestions, which the tests then read. The tests build on one neutral shot and
 * change single fields, so that each expected number can be traced to its cause. The last test
 * covers the JSON form of readings and arcs.
 */
#include "AI/Director/EmotionalArcComposer.h"

#include "Core/Models/AI/PerceptionGraph.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

using C = EmotionalChannel;
using Composer = EmotionalArcComposer;

// The neutral shot: -30 dB lies between the limits for silence (-35) and loudness (-20), the
// brightness is mid and nobody speaks, so these terms add nothing until a test changes a field.
PerceptionShot shot(qint64 start, qint64 end)
{
    PerceptionShot s;
    s.startFrame = start;
    s.endFrame = end;
    s.confidence = 1;
    s.audioPresent = true;
    s.audioRMS = -30;
    s.luminanceBand = LuminanceBand::mid;
    s.lipSyncFlag = PerceptionLipSyncFlag::audioNoTalker;
    return s;
}

PerceptionGraph graphOf(QList<PerceptionShot> shots)
{
    PerceptionGraph graph;
    graph.shots = std::move(shots);
    return graph;
}

TEST(EmotionalArcEngine, ReadingTermsFollowTheirThresholds)
{
    // Expected values written as sums show the channel's base first and the added term second,
    // such as 0.1 + 0.3 for excitement in a short shot.
    struct Case {
        const char* what;
        std::function<void(PerceptionShot&)> change;
        qint64 length; // frames at 30 fps
        C channel;
        double expected;
    };
    // Base shot: no motion, audio at -30 dB, mid brightness, nobody speaking, at position 0.5.
    const Case cases[] = {
        {"2.5 s excites by 0.3", [](PerceptionShot&) {}, 75, C::excitement, 0.1 + 0.3},
        {"4 s excites by 0.15", [](PerceptionShot&) {}, 120, C::excitement, 0.1 + 0.15},
        {"6 s excites by nothing", [](PerceptionShot&) {}, 180, C::excitement, 0.1},
        {"exactly -20 dB is not loud", [](PerceptionShot& s) { s.audioRMS = -20; }, 180, C::excitement, 0.1},
        {"above -20 dB is loud", [](PerceptionShot& s) { s.audioRMS = -19.9; }, 180, C::excitement, 0.3},
        {"no audio is silence whatever its level",
         [](PerceptionShot& s) {
             s.audioPresent = false;
             // 0 dB would count as loud if the level were read, so this proves that missing audio
             // overrides the level.
             s.audioRMS = 0;
         },
         180, C::tension, 0.3 + 0.4},
        {"audio at exactly -35 dB is not silence", [](PerceptionShot& s) { s.audioRMS = -35; }, 180, C::tension, 0.3},
        {"audio below -35 dB is silence", [](PerceptionShot& s) { s.audioRMS = -35.5; }, 180, C::tension, 0.7},
        {"a dark shot adds tension", [](PerceptionShot& s) { s.luminanceBand = LuminanceBand::lowmid; }, 180,
         C::tension, 0.5},
        {"humor 0.3 below 2 s", [](PerceptionShot&) {}, 59, C::humor, 0.3},
        {"humor 0.05 from 2 s", [](PerceptionShot&) {}, 60, C::humor, 0.05},
        {"speaking adds humor", [](PerceptionShot& s) { s.lipSyncFlag = PerceptionLipSyncFlag::ok; }, 60, C::humor,
         0.25},
        {"warm and long moves empathy", [](PerceptionShot& s) { s.dominantWarmth = 0.3; }, 151, C::empathy, 0.2 + 0.15},
        {"uncertain detection raises curiosity", [](PerceptionShot& s) { s.confidence = 0.5; }, 60, C::curiosity, 0.25},
        {"sums are capped at 1",
         [](PerceptionShot& s) {
             // Full motion, loud sound and a length of one second together would pass 1, so the
             // result shows the cap.
             s.motionLevel = 1;
             s.audioRMS = 0;
         },
         30, C::excitement, 1},
        {"not a number reads as 0", [](PerceptionShot& s) { s.motionLevel = std::numeric_limits<double>::quiet_NaN(); },
         180, C::humor, 0},
    };
    for (const auto& c : cases) {
        // Starting at frame 500 of 1000 fixes the position at 0.5 in each row, so the length alone
        // moves the time-based terms. At 30 fps, 59 frames are just under 2 s and 60 frames are
        // exactly 2 s.
        PerceptionShot s = shot(500, 500 + c.length);
        c.change(s);
        const EmotionalReading reading = Composer::deriveEmotionalReading(s, 1000, 30);
        // A reading holds six channels even when nothing in the shot moves them.
        EXPECT_EQ(reading.channels.size(), 6) << c.what;
        // The tolerance absorbs binary rounding in sums such as 0.1 + 0.3.
        EXPECT_NEAR(reading.channels.value(c.channel), c.expected, 1e-12) << c.what;
    }
    // Late shots satisfy more; a frame rate of 0 measures durations at 1 fps.
    EXPECT_NEAR(Composer::deriveEmotionalReading(shot(800, 1000), 1000, 30).channels.value(C::satisfaction), 0.5,
                1e-12);
    // Starting at 0.6 of the running time gives less satisfaction than starting at 0.8, which
    // reaches 0.5 above.
    EXPECT_NEAR(Composer::deriveEmotionalReading(shot(600, 700), 1000, 30).channels.value(C::satisfaction), 0.35,
                1e-12);
    // At 1 fps the 2 frames last 2 s, which is no longer below the humor limit, hence 0.05. At 30
    // fps the same shot would be far shorter and give 0.3.
    EXPECT_NEAR(Composer::deriveEmotionalReading(shot(500, 502), 1000, 0).channels.value(C::humor), 0.05, 1e-12);
    EXPECT_EQ(Composer::deriveEmotionalReading(shot(450, 500), 1000, 30).id, QStringLiteral("emo_450"));
}

TEST(EmotionalArcEngine, ShotsBelongToTheStretchTheyStartIn)
{
    // Running time 1000 (the end of the shot that starts last, although the first ends at 5000).
    // The hook is frames 0-99 and the setup 100-249: a shot starting at 100 is the setup's.
    Composer composer;
    PerceptionShot loudHook = shot(0, 5000);
    // Full motion pushes the opening far enough from its target for the hook to report at least
    // one deviation.
    loudHook.motionLevel = 1;
    composer.analyzeAgainstTarget(graphOf({loudHook, shot(100, 250), shot(250, 1000), shot(1000, 1000)}), 30);
    // The zero-length shot still gets a reading, although it counts towards no stretch.
    ASSERT_EQ(composer.currentReadings().size(), 4);
    QSet<QString> segments;
    for (const auto& d : composer.deviations()) {
        segments.insert(d.segment);
        if (d.segment == QLatin1String("hook")) {
            EXPECT_EQ(d.startFrame, 0);
            // A deviation carries the bounds of its stretch, with the end exclusive, and not those
            // of the shot that caused it, which runs to 5000.
            EXPECT_EQ(d.endFrame, 100);
        }
        if (d.segment == QLatin1String("setup")) {
            EXPECT_EQ(d.startFrame, 100);
            EXPECT_EQ(d.endFrame, 250);
        }
    }
    // The zero-length shot starts at the running time and belongs to no stretch; the
    // stretches from 500 on hold no shot start and report nothing.
    EXPECT_TRUE(segments.contains(QStringLiteral("hook")));
    EXPECT_TRUE(segments.contains(QStringLiteral("setup")));
    EXPECT_FALSE(segments.contains(QStringLiteral("escalation")));
    EXPECT_FALSE(segments.contains(QStringLiteral("climax")));
    EXPECT_FALSE(segments.contains(QStringLiteral("resolution")));
}

TEST(EmotionalArcEngine, DeviationsAndSuggestionsFollowTheMissBands)
{
    QList<PerceptionShot> shots;
    // Twenty shots of 150 frames cover 3000 frames without gaps. Motion repeats every 4 shots,
    // density every 3 and speech every 2, so the stretches get different mixtures and deviate in
    // both directions.
    for (int i = 0; i < 20; ++i) {
        PerceptionShot s = shot(i * 150, i * 150 + 150);
        s.motionLevel = (i % 4) / 4.0;
        s.subjectDensity = (i % 3) / 3.0;
        s.lipSyncFlag = i % 2 ? PerceptionLipSyncFlag::ok : PerceptionLipSyncFlag::audioNoTalker;
        shots << s;
    }
    Composer composer;
    composer.analyzeAgainstTarget(graphOf(shots), 30);
    ASSERT_FALSE(composer.deviations().isEmpty());
    // The order of the arc, needed for ties: the names do not sort that way alphabetically.
    const QStringList order{"hook", "setup", "development", "escalation", "climax", "resolution"};
    int suggested = 0;
    for (qsizetype i = 0; i < composer.deviations().size(); ++i) {
        const auto& d = composer.deviations()[i];
        // A miss of 0.15 or less is not reported at all.
        EXPECT_GT(std::abs(d.deviation), 0.15);
        EXPECT_DOUBLE_EQ(d.deviation, d.actualIntensity - d.targetIntensity);
        // Severity doubles the miss and stops at 1: a miss of 0.3 gives 0.6, and anything from 0.5
        // up gives 1. The cap makes equal severities likely, so the order among ties is checked
        // too.
        EXPECT_DOUBLE_EQ(d.severity, std::min(2 * std::abs(d.deviation), 1.0));
        if (i > 0) {
            const auto& p = composer.deviations()[i - 1];
            ASSERT_GE(p.severity, d.severity);
            // Equal severities are ordered by stretch, then by channel, which keeps the list the
            // same from run to run.
            if (p.severity == d.severity) {
                const auto ps = order.indexOf(p.segment), ds = order.indexOf(d.segment);
                EXPECT_TRUE(ps < ds || (ps == ds && p.channel < d.channel));
            }
        }
        // Falling short calls for a fix sooner than overshooting: -0.22 gets a suggestion, +0.22
        // does not. Misses between 0.15 and these limits are reported without one.
        const bool wantsFix = d.deviation < -0.2 || d.deviation > 0.25;
        suggested += wantsFix ? 1 : 0;
        const auto fix = std::find_if(composer.suggestions().cbegin(), composer.suggestions().cend(),
                                      [&](const Composer::EmotionalSuggestion& s) {
                                          return s.targetSegment == d.segment && s.channel == d.channel;
                                      });
        // Checked in both directions, a missing fix and an unwanted one. It must stop the test on
        // a mismatch, because the iterator is dereferenced next.
        ASSERT_EQ(fix != composer.suggestions().cend(), wantsFix) << d.segment.toStdString();
        if (wantsFix) {
            const double amount = std::abs(d.deviation);
            // A miss above 0.4 is priority 1 in either direction. Below that, a shortfall of 0.3
            // gives 2 and an excess of 0.3 gives 3.
            EXPECT_EQ(fix->priority, amount > 0.4 ? 1 : (d.deviation < 0 ? 2 : 3));
            EXPECT_EQ(fix->startFrame, d.startFrame);
        }
    }
    // Equal counts rule out suggestions that belong to no deviation, which the search above would
    // not notice.
    EXPECT_EQ(composer.suggestions().size(), suggested);
    for (qsizetype i = 1; i < composer.suggestions().size(); ++i)
        EXPECT_LE(composer.suggestions()[i - 1].priority, composer.suggestions()[i].priority);
}

TEST(EmotionalArcEngine, FixTextsCarryTheTruncatedPercentage)
{
    // A still, quiet, long opening: excitement far below the hook's 0.6.
    PerceptionShot still = shot(0, 600);
    // At 20 s and -50 dB the shot earns neither the short-length nor the loudness term, so
    // excitement stays at its base of 0.1.
    still.audioRMS = -50;
    Composer composer;
    // The running time is 6000 and the hook is its first tenth, frames 0-599. The second shot
    // starts at 600, so the hook is judged by the still shot alone.
    composer.analyzeAgainstTarget(graphOf({still, shot(600, 6000)}), 30);
    const auto fix = std::find_if(composer.suggestions().cbegin(), composer.suggestions().cend(), [](const auto& s) {
        return s.targetSegment == QLatin1String("hook") && s.channel == C::excitement;
    });
    ASSERT_NE(fix, composer.suggestions().cend());
    // Excitement 0.1 against 0.6: 50 % short, urgent.
    EXPECT_EQ(fix->description, QStringLiteral("Increase cut frequency and add motion — energy is 50% below target"));
    EXPECT_EQ(fix->action, Composer::SuggestionAction::addCut);
    // The miss of 0.5 is above the 0.4 limit for the most urgent priority.
    EXPECT_EQ(fix->priority, 1);
    EXPECT_EQ(rawValue(fix->action), QStringLiteral("Add Cut"));
}

TEST(EmotionalArcEngine, AGraphWithoutShotsChangesNothing)
{
    Composer composer;
    composer.analyzeAgainstTarget(graphOf({shot(0, 300), shot(300, 3000)}), 30);
    // Plain auto makes copies, so the later comparison is against the state before the second call
    // and not against the composer's own lists.
    const auto readings = composer.currentReadings();
    const auto deviations = composer.deviations();
    // Attached after the first analysis, so a count of 0 speaks for the empty graph alone.
    QSignalSpy spy(&composer, &Composer::currentReadingsChanged);
    composer.analyzeAgainstTarget(PerceptionGraph{}, 30);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(composer.currentReadings(), readings);
    EXPECT_EQ(composer.deviations(), deviations);
}

TEST(EmotionalArcEngine, ShotsStartingTogetherGiveTwoReadingsInGraphOrder)
{
    Composer composer;
    // Readings are sorted by start frame, and shots with equal starts keep their graph order: the
    // one ending at 900 stays ahead of the one ending at 500, while the shot at 0 moves to the
    // front.
    composer.analyzeAgainstTarget(graphOf({shot(450, 900), shot(450, 500), shot(0, 450)}), 30);
    ASSERT_EQ(composer.currentReadings().size(), 3);
    EXPECT_EQ(composer.currentReadings()[1].id, QStringLiteral("emo_450"));
    // The id is made from the start frame alone, so it is not unique and cannot serve as a key for
    // readings.
    EXPECT_EQ(composer.currentReadings()[2].id, QStringLiteral("emo_450"));
    EXPECT_EQ(composer.currentReadings()[1].endFrame, 900);
}

TEST(EmotionalArcEngine, ChannelMapsAreWrittenAsAlternatingArrays)
{
    const EmotionalReading reading = Composer::deriveEmotionalReading(shot(0, 90), 1000, 30);
    const Json j = toJson(reading);
    EXPECT_EQ(j.size(), 4u);
    ASSERT_TRUE(j.at("channels").is_array());
    // Six channels, each written as its name followed by its level, make 12 entries, not a JSON
    // object with six keys.
    EXPECT_EQ(j.at("channels").size(), 12u);
    EXPECT_EQ(j.at("channels")[0], "curiosity");
    EXPECT_TRUE(j.at("channels")[1].is_number());
    EmotionalReading back;
    ASSERT_TRUE(fromJson(j, back));
    EXPECT_EQ(back, reading);

    const EmotionalArcTarget arc = EmotionalArcTarget::standardNarrative();
    EmotionalArcTarget arcBack;
    ASSERT_TRUE(fromJson(toJson(arc), arcBack));
    EXPECT_EQ(arcBack, arc);
    EXPECT_EQ(toJson(arc).at("segments")[0].at("id"), "hook");

    // The refused forms are a name without a level, an unknown channel, a pair in the wrong order,
    // and an object in place of the array.
    const Json bad[] = {
        Json::parse(R"(["curiosity"])"),
        Json::parse(R"(["boredom", 0.5])"),
        Json::parse(R"([0.5, "curiosity"])"),
        Json::parse(R"({"curiosity": 0.5})"),
    };
    for (const auto& b : bad) {
        // Filled beforehand to show that a failed read leaves the target as it was, with no
        // half-read levels.
        EmotionalChannelLevels levels{{C::humor, 1}};
        EXPECT_FALSE(fromJson(b, levels)) << b.dump();
        EXPECT_EQ(levels.value(C::humor), 1);
    }
}

} // namespace
} // namespace oryn
