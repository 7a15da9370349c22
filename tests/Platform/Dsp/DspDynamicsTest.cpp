/*
 * Tests the compressor stage against three kinds of reference: ffmpeg's acompressor for steady
 * tones, values worked out by hand for the curve, timing and limits, and a plain double-precision
 * version written out here. A stage is built from settings, prepared with rate and channel count,
 * and then processes interleaved blocks in place. Its envelope lasts from one block to the next,
 * and the reduction is read after a block. The static curve function is also tested alone, and the
 * plain version calls it too, so that comparison covers everything around the curve but not the
 * curve itself.
 */
#include "Platform/Dsp/DynamicsStage.h"

#include "Platform/Dsp/DspTestAudio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace oryn {
namespace {

// Mean power in dB from sample `from` to the end, which lets callers skip the time the gain needs
// to settle. `from` must lie below the size, and pure silence gives minus infinity.
double rmsDB(const std::vector<float>& v, size_t from)
{
    double sum = 0;
    for (size_t i = from; i < v.size(); ++i)
        sum += double(v[i]) * v[i];
    return 10.0 * std::log10(sum / double(v.size() - from));
}

TEST(DspDynamics, SteadyToneGainsMatchFfmpegAcompressor)
{
    // ffmpeg's threshold is linear: 0.125 is -18.06 dBFS.
    const double threshold = 20.0 * std::log10(0.125);
    struct Case {
        double ratio;
        double makeupDB;
    };
    const Case settings[] = {{4.0, 0.0}, {10.0, 6.0}, {2.0, 0.0}};
    // Levels on both sides of the threshold. A sine's RMS is 3 dB under its peak, so -12 dBFS
    // reads as about -15 dB, 3 dB over the threshold; at 4:1 that leaves 0.76 dB over, a reduction
    // of about 2.3 dB.
    const double amplitudesDB[] = {-40, -24, -12, -6, -1};
    for (const Case& s : settings) {
        for (double peakDB : amplitudesDB) {
            const QString source = QStringLiteral("aevalsrc='%1*sin(2*PI*1000*t)':s=48000:d=1")
                                       .arg(std::pow(10.0, peakDB / 20.0), 0, 'f', 8);
            // ffmpeg takes the make-up as a linear factor, so 6 dB is passed as about 1.995. Its
            // knee of 1 is a hard knee, matching the knee of 0 dB given to the stage.
            const QString filter = QStringLiteral("acompressor=threshold=0.125:ratio=%1:attack=20:release=250:"
                                                  "knee=1:detection=rms:makeup=%2")
                                       .arg(s.ratio)
                                       .arg(std::pow(10.0, s.makeupDB / 20.0), 0, 'f', 8);
            const std::vector<float> input = test::lavfiF32(source);
            const std::vector<float> reference = test::lavfiF32(source, filter);
            ASSERT_EQ(input.size(), 48000u);
            ASSERT_EQ(reference.size(), input.size());

            DynamicsStage stage({threshold, s.ratio, 0.0, 20.0, 250.0, s.makeupDB, DynamicsStage::Detector::rms, true});
            stage.prepare(48000, 1);
            std::vector<float> out = input;
            stage.process(out.data(), int(out.size()));
            // Only the second half counts, after 25 attack times of 20 ms. Subtracting the input's
            // level leaves the gain alone.
            const double ours = rmsDB(out, 24000) - rmsDB(input, 24000);
            const double theirs = rmsDB(reference, 24000) - rmsDB(input, 24000);
            EXPECT_NEAR(ours, theirs, 0.5) << "ratio " << s.ratio << " at " << peakDB << " dBFS";
        }
    }
}

TEST(DspDynamics, SoftKneeIsContinuousWithContinuousSlopeAtBothEdges)
{
    const struct {
        double threshold, ratio, knee;
    } cases[] = {{-18, 4, 6}, {-30, 10, 12}, {-6, 1.5, 2}, {-40, 100, 40}};
    for (const auto& c : cases) {
        DynamicsStage::Settings s;
        s.thresholdDB = c.threshold;
        s.ratio = c.ratio;
        s.kneeDB = c.knee;
        // The knee is centred on the threshold: for -18 dB and a 6 dB knee the edges are -21 and
        // -15 dB.
        const double edges[] = {c.threshold - c.knee / 2, c.threshold + c.knee / 2};
        for (double e : edges) {
            const double h = 1e-6;
            const double below = DynamicsStage::curveDB(e - h, s), above = DynamicsStage::curveDB(e + h, s);
            EXPECT_NEAR(below, above, 1e-5);
            // Slopes are taken from points on one side of the edge only, so a corner is not
            // averaged away. A hard knee would jump from 1 to 1/ratio, which is 1 to 0.25 in the
            // first case.
            const double slopeBelow =
                (DynamicsStage::curveDB(e - h, s) - DynamicsStage::curveDB(e - 2e-3, s)) / (2e-3 - h);
            const double slopeAbove =
                (DynamicsStage::curveDB(e + 2e-3, s) - DynamicsStage::curveDB(e + h, s)) / (2e-3 - h);
            EXPECT_NEAR(slopeBelow, slopeAbove, 1e-2);
        }
        // A full knee width away from the threshold the curve is straight: in the first case -24
        // dB stays -24, and -12 dB comes out at -18 + 6/4 = -16.5 dB.
        EXPECT_DOUBLE_EQ(DynamicsStage::curveDB(c.threshold - c.knee, s), c.threshold - c.knee);
        EXPECT_NEAR(DynamicsStage::curveDB(c.threshold + c.knee, s), c.threshold + c.knee / c.ratio, 1e-9);
    }
}

TEST(DspDynamics, PeakDetectorAttacksReleasesAndReportsReduction)
{
    DynamicsStage stage({-20.0, 100.0, 0.0, 1.0, 50.0, 0.0, DynamicsStage::Detector::peak, true});
    stage.prepare(48000, 2);
    // A 0 dBFS step in both channels: after 10 attack times the gain sits at the
    // curve (-20 dB + a hundredth of 20 dB), and the read-out says so.
    std::vector<float> block(2 * 480, 1.0f);
    stage.process(block.data(), 480);
    EXPECT_NEAR(20.0 * std::log10(block[2 * 479]), -19.8, 0.05);
    EXPECT_NEAR(block[2 * 479], block[2 * 479 + 1], 1e-7); // linked
    EXPECT_NEAR(stage.gainReductionDB(), -19.8, 0.05);
    // Then silence for many release times: the reduction is gone.
    std::vector<float> quiet(2 * 48000, 0.0f);
    // One second is 20 release times, enough for the envelope to fall far below the threshold.
    stage.process(quiet.data(), 48000);
    // A tone at -40 dBFS, 20 dB under the threshold, must pass unchanged. The read-out after it
    // has to be exactly zero, so it may not keep the reduction of an earlier call.
    std::vector<float> soft(2 * 16, 0.01f);
    stage.process(soft.data(), 16);
    EXPECT_NEAR(soft.back(), 0.01f, 1e-6);
    EXPECT_EQ(stage.gainReductionDB(), 0.0f);
}

TEST(DspDynamics, TheGainGoesNoDeeperThanTheLargestReduction)
{
    // A 0 dBFS step 20 dB over a 100:1 threshold would come down about 19.8 dB.
    struct Case {
        // `most` is the cap in dB as a positive number, `expected` the resulting gain change. A
        // cap of 0 stops all reduction, 40 lies beyond what the curve asks for, and NaN acts like
        // a cap too loose to matter.
        double most, expected;
    };
    for (const Case c : {Case{6.0, -6.0}, Case{0.0, 0.0}, Case{40.0, -19.8}, Case{std::nan(""), -19.8}}) {
        DynamicsStage stage({-20.0, 100.0, 0.0, 1.0, 50.0, 3.0, DynamicsStage::Detector::peak, true, c.most});
        stage.prepare(48000, 2);
        std::vector<float> block(2 * 480, 1.0f);
        stage.process(block.data(), 480);
        // Make-up is added after the cap and left out of the read-out: with a cap of 6 the output
        // sits at -6 + 3 = -3 dBFS while the stage reports -6.
        EXPECT_NEAR(20.0 * std::log10(block[2 * 479]), c.expected + 3.0, 0.05) << c.most; // then the make-up
        EXPECT_NEAR(stage.gainReductionDB(), c.expected, 0.05) << c.most;
    }
}

/// The stage as first written: every frame's level through log10, the curve, and
/// the gain through pow, all in double.
std::vector<float> plainCompressed(std::vector<float> x, int channels, int rate, const DynamicsStage::Settings& raw,
                                   float& deepestDB, std::vector<bool>& untouched)
{
    // Clamped as the stage clamps its own settings, so both work from the same values.
    const DynamicsStage::Settings s = raw.clamped();
    // One-pole smoothing coefficient per frame. An attack of 5 ms at 48000 is 240 frames, giving 1
    // - exp(-1/240), about 0.0042.
    const double attack = 1.0 - std::exp(-1000.0 / (s.attackMs * rate));
    const double release = 1.0 - std::exp(-1000.0 / (s.releaseMs * rate));
    const bool rms = s.detector == DynamicsStage::Detector::rms;
    std::vector<double> env(size_t(channels), 0.0);
    double deepest = 0.0;
    // Linked channels share one detector fed by the loudest of them, and so get one gain.
    // Otherwise detector d reads and scales channel d alone, which is what the bounds of both
    // channel loops express.
    const int detectors = s.linked ? 1 : channels;
    untouched.assign(x.size(), false);
    for (size_t i = 0; i < x.size() / size_t(channels); ++i) {
        float* frame = x.data() + i * size_t(channels);
        for (int d = 0; d < detectors; ++d) {
            double in = 0.0;
            for (int c = s.linked ? 0 : d; c < (s.linked ? channels : d + 1); ++c) {
                // A sample that is not finite counts as silence here, or it would stay in the
                // envelope for good.
                const double v = std::isfinite(frame[c]) ? frame[c] : 0.0;
                in = std::max(in, rms ? v * v : std::fabs(v));
            }
            double& e = env[size_t(d)];
            e += (in - e) * (in > e ? attack : release);
            if (e < 1e-30)
                e = 0.0;
            // The RMS envelope holds squared values, hence 10 rather than 20. The fixed -600 dB
            // avoids the logarithm of zero.
            const double level = e > 1e-30 ? (rms ? 10.0 : 20.0) * std::log10(e) : -600.0;
            // The curve returns an output level, so subtracting the input level gives a reduction
            // of zero or less. The larger of that and the negated cap wins: -11.4 dB against a cap
            // of 6 becomes -6.
            const double reduction = std::max(DynamicsStage::curveDB(level, s) - level, -s.maxReductionDB);
            deepest = std::min(deepest, reduction);
            const auto gain = float(std::pow(10.0, (reduction + s.makeupDB) / 20.0));
            for (int c = s.linked ? 0 : d; c < (s.linked ? channels : d + 1); ++c) {
                frame[c] = std::isfinite(frame[c]) ? frame[c] * gain : 0.0f;
                // Marks samples with no reduction at all; their gain is the make-up alone, and the
                // caller demands an exact match for them.
                untouched[i * size_t(channels) + size_t(c)] = reduction == 0.0;
            }
        }
    }
    deepestDB = float(deepest);
    return x;
}

// Against the plain form over settings and signals that cross the knee's lower
// edge (where the logarithm is skipped) in every way: each sample within a few
// parts in ten million, the same reduction reported, and every sample under the
// knee exactly the plain one.
TEST(DspDynamics, MatchesThePlainPerSampleFormOnEverySetting)
{
    using D = DynamicsStage::Detector;
    constexpr int rate = 48000;
    const DynamicsStage::Settings settings[] = {
        {-24.0, 4.0, 6.0, 5.0, 80.0, 0.0, D::peak, true},
        {-24.0, 4.0, 6.0, 5.0, 80.0, 6.0, D::rms, true},
        {-18.0, 100.0, 0.0, 0.5, 20.0, -3.0, D::peak, false},
        {-30.0, 2.0, 40.0, 10.0, 300.0, 0.0, D::rms, false},
        {-12.0, 20.0, 3.0, 1.0, 50.0, 0.0, D::peak, true, 6.0},
        {-80.0, 100.0, 0.0, 0.1, 500.0, 30.0, D::rms, true}, // down by nearly 80 dB
    };
    // -24 minus half of the 6 dB knee.
    const double edgeDB = -27.0; // the first setting's knee edge
    struct Signal {
        const char* name;
        std::function<float(int, int)> sample; // frame, channel
    };
    const Signal signals[] = {
        {"ramp from -60 to 0 dB",
         [](int i, int c) {
             // The second channel is inverted and quieter, so linked and separate detection see
             // different levels.
             return float(std::pow(10.0, (-60.0 + 60.0 * i / 48000.0) / 20.0) * (c ? -0.7 : 1.0) * std::sin(0.05 * i));
         }},
        {"DC at the knee edge",
         [=](int i, int c) {
             // Every third frame sits on the float nearest the edge; the others are one float step
             // above it in the second channel and one below in the first. That puts the envelope
             // right where the choice of path is made.
             const auto at = float(std::pow(10.0, edgeDB / 20.0));
             return i % 3 == 0 ? at : std::nextafter(at, c ? 1.0f : 0.0f);
         }},
        {"bursts and silence",
         [](int i, int c) {
             // Silence, 1/6 s loud, silence again, then quiet.
             const double level = i < 4000 ? 0.0 : i < 12000 ? 0.9 : i < 32000 ? 0.0 : 0.03;
             return float(level * std::sin(0.031 * i + c));
         }},
        {"NaN and infinity",
         [](int i, int c) {
             if (i == 500 && c == 0)
                 return std::numeric_limits<float>::quiet_NaN();
             // Infinity hits both channels at once, while the NaN above hits just the first.
             if (i == 9000)
                 return std::numeric_limits<float>::infinity();
             return float(0.5 * std::sin(0.2 * i));
         }},
    };
    for (const DynamicsStage::Settings& s : settings) {
        size_t exact = 0;
        for (const Signal& signal : signals) {
            std::vector<float> x(2 * 48000);
            for (int i = 0; i < 48000; ++i)
                for (int c = 0; c < 2; ++c)
                    x[size_t(2 * i + c)] = signal.sample(i, c);
            float plainDeepest = 0.0f;
            std::vector<bool> untouched;
            // The plain version takes its input by value, so x still holds the raw signal for the
            // stage.
            const std::vector<float> want = plainCompressed(x, 2, rate, s, plainDeepest, untouched);
            DynamicsStage stage(s);
            stage.prepare(rate, 2);
            float deepest = 0.0f;
            for (int at = 0; at < 48000; at += 1000) {
                stage.process(x.data() + 2 * at, 1000);
                // The plain version reports the deepest reduction of the whole signal, so the
                // stage's read-outs are gathered over all its blocks.
                deepest = std::min(deepest, stage.gainReductionDB());
            }
            EXPECT_NEAR(deepest, plainDeepest, 1e-4) << signal.name << ", threshold " << s.thresholdDB;
            for (size_t i = 0; i < x.size(); ++i) {
                if (untouched[i]) {
                    ASSERT_EQ(x[i], want[i]) << signal.name << ", threshold " << s.thresholdDB << ", sample " << i;
                    ++exact;
                }
                // The tolerance scales with the wanted sample, so where that is zero, as for a NaN
                // input, the stage must give exactly zero.
                ASSERT_NEAR(x[i], want[i], 3e-7 * std::fabs(want[i]))
                    << signal.name << ", threshold " << s.thresholdDB << ", sample " << i;
            }
        }
        // Makes sure the exact comparison ran at least once for this setting and did not pass by
        // never being reached.
        EXPECT_GT(exact, 0u) << "threshold " << s.thresholdDB;
    }
}

TEST(DspDynamics, StoredSettingsOutOfRangeAreClamped)
{
    const double nan = std::nan("");
    // Values that are not finite fall back to a fixed setting, such as -18 dB for a NaN threshold
    // and 6 dB for an infinite knee. Finite ones move to the nearest limit: ratio -3 to 1, attack
    // 0 to 0.01 ms, make-up 500 to 30 dB.
    DynamicsStage stage({nan, -3.0, HUGE_VAL, 0.0, nan, 500.0, DynamicsStage::Detector::rms, false});
    const auto& s = stage.settings();
    EXPECT_EQ(s.thresholdDB, -18.0);
    EXPECT_EQ(s.ratio, 1.0);
    EXPECT_EQ(s.kneeDB, 6.0);
    EXPECT_EQ(s.attackMs, 0.01);
    EXPECT_EQ(s.releaseMs, 100.0);
    EXPECT_EQ(s.makeupDB, 30.0);
    stage.prepare(44100, 2);
    // Three stereo frames with a NaN in each channel; the channels are not linked here, so both
    // detectors meet one.
    std::vector<float> block{nan, 0.5f, 0.25f, nan, 1.0f, -1.0f};
    stage.process(block.data(), 3);
    for (float v : block)
        EXPECT_TRUE(std::isfinite(v));
}

} // namespace
} // namespace oryn
