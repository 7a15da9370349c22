// The inspector's EQ curve shows what the timeline mix plays: at every frequency
// the curve's level is the gain a steady sine there gets from the clip's equaliser
// as the mix runs it.
#include "Core/Engine/Audio/MixTestTimeline.h"
#include "Core/Engine/Timeline/SetAudioEQCommand.h"
#include "Core/Store/Inspector/AudioInspectorRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace oryn {
namespace {

constexpr double kSeconds = 1.0;
constexpr float kAmplitude = 0.05f; // far below any limiter, even at +12 dB

QList<float> sine(double frequency)
{
    const qint64 frames = qint64(kSeconds * TimelineAudioMix::kSampleRate);
    QList<float> s(frames * 2);
    for (qint64 i = 0; i < frames; ++i) {
        const float v =
            kAmplitude * float(std::sin(2 * std::numbers::pi * frequency * double(i) / TimelineAudioMix::kSampleRate));
        s[2 * i] = v;
        s[2 * i + 1] = v;
    }
    return s;
}

// The level in dB of the mix's left channel over its second half, where the
// filters have settled: a whole number of cycles is not needed at this length.
double mixLevelDB(const Timeline& timeline, const test::MemorySounds& sounds)
{
    auto mix = test::makeMix(timeline, sounds);
    EXPECT_NE(mix, nullptr);
    if (!mix)
        return 0;
    const qint64 total = qint64(kSeconds * TimelineAudioMix::kSampleRate);
    const QList<float> out = test::renderMix(*mix, 0, total);
    double sum = 0;
    qint64 n = 0;
    for (qint64 i = total / 2; i < total - 2400; ++i) {
        const double v = out[i * mix->channelCount()];
        sum += v * v;
        ++n;
    }
    return 10 * std::log10(std::max(sum / double(std::max<qint64>(n, 1)), 1e-30));
}

TEST(EqCurveMatchesSound, TheCurveIsTheGainHeardThroughTheMix)
{
    struct Case {
        const char* name;
        EQBandGains gains;
    } cases[] = {
        {"+10 dB Mid", {0, 0, 10, 0, 0}},
        {"+6 dB Sub", {6, 0, 0, 0, 0}},
        {"-12 dB Air", {0, 0, 0, 0, -12}},
        {"a mixed setting", {-4, 3, -6, 5, 2}},
    };
    for (const Case& c : cases) {
        for (double frequency : {40.0, 100.0, 250.0, 1000.0, 2500.0, 4000.0, 10000.0, 16000.0}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(int(frequency)) + " Hz");
            test::MemorySounds sounds;
            sounds.sounds.insert(QStringLiteral("tone"), sine(frequency));
            const Clip dry = test::soundClip(QStringLiteral("a"), NLEClipType::audio, 0, 30, QStringLiteral("tone"));
            Timeline flat;
            flat.id = QStringLiteral("timeline");
            flat.primaryStoryline = {dry};
            // The inspector's own edit puts the equaliser on the clip.
            Timeline equalised = flat;
            SetAudioEQCommand(flat, QStringLiteral("a"), c.gains.low, c.gains.lowMid, c.gains.mid, c.gains.highMid,
                              c.gains.high)
                .execute(equalised);
            ASSERT_NE(equalised, flat);
            const double heard = mixLevelDB(equalised, sounds) - mixLevelDB(flat, sounds);
            // The graph ends at ±12 dB; what lies beyond is drawn on its edge.
            EXPECT_NEAR(AudioInspectorRules::clampedGain(c.gains, frequency), std::clamp(heard, -12.0, 12.0), 0.1);
        }
    }
}

TEST(EqCurveMatchesSound, AFlatEqualiserDrawsTheZeroLineAndTheLimitsHold)
{
    for (double frequency : {20.0, 80.0, 1000.0, 12000.0, 20000.0})
        EXPECT_NEAR(AudioInspectorRules::clampedGain({}, frequency), 0.0, 1e-9) << frequency;
    // Five bands at +12 sum past the top of the graph: drawn at its edge.
    EXPECT_DOUBLE_EQ(AudioInspectorRules::clampedGain({12, 12, 12, 12, 12}, 1000), 12.0);
    EXPECT_DOUBLE_EQ(AudioInspectorRules::clampedGain({-12, -12, -12, -12, -12}, 1000), -12.0);
    // A frequency that is not a number, or not positive, draws the zero line.
    EXPECT_EQ(AudioInspectorRules::clampedGain({0, 0, 10, 0, 0}, std::nan("")), 0.0);
    EXPECT_EQ(AudioInspectorRules::clampedGain({0, 0, 10, 0, 0}, -5), 0.0);
}

} // namespace
} // namespace oryn
