/*
 * Runs the repair effects as a project would store them, from a type name and a parameter map
 * through the registry to a processor, on sound with known levels. Sound builds the input segment
 * by segment, run() passes a copy through the processor in blocks, and rmsDB() and toneDB()
 * measure the same stretch of input and output. Comparing equal times works because these
 * processors must report no latency. The last test feeds broken parameters and samples, where only
 * finite and bounded output is asked for.
 */
#include "Core/Engine/Audio/AudioEffectRegistry.h"
#include "Core/Engine/Audio/AudioProcessSetup.h"
#include "Core/Engine/Audio/AudioProcessor.h"
#include "Core/Engine/Audio/Repair/AudioEnhanceProcessor.h"
#include "Core/Models/Effects/Effect.h"
#include "support/StoredEffectType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace oryn {
namespace {

constexpr int kRate = 48000;

/// Stereo test sound built in segments.
struct Sound {
    std::vector<float> samples; // interleaved stereo
    // Kept between calls of add(), so later segments continue the noise instead of repeating it,
    // while every new Sound starts from the same seed.
    std::mt19937 random{7};

    // A toneHz of 0 means noise alone, whatever toneDB says. The tone level is a peak and the
    // noise level an RMS value: -20 dB gives a sine of amplitude 0.1.
    void add(double seconds, double toneHz, double toneDB, double noiseDB)
    {
        std::normal_distribution<double> gauss(0.0, 1.0);
        const qint64 start = qint64(samples.size() / 2);
        const auto n = qint64(seconds * kRate);
        const double toneAmp = toneHz > 0 ? std::pow(10.0, toneDB / 20.0) : 0.0;
        const double noiseRms = std::pow(10.0, noiseDB / 20.0);
        for (qint64 i = 0; i < n; ++i) {
            // Time runs from the start of the whole sound, so a tone continued in the next segment
            // keeps its phase.
            const double t = double(start + i) / kRate;
            const double v = toneAmp * std::sin(2 * std::numbers::pi * toneHz * t);
            // The noise is drawn anew for each channel; the tone is the same in both.
            samples.push_back(float(v + noiseRms * gauss(random)));
            samples.push_back(float(v + noiseRms * gauss(random)));
        }
    }
    qint64 frames() const { return qint64(samples.size() / 2); }
};

double rmsDB(const std::vector<float>& s, double from, double to)
{
    // Seconds become frames, then interleaved samples, so the mean covers both channels. The
    // stretch must not be empty, or the mean divides by zero.
    const auto a = size_t(from * kRate) * 2, b = size_t(to * kRate) * 2;
    double sum = 0;
    for (size_t i = a; i < b; ++i)
        sum += double(s[i]) * s[i];
    return 10 * std::log10(sum / double(b - a));
}

/// Power of a frequency over a stretch (Goertzel on the left channel), in dB.
double toneDB(const std::vector<float>& s, double hz, double from, double to)
{
    const auto a = size_t(from * kRate), b = size_t(to * kRate);
    const double k = 2 * std::cos(2 * std::numbers::pi * hz / kRate);
    double s1 = 0, s2 = 0;
    for (size_t i = a; i < b; ++i) {
        const double v = s[2 * i] + k * s1 - s2;
        s2 = s1;
        s1 = v;
    }
    const double n = double(b - a);
    // Dividing by n * n / 4 makes a full-scale sine read 0 dB and one of amplitude 0.1 read -20
    // dB, if the stretch holds whole cycles.
    return 10 * std::log10((s1 * s1 + s2 * s2 - k * s1 * s2) / (n * n / 4));
}

Effect effect(const QString& type, QMap<QString, CodableValue> parameters)
{
    Effect e;
    e.id = type;
    e.type = test::storedEffectType(type);
    e.parameters = std::move(parameters);
    return e;
}

// Takes the samples by value and works on them in place, so the caller's input stays intact for
// the comparison.
std::vector<float> run(const Effect& e, std::vector<float> samples)
{
    auto made = AudioEffectRegistry::shared().make(e);
    // An ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(made.processed) << e.type.name().toStdString();
    made.processor->prepare(AudioProcessSetup{kRate, 2, 512});
    EXPECT_EQ(made.processor->latencyFrames(), 0);
    // Blocks never exceed the 512 frames announced to prepare(). The last may be shorter: 3 s are
    // 144000 frames, 281 full blocks and one of 128.
    for (size_t at = 0; at < samples.size() / 2; at += 512)
        made.processor->process(samples.data() + at * 2, int(std::min<size_t>(512, samples.size() / 2 - at)));
    return samples;
}

TEST(NoiseReduction, GateLowersNoiseBetweenWordsAndLeavesTheTone)
{
    Sound sound;
    // Each round is half a second of tone and half a second of gap. The third tone runs from 2.0
    // to 2.5 s and the third gap from 2.5 to 3.0 s; measuring starts later in each, once the gate
    // has opened or closed.
    for (int i = 0; i < 3; ++i) {
        sound.add(0.5, 1000, -20, -60);
        sound.add(0.5, 0, 0, -60);
    }
    const std::vector<float> in = sound.samples;
    const std::vector<float> out = run(
        effect(QStringLiteral("noise_reduction"), {{"threshold", -45.0}, {"reduction", 20.0}, {"sensitivity", 0.5}}),
        in);
    // The gaps (after the gate closed) drop by the reduction; the tone stays.
    EXPECT_LT(rmsDB(out, 2.7, 3.0) - rmsDB(in, 2.7, 3.0), -15.0);
    EXPECT_NEAR(rmsDB(out, 2.1, 2.4) - rmsDB(in, 2.1, 2.4), 0.0, 0.5);

    // Only the low band treated: white noise lives mostly above 80 Hz and stays.
    const std::vector<float> lowOnly =
        run(effect(QStringLiteral("noise_reduction"),
                   {{"threshold", -45.0}, {"reduction", 20.0}, {"midBandEnabled", false}, {"highBandEnabled", false}}),
            in);
    EXPECT_GT(rmsDB(lowOnly, 2.7, 3.0) - rmsDB(in, 2.7, 3.0), -1.0);

    // Bypassed: untouched, sample for sample.
    EXPECT_EQ(run(effect(QStringLiteral("noise_reduction"), {{"bypassed", true}, {"reduction", 40.0}}), in), in);
}

TEST(DeBreath, ProcessorLowersBreathsBetweenPhrases)
{
    // The segments start at 0, 0.4, 1.4, 1.7 and 2.1 s. The breath is therefore measured within
    // 1.4 to 1.7 s, and the phrases away from their edges, where the gain may still be moving.
    Sound sound;
    sound.add(0.4, 0, 0, -70); // room tone before the first word
    sound.add(1.0, 300, -12, -70); // a phrase
    sound.add(0.3, 0, 0, -38); // a breath
    sound.add(0.4, 0, 0, -70); // room
    sound.add(1.0, 300, -12, -70); // the next phrase
    const std::vector<float> in = sound.samples;
    const std::vector<float> out = run(
        effect(QStringLiteral("audio_debreath"), {{"breathCount", 1.0}, {"threshold", -18.0}, {"windowMs", 3.0}}), in);
    EXPECT_NEAR(rmsDB(out, 1.5, 1.68) - rmsDB(in, 1.5, 1.68), -18.0, 1.0);
    EXPECT_NEAR(rmsDB(out, 0.6, 1.3) - rmsDB(in, 0.6, 1.3), 0.0, 0.1);
    EXPECT_NEAR(rmsDB(out, 2.3, 3.0) - rmsDB(in, 2.3, 3.0), 0.0, 0.2);
}

TEST(AudioCleanup, EnhanceFindsTheMainsHumAndCutsIt)
{
    for (double mains : {50.0, 60.0}) {
        Sound sound;
        sound.add(4.0, mains, -30, -70);
        std::vector<float> in = sound.samples;
        // Adds a 1 kHz tone of amplitude 0.1 to both channels as a witness that only the hum is
        // cut.
        for (size_t i = 0; i < in.size() / 2; ++i) {
            const auto v = float(0.1 * std::sin(2 * std::numbers::pi * 1000 * double(i) / kRate));
            in[2 * i] += v;
            in[2 * i + 1] += v;
        }
        const Effect e = effect(QStringLiteral("ai_audio_enhance"),
                                {{"noise_removal", 0.0}, {"hum_removal", 100.0}, {"loudness_enhance", 0.0}});
        const std::vector<float> out = run(e, in);
        // The first 2.5 s are left for finding the hum. The remaining 1.5 s hold whole cycles of
        // 50, 60 and 1000 Hz, so the tones don't leak into each other's readings.
        EXPECT_LT(toneDB(out, mains, 2.5, 4.0) - toneDB(in, mains, 2.5, 4.0), -20.0) << mains;
        EXPECT_NEAR(toneDB(out, 1000, 2.5, 4.0) - toneDB(in, 1000, 2.5, 4.0), 0.0, 0.5) << mains;

        // The registry path yields only samples, so a processor built directly is asked which
        // frequency it settled on.
        AudioEnhanceProcessor direct(0, 100, false);
        direct.prepare({kRate, 2, 1024});
        std::vector<float> copy = in;
        direct.process(copy.data(), int(copy.size() / 2));
        EXPECT_EQ(direct.humFrequency(), mains);
    }
}

TEST(AudioCleanup, StoredParametersOutOfRangeNeverGiveNaNSamples)
{
    const double nan = std::nan("");
    const double inf = HUGE_VAL;
    // Besides NaN, infinities and absurd sizes, some values have the wrong type, such as text in
    // place of a switch, and one case puts the low cutoff above the high one.
    const Effect cases[] = {
        effect(QStringLiteral("noise_reduction"),
               {{"threshold", nan},
                {"reduction", inf},
                {"sensitivity", -inf},
                {"lowCutoff", 1e9},
                {"highCutoff", nan},
                {"lowBandEnabled", QStringLiteral("yes")}}),
        effect(QStringLiteral("noise_reduction"), {{"lowCutoff", 5000.0}, {"highCutoff", 100.0}, {"reduction", 900.0}}),
        effect(QStringLiteral("audio_debreath"), {{"threshold", nan}, {"windowMs", -inf}}),
        effect(QStringLiteral("audio_debreath"), {{"threshold", 50.0}, {"windowMs", 1e12}}),
        effect(QStringLiteral("ai_audio_enhance"),
               {{"noise_removal", inf}, {"hum_removal", nan}, {"loudness_enhance", QStringLiteral("on")}}),
        effect(QStringLiteral("ai_audio_enhance"),
               {{"noise_removal", -5.0}, {"hum_removal", 1e6}, {"loudness_enhance", 1.0}}),
    };
    Sound sound;
    sound.add(1.5, 50, -6, -30);
    std::vector<float> in = sound.samples;
    // Index 100 is the left sample of frame 50 and index 2001 the right sample of frame 1000, so
    // each channel gets one bad value. In a filter with feedback such a value would otherwise stay
    // and spoil all samples after it.
    in[100] = float(nan);
    in[2001] = float(inf);
    for (const Effect& e : cases) {
        const std::vector<float> out = run(e, in);
        // The bound of 8 also catches output that is finite but runs away; the tone going in peaks
        // at about 0.5.
        for (float v : out)
            ASSERT_TRUE(std::isfinite(v) && std::fabs(v) < 8.0f) << e.type.name().toStdString();
    }
}

} // namespace
} // namespace oryn
