#include "Core/Engine/TimelineCompositionBuilder.h"

#include "Platform/Media/CompositionRenderer.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

using test::MediaFixtures;

class TimelineCompositionBuilderTest : public ::testing::Test {
protected:
    MediaFixtures fixtures{test::fixtureCacheDir()};
    QHash<QString, MediaAsset> assets;

    QString asset(const QString& id, const QString& path)
    {
        EXPECT_FALSE(path.isEmpty());
        MediaAsset a;
        a.id = id;
        a.filePath = path;
        assets.insert(id, a);
        return id;
    }

    static Clip clip(const QString& id, std::optional<QString> assetId, qint64 start, qint64 duration, qint64 in,
                     NLEClipType type = NLEClipType::video)
    {
        Clip c;
        c.id = id;
        c.assetId = std::move(assetId);
        c.type = type;
        c.timelineStartFrame = start;
        c.durationFrames = duration;
        c.sourceInFrame = in;
        c.sourceOutFrame = in + duration;
        return c;
    }
};

TEST_F(TimelineCompositionBuilderTest, NtscStartFrameBecomesExactTicks)
{
    Timeline t;
    t.frameRate = 29.97;
    t.primaryStoryline = {clip("c1", asset("A", fixtures.colourToneMp4("gray", 440, 1)), 2997, 30, 0)};
    const auto result = TimelineCompositionBuilder::build(t, assets);
    ASSERT_TRUE(result);
    const auto& segments = result->composition.audioTracks[0].segments();
    ASSERT_EQ(segments.size(), 2);
    EXPECT_TRUE(segments[0].isEmpty());
    EXPECT_EQ(segments[1].targetStart.value, 60000);
    EXPECT_EQ(segments[1].targetStart.timescale, 600);
}

// Connected audio is mixed on its own track: the storyline's later sound keeps its time.
TEST_F(TimelineCompositionBuilderTest, ConnectedAudioIsMixedWithoutShiftingTheStoryline)
{
    Timeline t;
    t.frameRate = 30;
    const QString v = asset("V", fixtures.indexedH264Mp4());
    const QString tone = asset("T", fixtures.sineWav(48000 * 2));
    t.primaryStoryline = {clip("c1", v, 0, 60, 0), clip("c2", v, 60, 60, 0)};
    t.connectedClips = {clip("music", tone, 30, 30, 0, NLEClipType::audio),
                        clip("video-over", v, 0, 30, 0, NLEClipType::video)};
    const auto result = TimelineCompositionBuilder::build(t, assets);
    ASSERT_TRUE(result);
    const auto& audio = result->composition.audioTracks;
    ASSERT_EQ(audio.size(), 2);
    ASSERT_EQ(audio[0].segments().size(), 2);
    EXPECT_EQ(audio[0].segments()[1].targetStart, MediaTime::fromSeconds(2.0));
    EXPECT_EQ(audio[1].segments().last().targetStart, MediaTime::fromSeconds(1.0));
    EXPECT_TRUE(result->composition.videoTracks.isEmpty());
    EXPECT_DOUBLE_EQ(result->durationSeconds, 4.0);

    // The tone (1 kHz, left only) is heard from 1 s to 2 s, over the storyline's 440 Hz.
    CompositionAudioRenderer mixer(result->composition);
    auto rightMinusLeftEnergy = [&](double at) {
        const QList<float> pcm = mixer.render(qint64(at * 48000), 4800);
        double diff = 0;
        for (qsizetype i = 0; i < pcm.size(); i += 2)
            diff += std::abs(pcm[i] - pcm[i + 1]);
        return diff / 4800;
    };
    EXPECT_LT(rightMinusLeftEnergy(0.4), 0.01);
    EXPECT_GT(rightMinusLeftEnergy(1.4), 0.1);
    EXPECT_LT(rightMinusLeftEnergy(2.4), 0.01);
}

TEST_F(TimelineCompositionBuilderTest, EdgeCases)
{
    Timeline t;
    t.frameRate = 0;
    EXPECT_FALSE(TimelineCompositionBuilder::build(t, assets));
    const QString tone = asset("T", fixtures.sineWav(48000));
    t.primaryStoryline = {clip("a", tone, 0, 1, 0, NLEClipType::audio), clip("missing", QString("nope"), 1, 1, 0),
                          clip("zero", tone, 2, 0, 0)};
    const auto audioOnly = TimelineCompositionBuilder::build(t, assets);
    ASSERT_TRUE(audioOnly);
    EXPECT_EQ(audioOnly->frameRate, 1.0);
    EXPECT_EQ(audioOnly->composition.audioTracks[0].segments().size(), 1);
}

} // namespace
} // namespace oryn

namespace oryn {
namespace {

TEST_F(TimelineCompositionBuilderTest, AssetsSetToTheirProxyPlayFromItWhileItIsThere)
{
    Timeline t;
    t.frameRate = 30;
    const QString original = fixtures.colourToneMp4("gray", 440, 1);
    const QString proxy = fixtures.colourToneMp4("gray", 1000, 1);
    asset("A", original);
    assets["A"].proxyFilePath = proxy;
    t.primaryStoryline = {clip("c1", QStringLiteral("A"), 0, 30, 0)};
    struct Case {
        std::optional<bool> useProxy;
        std::optional<QString> proxyPath;
        QString expected;
    } cases[] = {
        {std::nullopt, proxy, original},
        {false, proxy, original},
        {true, proxy, proxy},
        {true, QStringLiteral("/nonexistent/proxy.mov"), original},
        {true, std::nullopt, original},
    };
    for (const Case& c : cases) {
        assets["A"].useProxy = c.useProxy;
        assets["A"].proxyFilePath = c.proxyPath;
        const auto result = TimelineCompositionBuilder::build(t, assets, true);
        ASSERT_TRUE(result);
        const auto& segments = result->composition.audioTracks[0].segments();
        ASSERT_FALSE(segments.isEmpty());
        EXPECT_EQ(segments.last().sourcePath, c.expected);
        // Export hears the original whatever the mode.
        const auto exported = TimelineCompositionBuilder::build(t, assets);
        ASSERT_TRUE(exported);
        EXPECT_EQ(exported->composition.audioTracks[0].segments().last().sourcePath, original);
    }
}

} // namespace
} // namespace oryn
