/*
 * Separates a synthetic song whose parts are known beforehand, so that the stems can be measured
 * against the truth. spoken() supplies the voice, scene() sets a tone pad and clicks around it,
 * and the tests write the mix as a CAF in a temporary folder for StemSeparation::separate. The
 * first test reads the stems back and compares samples and energies; the second looks at which
 * stems come back for mono, for two-stem mode and for a file that is not there.
 */
#include "Core/Engine/Audio/Repair/StemSeparation.h"

#include "Core/Engine/Audio/Repair/RepairTestAudio.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <numbers>

namespace oryn {
namespace {

using Stem = StemSeparation::Stem;
constexpr double kTwoPi = 2 * std::numbers::pi;

test::ReadBack spoken()
{
    test::MediaFixtures fixtures(test::fixtureCacheDir());
    const QString path = fixtures.make(QStringLiteral("espeak_stems_v1.wav"), [](const QString& out) {
        return test::MediaFixtures::run(
            QStringLiteral("espeak-ng"),
            {QStringLiteral("-w"), out, QStringLiteral("Separate the voice from the music and the drums, please.")});
    });
    return path.isEmpty() ? test::ReadBack{} : test::readBack(path);
}

// The parts stay apart so that a stem can be compared with its own source. mix() takes its length
// from voice and indexes pad and clicks with it, so all three must be equally long.
struct Scene {
    int rate = 0;
    std::vector<float> voice, pad, clicks; // stereo interleaved each
    std::vector<float> mix() const
    {
        std::vector<float> m(voice.size());
        for (size_t i = 0; i < m.size(); ++i)
            m[i] = voice[i] + pad[i] + clicks[i];
        return m;
    }
};

/// A centred voice, a wide pad (different notes left and right) and centred clicks.
Scene scene()
{
    const test::ReadBack v = spoken();
    Scene s;
    s.rate = v.rate;
    // Pad and clicks run on for half a second after the speech. If the speech could not be made,
    // rate and frames are both 0, so the loop and its modulo by v.rate / 2 never run.
    const size_t frames = size_t(v.frames()) + size_t(v.rate / 2);
    s.voice.assign(frames * 2, 0.0f);
    s.pad.assign(frames * 2, 0.0f);
    s.clicks.assign(frames * 2, 0.0f);
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / v.rate;
        // Indexing samples by frame relies on the speech having one channel.
        const float x = i < size_t(v.frames()) ? 0.8f * v.samples[i] : 0.0f;
        s.voice[2 * i] = s.voice[2 * i + 1] = x;
        s.pad[2 * i] = float(0.04 * std::sin(kTwoPi * 130.8 * t) + 0.03 * std::sin(kTwoPi * 261.6 * t + 1));
        s.pad[2 * i + 1] = float(0.04 * std::sin(kTwoPi * 164.8 * t) + 0.03 * std::sin(kTwoPi * 329.6 * t + 2));
        // One-frame clicks, half a second apart, the first at a quarter second: at 48000 Hz they
        // fall on frames 12000, 36000, 60000 and so on.
        if (i % size_t(v.rate / 2) == size_t(v.rate / 4))
            s.clicks[2 * i] = s.clicks[2 * i + 1] = 0.6f;
    }
    return s;
}

// A plain sum of squares, not divided by length, so compare it between buffers of equal length.
double energy(const std::vector<float>& s)
{
    double e = 0;
    for (float v : s)
        e += double(v) * v;
    return e;
}

TEST(StemSeparation, VoiceFromTheCentreClicksInDrumsAndStemsSumToTheMix)
{
    const Scene s = scene();
    ASSERT_GT(s.rate, 0);
    auto dir = test::makeTempDir();
    const QString path = test::writeCaf(dir->path() + QStringLiteral("/song.caf"), s.rate, 2, s.mix());
    QList<double> progress;
    const auto result =
        StemSeparation::separate(path, dir->path(), {true, 0}, nullptr, [&](double p) { progress.append(p); });
    ASSERT_TRUE(result.has_value()) << result.error().toStdString();
    ASSERT_EQ(result->stems.size(), 4);
    EXPECT_FALSE(result->monoSource);
    EXPECT_EQ(progress.last(), 1.0);
    std::vector<std::vector<float>> stems;
    double shares = 0;
    for (const StemSeparation::StemResult& r : result->stems) {
        EXPECT_EQ(QFileInfo(r.path).fileName(), QStringLiteral("song.") + StemSeparation::fileTag(r.stem) + ".caf");
        const test::ReadBack back = test::readBack(r.path);
        // Fatal, because the loops below index each stem by the length of the mix or the voice.
        ASSERT_EQ(back.samples.size(), s.voice.size());
        stems.push_back(back.samples);
        EXPECT_EQ(r.envelope.size(), 200);
        shares += r.energyShare;
    }
    // The stems add back up to the mix (within -60 dB).
    const std::vector<float> mix = s.mix();
    std::vector<float> residual = mix;
    for (const auto& stem : stems)
        for (size_t i = 0; i < residual.size(); ++i)
            residual[i] -= stem[i];
    EXPECT_LT(10 * std::log10(energy(residual) / energy(mix)), -60.0);
    EXPECT_GT(shares, 0.5);

    // Vocals against the known voice.
    std::vector<float> error = stems[0];
    for (size_t i = 0; i < error.size(); ++i)
        error[i] -= s.voice[i];
    // Whatever differs from the known voice counts as error, be it leaked pad or missing speech. 8
    // dB lets the error hold about 16 % of the voice's energy.
    const double sdr = 10 * std::log10(energy(s.voice) / energy(error));
    EXPECT_GE(sdr, 8.0) << "vocals SDR";

    // Click energy lands in the drums: within 2 ms of each click, the drums stem
    // holds at least 80 % of what the clicks hold there.
    double clickEnergy = 0, drumsEnergy = 0;
    const size_t reach = size_t(s.rate / 500);
    for (size_t i = 0; i < s.clicks.size() / 2; ++i) {
        // Samples between clicks were assigned exactly 0, so the exact comparison finds the click
        // frames.
        if (s.clicks[2 * i] == 0.0f)
            continue;
        // The lower bound is tested before subtracting because size_t would wrap below zero. At
        // 48000 Hz reach is 96 frames, far less than the click spacing, so no frame is counted
        // twice.
        for (size_t j = i > reach ? i - reach : 0; j < std::min(i + reach, s.clicks.size() / 2); ++j)
            for (int c = 0; c < 2; ++c) {
                clickEnergy += double(s.clicks[2 * j + c]) * s.clicks[2 * j + c];
                drumsEnergy += double(stems[2][2 * j + c]) * stems[2][2 * j + c];
            }
    }
    // Other sound in the drums stem counts here too, so the ratio may exceed 1.
    EXPECT_GE(drumsEnergy, 0.8 * clickEnergy) << drumsEnergy / clickEnergy;
}

TEST(StemSeparation, MonoGivesHarmonicAndPercussiveOnlyAndTwoStemModeTwo)
{
    const Scene s = scene();
    auto dir = test::makeTempDir();
    std::vector<float> mono(s.voice.size() / 2);
    const std::vector<float> mix = s.mix();
    // Averaging the sides keeps the centred voice and clicks at their level.
    for (size_t i = 0; i < mono.size(); ++i)
        mono[i] = 0.5f * (mix[2 * i] + mix[2 * i + 1]);
    const QString monoPath = test::writeCaf(dir->path() + QStringLiteral("/mono.caf"), s.rate, 1, mono);
    // The same options that gave four stems for the stereo song give two here.
    const auto m = StemSeparation::separate(monoPath, dir->path(), {true, 0});
    ASSERT_TRUE(m.has_value());
    EXPECT_TRUE(m->monoSource);
    ASSERT_EQ(m->stems.size(), 2);
    EXPECT_EQ(m->stems[0].stem, Stem::music);
    EXPECT_EQ(m->stems[1].stem, Stem::drums);

    const QString stereoPath = test::writeCaf(dir->path() + QStringLiteral("/two.caf"), s.rate, 2, mix);
    const auto two = StemSeparation::separate(stereoPath, dir->path(), {false, 0});
    ASSERT_TRUE(two.has_value());
    ASSERT_EQ(two->stems.size(), 2);
    EXPECT_EQ(two->stems[0].stem, Stem::vocals);
    // Energies of overlapping signals do not add up exactly, so a sum from 0.75 to 1.25 passes.
    EXPECT_NEAR(two->stems[0].energyShare + two->stems[1].energyShare, 1.0, 0.25);

    const auto gone = StemSeparation::separate(dir->path() + QStringLiteral("/gone.wav"), dir->path(), {});
    ASSERT_FALSE(gone.has_value());
    EXPECT_TRUE(gone.error().startsWith(QStringLiteral("“gone.wav” could not be read")));
}

} // namespace
} // namespace oryn
