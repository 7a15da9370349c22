/*
 * Checks the arithmetic that places beat lines on video frames and derives a tempo from taps or
 * imported beat positions. A grid's tempo, subdivision and offset give a step in frames; each line
 * is rounded separately, and its index decides whether it is a downbeat or a bar line. The tempo
 * functions average intervals and clamp the result to 20 to 300 BPM, or give nothing when there is
 * no usable interval.
 */
#include "Core/Engine/Audio/BeatGrid.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

// One grid and the lines expected from it. `offset`, `from` and `to` are frames; `from` is
// included and `to` is not, so a line landing exactly on `to` is left out.
struct GridCase {
    const char* name;
    double bpm;
    BeatGridSubdivision subdivision;
    qint64 numerator;
    double fps;
    qint64 offset, from, to;
    QList<qint64> frames;
    QList<qint64> indices;
    QList<qint64> downbeats; // indices that are downbeats
};

// At 120 BPM and 30 fps a quarter is 15 frames, so offset 10 gives 10, 25, 40, 55. Eighths step by
// 7.5: index 3 from offset -20 lies at 2.5 and rounds up to 3. Downbeats count grid lines, not
// quarters, so in three they fall on indices 3 and 6. In the sixteenth case the rate of 0.5 counts
// as 1, making the step 0.05 frames: index 9 at 0.45 rounds to 0, while index 10 at 0.5 rounds to
// 1 and is out of range.
const GridCase kGrids[] = {
    {"quarter_30fps", 120, BeatGridSubdivision::quarter, 4, 30, 10, 0, 61, {10, 25, 40, 55}, {0, 1, 2, 3}, {0}},
    // 14.985 frames a beat: each line rounds from its own position, no drift.
    {"quarter_2997",
     120,
     BeatGridSubdivision::quarter,
     4,
     29.97,
     0,
     0,
     80,
     {0, 15, 30, 45, 60, 75},
     {0, 1, 2, 3, 4, 5},
     {0, 4}},
    // Lines before `from` are counted but not listed.
    {"eighth_three_four_negative_offset",
     120,
     BeatGridSubdivision::eighth,
     3,
     30,
     -20,
     0,
     40,
     {3, 10, 18, 25, 33},
     {3, 4, 5, 6, 7},
     {3, 6}},
    // A step under one frame: positions round, none is lost to accumulated error.
    {"sixteenth_one_fps",
     300,
     BeatGridSubdivision::sixteenth,
     4,
     0.5,
     0,
     0,
     1,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
     {0, 4, 8}},
    // A numerator below 1 counts as 1: every line is a downbeat.
    {"numerator_zero", 60, BeatGridSubdivision::quarter, 0, 1, 0, 0, 3, {0, 1, 2}, {0, 1, 2}, {0, 1, 2}},
    {"offset_at_end", 120, BeatGridSubdivision::quarter, 4, 30, 61, 0, 61, {}, {}, {}},
    {"whole_from_late", 120, BeatGridSubdivision::whole, 4, 30, 0, 100, 300, {120, 180, 240}, {2, 3, 4}, {4}},
};

class BeatGridLines : public ::testing::TestWithParam<GridCase> { };

TEST_P(BeatGridLines, ListsRoundedLinesInRange)
{
    const GridCase& c = GetParam();
    // The settings are filled by position, with the numerator before the subdivision, whereas
    // GridCase lists them the other way round.
    BeatGridSettings grid{true, c.bpm, c.numerator, c.subdivision, c.offset};
    const QList<BeatFrame> lines = BeatGrid::beatFrames(grid, c.from, c.to, c.fps);
    QList<qint64> frames, indices, downbeats;
    for (const BeatFrame& line : lines) {
        frames << line.frame;
        indices << line.beatIndex;
        if (line.isDownbeat)
            downbeats << line.beatIndex;
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(indices, c.indices);
    EXPECT_EQ(downbeats, c.downbeats);
}

// The case names become part of the test names, so they must be unique and use just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BeatGridLines, ::testing::ValuesIn(kGrids),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(BeatGrid, NoLinesWhenOffOrWithoutATempo)
{
    BeatGridSettings grid;
    EXPECT_TRUE(BeatGrid::beatFrames(grid, 0, 1000, 30).isEmpty()); // off by default
    grid.enabled = true;
    // NaN is listed apart from zero and negatives because comparisons such as `bpm <= 0` are false
    // for it.
    for (double bpm : {0.0, -120.0, std::nan("")}) {
        grid.bpm = bpm;
        EXPECT_TRUE(BeatGrid::beatFrames(grid, 0, 1000, 30).isEmpty()) << bpm;
    }
}

TEST(BeatGrid, BarLinesEveryFourBarsOfTheSignature)
{
    // Fifteen seconds at 30 fps are 450 frames, or 30 beats of 15 frames. Four bars of three beats
    // make 12, so bar lines fall on 0, 12 and 24.
    BeatGridSettings grid{true, 120, 3, BeatGridSubdivision::quarter, 0};
    QList<qint64> bars;
    for (const BeatFrame& line : BeatGrid::beatFrames(grid, 0, 30 * 15, 30))
        if (line.isBarLine)
            bars << line.beatIndex;
    EXPECT_EQ(bars, (QList<qint64>{0, 12, 24}));
}

TEST(BeatGrid, AFineGridOverALongTimelineStaysBounded)
{
    // With the end at the largest qint64 the range alone would never stop the loop in practice;
    // the line cap does.
    BeatGridSettings grid{true, 300, 4, BeatGridSubdivision::sixteenth, 0};
    const auto lines = BeatGrid::beatFrames(grid, 0, std::numeric_limits<qint64>::max(), 1);
    EXPECT_EQ(lines.size(), BeatGrid::kMaxLines);
}

TEST(TapTempo, TapsWithinFourSecondsSetTheTempo)
{
    struct Case {
        QList<qint64> taps;
        std::optional<double> bpm;
    };
    // The tempo comes from the mean interval: three intervals over 1600 ms average 533.3 ms, which
    // is 112.5 BPM. A single tap has no interval and so no tempo.
    const Case cases[] = {
        {{0}, std::nullopt}, {{0, 500}, 120.0}, {{0, 500, 1000, 1600}, 60.0 / (1.6 / 3)}, // 112.5
        {{0, 100}, 300.0}, // clamped from 600
        {{0, 3500}, 20.0}, // clamped from 17.1
    };
    for (const Case& c : cases)
        EXPECT_EQ(BeatGrid::tappedTempo(c.taps), c.bpm) << c.taps.size();
    // A tap exactly four seconds old no longer counts.
    EXPECT_EQ(BeatGrid::recentTaps({0, 1000, 4000}, 4000), (QList<qint64>{1000, 4000}));
    // After a long pause the new tap is the sole survivor, so counting starts afresh.
    EXPECT_EQ(BeatGrid::recentTaps({0, 10000}, 10000), (QList<qint64>{10000}));
}

TEST(ImportedTempo, FirstEightIntervalsClampedToTheTempoRange)
{
    EXPECT_EQ(BeatGrid::importedTempo({0, 15, 30, 45}, 30), 120.0);
    QList<qint64> frames;
    for (int i = 0; i < 20; ++i)
        frames << i * 15;
    // These slower beats come after the first eight intervals and must not count. Averaging all 28
    // intervals would give about 91 BPM instead of 120.
    for (int i = 1; i < 10; ++i)
        frames << frames.last() + 30;
    EXPECT_EQ(BeatGrid::importedTempo(frames, 30), 120.0);
    EXPECT_EQ(BeatGrid::importedTempo({10, 10, 10}, 30), 300.0); // no movement: the fastest tempo
    EXPECT_EQ(BeatGrid::importedTempo({0, 600}, 30), 20.0); // 3 BPM, clamped
    EXPECT_EQ(BeatGrid::importedTempo({100, 40}, 30), std::nullopt); // running backwards
    EXPECT_EQ(BeatGrid::importedTempo({5}, 30), std::nullopt);
    EXPECT_EQ(BeatGrid::importedTempo({0, 2}, 0), 30.0); // a rate below 1 counts as 1
}

TEST(BeatGridSubdivision, RawValuesRoundTrip)
{
    QStringList raws;
    for (BeatGridSubdivision s : allBeatGridSubdivisions()) {
        raws << rawValue(s);
        EXPECT_EQ(beatGridSubdivisionFromRawValue(rawValue(s)), s);
    }
    EXPECT_EQ(raws, (QStringList{"1", "1/2", "1/4", "1/8", "1/16"}));
    // Parsing is exact: a trailing space is not trimmed, and the text is rejected.
    EXPECT_EQ(beatGridSubdivisionFromRawValue(QStringLiteral("1/4 ")), std::nullopt);
}

} // namespace
} // namespace oryn
