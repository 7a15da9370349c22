/*
 * Checks the beat detector against sounds whose beats are known beforehand. Click tracks of known
 * tempo and offset give the expected tempo and one expected time per beat, while silence, missing
 * sound and very short sound must all give the one empty result. Detecting at 1000 frames a second
 * turns beat frames into milliseconds, and that run then serves as the yardstick for other rates.
 * The last test covers the job-based entry point, its progress and both ways of stopping early.
 */
#include "Core/Engine/Audio/ORYNBeatDetector.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

// Built on first use rather than at program start, then shared by the tests here.
test::MediaFixtures& fixtures()
{
    static test::MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

struct ClickCase {
    double bpm;
    double offset; // seconds before the first click
};

class ClickTrack : public ::testing::TestWithParam<ClickCase> { };

TEST_P(ClickTrack, ReadsItsTempoAndEveryBeat)
{
    const ClickCase c = GetParam();
    constexpr double kSeconds = 20;
    const QString path = fixtures().clickTrackWav(c.bpm, c.offset, kSeconds);
    ASSERT_FALSE(path.isEmpty());

    // A frame rate of 1000 gives the beats in milliseconds.
    const BeatDetectionResult result = ORYNBeatDetector::detect(path, 1000);
    EXPECT_NEAR(result.bpm, c.bpm, 0.5);
    EXPECT_GT(result.confidence, 0.3);
    EXPECT_TRUE(std::is_sorted(result.beatFrames.begin(), result.beatFrames.end()));

    const double period = 60.0 / c.bpm;
    QList<double> expected;
    // A click is found when half an analysis frame (23 ms) follows it.
    for (double t = c.offset; t <= kSeconds - 0.04; t += period)
        expected.push_back(t * 1000.0);
    // Must stop here on a mismatch, since the loop below indexes the result by the expected count.
    ASSERT_EQ(result.beatFrames.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(double(result.beatFrames[i]), expected[i], 23.0) << "beat " << i;
}

INSTANTIATE_TEST_SUITE_P(Tempi, ClickTrack,
                         ::testing::Values(ClickCase{120, 0}, ClickCase{120, 0.25}, ClickCase{100, 0},
                                           ClickCase{100, 0.4}, ClickCase{128, 0}, ClickCase{128, 0.25},
                                           ClickCase{60, 0.1}),
                         [](const auto& p) {
                             // Test names may hold only letters, digits and underscores, so the
                             // offset is written in hundredths: 0.25 becomes "120bpm_25cs".
                             return std::to_string(int(p.param.bpm)) + "bpm_"
                                 + std::to_string(int(p.param.offset * 100)) + "cs";
                         });

TEST(ORYNBeatDetector, SilenceHasNoTempoAndNoBeats)
{
    // Five seconds is ample length, so the empty result comes from the silence.
    const QString path = fixtures().expressionWav("beat_silence", "0", 5, 44100);
    EXPECT_EQ(ORYNBeatDetector::detect(path, 30), BeatDetectionResult::empty());
}

TEST(ORYNBeatDetector, FilesWithoutSoundGiveTheEmptyResult)
{
    const QString paths[] = {
        test::fixtureCacheDir() + QStringLiteral("/no_such_file.wav"),
        fixtures().silentH264Mp4(1),
        // Shorter than nine analysis frames.
        fixtures().expressionWav("beat_short", "0.5*sin(2*PI*1000*t)", 0.1, 22050),
    };
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(ORYNBeatDetector::detect(path, 30), BeatDetectionResult::empty());
    }
}

TEST(ORYNBeatDetector, BeatsAreInFramesOfTheTimelineRate)
{
    const QString path = fixtures().clickTrackWav(120, 0.25, 20);
    const BeatDetectionResult millis = ORYNBeatDetector::detect(path, 1000);
    ASSERT_FALSE(millis.beatFrames.isEmpty());
    for (double rate : {30.0, 0.0}) {
        const BeatDetectionResult framed = ORYNBeatDetector::detect(path, rate);
        ASSERT_EQ(framed.beatFrames.size(), millis.beatFrames.size());
        // A rate below one counts as one, so at rate 0 a frame lasts 1000 ms and a beat at 750 ms
        // falls in frame 0; at 30 it falls in frame 22. One frame of slack covers the rounding
        // already in the millisecond values.
        const double perFrame = 1000.0 / std::max(rate, 1.0);
        for (qsizetype i = 0; i < framed.beatFrames.size(); ++i)
            EXPECT_NEAR(double(framed.beatFrames[i]), std::floor(millis.beatFrames[i] / perFrame), 1.0);
    }
}

TEST(ORYNBeatDetector, RunsOnAPoolWithProgressAndCanBeCancelled)
{
    const QString path = fixtures().clickTrackWav(120, 0, 20);
    JobRegistry jobs(1);
    auto first = ORYNBeatDetector::detectAsync(jobs, path, 30);
    auto second = ORYNBeatDetector::detectAsync(jobs, path, 30);
    second.cancel();
    EXPECT_EQ(first.result(), ORYNBeatDetector::detect(path, 30));
    // Read after result(), when the job has finished.
    EXPECT_EQ(first.progress(), 1.0f);
    EXPECT_EQ(second.result(), BeatDetectionResult::empty());

    int calls = 0;
    // The callback agrees once and refuses on its second call. Beats found up to then must not
    // leak out as a partial result.
    EXPECT_EQ(ORYNBeatDetector::detect(path, 30, [&](double) { return ++calls < 2; }), BeatDetectionResult::empty());
}

} // namespace
} // namespace oryn
