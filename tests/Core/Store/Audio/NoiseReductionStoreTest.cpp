/*
 * Checks the noise reduction settings in three respects: their JSON form, the presets that
 * overwrite part of them, and the noise floor measured from a file. The floor ties in with the
 * settings, because in Auto mode the measured value becomes the threshold while other modes keep
 * theirs. Measuring is asynchronous, so those checks wait until the analysis ends.
 */
#include "Core/Store/Audio/NoiseReductionStore.h"

#include "Core/Engine/Audio/Repair/RepairTestAudio.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>

#include <random>

namespace oryn {
namespace {

TEST(NoiseReduction, RecordEncodesElevenKeysAndDecodesStrictly)
{
    const NoiseReductionSettings defaults;
    const Json j = toJson(defaults);
    EXPECT_EQ(j.size(), 11u);
    EXPECT_EQ(j.at("mode"), "Auto");
    EXPECT_EQ(j.at("threshold"), -60.0);
    NoiseReductionSettings back;
    ASSERT_TRUE(fromJson(j, back).has_value());
    EXPECT_EQ(back, defaults);
    Json missing = j;
    // A missing key fails the decode; it is not filled in from the defaults.
    missing.erase("bypassed");
    EXPECT_FALSE(fromJson(missing, back).has_value());
    Json wrongType = j;
    wrongType["reduction"] = "loud";
    EXPECT_FALSE(fromJson(wrongType, back).has_value());
    Json oddMode = j;
    // The mode is kept as plain text, so strictness covers its presence and type but not its
    // value: an unknown name decodes and survives as it is.
    oddMode["mode"] = "Whatever";
    ASSERT_TRUE(fromJson(oddMode, back).has_value());
    EXPECT_EQ(back.mode, QStringLiteral("Whatever"));
}

TEST(NoiseReduction, PresetsSetTheirRowAndLeaveTheRest)
{
    NoiseReductionStore store;
    // Settings are read as a whole, changed and written back. The two fields changed here lie
    // outside the presets and must survive them.
    NoiseReductionSettings s = store.settings();
    s.enabled = true;
    s.lowCutoff = 120;
    store.setSettings(s);
    store.applyPreset(NoiseReductionStore::NoiseReductionMode::voice);
    EXPECT_EQ(store.settings().mode, QStringLiteral("Voice"));
    EXPECT_EQ(store.settings().threshold, -55.0);
    EXPECT_FALSE(store.settings().highBandEnabled);
    EXPECT_TRUE(store.settings().enabled);
    EXPECT_EQ(store.settings().lowCutoff, 120.0);
    store.applyPreset(NoiseReductionStore::NoiseReductionMode::music);
    EXPECT_FALSE(store.settings().lowBandEnabled);
    // The voice preset had turned the high band off, so true here shows that the music preset
    // writes this field itself.
    EXPECT_TRUE(store.settings().highBandEnabled);
    store.applyPreset(NoiseReductionStore::NoiseReductionMode::automatic);
    EXPECT_EQ(store.settings().threshold, -60.0);
}

TEST(NoiseReduction, FloorIsTheTenthPercentileOfTheRangeAndUnreadableFilesGiveNone)
{
    auto dir = test::makeTempDir();
    // 2 s of room at -54 dBFS, 8 s of a -12 dBFS tone.
    const int rate = 48000;
    // A fixed seed makes the noise repeatable. A deviation of 0.002 is an RMS of 20 *
    // log10(0.002), about -54 dBFS.
    std::mt19937 random(6);
    std::normal_distribution<double> room(0.0, 0.002);
    std::vector<float> s(size_t(rate) * 10);
    // Room alone fills the first 2 of 10 s, a fifth of the file, so the tenth percentile falls
    // inside it. The tone's amplitude of 0.35 gives an RMS of about 0.247, or -12.1 dBFS.
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = float(room(random) + (i >= size_t(2 * rate) ? 0.35 * std::sin(2 * M_PI * 300 * double(i) / rate) : 0.0));
    MediaAsset asset;
    asset.filePath = test::writeCaf(dir->path() + QStringLiteral("/take.caf"), rate, 1, s);
    NoiseReductionStore store;
    store.autoMeasureFloor(asset);
    test::waitUntil(store, [&] { return !store.isAnalyzing(); });
    ASSERT_TRUE(store.measuredFloorDB().has_value()) << store.floorError().toStdString();
    EXPECT_NEAR(*store.measuredFloorDB(), -54.0, 1.0);
    EXPECT_NEAR(store.settings().threshold, -54.0, 1.0); // Auto mode copies it
    // The clip's range alone: only the tone.
    store.applyPreset(NoiseReductionStore::NoiseReductionMode::voice);
    // Seconds 3 to 9 contain no pause, so even the quietest tenth is at tone level. A result near
    // -54 would mean that the range was ignored.
    store.autoMeasureFloor(asset, 3.0, 9.0);
    test::waitUntil(store, [&] { return !store.isAnalyzing(); });
    EXPECT_NEAR(*store.measuredFloorDB(), -12.2, 1.5);
    EXPECT_EQ(store.settings().threshold, -55.0); // not Auto: unchanged

    NoiseReductionStore other;
    MediaAsset gone;
    gone.filePath = dir->path() + QStringLiteral("/gone.wav");
    other.autoMeasureFloor(gone);
    test::waitUntil(other, [&] { return !other.isAnalyzing(); });
    EXPECT_FALSE(other.measuredFloorDB().has_value());
    EXPECT_TRUE(other.floorError().startsWith(QStringLiteral("Could not measure the noise floor: ")));
    // A failed measurement leaves the threshold at its default, even though this store is still in
    // Auto mode.
    EXPECT_EQ(other.settings().threshold, -60.0);
}

} // namespace
} // namespace oryn
