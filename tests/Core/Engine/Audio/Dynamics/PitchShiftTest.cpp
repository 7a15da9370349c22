#include "Core/Engine/Audio/AudioEffectRegistry.h"
#include "Core/Engine/Audio/Dynamics/PitchShiftProcessor.h"
#include "Core/Models/CodableValue.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "Core/Engine/Audio/Repair/RepairTestAudio.h"
#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace oryn {
namespace {

constexpr int kRate = 48000;

/// Runs a mono signal through the processor and takes its delay off, so the
/// result lines up with the input and has its length.
std::vector<float> shifted(AudioProcessor& processor, std::vector<float> x)
{
    processor.prepare({kRate, 1, 512});
    const int latency = processor.latencyFrames();
    const size_t length = x.size();
    x.resize(length + size_t(latency), 0.0f);
    for (size_t at = 0; at < x.size(); at += 512)
        processor.process(x.data() + at, int(std::min<size_t>(512, x.size() - at)));
    return {x.begin() + latency, x.end()};
}

std::vector<float> tone(double hz, double seconds, double amplitude = 0.5)
{
    std::vector<float> out(size_t(seconds * kRate));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = float(amplitude * std::sin(2.0 * std::numbers::pi * hz * double(i) / kRate));
    return out;
}

/// The strongest frequency of [from, to) within 10 % of `near`: the peak of the
/// Hann-windowed spectrum, scanned coarsely and then in finer steps.
double frequency(const std::vector<float>& x, size_t from, size_t to, double near)
{
    const auto power = [&](double hz) {
        double re = 0.0, im = 0.0;
        const double n = double(to - from);
        for (size_t i = from; i < to; ++i) {
            const double t = double(i - from);
            const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * t / n);
            const double phase = 2.0 * std::numbers::pi * hz * double(i) / kRate;
            re += w * x[i] * std::cos(phase);
            im += w * x[i] * std::sin(phase);
        }
        return re * re + im * im;
    };
    const auto strongest = [&](double lo, double hi, double step) {
        double best = lo, most = -1.0;
        for (double hz = lo; hz <= hi; hz += step) {
            if (const double p = power(hz); p > most) {
                most = p;
                best = hz;
            }
        }
        return best;
    };
    const double coarse = strongest(near * 0.9, near * 1.1, 1.0);
    const double mid = strongest(coarse - 2.0, coarse + 2.0, 0.1);
    return strongest(mid - 0.1, mid + 0.1, 0.005);
}

double rmsDB(const std::vector<float>& x, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += double(x[i]) * x[i];
    return 10.0 * std::log10(sum / double(to - from));
}

Effect pitchEffect(const PitchShiftSettings& s, double playbackRate = 1.0)
{
    Effect e;
    e.type = EffectTypeName::pitchShift;
    e.enabled = true;
    e.parameters.insert(QStringLiteral("settingsJSON"), CodableValue(QString::fromUtf8(*encodeJson(toJson(s)))));
    if (playbackRate != 1.0)
        e.parameters.insert(QStringLiteral("playbackRate"), CodableValue(playbackRate));
    return e;
}

TEST(PitchShift, FiveSemitonesUpOf440ReadsTheFourthAboveOnEveryAlgorithm)
{
    using Algorithm = PitchShiftSettings::PitchAlgorithm;
    for (Algorithm algorithm : {Algorithm::highQuality, Algorithm::efficient, Algorithm::voice, Algorithm::music}) {
        PitchShiftSettings s;
        s.enabled = true;
        s.semitones = 5;
        s.algorithm = algorithm;
        // Kept formants would lower a lone sine by its envelope: the level is
        // compared without them (Voice always keeps them).
        s.preserveFormants = false;
        const auto made = AudioEffectRegistry::shared().make(pitchEffect(s));
        ASSERT_TRUE(made.processed);
        // Silence, a second of tone, silence: the tone stays where it was.
        std::vector<float> x(size_t(kRate) / 2, 0.0f);
        const std::vector<float> a = tone(440.0, 1.0);
        x.insert(x.end(), a.begin(), a.end());
        x.resize(x.size() + size_t(kRate) / 2, 0.0f);
        const std::vector<float> out = shifted(*made.processor, x);
        ASSERT_EQ(out.size(), x.size());
        const int id = int(algorithm);
        // The faster engine lands within 1 % (as ffmpeg's filter on it does, see
        // below); the finer one within half a hertz.
        const double tolerance = algorithm == Algorithm::efficient ? 5.9 : 0.5;
        EXPECT_NEAR(frequency(out, kRate * 7 / 10, kRate * 13 / 10, 587.33), 587.33, tolerance) << id;
        if (algorithm != Algorithm::voice) {
            EXPECT_NEAR(rmsDB(out, kRate * 7 / 10, kRate * 13 / 10), rmsDB(x, kRate * 7 / 10, kRate * 13 / 10), 1.0)
                << id;
        }
        // Before the tone and after it: silence within 60 ms of its edges.
        EXPECT_LT(rmsDB(out, 0, kRate * 44 / 100), -60.0) << id;
        EXPECT_LT(rmsDB(out, kRate * 156 / 100, out.size()), -60.0) << id;
    }
}

TEST(PitchShift, MatchesFfmpegsRubberbandFilter)
{
    auto dir = test::makeTempDir();
    const QString source = test::lavfiWavIn(dir->path(), QStringLiteral("a.wav"), QStringLiteral("pitch440"),
                                            QStringLiteral("aevalsrc='0.4*sin(2*PI*440*t)':s=48000:d=2"));
    ASSERT_FALSE(source.isEmpty());
    const test::ReadBack input = test::readBack(source);
    const std::vector<float> theirs =
        test::ffmpegFiltered(source, QStringLiteral("rubberband=pitch=%1").arg(std::pow(2.0, 5.0 / 12.0), 0, 'g', 12));
    ASSERT_FALSE(theirs.empty());
    PitchShiftSettings s;
    s.enabled = true;
    s.semitones = 5;
    s.algorithm = PitchShiftSettings::PitchAlgorithm::efficient;
    s.preserveFormants = false; // as the filter runs
    PitchShiftProcessor ours(s);
    const std::vector<float> out = shifted(ours, input.samples);
    ASSERT_EQ(out.size(), input.samples.size());
    const size_t from = kRate / 2, to = kRate * 3 / 2;
    EXPECT_NEAR(frequency(out, from, to, 587.33), frequency(theirs, from, to, 587.33), 0.5);
    EXPECT_NEAR(rmsDB(out, from, to), rmsDB(theirs, from, to), 1.0);
}

TEST(PitchShift, SpeedCompensationHearsOnlyTheSetShift)
{
    // A clip at 2x plays its 440 Hz tone at 880 Hz; compensated it stays at 440,
    // and a set shift of +12 then gives 880.
    for (double semitones : {0.0, 12.0}) {
        PitchShiftSettings s;
        s.enabled = true;
        s.semitones = semitones;
        s.speedCompensate = true;
        s.preserveFormants = false;
        const auto made = AudioEffectRegistry::shared().make(pitchEffect(s, 2.0));
        ASSERT_TRUE(made.processed) << semitones;
        const std::vector<float> out = shifted(*made.processor, tone(880.0, 1.0));
        const double expected = 440.0 * std::pow(2.0, semitones / 12.0);
        EXPECT_NEAR(frequency(out, kRate / 4, kRate * 3 / 4, expected), expected, 0.5);
    }
    // Without compensation the speed's own change is left alone.
    PitchShiftSettings plain;
    plain.enabled = true;
    EXPECT_FALSE(AudioEffectRegistry::shared().make(pitchEffect(plain, 2.0)).processed);
}

TEST(PitchShift, RefusesShiftsBeyondTwoOctavesAndRecordsThatDoNotRead)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double semitones, cents;
        bool enabled, heard;
    };
    for (const Case c :
         {Case{24, 0, true, true}, Case{-24, 0, true, true}, Case{24, 1, true, false}, Case{-30, 0, true, false},
          Case{nan, 0, true, false}, Case{3, 0, false, false}, Case{0, 0, true, false}}) {
        PitchShiftSettings s;
        s.enabled = c.enabled;
        s.semitones = c.semitones;
        s.cents = c.cents;
        EXPECT_EQ(AudioEffectRegistry::shared().make(pitchEffect(s)).processed, c.heard) << c.semitones;
    }
    Effect broken = pitchEffect(PitchShiftSettings{});
    broken.parameters.insert(QStringLiteral("settingsJSON"), CodableValue(QStringLiteral("{\"enabled\":true}")));
    EXPECT_FALSE(AudioEffectRegistry::shared().make(broken).processed);

    // NaN samples in, finite samples out.
    PitchShiftSettings s;
    s.enabled = true;
    s.semitones = -7;
    s.preserveFormants = false;
    s.formantShift = nan;
    PitchShiftProcessor shifter(s);
    std::vector<float> x = tone(300.0, 0.5);
    x[1000] = std::numeric_limits<float>::quiet_NaN();
    x[2000] = -std::numeric_limits<float>::infinity();
    for (float v : shifted(shifter, x))
        ASSERT_TRUE(std::isfinite(v));
}

} // namespace
} // namespace oryn
