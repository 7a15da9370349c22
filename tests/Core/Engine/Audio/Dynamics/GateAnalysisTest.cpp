/*
 * Pins down how a noise gate's settings are derived from audio levels, first on hand-made lists of
 * window levels and then on generated WAV files. Both entry points return either a result or a
 * failure, so each test asserts the result before reading its fields. The list cases fix the
 * arithmetic exactly, while the file cases allow tolerances because the levels are measured from
 * sound.
 */
#include "Core/Engine/Audio/Dynamics/GateAnalysis.h"

#include "Core/Engine/Audio/Repair/RepairTestAudio.h"

#include <QFile>

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(GateAnalysis, PercentilesOpenShareAndSuggestionOfTheWindowLevels)
{
    // 800 windows at -60 dB and 200 at -20 dB.
    std::vector<double> levels(800, -60.0);
    levels.insert(levels.end(), 200, -20.0);
    const auto r = GateAnalysis::fromLevels(levels);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->noiseFloorDB, -60.0);
    EXPECT_EQ(r->signalPeakDB, -20.0);
    // A window counts as open when it lies more than 10 dB above the floor: here above -50 dB, so
    // 200 of 1000 windows. The suggested threshold is the floor plus 8 dB, -60 + 8 = -52.
    EXPECT_DOUBLE_EQ(r->gateOpenPercent, 20.0);
    EXPECT_EQ(r->suggestedThreshold, -52.0);

    // One window: floor and peak are it, nothing is open.
    const auto one = GateAnalysis::fromLevels({-33.0});
    ASSERT_TRUE(one);
    EXPECT_EQ(one->noiseFloorDB, -33.0);
    EXPECT_EQ(one->signalPeakDB, -33.0);
    EXPECT_EQ(one->gateOpenPercent, 0.0);

    // Ten windows: sorted[0] and sorted[9]; a window exactly 10 dB up is not open.
    const auto ten = GateAnalysis::fromLevels({-40, -41, -42, -43, -44, -45, -46, -47, -48, -50});
    ASSERT_TRUE(ten);
    EXPECT_EQ(ten->noiseFloorDB, -50.0);
    EXPECT_EQ(ten->signalPeakDB, -40.0);
    EXPECT_DOUBLE_EQ(ten->gateOpenPercent, 0.0);
    // An empty list has no floor to report, so it gives a failure, not zeros.
    EXPECT_FALSE(GateAnalysis::fromLevels({}));
}

TEST(GateAnalysis, MeasuresTheClipsStretchOfTheFileAndSaysWhyItCannot)
{
    auto dir = test::makeTempDir();
    // A second of quiet noise, then two seconds of a -20 dB tone in 0.5 s bursts.
    const QString path = test::lavfiWavIn(
        dir->path(), QStringLiteral("gate.wav"), QStringLiteral("gatelevels"),
        QStringLiteral("aevalsrc='if(lt(t\\,1)\\,0.001*sin(2*PI*3000*t)\\,0.1*sin(2*PI*440*t)*lt(mod(t\\,1)\\,0.5)"
                       "+0.001*sin(2*PI*3000*t))|if(lt(t\\,1)\\,0.001*sin(2*PI*3000*t)\\,0.1*sin(2*PI*440*t)"
                       "*lt(mod(t\\,1)\\,0.5)+0.001*sin(2*PI*3000*t))':s=48000:d=3"));
    ASSERT_FALSE(path.isEmpty());
    const auto whole = GateAnalysis::measure(path, std::nullopt, std::nullopt);
    ASSERT_TRUE(whole) << whole.error().toStdString();
    // Levels are RMS, and a sine's RMS is its amplitude over the square root of 2: about -63 dB
    // for 0.001 and -23 dB for 0.1.
    const double quiet = 20 * std::log10(0.001 / std::sqrt(2.0));
    const double loud = 20 * std::log10(0.1 / std::sqrt(2.0));
    EXPECT_NEAR(whole->noiseFloorDB, quiet, 0.5);
    EXPECT_NEAR(whole->signalPeakDB, loud, 0.5);
    // The bursts fill 1 to 1.5 s and 2 to 2.5 s, one second of three.
    EXPECT_NEAR(whole->gateOpenPercent, 100.0 / 3.0, 1.0);
    // Compared with the measured floor, not the nominal one, so the tolerance can be tiny.
    EXPECT_NEAR(whole->suggestedThreshold, whole->noiseFloorDB + 8.0, 1e-9);

    // Only the clip's stretch counts: from 1 s the bursts are half of it.
    const auto stretch = GateAnalysis::measure(path, 1.0, 3.0);
    ASSERT_TRUE(stretch);
    EXPECT_NEAR(stretch->gateOpenPercent, 50.0, 1.5);

    QFile junk(dir->path() + QStringLiteral("/junk.wav"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("RIFF0000WAVEfmt nonsense");
    junk.close();
    const auto broken = GateAnalysis::measure(junk.fileName(), std::nullopt, std::nullopt);
    ASSERT_FALSE(broken);
    EXPECT_FALSE(broken.error().isEmpty());
    // Digital silence decodes properly yet still yields no result.
    const QString silent = test::lavfiWavIn(dir->path(), QStringLiteral("silent.wav"), QStringLiteral("gatesilence"),
                                            QStringLiteral("anullsrc=r=48000:cl=mono:d=1"));
    ASSERT_FALSE(silent.isEmpty());
    EXPECT_FALSE(GateAnalysis::measure(silent, std::nullopt, std::nullopt));

    // The flag is set before the call, and the same file measured successfully above, so only
    // cancellation explains this failure.
    const std::atomic<bool> cancel{true};
    const auto cancelled = GateAnalysis::measure(path, std::nullopt, std::nullopt, &cancel);
    ASSERT_FALSE(cancelled);
    EXPECT_EQ(cancelled.error(), QStringLiteral("Cancelled."));
}

} // namespace
} // namespace oryn
