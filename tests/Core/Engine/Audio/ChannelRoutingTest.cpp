// Per-channel routing: the entries a clip's channel count gives, the routes stored
// on the clip (one undo step through the store), and the mix reading the file's
// channels through them.

#include "Core/Engine/Audio/ChannelRouting.h"
#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/Audio/AudioMixEdits.h"
#include "Core/Store/StoreFixtures.h"
#include "MixTestTimeline.h"
#include "support/MediaFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

test::MediaFixtures& fixtures()
{
    static test::MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

/// Two seconds of 5.1 whose channels hold the constants 0.01 … 0.06 (FL FR C LFE SL SR).
QString surroundFile()
{
    return fixtures().make(QStringLiteral("routing_51_levels.wav"), [](const QString& out) {
        return test::MediaFixtures::ffmpeg({"-f", "lavfi", "-i",
                                            "aevalsrc=0.01|0.02|0.03|0.04|0.05|0.06:c=5.1:s=48000:d=2", "-c:a",
                                            "pcm_f32le", "-f", "wav", out});
    });
}

/// The mix of `timeline` (the asset "s" is the 5.1 file) at one sample in the middle.
std::pair<float, float> heardAt(const Timeline& timeline)
{
    TimelineAudioMix::Input input;
    input.timeline = &timeline;
    input.assetPaths.insert(QStringLiteral("s"), surroundFile());
    auto mix = TimelineAudioMix::make(std::move(input));
    EXPECT_TRUE(mix.has_value());
    // EXPECT_TRUE does not leave the function, and ASSERT_TRUE cannot be used in one that returns
    // a value, so this check keeps an absent mix from being dereferenced.
    if (!mix)
        return {};
    // Sixteen stereo frames from frame 24000, half a second in at 48 kHz. The samples are
    // interleaved, so 8 and 9 are the left and right of the fifth frame; the source is constant,
    // so the neighbouring frames would read the same.
    const QList<float> out = test::renderMix(**mix, 24000, 16);
    return {out[8], out[9]};
}

TEST(ChannelRouting, EntriesFollowTheClipsChannelCount)
{
    struct Case {
        qint64 channels;
        QList<double> pans;
        QList<bool> enabled;
    };
    // Pans run from -1 (left) to 1 (right). With six channels the centre and the LFE sit in the
    // middle and the LFE starts switched off; a count of 0 gives an empty list rather than a
    // fallback route.
    const Case cases[] = {
        {1, {0}, {true}},
        {2, {-1, 1}, {true, true}},
        {6, {-1, 1, 0, 0, -1, 1}, {true, true, true, false, true, true}},
        {0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels);
        const QList<ChannelRoute> routes = ChannelRouting::defaultRoutes(c.channels);
        ASSERT_EQ(routes.size(), c.channels);
        for (qsizetype i = 0; i < routes.size(); ++i) {
            EXPECT_EQ(routes[i].sourceChannel, i);
            EXPECT_EQ(routes[i].outputChannel, i);
            EXPECT_EQ(routes[i].pan, c.pans[i]);
            EXPECT_EQ(routes[i].enabled, c.enabled[i]);
            EXPECT_EQ(routes[i].role, ChannelAudioRole::mixed);
        }
        // Ids are unique within the list: the panel selects rows by them.
        QSet<QString> ids;
        for (const ChannelRoute& r : routes)
            ids.insert(r.id);
        EXPECT_EQ(ids.size(), routes.size());
    }
}

TEST(ChannelRouting, RoutesTravelOnTheClipAndAnEmptyListRemovesThem)
{
    QList<ChannelRoute> routes = ChannelRouting::defaultRoutes(6);
    // Two fields leave their defaults, so a list rebuilt from defaults would not compare equal
    // below.
    routes[2].volumeDB = -6;
    routes[4].role = ChannelAudioRole::ambiance;
    Effect other;
    other.id = QStringLiteral("gain");
    other.type = EffectTypeName::audioGain;
    const QList<Effect> effects = ChannelRouting::withRoutes({other}, routes);
    ASSERT_EQ(effects.size(), 2);
    EXPECT_EQ(ChannelRouting::routesOf(effects), routes);
    // A JSON round trip keeps them (whole numbers come back as integers).
    QList<Effect> decoded;
    for (const Effect& effect : effects) {
        Effect back;
        ASSERT_TRUE(fromJson(toJson(effect), back).has_value());
        decoded.append(back);
    }
    EXPECT_EQ(ChannelRouting::routesOf(decoded), routes);
    // Only the effect that holds the routes goes; the unrelated gain must stay as it was.
    EXPECT_EQ(ChannelRouting::withRoutes(effects, {}), QList<Effect>{other});
}

TEST(ChannelRouting, TheMixReadsTheFilesChannelsThroughTheRoutes)
{
    ASSERT_FALSE(surroundFile().isEmpty());
    Timeline timeline;
    timeline.id = QStringLiteral("t");
    timeline.frameRate = 30;
    timeline.primaryStoryline.append(
        test::soundClip(QStringLiteral("a"), NLEClipType::audio, 0, 60, QStringLiteral("s")));
    // Without routes: the standard down-mix.
    const auto plain = heardAt(timeline);
    EXPECT_GT(plain.first, 0.0f);

    QList<ChannelRoute> routes = ChannelRouting::defaultRoutes(6);
    mutateClip(timeline, QStringLiteral("a"),
               [&](Clip& c) { c.editDetails().effects = ChannelRouting::withRoutes({}, routes); });
    const auto routed = heardAt(timeline);
    // A hard-panned channel reaches its own side at full level and a centred one reaches both at
    // full level, with no pan loss: 0.09 left and 0.11 right. The LFE's 0.04 is in neither sum, as
    // its route is off.
    EXPECT_NEAR(routed.first, 0.01 + 0.03 + 0.05, 1e-6); // FL, C, SL
    EXPECT_NEAR(routed.second, 0.02 + 0.03 + 0.06, 1e-6); // FR, C, SR

    // The centre alone at -6 dB, and the left surround to the music bus (0.8).
    for (ChannelRoute& r : routes)
        r.enabled = r.sourceChannel == 2 || r.sourceChannel == 4;
    // Index and source channel agree in the default list, so 2 is the centre and 4 the left
    // surround, the two routes left on.
    routes[2].volumeDB = -6;
    routes[4].role = ChannelAudioRole::music;
    mutateClip(timeline, QStringLiteral("a"),
               [&](Clip& c) { c.editDetails().effects = ChannelRouting::withRoutes({}, routes); });
    // -6 dB is a factor of about 0.501, so the centre gives 0.015 on both sides. The surround adds
    // 0.05 * 0.8 = 0.04 on the left alone, for about 0.055 there.
    const double centre = 0.03 * std::pow(10.0, -6.0 / 20.0);
    const auto split = heardAt(timeline);
    EXPECT_NEAR(split.first, centre + 0.05 * 0.8, 1e-6);
    EXPECT_NEAR(split.second, centre, 1e-6);
}

class ChannelRoutingStore : public test::StoreTest { };

TEST_F(ChannelRoutingStore, ApplyIsOneUndoStepAndTheMixFollows)
{
    ASSERT_FALSE(surroundFile().isEmpty());
    Clip clip = test::soundClip(QStringLiteral("a"), NLEClipType::audio, 0, 60, QStringLiteral("s"));
    auto store = makeStore(test::project({test::timeline(QStringLiteral("T"), {clip})}));
    QList<ChannelRoute> routes = ChannelRouting::defaultRoutes(6);
    for (ChannelRoute& r : routes)
        r.enabled = r.sourceChannel == 0;
    ASSERT_TRUE(AudioMixEdits::setClipChannelRouting(*store, QStringLiteral("a"), routes));
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Channel Routing"));
    // The clip already holds these routes, so the second call reports no change.
    EXPECT_FALSE(AudioMixEdits::setClipChannelRouting(*store, QStringLiteral("a"), routes));
    const auto applied = heardAt(*store->currentTimeline());
    EXPECT_NEAR(applied.first, 0.01, 1e-6);
    EXPECT_NEAR(applied.second, 0.0, 1e-6);
    store->undo();
    const auto undone = heardAt(*store->currentTimeline());
    // The right side was 0 with only the front left routed, so a level above 0.01 shows that the
    // undo brought the other channels back.
    EXPECT_GT(undone.second, 0.01f);
    // The undo has taken the routes off the clip, so this refusal comes from the level that is not
    // a number and not from the equal-routes case above.
    routes[0].volumeDB = std::nan("");
    EXPECT_FALSE(AudioMixEdits::setClipChannelRouting(*store, QStringLiteral("a"), routes));
}

} // namespace
} // namespace oryn
