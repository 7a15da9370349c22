/*
 * Feeds the cleanup analysis files with one known defect each and compares its findings with what
 * was put in. Most tests start from the same synthetic voice, add hum, clicks or a quiet stretch
 * to the samples, write them to a file in a temporary folder and analyse that file. Random sounds
 * use fixed seeds, so a run can be repeated. The last test covers files that yield an error
 * instead of findings.
 */
#include "Core/Engine/Audio/Repair/CleanupAnalysis.h"

#include "Core/Engine/Audio/Repair/RepairTestAudio.h"

#include <gtest/gtest.h>

#include <numbers>
#include <random>

namespace oryn {
namespace {

constexpr int kRate = 48000;
constexpr double kTwoPi = 2 * std::numbers::pi;

/// A voice-like bed: a few harmonics of 180 Hz with a slow swell, plus noise.
std::vector<float> bed(double seconds, double noiseRms, unsigned seed = 1)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> gauss(0.0, noiseRms);
    std::vector<float> s(size_t(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        const double swell = 0.6 + 0.4 * std::sin(kTwoPi * 0.7 * t);
        double v = 0;
        // The harmonics lie at 180 to 900 Hz, each weaker than the one below and shifted in phase.
        // They are multiples of 60 too, so the case without hum also shows that a voice is not
        // taken for mains hum.
        for (int h = 1; h <= 5; ++h)
            v += 0.05 / h * std::sin(kTwoPi * 180 * h * t + h);
        s[i] = float(swell * v + gauss(random));
    }
    return s;
}

TEST(AudioCleanup, DetectsMainsHumUnderNoiseAndPicksTheStronger)
{
    auto dir = test::makeTempDir();
    struct Case {
        double hum50, hum60; // amplitudes
        std::optional<double> want;
    };
    // Where both hums are present the stronger one is wanted; with neither, no frequency at all.
    const Case cases[] = {{0.01, 0, 50.0}, {0, 0.01, 60.0}, {0.01, 0.003, 50.0}, {0.002, 0.01, 60.0}, {0, 0, {}}};
    int n = 0;
    for (const Case& c : cases) {
        std::vector<float> s = bed(3.0, 0.003, 5);
        for (size_t i = 0; i < s.size(); ++i) {
            const double t = double(i) / kRate;
            s[i] += float(c.hum50 * std::sin(kTwoPi * 50 * t) + c.hum60 * std::sin(kTwoPi * 60 * t));
        }
        const QString path = test::writeCaf(dir->path() + QStringLiteral("/hum%1.caf").arg(n++), kRate, 1, s);
        const auto found = CleanupAnalysis::analyze(path);
        ASSERT_TRUE(found.has_value()) << found.error().toStdString();
        EXPECT_EQ(found->humHz, c.want) << c.hum50 << " " << c.hum60;
    }
}

TEST(AudioCleanup, CountsInjectedClicksAndNothingInCleanSound)
{
    auto dir = test::makeTempDir();
    std::vector<float> s = bed(5.0, 0.001, 9);
    // Written before the clicks go in, so the two files differ by nothing else.
    const QString clean = test::writeCaf(dir->path() + QStringLiteral("/clean.caf"), kRate, 1, s);
    std::mt19937 random(3);
    // Gaps of at least 4000 samples (83 ms) keep the clicks apart. Even if every gap were 9000,
    // the position would end at 2000 + 25 * 9000 = 227000, within the 240000 samples.
    std::uniform_int_distribution<int> gap(4000, 9000);
    size_t at = 2000;
    for (int i = 0; i < 25; ++i) {
        s[at] += (i % 2 ? 0.3f : -0.25f);
        if (i % 5 == 0)
            s[at + 1] += 0.2f; // a two-sample click counts once
        at += size_t(gap(random));
    }
    ASSERT_LT(at, s.size());
    const QString clicky = test::writeCaf(dir->path() + QStringLiteral("/clicky.caf"), kRate, 1, s);
    const auto none = CleanupAnalysis::analyze(clean);
    const auto found = CleanupAnalysis::analyze(clicky);
    ASSERT_TRUE(found && none);
    EXPECT_EQ(none->clicks, 0);
    EXPECT_NEAR(found->clicks, 25, 1);
}

TEST(AudioCleanup, FindsClippingInOneChannelOfOppositePhaseStereo)
{
    auto dir = test::makeTempDir();
    std::vector<float> s(size_t(kRate) * 2 * 2);
    for (size_t i = 0; i < s.size() / 2; ++i) {
        // In a mixdown the channels would nearly cancel: at the peak, -0.91 + 1.0 leaves 0.09. The
        // clipping shows only if each channel is examined by itself.
        const double v = 1.3 * std::sin(kTwoPi * 200 * double(i) / kRate);
        s[2 * i] = float(-0.7 * v); // right channel unclipped ...
        s[2 * i + 1] = float(std::clamp(v, -1.0, 1.0)); // ... left clipped, opposite phase
    }
    const auto found = CleanupAnalysis::analyze(test::writeCaf(dir->path() + QStringLiteral("/clip.caf"), kRate, 2, s));
    ASSERT_TRUE(found.has_value());
    // Channels are numbered from one, so the second sample of each pair belongs to channel 2.
    EXPECT_EQ(found->clippedChannels, QList<int>{2});
    // 200 Hz over 2 s is 400 cycles with two flattened peaks each, about 800 runs.
    EXPECT_GT(found->clippedRuns, 700);
    EXPECT_EQ(found->summary().section(QStringLiteral(" · "), 1, 1), QStringLiteral("clipping in channel 2"));
}

TEST(AudioCleanup, NoiseFloorIsTheTenthPercentileOfShortLevels)
{
    auto dir = test::makeTempDir();
    // 1 s of noise at -60 dBFS among 9 s of sound at about -25 dBFS.
    std::mt19937 random(4);
    std::normal_distribution<double> quiet(0.0, 0.001);
    std::vector<float> s = bed(10.0, 0.0005, 2);
    // Overwrites the second from 4 to 5 s instead of adding to it, so no voice remains there. It
    // is a tenth of the file, just what the tenth percentile needs to land in it.
    for (size_t i = 0; i < size_t(kRate); ++i)
        s[size_t(4 * kRate) + i] = float(quiet(random));
    const auto found =
        CleanupAnalysis::analyze(test::writeCaf(dir->path() + QStringLiteral("/floor.caf"), kRate, 1, s));
    ASSERT_TRUE(found.has_value());
    EXPECT_NEAR(found->noiseFloorDB, -60.0, 1.0);
    EXPECT_EQ(found->frames, qint64(10) * kRate);
}

TEST(AudioCleanup, UnreadableFilesAreSaidToBeUnreadable)
{
    auto dir = test::makeTempDir();
    // Opening for writing creates the file, and the temporary object closes it at once, leaving
    // zero bytes.
    QFile(dir->path() + QStringLiteral("/empty.wav")).open(QIODevice::WriteOnly);
    for (const QString& name : {QStringLiteral("empty.wav"), QStringLiteral("gone.wav")}) {
        const auto found = CleanupAnalysis::analyze(dir->path() + QLatin1Char('/') + name);
        ASSERT_FALSE(found.has_value());
        // The message names the file without its folder.
        EXPECT_TRUE(found.error().startsWith(QStringLiteral("“") + name + QStringLiteral("” could not be read: ")))
            << found.error().toStdString();
    }
}

} // namespace
} // namespace oryn
