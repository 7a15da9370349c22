#include "Core/Engine/Audio/LoudnessMeter.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

test::MediaFixtures& fixtures()
{
    static test::MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

struct SignalCase {
    const char* tag;
    const char* expression; // one formula per channel
    double seconds;
    double integrated; // what the signal must read, LUFS
    const char* layout = "";
};

// −23 dBFS is an amplitude of 0.0707946; −1 dBFS is 0.891251.
const SignalCase kSignals[] = {
    {"sine_both", "0.0707946*sin(2*PI*1000*t)|0.0707946*sin(2*PI*1000*t)", 5, -23.0},
    {"sine_left", "0.0707946*sin(2*PI*1000*t)|0", 5, -26.0},
    {"sine_opposite", "0.0707946*sin(2*PI*1000*t)|-0.0707946*sin(2*PI*1000*t)", 5, -23.0},
    {"mono_sine", "0.0707946*sin(2*PI*1000*t)", 5, -26.0},
    // Samples fall between the crests: the sample peak is 3 dB under the true peak.
    // It fades in, so no resampler rings on a step at the start.
    {"true_peak", "0.891251*min(t/0.5,1)*sin(2*PI*12000*t+PI/4)|0.891251*min(t/0.5,1)*sin(2*PI*12000*t+PI/4)", 4, NAN},
    // Loud then quiet: a real loudness range.
    {"steps", "(if(lt(t,4),0.3,0.03))*sin(2*PI*440*t)|(if(lt(t,4),0.3,0.03))*sin(2*PI*440*t)", 10, NAN},
    // Surrounds weigh more and the low-frequency channel not at all.
    {"surround51",
     "0.1*sin(2*PI*1000*t)|0.1*sin(2*PI*700*t)|0.1*sin(2*PI*500*t)|0.1*sin(2*PI*60*t)|0.1*sin(2*PI*900*t)|"
     "0.1*sin(2*PI*1100*t)",
     5, NAN, "5.1(side)"},
    {"surround71",
     "0.1*sin(2*PI*1000*t)|0.1*sin(2*PI*700*t)|0.1*sin(2*PI*500*t)|0.1*sin(2*PI*60*t)|0.1*sin(2*PI*900*t)|"
     "0.1*sin(2*PI*1100*t)|0.1*sin(2*PI*1300*t)|0.1*sin(2*PI*1500*t)",
     5, NAN, "7.1"},
};

class LoudnessAgainstFfmpeg : public ::testing::TestWithParam<SignalCase> { };

TEST_P(LoudnessAgainstFfmpeg, MatchesItsEbur128Filter)
{
    const SignalCase& signal = GetParam();
    const QString path = fixtures().expressionWav(signal.tag, signal.expression, signal.seconds, 48000,
                                                  QString::fromLatin1(signal.layout));
    ASSERT_FALSE(path.isEmpty());
    const auto reference = test::MediaFixtures::ffmpegLoudness(path);
    ASSERT_TRUE(reference.ok);

    const LoudnessReport report = LoudnessMeter::measure(path, 30);
    // ffmpeg prints one decimal.
    EXPECT_NEAR(report.integrated, reference.integrated, 0.1);
    EXPECT_NEAR(report.range, reference.range, 0.2);
    EXPECT_NEAR(report.truePeak, reference.truePeak, 0.2);
    if (!std::isnan(signal.integrated)) {
        EXPECT_NEAR(report.integrated, signal.integrated, 0.05);
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, LoudnessAgainstFfmpeg, ::testing::ValuesIn(kSignals),
                         [](const auto& p) { return std::string(p.param.tag); });

TEST(LoudnessMeter, TruePeakSeesBetweenTheSamples)
{
    const QString path = fixtures().expressionWav(kSignals[4].tag, kSignals[4].expression, kSignals[4].seconds);
    const LoudnessReport report = LoudnessMeter::measure(path, 30);
    EXPECT_NEAR(report.truePeak, -1.0, 0.2); // the samples themselves reach only −4 dBFS
}

TEST(LoudnessMeter, SilenceGivesTheFloorNotABoost)
{
    const QString path = fixtures().expressionWav("silence", "0|0", 5);
    const auto reference = test::MediaFixtures::ffmpegLoudness(path);
    ASSERT_TRUE(reference.ok);
    EXPECT_NEAR(reference.integrated, -70.0, 0.05);
    EXPECT_EQ(LoudnessMeter::measure(path, 30), LoudnessReport::silent());
}

TEST(LoudnessMeter, LessThanOneBlockGivesTheFloor)
{
    const QString path = fixtures().expressionWav("short_tone", "0.5*sin(2*PI*1000*t)|0.5*sin(2*PI*1000*t)", 0.3);
    EXPECT_EQ(LoudnessMeter::measure(path, 30).integrated, LoudnessReport::kFloor);
}

TEST(LoudnessMeter, FilesThatCannotBeMeasuredSaySo)
{
    const QString paths[] = {
        test::fixtureCacheDir() + QStringLiteral("/no_such_file.wav"),
        fixtures().textFile("not_audio_v1.wav", "RIFF but not really"),
        fixtures().silentH264Mp4(1), // pictures, no sound
        fixtures().zeroByteFile("wav"),
    };
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const LoudnessReport report = LoudnessMeter::measure(path, 30);
        EXPECT_FALSE(report.measured());
        EXPECT_EQ(report, LoudnessReport::notMeasured());
    }
}

TEST(LoudnessMeter, MomentaryAndShortTermMaximaFollowTheLoudestWindows)
{
    // 2 s at −30 dBFS, 1 s at −20 dBFS, 3 s at −30 dBFS, the same in both channels.
    const char* level = "(if(between(t,2,3),0.1,0.0316228))*sin(2*PI*1000*t)";
    const QString path = fixtures().expressionWav("burst", QStringLiteral("%1|%1").arg(QLatin1String(level)), 6);
    const LoudnessReport report = LoudnessMeter::measure(path, 30);
    EXPECT_NEAR(report.momentaryMax, -20.0, 0.1);
    // The loudest 3 s hold the burst and 2 s of the quieter tone.
    EXPECT_NEAR(report.shortTermMax, 10.0 * std::log10((0.01 + 2 * 0.001) / 3.0), 0.1);
    EXPECT_NEAR(report.integrated, test::MediaFixtures::ffmpegLoudness(path).integrated, 0.1);
}

TEST(LoudnessMeter, ARangeMeasuresOnlyItsOwnPart)
{
    // The steps file is 4 s loud, then 6 s twenty decibels quieter.
    const QString steps = fixtures().expressionWav("steps", kSignals[5].expression, kSignals[5].seconds);
    const QString quiet = fixtures().expressionWav("quiet_part", "0.03*sin(2*PI*440*t)|0.03*sin(2*PI*440*t)", 5);
    const LoudnessReport alone = LoudnessMeter::measure(quiet, 30);
    const LoudnessReport part = LoudnessMeter::measureRange(steps, 5, 10);
    EXPECT_NEAR(part.integrated, alone.integrated, 0.05);
    EXPECT_NEAR(part.truePeak, alone.truePeak, 0.05);
    EXPECT_NEAR(LoudnessMeter::measureRange(steps, 0, 4).integrated, alone.integrated + 20.0, 0.05);
    EXPECT_EQ(LoudnessMeter::measureRange(steps, 4, 4), LoudnessReport::notMeasured());
}

TEST(LoudnessMeter, StopsWhenAskedAndReportsProgress)
{
    const QString path = fixtures().expressionWav(kSignals[0].tag, kSignals[0].expression, kSignals[0].seconds);
    int calls = 0;
    const LoudnessReport stopped = LoudnessMeter::measure(path, 30, [&](double) { return ++calls < 2; });
    EXPECT_EQ(stopped, LoudnessReport::notMeasured());
    EXPECT_EQ(calls, 2);

    JobRegistry jobs;
    auto job = LoudnessMeter::measureAsync(jobs, path, 30);
    EXPECT_EQ(job.result(), LoudnessMeter::measure(path, 30));
    EXPECT_EQ(job.progress(), 1.0f);
}

TEST(LoudnessMeter, ACancelledMeasurementIsNotMeasured)
{
    const QString path = fixtures().expressionWav("steps", kSignals[5].expression, kSignals[5].seconds);
    JobRegistry jobs(1);
    // The first job keeps the only thread busy, so the second is cancelled before it runs.
    auto first = LoudnessMeter::measureAsync(jobs, path, 30);
    auto second = LoudnessMeter::measureAsync(jobs, path, 30);
    second.cancel();
    EXPECT_EQ(first.result(), LoudnessMeter::measure(path, 30));
    EXPECT_TRUE(second.isCancelled());
    EXPECT_EQ(second.result(), LoudnessReport::notMeasured());
}

} // namespace
} // namespace oryn
