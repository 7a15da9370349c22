/*
 * Runs made-up takes with known damage through the cleanup store and measures the copy it writes.
 * A test writes its take into a temporary folder, switches modules on, starts the work and waits
 * for the store to become idle, then reads the result text and the .cleaned.caf file beside the
 * source. Analysis and cleanup go on after the call that starts them, so results count only after
 * the wait. Sound is judged by squared error against the undamaged samples, or by the level of a
 * frequency band before and after.
 */
#include "Core/Store/Audio/AudioCleanupStore.h"

#include "Core/Engine/Audio/Repair/RepairTestAudio.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <numbers>
#include <random>

namespace oryn {
namespace {

constexpr int kRate = 48000;
constexpr double kTwoPi = 2 * std::numbers::pi;

// Stands in for speech: harmonics at 210, 420, 630 and 840 Hz that get weaker as they rise, with a
// little noise. The hum, if asked for, lies at 50 Hz, well below the lowest harmonic, so its band
// can be measured alone.
std::vector<float> voiceLike(double seconds, double humAmplitude = 0.0)
{
    // A fixed seed gives the same noise on every run and every call, so two takes of equal length
    // differ only by what a test adds.
    std::mt19937 random(11);
    std::normal_distribution<double> gauss(0.0, 0.001);
    std::vector<float> s(size_t(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        double v = 0;
        for (int h = 1; h <= 4; ++h)
            v += 0.06 / h * std::sin(kTwoPi * 210 * h * t + h);
        // The swell moves the voice between 0.2 and 1.0 of its strength every two seconds. The hum
        // is added outside it and stays constant.
        s[i] = float((0.6 + 0.4 * std::sin(kTwoPi * 0.5 * t)) * v + humAmplitude * std::sin(kTwoPi * 50 * t)
                     + gauss(random));
    }
    return s;
}

// Changes a copy of the module's present settings, so its other settings are kept. Modules enabled
// earlier stay on, which the hum test relies on.
void enable(AudioCleanupStore& store, AudioCleanupModule id, double strength = 0.5)
{
    AudioCleanupModuleConfig c = store.module(id);
    c.isEnabled = true;
    c.strength = strength;
    store.setModule(c);
}

// Returns once processing has ended, whether it worked or not. Callers must look at resultIsError
// or the text to tell which.
void applyAndWait(AudioCleanupStore& store, const QString& path)
{
    store.applyCleanup(path);
    test::waitUntil(store, [&] { return !store.isProcessing(); });
}

// Compares only as far as the shorter input goes, so a cut-off copy would look good. That is why
// callers assert equal lengths first.
double errorEnergy(const std::vector<float>& a, const std::vector<float>& b)
{
    double sum = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        sum += double(a[i] - b[i]) * (a[i] - b[i]);
    return sum;
}

TEST(AudioCleanup, DeClickFillsTheClicksFromTheSoundAround)
{
    auto dir = test::makeTempDir();
    const std::vector<float> clean = voiceLike(3.0);
    std::vector<float> clicky = clean;
    // Single-sample clicks from 3,000 on, every 5,500 samples. In 144,000 samples that makes 26
    // clicks with an error energy of about 26 × 0.35² = 3.2, so the copy may keep at most about
    // 0.032. The last 100 samples stay free, leaving sound on both sides of each click.
    for (size_t at = 3000; at < clicky.size() - 100; at += 5500)
        clicky[at] += 0.35f;
    const QString path = test::writeCaf(dir->path() + QStringLiteral("/take.caf"), kRate, 1, clicky);
    AudioCleanupStore store;
    enable(store, AudioCleanupModule::deClick);
    applyAndWait(store, path);
    ASSERT_FALSE(store.resultIsError()) << store.analysisResult().toStdString();
    EXPECT_EQ(store.analysisResult(), QStringLiteral("Applied De-Click → take.cleaned.caf"));
    const test::ReadBack out = test::readBack(dir->path() + QStringLiteral("/take.cleaned.caf"));
    ASSERT_EQ(out.samples.size(), clean.size());
    // The clicks' energy is gone (20 dB less error than the damaged take), and
    // the rest of the sound is untouched.
    EXPECT_LT(errorEnergy(out.samples, clean), 0.01 * errorEnergy(clicky, clean));
}

TEST(AudioCleanup, DeClipRedrawsTheFlattenedPeaks)
{
    auto dir = test::makeTempDir();
    // The unclipped wave is kept only as the reference. The file gets the clipped one.
    std::vector<float> original(static_cast<size_t>(kRate));
    std::vector<float> clipped(original.size());
    for (size_t i = 0; i < original.size(); ++i) {
        original[i] = float(1.15 * std::sin(kTwoPi * 150 * double(i) / kRate));
        clipped[i] = std::clamp(original[i], -1.0f, 1.0f);
    }
    const QString path = test::writeCaf(dir->path() + QStringLiteral("/loud.caf"), kRate, 1, clipped);
    AudioCleanupStore store;
    enable(store, AudioCleanupModule::deClip);
    applyAndWait(store, path);
    ASSERT_FALSE(store.resultIsError()) << store.analysisResult().toStdString();
    const test::ReadBack out = test::readBack(dir->path() + QStringLiteral("/loud.cleaned.caf"));
    ASSERT_EQ(out.samples.size(), original.size());
    // The true peaks reach 1.15, so the copy has to go above 1.0 to get nearer to them. A result
    // held at full scale could not reach a tenth of the error.
    EXPECT_LT(errorEnergy(out.samples, original), 0.1 * errorEnergy(clipped, original));
}

TEST(AudioCleanup, AutoDetectCutsTheHumItFindsAndDeReverbFindsNoRoomInASteadySound)
{
    auto dir = test::makeTempDir();
    const std::vector<float> humming = voiceLike(3.0, 0.02);
    const QString path = test::writeCaf(dir->path() + QStringLiteral("/hum.caf"), kRate, 1, humming);
    AudioCleanupStore store;
    // Leaves the mains frequency to the analysis, which has to find the 50 Hz that was mixed in.
    store.setHumFrequency(AudioCleanupStore::HumFrequency::automatic);
    store.analyzeClip(path);
    test::waitUntil(store, [&] { return !store.isAnalyzing(); });
    EXPECT_TRUE(store.analysisResult().contains(QStringLiteral("hum 50 Hz"))) << store.analysisResult().toStdString();

    // De-Reverb alone renders the copy; a sound that never stops has no tail to take.
    enable(store, AudioCleanupModule::deReverb);
    applyAndWait(store, path);
    EXPECT_EQ(store.analysisResult(),
              QStringLiteral("Applied De-Reverb → hum.cleaned.caf (no room tail found; "
                             "De-Reverb left the sound as it was)"));
    EXPECT_FALSE(store.resultIsError());
    EXPECT_TRUE(QFileInfo::exists(dir->path() + QStringLiteral("/hum.cleaned.caf")));

    // De-Reverb is still on from before, so both modules are named. De-Hum comes first in the text
    // although it was enabled second.
    enable(store, AudioCleanupModule::deHum, 1.0);
    applyAndWait(store, path);
    EXPECT_EQ(store.analysisResult(),
              QStringLiteral("Applied De-Hum + De-Reverb → hum.cleaned.caf (no room tail found; "
                             "De-Reverb left the sound as it was)"));
    const test::ReadBack out = test::readBack(dir->path() + QStringLiteral("/hum.cleaned.caf"));
    // The same band is measured before and after, so the voice's own level doesn't matter. A drop
    // of 20 dB leaves a tenth of the hum's amplitude.
    EXPECT_LT(test::bandDB(out.samples, 1, 0, kRate, 45, 55, 1, 3) - test::bandDB(humming, 1, 0, kRate, 45, 55, 1, 3),
              -20.0);
}

// Uses one text file with a sound file's extension for all three jobs. Each must end with its own
// message, and neither a noise profile nor findings may be left behind.
TEST(AudioCleanup, UnreadableClipsSaySoAndLearnNothing)
{
    auto dir = test::makeTempDir();
    const QString text = dir->path() + QStringLiteral("/notes.wav");
    {
        // The file object ends with this block, which closes it and puts the bytes on disk before
        // the store opens the path.
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("words");
    }
    AudioCleanupStore store;
    store.learnNoiseProfile(text);
    test::waitUntil(store, [&] { return !store.isAnalyzing(); });
    EXPECT_FALSE(store.noiseProfileLearned());
    EXPECT_TRUE(store.resultIsError());
    EXPECT_TRUE(store.analysisResult().startsWith(QStringLiteral("Could not learn a noise profile: “notes.wav”")))
        << store.analysisResult().toStdString();
    store.analyzeClip(text);
    test::waitUntil(store, [&] { return !store.isAnalyzing(); });
    EXPECT_TRUE(store.analysisResult().startsWith(QStringLiteral("Could not analyse the clip: “notes.wav”")));
    EXPECT_FALSE(store.findings().has_value());

    enable(store, AudioCleanupModule::deHum);
    applyAndWait(store, text);
    EXPECT_TRUE(store.analysisResult().startsWith(QStringLiteral("Cleanup failed: Source audio unreadable: ")))
        << store.analysisResult().toStdString();
    // A failed run must not leave the progress standing part way.
    EXPECT_EQ(store.processingProgress(), 0.0);
    // An empty path is answered before the call returns, so there is nothing to wait for.
    store.applyCleanup({});
    EXPECT_EQ(store.analysisResult(), QStringLiteral("Select a clip in the timeline first."));
}

TEST(AudioCleanup, LearnsTheNoiseProfileLevelAndDeNoisesWithIt)
{
    auto dir = test::makeTempDir();
    std::mt19937 random(2);
    // 20·log10(0.003) is about -50.5, which the store reports as -50.
    std::normal_distribution<double> noise(0.0, 0.003); // about -50 dBFS
    std::vector<float> s(size_t(4 * kRate));
    // The first second is noise alone and the tone starts after it. The tone's RMS is near -23
    // dBFS, so the learned -50 shows that the level comes from the quiet part and not from the
    // whole take.
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = float(noise(random) + (i >= size_t(kRate) ? 0.1 * std::sin(kTwoPi * 1000 * double(i) / kRate) : 0.0));
    const QString path = test::writeCaf(dir->path() + QStringLiteral("/room.caf"), kRate, 1, s);
    AudioCleanupStore store;
    store.learnNoiseProfile(path);
    test::waitUntil(store, [&] { return !store.isAnalyzing(); });
    ASSERT_TRUE(store.noiseProfileLearned());
    EXPECT_EQ(store.analysisResult(), QStringLiteral("Noise profile learned (RMS: -50 dBFS)"));
    enable(store, AudioCleanupModule::deNoise, 1.0);
    applyAndWait(store, path);
    const test::ReadBack out = test::readBack(dir->path() + QStringLiteral("/room.cleaned.caf"));
    EXPECT_LT(test::bandDB(out.samples, 1, 0, kRate, 2000, 8000, 2, 4) - test::bandDB(s, 1, 0, kRate, 2000, 8000, 2, 4),
              -15.0);
    // The band around the tone must stay within half a decibel, so the noise reduction above can't
    // be had by simply turning everything down.
    EXPECT_NEAR(test::bandDB(out.samples, 1, 0, kRate, 950, 1050, 2, 4) - test::bandDB(s, 1, 0, kRate, 950, 1050, 2, 4),
                0.0, 0.5);
}

} // namespace
} // namespace oryn
