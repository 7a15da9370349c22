/*
 * Checks the preview text and change signals of the two timecode panel stores, with no project or
 * editor behind them. TimecodeStore computes its text from a preview frame, a frame rate and the
 * burn-in format, and it adjusts the format when the rate can't support it. TimecodeGeneratorStore
 * joins sample texts for the chosen modes, and does so only when updatePreview is called.
 */
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/Captions/TimecodeGeneratorStore.h"
#include "Core/Store/Captions/TimecodeStore.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(TimecodeStore, HeaderTextFollowsFormatAndExactRate)
{
    TimecodeStore store;
    EXPECT_EQ(store.previewFrame(), 1800);
    EXPECT_EQ(store.previewText(), QStringLiteral("00:01:00:00"));

    struct Case {
        std::optional<double> timelineRate;
        TimecodeFormat format;
        const char* text;
    };
    // The preview frame stays at 1800 throughout. At 16 frames per foot it is 112 feet and 8
    // frames, and at 24 frames per second it is 75 seconds. Drop-frame skips the labels 00 and 01
    // at the first minute, hence ";02". The 59.94 case uses the exact rate: 1800 × 1001 / 60000 =
    // 30.030. With no timeline the rate is 30, which makes 60000 ms.
    const Case cases[] = {
        {30.0, TimecodeFormat::framesOnly, "1800"},
        {30.0, TimecodeFormat::feetFrames, "112+08"},
        {24.0, TimecodeFormat::hmsf, "00:01:15:00"},
        // 29.97 counts 30 frames per timecode second, not 29.
        {29.97, TimecodeFormat::hmsf, "00:01:00:00"},
        {29.97, TimecodeFormat::hmsfDrop, "00:01:00;02"},
        {59.94, TimecodeFormat::seconds, "30.030"},
        {std::nullopt, TimecodeFormat::milliseconds, "60000 ms"},
    };
    for (const Case& c : cases) {
        std::optional<Timeline> timeline;
        if (c.timelineRate) {
            timeline = Timeline{};
            timeline->frameRate = *c.timelineRate;
        }
        // The rate goes in before the format, because the store replaces a drop-frame format when
        // its current rate has none.
        store.setFrameRate(TimecodeStore::frameRateOf(timeline));
        TimecodeBurnInSettings s = store.burnIn();
        s.format = c.format;
        store.setBurnIn(s);
        EXPECT_EQ(store.previewText().toStdString(), c.text);
    }
}

TEST(TimecodeStore, DropFrameFallsBackWhenTheRateHasNone)
{
    TimecodeStore store;
    store.setFrameRate({30000, 1001});
    TimecodeBurnInSettings s;
    s.format = TimecodeFormat::hmsfDrop;
    store.setBurnIn(s);
    ASSERT_EQ(store.burnIn().format, TimecodeFormat::hmsfDrop);
    // The fallback works from both sides: changing the rate rewrites a format already stored, and
    // setting the format afterwards is corrected as well.
    store.setFrameRate({25, 1});
    EXPECT_EQ(store.burnIn().format, TimecodeFormat::hmsf);
    EXPECT_FALSE(store.offeredFormats().contains(TimecodeFormat::hmsfDrop));
    store.setBurnIn(s);
    EXPECT_EQ(store.burnIn().format, TimecodeFormat::hmsf);
}

TEST(TimecodeStore, ChangesAreAnnouncedOnlyWhenSomethingChanged)
{
    TimecodeStore store;
    QSignalSpy spy(&store, &TimecodeStore::changed);
    // Writing back equal values must stay silent, and 30/1 is the rate a new store already has.
    // Then one leader change and one rate change give exactly two signals.
    store.setBurnIn(store.burnIn());
    store.setLeader(store.leader());
    store.setFrameRate({30, 1});
    EXPECT_EQ(spy.count(), 0);
    CountdownLeaderSettings l;
    l.durationSeconds = 4;
    store.setLeader(l);
    store.setFrameRate({24, 1});
    EXPECT_EQ(spy.count(), 2);
}

TEST(TimecodeGeneratorStore, PreviewJoinsTheShownModes)
{
    TimecodeGeneratorStore store;
    EXPECT_EQ(store.previewText(), QStringLiteral("01:23:45:12"));
    EXPECT_EQ(store.config(), TimecodeOverlayConfig{});
    EXPECT_FALSE(store.isApplying());

    struct Case {
        TimecodeDisplayMode primary;
        std::optional<TimecodeDisplayMode> secondary;
        bool show;
        const char* text;
    };
    // The second text needs both the flag and a mode: with either missing, only the first appears,
    // without a separator. Equal modes are still shown twice.
    const Case cases[] = {
        {TimecodeDisplayMode::elapsed, TimecodeDisplayMode::dateTime, true, "00:01:23.12  |  2026-05-25 14:32"},
        {TimecodeDisplayMode::source, TimecodeDisplayMode::source, true, "10:00:00:00  |  10:00:00:00"},
        {TimecodeDisplayMode::clipName, std::nullopt, true, "ClipName.mov"},
        {TimecodeDisplayMode::sequence, TimecodeDisplayMode::elapsed, false, "01:23:45:12"},
        {TimecodeDisplayMode::custom, std::nullopt, false, "DRAFT - DO NOT DISTRIBUTE"},
    };
    for (const Case& c : cases) {
        TimecodeOverlayConfig config;
        config.primaryMode = c.primary;
        config.secondaryMode = c.secondary;
        config.showSecondary = c.show;
        // The custom mode previews a fixed sample, so this text must not show up.
        config.customText = QStringLiteral("ignored");
        store.setConfig(config);
        store.updatePreview();
        EXPECT_EQ(store.previewText().toStdString(), c.text);
    }

    // Writing the configuration alone leaves the preview as it was.
    TimecodeOverlayConfig config = store.config();
    config.primaryMode = TimecodeDisplayMode::sequence;
    // The drop-frame flag doesn't alter the sample text, which keeps its colons.
    config.dropFrame = true;
    store.setConfig(config);
    EXPECT_EQ(store.previewText(), QStringLiteral("DRAFT - DO NOT DISTRIBUTE"));
    store.updatePreview();
    EXPECT_EQ(store.previewText(), QStringLiteral("01:23:45:12"));
}

} // namespace
} // namespace oryn
