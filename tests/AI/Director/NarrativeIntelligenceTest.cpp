/*
 * Feeds small perception graphs to the narrative engine and checks how it reads them as a story.
 * Each test describes shots as beats, graphOf turns them into a graph, and analyzeNarrative sorts
 * and classifies the shots into segments. From those segments come the missing beats, the flow
 * issues and a score between 0 and 1. A shot's place in the story is its start frame over the end
 * of the timeline, so the last beat in a list often exists to set that length. Density, motion,
 * tension and speech then decide between the functions possible at that place.
 */
#include "AI/Director/NarrativeIntelligenceEngine.h"

#include "Core/Models/AI/PerceptionGraph.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

using F = NarrativeFunction;
using IssueType = NarrativeFlowIssue::FlowIssueType;
using Severity = NarrativeGap::GapSeverity;

// Beats are written by position: start, end, density, motion, tension, speaking. Values left off
// the end take these defaults, so {0, 400, 0.5, 0.5} sets density and motion and keeps a tension
// of 0.5 with someone speaking.
struct Beat {
    qint64 start, end;
    double density = 0.5;
    double motion = 0.1;
    double tension = 0.5;
    bool speaking = true;
};

// Each beat becomes one shot plus, if wanted, one tension score at the same start frame, so the
// nearest score to a shot is its own. Without tension the curve stays empty, which tests the
// engine's fallback.
PerceptionGraph graphOf(const QList<Beat>& beats, bool withTension = true)
{
    PerceptionGraph graph;
    for (const auto& b : beats) {
        PerceptionShot s;
        s.startFrame = b.start;
        s.endFrame = b.end;
        s.subjectDensity = b.density;
        s.motionLevel = b.motion;
        s.lipSyncFlag = b.speaking ? PerceptionLipSyncFlag::ok : PerceptionLipSyncFlag::audioNoTalker;
        graph.shots << s;
        if (withTension) {
            PerceptionTensionScore score;
            score.startFrame = b.start;
            score.tension = b.tension;
            graph.tensionCurve.scores << score;
        }
    }
    return graph;
}

// Lists the functions in segment order, which is by start frame and not by the order of the graph.
QList<F> functions(const NarrativeIntelligenceEngine& engine)
{
    QList<F> out;
    for (const auto& s : engine.segments())
        out << s.function;
    return out;
}

// Filters by type and keeps the engine's order, so the first entry is the first such issue
// reported.
QList<NarrativeFlowIssue> issuesOf(const NarrativeIntelligenceEngine& engine, IssueType type)
{
    QList<NarrativeFlowIssue> out;
    for (const auto& i : engine.flowIssues())
        if (i.type == type)
            out << i;
    return out;
}

// Every beat once, in story order, each key beat long enough at 30 fps.
const QList<Beat> kWholeStory{
    {0, 400, 0.5, 0.5}, // hook
    {400, 1000, 0.55, 0.1}, // premise
    {1000, 2000, 0.2, 0.1}, // context
    {2000, 3500, 0.45, 0.1, 0.45}, // complication
    {3500, 5500, 0.5, 0.1, 0.6}, // escalation
    {5500, 7700, 0.5, 0.6, 0.8}, // climax
    {7700, 8600, 0.5, 0.1, 0.3}, // resolution
    {8600, 9300, 0.7, 0.1, 0.5}, // call to action
    {9300, 10000, 0.1, 0.1, 0.5}, // outro
};

TEST(NarrativeIntelligence, AWholeStoryInOrderScoresOne)
{
    NarrativeIntelligenceEngine engine;
    engine.analyzeNarrative(graphOf(kWholeStory), 30);
    EXPECT_EQ(functions(engine),
              (QList<F>{F::hook, F::premise, F::context, F::complication, F::escalation, F::climax, F::resolution,
                        F::callToAction, F::outro}));
    EXPECT_TRUE(engine.gaps().isEmpty());
    EXPECT_TRUE(engine.flowIssues().isEmpty());
    EXPECT_DOUBLE_EQ(engine.narrativeScore(), 1.0);
    const auto& climax = engine.segments()[5];
    // The id is made from the start frame alone.
    EXPECT_EQ(climax.id, QStringLiteral("narr_5500"));
    EXPECT_EQ(climax.label, QStringLiteral("Climax"));
    EXPECT_EQ(climax.description, QStringLiteral("Peak tension combined with high visual energy"));
    EXPECT_DOUBLE_EQ(climax.confidence, 0.75);
    EXPECT_DOUBLE_EQ(climax.frameRate, 30);
    EXPECT_EQ(engine.segments()[7].label, QStringLiteral("Call to Action"));
    EXPECT_TRUE(engine.lastError().isEmpty());
    EXPECT_FALSE(engine.isAnalyzing());
}

TEST(NarrativeIntelligence, ScoresFromGapsAndFlowIssues)
{
    // No call to action or outro, and a context shot after the complication.
    const QList<Beat> unfinished{
        {0, 400, 0.5, 0.5},           {400, 1000, 0.55, 0.1},
        {1000, 2000, 0.2, 0.1},       {2000, 2400, 0.45, 0.1, 0.45},
        {2400, 3500, 0.2, 0.1, 0.45}, {3500, 5500, 0.5, 0.1, 0.6},
        {5500, 7700, 0.5, 0.6, 0.8},  {7700, 8600, 0.5, 0.1, 0.3},
    };
    // Premise, context and complication alone: three critical and three important gaps.
    const QList<Beat> opening{{0, 200, 0.55, 0.1}, {200, 500, 0.2, 0.1}, {500, 1000, 0.45, 0.1, 0.45}};
    struct Case {
        QList<Beat> beats;
        QList<F> expected;
        double score;
    };
    // The first list ends at 8600, so its second context shot, at 2400, sits at about 0.28. It
    // steps back behind the complication, and the move on to escalation skips one function, which
    // isn't yet an abrupt jump. Two gaps and that one step back cost 0.18; the six gaps of the
    // second list cost 0.6.
    const Case cases[] = {
        {unfinished,
         {F::hook, F::premise, F::context, F::complication, F::context, F::escalation, F::climax, F::resolution},
         0.82},
        {opening, {F::premise, F::context, F::complication}, 0.4},
    };
    for (const auto& c : cases) {
        NarrativeIntelligenceEngine engine;
        engine.analyzeNarrative(graphOf(c.beats), 30);
        EXPECT_EQ(functions(engine), c.expected);
        // Decimal penalties have no exact binary form, so the sum is compared with a small
        // tolerance.
        EXPECT_NEAR(engine.narrativeScore(), c.score, 1e-12);
    }
}

TEST(NarrativeIntelligence, ManyIssuesScoreZeroNeverBelow)
{
    QList<Beat> beats;
    // The shots alternate between hook and context. The long shot added afterwards ends at 100000,
    // so even the last of the forty, at 390, sits at 0.0039, well inside the hook's range. From
    // the second hook on, each one comes after a context and is out of order, which makes 19
    // issues.
    for (int i = 0; i < 40; ++i)
        beats << (i % 2 ? Beat{i * 10, i * 10 + 10, 0.2, 0.1} : Beat{i * 10, i * 10 + 10, 0.5, 0.5});
    beats << Beat{400, 100000, 0.2, 0.1};
    NarrativeIntelligenceEngine engine;
    engine.analyzeNarrative(graphOf(beats), 30);
    EXPECT_GT(engine.flowIssues().size(), 13);
    // Exact equality is right here, since a score cut off at the lower limit is zero itself and
    // not a rounded sum.
    EXPECT_EQ(engine.narrativeScore(), 0.0);
}

TEST(NarrativeIntelligence, MissingBeatsAreListedInStoryOrder)
{
    NarrativeIntelligenceEngine engine;
    engine.analyzeNarrative(graphOf({{0, 200, 0.55, 0.1}, {200, 500, 0.2, 0.1}, {500, 1000, 0.45, 0.1, 0.45}}), 30);
    QList<F> missing;
    // The three beats present are skipped and the other six follow in story order, so the hook
    // comes first although it isn't next to the rest.
    for (const auto& gap : engine.gaps())
        missing << gap.missingFunction;
    EXPECT_EQ(missing, (QList<F>{F::hook, F::escalation, F::climax, F::resolution, F::callToAction, F::outro}));
    const auto& hook = engine.gaps().first();
    EXPECT_EQ(hook.severity, Severity::critical);
    EXPECT_TRUE(hook.autoFixAvailable);
    // The expected range is a fraction of the timeline and ends at the same 0.08 up to which a
    // shot can be classified as a hook.
    EXPECT_EQ(hook.expectedPosition, (NarrativeGap::ExpectedRange{0, 0.08}));
    const auto& outro = engine.gaps().last();
    EXPECT_EQ(outro.severity, Severity::important);
    // A gap that can't be fixed automatically still carries a suggestion for the user.
    EXPECT_FALSE(outro.autoFixAvailable);
    EXPECT_EQ(outro.suggestion, QStringLiteral("Consider adding a brief end card or farewell segment"));
    EXPECT_EQ(rawValue(Severity::critical), QStringLiteral("Critical"));
}

TEST(NarrativeIntelligence, WithoutTensionEveryShotReadsHalf)
{
    // Position 0.2 with moderate density: complication; late shots never resolve or peak.
    NarrativeIntelligenceEngine engine;
    // The timeline ends at 1000, so the shots start at 0, 0.2, 0.6, 0.8 and 0.95. With tension
    // read as 0.5, the shot at 0.6 is too calm to peak despite its motion of 0.9, and the one at
    // 0.8 is too tense to resolve, so both fall to escalation.
    engine.analyzeNarrative(graphOf({{0, 100, 0.1, 0.1},
                                     {200, 300, 0.45, 0.1},
                                     {600, 700, 0.5, 0.9},
                                     {800, 900, 0.5, 0.9},
                                     {950, 1000, 0.1, 0.1}},
                                    false),
                            30);
    EXPECT_EQ(functions(engine), (QList<F>{F::context, F::complication, F::escalation, F::escalation, F::outro}));
    EXPECT_DOUBLE_EQ(engine.segments()[3].confidence, 0.4);
}

TEST(NarrativeIntelligence, ClassificationBoundsAreStrict)
{
    struct Case {
        Beat beat;
        F expected;
    };
    // A second shot ends at 1000, so the start frame over 1000 is the position.
    const Case cases[] = {
        {{300, 400, 0.5, 0.1, 0.6}, F::complication}, // exactly 0.3 is not the middle act
        {{310, 400, 0.5, 0.1, 0.6}, F::escalation},
        {{80, 100, 0.9, 0.9, 0.5}, F::premise}, // exactly 0.08 is past the hook
        {{760, 800, 0.5, 0.1, 0.4}, F::escalation}, // tension exactly 0.4 does not resolve
        {{500, 600, 0.5, 0.9, 0.71}, F::escalation}, // exactly 0.5 cannot peak
        {{510, 600, 0.5, 0.9, 0.71}, F::climax},
        {{900, 950, 0.7, 0.1, 0.5, false}, F::escalation}, // nobody speaking: no call to action
        {{200, 300, std::numeric_limits<double>::quiet_NaN(), 0.1, 0.45}, F::complication},
    };
    for (const auto& c : cases) {
        NarrativeIntelligenceEngine engine;
        engine.analyzeNarrative(graphOf({c.beat, {990, 1000, 0.1, 0.1, 0.5}}), 30);
        // Must be fatal, because the next line indexes the list.
        ASSERT_EQ(engine.segments().size(), 2);
        EXPECT_EQ(engine.segments()[0].function, c.expected) << c.beat.start;
    }
}

TEST(NarrativeIntelligence, TheNearestTensionScoreWinsAndTheEarlierOnATie)
{
    PerceptionGraph graph = graphOf({{510, 600, 0.5, 0.9}, {900, 1000, 0.1, 0.1}}, false);
    // The graph was built without tension, so these three scores are the whole curve.
    for (auto [start, tension] : {std::pair{410, 0.9}, std::pair{610, 0.1}, std::pair{2000, 0.1}}) {
        PerceptionTensionScore score;
        score.startFrame = start;
        score.tension = tension;
        graph.tensionCurve.scores << score;
    }
    // Swapping the ends puts the scores in the order 2000, 610, 410. An engine that took the first
    // match in list order would pick 610 with its tension of 0.1, and the shot couldn't be a
    // climax.
    std::swap(graph.tensionCurve.scores[0], graph.tensionCurve.scores[2]);
    NarrativeIntelligenceEngine engine;
    engine.analyzeNarrative(graph, 30);
    // 410 and 610 are both 100 frames from 510: the earlier score's 0.9 decides.
    EXPECT_EQ(engine.segments()[0].function, F::climax);
}

TEST(NarrativeIntelligence, FlowChecksFindLateBeatsAndJumps)
{
    NarrativeIntelligenceEngine engine;
    engine.analyzeNarrative(graphOf({{0, 100, 0.5, 0.5},
                                     {100, 190, 0.5, 0.6, 0.8}, // climax straight after the hook
                                     {190, 195, 0.5, 0.5}}), // an outro at 0.97
                            30);
    const auto jumps = issuesOf(engine, IssueType::abruptShift);
    // The second jump is from climax to outro, which passes over resolution and call to action.
    ASSERT_EQ(jumps.size(), 2);
    EXPECT_EQ(jumps[0].description, QStringLiteral("Abrupt jump from Hook to Climax"));
    // Start and end are the same frame: the issue marks the cut where the new segment begins, not
    // a stretch of footage.
    EXPECT_EQ(jumps[0].startFrame, 100);
    EXPECT_EQ(jumps[0].endFrame, 100);
    const auto late = issuesOf(engine, IssueType::outOfOrder);
    EXPECT_TRUE(late.isEmpty());

    // Here the long last shot ends at 10000, so the shot at 600 sits at 0.06 and can still be a
    // hook.
    NarrativeIntelligenceEngine ordered;
    ordered.analyzeNarrative(graphOf({{0, 100, 0.5, 0.5},
                                      {100, 300, 0.55, 0.1},
                                      {300, 600, 0.2, 0.1},
                                      {600, 700, 0.5, 0.5},
                                      {700, 10000, 0.2, 0.1}}),
                             30);
    EXPECT_EQ(functions(ordered), (QList<F>{F::hook, F::premise, F::context, F::hook, F::context}));
    const auto outOfOrder = issuesOf(ordered, IssueType::outOfOrder);
    // Only the hook is reported. The context after it returns to the furthest point already
    // reached, so it isn't behind anything.
    ASSERT_EQ(outOfOrder.size(), 1);
    EXPECT_EQ(outOfOrder[0].description, QStringLiteral("Hook appears after a later narrative element"));
    EXPECT_EQ(outOfOrder[0].startFrame, 600);
    EXPECT_TRUE(issuesOf(ordered, IssueType::abruptShift).isEmpty()); // hook to context is a jump of 2
}

TEST(NarrativeIntelligence, KeyBeatsShorterThanTheirMinimumAreTooBrief)
{
    NarrativeIntelligenceEngine split;
    // Length is summed over the segments with the same function, and reaching the minimum exactly
    // is enough. Neither hook would pass alone: 40 frames are 1.3 s and 50 are 1.7 s.
    split.analyzeNarrative(graphOf({{0, 40, 0.5, 0.5}, {40, 90, 0.5, 0.5}, {90, 1000, 0.2, 0.1}}), 30);
    EXPECT_EQ(functions(split), (QList<F>{F::hook, F::hook, F::context}));
    EXPECT_TRUE(issuesOf(split, IssueType::tooBrief).isEmpty()); // 40 + 50 frames are 3.0 s

    NarrativeIntelligenceEngine single;
    single.analyzeNarrative(graphOf({{0, 80, 0.5, 0.5}, {80, 1000, 0.2, 0.1}}), 30);
    const auto brief = issuesOf(single, IssueType::tooBrief);
    ASSERT_EQ(brief.size(), 1);
    // 80 frames at 30 fps are 2.67 s, shown with one decimal as 2.7.
    EXPECT_EQ(brief[0].description, QStringLiteral("Hook is only 2.7s — should be at least 3s"));
    EXPECT_EQ(brief[0].suggestion, QStringLiteral("Expand this section with additional footage or slower pacing"));
    EXPECT_EQ(brief[0].startFrame, 0);
    EXPECT_EQ(brief[0].endFrame, 80);

    // Without a positive rate, frames can't be turned into seconds, so the length check reports
    // nothing. The rate stored in the segments must be finite too, so a NaN isn't passed on.
    for (double fps : {0.0, -30.0, std::numeric_limits<double>::quiet_NaN()}) {
        NarrativeIntelligenceEngine noRate;
        noRate.analyzeNarrative(graphOf({{0, 80, 0.5, 0.5}, {80, 1000, 0.2, 0.1}}), fps);
        EXPECT_TRUE(issuesOf(noRate, IssueType::tooBrief).isEmpty()) << fps;
        EXPECT_TRUE(std::isfinite(noRate.narrativeScore()));
        EXPECT_TRUE(std::isfinite(noRate.segments()[0].frameRate));
    }
}

TEST(NarrativeIntelligence, NoShotsReportsAndKeepsTheEarlierResults)
{
    NarrativeIntelligenceEngine engine;
    engine.analyzeNarrative(graphOf(kWholeStory), 30);
    // Held by value, so the comparison below is with the results as they were before the failed
    // run.
    const auto segments = engine.segments();
    // The spy starts after the first analysis and so counts the second run alone: one change to
    // busy and one back, even though there is nothing to analyse.
    QSignalSpy analyzing(&engine, &NarrativeIntelligenceEngine::isAnalyzingChanged);
    engine.analyzeNarrative(PerceptionGraph{}, 30);
    EXPECT_EQ(engine.lastError(),
              QStringLiteral("No shots in timeline — add clips before running narrative analysis."));
    EXPECT_FALSE(engine.isAnalyzing());
    EXPECT_EQ(analyzing.count(), 2);
    EXPECT_EQ(engine.segments(), segments);
    EXPECT_DOUBLE_EQ(engine.narrativeScore(), 1.0);

    // The next run that succeeds clears the error.
    engine.analyzeNarrative(graphOf(kWholeStory), 30);
    EXPECT_TRUE(engine.lastError().isEmpty());
}

TEST(NarrativeIntelligence, ShotsStartingTogetherShareAnId)
{
    NarrativeIntelligenceEngine engine;
    // The graph lists the earliest shot last, so the result also shows the sorting by start frame.
    // Two shots start at 450 and get the same id, so an id can't serve as a unique key.
    engine.analyzeNarrative(graphOf({{450, 500, 0.2, 0.1}, {450, 700, 0.5, 0.5}, {0, 450, 0.2, 0.1}}), 30);
    ASSERT_EQ(engine.segments().size(), 3);
    EXPECT_EQ(engine.segments()[0].id, QStringLiteral("narr_0"));
    EXPECT_EQ(engine.segments()[1].id, QStringLiteral("narr_450"));
    EXPECT_EQ(engine.segments()[2].id, QStringLiteral("narr_450"));
    EXPECT_EQ(engine.segments()[1].endFrame, 500); // graph order kept for the tie
}

TEST(NarrativeIntelligence, SegmentsAreWrittenWithTheirFieldNamesAndReadBack)
{
    NarrativeIntelligenceEngine engine;
    engine.analyzeNarrative(graphOf(kWholeStory), 30);
    const NarrativeSegment& cta = engine.segments()[7];
    const Json j = toJson(cta);
    // A field added to the segment changes this count, as a reminder that the written form has
    // changed.
    EXPECT_EQ(j.size(), 8u);
    // The function is written as its enumerator name and not as the label "Call to Action".
    EXPECT_EQ(j.at("function"), "callToAction");
    EXPECT_EQ(j.at("startFrame"), 8600);
    NarrativeSegment back;
    ASSERT_TRUE(fromJson(j, back));
    EXPECT_EQ(back, cta);
    Json bad = j;
    // Names are matched with their case, so a capital first letter makes the read fail; an unknown
    // function isn't replaced by a default.
    bad["function"] = "CallToAction";
    EXPECT_FALSE(fromJson(bad, back));
}

TEST(NarrativeIntelligence, HostileGraphsGiveFiniteResults)
{
    // Adjoining shots of three frames each run up to frame 300'000. At this size, comparing each
    // shot with each tension score would take ten billion steps.
    QList<Beat> many;
    for (int i = 0; i < 100'000; ++i)
        many << Beat{i * 3, i * 3 + 3, (i % 10) / 10.0, 0.5, (i % 7) / 7.0};
    // The second list has a shot that ends before it starts, one at negative frames and one of no
    // length.
    for (const auto& beats : {many, QList<Beat>{{600, 30}, {-300, -30}, {0, 0}}}) {
        NarrativeIntelligenceEngine engine;
        engine.analyzeNarrative(graphOf(beats), 30);
        // Each shot yields one segment; odd ones are neither dropped nor merged.
        EXPECT_EQ(engine.segments().size(), beats.size());
        EXPECT_TRUE(std::isfinite(engine.narrativeScore()));
        EXPECT_GE(engine.narrativeScore(), 0);
    }
}

} // namespace
} // namespace oryn
