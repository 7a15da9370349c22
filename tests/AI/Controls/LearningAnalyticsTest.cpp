// The learning analytics' cards as pure functions: the worked examples, the
// edge cases and the mended faults.

#include "AI/Controls/AIQualityScoreCard.h"
#include "AI/Controls/AudienceRetention.h"
#include "AI/Controls/ChannelGrowthAdvisor.h"
#include "AI/Controls/CreatorAlignmentRowModel.h"
#include "AI/Controls/CreatorEvolutionModel.h"
#include "AI/Controls/EngagementCurve.h"
#include "AI/Controls/LearningAnalyticsModel.h"
#include "AI/Controls/NarrativeArc.h"
#include "AI/Controls/StyleMatchTrend.h"
#include "AI/Controls/ThresholdDriftRow.h"
#include "AI/Controls/TimelineMeasures.h"
#include "AI/Controls/WeeklyStyleTrendModel.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Style/ZODColor.h"
#include "Creator/CreatorCoachingPlanModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;
using namespace test;
using Risk = RetentionZone::RiskLevel;

/// The six video clips of the worked example at 30 fps (T = 70 s).
ClipList sixClips(bool withTitle = false)
{
    // At 30 fps the cuts fall at 0, 5, 15, 25, 40 and 60 s, and the last clip ends at frame 2100,
    // which is 70 s. Many expected values below hang on these numbers, so changing one clip moves
    // several tests.
    QList<Clip> clips{clip(u"1"_s, 0, 150),   clip(u"2"_s, 150, 300),  clip(u"3"_s, 450, 300),
                      clip(u"4"_s, 750, 450), clip(u"5"_s, 1200, 600), clip(u"6"_s, 1800, 300)};
    // The clip from 15 to 25 s is the only B-roll in the cut.
    clips[2].editDetails().semanticRole = u"broll"_s;
    if (withTitle)
        clips.append(clip(u"t"_s, 1950, 150, NLEClipType::title));
    return clips;
}

// Each event gets the same time stamp, so in these tests only the position in the list can tell
// older events from newer ones.
AILearningEvent event(AILearningEventType type, const QString& id = QString())
{
    AILearningEvent e;
    e.id = id;
    e.eventType = type;
    e.createdAtISO8601 = u"2024-05-01T10:20:30Z"_s;
    return e;
}

// A test that passes {} for the date gets a snapshot without one; the measures that count entries
// and not days work on those too.
StyleMatchSnapshot snapshot(double score, const QString& date = u"2026-12-01T10:00:00+01:00"_s,
                            const QString& creator = QString(), double cpm = 10, double loudness = -14)
{
    return {date, u"vlog"_s, score, creator, cpm, loudness};
}

// The name is the id plus " Style", so that tests can see the ending being dropped. Cut length and
// B-roll frequency are the same for each profile unless a test changes them.
ChannelStyleProfile profile(const QString& id, double pacing, double loudness, double warmth)
{
    ChannelStyleProfile p;
    p.id = id;
    p.channelName = id + u" Style"_s;
    p.pacingMultiplier = pacing;
    p.loudnessTargetDB = loudness;
    p.colorWarmth = warmth;
    p.avgCutLengthSecs = 2;
    p.bRollFrequency = 12;
    return p;
}

TEST(LearningAnalytics, TheNarrativeArcOfTheWorkedExample)
{
    // The last argument is the target in cuts per minute.
    const auto phases = NarrativeArc::computePhases(sixClips(), 30, 12);
    ASSERT_EQ(phases.size(), 4);
    EXPECT_DOUBLE_EQ(phases[0].score, 1);
    // The tolerance is there because the expected values of the two middle phases are written
    // rounded.
    EXPECT_NEAR(phases[1].score, 0.8333, 1e-3);
    EXPECT_NEAR(phases[2].score, 0.694, 1e-3);
    EXPECT_DOUBLE_EQ(phases[3].score, 0.2);
    // About 0.694 prints as 69%, and it takes the warning colour without earning a tip; only the
    // last phase, at 0.2, has one here.
    EXPECT_EQ(percentText(phases[2].score), u"69%"_s);
    EXPECT_EQ(phases[0].color, ZODColor::accent());
    EXPECT_EQ(phases[2].color, ZODColor::warning());
    EXPECT_EQ(phases[3].color, ZODColor::destructive());
    EXPECT_FALSE(phases[2].coachTip);
    // The result is an index into the phases and not a phase, so it is only usable together with
    // the list it came from.
    const qsizetype weakest = NarrativeArc::weakestPhase(phases);
    EXPECT_EQ(weakest, 3);
    EXPECT_EQ(*phases[weakest].coachTip, u"Missing resolution: slow down in the last 10s and add a title card CTA."_s);

    const auto titled = NarrativeArc::computePhases(sixClips(true), 30, 12);
    // The outro title lifts the last phase from 0.2 to 0.65. That is enough to silence the tip, so
    // the weakest phase has nothing to say.
    EXPECT_DOUBLE_EQ(titled[3].score, 0.65);
    EXPECT_FALSE(titled[NarrativeArc::weakestPhase(titled)].coachTip);
}

TEST(LearningAnalytics, TheNarrativeArcFallsBackToPlaceholders)
{
    // Three ways to have no measurable cut: no clips, no video among the clips, and a video clip
    // of length 0, which would otherwise be a divisor.
    const ClipList cases[] = {
        ClipList{},
        ClipList{clip(u"a"_s, 0, 90, NLEClipType::audio), clip(u"t"_s, 0, 30, NLEClipType::title)},
        ClipList{clip(u"z"_s, 0, 0)},
    };
    for (const ClipList& clips : cases) {
        const auto phases = NarrativeArc::computePhases(clips, 30, 12);
        // The placeholders keep the count at four, so indexes such as 0 and 3 stay valid for a
        // caller that draws the card without looking at the clips.
        ASSERT_EQ(phases.size(), 4);
        EXPECT_EQ(phases[0].label, u"H"_s);
        EXPECT_EQ(phases[3].fullName, u"CTA"_s);
        EXPECT_EQ(phases[1].color, ZODColor::borderSubtle());
        EXPECT_FALSE(phases[NarrativeArc::weakestPhase(phases)].coachTip);
    }
}

TEST(LearningAnalytics, TheRisingTipNamesTheCappedTarget)
{
    // One long clip: rising window holds nothing, so its score is 0 and its tip shows.
    const ClipList clips{clip(u"a"_s, 0, 30), clip(u"b"_s, 2400, 600)};
    // The named share is the target divided by 30 and kept between 20% and 70%: 12 / 30 gives 40%,
    // 30 / 30 would be 100% and is capped at 70%, and 0 is raised to 20%.
    const struct {
        double target;
        const char* percent;
    } cases[] = {{30, "70"}, {0, "20"}, {12, "40"}};
    for (const auto& c : cases) {
        const auto phases = NarrativeArc::computePhases(clips, 30, c.target);
        // The optional must hold a tip before the next line reads through it.
        ASSERT_TRUE(phases[1].coachTip);
        EXPECT_TRUE(phases[1].coachTip->contains(u"target \u2265 %1%"_s.arg(QLatin1String(c.percent))))
            << phases[1].coachTip->toStdString();
    }
}

// A short connected clip near the start used to set the length of the whole cut.
TEST(LearningAnalytics, TheTimelineLengthIsTheLatestVideoEnd)
{
    Clip lateStarting = connected(u"c"_s, 30, 30, u"1"_s);
    const ClipList clips{clip(u"1"_s, 0, 18000), lateStarting};
    const auto m = TimelineMeasures::of(clips, 30);
    ASSERT_TRUE(m);
    // 18000 frames at 30 fps are 600 s. The connected clip comes last in the list, so taking the
    // end of the last entry would give a few seconds.
    EXPECT_DOUBLE_EQ(m->length, 600);
    // Listed last but ending first: the growth advisor reads ten minutes too.
    const auto tips = ChannelGrowthAdvisor::buildTips(ClipList{clip(u"1"_s, 0, 18000), clip(u"2"_s, 60, 30)}, 30,
                                                      StyleDNAMetrics(), {}, {});
    EXPECT_TRUE(std::any_of(tips.cbegin(), tips.cend(), [](const ChannelGrowthTip& t) { return t.id == u"cta"_s; }))
        << "a ten-minute cut without an outro title gets the CTA tip";
}

TEST(LearningAnalytics, FrameSumsBeyondSixtyFourBitsOrAnUndefinedRateHideTheCards)
{
    // The start plus 100 frames exceeds the largest 64-bit number, and signed overflow is
    // undefined in C++, so the end has to be checked before it is computed. Each card then answers
    // in its own way: an empty optional, an empty list or the placeholders.
    const ClipList huge{clip(u"a"_s, std::numeric_limits<qint64>::max() - 5, 100)};
    EXPECT_FALSE(TimelineMeasures::of(huge, 30));
    EXPECT_TRUE(AudienceRetention::buildZones(huge, 30).isEmpty());
    EXPECT_FALSE(EngagementCurve::build(huge, 30, std::nullopt));
    EXPECT_TRUE(ChannelGrowthAdvisor::buildTips(huge, 30, StyleDNAMetrics(), {}, {}).isEmpty());
    EXPECT_EQ(NarrativeArc::computePhases(huge, 30, 12), NarrativeArc::placeholderPhases());
    // A NaN rate is refused, because comparisons with NaN are false and a plain test for "too
    // small" would let it through.
    EXPECT_FALSE(TimelineMeasures::of(sixClips(), std::nan("")));
    EXPECT_TRUE(TimelineMeasures::of(sixClips(), 0)) << "a rate of 0 counts as 1";
}

TEST(LearningAnalytics, TheRetentionZonesOfTheWorkedExample)
{
    const auto zones = AudienceRetention::buildZones(sixClips(), 30);
    ASSERT_EQ(zones.size(), 4);
    EXPECT_EQ(zones[0].risk, Risk::low);
    EXPECT_EQ(zones[1].risk, Risk::medium);
    EXPECT_EQ(zones[2].risk, Risk::high);
    EXPECT_EQ(zones[3].risk, Risk::high);
    const qsizetype worst = AudienceRetention::worstZone(zones);
    // Zones 2 and 3 are both high risk; the tie goes to the earlier one.
    EXPECT_EQ(worst, 2);
    EXPECT_EQ(zones[worst].tip,
              u"Peak energy at 4 CPM \u2014 should exceed 6 CPM to keep viewers engaged through the climax."_s);
    const auto titled = AudienceRetention::buildZones(sixClips(true), 30);
    // The outro title takes the last zone from high to low risk and leaves the worst zone where it
    // was.
    EXPECT_EQ(titled[3].risk, Risk::low);
    EXPECT_EQ(AudienceRetention::worstZone(titled), 2);
    // 150 frames at 30 fps are exactly 5 s, so the limit itself still yields no zones.
    EXPECT_TRUE(AudienceRetention::buildZones(ClipList{clip(u"a"_s, 0, 150)}, 30).isEmpty()) << "5 s or less";
    EXPECT_DOUBLE_EQ(AudienceRetention::segmentWidth(zones[0], 10), 4);
}

TEST(LearningAnalytics, TheEngagementCurveOfTheWorkedExample)
{
    const auto curve = EngagementCurve::build(sixClips(), 30, std::nullopt);
    ASSERT_TRUE(curve);
    // 70 s give 35 samples, one for every two seconds; the clip of 5.1 s below gives two.
    ASSERT_EQ(curve->samples.size(), 35);
    EXPECT_DOUBLE_EQ(curve->samples[0], 1.0);
    EXPECT_NEAR(curve->samples[1], 0.998429, 1e-6);
    EXPECT_NEAR(curve->samples[2], 0.993429, 1e-6);
    EXPECT_NEAR(curve->samples[3], 0.991881, 1e-6);
    // The time is the average share of the length: about 95% of 70 s is 66 s, printed as 1m 6s,
    // while the end label prints the full length.
    EXPECT_EQ(curve->summary, u"~95% avg retention \u00B7 1m 6s"_s);
    EXPECT_EQ(curve->endLabel, u"1m10s"_s);
    EXPECT_DOUBLE_EQ(curve->markerX(70), 30);
    // No creator was passed in, so there is no target line to draw.
    EXPECT_FALSE(curve->targetLevel);

    const auto single = EngagementCurve::build(ClipList{clip(u"a"_s, 0, 153)}, 30, std::pair{u"Fast Style"_s, 2.0});
    ASSERT_TRUE(single);
    ASSERT_EQ(single->samples.size(), 2);
    EXPECT_DOUBLE_EQ(single->samples[0], 1.0);
    EXPECT_NEAR(single->samples[1], 0.999, 1e-9);
    // The samples 1.0 and 0.999 average 0.9995. The percentage is cut and not rounded, so it reads
    // 99% and not 100%; 5.1 s likewise prints as 5s.
    EXPECT_EQ(single->summary, u"~99% avg retention \u00B7 5s"_s);
    EXPECT_EQ(single->endLabel, u"5s"_s);
    EXPECT_DOUBLE_EQ(*single->targetLevel, 0.8);
    // The ending " Style" is dropped from the creator's name before the word "target" is added.
    EXPECT_EQ(single->targetLabel, u"\u2014 Fast target"_s);
}

TEST(LearningAnalytics, ThresholdDriftRows)
{
    // Two separate marks are at work. A drift of 0.04 counts as unchanged and prints no
    // difference; 0.06 counts as changed and prints one, but still shows the minus symbol; the
    // arrows come only with larger drifts such as 1.00. A change in the flag therefore does not
    // imply an arrow.
    const struct {
        double base, current;
        bool changed;
        const char* symbol;
        const char* delta;
    } pacing[] = {
        {12.0, 12.04, false, "minus", ""},
        {12.0, 12.06, true, "minus", "+0.06"},
        {12.0, 13.0, true, "arrow.up.right", "+1.00"},
        {-14, -16, true, "arrow.down.right", "-2.00"},
    };
    for (const auto& c : pacing) {
        const auto row = ThresholdDriftRow::make(u"Pacing"_s, c.base, c.current, u"cpm"_s);
        EXPECT_EQ(row.changed, c.changed);
        EXPECT_EQ(row.symbol, QLatin1String(c.symbol));
        EXPECT_EQ(row.deltaText, QLatin1String(c.delta));
    }
    LearningThresholds module;
    module.brollCoverageRatio = 0.30;
    module.colorWarmthBias = 0.1;
    // The copy starts equal to the module's thresholds, so only the two fields set next can show a
    // drift.
    LearningThresholds override = module;
    override.brollCoverageRatio = 0.35;
    override.colorWarmthBias = 0.4;
    const auto rows = ThresholdDriftRow::rows(module, override);
    // Five rows in a fixed order; the checks below go by index, with loudness at 1, B-roll at 3
    // and warmth at 4.
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[3].baseText, u"30.0%"_s);
    EXPECT_EQ(rows[3].currentText, u"35.0%"_s);
    // The B-roll ratios are turned into percent before they are compared, so 0.30 to 0.35 is a
    // drift of +5.00 points and not +0.05. Warmth stays on its own scale.
    EXPECT_EQ(rows[3].deltaText, u"+5.00"_s);
    EXPECT_EQ(rows[4].baseText, u"0.1"_s);
    EXPECT_EQ(rows[4].currentText, u"0.4"_s);
    EXPECT_EQ(rows[1].baseText, u"-18.0dB"_s);
    EXPECT_FALSE(rows[0].changed);
    EXPECT_EQ(rows[0].symbolColor, ZODColor::borderSubtle());
}

TEST(LearningAnalytics, TheStyleMatchTrendAndItsSparkline)
{
    // One snapshot has nothing to be compared with, so there is no trend.
    EXPECT_FALSE(StyleMatchTrend::of({snapshot(0.5)}));
    const auto up = StyleMatchTrend::of({snapshot(0.50), snapshot(0.53)});
    EXPECT_EQ(up->verdict, u"Improving match"_s);
    EXPECT_EQ(up->lastPercent, u"53%"_s);
    EXPECT_EQ(up->sessions, u"2 sessions"_s);
    // A rise of 0.01 is still stable while the rise of 0.03 above counts as improving.
    EXPECT_EQ(StyleMatchTrend::of({snapshot(0.50), snapshot(0.51)})->verdict, u"Stable"_s);
    EXPECT_EQ(StyleMatchTrend::of({snapshot(0.60), snapshot(0.50)})->verdict, u"Diverging from target"_s);
    // Points are spread evenly over the width, and y grows downwards as (1 - score) * 44. Scores
    // are held between 0 and 1 first: 1.2 lands on the top edge at 0, -0.1 on the bottom edge at
    // 44, and 0.5 half way at 22. Without the limit the first two would be drawn outside the card.
    const auto points = StyleMatchTrend::sparkline({snapshot(1.2), snapshot(-0.1), snapshot(0.5)}, 100, 44);
    ASSERT_EQ(points.size(), 3);
    EXPECT_EQ(points[0], QPointF(0, 0));
    EXPECT_EQ(points[1], QPointF(50, 44));
    EXPECT_EQ(points[2], QPointF(100, 22));
}

TEST(LearningAnalytics, TheQualityScoreBands)
{
    // The score is 60 plus 40 times the accepted share, with decimals dropped: 5 of 8 gives 60 +
    // 25 = 85, and 2 of 3 gives 86.67, so 86. No answers at all count as a share of 0, not as a
    // division by zero. 70 still takes the warning colour while 68 is already destructive.
    const struct {
        int accepted, rejected;
        qint64 score;
        QColor color;
    } cases[] = {
        {0, 0, 60, ZODColor::destructive()}, {5, 3, 85, ZODColor::accent()},      {1, 3, 70, ZODColor::warning()},
        {2, 1, 86, ZODColor::accent()},      {1, 4, 68, ZODColor::destructive()}, {4, 0, 100, ZODColor::accent()},
    };
    for (const auto& c : cases) {
        QList<AILearningEvent> events;
        for (int i = 0; i < c.accepted; ++i)
            events.append(event(AILearningEventType::draftAccepted));
        for (int i = 0; i < c.rejected; ++i)
            events.append(event(AILearningEventType::draftRejected));
        const AIQualityScoreCard q = AIQualityScoreCard::from(events);
        EXPECT_EQ(q.score, c.score) << c.accepted << "/" << c.rejected;
        EXPECT_EQ(q.scoreColor, c.color);
        // With so few events there is nothing to set the share against, so the arrow stays level.
        EXPECT_EQ(q.arrow, u"\u2192"_s);
    }
}

TEST(LearningAnalytics, TheQualityScoreTrendAndCountersOverEveryEvent)
{
    // The list runs from old to new. The acceptances come first and the fifty exports last, so the
    // newest events hold no draft answer.
    QList<AILearningEvent> events;
    for (int i = 0; i < 30; ++i)
        events.append(event(AILearningEventType::draftAccepted));
    for (int i = 0; i < 50; ++i)
        events.append(event(AILearningEventType::exportCompleted));
    AILearningEvent session = event(AILearningEventType::draftAccepted);
    session.compactSignal.insert(u"source"_s, CodableValue(u"learn_from_timeline"_s));
    AILearningEvent numeric = session;
    // insert replaces the value under the same key, so this copy carries a number where the text
    // was.
    numeric.compactSignal.insert(u"source"_s, CodableValue(1.0));
    AILearningEvent shouting = session;
    shouting.compactSignal.insert(u"source"_s, CodableValue(u"LEARN_FROM_TIMELINE"_s));
    // Prepending puts the three special events at the very start, further back than everything
    // else.
    events.prepend(session);
    events.prepend(numeric);
    events.prepend(shouting);
    const AIQualityScoreCard q = AIQualityScoreCard::from(events);
    // The share looks at the newest events alone, which are exports, so it is 0 and the arrow
    // points down from the earlier acceptances.
    EXPECT_DOUBLE_EQ(q.acceptRate, 0);
    EXPECT_EQ(q.score, 60);
    EXPECT_EQ(q.arrow, u"\u2193"_s);
    EXPECT_EQ(q.exportCount, 50);
    // The counters go over the whole list, which is how the session at its old end is found. Only
    // the exact text counts: neither the number nor the capital letters match.
    EXPECT_EQ(q.sessionCount, 1);
}

TEST(LearningAnalytics, TheCoachingPlanMessages)
{
    StyleDNAMetrics metrics;
    metrics.pacing = 0.25; // 30 cuts a minute, on target
    metrics.loudness = 0.5; // -17 dB
    metrics.bRoll = 0.4;
    metrics.colorWarmth = 0.5;
    metrics.hookStrength = 0.6;
    ChannelStyleProfile p = profile(u"no_tips_here"_s, 1.0, -14, 0);
    p.channelName = u"Food Style"_s;
    const auto plan = CreatorCoachingPlanModel::build(p, metrics);
    // The ending " Style" is dropped and the rest is put in capitals.
    EXPECT_EQ(plan.header, u"COACHING: FOOD"_s);
    // Only loudness is off: -17 dB against -14 dB is a difference of 3.
    ASSERT_EQ(plan.steps.size(), 1);
    EXPECT_EQ(plan.steps[0].icon, u"speaker.wave.2"_s);
    p.loudnessTargetDB = -15;
    // -17 against -15 differs by exactly 2, and a step needs more than that.
    EXPECT_TRUE(CreatorCoachingPlanModel::build(p, metrics).steps.isEmpty()) << "a difference of exactly 2 dB";

    // Each of the five measures is set far from the profile made below: loudness 0, for one, reads
    // as -8 dB against a target of -20.
    StyleDNAMetrics off;
    off.pacing = 0.05;
    off.loudness = 0;
    off.bRoll = 0;
    off.colorWarmth = 0;
    off.hookStrength = 0.1;
    ChannelStyleProfile warm = profile(u"nobody"_s, 1.2, -20, 1);
    // The higher frequency raises the B-roll target that the edit, with none, has to miss.
    warm.bRollFrequency = 24;
    const auto five = CreatorCoachingPlanModel::build(warm, off);
    ASSERT_EQ(five.steps.size(), 5);
    // The model keeps all five steps and shownSteps cuts the list to four, so a caller that draws
    // steps directly would show one too many.
    EXPECT_EQ(five.shownSteps().size(), 4);
    // Steps are sorted by priority with 1 first, so the one left out is from the least urgent end.
    EXPECT_EQ(five.steps.last().priority, 3);
    EXPECT_EQ(five.steps[0].priority, 1);
    EXPECT_EQ(five.steps[2].priority, 2);
}

TEST(LearningAnalytics, TheComposedLoudnessMessageWhenTheLibraryHasNoTip)
{
    StyleDNAMetrics metrics;
    metrics.pacing = 0.25;
    metrics.loudness = 0.5;
    metrics.bRoll = 0.4;
    metrics.colorWarmth = 0.5;
    metrics.hookStrength = 0.6;
    const auto plan = CreatorCoachingPlanModel::build(profile(u"x"_s, 1.0, -14.1, 0), metrics);
    ASSERT_EQ(plan.steps.size(), 1);
    // Either the library's first tip or the composed sentence; for a difference of
    // 2.9 dB the library is asked, so only the composed form is fixed here.
    const auto close = CreatorCoachingPlanModel::build(profile(u"x"_s, 1.0, -14.95, 0), metrics);
    // -17 against -14.95 is 2.05 dB, just over the limit of 2, so there is one step.
    ASSERT_EQ(close.steps.size(), 1);
    // The levels lose their decimals when printed: -14.95 appears as -14, where rounding would
    // give -15.
    EXPECT_EQ(close.steps[0].message,
              u"Loudness: -17 \u2192 -14 LUFS \u2014 make the mix louder via audio normalization."_s);
}

TEST(LearningAnalytics, TheGrowthTipsComeUrgentFirst)
{
    StyleDNAMetrics metrics;
    // All three measures sit at the low end while the profile below sits at the other: pacing
    // target 1, loudness -26 dB, warmth 1. That is as far apart as they can be, which makes the
    // style tip urgent.
    metrics.pacing = 0;
    metrics.loudness = 0;
    metrics.colorWarmth = 0;
    // Slow start, no outro title, long: hook and CTA; a distant creator: style (urgent) and lufs.
    const ClipList clips{clip(u"1"_s, 0, 1800), clip(u"2"_s, 1800, 30), clip(u"3"_s, 1830, 30), clip(u"4"_s, 1860, 30),
                         clip(u"5"_s, 1890, 30)};
    QList<AILearningEvent> events;
    // Two accepted of five gives the 40% that the tip about suggestions quotes.
    for (int i = 0; i < 5; ++i)
        events.append(event(i < 2 ? AILearningEventType::draftAccepted : AILearningEventType::draftRejected));
    ChannelStyleProfile p = profile(u"Retro Film"_s, 1.6, -26, 1);
    const auto tips = ChannelGrowthAdvisor::buildTips(clips, 30, metrics, events, {p});
    QStringList order;
    for (const ChannelGrowthTip& tip : tips)
        order.append(tip.id);
    // The order follows urgency and not the order in which the advisor looks at the cut.
    EXPECT_EQ(order, (QStringList{u"style"_s, u"hook"_s, u"cta"_s, u"broll"_s, u"ai"_s, u"lufs"_s}));
    EXPECT_EQ(tips[0].headline, u"Study Retro Film"_s);
    EXPECT_TRUE(tips[4].detail.startsWith(u"Only 40% of AI suggestions accepted"_s));
    // Loudness 0 is -8 LUFS and loudness 1 would be -26, so a low measure stands for a loud mix.
    EXPECT_EQ(tips[5].headline, u"Fix Loudness (-8 \u2192 -26 LUFS)"_s);
    EXPECT_TRUE(tips[5].detail.endsWith(u"than the Retro Film benchmark. Viewers notice volume mismatches."_s));

    // An empty cut with a rate of 0 still gets the B-roll tip, since its share is 0%, whereas
    // clips whose frames overflow give no tips at all. A caller cannot take an empty timeline to
    // mean an empty list.
    const auto none = ChannelGrowthAdvisor::buildTips(ClipList{}, 0, metrics, {}, {});
    ASSERT_EQ(none.size(), 1);
    EXPECT_EQ(none[0].detail,
              u"Rising section has 0% B-roll \u2014 target \u226550% to sustain mid-video retention."_s);
}

TEST(LearningAnalytics, CreatorAlignmentChipsAndTrend)
{
    // The close pair prints with one decimal on both sides, even for the whole 25.0, and so stays
    // distinguishable; 18 against 30 below prints without.
    const BenchmarkChip close = BenchmarkChip::make(u"CPM"_s, 24.6, 25.0, QString(), true);
    EXPECT_EQ(close.editText, u"24.6"_s);
    EXPECT_EQ(close.targetText, u"25.0"_s);
    EXPECT_EQ(close.icon, u"checkmark"_s);
    EXPECT_EQ(close.color, ZODColor::accent());
    const BenchmarkChip slow = BenchmarkChip::make(u"CPM"_s, 18, 30, QString(), true);
    EXPECT_EQ(slow.editText, u"18"_s);
    EXPECT_EQ(slow.icon, u"arrow.up"_s);
    EXPECT_EQ(slow.color, ZODColor::warning());
    const BenchmarkChip quiet = BenchmarkChip::make(u"LUFS"_s, -17, -14, u"dB"_s, false);
    EXPECT_EQ(quiet.editText, u"-17dB"_s);
    // The last argument decides the colour of a miss: the CPM chip above turns to the warning
    // colour, this one stays secondary.
    EXPECT_EQ(quiet.color, ZODColor::textSecondary());
    // A difference of 1 dB passes as a match, while the 3 dB above does not.
    EXPECT_EQ(BenchmarkChip::make(u"LUFS"_s, -17, -16, u"dB"_s, false).icon, u"checkmark"_s);
    // Both closing words go, first "Style" and then "Productions".
    EXPECT_EQ(CreatorAlignmentRowModel::displayNameOf(u"Cinema Productions Style"_s), u"Cinema"_s);

    const QList<StyleMatchSnapshot> history{snapshot(0.5, {}, u"a"_s), snapshot(0.6, {}, u"b"_s)};
    EXPECT_EQ(CreatorAlignmentRowModel::previousScore(history, u"a"_s), 0.5);
    // The last snapshot is the current session and does not count as a previous one, so "b", found
    // only there, has no earlier score.
    EXPECT_FALSE(CreatorAlignmentRowModel::previousScore(history, u"b"_s));
    StyleDNAMetrics metrics;
    const auto row = CreatorAlignmentRowModel::make(profile(u"a"_s, 1, -14, 0), 1.2, 1, history, metrics);
    EXPECT_EQ(row.percent, u"120%"_s);
    // The text shows the score as it is, 120%, while the bar is held at full width.
    EXPECT_DOUBLE_EQ(row.barFill, 1);
    // The trend compares 1.2 with the 0.5 stored for the same creator, not with the newest
    // snapshot of another.
    EXPECT_EQ(row.trendSymbol, u"arrow.up"_s);
}

TEST(LearningAnalytics, TheModelCountsTheNewestEventsAndComposesTheBlocks)
{
    LearningAnalyticsInputs in;
    // The ids follow the position in the list, oldest first, so the checks can tell which events
    // were picked.
    for (int i = 1; i <= 7; ++i)
        in.events.append(event(i == 3 ? AILearningEventType::draftRejected : AILearningEventType::draftAccepted,
                               QString::number(i)));
    in.events.append(event(AILearningEventType::editCorrected, u"8"_s));
    in.events.append(event(AILearningEventType::exportCompleted, u"9"_s));
    const auto m = LearningAnalyticsModel::from(in);
    EXPECT_EQ(m.pills[0].value, u"9"_s);
    // Of the first seven events number 3 was rejected, which leaves 6 acceptances.
    EXPECT_EQ(m.pills[1].value, u"6"_s);
    EXPECT_EQ(m.pills[2].value, u"1"_s);
    EXPECT_EQ(m.pills[3].value, u"1"_s);
    // The list is cut to five and turned round: 9 is the newest and 5 the oldest one shown.
    ASSERT_EQ(m.recent.size(), 5);
    EXPECT_EQ(m.recent[0].id, u"9"_s);
    EXPECT_EQ(m.recent[4].id, u"5"_s);
    // The day is the first part of the stored time stamp, without the hours.
    EXPECT_EQ(m.recent[0].date, u"2024-05-01"_s);
    EXPECT_TRUE(m.showAcceptance);
    EXPECT_TRUE(m.showQuality);
    EXPECT_FALSE(m.showAlignment) << "no clips";
    EXPECT_FALSE(m.showTimelineCards);
    EXPECT_TRUE(m.showConsentHint);

    LearningAnalyticsInputs onlyOther;
    // Neither of these is an answer to a draft, so there is no acceptance share to show.
    onlyOther.events = {event(AILearningEventType::editCorrected), event(AILearningEventType::qualityRated)};
    onlyOther.consent = AILearningConsentState::agreed;
    const auto other = LearningAnalyticsModel::from(onlyOther);
    EXPECT_FALSE(other.showAcceptance);
    EXPECT_FALSE(other.showQuality) << "two events";
    EXPECT_FALSE(other.showConsentHint);
}

TEST(LearningAnalytics, ProfilesRankByAlignmentAndTheCoachingPlanNeedsABestBelowTheMark)
{
    LearningAnalyticsInputs in;
    in.clips = sixClips();
    in.metrics.pacing = 0.5;
    in.metrics.loudness = 0.5;
    in.metrics.colorWarmth = 0.5;
    // Pacing 0.5 is a multiplier of 1.15; loudness 0.5 is -17 dB; warmth 0.5 is 0.
    in.curated = {profile(u"off"_s, 0.7, -8, -1), profile(u"twinA"_s, 1.15, -17, 0), profile(u"twinB"_s, 1.15, -17, 0)};
    auto m = LearningAnalyticsModel::from(in);
    ASSERT_EQ(m.ranked.size(), 3);
    // Both twins match perfectly and the tie keeps the order of the curated list; the poor match
    // comes last although it is listed first.
    EXPECT_EQ(m.ranked[0].profile.id, u"twinA"_s);
    EXPECT_NEAR(m.ranked[0].score, 1, 1e-9);
    EXPECT_FALSE(m.showCoaching) << "a best score of 1";
    EXPECT_TRUE(m.showAlignment);
    // With the twins gone the best score is low, so there is something to coach.
    in.curated = {profile(u"off"_s, 0.7, -8, -1)};
    m = LearningAnalyticsModel::from(in);
    EXPECT_TRUE(m.showCoaching);
    // Below 0.7 only the reference variant lets the pacing target go negative.
    EXPECT_LT(LearningAnalyticsModel::referenceScore(profile(u"slow"_s, 0.25, -17, 0), in.metrics),
              LearningAnalyticsModel::alignmentScore(profile(u"slow"_s, 0.25, -17, 0), in.metrics));
}

TEST(LearningAnalytics, HistoryWindowsOfTwentySnapshots)
{
    LearningAnalyticsInputs in;
    for (int i = 0; i < 20; ++i)
        in.history.append(snapshot(i / 20.0));
    const auto m = LearningAnalyticsModel::from(in);
    // The windows are cut from the newest end, so the first of twelve is entry 20 - 12 = 8. The
    // window of thirty simply holds all twenty.
    EXPECT_EQ(m.history12.size(), 12);
    EXPECT_EQ(m.history14.size(), 14);
    EXPECT_EQ(m.history30.size(), 20);
    EXPECT_DOUBLE_EQ(m.history12.first().matchScore, 8 / 20.0);
    // One entry allows no comparison, so all three cards are hidden.
    in.history = {snapshot(0.1)};
    const auto one = LearningAnalyticsModel::from(in);
    EXPECT_FALSE(one.showHistory || one.showWeekly || one.showEvolution);
}

TEST(LearningAnalytics, TheWeeklyTrend)
{
    QList<StyleMatchSnapshot> nine;
    // Entry 8 is now and entry 2 is the seventh from the end. The "7 days" of the text are counted
    // in entries: these snapshots carry no dates at all.
    for (int i = 0; i < 9; ++i)
        nine.append(snapshot(i == 2 ? 0.65 : i == 8 ? 0.72 : 0.5, {}, u"curated_vlog_fast"_s, 10));
    const auto w = WeeklyStyleTrendModel::of(nine);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->summary, u"9 sessions \u00B7 72% now vs 65% 7 days ago"_s);
    EXPECT_EQ(w->headline, u"\u2191 72% match"_s);
    EXPECT_EQ(w->closestName, u"curated vlog fast"_s);
    // Equal cut rates have a range of 0, and the result is a flat line of zeros and not a division
    // by zero.
    EXPECT_EQ(w->normalisedCPM, QList<double>(9, 0.0));
    EXPECT_FALSE(WeeklyStyleTrendModel::of({snapshot(0.5)}));
    // Starting from 0.0 makes the difference exactly 0.04, free of rounding, so it can show that
    // the arrow needs more than that.
    const auto flat = WeeklyStyleTrendModel::of({snapshot(0.0, {}, {}, 10), snapshot(0.04, {}, {}, 10.5)});
    EXPECT_EQ(flat->arrow, u"\u2192"_s) << "exactly 0.04";
    // The range of 0.5 is raised to 1 before dividing, so (10.5 - 10) / 1 = 0.5. A tiny wobble in
    // the cut rate is therefore not stretched over the full height.
    EXPECT_DOUBLE_EQ(flat->normalisedCPM[1], 0.5);
    EXPECT_TRUE(flat->closestName.isEmpty());
    QList<StyleMatchSnapshot> twenty;
    for (int i = 0; i < 20; ++i)
        twenty.append(snapshot(0.5));
    EXPECT_EQ(WeeklyStyleTrendModel::of(twenty)->count, 14);
}

// Equal counts used to name any of the tied creators.
TEST(LearningAnalytics, TiedClosestCreatorsNameTheFirstInTheWindow)
{
    // "zeta" and "alpha" both occur twice; the count alone cannot decide, so the first one met
    // wins whatever order a hash would give.
    const QList<StyleMatchSnapshot> window{snapshot(0.5, {}, u"zeta"_s), snapshot(0.5, {}, u"alpha"_s),
                                           snapshot(0.5, {}, u"alpha"_s), snapshot(0.5, {}, u"zeta"_s),
                                           snapshot(0.5, {}, u"mid"_s)};
    EXPECT_EQ(WeeklyStyleTrendModel::of(window)->closestName, u"zeta"_s);
}

// Stored dates are date-times; a reader of bare dates rejected them, so every
// projection divided by one day.
TEST(LearningAnalytics, TheProjectionReadsTheDateOfStoredDateTimes)
{
    const QDate today(2030, 1, 1);
    const QList<StyleMatchSnapshot> rising{
        snapshot(0.60, u"2026-12-01T09:00:00+01:00"_s), snapshot(0.63, u"2026-12-02T09:00:00+01:00"_s),
        snapshot(0.66, u"2026-12-04T09:00:00+01:00"_s), snapshot(0.70, u"2026-12-06T23:59:00+01:00"_s)};
    // 0.60 to 0.70 over the five days from the 1st to the 6th is 0.02 a day. The 0.15 still
    // missing to 0.85 takes 7.5 days, rounded up to 8. Only the dates count, so the late hour of
    // the last snapshot adds nothing.
    EXPECT_EQ(CreatorEvolutionModel::daysToTargetText(rising, today), u"8 days"_s);
    QList<StyleMatchSnapshot> steep = rising;
    steep.last().matchScore = 0.83;
    // 0.23 in five days is 0.046 a day, so the missing 0.02 takes under half a day; rounding up
    // makes it 1, with the singular word.
    EXPECT_EQ(CreatorEvolutionModel::daysToTargetText(steep, today), u"1 day"_s);
    QList<StyleMatchSnapshot> reached = rising;
    reached.last().matchScore = 0.85;
    // Reaching 0.85 exactly is enough.
    EXPECT_EQ(CreatorEvolutionModel::daysToTargetText(reached, today), u"Target reached!"_s);
    QList<StyleMatchSnapshot> falling = rising;
    falling.last().matchScore = 0.5;
    // A falling score has no day on which it would arrive, so advice replaces the number.
    EXPECT_EQ(CreatorEvolutionModel::daysToTargetText(falling, today), u"Keep editing"_s);
    QList<StyleMatchSnapshot> unreadable = rising;
    unreadable.first().dateISO8601 = u"yesterday"_s;
    unreadable.last().dateISO8601 = u"today"_s;
    // Both ends fall back to today: the whole change of 0.1 in one day.
    EXPECT_EQ(CreatorEvolutionModel::daysToTargetText(unreadable, today), u"2 days"_s);
    // Three snapshots are too few for a projection; the four in the cases above are enough.
    EXPECT_EQ(CreatorEvolutionModel::daysToTargetText({rising[0], rising[1], rising[2]}, today), u"\u2014"_s);
}

TEST(LearningAnalytics, TheEvolutionCellsAndTrend)
{
    // Inverting changes the colour and not the text: a rise of 2.0 is then bad and a fall of 1.5
    // good. No change at all takes the destructive colour either way, since the accent needs a
    // real move in the good direction.
    const struct {
        double from, to;
        bool invert;
        const char* text;
        QColor color;
    } cells[] = {
        {12.0, 14.5, false, "+2.5", ZODColor::accent()},       {14.5, 12.0, false, "-2.5", ZODColor::destructive()},
        {-16.0, -14.0, true, "+2.0", ZODColor::destructive()}, {-14.0, -15.5, true, "-1.5", ZODColor::accent()},
        {3, 3, false, "+0.0", ZODColor::destructive()},        {3, 3, true, "+0.0", ZODColor::destructive()},
    };
    for (const auto& c : cells) {
        const auto cell = EvolutionDeltaCell::make(u"CPM"_s, c.from, c.to, c.invert);
        EXPECT_EQ(cell.text, QLatin1String(c.text));
        EXPECT_EQ(cell.color, c.color);
    }
    QList<StyleMatchSnapshot> ten;
    for (int i = 0; i < 10; ++i)
        ten.append(snapshot(0.5 + i * 0.01));
    const auto m = CreatorEvolutionModel::of(ten, QDate(2030, 1, 1));
    // The earlier score is the seventh entry from the end: 10 - 7 = 3, which holds 0.53.
    EXPECT_DOUBLE_EQ(m->prev7, 0.53);
    EXPECT_EQ(m->footer, u"10 sessions logged"_s);
    EXPECT_EQ(m->arrow, u"\u2191"_s) << "0.53 to 0.59 is above 0.04";
}

} // namespace
} // namespace oryn
