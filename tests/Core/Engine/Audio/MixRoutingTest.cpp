/*
 * Proves where each sound goes between its clip and the master: through bus faders, pans, outputs
 * and sends, and past mutes, solos and stem choices. Most tests mix steady sounds of known level
 * and read a single frame, so a wrong route shows up as a wrong sum. One test uses a click
 * instead, to check timing when a bus limiter delays its bus. Others check that a loop of buses is
 * refused, and that role mutes and solos worked into the timeline beforehand give the right sums.
 */
#include "Core/Engine/Audio/TimelineAudioMix.h"

#include "Core/Engine/Timeline/TimelineRoleMute.h"
#include "MixTestTimeline.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::MemorySounds;
using test::soundClip;
using Purpose = TimelineAudioMixSettings::Purpose;

// Steady sounds per role, picked so every sum is unambiguous: dialogue 1/8 on
// both sides, music 1/4, effects 1/2, and a clip of the custom role "foley" (no
// bus gathers it: straight to the master) 1/16.
constexpr float kD = 0.125f, kM = 0.25f, kE = 0.5f, kF = 0.0625f;

// Four clips play at the same time for 30 frames, one second, so any frame inside that second
// holds the sum of the four. The first sits on the primary storyline and the rest are connected,
// which covers both kinds of placement.
Timeline routingTimeline()
{
    Timeline t;
    t.frameRate = 30;
    t.primaryStoryline.append(soundClip("d", NLEClipType::audio, 0, 30, "d", "dialogue"));
    t.connectedClips.append(test::connected(soundClip("m", NLEClipType::audio, 0, 30, "m", "music")));
    t.connectedClips.append(test::connected(soundClip("e", NLEClipType::audio, 0, 30, "e", "effects")));
    t.connectedClips.append(test::connected(soundClip("f", NLEClipType::audio, 0, 30, "f", "foley")));
    return t;
}

// Keyed by the same letters the clips above use for their sound; both functions must change
// together.
MemorySounds routingSounds()
{
    MemorySounds s;
    s.sounds.insert(QStringLiteral("d"), test::steady(kD, kD));
    s.sounds.insert(QStringLiteral("m"), test::steady(kM, kM));
    s.sounds.insert(QStringLiteral("e"), test::steady(kE, kE));
    s.sounds.insert(QStringLiteral("f"), test::steady(kF, kF));
    return s;
}

// A bus with default fader, pan and output that uses its id as its name. Without roles it gathers
// no clips and is heard only through what other buses send or route to it.
SubmixBus bus(const char* id, QList<APSAudioRole> roles = {})
{
    SubmixBus b;
    b.id = QString::fromLatin1(id);
    b.name = QString::fromLatin1(id);
    b.roles = std::move(roles);
    return b;
}

// A change made to the default model and settings, and the left and right levels that must follow
// from it.
struct RoutingCase {
    const char* tag;
    std::function<void(AudioPostModel&, TimelineAudioMixSettings&)> change;
    float left, right;
};

// In the default model, bus 0 is dialogue, 1 is music and 2 is effects. The default purpose is the
// movie, where bus mutes, bus solos, role mutes and the master fader are ignored; the playback
// cases set the purpose themselves. Defaults sum to 0.125 + 0.2 + 0.5 + 0.0625 = 0.8875.
TEST(MixRouting, RoutingSoloMuteAndSendTable)
{
    const float music = 0.8f * kM; // the Music bus's default fader
    const RoutingCase cases[] = {
        {"defaults", [](auto&, auto&) {}, kD + music + kE + kF, kD + music + kE + kF},
        {"bus fader", [](AudioPostModel& p, auto&) { p.buses[0].volume = 0.5; }, 0.5f * kD + music + kE + kF,
         0.5f * kD + music + kE + kF},
        {"bus pan right", [](AudioPostModel& p, auto&) { p.buses[2].pan = 1.0; }, kD + music + kF,
         kD + music + kE + kF},
        {"bus output to another bus",
         [](AudioPostModel& p, auto&) {
             // Music passes its own fader first and then the dialogue fader: 0.5 × (0.125 + 0.2) =
             // 0.1625 from the two together.
             p.buses[1].outputBusID = QStringLiteral("bus_dia");
             p.buses[0].volume = 0.5;
         },
         0.5f * (kD + music) + kE + kF, 0.5f * (kD + music) + kE + kF},
        {"output to an unknown bus goes to the master",
         [](AudioPostModel& p, auto&) { p.buses[0].outputBusID = QStringLiteral("gone"); }, kD + music + kE + kF,
         kD + music + kE + kF},
        {"post-fader send",
         [](AudioPostModel& p, auto&) {
             p.buses.append(bus("bus_fx"));
             p.buses.last().volume = 0.5;
             p.buses[2].volume = 0.5;
             // The last value of a send chooses pre-fader. It is false here, so the signal is
             // scaled by the effects fader, the send level and the fader of the receiving bus: 0.5
             // × 0.5 × 0.5 × 0.5 = 0.0625 on top of the direct path.
             p.buses[2].sends.append({QStringLiteral("s"), QStringLiteral("bus_fx"), 0.5, false});
         },
         kD + music + 0.5f * kE + 0.5f * 0.5f * 0.5f * kE + kF, kD + music + 0.5f * kE + 0.125f * kE + kF},
        {"pre-fader send",
         [](AudioPostModel& p, auto&) {
             p.buses.append(bus("bus_fx"));
             p.buses.last().volume = 0.5;
             p.buses[2].volume = 0.5;
             // Taken before the effects fader, the send skips one halving and adds 0.5 × 0.5 × 0.5
             // = 0.125, twice the post-fader case.
             p.buses[2].sends.append({QStringLiteral("s"), QStringLiteral("bus_fx"), 0.5, true});
         },
         kD + music + 0.5f * kE + 0.25f * kE + kF, kD + music + 0.5f * kE + 0.25f * kE + kF},
        {"custom role bus",
         [](AudioPostModel& p, auto&) {
             p.buses.append(bus("bus_foley"));
             // The clip's role is written "foley", so this match must ignore case. Once a bus
             // gathers the role, the clip no longer goes straight to the master, or the sum would
             // hold 3 × kF instead of 2 × kF.
             p.buses.last().customRoles = {QStringLiteral("Foley")};
             p.buses.last().volume = 2.0;
         },
         kD + music + kE + 2 * kF, kD + music + kE + 2 * kF},
        {"bus mute is not in the movie", [](AudioPostModel& p, auto&) { p.buses[0].muted = true; },
         kD + music + kE + kF, kD + music + kE + kF},
        {"bus mute in playback",
         [](AudioPostModel& p, TimelineAudioMixSettings& s) {
             p.buses[0].muted = true;
             s.purpose = Purpose::playback;
         },
         music + kE + kF, music + kE + kF},
        {"bus solo in playback mutes the rest",
         [](AudioPostModel& p, TimelineAudioMixSettings& s) {
             p.buses[1].soloed = true;
             s.purpose = Purpose::playback;
         },
         music, music},
        {"solo keeps the buses it feeds",
         [](AudioPostModel& p, TimelineAudioMixSettings& s) {
             p.buses[1].soloed = true;
             // The effects bus is not soloed itself but has to stay open, or the soloed music
             // could not reach the master. Its own clips are then heard too, giving 0.2 + 0.5 =
             // 0.7.
             p.buses[1].outputBusID = QStringLiteral("bus_sfx");
             s.purpose = Purpose::playback;
         },
         music + kE, music + kE},
        {"bus solo is not in the movie", [](AudioPostModel& p, auto&) { p.buses[1].soloed = true; },
         kD + music + kE + kF, kD + music + kE + kF},
        {"role mute in playback",
         [](auto&, TimelineAudioMixSettings& s) {
             s.purpose = Purpose::playback;
             s.mutedRoles = {QStringLiteral("Music")};
         },
         kD + kE + kF, kD + kE + kF},
        {"role solo in playback",
         [](auto&, TimelineAudioMixSettings& s) {
             s.purpose = Purpose::playback;
             // No bus gathers this role, so a role solo must also work on clips that go straight
             // to the master.
             s.soloedRoles = {QStringLiteral("foley")};
         },
         kF, kF},
        {"role mute is not in the movie",
         [](auto&, TimelineAudioMixSettings& s) { s.mutedRoles = {QStringLiteral("music")}; }, kD + music + kE + kF,
         kD + music + kE + kF},
        {"master fader in playback",
         [](AudioPostModel& p, TimelineAudioMixSettings& s) {
             p.masterBus.volume = 0.5;
             s.purpose = Purpose::playback;
         },
         0.5f * (kD + music + kE + kF), 0.5f * (kD + music + kE + kF)},
        {"master fader is not in the movie", [](AudioPostModel& p, auto&) { p.masterBus.volume = 0.5; },
         kD + music + kE + kF, kD + music + kE + kF},
        {"stem: one bus and what feeds it",
         [](AudioPostModel& p, TimelineAudioMixSettings& s) {
             // Effects feed the music bus and therefore belong to its stem, scaled by the music
             // fader: 0.2 + 0.8 × 0.5 = 0.6. Dialogue and foley take other paths and drop out.
             p.buses[2].outputBusID = QStringLiteral("bus_mus");
             s.onlyBusID = QStringLiteral("bus_mus");
         },
         music + 0.8f * kE, music + 0.8f * kE},
        {"stem by role",
         [](auto&, TimelineAudioMixSettings& s) { s.onlyRoles = QSet<QString>{QStringLiteral("effects")}; }, kE, kE},
    };
    for (const RoutingCase& c : cases) {
        SCOPED_TRACE(c.tag);
        // Model and settings start fresh for each case, so one case's change cannot leak into the
        // next.
        AudioPostModel post = AudioPostModel::defaults();
        TimelineAudioMixSettings settings;
        c.change(post, settings);
        const Timeline t = routingTimeline();
        auto mix = test::makeMix(t, routingSounds(), &post, settings);
        ASSERT_NE(mix, nullptr);
        // The sounds are steady, so one stereo frame inside the clips is enough: index 0 is left
        // and 1 is right.
        const QList<float> out = test::renderMix(*mix, 800, 1);
        EXPECT_NEAR(out[0], c.left, 1e-6);
        EXPECT_NEAR(out[1], c.right, 1e-6);
    }
}

// A bus limiter looks ahead and so delays its bus: every other bus, and the sound
// sent straight to the master, waits for it there, and the mix as a whole still
// lines up with the timeline, also right after a jump.
TEST(MixRouting, ABusLimiterKeepsEveryBusAlignedWithTheTimeline)
{
    // A single-sample click shows timing that a steady tone would hide: a bus late by even one
    // sample leaves a lower sum here and a stray click beside it.
    constexpr qint64 kClickAt = 2000;
    constexpr float kClick = 0.125f;
    QList<float> click(48000 * 2, 0.0f);
    click[2 * kClickAt] = click[2 * kClickAt + 1] = kClick;
    MemorySounds sounds;
    for (const char* asset : {"d", "m", "f"})
        sounds.sounds.insert(QString::fromLatin1(asset), click);
    Timeline t;
    t.frameRate = 30;
    t.primaryStoryline.append(soundClip("d", NLEClipType::audio, 0, 30, "d", "dialogue"));
    t.connectedClips.append(test::connected(soundClip("m", NLEClipType::audio, 0, 30, "m", "music")));
    t.connectedClips.append(test::connected(soundClip("f", NLEClipType::audio, 0, 30, "f", "foley")));

    struct Case {
        const char* tag;
        std::function<void(AudioPostModel&)> change;
        float expected;
    };
    const float music = 0.8f * kClick;
    const Case cases[] = {
        {"limiter on the dialogue bus",
         [](AudioPostModel& p) {
             p.buses[0].limiterEnabled = true;
             // The click at 0.125 is far below a ceiling of 0 dB, so the limiter changes no level
             // and adds only its delay, which the other paths must match. The expected sum is
             // 0.125 + 0.1 + 0.125 = 0.35.
             p.buses[0].limiterCeiling = 0;
         },
         kClick + music + kClick},
        {"dialogue also sent into the music bus, which limits",
         [](AudioPostModel& p) {
             p.buses[1].limiterEnabled = true;
             p.buses[1].limiterCeiling = 0;
             // Dialogue now reaches the master by two paths, one direct and one through the
             // delayed music bus. Both copies must land on the same sample: 0.125 + 0.8 × 0.25 +
             // 0.125 = 0.45.
             p.buses[0].sends.append({QStringLiteral("s"), QStringLiteral("bus_mus"), 1.0, false});
         },
         kClick + 0.8f * (kClick + kClick) + kClick},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        AudioPostModel post = AudioPostModel::defaults();
        c.change(post);
        // The second start is 10 samples before the click. The look-ahead has to be filled from
        // the sound around that point, or the click would come late or be lost. A new mix for each
        // start keeps any state of the earlier render out.
        for (const qint64 from : {qint64(0), kClickAt - 10}) {
            auto mix = test::makeMix(t, sounds, &post);
            ASSERT_TRUE(mix);
            const QList<float> out = test::renderMix(*mix, from, 4000);
            for (qint64 i = 0; i < 4000; ++i) {
                // Only the click's own timeline position may hold sound, whichever sample the
                // rendering started from.
                const float want = from + i == kClickAt ? c.expected : 0.0f;
                ASSERT_NEAR(out[2 * i], want, 1e-4) << "sample " << from + i;
                ASSERT_NEAR(out[2 * i + 1], want, 1e-4) << "sample " << from + i;
            }
        }
    }
}

TEST(MixRouting, ClipSoloIsHeardInPlaybackOnly)
{
    Timeline t = routingTimeline();
    // The first connected clip is the music one. No bus model is passed to either mix below, yet
    // music still comes out at 0.8 of its level, so the default buses apply.
    t.connectedClips[0].editDetails().audio.solo = true;
    TimelineAudioMixSettings playback;
    playback.purpose = Purpose::playback;
    auto heard = test::makeMix(t, routingSounds(), nullptr, playback);
    ASSERT_NE(heard, nullptr);
    EXPECT_NEAR(test::renderMix(*heard, 800, 1)[0], 0.8f * kM, 1e-6);
    auto movie = test::makeMix(t, routingSounds());
    ASSERT_NE(movie, nullptr);
    EXPECT_NEAR(test::renderMix(*movie, 800, 1)[0], kD + 0.8f * kM + kE + kF, 1e-6);
}

// Buses are mixed in an order where a feeder comes before what it feeds, and a loop has no such
// order, so make returns an error instead of a mix. Outputs and sends both count as links,
// pre-fader sends included. The error lists display names, not ids, with the first bus repeated at
// the end to close the loop.
TEST(MixRouting, ASendCycleIsRefusedNamingItsBuses)
{
    struct CycleCase {
        const char* tag;
        std::function<void(AudioPostModel&)> change;
        QStringList names;
    };
    const CycleCase cases[] = {
        {"send and output",
         [](AudioPostModel& p) {
             p.buses[0].sends.append({QStringLiteral("s"), QStringLiteral("bus_mus"), 1.0, false});
             p.buses[1].outputBusID = QStringLiteral("bus_dia");
         },
         {"Dialogue", "Music", "Dialogue"}},
        {"to itself",
         [](AudioPostModel& p) {
             p.buses[2].sends.append({QStringLiteral("s"), QStringLiteral("bus_sfx"), 1.0, true});
         },
         {"Effects", "Effects"}},
        {"three buses",
         [](AudioPostModel& p) {
             p.buses[0].outputBusID = QStringLiteral("bus_mus");
             p.buses[1].outputBusID = QStringLiteral("bus_sfx");
             p.buses[2].sends.append({QStringLiteral("s"), QStringLiteral("bus_dia"), 1.0, true});
         },
         {"Dialogue", "Music", "Effects", "Dialogue"}},
    };
    for (const CycleCase& c : cases) {
        SCOPED_TRACE(c.tag);
        AudioPostModel post = AudioPostModel::defaults();
        c.change(post);
        const Timeline t = routingTimeline();
        TimelineAudioMix::Input input;
        input.timeline = &t;
        input.post = &post;
        input.sources = routingSounds().factory();
        const auto made = TimelineAudioMix::make(std::move(input));
        ASSERT_FALSE(made.has_value());
        // Any rotation of the loop names the same buses; the test's start is the
        // first bus of the mixer that is in it.
        QStringList names = made.error().busNames;
        // The closing repeat must go before rotating, since it would otherwise end up in the
        // middle of the list: Music, Dialogue, Music becomes Music, Dialogue, which rotates to
        // Dialogue, Music.
        names.removeLast();
        QStringList wanted = c.names;
        wanted.removeLast();
        while (names.first() != wanted.first())
            names = names.mid(1) + names.mid(0, 1);
        EXPECT_EQ(names, wanted);
        EXPECT_TRUE(made.error().description().contains(c.names.first()));
    }
}

} // namespace
} // namespace oryn

namespace oryn {
namespace {

// Here the roles are silenced in the timeline and not through the mix settings. The mix is built
// with default settings, which ignore role mutes, so the silence measured has to come from the
// changed timeline.
TEST(AudioRoles, SoloingARoleSilencesTheOthersInPlayback)
{
    const Timeline t = routingTimeline();
    struct Case {
        const char* tag;
        QSet<QString> muted, soloed;
        float left;
    };
    const float music = 0.8f * kM;
    const Case cases[] = {
        {"nothing", {}, {}, kD + music + kE + kF},
        {"mute music", {QStringLiteral("music")}, {}, kD + kE + kF},
        {"solo music", {}, {QStringLiteral("music")}, music},
        {"solo two", {}, {QStringLiteral("music"), QStringLiteral("foley")}, music + kF},
        {"solo a muted role", {QStringLiteral("music")}, {QStringLiteral("music")}, 0.0f},
        {"solo a role without clips", {}, {QStringLiteral("ambience")}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Mutes and solos are first reduced to one set of silenced roles. A mute wins over a solo
        // of the same role, and a solo with no matching clips still silences the others, so both
        // of those cases expect 0.
        const QSet<QString> silenced = TimelineRoleMute::heardMutes(t, {}, c.muted, c.soloed);
        const Timeline heard = TimelineRoleMute::applied(t, silenced, {});
        auto mix = test::makeMix(heard, routingSounds());
        ASSERT_NE(mix, nullptr);
        EXPECT_NEAR(test::renderMix(*mix, 800, 1)[0], c.left, 1e-6);
    }
}

} // namespace
} // namespace oryn
