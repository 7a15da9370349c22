/*
 * Google Test cases for AIScoreStore, which grades clips from a PerceptionGraph. Small builders
 * make shots, graphs and clips, and the tests compare the resulting dimensions, weighted overall
 * score, grade and recommendations with hand-worked numbers. Exposure and stability come from the
 * shots that a clip overlaps, or from summary scores when there are none; the audio score is the
 * same for clips of one graph. The store keeps its results newest first and selects the latest
 * one. Nothing here needs a wait.
 */
#include "Core/Store/AIVision/AIScoreStore.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

PerceptionShot shot(qint64 start, qint64 end, LuminanceBand band, double motion)
{
    PerceptionShot s;
    s.id = QStringLiteral("s%1").arg(start);
    s.startFrame = start;
    s.endFrame = end;
    s.luminanceBand = band;
    s.motionLevel = motion;
    return s;
}

PerceptionGraph graph(double summary, QList<PerceptionShot> shots)
{
    PerceptionGraph g;
    g.quality.pacingScore = summary;
    g.quality.audioScore = summary;
    g.quality.colorScore = summary;
    g.quality.framingScore = summary;
    g.shots = std::move(shots);
    return g;
}

Clip clipAt(const QString& name, qint64 start, qint64 length)
{
    Clip c;
    c.id = name;
    c.name = name;
    c.timelineStartFrame = start;
    c.durationFrames = length;
    return c;
}

// Returns -1 for a dimension that is not in the result. Stability can be negative too, so -1 marks
// absence only because no test here expects that score.
double scoreOf(const AIScoreResult& r, const char* name)
{
    for (const QualityDimension& d : r.dimensions)
        if (d.name == QLatin1String(name))
            return d.score;
    return -1;
}

// Clarity, audio, colour and pacing are 50, exposure is 90 for mid shots, and stability is (1 -
// 0.2) × 100 = 80. Weighted: 50·0.25 + 90·0.2 + 50·0.2 + 80·0.15 + 50·0.1 + 50·0.1 = 62.5, a D
// because it lies between 60 and 70.
TEST(AIScore, TheWorkedExampleGivesSixtyTwoAndAHalf)
{
    const AIScoreResult r =
        AIScoreStore::score(QStringLiteral("A"),
                            graph(0.5, {shot(0, 50, LuminanceBand::mid, 0.2), shot(50, 100, LuminanceBand::mid, 0.2)}));
    ASSERT_EQ(r.dimensions.size(), 6);
    QStringList names;
    for (const QualityDimension& d : r.dimensions)
        names.append(d.name);
    EXPECT_EQ(names,
              (QStringList{"Visual Clarity", "Exposure", "Audio Clarity", "Stability", "Color Grading", "Pacing Fit"}));
    EXPECT_EQ(scoreOf(r, "Exposure"), 90);
    EXPECT_DOUBLE_EQ(scoreOf(r, "Stability"), 80);
    EXPECT_DOUBLE_EQ(r.overallScore, 62.5);
    EXPECT_EQ(AIScoreResult::grade(r.overallScore), QStringLiteral("D"));
    EXPECT_EQ(r.gradeColor(), QStringLiteral("orange"));
    // Four dimensions stand at 50 and bring one recommendation each; exposure at 90 and stability
    // at 80 bring none.
    ASSERT_EQ(r.topRecommendations.size(), 4);
    EXPECT_TRUE(r.topRecommendations[0].startsWith(QStringLiteral("Audio")));
    EXPECT_TRUE(r.topRecommendations[1].startsWith(QStringLiteral("Color")));
    EXPECT_TRUE(r.topRecommendations[2].startsWith(QStringLiteral("Improve")));
    EXPECT_TRUE(r.topRecommendations[3].startsWith(QStringLiteral("Pacing")));
}

TEST(AIScore, WithNobodyFoundClarityIsNotJudgedAndTheRestShareItsWeight)
{
    PerceptionGraph nobody = graph(0.8, {shot(0, 50, LuminanceBand::mid, 0.0)});
    // Clarity is left out when the framing score is 0 and the graph has no subjects. Adding one
    // subject below brings it back although the framing score stays 0.
    nobody.quality.framingScore = 0;
    const AIScoreResult r = AIScoreStore::score(QStringLiteral("A"), nobody);
    QStringList names;
    for (const QualityDimension& d : r.dimensions)
        names.append(d.name);
    EXPECT_EQ(names, (QStringList{"Exposure", "Audio Clarity", "Stability", "Color Grading", "Pacing Fit"}));
    // (90·0.2 + 80·0.2 + 100·0.15 + 80·0.1 + 80·0.1) ÷ 0.75
    EXPECT_NEAR(r.overallScore, 65.0 / 0.75, 1e-9);
    // Someone in frame: clarity is judged again, on the same weights as ever.
    nobody.subjects.append(PerceptionSubject{});
    EXPECT_EQ(AIScoreStore::score(QStringLiteral("A"), nobody).dimensions.size(), 6);
}

TEST(AIScore, GradeEdgesAndColours)
{
    // Lower bounds belong to the higher grade, and scores are not rounded first: 90 is an A and
    // 89.99 a B. Negative scores are an F.
    struct Case {
        double score;
        const char* grade;
        const char* colour;
    } cases[] = {
        {90, "A", "systemGreen"}, {89.99, "B", "green"}, {80, "B", "green"}, {70, "C", "accent"},
        {60, "D", "orange"},      {59.99, "F", "red"},   {-5, "F", "red"},   {71.26, "C", "accent"},
    };
    for (const Case& c : cases) {
        AIScoreResult r;
        r.overallScore = c.score;
        EXPECT_EQ(AIScoreResult::grade(c.score), QString::fromUtf8(c.grade)) << c.score;
        EXPECT_EQ(r.gradeColor(), QString::fromUtf8(c.colour)) << c.score;
    }
}

TEST(AIScore, RecommendationThresholdsAreStrict)
{
    // The limits are 60 for clarity and 65 for exposure: a score on the limit brings no
    // recommendation, while 59.9 or 64.9 does.
    struct Case {
        double summary;
        QList<PerceptionShot> shots;
        const char* dimension;
        bool recommended;
    } cases[] = {
        {0.6, {}, "Visual Clarity", false}, {0.599, {}, "Visual Clarity", true},
        {0.0, {}, "Visual Clarity", false}, {0.65, {}, "Exposure", false}, // without shots exposure is the colour score
        {0.649, {}, "Exposure", true},      {0.9, {shot(0, 10, LuminanceBand::mid, 1.5)}, "Stability", false}, // -50
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dimension << " " << c.summary);
        const AIScoreResult r = AIScoreStore::score(QStringLiteral("x"), graph(c.summary, c.shots));
        for (const QualityDimension& d : r.dimensions) {
            // Compares only when the named dimension is in the result; a row whose dimension was
            // left out checks nothing here.
            if (d.name == QLatin1String(c.dimension)) {
                EXPECT_EQ(d.recommendation.has_value(), c.recommended);
            }
        }
    }
    const AIScoreResult unstable =
        AIScoreStore::score(QStringLiteral("x"), graph(0.9, {shot(0, 10, LuminanceBand::mid, 1.5)}));
    EXPECT_DOUBLE_EQ(scoreOf(unstable, "Stability"), -50);
    // Exposure is averaged over the shots: a dark shot alone gives 40, so 41 puts the bright one
    // at 42.
    const AIScoreResult mixed = AIScoreStore::score(
        QStringLiteral("x"), graph(0.9, {shot(0, 10, LuminanceBand::dark, 0), shot(10, 20, LuminanceBand::bright, 0)}));
    EXPECT_EQ(scoreOf(mixed, "Exposure"), 41);
    PerceptionGraph noShots = graph(0.3, {});
    // Gives framing a value of its own, to show that without shots stability takes the framing
    // score (72) while exposure takes the colour score (30).
    noShots.quality.framingScore = 0.72;
    const AIScoreResult fallback = AIScoreStore::score(QStringLiteral("x"), noShots);
    EXPECT_DOUBLE_EQ(scoreOf(fallback, "Exposure"), 30);
    EXPECT_DOUBLE_EQ(scoreOf(fallback, "Stability"), 72);
}

TEST(AIScore, EachClipIsScoredAgainstTheShotsItOverlaps)
{
    const PerceptionGraph g = graph(0.5,
                                    {shot(0, 100, LuminanceBand::dark, 0.9), shot(100, 200, LuminanceBand::mid, 0.1),
                                     shot(200, 300, LuminanceBand::highmid, 0.5)});
    AIScoreStore store;
    // The clips cover frames 0 to 100, 150 to 250 and 400 to 450, with the end not included. Each
    // is scored in turn and put in front, so the results come out as C3, B2, A1.
    const QList<Clip> clips{clipAt(QStringLiteral("A1"), 0, 100), clipAt(QStringLiteral("B2"), 150, 100),
                            clipAt(QStringLiteral("C3"), 400, 50)};
    store.scoreAllClips(clips, g);
    ASSERT_EQ(store.results().size(), 3);
    EXPECT_EQ(store.results()[0].clipName, QStringLiteral("C3"));
    EXPECT_EQ(store.results()[2].clipName, QStringLiteral("A1"));
    EXPECT_EQ(store.selectedResult()->id, store.results()[0].id);
    // A1 holds the dark shot alone (it ends where the second begins).
    EXPECT_EQ(scoreOf(store.results()[2], "Exposure"), 40);
    EXPECT_DOUBLE_EQ(scoreOf(store.results()[2], "Stability"), 10);
    // B2 overlaps the mid and high-mid shots.
    EXPECT_EQ(scoreOf(store.results()[1], "Exposure"), 86);
    // The mean motion of the two shots is (0.1 + 0.5) / 2 = 0.3, which leaves 70.
    EXPECT_DOUBLE_EQ(scoreOf(store.results()[1], "Stability"), 70);
    // C3 overlaps nothing: the summary stands in.
    EXPECT_DOUBLE_EQ(scoreOf(store.results()[0], "Exposure"), 50);
    EXPECT_DOUBLE_EQ(scoreOf(store.results()[0], "Stability"), 50);
    // The summary dimensions stay graph-wide.
    for (const AIScoreResult& r : store.results())
        EXPECT_DOUBLE_EQ(scoreOf(r, "Audio Clarity"), 50);
    EXPECT_FALSE(store.isScoring());
    EXPECT_EQ(store.scoringProgress(), 1.0);
}

TEST(AIScore, WithoutAGraphNothingIsGraded)
{
    AIScoreStore store;
    store.scoreClip(QStringLiteral("Current Clip"), std::nullopt);
    store.scoreAllClips({clipAt(QStringLiteral("A"), 0, 10)}, std::nullopt);
    EXPECT_TRUE(store.results().isEmpty());
    EXPECT_FALSE(store.selectedResult());
    EXPECT_EQ(store.statusMessage(), QStringLiteral("Run Analyze first to enable perception-based scoring."));
    // A scoring that succeeds also clears the message left by the failed calls.
    store.scoreClip(QStringLiteral("Current Clip"), graph(0.5, {}));
    EXPECT_TRUE(store.statusMessage().isEmpty());
    ASSERT_EQ(store.results().size(), 1);
    // An empty clip list adds nothing and keeps the earlier result.
    store.scoreAllClips({}, graph(0.5, {}));
    EXPECT_EQ(store.results().size(), 1);
}

TEST(AIScore, HistoryKeepsNewestFirstAndSelectsByID)
{
    AIScoreStore store;
    store.scoreClip(QStringLiteral("first"), graph(0.5, {}));
    store.scoreClip(QStringLiteral("second"), graph(0.9, {}));
    ASSERT_EQ(store.results().size(), 2);
    EXPECT_EQ(store.selectedResult()->clipName, QStringLiteral("second"));
    store.selectResult(store.results()[1].id);
    EXPECT_EQ(store.selectedResult()->clipName, QStringLiteral("first"));
    // An unknown id leaves the selection where it was instead of clearing it.
    store.selectResult(QStringLiteral("unknown"));
    EXPECT_EQ(store.selectedResult()->clipName, QStringLiteral("first"));
    // A new score takes over the selection, even after an older result was chosen by hand.
    store.scoreClip(QStringLiteral("third"), graph(0.5, {}));
    EXPECT_EQ(store.selectedResult()->clipName, QStringLiteral("third"));
}

} // namespace
} // namespace oryn
