/*
 * Checks how clip lengths become a pacing rating with lists of clips to tighten or hold, and how
 * the rough cut engine scores clips and picks them for variants of growing length. The clips are
 * built in memory by two helpers, so no media is read. Expected values follow from frame counts
 * and the frame rate, which makes the default of 30 fps in one helper part of the arithmetic.
 * Changing a clip length or a role shifts averages, rankings and totals together.
 */
#include "Core/Engine/Analysis/PacingModel.h"
#include "Core/Engine/Analysis/RoughCutEngine.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timeline/Clip.h"

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

// Builds a clip whose source range ends at its own length. Edit details are touched only when a
// role is given, so a clip without one keeps its defaults.
Clip clipOf(const QString& id, qint64 start, qint64 frames, std::optional<QString> role = std::nullopt)
{
    Clip c;
    c.id = id;
    c.timelineStartFrame = start;
    c.durationFrames = frames;
    c.sourceOutFrame = frames;
    if (role)
        c.editDetails().semanticRole = role;
    return c;
}

// Lays clips of the given lengths end to end, named c0, c1 and so on. Lengths are rounded to the
// nearest frame, so 1.2 s becomes 36 frames even if the product falls slightly short.
QList<Clip> lengths(const QList<double>& seconds, double fps = 30)
{
    QList<Clip> clips;
    qint64 at = 0;
    for (qsizetype i = 0; i < seconds.size(); ++i) {
        const qint64 frames = qint64(std::llround(seconds[i] * fps));
        clips.append(clipOf(QStringLiteral("c%1").arg(i), at, frames));
        at += frames;
    }
    return clips;
}

TEST(PacingModel, RatesThePaceOfTheEligibleClips)
{
    Clip gap = clipOf(QStringLiteral("g"), 0, 900);
    gap.type = NLEClipType::gap;
    Clip off = clipOf(QStringLiteral("d"), 0, 900);
    off.disabled = true;
    // An empty list, a gap and a disabled clip all count as nothing to measure. The result equals
    // a default analysis, whose rating reads Snappy.
    for (const QList<Clip>& none : {QList<Clip>{}, QList<Clip>{gap}, QList<Clip>{off}}) {
        const PacingAnalysis a = PacingModel::analyze(none, 30);
        EXPECT_EQ(a, PacingAnalysis{});
        EXPECT_EQ(a.rating(), QStringLiteral("Snappy"));
    }

    // The averages 2, 4 and 8 s show that each boundary belongs to the slower pace. In the first
    // case the average of 3 s still recommends Moderate, but the spread is larger than the
    // average, so the rating says Erratic and the 9 s clip is the one to tighten.
    struct Case {
        const char* name;
        QList<double> seconds;
        PacingTarget target;
        const char* rating;
        QList<QString> tighten;
    } cases[] = {
        {"1, 1, 1, 9 s", {1, 1, 1, 9}, PacingTarget::moderate, "Erratic", {QStringLiteral("c3")}},
        {"exactly 2", {2, 2}, PacingTarget::moderate, "Moderate", {}},
        {"exactly 4", {4}, PacingTarget::deliberate, "Deliberate", {}},
        {"exactly 8", {8, 8, 8}, PacingTarget::slow, "Slow", {}},
        {"quick", {1, 1.2}, PacingTarget::snappy, "Snappy", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PacingAnalysis a = PacingModel::analyze(lengths(c.seconds), 30);
        EXPECT_EQ(a.recommendedTarget, c.target);
        EXPECT_EQ(a.rating(), QString::fromLatin1(c.rating));
        EXPECT_EQ(a.tightCandidateClipIDs, c.tighten);
    }
    const PacingAnalysis erratic = PacingModel::analyze(lengths({1, 1, 1, 9}), 30);
    EXPECT_DOUBLE_EQ(erratic.averageDurationSeconds, 3.0);
    // The squared distances from the mean of 3 are 4, 4, 4 and 36. Their sum of 48 is divided by
    // all four clips, not by three, which gives 12.
    EXPECT_NEAR(erratic.standardDeviation, std::sqrt(12.0), 1e-12);
    // A rate of 0 measures at one frame a second.
    EXPECT_DOUBLE_EQ(PacingModel::analyze({clipOf(QStringLiteral("a"), 0, 5)}, 0).averageDurationSeconds, 5.0);
    EXPECT_EQ(rawValue(PacingTarget::moderate), QString::fromUtf8("Moderate (2\u20134s)"));
}

TEST(PacingModel, CandidateListsAreCappedInInputOrder)
{
    // The 20 short and 12 long clips average 4.375 s, and only the 10 s ones stand out. All start
    // at frame 0, so the order of the results can only come from the list.
    QList<Clip> clips;
    for (int i = 0; i < 20; ++i)
        clips.append(clipOf(QStringLiteral("s%1").arg(i), 0, 30));
    for (int i = 0; i < 12; ++i)
        clips.append(clipOf(QStringLiteral("l%1").arg(i), 0, 300, QStringLiteral("dialogue")));
    const PacingAnalysis a = PacingModel::analyze(clips, 30);
    // Twelve clips qualify for both lists, but one stops at ten and the other at five.
    ASSERT_EQ(a.tightCandidateClipIDs.size(), 10);
    EXPECT_EQ(a.tightCandidateClipIDs.first(), QStringLiteral("l0"));
    EXPECT_EQ(a.tightCandidateClipIDs.last(), QStringLiteral("l9"));
    ASSERT_EQ(a.holdCandidateClipIDs.size(), 5);
    EXPECT_EQ(a.holdCandidateClipIDs.last(), QStringLiteral("l4"));
    // One dialogue clip alone is held but never tightened.
    const PacingAnalysis one =
        PacingModel::analyze({clipOf(QStringLiteral("d"), 0, 90, QStringLiteral("dialogue"))}, 30);
    EXPECT_TRUE(one.tightCandidateClipIDs.isEmpty());
    EXPECT_EQ(one.holdCandidateClipIDs, QList<QString>{QStringLiteral("d")});
    EXPECT_EQ(one.standardDeviation, 0);
}

TEST(RoughCut, VariantsGrowTowardsTheStrategysLongestTarget)
{
    // Asking for zero variants gives an empty list, even with clips to choose from.
    EXPECT_TRUE(
        RoughCutEngine::generateVariants(RoughCutStrategy::highlight, lengths({5}), std::nullopt, 30, 0).isEmpty());

    // Of the 40 clips, ten are dialogue, ten are b-roll and twenty have no role.
    QList<Clip> clips;
    for (int i = 0; i < 40; ++i)
        clips.append(clipOf(QStringLiteral("c%1").arg(i), i * 300, 300,
                            i % 4 == 0       ? std::optional(QStringLiteral("dialogue"))
                                : i % 4 == 1 ? std::optional(QStringLiteral("broll"))
                                             : std::nullopt));
    const QList<RoughCutVariant> variants =
        RoughCutEngine::generateVariants(RoughCutStrategy::highlight, clips, std::nullopt, 30, 3);
    ASSERT_EQ(variants.size(), 3);
    // Targets 900, 2,250 and 3,600 frames, reached with 300-frame clips.
    const qint64 expected[] = {900, 2400, 3600};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(variants[i].name, QStringLiteral("Highlight v%1").arg(i + 1));
        EXPECT_EQ(variants[i].estimatedDurationFrames, expected[i]);
        EXPECT_EQ(variants[i].strategy, RoughCutStrategy::highlight);
        // The score rises with the variant's place and with the share of clips used: 3, 8 and 12
        // of 40 give 0.565, 0.69 and 0.81.
        EXPECT_NEAR(variants[i].qualityScore, 0.55 + 0.1 * i + 0.2 * variants[i].selectedClipIDs.size() / 40.0, 1e-12);
        EXPECT_FALSE(variants[i].id.isEmpty());
    }
    EXPECT_NE(variants[0].id, variants[1].id);
    // Dialogue clips rank first, in input order.
    EXPECT_EQ(variants[0].selectedClipIDs,
              (QList<QString>{QStringLiteral("c0"), QStringLiteral("c4"), QStringLiteral("c8")}));
    EXPECT_EQ(variants[0].rationale,
              QStringLiteral("3 clips selected: 3 dialogue, 0 b-roll. Peak moments, music-synced, montage rhythm."));
    // A longer variant starts with the same clips as the shorter one and only adds to them.
    for (qsizetype k = 0; k < variants[1].selectedClipIDs.size() && k < variants[0].selectedClipIDs.size(); ++k)
        EXPECT_EQ(variants[1].selectedClipIDs[k], variants[0].selectedClipIDs[k]);

    // With two variants the targets are the strategy's shortest and longest. 450 frames need two
    // 300-frame clips, and 1,800 need six.
    const QList<RoughCutVariant> two =
        RoughCutEngine::generateVariants(RoughCutStrategy::tightSocial, clips, std::nullopt, 30, 2);
    EXPECT_EQ(two[0].name, QStringLiteral("Tight v1"));
    EXPECT_EQ(two[0].estimatedDurationFrames, 600); // 450-frame target
    EXPECT_EQ(two[1].estimatedDurationFrames, 1800);
    EXPECT_EQ(RoughCutEngine::generateVariants(RoughCutStrategy::fullForm, clips, std::nullopt, 30, 1)[0].name,
              QStringLiteral("Full v1"));
}

TEST(RoughCut, EmptyAndShortClipsAndScores)
{
    // Having no clips still yields the number of variants asked for, each empty. The share of
    // clips used then adds nothing to the score, although the clip count it is divided by is zero.
    const QList<RoughCutVariant> empty =
        RoughCutEngine::generateVariants(RoughCutStrategy::narrative, {}, std::nullopt, 30, 3);
    ASSERT_EQ(empty.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(empty[i].selectedClipIDs.isEmpty());
        EXPECT_EQ(empty[i].estimatedDurationFrames, 0);
        EXPECT_NEAR(empty[i].qualityScore, 0.55 + 0.1 * i, 1e-12);
        EXPECT_TRUE(empty[i].rationale.startsWith(QStringLiteral("0 clips selected: 0 dialogue, 0 b-roll.")));
    }
    // At 29.97 fps a clip needs 14 frames; gaps never count.
    Clip gap = clipOf(QStringLiteral("gap"), 0, 900);
    gap.type = NLEClipType::gap;
    const QList<RoughCutVariant> short_ = RoughCutEngine::generateVariants(
        RoughCutStrategy::highlight, {clipOf(QStringLiteral("13"), 0, 13), clipOf(QStringLiteral("14"), 13, 14), gap},
        std::nullopt, 29.97, 1);
    EXPECT_EQ(short_[0].selectedClipIDs, QList<QString>{QStringLiteral("14")});

    EXPECT_DOUBLE_EQ(
        RoughCutEngine::clipScore(clipOf(QStringLiteral("b"), 0, 30, QStringLiteral("broll")), std::nullopt), 0.45);
    EXPECT_DOUBLE_EQ(
        RoughCutEngine::clipScore(clipOf(QStringLiteral("d"), 0, 30, QStringLiteral("dialogue")), std::nullopt), 0.6);
    // The shot, the beat at frame 10 and the word at frame 5 all fall inside clip x, which covers
    // frames 0 to 30.
    PerceptionGraph graph;
    PerceptionShot shot;
    shot.startFrame = 0;
    shot.endFrame = 30;
    shot.confidence = 0.95;
    graph.shots.append(shot);
    graph.beats.append({QStringLiteral("b"), 10, QStringLiteral("cut"), 1});
    graph.speakers.append(PerceptionSpeaker{});
    TranscriptWord word;
    word.startFrame = 5;
    graph.transcriptWords.append(word);
    EXPECT_DOUBLE_EQ(RoughCutEngine::clipScore(clipOf(QStringLiteral("x"), 0, 30), graph), 1.0);
    graph.speakers.clear();
    EXPECT_NEAR(RoughCutEngine::clipScore(clipOf(QStringLiteral("x"), 0, 30), graph), 1.0, 1e-12);
    // Clip y starts at frame 100, past everything in the graph, so it scores 0.5.
    EXPECT_NEAR(RoughCutEngine::clipScore(clipOf(QStringLiteral("y"), 100, 30), graph), 0.5, 1e-12);

    QList<Clip> five;
    for (int i = 0; i < 5; ++i)
        five.append(clipOf(QStringLiteral("c%1").arg(i), i * 30, 30));
    // All five clips together are far shorter than the last target, so all are taken. The formula
    // would give 0.55 + 0.4 + 0.2 = 1.15, and the score has to stay at or below 1.
    const double last =
        RoughCutEngine::generateVariants(RoughCutStrategy::highlight, five, std::nullopt, 30, 5)[4].qualityScore;
    EXPECT_GE(last, 0.95);
    EXPECT_LE(last, 1.0);
}

} // namespace
} // namespace oryn
