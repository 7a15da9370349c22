/*
 * Checks the advanced export settings from the user's choice to the encoder's plan. The store
 * holds the current config, the presets and a size estimate; the config is saved as JSON; and the
 * encoding helpers turn it into a plan, either correcting numbers with a notice or refusing a
 * container and codec pair outright. Chapter markers are converted separately into titled time
 * spans. The tests use no media and encode nothing.
 */
#include "Export/AdvancedExportConfig.h"
#include "Export/AdvancedExportEncoding.h"
#include "Export/AdvancedExportStore.h"

#include "Core/Models/Timeline/Marker.h"
#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

using Config = AdvancedExportConfig;

TEST(AdvancedExportConfig, ANewStoreHoldsTheDefaultsThreePresetsAndTheEstimateForFiveMinutes)
{
    AdvancedExportStore store;
    ASSERT_EQ(store.presets().size(), 3);
    EXPECT_EQ(store.presets()[0].first, QStringLiteral("Web H.264"));
    EXPECT_EQ(store.presets()[1].first, QStringLiteral("ProRes 422 Edit"));
    // Every encoder is installed here, so the AV1 preset promises nothing for later.
    EXPECT_EQ(store.presets()[2].first, QStringLiteral("AV1 Streaming"));
    EXPECT_EQ(store.selectedPresetName(), QStringLiteral("Custom"));
    EXPECT_EQ(store.config(), Config{});
    // The default config comes to 15.32 Mbit/s in all, or 1.915 MB a second, and 300 seconds of
    // that make 574.5.
    EXPECT_DOUBLE_EQ(store.estimatedFileSizeMB(), 574.5);
    EXPECT_FALSE(store.isExporting());
    EXPECT_EQ(store.exportProgress(), 0.0);
}

TEST(AdvancedExportConfig, EstimateAndLabelFollowDurationAndPreset)
{
    // Zero, negative and NaN durations are counted as one second, so the estimate does not drop to
    // nothing or become NaN. The last row is 1101.6 / 1024 = 1.08, shown as 1.1 GB.
    const struct {
        const char* preset; // empty: the default record
        double seconds;
        double megabytes;
        const char* label;
    } cases[] = {
        {"", 60, 114.9, "~115 MB"},
        {"", 0, 1.915, "~2 MB"},
        {"", -5, 1.915, "~2 MB"},
        {"", std::nan(""), 1.915, "~2 MB"},
        {"Web H.264", 300, 307.2, "~307 MB"},
        {"ProRes 422 Edit", 30, 826.2, "~826 MB"},
        {"ProRes 422 Edit", 40, 1101.6, "~1.1 GB"},
    };
    for (const auto& c : cases) {
        AdvancedExportStore store;
        // applyPreset takes the duration and brings the estimate up to date itself, while the
        // default config needs updateEstimate.
        if (*c.preset)
            store.applyPreset(QString::fromUtf8(c.preset), c.seconds);
        else
            store.updateEstimate(c.seconds);
        EXPECT_NEAR(store.estimatedFileSizeMB(), c.megabytes, 1e-9) << c.preset << " " << c.seconds;
        EXPECT_EQ(store.estimatedLabel().toStdString(), c.label);
    }
    // The threshold is 1000 while the divisor is 1024.
    AdvancedExportStore store;
    // 8 Mbit/s without audio is exactly 1 MB a second, so the seconds passed below can be read as
    // megabytes.
    Config big;
    big.audioBitrate = 0;
    big.videoBitrateMbps = 8.0;
    store.setConfig(big);
    // 999.6 is under the threshold and is then rounded, giving "~1000 MB"; at 1000 the label
    // changes unit, and 1000 / 1024 = 0.98 is shown as 1.0 GB.
    store.updateEstimate(999.6);
    EXPECT_EQ(store.estimatedLabel(), QStringLiteral("~1000 MB"));
    store.updateEstimate(1000);
    EXPECT_EQ(store.estimatedLabel(), QStringLiteral("~1.0 GB"));
}

TEST(AdvancedExportConfig, APresetIsFoundOnlyByItsExactNameAndStaysChosenAfterEdits)
{
    AdvancedExportStore store;
    QSignalSpy changed(&store, &AdvancedExportStore::changed);
    // Only the case differs from a real preset, and that is enough to miss. An unknown name
    // changes nothing and sends no signal.
    store.applyPreset(QStringLiteral("web h.264"), 300);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(store.selectedPresetName(), QStringLiteral("Custom"));
    EXPECT_DOUBLE_EQ(store.estimatedFileSizeMB(), 574.5);

    store.applyPreset(QStringLiteral("ProRes 422 Edit"), 30);
    EXPECT_EQ(store.config().videoCodec, Config::VideoCodec::prores422);
    EXPECT_EQ(store.config().container, Config::VideoContainer::mov);
    EXPECT_EQ(store.config().maxBitrateMbps, 20.0);
    Config edited = store.config();
    edited.audioBitrate = 128;
    // The preset name records what was last picked, not whether the config still equals it.
    store.setConfig(edited);
    EXPECT_EQ(store.selectedPresetName(), QStringLiteral("ProRes 422 Edit"));
}

TEST(AdvancedExportConfig, JsonRoundTripsAndRefusesAMissingKeyOrAnUnknownCase)
{
    Config c;
    c.container = Config::VideoContainer::mxf;
    c.videoCodec = Config::VideoCodec::proresHQ;
    c.audioChannels = Config::AudioChannels::ch51;
    c.videoBitrateMode = Config::BitrateModeV::cq;
    c.outputScale = 0.25;
    const Json j = toJson(c);
    EXPECT_EQ(j.at("videoCodec"), "ProRes HQ");
    EXPECT_EQ(j.at("audioChannels"), "5.1");
    // The count covers every stored field, so adding one to the config means raising this number,
    // and older JSON without the new key would be refused like the missing one below.
    EXPECT_EQ(j.size(), 17u);
    Config back;
    ASSERT_TRUE(fromJson(j, back));
    EXPECT_EQ(back, c);

    Json missing = j;
    missing.erase("outputScale");
    Json wrongCase = j;
    // Stored values must match a case's raw text exactly, and this spelling is not one of them.
    wrongCase["videoCodec"] = "H.264";
    Json wrongType = j;
    wrongType["fastStart"] = "yes";
    for (const Json& bad : {missing, wrongCase, wrongType}) {
        // A fresh default config goes in each time and must come out unchanged, so a failed read
        // does not leave some fields already filled.
        Config untouched;
        EXPECT_FALSE(fromJson(bad, untouched)) << bad.dump();
        EXPECT_EQ(untouched, Config{});
    }
}

TEST(AdvancedExportConfig, CodecsSayComingSoonOnlyWithoutAnEncoder)
{
    for (const Config::VideoCodec codec : allCases<Config::VideoCodec>()) {
        // This test needs an encoder for each codec; it stops at the first one without, since the
        // name check below holds just for available codecs.
        ASSERT_TRUE(Config::isAvailable(codec)) << rawValue(codec).toStdString();
        EXPECT_EQ(Config::displayName(codec), rawValue(codec));
    }
    EXPECT_EQ(Config::displayName(Config::VideoCodec::proresHQ), QStringLiteral("ProRes HQ"));
}

TEST(AdvancedExportConfig, BadNumbersAreBroughtWithinTheEncodersLimitsWithANotice)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Row two: NaN falls back to 15 Mbit/s and full size. Row three: values that are too low rise
    // to the minimum, and the size becomes a sixteenth, 1920 / 16 = 120 and 1080 / 16 = 67.5,
    // which is taken to 68. Row four: values that are too high drop to 500 Mbit/s, full size, two
    // passes and 512 kbit/s.
    const struct {
        double target;
        double ceiling;
        double scale;
        qint64 passes;
        qint64 audioKbps;
        qint64 expectedBitrate;
        QSize expectedSize;
        int expectedPasses;
        qint64 expectedAudio;
    } cases[] = {
        {15, 20, 1.0, 2, 320, 15'000'000, {1920, 1080}, 2, 320'000},
        {nan, 20, nan, 2, 320, 15'000'000, {1920, 1080}, 2, 320'000},
        {-4, 20, -1, 0, -10, 100'000, {120, 68}, 1, 32'000},
        {1e12, inf, 40, 3, 100000, 500'000'000, {1920, 1080}, 2, 512'000},
        {8, 4, 0.5, 1, 192, 8'000'000, {960, 540}, 1, 192'000},
    };
    for (const auto& c : cases) {
        Config config;
        config.videoBitrateMbps = c.target;
        config.maxBitrateMbps = c.ceiling;
        config.outputScale = c.scale;
        config.multiPass = c.passes;
        config.audioBitrate = c.audioKbps;
        const auto plan = AdvancedExportEncoding::plan(config, {1920, 1080}, {1, 30}, true);
        ASSERT_TRUE(plan) << plan.error().toStdString();
        EXPECT_EQ(plan->settings.videoBitrate, c.expectedBitrate) << c.target;
        // In the last row the ceiling of 4 lies below the target of 8; the target wins and the
        // ceiling is lifted to at least that.
        EXPECT_GE(plan->settings.maxVideoBitrate, plan->settings.videoBitrate) << "a ceiling under the target";
        EXPECT_EQ(plan->settings.size, c.expectedSize) << c.scale;
        EXPECT_EQ(plan->passes, c.expectedPasses);
        EXPECT_EQ(plan->settings.audioBitrate, c.expectedAudio);
        // The rows expected to give no notice are picked by their address in the table, so the
        // loop has to iterate by reference, and moving rows means changing these indexes. Lifting
        // a ceiling that is too low counts as no correction here.
        const bool clean = &c == &cases[0] || &c == &cases[4];
        EXPECT_EQ(plan->notices.isEmpty(), clean) << plan->notices.join(u'|').toStdString();
    }
}

TEST(AdvancedExportConfig, ContainerAndCodecPairsAreCheckedBeforeRendering)
{
    const struct {
        Config::VideoContainer container;
        Config::VideoCodec video;
        Config::AudioCodec audio;
        const char* refusal; // empty: the pair is written
    } cases[] = {
        {Config::VideoContainer::mp4, Config::VideoCodec::prores422, Config::AudioCodec::aac,
         "ProRes 422 cannot be written into MP4."},
        {Config::VideoContainer::avi, Config::VideoCodec::h264, Config::AudioCodec::opus,
         "Opus sound cannot be written into AVI."},
        {Config::VideoContainer::webm, Config::VideoCodec::h264, Config::AudioCodec::opus,
         "H.264 cannot be written into WEBM."},
        {Config::VideoContainer::webm, Config::VideoCodec::vp9, Config::AudioCodec::aac,
         "AAC sound cannot be written into WEBM."},
        {Config::VideoContainer::mp4, Config::VideoCodec::h264, Config::AudioCodec::pcm,
         "PCM sound cannot be written into MP4."},
        {Config::VideoContainer::mov, Config::VideoCodec::proresHQ, Config::AudioCodec::pcm, ""},
        {Config::VideoContainer::mkv, Config::VideoCodec::av1, Config::AudioCodec::flac, ""},
        {Config::VideoContainer::webm, Config::VideoCodec::vp9, Config::AudioCodec::opus, ""},
    };
    for (const auto& c : cases) {
        Config config;
        config.container = c.container;
        config.videoCodec = c.video;
        config.audioCodec = c.audio;
        const auto refusal = AdvancedExportEncoding::pairRefusal(config, true);
        // No refusal is turned into an empty string, which matches the empty text of the accepted
        // pairs.
        EXPECT_EQ(refusal.value_or(QString()).toStdString(), c.refusal);
        const auto plan = AdvancedExportEncoding::plan(config, {640, 360}, {1, 25}, true);
        // Tests the first character: an empty refusal text means that a plan must exist. The plan
        // applies the same pair rule, so a caller that skips pairRefusal is still stopped.
        EXPECT_EQ(plan.has_value(), !*c.refusal);
    }
    // Without sound only the picture has to fit.
    Config silent;
    silent.audioCodec = Config::AudioCodec::pcm;
    EXPECT_FALSE(AdvancedExportEncoding::pairRefusal(silent, false));
}

TEST(AdvancedExportConfig, ChapterMarkersAtOneTimeAreMergedAndRunToTheNext)
{
    // The title is left out for most markers, and such a chapter then takes the marker's name, as
    // "Late" does below.
    const auto marker = [](const char* id, qint64 frame, const char* name, std::optional<MarkerKind> kind,
                           std::optional<QString> title = std::nullopt) {
        Marker m;
        m.id = QString::fromLatin1(id);
        m.frame = frame;
        m.name = QString::fromLatin1(name);
        m.kind = kind;
        m.chapterTitle = title;
        return m;
    };
    // The markers are deliberately out of time order, while the chapters are expected sorted. The
    // two at frame 30 would otherwise make a chapter of no length, and the standard marker is no
    // chapter at all.
    const QList<Marker> markers{
        marker("a", 90, "Late", MarkerKind::chapter),
        marker("b", 30, "First", MarkerKind::chapter, QStringLiteral("Opening")),
        marker("c", 30, "Twin", MarkerKind::chapter),
        marker("d", 45, "Plain", MarkerKind::standard),
        marker("e", 10, "Before", MarkerKind::chapter), // before the range
        marker("f", 400, "After", MarkerKind::chapter), // past the end
    };
    // Times count from the range's first frame, 15, at 30 frames a second: frame 30 is (30 - 15) /
    // 30 = 0.5 s and frame 90 is 2.5 s, where the first chapter ends. Frame 400 would be at about
    // 12.8 s, beyond the 5 second length.
    const auto chapters = AdvancedExportEncoding::chapters(markers, 30.0, 15, 5.0);
    ASSERT_EQ(chapters.size(), 2);
    EXPECT_EQ(chapters[0].title, QStringLiteral("Opening"));
    EXPECT_DOUBLE_EQ(chapters[0].startSeconds, 0.5);
    EXPECT_DOUBLE_EQ(chapters[0].endSeconds, 2.5);
    EXPECT_EQ(chapters[1].title, QStringLiteral("Late"));
    // The last chapter has no successor and runs to the end of the range.
    EXPECT_DOUBLE_EQ(chapters[1].endSeconds, 5.0);
    // Frames cannot be turned into seconds with a rate of zero or NaN, so the result is no
    // chapters instead of infinite or NaN times.
    EXPECT_TRUE(AdvancedExportEncoding::chapters(markers, 0.0, 0, 5.0).isEmpty());
    EXPECT_TRUE(AdvancedExportEncoding::chapters(markers, std::nan(""), 0, 5.0).isEmpty());
}

} // namespace
} // namespace oryn
