// The speed ramp and retiming panels' stores: curve values, preset averages,
// readouts and the records' JSON forms.
#include "Core/Store/Motion/RetimingStore.h"
#include "Core/Store/Motion/SpeedRampStore.h"

#include "Platform/Foundation/JsonCodec.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Checks the speed read at a position and the average over the whole curve, first for an untouched
// store, then for presets, then for a curve with its first point removed.
TEST(SpeedRamp, CurveValuesAndPresetAverages)
{
    SpeedRampStore fresh;
    EXPECT_EQ(fresh.keyframes().size(), 2);
    EXPECT_DOUBLE_EQ(fresh.interpolatedSpeed(0.5), 1.0);
    EXPECT_DOUBLE_EQ(fresh.averageSpeed(), 1.0);
    struct Case {
        SpeedPreset preset;
        double average;
        RetimeMode mode;
    } cases[] = {
        {SpeedPreset::ramped, 0.44, RetimeMode::variableSpeed},
        {SpeedPreset::heroRamp, 0.3825, RetimeMode::variableSpeed},
        {SpeedPreset::kickIn, 0.84, RetimeMode::variableSpeed},
        {SpeedPreset::hold, 0.0, RetimeMode::hold},
        {SpeedPreset::reverse, -1.0, RetimeMode::reverse},
    };
    for (const Case& c : cases) {
        SpeedRampStore store;
        // Setting another mode first proves that applyPreset sets the mode itself and that the
        // expected one was not simply there already.
        store.setMode(RetimeMode::constant);
        store.applyPreset(c.preset);
        // Averages are signed, so reverse gives -1.0 and a hold gives 0.0. The tolerance absorbs
        // rounding in sums of decimal fractions.
        EXPECT_NEAR(store.averageSpeed(), c.average, 1e-12) << rawValue(c.preset).toStdString();
        EXPECT_EQ(store.mode(), c.mode);
    }
    SpeedRampStore ramped;
    ramped.applyPreset(SpeedPreset::ramped);
    EXPECT_NEAR(ramped.interpolatedSpeed(0.15), 0.6, 1e-12);
    EXPECT_NEAR(ramped.interpolatedSpeed(0.5), 0.2, 1e-12);
    ramped.removeKeyframe(ramped.keyframes().first().id);
    EXPECT_EQ(ramped.keyframes().size(), 3);
    // The position 0.1 now lies before the first remaining point. Outside the span the speed reads
    // as 1.0, not as that of the nearest point.
    EXPECT_DOUBLE_EQ(ramped.interpolatedSpeed(0.1), 1.0);
    // The average falls from 0.44 to 0.26: the 0.18 contributed by the first segment is gone, and
    // the rest is not scaled up to fill the gap.
    EXPECT_NEAR(ramped.averageSpeed(), 0.26, 1e-12);
    EXPECT_EQ(rawValue(SpeedPreset::ramped),
              QStringLiteral("Ramp: 100\u2192"
                             "20\u2192"
                             "100"));
}

TEST(SpeedRamp, AddingAndRemovingPoints)
{
    SpeedRampStore slow;
    slow.applyPreset(SpeedPreset::slowMo25);
    // New points are held between 0.01 and 0.99, but their speed is read at the position as given.
    // Since 1.5 is outside the span, the point gets 1.0 and not the curve's speed at 0.99.
    slow.addKeyframe(1.5);
    slow.addKeyframe(-1.0);
    EXPECT_DOUBLE_EQ(slow.keyframes()[2].normalizedTime, 0.99);
    EXPECT_DOUBLE_EQ(slow.keyframes()[2].speedFactor, 1.0) << "taken outside the span, before holding";
    // Index 3 holds the earlier time because points are stored in the order they were added.
    EXPECT_DOUBLE_EQ(slow.keyframes()[3].normalizedTime, 0.01);

    SpeedRampStore shared;
    QSignalSpy changed(&shared, &SpeedRampStore::changed);
    shared.removeKeyframe(shared.keyframes().first().id);
    EXPECT_EQ(shared.keyframes().size(), 2) << "never fewer than two";
    // A refused removal sends no signal either.
    EXPECT_EQ(changed.count(), 0);
    // Points may share a position: each call adds one more, which takes the count from two to
    // five.
    for (int i = 0; i < 3; ++i)
        shared.addKeyframe(0.5);
    EXPECT_EQ(shared.keyframes().size(), 5);
    shared.removeKeyframe(QStringLiteral("not there"));
    EXPECT_EQ(shared.keyframes().size(), 5);

    // Two points at one position: the later stored one is the lower bracket there.
    SpeedRampStore tied;
    tied.applyPreset(SpeedPreset::normal);
    tied.addKeyframe(0.5);
    tied.addKeyframe(0.5);
    tied.setPointSpeed(tied.keyframes()[2].id, 2.0);
    tied.setPointSpeed(tied.keyframes()[3].id, 4.0);
    EXPECT_DOUBLE_EQ(tied.interpolatedSpeed(0.5), 4.0);
    // Halfway from speed 1 at the start to the first tied point's 2.0 gives 1.5. On the other side
    // the curve leaves from the second tied point, so halfway from 4.0 to 1 gives 2.5.
    EXPECT_DOUBLE_EQ(tied.interpolatedSpeed(0.25), 1.5);
    EXPECT_DOUBLE_EQ(tied.interpolatedSpeed(0.75), 2.5);
    tied.setPointSpeed(tied.keyframes()[3].id, 100.0);
    // Speeds above 8 are held at 8, not refused.
    EXPECT_DOUBLE_EQ(tied.keyframes()[3].speedFactor, 8.0);

    // The points' JSON form needs every key.
    const auto text = encodeValue(tied.keyframes());
    ASSERT_TRUE(text);
    EXPECT_EQ(decodeValue<QList<SpeedRampPoint>>(*text), tied.keyframes());
    // The text ends after easeIn, so the record is incomplete and must be turned down.
    EXPECT_FALSE(
        decodeValue<SpeedRampPoint>(QByteArray(R"({"id":"a","normalizedTime":0,"speedFactor":1,"easeIn":true})")));
    // Presets build fresh ids each time.
    EXPECT_NE(keyframesOf(SpeedPreset::ramped).first().id, keyframesOf(SpeedPreset::ramped).first().id);
}

TEST(RetimingSettings, PresetsReadoutsAndDurations)
{
    // Finds a preset by name in the store's own list. An unknown name is recorded as a failure and
    // an empty preset is returned, since an ASSERT cannot be used in a function that returns a
    // value.
    const auto preset = [](const RetimingStore& s, const char* name) {
        for (const RetimingPreset& p : s.presets())
            if (p.name == QString::fromUtf8(name))
                return p;
        ADD_FAILURE() << name;
        return RetimingPreset{};
    };
    RetimingStore store;
    EXPECT_EQ(store.displaySpeed(), QStringLiteral("100%"));
    EXPECT_DOUBLE_EQ(store.outputDurationFactor(), 1.0);
    store.applyPreset(preset(store, "Reverse"));
    EXPECT_EQ(store.settings().speed, 1.0);
    // Reversal is a flag of its own: the speed stays at a positive 1.0, and the readout adds an
    // arrow to the percentage.
    EXPECT_TRUE(store.settings().reversed);
    EXPECT_EQ(store.settings().quality, RetimeQuality::frame);
    EXPECT_EQ(store.displaySpeed(), QStringLiteral("100% \u21a9"));
    store.applyPreset(preset(store, "Freeze Frame"));
    EXPECT_TRUE(store.settings().reversed) << "a freeze keeps the direction";
    EXPECT_TRUE(store.settings().freezeAtEnd);
    EXPECT_EQ(store.displaySpeed(), QStringLiteral("Freeze"));
    EXPECT_DOUBLE_EQ(store.outputDurationFactor(), 1.0);
    // With the freeze on, the factor is 30 divided by the frame rate: 30 / 24 = 1.25. A rate of 0
    // counts as 1, which gives 30.0 and avoids dividing by zero.
    store.setFrameRate(24);
    EXPECT_DOUBLE_EQ(store.outputDurationFactor(), 1.25);
    store.setFrameRate(0);
    EXPECT_DOUBLE_EQ(store.outputDurationFactor(), 30.0);
    store.applyPreset(preset(store, "2\u00d7 Fast"));
    EXPECT_EQ(store.settings().speed, 2.0);
    EXPECT_FALSE(store.settings().reversed);
    // A speed preset clears the reversal but leaves the freeze from the earlier preset standing.
    EXPECT_TRUE(store.settings().freezeAtEnd);
    // The name shows a shortened figure; the factor used is the exact eighth.
    EXPECT_EQ(preset(store, "12% Slow").speedFactor, 0.125);
    ClipRetimingSettings tiny;
    // 1 / 0.004 would be 250. The speed is not taken below 0.01 here, so the factor stops at 100.
    tiny.speed = 0.004;
    store.setSettings(tiny);
    EXPECT_DOUBLE_EQ(store.outputDurationFactor(), 100.0);
    RetimingStore other;
    EXPECT_NE(other.presets().first().id, store.presets().first().id);

    // The record's JSON form: all eight keys, the quality matched exactly.
    const auto text = encodeValue(ClipRetimingSettings{});
    ASSERT_TRUE(text);
    EXPECT_EQ(decodeValue<ClipRetimingSettings>(*text), ClipRetimingSettings{});
    // Working on a copy matters because replace() edits in place and the next check needs the
    // whole text. Should the pattern not be found, the text stays valid and the check fails, so it
    // cannot pass by accident.
    EXPECT_FALSE(decodeValue<ClipRetimingSettings>(QByteArray(*text).replace(",\"rampOutFrames\":0", "")));
    EXPECT_FALSE(decodeValue<ClipRetimingSettings>(QByteArray(*text).replace("Optical Flow", "Optical flow")));
}

} // namespace
} // namespace oryn
