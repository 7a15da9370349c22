/*
 * Runs breath detection on audio built in the tests, where the position of each breath is known,
 * and compares the findings with those positions. Samples are written to a CAF file, wrapped in a
 * MediaAsset and passed to analyze(), which waits until the store is idle so that results or an
 * error message can be read. Other cases cover files that cannot be analysed and the limits of the
 * settings.
 */
#include "Core/Store/Audio/DeBreathStore.h"

#include "Core/Engine/Audio/Repair/RepairTestAudio.h"
#include "Core/Models/Media/MediaAsset.h"

#include <gtest/gtest.h>

#include <random>

namespace oryn {
namespace {

/// A phrase spoken by espeak-ng, as mono float at its own rate.
test::ReadBack phrase(const QString& words, const QString& tag)
{
    test::MediaFixtures fixtures(test::fixtureCacheDir());
    const QString path = fixtures.make(QStringLiteral("espeak_%1_v1.wav").arg(tag), [&](const QString& out) {
        return test::MediaFixtures::run(QStringLiteral("espeak-ng"), {QStringLiteral("-w"), out, words});
    });
    // A failed synthesis gives an empty ReadBack, which the frame count check in the test then
    // reports.
    return path.isEmpty() ? test::ReadBack{} : test::readBack(path);
}

// The frame rate sets the unit of the reported start frames: at 100 fps one frame is 10 ms, at the
// default 25 it is 40 ms.
MediaAsset assetFor(const QString& path, double fps = 25)
{
    MediaAsset a;
    a.id = QStringLiteral("a");
    a.filePath = path;
    a.frameRate = fps;
    return a;
}

void analyze(DeBreathStore& store, const MediaAsset& asset)
{
    store.analyze(asset);
    test::waitUntil(store, [&] { return !store.isAnalyzing(); });
}

TEST(DeBreath, BreathBurstsBetweenSpokenPhrasesAreListedWithinOneWindow)
{
    const test::ReadBack one =
        phrase(QStringLiteral("The quick brown fox jumps over the lazy dog."), QStringLiteral("fox"));
    const test::ReadBack two =
        phrase(QStringLiteral("Pack my box with five dozen liquor jugs."), QStringLiteral("box"));
    ASSERT_GT(one.frames(), 0);
    ASSERT_EQ(one.rate, two.rate);
    const int rate = one.rate;
    // A fixed seed, so that the noise does not change from run to run.
    std::mt19937 random(8);
    std::normal_distribution<double> room(0.0, 0.0005); // about -66 dBFS
    std::normal_distribution<double> breath(0.0, 0.012); // about -38 dBFS
    std::vector<float> s;
    auto add = [&](std::normal_distribution<double>& d, double seconds) {
        for (int i = 0; i < int(seconds * rate); ++i)
            s.push_back(float(d(random)));
    };
    QList<double> breathStarts;
    add(room, 0.5);
    for (const test::ReadBack* p : {&one, &two, &one}) {
        // Room noise lies under the speech too, so the noise floor is the same throughout the
        // take.
        for (float v : p->samples)
            s.push_back(v + float(room(random)));
        add(room, 0.3);
        // Noted before the burst is added, so this is its start in seconds: for the first one, 0.5
        // s plus the phrase plus 0.3 s.
        breathStarts.append(double(s.size()) / rate);
        add(breath, 0.3);
        add(room, 0.3);
    }
    auto dir = test::makeTempDir();
    const QString path = test::writeCaf(dir->path() + QStringLiteral("/take.caf"), rate, 1, s);
    DeBreathStore store;
    store.setSensitivity(DeBreathStore::DeBreathSensitivity::low);
    analyze(store, assetFor(path, 100));
    // The message is evaluated only when the check fails, so the empty optional is not
    // dereferenced on success.
    ASSERT_FALSE(store.errorMessage().has_value()) << store.errorMessage()->toStdString();
    const double window = 0.025;
    for (double at : breathStarts) {
        bool listed = false;
        // Allows one 25 ms window plus one 10 ms frame, 35 ms either way. Extra detections do not
        // fail the test, only a missed burst does.
        for (const BreathDetectionResult& b : store.detectedBreaths())
            listed |= std::fabs(double(b.startFrame) / 100.0 - at) <= window + 0.01;
        EXPECT_TRUE(listed) << "breath at " << at << " s";
    }
    EXPECT_EQ(store.enabledCount(), store.detectedBreaths().size());
    store.setAllEnabled(false);
    EXPECT_EQ(store.enabledCount(), 0);
    EXPECT_TRUE(store.enabledBreaths().isEmpty());
}

TEST(DeBreath, TheWholeFileIsExaminedAndFailuresSayWhy)
{
    auto dir = test::makeTempDir();
    // A breath after 3 min 40 s: past the first 10,000,000 frames at 44.1 kHz.
    const int rate = 44100;
    std::vector<float> s(size_t(rate) * 222, 0.0f);
    std::mt19937 random(1);
    std::normal_distribution<double> room(0.0, 0.0005), breath(0.0, 0.01);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        const bool speech = std::fmod(t, 2.0) < 1.0;
        s[i] = float(room(random) + (speech ? 0.3 * std::sin(2 * M_PI * 220 * t) : 0.0));
        // 220.2 s falls in a second with tone (220.2 mod 2 = 0.2), so the burst replaces the
        // signal and is not added to it. It starts at sample 9,710,820 of 9,790,200.
        if (t >= 220.2 && t < 220.5)
            s[i] = float(breath(random));
    }
    const QString path = test::writeCaf(dir->path() + QStringLiteral("/long.caf"), rate, 1, s);
    DeBreathStore store;
    analyze(store, assetFor(path, 25));
    ASSERT_FALSE(store.errorMessage().has_value());
    bool late = false;
    // 220 s is 3 min 40 s; the timecode drops the fraction of a second.
    for (const BreathDetectionResult& b : store.detectedBreaths())
        late |= b.timecodeString == QStringLiteral("3:40");
    EXPECT_TRUE(late);

    struct Case {
        QString file;
        QString message;
    };
    // A constant 0.1 is -20 dB in every window, so floor and peak coincide and no range is left to
    // tell a breath by.
    const QString flat =
        test::writeCaf(dir->path() + QStringLiteral("/flat.caf"), rate, 1, std::vector<float>(rate, 0.1f));
    // 100 samples last about 2.3 ms, far less than a 25 ms window, and are reported as no samples
    // at all.
    const QString tiny =
        test::writeCaf(dir->path() + QStringLiteral("/tiny.caf"), rate, 1, std::vector<float>(100, 0.1f));
    const Case cases[] = {
        {dir->path() + QStringLiteral("/gone.wav"), QStringLiteral("Could not open audio file: gone.wav")},
        {tiny, QStringLiteral("Audio file has no samples — file may be empty or corrupt.")},
        {flat,
         QStringLiteral("Audio dynamic range too narrow to detect breaths (noise floor -20 dB, peak -20 dB). "
                        "Try a clip with more dynamic range.")},
    };
    // The store is reused after a run that found breaths, so the empty list also shows that a
    // failure clears earlier results.
    for (const Case& c : cases) {
        analyze(store, assetFor(c.file));
        ASSERT_TRUE(store.errorMessage().has_value()) << c.file.toStdString();
        EXPECT_TRUE(store.errorMessage()->startsWith(c.message)) << store.errorMessage()->toStdString();
        EXPECT_TRUE(store.detectedBreaths().isEmpty());
    }
}

TEST(DeBreath, SettingsStayInTheirRanges)
{
    DeBreathStore store;
    store.setAttenuationDB(-90);
    EXPECT_EQ(store.attenuationDB(), -40.0);
    // NaN leaves the last value, -40, in place.
    store.setAttenuationDB(std::nan(""));
    EXPECT_EQ(store.attenuationDB(), -40.0);
    store.setFadeFrames(99);
    EXPECT_EQ(store.fadeFrames(), 15);
    store.setFadeFrames(0);
    EXPECT_EQ(store.fadeFrames(), 1);
    store.setGapThresholdDB(0);
    EXPECT_EQ(store.gapThresholdDB(), -20.0);
}

} // namespace
} // namespace oryn
