// What the mix does beyond the clip stage: automation lanes of clips, buses and
// the master; levels handed to a playing mix; the bus and master meter taps; the
// master's true-peak limiter.

#include "Core/Engine/Audio/AudioMeterTap.h"
#include "Core/Engine/Audio/AudioProcessSetup.h"
#include "Core/Engine/Audio/MixMeterTaps.h"
#include "Core/Engine/Audio/TruePeakLimiter.h"
#include "Core/Engine/Audio/TruePeakMeter.h"
#include "MixTestTimeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace oryn {
namespace {

using test::kSamplesPerFrame;
using test::MemorySounds;
using test::soundClip;

// One audio clip "a" playing sound "s" from frame 0 at 30 frames a second; the default 90 frames
// last 3 s. The role decides which bus gathers the clip, so tests pick the bus through it.
Timeline oneClip(const QString& role = QStringLiteral("dialogue"), qint64 frames = 90)
{
    Timeline t;
    t.id = QStringLiteral("t");
    t.frameRate = 30;
    t.primaryStoryline.append(soundClip(QStringLiteral("a"), NLEClipType::audio, 0, frames, QStringLiteral("s"), role));
    return t;
}

// Keeps the keyframes in the order given, so an unsorted list reaches the mix unsorted and the
// sorting under test happens there.
AutomationLane lane(AutomationParameter parameter, QList<AutomationKeyframe> keys)
{
    AutomationLane l;
    l.id = QStringLiteral("lane");
    l.parameter = parameter;
    l.keyframes = std::move(keys);
    return l;
}

// The default buses with the master limiter switched off, so that the levels compared come from
// lanes and faders alone. Nothing is muted here, whatever the name suggests.
AudioPostModel quietMaster()
{
    AudioPostModel post = AudioPostModel::defaults();
    post.masterBus.limiterEnabled = false;
    return post;
}

TEST(TimelineAudioMix, AutomationIsSortedAndLeavesOutWhatIsNotANumber)
{
    MemorySounds sounds;
    sounds.sounds.insert(QStringLiteral("s"), test::steady(0.5f, 0.5f, 3));
    const Timeline timeline = oneClip();
    // Where each lane sits, and the left sample it gives at frame 15 and 45.
    struct Case {
        const char* name;
        // The owner of the lane in the model's map: a clip id, a bus id or "master".
        QString key;
        AutomationLane lane;
        float at15, at45;
    };
    using KI = KeyframeInterpolation;
    const Case cases[] = {
        {"clip volume, unsorted with a NaN", QStringLiteral("a"),
         lane(AutomationParameter::volume,
              {{QStringLiteral("2"), 30, 0.0, KI::linear},
               {QStringLiteral("n"), 10, std::nan(""), KI::linear},
               {QStringLiteral("1"), 0, 1.0, KI::linear}}),
         0.25f, 0.0f},
        {"bus volume held", QStringLiteral("bus_dia"),
         lane(AutomationParameter::volume,
              {{QStringLiteral("1"), 30, 0.5, KI::linear}, {QStringLiteral("0"), 0, 1.0, KI::hold}}),
         0.5f, 0.25f},
        {"master volume", QStringLiteral("master"),
         lane(AutomationParameter::volume, {{QStringLiteral("0"), 0, 2.0, KI::linear}}), 1.0f, 1.0f},
        {"clip pan to the right", QStringLiteral("a"),
         lane(AutomationParameter::pan, {{QStringLiteral("0"), 0, 1.0, KI::linear}}), 0.0f, 0.0f},
        {"only NaN keyframes move nothing", QStringLiteral("bus_dia"),
         lane(AutomationParameter::volume, {{QStringLiteral("0"), 0, std::nan(""), KI::linear}}), 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioPostModel post = quietMaster();
        post.automationLanes.insert(c.key, {c.lane});
        auto mix = test::makeMix(timeline, sounds, &post);
        ASSERT_TRUE(mix);
        // Output is interleaved stereo, so the left sample of a frame sits at twice its index.
        // Sixty frames cover both places compared, and the finite check over the whole run catches
        // a NaN keyframe leaking in anywhere between them.
        const QList<float> out = test::renderMix(*mix, 0, 60 * kSamplesPerFrame);
        for (float v : out)
            ASSERT_TRUE(std::isfinite(v));
        // Bus lanes ramp across a block: compare where they are settled.
        EXPECT_NEAR(out[2 * 15 * kSamplesPerFrame], c.at15, 1e-3);
        EXPECT_NEAR(out[2 * 45 * kSamplesPerFrame], c.at45, 1e-3);
    }
}

// Level changes go into the running mix through post, which ramps to them. A change of mute or
// routing is refused with false, telling the caller to build a new mix.
TEST(TimelineAudioMix, LevelsPostedToAPlayingMixAreHeardWithoutARebuild)
{
    MemorySounds sounds;
    sounds.sounds.insert(QStringLiteral("s"), test::steady(0.25f, 0.25f, 3));
    const Timeline timeline = oneClip();
    AudioPostModel post = quietMaster();
    TimelineAudioMixSettings playback;
    // The master fader is part of playback and not of the exported movie, so the 0.75 posted below
    // would have no effect with the default purpose.
    playback.purpose = TimelineAudioMixSettings::Purpose::playback;
    auto mix = test::makeMix(timeline, sounds, &post, playback);
    ASSERT_TRUE(mix);
    EXPECT_NEAR(test::renderMix(*mix, 0, 4096).last(), 0.25f, 1e-6);

    AudioPostModel louder = post;
    louder.buses[0].volume = 2.0;
    louder.masterBus.volume = 0.75;
    ASSERT_TRUE(mix->post(louder));
    // The next block ramps to the new level; the one after holds it.
    test::renderMix(*mix, 4096, 4096);
    // The clip's 0.25 passes the dialogue fader at 2.0 and the master at 0.75: 0.25 × 2 × 0.75 =
    // 0.375. Checking the first sample of this block shows that the ramp finished inside the one
    // before.
    EXPECT_NEAR(test::renderMix(*mix, 8192, 4096).first(), 0.375f, 1e-6);

    // A change beyond the levels needs a new mix.
    AudioPostModel muted = louder;
    muted.buses[0].muted = true;
    EXPECT_FALSE(mix->post(muted));
    AudioPostModel rerouted = louder;
    rerouted.buses[0].outputBusID = QStringLiteral("bus_mus");
    EXPECT_FALSE(mix->post(rerouted));
}

TEST(TimelineAudioMix, BusAndMasterTapsMeasureWhatTheMixRenders)
{
    MemorySounds sounds;
    sounds.sounds.insert(QStringLiteral("s"), test::steady(0.5f, 0.5f, 3));
    const Timeline timeline = oneClip(QStringLiteral("music"));
    const AudioPostModel post = quietMaster();
    auto taps = std::make_shared<MixMeterTaps>();
    // Listeners are taken before the mix is built and rendered, so they cover the run from its
    // first frame. The same taps object is then shared with the mix through its input.
    auto music = taps->bus(QStringLiteral("bus_mus")).listen(false);
    auto dialogue = taps->bus(QStringLiteral("bus_dia")).listen(false);
    auto master = taps->master().listen(false);
    TimelineAudioMix::Input input;
    input.timeline = &timeline;
    input.assetPaths = sounds.paths();
    input.post = &post;
    input.sources = sounds.factory();
    input.taps = taps;
    auto mix = TimelineAudioMix::make(std::move(input));
    ASSERT_TRUE(mix.has_value());
    test::renderMix(**mix, 0, 48000);
    const MeterReading m = music->take();
    // The reading counts stereo frames, not single samples: 48000 for the one second rendered.
    EXPECT_EQ(m.frames, 48000);
    EXPECT_NEAR(m.peak[0], 0.4, 1e-6); // after the music fader (0.8)
    EXPECT_EQ(dialogue->take().peak[0], 0.0); // a bus without clips sends silence
    EXPECT_NEAR(master->take().peak[1], 0.4, 1e-6);
}

// The limiter is asked for twice, in the mix settings and in the master bus, whose default leaves
// it on. Quiet sound must come through unchanged and at the same position; loud sound is judged by
// its true peak, since a sample peak can miss crests between samples.
TEST(TimelineAudioMix, TheMasterLimiterHoldsTheCeilingAndLeavesQuietSoundAlone)
{
    const auto sine = [](double amplitude, double hz) {
        QList<float> s(48000 * 2 * 2);
        for (qsizetype i = 0; i < s.size() / 2; ++i) {
            const float v = float(amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / 48000.0));
            s[2 * i] = v;
            s[2 * i + 1] = v;
        }
        return s;
    };
    const Timeline timeline = oneClip(QStringLiteral("dialogue"), 60);
    AudioPostModel post = AudioPostModel::defaults();
    post.masterBus.limiterCeiling = -3.0;
    TimelineAudioMixSettings limited;
    limited.masterLimiter = true;
    // Quiet: exactly what the mix without a limiter gives, sample for sample.
    {
        // An amplitude of 0.5 is about −6 dBFS, below the −3 dB ceiling. Equality from frame 1000
        // also shows that the limiter's look-ahead does not shift the sound, even when rendering
        // starts in the middle.
        MemorySounds sounds;
        sounds.sounds.insert(QStringLiteral("s"), sine(0.5, 997));
        auto withLimiter = test::makeMix(timeline, sounds, &post, limited);
        auto plain = test::makeMix(timeline, sounds, &post);
        EXPECT_EQ(test::renderMix(*withLimiter, 1000, 9000), test::renderMix(*plain, 1000, 9000));
    }
    // Loud, with a high tone whose peaks fall between samples.
    {
        MemorySounds sounds;
        // An amplitude of 1.2 is about +1.6 dBFS, so the limiter has to take off roughly 4.6 dB.
        // At 11025.5 Hz a cycle spans about 4.35 samples, which moves the crests steadily against
        // the sample grid.
        sounds.sounds.insert(QStringLiteral("s"), sine(1.2, 11025.5));
        auto mix = test::makeMix(timeline, sounds, &post, limited);
        const QList<float> out = test::renderMix(*mix, 0, 90000);
        // The mix gives interleaved samples while the meter takes one span per channel, so they
        // are split first. The spans only point into these vectors, which must outlive the call to
        // add.
        std::vector<float> left(out.size() / 2), right(out.size() / 2);
        for (qsizetype i = 0; i < out.size() / 2; ++i) {
            left[size_t(i)] = out[2 * i];
            right[size_t(i)] = out[2 * i + 1];
        }
        TruePeakMeter meter(2, 48000);
        const std::span<const float> planes[] = {left, right};
        meter.add(planes);
        EXPECT_LE(20 * std::log10(meter.peak()), -3.0 + 0.1);
        EXPECT_GT(20 * std::log10(meter.peak()), -3.0 - 1.0); // limited, not silenced
    }
}

} // namespace
} // namespace oryn
