#include "Core/Store/Audio/VoiceSeparatorStore.h"

#include "Core/Engine/Audio/Repair/RepairTestAudio.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <numbers>

namespace oryn {
namespace {

using Output = VoiceSeparatorStore::VoiceStemOutput;
constexpr double kTwoPi = 2 * std::numbers::pi;

/// A centred 220 Hz voice-like tone, a wide pad and a 60 Hz bass line, stereo.
QString song(const QString& folder)
{
    const int rate = 48000;
    std::vector<float> s(size_t(rate) * 3 * 2);
    for (size_t i = 0; i < s.size() / 2; ++i) {
        const double t = double(i) / rate;
        const double voice = 0.2 * std::sin(kTwoPi * 220 * t) * (0.6 + 0.4 * std::sin(kTwoPi * 3 * t));
        const double bass = 0.15 * std::sin(kTwoPi * 60 * t);
        s[2 * i] = float(voice + bass + 0.05 * std::sin(kTwoPi * 523 * t));
        s[2 * i + 1] = float(voice + 0.5 * bass + 0.05 * std::sin(kTwoPi * 659 * t));
    }
    return test::writeCaf(folder + QStringLiteral("/song.caf"), rate, 2, s);
}

void separate(VoiceSeparatorStore& store, const QString& path)
{
    store.separate(path);
    test::waitUntil(store, [&] { return !store.isSeparating(); });
}

TEST(VoiceSeparator, SeparatesTheSelectedClipAndExportWritesTheStemAtItsVolume)
{
    auto dir = test::makeTempDir();
    const QString path = song(dir->path());
    VoiceSeparatorStore store;
    store.separate({});
    EXPECT_EQ(store.status(), QStringLiteral("Select a clip in the timeline first."));
    EXPECT_TRUE(store.statusIsError());
    store.exportStem(Output::vocals);
    EXPECT_EQ(store.status(), QStringLiteral("Separate the audio first."));

    separate(store, path);
    ASSERT_FALSE(store.statusIsError()) << store.status().toStdString();
    EXPECT_EQ(store.status(), QStringLiteral("Separation complete (Balanced Quality (Recommended))"));
    EXPECT_TRUE(store.separated());
    for (const auto& stem : store.outputStems())
        EXPECT_TRUE(QFileInfo::exists(stem.separatedPath)) << VoiceSeparatorStore::rawValue(stem.output).toStdString();
    // Nothing is written beside the source until Export.
    EXPECT_FALSE(QFileInfo::exists(dir->path() + QStringLiteral("/song.vocals.caf")));

    // Bass: the 60 Hz line, not the 220 Hz voice.
    const test::ReadBack bass = test::readBack(store.outputStems()[3].separatedPath);
    EXPECT_GT(test::bandDB(bass.samples, 2, 0, 48000, 50, 70, 0.5, 2.5),
              test::bandDB(bass.samples, 2, 0, 48000, 200, 240, 0.5, 2.5) + 20);

    store.setVolume(Output::vocals, -6.0);
    store.exportStem(Output::vocals);
    test::waitUntil(store, [&] { return store.outputStems()[0].isExported || store.statusIsError(); });
    EXPECT_EQ(store.status(), QStringLiteral("Exported song.vocals.caf"));
    const test::ReadBack separated = test::readBack(store.outputStems()[0].separatedPath);
    const test::ReadBack exported = test::readBack(dir->path() + QStringLiteral("/song.vocals.caf"));
    ASSERT_EQ(exported.samples.size(), separated.samples.size());
    EXPECT_NEAR(test::bandDB(exported.samples, 2, 0, 48000, 200, 240, 0.5, 2.5)
                    - test::bandDB(separated.samples, 2, 0, 48000, 200, 240, 0.5, 2.5),
                -6.0, 0.05);
}

TEST(VoiceSeparator, MonoHasNoVocalsAndFailuresSaySo)
{
    auto dir = test::makeTempDir();
    const QString mono =
        test::writeCaf(dir->path() + QStringLiteral("/mono.caf"), 48000, 1, std::vector<float>(48000, 0.1f));
    VoiceSeparatorStore store;
    for (Output o : {Output::instrumental, Output::drums, Output::bass, Output::other})
        store.toggleStem(o);
    separate(store, mono);
    EXPECT_TRUE(store.statusIsError());
    EXPECT_TRUE(store.status().startsWith(QStringLiteral("Separation failed: “mono.caf” is mono")))
        << store.status().toStdString();
    EXPECT_FALSE(store.separated());

    store.toggleStem(Output::drums);
    separate(store, mono);
    EXPECT_FALSE(store.statusIsError());
    EXPECT_TRUE(store.status().endsWith(QStringLiteral(": mono audio has no centre, so no vocals")));

    separate(store, dir->path() + QStringLiteral("/gone.wav"));
    EXPECT_TRUE(store.status().startsWith(QStringLiteral("Separation failed: “gone.wav” could not be read")));
    EXPECT_TRUE(store.separated()); // the earlier run still counts
}

} // namespace
} // namespace oryn
