/*
 * Plays gate, ducker, pitch shift and master limiter settings through a complete timeline mix, so
 * that decoding of stored settings, clip timing, keying between clips and metering take part along
 * with the signal processing. Clip effects travel as JSON inside an Effect, while the limiter's
 * settings sit on the master bus of the AudioPostModel. Rendered output is interleaved stereo:
 * sample frame n has its left value at index 2n and its right at 2n + 1.
 */
#include "Core/Engine/Audio/Dynamics/GateSettings.h"
#include "Core/Engine/Audio/Dynamics/PitchShiftSettings.h"
#include "Core/Engine/Audio/MeterReadingTap.h"
#include "Core/Engine/Audio/MixMeterTaps.h"
#include "Core/Engine/Audio/PeakLimiterConfig.h"
#include "Core/Models/CodableValue.h"
#include "Core/Models/Effects/Effect.h"

#include "Core/Engine/Audio/MixTestTimeline.h"
#include "Core/Models/Audio/AudioPostModel.h"
#include "Platform/Foundation/JsonCodec.h"
#include "support/StoredEffectType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace oryn {
namespace {

using test::kSamplesPerFrame;

// The frame rate has to agree with kSamplesPerFrame, with which the tests turn timeline frames
// into sample positions.
Timeline timelineWith(const Clip& clip)
{
    Timeline t;
    t.id = QStringLiteral("t");
    t.frameRate = 30;
    t.primaryStoryline.append(clip);
    return t;
}

// Stores the whole record as one JSON string under settingsJSON, so the mix has to decode it
// before it can run the effect. The record must be encodable, as the result of encodeJson is
// dereferenced directly.
template <class Record>
Effect effectOf(const char* type, const Record& record)
{
    Effect e;
    e.type = test::storedEffectType(QString::fromLatin1(type));
    e.parameters.insert(QStringLiteral("settingsJSON"), CodableValue(QString::fromUtf8(*encodeJson(toJson(record)))));
    return e;
}

TEST(GateProcessor, ALookingAheadGateOnAClipIsHeardInTimeFromItsFirstSampleToItsLast)
{
    test::MemorySounds sounds;
    sounds.sounds.insert(QStringLiteral("s"), test::steady(0.2f, 0.2f));
    // The clip covers frames 30 to 59, with silence on both sides so that a shift in either
    // direction can be seen.
    Clip clip = test::soundClip("c", NLEClipType::audio, 30, 30, "s");
    GateSettings gate;
    gate.thresholdDB = -60.0;
    gate.attackMs = 0.01;
    // Looking ahead delays the sound by 10 ms, 480 samples at 48 kHz. Unless the mix makes up for
    // it, the clip would start late and lose its end.
    gate.lookAheadMs = 10.0;
    clip.editDetails().effects.append(effectOf("audio_gate", gate));
    auto mix = test::makeMix(timelineWith(clip), sounds);
    ASSERT_NE(mix, nullptr);
    const QList<float> out = test::renderMix(*mix, 0, 90 * kSamplesPerFrame);
    const qint64 first = 30 * kSamplesPerFrame, last = 60 * kSamplesPerFrame - 1;
    // With the sample at first, this pins the start to one exact sample; the last two checks do
    // the same for the end.
    EXPECT_EQ(out[2 * (first - 1)], 0.0f);
    EXPECT_NEAR(out[2 * first], 0.2f, 1e-4);
    EXPECT_NEAR(out[2 * last], 0.2f, 1e-4);
    EXPECT_EQ(out[2 * (last + 1)], 0.0f);

    // A seek into the clip plays the same.
    mix->reset();
    // Frame 45 is mid-clip, so the gate has to be open and its delay already filled at the first
    // sample rendered.
    const QList<float> again = test::renderMix(*mix, 45 * kSamplesPerFrame, 100);
    EXPECT_NEAR(again[0], 0.2f, 1e-4);
}

TEST(GateProcessor, ADuckerOnTheMusicDipsUnderTheTimelinesDialogue)
{
    test::MemorySounds sounds;
    sounds.sounds.insert(QStringLiteral("talk"), test::steady(0.5f, 0.5f));
    sounds.sounds.insert(QStringLiteral("song"), test::steady(0.2f, 0.2f));
    // The roles "dialogue" and "music" are what set the two clips apart here; the ducker's
    // settings name no key clip.
    Clip talk = test::soundClip("talk", NLEClipType::audio, 30, 30, "talk", QStringLiteral("dialogue"));
    Clip song = test::connected(test::soundClip("song", NLEClipType::audio, 0, 90, "song", QStringLiteral("music")));
    GateSettings duck;
    duck.mode = GateMode::ducker;
    duck.thresholdDB = -30.0;
    duck.ratio = 4.0;
    duck.attackMs = 0.01;
    duck.releaseMs = 1.0;
    // Without hold and hysteresis the reduction depends on the key's level, the threshold and the
    // ratio, which keeps the expected value computable.
    duck.holdMs = 0.0;
    duck.hysteresis = 0.0;
    song.editDetails().effects.append(effectOf("audio_gate", duck));
    Timeline t = timelineWith(talk);
    t.connectedClips.append(song);
    auto mix = test::makeMix(t, sounds);
    ASSERT_NE(mix, nullptr);
    // An effect the mix had to skip would be listed here, and the music would play on undipped.
    EXPECT_TRUE(mix->report().notProcessedEffects.isEmpty());
    const QList<float> out = test::renderMix(*mix, 0, 90 * kSamplesPerFrame);
    // The dialogue at -6 dB is 24 dB over the threshold: the music (at its bus's
    // level) goes down 18 dB.
    const double music = out[2 * 15 * kSamplesPerFrame];
    // The music's level is measured, not assumed; this bound keeps a silent music clip from
    // passing the later checks.
    EXPECT_GT(music, 0.1) << "before the dialogue";
    // Over the threshold by 23.98 dB, times 1 - 1/4 = 0.75, gives 17.98 dB of reduction, a factor
    // of about 0.126.
    const double dipped = music * std::pow(10.0, -(20 * std::log10(0.5) + 30.0) * 0.75 / 20.0);
    // The mix sums both clips, so the dialogue's own 0.5 is part of the sample.
    EXPECT_NEAR(out[2 * 45 * kSamplesPerFrame], 0.5 + dipped, 1e-4) << "under the dialogue";
    // Read from the right channel, 15 frames after the dialogue ends, which is far longer than the
    // 1 ms release.
    EXPECT_NEAR(out[2 * 75 * kSamplesPerFrame + 1], music, 1e-4) << "after it";

    // A dialogue clip that is muted keys nothing.
    t.primaryStoryline[0].editDetails().audio.muted = true;
    auto quiet = test::makeMix(t, sounds);
    ASSERT_NE(quiet, nullptr);
    // The muted clip adds no 0.5 either, so the sample is the undipped music alone.
    EXPECT_NEAR(test::renderMix(*quiet, 45 * kSamplesPerFrame, 10)[0], music, 1e-5);
}

TEST(PitchShift, AFastClipWithSpeedCompensationKeepsItsPitchInTheMix)
{
    // Eight seconds of stereo; the two-second clip at double speed reads the first four.
    QList<float> sine(48000 * 8 * 2);
    for (qsizetype i = 0; i < sine.size() / 2; ++i)
        sine[2 * i] = sine[2 * i + 1] = float(0.4 * std::sin(2 * std::numbers::pi * 440.0 * double(i) / 48000));
    test::MemorySounds sounds;
    sounds.sounds.insert(QStringLiteral("s"), sine);
    Clip clip = test::soundClip("c", NLEClipType::audio, 0, 60, "s");
    // Double speed alone would raise the 440 Hz tone to 880 Hz.
    clip.editDetails().speed = 2.0;
    PitchShiftSettings pitch;
    pitch.enabled = true;
    pitch.speedCompensate = true;
    pitch.preserveFormants = false;
    clip.editDetails().effects.append(effectOf("pitch_shift", pitch));
    auto mix = test::makeMix(timelineWith(clip), sounds);
    ASSERT_NE(mix, nullptr);
    const QList<float> out = test::renderMix(*mix, 0, 60 * kSamplesPerFrame);
    // Upward zero crossings of the left channel over the middle second.
    double firstAt = -1, lastAt = -1;
    int crossings = 0;
    // Starts half a second in, which leaves the start of the clip out of the pitch measurement and
    // makes the index i - 1 valid.
    for (qint64 i = 24000; i < 72000; ++i) {
        const float a = out[2 * (i - 1)], b = out[2 * i];
        if (a < 0.0f && b >= 0.0f) {
            // Linear interpolation places the crossing between two samples: a = -0.01 and b = 0.03
            // put it a quarter of a sample after i - 1.
            const double at = double(i - 1) + double(-a) / double(b - a);
            // A negative firstAt means that no crossing has been found yet.
            firstAt = firstAt < 0 ? at : firstAt;
            lastAt = at;
            ++crossings;
        }
    }
    // A tone near 440 Hz gives about 440 crossings; a silent or broken output stops here, before
    // the division below.
    ASSERT_GT(crossings, 100);
    // N crossings enclose N - 1 periods, hence the minus one.
    EXPECT_NEAR(double(crossings - 1) * 48000.0 / (lastAt - firstAt), 440.0, 1.0);
    // Heard from the clip's start: its first 50 ms already carry the tone.
    double early = 0.0;
    // Looks at 10 to 50 ms, leaving the very first samples a moment to build up.
    for (qint64 i = 480; i < 2400; ++i)
        early = std::max(early, double(std::fabs(out[2 * i])));
    EXPECT_GT(early, 0.1);
}

TEST(PeakLimiter, TheMasterRunsTheLimiterPanelsSettingsAndReportsItsReadings)
{
    test::MemorySounds sounds;
    // 0.9 is about -0.92 dB, well above the -6 dB ceiling, so an enabled limiter has to act.
    sounds.sounds.insert(QStringLiteral("s"), test::steady(0.9f, -0.9f));
    const Clip clip = test::soundClip("c", NLEClipType::audio, 0, 30, "s");
    struct Case {
        LimiterMode mode;
        bool enabled;
        double expected; ///< the steady output's level
    };
    const double ceiling = std::pow(10.0, -6.0 / 20.0);
    // The last case is switched off in the stored config while the mix's masterLimiter setting
    // stays on, so the 0.9 has to pass unchanged.
    for (const Case c : {Case{LimiterMode::clip, true, ceiling}, Case{LimiterMode::sample, true, ceiling},
                         Case{LimiterMode::truePeak, false, 0.9}}) {
        AudioPostModel post = AudioPostModel::defaults();
        PeakLimiterConfig config;
        config.mode = c.mode;
        config.isEnabled = c.enabled;
        // The ceiling is set on the bus, next to the JSON that carries mode and the on switch.
        post.masterBus.limiterCeiling = -6.0;
        post.masterBus.limiterSettings = QString::fromUtf8(*encodeJson(toJson(config)));
        // Shared ownership lets the test read the taps that the mix writes to.
        auto taps = std::make_shared<MixMeterTaps>();
        TimelineAudioMix::Input input;
        // The input refers to the timeline and the post model by address, so both are locals that
        // outlive the mix.
        const Timeline timeline = timelineWith(clip);
        input.timeline = &timeline;
        input.assetPaths = sounds.paths();
        input.post = &post;
        input.sources = sounds.factory();
        input.taps = taps;
        input.settings.masterLimiter = true;
        auto mix = TimelineAudioMix::make(std::move(input));
        ASSERT_TRUE(mix) << int(c.mode);
        const QList<float> out = test::renderMix(**mix, 0, 20 * kSamplesPerFrame);
        // Frame 10 of 20 is read, which leaves the limiter time to settle.
        EXPECT_NEAR(std::fabs(out[2 * 10 * kSamplesPerFrame]), c.expected, 1e-3) << int(c.mode);
        if (c.enabled) {
            EXPECT_NEAR(taps->masterLimiterPeak().read(), 20 * std::log10(0.9), 0.05);
            // Reduction reads as a negative number of dB: -6 - (-0.92) = -5.08. The peak above is
            // the level before limiting.
            EXPECT_NEAR(taps->masterLimiterReduction().read(), -6.0 - 20 * std::log10(0.9), 0.05);
        } else {
            EXPECT_EQ(taps->masterLimiterReduction().read(), 0.0f);
        }
    }
    // A reading that has not been written for a while is 0: nothing plays.
    MeterReadingTap tap;
    tap.write(-4.0f);
    EXPECT_EQ(tap.readAt(MeterReadingTap::nowMs()), -4.0f);
    // One millisecond past kStaleMs; passing the time in makes the test independent of waiting.
    EXPECT_EQ(tap.readAt(MeterReadingTap::nowMs() + MeterReadingTap::kStaleMs + 1), 0.0f);
}

} // namespace
} // namespace oryn
