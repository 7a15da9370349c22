/*
 * Pins the scoring rules that turn a perception graph, a frame rate and an optional channel style
 * into advice on thumbnails, titles, chapters, shorts, retention, revenue and upload timing. Small
 * helpers build shots, tension scores and styles, and nearly all tests query one shared learner
 * whose analyses are const. Most tests use hand-computed figures at 30 fps. The last ones feed in
 * NaN, infinities, reversed or negative ranges, unusable frame rates and very large inputs, and
 * ask for finite, bounded results.
 */
#include "AI/Learning/YouTubeChannelLearner.h"
#include "Core/Models/AI/PerceptionGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

// The id is derived from the start frame, so shots with the same start share an id. Tests that
// look shots up by id need distinct starts.
PerceptionShot shot(qint64 start, qint64 end, double density = 0.5, double motion = 0.5)
{
    PerceptionShot s;
    s.id = QStringLiteral("s%1").arg(start);
    s.startFrame = start;
    s.endFrame = end;
    s.subjectDensity = density;
    s.motionLevel = motion;
    s.confidence = 0.9;
    return s;
}

PerceptionTensionScore tension(qint64 start, qint64 end, double value)
{
    PerceptionTensionScore t;
    t.startFrame = start;
    t.endFrame = end;
    t.tension = value;
    return t;
}

PerceptionGraph graphOf(QList<PerceptionShot> shots, QList<PerceptionTensionScore> scores = {})
{
    PerceptionGraph g;
    g.shots = std::move(shots);
    g.tensionCurve.scores = std::move(scores);
    return g;
}

// A cut length of 4 seconds and a pacing of 1 give a neutral style, leaving the niche as the part
// that differs between tests.
ChannelStyleProfile styleWith(ChannelNiche niche)
{
    ChannelStyleProfile p;
    p.niche = niche;
    p.avgCutLengthSecs = 4;
    p.pacingMultiplier = 1;
    return p;
}

const YouTubeChannelLearner& learner()
{
    static YouTubeChannelLearner instance;
    return instance;
}

/// The frame rates every table is also run at: the real one, and two that would
/// divide by zero or spread NaN.
const double kBadRates[] = {0.0, std::numeric_limits<double>::quiet_NaN(), -5.0};

TEST(ChannelLearner, ThumbnailScoresOfOneShot)
{
    const ThumbnailAnalysis a = learner().analyzeThumbnails(graphOf({shot(0, 100, 0.8, 0.1)}), 30, std::nullopt);
    ASSERT_EQ(a.candidates.size(), 1);
    const ThumbnailScore& s = a.candidates.constFirst();
    EXPECT_DOUBLE_EQ(s.facePresence, 0.8);
    EXPECT_DOUBLE_EQ(s.emotionalImpact, 0.75);
    EXPECT_NEAR(s.colorContrast, 0.69, 1e-12);
    EXPECT_NEAR(s.textReadability, 0.95, 1e-12);
    EXPECT_NEAR(s.compositionScore, 0.797, 1e-12);
    EXPECT_NEAR(s.overallScore, 0.78005, 1e-12);
    EXPECT_TRUE(s.suggestions.isEmpty());
    EXPECT_EQ(s.category, ThumbnailCategory::reaction);
    // The timestamp is the middle of the shot in seconds: frame 50 of 0 to 100 at 30 fps, about
    // 1.67 s.
    EXPECT_NEAR(s.frameTimestamp, 50.0 / 30, 1e-12);
    EXPECT_EQ(a.avgChannelThumbnailStyle,
              QStringLiteral("No channel style set — defaulting to general best practices"));

    // Kept by value: constFirst() returns a reference into a temporary analysis that is gone once
    // this statement ends.
    const ThumbnailScore action =
        learner().analyzeThumbnails(graphOf({shot(0, 10, 0.2, 0.9)}), 30, std::nullopt).candidates.constFirst();
    EXPECT_EQ(action.category, ThumbnailCategory::actionShot);
    EXPECT_DOUBLE_EQ(action.emotionalImpact, 0.8);
    EXPECT_EQ(action.suggestions.constFirst(),
              QStringLiteral("Add a face or reaction — thumbnails with faces get 38% higher CTR"));

    QList<PerceptionShot> twelve;
    // Shots 3 and 7 share the highest density. They span frames 30 to 40 and 70 to 80, so their
    // midpoints are 35 and 75; the other ten tie below them, and the list is cut to ten.
    for (int i = 0; i < 12; ++i)
        twelve.append(shot(i * 10, i * 10 + 10, i == 3 || i == 7 ? 0.9 : 0.5, 0.5));
    const ThumbnailAnalysis ten = learner().analyzeThumbnails(graphOf(twelve), 30, std::nullopt);
    ASSERT_EQ(ten.candidates.size(), 10);
    EXPECT_NEAR(ten.candidates[0].frameTimestamp, 35.0 / 30, 1e-12); // equal scores: the earlier shot first
    EXPECT_NEAR(ten.candidates[1].frameTimestamp, 75.0 / 30, 1e-12);

    ChannelStyleProfile cooking = styleWith(ChannelNiche::cooking);
    cooking.subjectDensityTarget = 0.5;
    cooking.colorWarmth = 0.2;
    cooking.musicPresence = 0.9;
    // With no shots there is no best candidate, yet the recommendation for the niche and the
    // description of the channel style are still filled in.
    const ThumbnailAnalysis food = learner().analyzeThumbnails(graphOf({}), 30, cooking);
    EXPECT_EQ(food.nicheRecommendation,
              QStringLiteral("Food: completed dish + overhead angle + warm tones + simple text"));
    EXPECT_EQ(food.avgChannelThumbnailStyle, QStringLiteral("High-energy, music-driven"));
    EXPECT_FALSE(food.bestCandidate.has_value());
}

TEST(ChannelLearner, MeasuredFramesReplaceTheContrastAndTextGuesses)
{
    const PerceptionGraph g = graphOf({shot(0, 100, 0.8, 0.1)});
    const ThumbnailScore guessed = learner().analyzeThumbnails(g, 30, std::nullopt).candidates.constFirst();
    YouTubeChannelLearner::FrameMeasures measures;
    // Measures are matched to shots by id. The first number is the contrast and the second the
    // text readability; they take the place of the values guessed from density and motion.
    measures.insert(g.shots.constFirst().id, {0.3, 0.4});
    const ThumbnailScore measured = learner().analyzeThumbnails(g, 30, std::nullopt, measures).candidates.constFirst();
    EXPECT_DOUBLE_EQ(measured.colorContrast, 0.3);
    EXPECT_DOUBLE_EQ(measured.textReadability, 0.4);
    // The overall score has to follow the measured parts and not keep the figure computed from the
    // guesses.
    EXPECT_NE(measured.overallScore, guessed.overallScore);
    EXPECT_EQ(measured.suggestions.size(), 2); // low contrast, busy frame
}

TEST(ChannelLearner, SuggestedThumbnailFrames)
{
    // An odd length shows the rounding: the middle of 0 to 11 is reported as frame 5.
    PerceptionShot a = shot(0, 11, 0.7, 0.2);
    a.luminanceBand = LuminanceBand::mid;
    a.lipSyncFlag = PerceptionLipSyncFlag::ok;
    PerceptionShot b = shot(20, 30, 0.9, 0.5);
    b.lipSyncFlag = PerceptionLipSyncFlag::audioNoTalker;
    // The lower-scoring shot is passed first, so the expected order comes from the scores and not
    // from the input.
    const auto frames = learner().suggestThumbnailFrames(graphOf({b, a}), 30, 5);
    ASSERT_EQ(frames.size(), 2);
    EXPECT_NEAR(frames[0].score, 0.78, 1e-12);
    EXPECT_EQ(frames[0].frame, 5);
    EXPECT_EQ(frames[0].reason, QStringLiteral("clear subject, expression, sharp"));
    EXPECT_NEAR(frames[1].score, 0.36 + 0.05, 1e-12);
    // A requested count of zero or below gives an empty list.
    EXPECT_TRUE(learner().suggestThumbnailFrames(graphOf({a, b}), 30, 0).isEmpty());
    EXPECT_TRUE(learner().suggestThumbnailFrames(graphOf({a, b}), 30, -3).isEmpty());
}

TEST(ChannelLearner, TitleRules)
{
    struct Case {
        const char* title;
        double score;
        const char* trigger;
        TitleFormat format;
    };
    // The rows also fix which rule wins. "10 tips?" opens with a number but counts as a question,
    // while "5 ways to cook" is a listicle. "Show and tell" gets the same Utility trigger as "How
    // I Built This", yet not its how-to format. The empty title shows the fallback: 0.4, Neutral,
    // story.
    for (const Case& c :
         {Case{"How I Built This", 0.45, "Utility", TitleFormat::howTo},
          Case{"THE BEST SECRET EVER!", 0.55, "Exclusivity", TitleFormat::story},
          Case{"10 tips?", 0.56, "Curiosity", TitleFormat::question},
          Case{"Cats vs dogs", 0.45, "Neutral", TitleFormat::versus},
          Case{"5 ways to cook", 0.48, "Neutral", TitleFormat::listicle},
          Case{"Show and tell", 0.45, "Utility", TitleFormat::story}, Case{"", 0.4, "Neutral", TitleFormat::story}}) {
        const QString t = QString::fromUtf8(c.title);
        EXPECT_NEAR(YouTubeChannelLearner::evaluateTitleScore(t), c.score, 1e-12) << c.title;
        EXPECT_EQ(YouTubeChannelLearner::detectEmotionalTrigger(t), QLatin1String(c.trigger)) << c.title;
        EXPECT_EQ(YouTubeChannelLearner::detectTitleFormat(t), c.format) << c.title;
    }
    EXPECT_EQ(YouTubeChannelLearner::titleStrengths(QStringLiteral("How I Built This")),
              QList<QString>{QStringLiteral("Concise — won't truncate anywhere")});
    // A title without weaknesses gives a list with one placeholder sentence, not an empty list, so
    // its size cannot be used to count weaknesses.
    EXPECT_EQ(YouTubeChannelLearner::titleWeaknesses(QStringLiteral("10 tips?")),
              QList<QString>{QStringLiteral("No major weaknesses detected")});
    EXPECT_EQ(YouTubeChannelLearner::titleStrengths(QStringLiteral("10 tips?")).size(), 3);
}

TEST(ChannelLearner, TitleVariants)
{
    // Without a style or any shots, two variants remain and the optimal length is 55; the gaming
    // style below lowers it to 50.
    const TitleAnalysis none = learner().analyzeTitleOptions(QStringLiteral("Is it?"), graphOf({}), 30, std::nullopt);
    ASSERT_EQ(none.variants.size(), 2);
    EXPECT_EQ(none.optimalLength, 55);
    EXPECT_TRUE(none.variants[0].text.startsWith(QStringLiteral("7 Things About ")));

    // s = 0.95 is out of reach of the rules, so cap and order are checked through a
    // fast, long cut: every template applies and all of them are capped.
    QList<PerceptionShot> fast;
    // 700 shots of 30 frames make 700 seconds with one cut per second, which is both long and
    // fast.
    for (int i = 0; i < 700; ++i)
        fast.append(shot(i * 30, i * 30 + 30));
    const QString title = QStringLiteral("The ULTIMATE secret 100 ways to win!");
    const TitleAnalysis all = learner().analyzeTitleOptions(title, graphOf(fast), 30, styleWith(ChannelNiche::gaming));
    ASSERT_EQ(all.variants.size(), 5);
    EXPECT_EQ(all.optimalLength, 50);
    EXPECT_TRUE(all.variants[0].text.startsWith(QStringLiteral("I Tried ")));
    // The best variant is the first of the list, so the two have to stay in step if the sorting
    // changes.
    EXPECT_EQ(all.bestVariant, all.variants[0]);
    EXPECT_TRUE(all.nicheInsight.startsWith(QStringLiteral("Gaming:")));
}

TEST(ChannelLearner, ChaptersAtTensionDips)
{
    // Windows last 300 frames, or 10 seconds, with dips at 0.3, 0.2 and 0.35 starting at frames
    // 300, 900 and 1500. Chapters must be 30 seconds apart: 900 is 20 seconds after 300 and is
    // dropped, 1500 is 40 seconds after it and stays. Confidence is one minus the tension, so 0.3
    // gives 0.7.
    const double values[] = {0.5, 0.3, 0.6, 0.2, 0.8, 0.35, 0.9};
    QList<PerceptionTensionScore> scores;
    for (int k = 0; k < 7; ++k)
        scores.append(tension(300 * k, 300 * (k + 1), values[k]));
    const PerceptionGraph g = graphOf({}, scores);
    const auto chapters = learner().suggestChapters(g, 30, 30);
    ASSERT_EQ(chapters.size(), 2);
    EXPECT_EQ(chapters[0].frame, 300);
    EXPECT_EQ(chapters[0].timecode, QStringLiteral("0:10"));
    EXPECT_EQ(chapters[0].suggestedTitle, QStringLiteral("Intro"));
    EXPECT_NEAR(chapters[0].confidence, 0.7, 1e-12);
    EXPECT_EQ(chapters[1].frame, 1500);
    EXPECT_EQ(chapters[1].timecode, QStringLiteral("0:50"));
    EXPECT_EQ(chapters[1].suggestedTitle, QStringLiteral("Key Insight"));
    EXPECT_NEAR(chapters[1].confidence, 0.65, 1e-12);
    // The first four scores still contain the dip at 0.3, but so short a curve yields no chapters.
    EXPECT_TRUE(learner().suggestChapters(graphOf({}, scores.mid(0, 4)), 30, 30).isEmpty());
    EXPECT_EQ(YouTubeChannelLearner::chapterTitle(5, 0.9), QStringLiteral("Deep Dive"));
    // The title depends on both arguments: index 1 gives "Results" here, while the second chapter
    // above is called "Key Insight".
    EXPECT_EQ(YouTubeChannelLearner::chapterTitle(1, 0.5), QStringLiteral("Results"));
    EXPECT_EQ(YouTubeChannelLearner::chapterTitle(9, 0.5), QStringLiteral("Wrap Up"));
}

TEST(ChannelLearner, HookLength)
{
    const double values[] = {0.2, 0.9, 0.5, 0.4, 0.3, 0.1};
    QList<PerceptionTensionScore> scores;
    for (int k = 0; k < 6; ++k)
        scores.append(tension(300 * k, 300 * (k + 1), values[k]));
    PerceptionTensionCurve curve;
    curve.scores = scores;
    EXPECT_DOUBLE_EQ(YouTubeChannelLearner::estimateHookSecs({}, curve, 30, 1), 20);
    struct Case {
        double pacing;
        double hook;
    };
    // With neither shots nor scores the pacing alone decides. The upper limit is strict: 1.2 still
    // gives 20 seconds and 1.21 gives 10. NaN compares false with everything and ends up with the
    // slow-paced 45.
    for (const Case c : {Case{1.2, 20}, Case{1.21, 10}, Case{0.9, 45}, Case{std::nan(""), 45}})
        EXPECT_DOUBLE_EQ(YouTubeChannelLearner::estimateHookSecs({}, {}, 30, c.pacing), c.hook) << c.pacing;
}

TEST(ChannelLearner, ShortsSegmentsOfAFortySecondCut)
{
    QList<PerceptionShot> shots;
    // Eight shots of 5 seconds make 40 seconds; shot 5, from 25 to 30 seconds, is the lively one.
    for (int i = 0; i < 8; ++i)
        shots.append(shot(i * 150, i * 150 + 150, i == 5 ? 0.9 : 0.3, i == 5 ? 0.9 : 0.2));
    const auto segments = learner().suggestShortSegments(graphOf(shots), 30, {15, 30, 60});
    ASSERT_EQ(segments.size(), 3);
    // 60 seconds do not fit into the 40-second cut. The segment is still listed, with its nominal
    // end of 1800 frames past the last shot and a score of 0, which puts it last.
    EXPECT_EQ(segments.last().durationSecs, 60);
    EXPECT_EQ(segments.last().startFrame, 0);
    EXPECT_EQ(segments.last().endFrame, 1800);
    EXPECT_EQ(segments.last().score, 0);
    EXPECT_EQ(segments.last().hook, QStringLiteral("Usable"));
    EXPECT_GE(segments[0].score, segments[1].score);
    EXPECT_TRUE(learner().suggestShortSegments(graphOf({shot(0, 10)}), 30, {15}).isEmpty());
}

TEST(ChannelLearner, RetentionRisksInOrder)
{
    // One 20-second shot, nearly empty, nearly still and very quiet, sets off several risks at the
    // same place. The severities then run from 1.0 down to 0.6.
    PerceptionShot quiet = shot(0, 600, 0.1, 0.1);
    quiet.audioPresent = true;
    quiet.audioRMS = -50;
    quiet.lipSyncFlag = PerceptionLipSyncFlag::ok;
    PerceptionShot b = shot(600, 630, 0.6, 0.6);
    b.lipSyncFlag = PerceptionLipSyncFlag::audioNoTalker;
    // The third shot is there to reach the number of shots the analysis needs. Without it the same
    // quiet opening reports nothing, as the last check of this group shows.
    PerceptionShot c = b;
    c.startFrame = 630;
    c.endFrame = 660;
    const auto risks = learner().analyzeRetentionRisks(graphOf({quiet, b, c}), 30, std::nullopt);
    ASSERT_EQ(risks.size(), 4);
    EXPECT_EQ(risks[0].reason, RetentionRiskReason::pacingDrop);
    EXPECT_DOUBLE_EQ(risks[0].severity, 1.0);
    EXPECT_EQ(risks[1].reason, RetentionRiskReason::silenceGap);
    EXPECT_DOUBLE_EQ(risks[1].severity, 1.0);
    EXPECT_EQ(risks[2].reason, RetentionRiskReason::staticFrame);
    EXPECT_DOUBLE_EQ(risks[2].severity, 0.8);
    EXPECT_EQ(risks[3].reason, RetentionRiskReason::longMonologue);
    EXPECT_DOUBLE_EQ(risks[3].severity, 0.6);
    EXPECT_TRUE(learner().analyzeRetentionRisks(graphOf({quiet, b}), 30, std::nullopt).isEmpty());

    // The energy drop after an energetic opening.
    const auto drop = learner().analyzeRetentionRisks(
        graphOf({shot(0, 450, 0.5, 0.8), shot(450, 900, 0.5, 0.6), shot(1050, 1200, 0.5, 0.2)}), 30, std::nullopt);
    ASSERT_FALSE(drop.isEmpty());
    EXPECT_EQ(drop.constFirst().reason, RetentionRiskReason::postHookDrop);
    EXPECT_DOUBLE_EQ(drop.constFirst().severity, 0.7);
}

TEST(ChannelLearner, EngagementOfAnEmptyGraph)
{
    const EngagementPrediction p = learner().predictEngagement(graphOf({}), 30, std::nullopt);
    EXPECT_NEAR(p.hookStrength.score, 0.1, 1e-12);
    EXPECT_DOUBLE_EQ(p.hookStrength.energyRampSec, 20);
    // An empty graph is treated as a cut one frame long, which keeps divisions by the duration
    // defined.
    EXPECT_NEAR(p.hookStrength.firstCutSec, 1.0 / 30, 1e-12);
    EXPECT_FALSE(p.hookStrength.hasPattern);
    EXPECT_EQ(p.hookStrength.recommendation, QStringLiteral("Consider opening with a teaser or question"));
    EXPECT_NEAR(p.overallScore, 0.13, 1e-12);
    EXPECT_NEAR(p.estimatedCTR, 0.034, 1e-12);
    EXPECT_NEAR(p.estimatedAVD, 0.315, 1e-12);
    ASSERT_EQ(p.suggestions.size(), 3);
    EXPECT_EQ(p.suggestions[0].title, QStringLiteral("Weak opening hook"));
    // The range in the text matches the 20-second energy ramp checked above.
    EXPECT_EQ(p.suggestions[0].timecodeRange, QStringLiteral("0:00–0:20"));
    EXPECT_EQ(p.suggestions[1].title, QStringLiteral("Pacing mismatch"));
    // The target of 12 cuts per minute is the one used when no style is given.
    EXPECT_EQ(p.suggestions[1].detail, QStringLiteral("Cut density is 0 cuts/min — target ~12 for your style."));
    EXPECT_EQ(p.suggestions[2].title, QStringLiteral("Audio gaps detected"));
    // With no shots at all, the share of shots with audio gaps is reported as 100 percent.
    EXPECT_TRUE(p.suggestions[2].detail.startsWith(QStringLiteral("100% of shots")));
    QStringList tests;
    for (const auto& t : learner().suggestABTests(graphOf({}), 30, std::nullopt))
        tests << t.title;
    EXPECT_EQ(tests,
              QStringList({QStringLiteral("Pacing density"), QStringLiteral("B-roll coverage"),
                           QStringLiteral("Thumbnail frame")}));
}

TEST(ChannelLearner, ContentStructureAndPersonas)
{
    const ContentStructure empty = learner().analyzeContentStructure(graphOf({}), 30);
    ASSERT_EQ(empty.segments.size(), 1);
    EXPECT_NEAR(empty.segments[0].endSec, 1.0 / 30, 1e-12);
    EXPECT_EQ(empty.recommendedStructure.constFirst(), QStringLiteral("Hook (0-5s)"));

    const ContentStructure hundred = learner().analyzeContentStructure(graphOf({shot(0, 3000)}), 30);
    ASSERT_GE(hundred.segments.size(), 2);
    // The call to action is the last segment but one; the size check above keeps this index from
    // going below zero. In a 100-second cut it runs from 90 to 98, and the final segment ends with
    // the cut.
    const ContentSegment& cta = hundred.segments[hundred.segments.size() - 2];
    EXPECT_EQ(cta.label, QStringLiteral("CTA"));
    EXPECT_DOUBLE_EQ(cta.startSec, 90);
    EXPECT_DOUBLE_EQ(cta.endSec, 98);
    EXPECT_DOUBLE_EQ(hundred.segments.last().endSec, 100);
    // Between 50 and 80 s the closing segments stay inside the cut.
    const ContentStructure sixty = learner().analyzeContentStructure(graphOf({shot(0, 1800)}), 30);
    for (const ContentSegment& s : sixty.segments) {
        EXPECT_LE(s.startSec, s.endSec) << s.label.toStdString();
        EXPECT_LE(s.endSec, 60.0) << s.label.toStdString();
    }

    const AudienceInsight alone = learner().modelAudiencePersonas(graphOf({}), 30, std::nullopt);
    // With nothing to tell audiences apart, a single persona takes the whole share.
    ASSERT_EQ(alone.personas.size(), 1);
    EXPECT_EQ(alone.dominantPersona, QStringLiteral("Casual Browser"));
    EXPECT_DOUBLE_EQ(alone.personas[0].percentage, 1.0);
    EXPECT_DOUBLE_EQ(alone.optimalLengthSecs, 180);
}

TEST(ChannelLearner, TrendsAndBenchmark)
{
    const TrendAlignment t = learner().analyzeTrendAlignment(graphOf({}), 30, std::nullopt);
    EXPECT_DOUBLE_EQ(t.overallScore, 0.375);
    EXPECT_DOUBLE_EQ(t.hookScore, 1.0);
    EXPECT_DOUBLE_EQ(t.lengthScore, 0.5);
    QStringList names;
    for (const auto& f : t.trendingFormats)
        names << f.name;
    EXPECT_EQ(
        names,
        QStringList({QStringLiteral("Hook + Challenge"), QStringLiteral("Explained"), QStringLiteral("Story Time"),
                     QStringLiteral("Day-in-the-Life"), QStringLiteral("Versus / Comparison")}));

    // 25 cuts a minute, mean subject density 0.55.
    QList<PerceptionShot> shots;
    // 25 shots of 72 frames add up to 1800 frames, exactly one minute at 30 fps.
    for (int i = 0; i < 25; ++i)
        shots.append(shot(i * 72, i * 72 + 72, 0.55, 0.5));
    const CompetitorBenchmark b = learner().benchmarkAgainstCompetitors(graphOf(shots), 30, std::nullopt, {});
    EXPECT_NEAR(b.competitivenessScore, 0.85, 1e-12);
    QStringList order;
    for (const auto& g : b.gaps)
        order << g.metric;
    EXPECT_EQ(order,
              QStringList({QStringLiteral("Pacing (cuts/min)"), QStringLiteral("Subject Presence"),
                           QStringLiteral("Music Coverage"), QStringLiteral("Color Warmth")}));
    // The list of gaps is not a ranking: the weakest metric is its third entry, not its last.
    EXPECT_EQ(b.strongestMetric, QStringLiteral("Pacing (cuts/min)"));
    EXPECT_EQ(b.weakestMetric, QStringLiteral("Music Coverage"));
}

TEST(ChannelLearner, UploadTimingFollowsTheInjectedMonth)
{
    // The lambda captures this date by reference, so assigning to it moves the learner into
    // another month. It is declared before the learner because it has to outlive it.
    QDate today(2026, 10, 5);
    const YouTubeChannelLearner clocked([&] { return today; });
    EXPECT_EQ(clocked.optimizeUploadTiming(std::nullopt, ChannelNiche::tech).seasonalNote,
              QStringLiteral("No major seasonal factor this month — stick to evergreen content strategy."));
    today = QDate(2026, 12, 24);
    EXPECT_TRUE(clocked.optimizeUploadTiming(std::nullopt, ChannelNiche::tech)
                    .seasonalNote.startsWith(QStringLiteral("Holiday season")));
    const UploadStrategy tech = clocked.optimizeUploadTiming(std::nullopt, ChannelNiche::tech);
    EXPECT_EQ(tech.bestWindows.size(), 3);
    EXPECT_EQ(tech.avoidWindows.size(), 2);
    // Documentary shares the pattern of the general niche.
    EXPECT_EQ(clocked.optimizeUploadTiming(std::nullopt, ChannelNiche::documentary).nichePattern,
              clocked.optimizeUploadTiming(std::nullopt, ChannelNiche::general).nichePattern);
}

TEST(ChannelLearner, RevenueEstimates)
{
    // 10,000 views for each of 4 videos give 40,000 a month; at 12 per thousand views that is 480,
    // or 120 per video.
    const RevenueEstimate tech = learner().estimateRevenue(std::nullopt, ChannelNiche::tech, 10'000, 4);
    EXPECT_DOUBLE_EQ(tech.estimatedCPM, 12);
    EXPECT_DOUBLE_EQ(tech.projectedMonthlyViews, 40'000);
    EXPECT_DOUBLE_EQ(tech.projectedMonthlyRevenue, 480);
    EXPECT_DOUBLE_EQ(tech.revenuePerVideo, 120);
    EXPECT_EQ(tech.optimizationTips.size(), 1);
    const RevenueEstimate vlog = learner().estimateRevenue(std::nullopt, ChannelNiche::vlog, 500, 2);
    // 500 views times 2 videos are 1,000 views, so the revenue equals the niche's rate per
    // thousand, 4.75.
    EXPECT_DOUBLE_EQ(vlog.projectedMonthlyRevenue, 4.75);
    EXPECT_EQ(vlog.optimizationTips.size(), 4);
    // The expected sponsorship is 50,001 × 0.02 = 1000.02.
    EXPECT_NEAR(learner().estimateRevenue(std::nullopt, ChannelNiche::general, 50'001, 1).sponsorshipEstimate, 1000.02,
                1e-9);
    // Both inputs are negative on purpose: multiplied as they are, they would give a plausible 40
    // views. Zero is expected, for the revenue per video as well.
    const RevenueEstimate negative = learner().estimateRevenue(std::nullopt, ChannelNiche::tech, -10, -4);
    EXPECT_EQ(negative.projectedMonthlyViews, 0);
    EXPECT_EQ(negative.revenuePerVideo, 0);
}

TEST(ChannelLearner, EnumerationsReadTheirRawTexts)
{
    // The priorities must compare by urgency, with low the smallest.
    EXPECT_GT(SuggestionPriority::critical, SuggestionPriority::high);
    EXPECT_GT(SuggestionPriority::high, SuggestionPriority::medium);
    EXPECT_GT(SuggestionPriority::medium, SuggestionPriority::low);
    // The text "CTA" belongs to two enumerations, so the requested type decides which value comes
    // back. Matching is exact, including case: "how-to" finds nothing.
    EXPECT_EQ(enumFromRaw<SuggestionCategory>(QStringView(u"CTA")), SuggestionCategory::cta);
    EXPECT_EQ(enumFromRaw<SegmentType>(QStringView(u"CTA")), SegmentType::callToAction);
    EXPECT_FALSE(enumFromRaw<RetentionRiskReason>(QStringView(u"nope")).has_value());
    EXPECT_EQ(enumFromRaw<ThumbnailCategory>(QStringView(u"Reaction Face")), ThumbnailCategory::reaction);
    EXPECT_FALSE(enumFromRaw<TitleFormat>(QStringView(u"how-to")).has_value());
}

bool finite(double v)
{
    return std::isfinite(v);
}

/// Every analysis at a frame rate that would divide by zero or spread NaN, over
/// graphs that hold NaN measures too: every number stays finite.
TEST(ChannelLearner, BadFrameRatesAndNaNMeasuresGiveFiniteResults)
{
    QList<PerceptionShot> shots;
    // Every third shot has a NaN density and every fourth an infinite motion; shot 0 has both. The
    // shot added afterwards lies wholly before frame 0.
    for (int i = 0; i < 12; ++i)
        shots.append(shot(i * 90, i * 90 + 90, i % 3 ? 0.5 : std::nan(""), i % 4 ? 0.4 : INFINITY));
    shots.append(shot(-50, -10, 0.2, 0.2));
    QList<PerceptionTensionScore> scores;
    // The even windows are NaN, so valid and invalid tension values alternate.
    for (int k = 0; k < 8; ++k)
        scores.append(tension(135 * k, 135 * (k + 1), k % 2 ? 0.2 : std::nan("")));
    const PerceptionGraph g = graphOf(shots, scores);
    const ChannelStyleProfile style = styleWith(ChannelNiche::tech);
    for (const double fps : kBadRates) {
        SCOPED_TRACE(fps);
        for (const auto& s : learner().analyzeThumbnails(g, fps, style).candidates)
            EXPECT_TRUE(finite(s.overallScore) && finite(s.frameTimestamp));
        for (const auto& v : learner().analyzeTitleOptions(QStringLiteral("x"), g, fps, style).variants)
            EXPECT_TRUE(finite(v.predictedCTR));
        // A minus sign in the timecode is accepted only for a chapter whose frame is itself
        // negative.
        for (const auto& c : learner().suggestChapters(g, fps, 30))
            EXPECT_FALSE(c.timecode.contains(u'-') && c.frame >= 0);
        for (const auto& s : learner().suggestShortSegments(g, fps, {15, 60}))
            EXPECT_TRUE(finite(s.score));
        for (const auto& r : learner().analyzeRetentionRisks(g, fps, style))
            EXPECT_TRUE(finite(r.severity));
        const EngagementPrediction p = learner().predictEngagement(g, fps, style);
        EXPECT_TRUE(finite(p.overallScore) && finite(p.estimatedCTR) && finite(p.estimatedAVD)
                    && finite(p.hookStrength.firstCutSec));
        // Looks for the letters anywhere in the sentence, so ordinary wording that contains "inf"
        // or "nan" would fail here too.
        for (const auto& s : p.suggestions)
            EXPECT_FALSE(s.detail.contains(QStringLiteral("nan")) || s.detail.contains(QStringLiteral("inf")));
        const ContentStructure cs = learner().analyzeContentStructure(g, fps);
        EXPECT_TRUE(finite(cs.totalDurationSec));
        for (const auto& s : cs.segments)
            EXPECT_TRUE(finite(s.startSec) && finite(s.endSec) && finite(s.engagementImpact));
        const AudienceInsight a = learner().modelAudiencePersonas(g, fps, style);
        EXPECT_TRUE(finite(a.optimalLengthSecs));
        for (const auto& p2 : a.personas)
            EXPECT_TRUE(finite(p2.percentage));
        const TrendAlignment t = learner().analyzeTrendAlignment(g, fps, style);
        EXPECT_TRUE(finite(t.overallScore));
        const CompetitorBenchmark b = learner().benchmarkAgainstCompetitors(g, fps, style, {style});
        EXPECT_TRUE(finite(b.competitivenessScore));
        for (const auto& gap : b.gaps)
            EXPECT_TRUE(finite(gap.gap));
        // The empty-cut figures still hold with the rate counted as 1.
        EXPECT_NEAR(learner().predictEngagement(graphOf({}), fps, std::nullopt).overallScore, 0.13, 1e-12);
        EXPECT_DOUBLE_EQ(learner().analyzeTrendAlignment(graphOf({}), fps, std::nullopt).overallScore, 0.375);
    }
}

TEST(ChannelLearner, AHundredThousandOddShotsGiveFiniteResults)
{
    QList<PerceptionShot> shots;
    shots.reserve(100'000);
    for (int i = 0; i < 100'000; ++i) {
        // Out of order, some backwards, some before frame 0, some with NaN measures.
        const qint64 start = qint64((i * 7919) % 100'000) * 20 - 1000;
        shots.append(
            shot(start, i % 11 == 0 ? start - 5 : start + 20, i % 13 ? 0.5 : std::nan(""), i % 17 ? 0.3 : -INFINITY));
    }
    const PerceptionGraph g = graphOf(shots);
    // The candidate limit holds however many shots there are.
    EXPECT_EQ(learner().analyzeThumbnails(g, 30, std::nullopt).candidates.size(), 10);
    for (const auto& s : learner().suggestShortSegments(g, 30, {15, 30, 60}))
        EXPECT_TRUE(std::isfinite(s.score));
    for (const auto& r : learner().analyzeRetentionRisks(g, 30, std::nullopt))
        EXPECT_TRUE(std::isfinite(r.severity));
    EXPECT_TRUE(std::isfinite(learner().predictEngagement(g, 30, std::nullopt).overallScore));
    EXPECT_TRUE(std::isfinite(learner().analyzeTrendAlignment(g, 30, std::nullopt).overallScore));
    EXPECT_TRUE(std::isfinite(learner().benchmarkAgainstCompetitors(g, 30, std::nullopt, {}).competitivenessScore));
    for (const auto& seg : learner().analyzeContentStructure(g, 30).segments)
        EXPECT_TRUE(std::isfinite(seg.endSec));
}

TEST(ChannelLearner, HugeFrameNumbersStayBounded)
{
    // Ten frames at the start and a second shot 4 × 10^15 frames later. Work that grows with the
    // length of the cut instead of the number of shots would not finish in usable time, so
    // returning at all is part of what is checked.
    const PerceptionGraph g = graphOf({shot(0, 10), shot(4'000'000'000'000'000LL, 4'000'000'000'000'100LL)});
    const auto segments = learner().suggestShortSegments(g, 30, {15});
    ASSERT_EQ(segments.size(), 1);
    EXPECT_TRUE(std::isfinite(segments[0].score));
    EXPECT_TRUE(learner().suggestChapters(g, 30, 30).isEmpty());
}

} // namespace
} // namespace oryn
