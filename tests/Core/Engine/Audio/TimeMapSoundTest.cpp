// The mix plays a clip whose speed changes through the same time map as its picture.
#include "Core/Engine/Timeline/ClipTimeMap.h"
#include "Core/Models/Animation/ClipRetimingSettings.h"
#include "Core/Models/Animation/SpeedRampPoint.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "MixTestTimeline.h"
#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace oryn {
namespace {

using test::kSamplesPerFrame;

TEST(ClipTimeMap, TheMixPlaysSoundThroughTheSameMap)
{
    // A ramp: sample n holds n / 1e6 on both sides, so each output sample names the
    // source position it played.
    QList<float> ramp(48000 * 4 * 2);
    for (qsizetype i = 0; i < ramp.size() / 2; ++i)
        ramp[2 * i] = ramp[2 * i + 1] = float(i) / 1e6f;
    test::MemorySounds sounds;
    sounds.sounds.insert(QStringLiteral("r"), ramp);
    Clip clip = test::soundClip("s", NLEClipType::audio, 0, 30, "r");
    clip.sourceInFrame = 10;
    QList<SpeedRampPoint> points;
    for (const auto& [at, speed] : {std::pair{0.0, 0.5}, {0.6, 1.5}, {0.6, 0.0}, {1.0, 0.0}}) {
        SpeedRampPoint p;
        p.normalizedTime = at;
        p.speedFactor = speed;
        points.append(p);
    }
    Effect e;
    e.type = EffectTypeName::speedRamp;
    e.parameters.insert(QStringLiteral("pointsJSON"), QString::fromUtf8(encodeValue(points).value_or("[]")));
    clip.editDetails().effects.append(e);
    const ClipTimeMap map = ClipTimeMap::of(clip, 30);

    Timeline timeline;
    timeline.frameRate = 30;
    timeline.primaryStoryline = {clip};
    auto mix = test::makeMix(timeline, sounds);
    ASSERT_NE(mix, nullptr);
    // In blocks smaller than the mix's own, so block edges fall inside the ramp.
    QList<float> out;
    for (qint64 at = 0; at < 30 * kSamplesPerFrame; at += 1000)
        out.append(test::renderMix(*mix, at, 1000));
    for (qint64 i = 0; i < 30 * kSamplesPerFrame; i += 97) {
        const double t = double(i) / double(kSamplesPerFrame);
        const double expected = t < 18 ? map.sourceFrameAt(t) * double(kSamplesPerFrame) / 1e6 : 0.0; // held: silent
        ASSERT_NEAR(out[2 * i], expected, 2e-6) << "sample " << i;
    }
}

// Level in dB of one frequency in the left channel, by a Goertzel filter.
double toneLevel(const QList<float>& interleaved, qsizetype from, qsizetype count, double frequency)
{
    const double w = 2.0 * std::numbers::pi * frequency / 48000.0;
    const double coefficient = 2.0 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const double s0 = interleaved[2 * i] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    return 20.0 * std::log10(std::max(2.0 * std::sqrt(std::max(power, 0.0)) / double(count), 1e-9));
}

// A retime that keeps the pitch plays a double-speed tone at its own pitch; without
// the flag the pitch follows the speed.
TEST(ClipTimeMap, ARetimeThatKeepsThePitchPlaysTheToneAtItsPitch)
{
    QList<float> sine(48000 * 4 * 2);
    for (qsizetype i = 0; i < sine.size() / 2; ++i)
        sine[2 * i] = sine[2 * i + 1] = float(0.5 * std::sin(2 * std::numbers::pi * 440.0 * double(i) / 48000));
    test::MemorySounds sounds;
    sounds.sounds.insert(QStringLiteral("s"), sine);
    double keptLevel = 0, tapeLevel = 0;
    for (const bool keep : {true, false}) {
        Clip clip = test::soundClip("c", NLEClipType::audio, 0, 45, "s");
        clip.editDetails().speed = 2.0;
        ClipRetimingSettings settings;
        settings.speed = 2.0;
        settings.preservePitch = keep;
        Effect e;
        e.type = EffectTypeName::videoRetime;
        e.parameters.insert(QStringLiteral("settingsJSON"), QString::fromUtf8(encodeValue(settings).value_or("{}")));
        clip.editDetails().effects.append(e);
        Timeline timeline;
        timeline.frameRate = 30;
        timeline.primaryStoryline = {clip};
        auto mix = test::makeMix(timeline, sounds);
        ASSERT_NE(mix, nullptr);
        const QList<float> out = test::renderMix(*mix, 0, 45 * kSamplesPerFrame);
        const double at440 = toneLevel(out, 24000, 24000, 440), at880 = toneLevel(out, 24000, 24000, 880);
        if (keep) {
            EXPECT_GT(at440, at880 + 20) << "kept: " << at440 << " dB at 440 Hz, " << at880 << " at 880 Hz";
            keptLevel = at440;
        } else {
            EXPECT_GT(at880, at440 + 20) << "tape: " << at880 << " dB at 880 Hz, " << at440 << " at 440 Hz";
            tapeLevel = at880;
        }
    }
    EXPECT_NEAR(keptLevel, tapeLevel, 3.0) << "the kept tone is as loud as the tape one";
}

// A speed that changes over the clip keeps the tone's pitch when the ramp asks for
// it: half speed, then double, both heard at 440 Hz; without the flag the pitch
// follows each speed.
TEST(ClipTimeMap, AVariableRampThatKeepsThePitchPlaysEachStretchAtItsPitch)
{
    QList<float> sine(48000 * 4 * 2);
    for (qsizetype i = 0; i < sine.size() / 2; ++i)
        sine[2 * i] = sine[2 * i + 1] = float(0.5 * std::sin(2 * std::numbers::pi * 440.0 * double(i) / 48000));
    test::MemorySounds sounds;
    sounds.sounds.insert(QStringLiteral("s"), sine);
    double keptLevel = 0, tapeLevel = 0;
    for (const bool keep : {true, false}) {
        Clip clip = test::soundClip("c", NLEClipType::audio, 0, 60, "s");
        QList<SpeedRampPoint> points;
        for (const auto& [at, speed] : {std::pair{0.0, 0.5}, {0.5, 0.5}, {0.5, 2.0}, {1.0, 2.0}}) {
            SpeedRampPoint p;
            p.normalizedTime = at;
            p.speedFactor = speed;
            points.append(p);
        }
        Effect e;
        e.type = EffectTypeName::speedRamp;
        e.parameters.insert(QStringLiteral("pointsJSON"), QString::fromUtf8(encodeValue(points).value_or("[]")));
        e.parameters.insert(QStringLiteral("preservePitch"), CodableValue(keep));
        clip.editDetails().effects.append(e);
        Timeline timeline;
        timeline.frameRate = 30;
        timeline.primaryStoryline = {clip};
        auto mix = test::makeMix(timeline, sounds);
        ASSERT_NE(mix, nullptr);
        QList<float> out;
        for (qint64 at = 0; at < 60 * kSamplesPerFrame; at += 1024)
            out.append(test::renderMix(*mix, at, int(std::min<qint64>(1024, 60 * kSamplesPerFrame - at))));
        // Windows away from the step and the clip's edges.
        const qsizetype slow = 7200, fast = 62400, count = 12000;
        const double slow440 = toneLevel(out, slow, count, 440), slow220 = toneLevel(out, slow, count, 220);
        const double fast440 = toneLevel(out, fast, count, 440), fast880 = toneLevel(out, fast, count, 880);
        if (keep) {
            EXPECT_GT(slow440, slow220 + 20) << "half speed: " << slow440 << " dB at 440 Hz, " << slow220 << " at 220";
            EXPECT_GT(fast440, fast880 + 20) << "double: " << fast440 << " dB at 440 Hz, " << fast880 << " at 880";
            keptLevel = slow440;
        } else {
            EXPECT_GT(slow220, slow440 + 20) << "tape at half speed";
            EXPECT_GT(fast880, fast440 + 20) << "tape at double speed";
            tapeLevel = slow220;
        }
    }
    EXPECT_NEAR(keptLevel, tapeLevel, 3.0) << "the kept tone is as loud as the tape one";
}

} // namespace
} // namespace oryn
