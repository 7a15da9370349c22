#include "Core/Engine/Audio/PeakLimiterConfig.h"
#include "Core/Engine/Audio/TruePeakLimiter.h"

#include "Core/Engine/Audio/Repair/RepairTestAudio.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>

namespace oryn {
namespace {

constexpr int kRate = 48000;

void run(AudioProcessor& processor, std::vector<float>& samples, int channels)
{
    processor.prepare({kRate, channels, 512});
    const int frames = int(samples.size()) / channels;
    for (int at = 0; at < frames; at += 512)
        processor.process(samples.data() + size_t(at) * size_t(channels), std::min(512, frames - at));
}

/// The output with the limiter's delay taken off, as a stereo WAV.
QString writeWav(const QString& folder, const QString& name, const std::vector<float>& samples, int channels)
{
    const QString raw = folder + QLatin1Char('/') + name + QStringLiteral(".f32");
    QFile file(raw);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(reinterpret_cast<const char*>(samples.data()), qint64(samples.size() * sizeof(float)));
    file.close();
    const QString wav = folder + QLatin1Char('/') + name + QStringLiteral(".wav");
    if (!test::MediaFixtures::ffmpeg({"-f", "f32le", "-ar", QString::number(kRate), "-ac", QString::number(channels),
                                      "-i", raw, "-c:a", "pcm_f32le", wav}))
        return {};
    return wav;
}

double samplePeakDB(const std::vector<float>& x)
{
    float peak = 0.0f;
    for (float v : x)
        peak = std::max(peak, std::fabs(v));
    return 20.0 * std::log10(double(peak));
}

double rmsDB(const std::vector<float>& x, size_t from)
{
    double sum = 0.0;
    for (size_t i = from; i < x.size(); ++i)
        sum += double(x[i]) * x[i];
    return 10.0 * std::log10(sum / double(x.size() - from));
}

struct Programme {
    const char* tag;
    const char* source;
};

// Loud pink noise with a low tone under it, and a burst of 11 kHz whose peaks
// fall between the samples.
const Programme kProgrammes[] = {
    {"pink", "anoisesrc=d=3:c=pink:r=48000:a=0.9:seed=5,volume=9dB,aformat=channel_layouts=stereo"},
    {"overs",
     "aevalsrc='0.9*sin(2*PI*11000*t+0.3)*gt(mod(t\\,1)\\,0.5)+0.7*sin(2*PI*97*t)*lte(mod(t\\,1)\\,0.5)"
     "+0.25*sin(2*PI*5003*t)|0.8*sin(2*PI*10990*t)*gt(mod(t\\,0.7)\\,0.3)+0.5*sin(2*PI*180*t)':s=48000:d=3"},
};

// At 4x and 8x the true peak stays under the ceiling; 1x sees only the samples
// and 2x the half-way points, so on loud noise the peaks between them pass it by
// a little (less the finer the grid), while the samples themselves never do.
TEST(PeakLimiter, TruePeakStaysUnderTheCeilingFromFourTimesOversampling)
{
    auto dir = test::makeTempDir();
    for (const Programme& programme : kProgrammes) {
        const QString source =
            test::lavfiWavIn(dir->path(), QString::fromLatin1(programme.tag) + ".wav",
                             QStringLiteral("limiter2_%1").arg(programme.tag), QString::fromLatin1(programme.source));
        ASSERT_FALSE(source.isEmpty()) << programme.tag;
        const test::ReadBack input = test::readBack(source);
        ASSERT_EQ(input.channels, 2);
        const double inputPeak = test::MediaFixtures::ffmpegLoudness(source).truePeak;
        double coarser = 100.0;
        for (qint64 factor : {1, 2, 4, 8}) {
            PeakLimiterConfig config;
            config.ceiling = -2.0;
            config.overSampling = factor;
            TruePeakLimiter limiter(config.tuningAt(kRate));
            std::vector<float> out = input.samples;
            run(limiter, out, 2);
            const QString wav = writeWav(dir->path(), QStringLiteral("%1_%2x").arg(programme.tag).arg(factor), out, 2);
            ASSERT_FALSE(wav.isEmpty());
            const auto measured = test::MediaFixtures::ffmpegLoudness(wav);
            ASSERT_TRUE(measured.ok);
            EXPECT_GT(inputPeak, config.ceiling + 3.0) << programme.tag;
            EXPECT_LE(measured.truePeak, config.ceiling + (factor >= 4 ? 0.1 : 1.0))
                << programme.tag << " at " << factor << "x";
            EXPECT_LE(measured.truePeak, coarser + 0.05) << programme.tag << " at " << factor << "x";
            coarser = measured.truePeak;
            EXPECT_LE(samplePeakDB(out), config.ceiling + 0.01) << programme.tag << " at " << factor << "x";
        }
    }
}

TEST(PeakLimiter, SamplePeakModeHoldsTheCeilingLikeAlimiter)
{
    auto dir = test::makeTempDir();
    const QString source = test::lavfiWavIn(dir->path(), QStringLiteral("pink.wav"), QStringLiteral("limiter2_pink"),
                                            QString::fromLatin1(kProgrammes[0].source));
    ASSERT_FALSE(source.isEmpty());
    const test::ReadBack input = test::readBack(source);
    struct Case {
        double ceiling, lookaheadMs, releaseMs;
    };
    for (const Case c : {Case{-1.0, 5.0, 50.0}, Case{-6.0, 2.0, 200.0}, Case{-3.0, 8.0, 20.0}}) {
        PeakLimiterConfig config;
        config.mode = LimiterMode::sample;
        config.ceiling = c.ceiling;
        config.lookaheadMs = c.lookaheadMs;
        config.releaseMode = LimiterRelease::medium;
        config.releaseMs = c.releaseMs;
        TruePeakLimiter limiter(config.tuningAt(kRate));
        std::vector<float> ours = input.samples;
        run(limiter, ours, 2);
        const std::vector<float> theirs =
            test::ffmpegFiltered(source,
                                 QStringLiteral("alimiter=limit=%1:attack=%2:release=%3:level=0:asc=0")
                                     .arg(std::pow(10.0, c.ceiling / 20.0), 0, 'g', 9)
                                     .arg(c.lookaheadMs)
                                     .arg(c.releaseMs));
        ASSERT_EQ(theirs.size(), ours.size());
        EXPECT_LE(samplePeakDB(ours), c.ceiling + 0.01) << c.ceiling;
        EXPECT_LE(samplePeakDB(theirs), c.ceiling + 0.1) << c.ceiling;
        // Both take off about as much: the loudness left is within 1 dB.
        EXPECT_NEAR(rmsDB(ours, kRate), rmsDB(theirs, kRate), 1.0) << c.ceiling;
    }
}

TEST(PeakLimiter, ModesLinkingAndLatency)
{
    PeakLimiterConfig config;
    config.lookaheadMs = 5.0;
    config.overSampling = 8;
    EXPECT_EQ(TruePeakLimiter(config.tuningAt(kRate)).latencyFrames(), 240 + TruePeakLimiter::kDetectionDelayFrames);
    config.mode = LimiterMode::sample;
    EXPECT_EQ(TruePeakLimiter(config.tuningAt(kRate)).latencyFrames(), 240);
    config.mode = LimiterMode::clip;
    EXPECT_EQ(TruePeakLimiter(config.tuningAt(kRate)).latencyFrames(), 0);

    // Hard clip: every sample at most the ceiling, nothing delayed.
    config.ceiling = -6.0;
    std::vector<float> x{0.9f, -0.9f, 0.1f, -0.2f};
    TruePeakLimiter clip(config.tuningAt(kRate));
    run(clip, x, 1);
    const auto c = float(std::pow(10.0, -6.0 / 20.0));
    EXPECT_FLOAT_EQ(x[0], c);
    EXPECT_FLOAT_EQ(x[1], -c);
    EXPECT_FLOAT_EQ(x[2], 0.1f);

    // Unlinked, a loud left channel leaves a quiet right channel alone; linked,
    // the right channel is lowered with it.
    for (bool link : {true, false}) {
        PeakLimiterConfig s;
        s.linkChannels = link;
        s.mode = LimiterMode::sample;
        TruePeakLimiter limiter(s.tuningAt(kRate));
        std::vector<float> st(size_t(kRate) * 2);
        for (size_t i = 0; i < st.size() / 2; ++i) {
            st[2 * i] = (i / 24) % 2 ? 0.99f : -0.99f;
            st[2 * i + 1] = (i / 24) % 2 ? 0.1f : -0.1f;
        }
        run(limiter, st, 2);
        const double right = std::fabs(st[st.size() - 1]);
        if (link)
            EXPECT_NEAR(right, 0.1 * std::pow(10.0, -1.0 / 20.0) / 0.99, 1e-3);
        else
            EXPECT_NEAR(right, 0.1, 1e-6);
    }
}

TEST(PeakLimiter, AutoReleaseRecoversQuicklyFromAShortPeakAndSlowlyFromALongOne)
{
    // Silence-free programme at -12 dB with a 5 ms or a 1 s burst at +6 dB; how
    // far below the programme the gain still is 150 ms after the burst.
    const auto afterBurst = [](int burstFrames) {
        PeakLimiterConfig s;
        s.mode = LimiterMode::sample;
        s.releaseMode = LimiterRelease::autoRelease;
        TruePeakLimiter limiter(s.tuningAt(kRate));
        std::vector<float> x(size_t(kRate) * 3);
        for (size_t i = 0; i < x.size(); ++i) {
            const bool burst = i >= size_t(kRate) && i < size_t(kRate + burstFrames);
            x[i] = float(((i / 24) % 2 ? 1.0 : -1.0) * (burst ? 2.0 : 0.25));
        }
        run(limiter, x, 1);
        const size_t at = size_t(kRate + burstFrames + kRate * 15 / 100 + limiter.latencyFrames());
        return 20.0 * std::log10(std::fabs(x[at]) / 0.25);
    };
    const double shortPeak = afterBurst(240);
    const double longPeak = afterBurst(kRate);
    EXPECT_GT(shortPeak, -1.0);
    EXPECT_LT(longPeak, shortPeak - 2.0);
}

TEST(PeakLimiter, CountsEventsAboveTheThresholdAndNaNNeverReachesTheOutput)
{
    PeakLimiterConfig s;
    s.threshold = -12.0;
    s.ceiling = std::numeric_limits<double>::quiet_NaN();
    s.lookaheadMs = 1e9;
    s.overSampling = 3;
    s.releaseMs = -4;
    TruePeakLimiter limiter(s.tuningAt(kRate));
    EXPECT_EQ(limiter.tuning().overSampling, 4);
    // Three bursts above -12 dB, 0.5 s apart.
    std::vector<float> x(size_t(kRate) * 2);
    for (size_t i = 0; i < x.size(); ++i) {
        const bool burst = (i % (kRate / 2)) < 2400;
        x[i] = float(std::sin(double(i) * 0.05) * (burst ? 0.9 : 0.05));
    }
    x[100] = std::numeric_limits<float>::quiet_NaN();
    x[2000] = std::numeric_limits<float>::infinity();
    run(limiter, x, 1);
    EXPECT_EQ(limiter.limitingEvents(), 4);
    for (float v : x)
        ASSERT_TRUE(std::isfinite(v));
    EXPECT_LE(samplePeakDB(x), -1.0 + 0.01);
}

} // namespace
} // namespace oryn

namespace oryn {
namespace {

/// Each frame's peak as the detector is defined, in double: the sample, the one
/// 12 frames back and the points between that one and the next at every
/// (p + 1) / factor of the way, each a 24-tap Kaiser-windowed sinc over the
/// last 24 samples (silence before the first).
std::vector<double> plainPeaks(const std::vector<float>& x, int factor)
{
    constexpr int taps = 24;
    constexpr double beta = 6.0;
    std::vector<double> peaks(x.size());
    const auto at = [&](long i) { return i < 0 || !std::isfinite(x[size_t(i)]) ? 0.0 : double(x[size_t(i)]); };
    for (long i = 0; i < long(x.size()); ++i) {
        double peak = std::max(std::fabs(at(i)), std::fabs(at(i - 12)));
        for (int p = 1; p < factor; ++p) {
            const double frac = double(p) / factor;
            double sum = 0.0;
            for (int k = 0; k < taps; ++k) {
                const double t = double(k - 11) - frac;
                const double sinc = std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
                const double edge = t / 13.0;
                const double window = std::cyl_bessel_i(0.0, beta * std::sqrt(std::max(0.0, 1.0 - edge * edge)))
                    / std::cyl_bessel_i(0.0, beta);
                sum += sinc * window * at(i - taps + 1 + k);
            }
            peak = std::max(peak, std::fabs(sum));
        }
        peaks[size_t(i)] = peak;
    }
    return peaks;
}

struct PeakSignal {
    const char* name;
    std::function<float(int)> sample;
};

const PeakSignal kPeakSignals[] = {
    // A quarter of the rate at 45 degrees: every sample at 0.707, the peak half-way between.
    {"between samples", [](int i) { return float(std::sin(std::numbers::pi / 2.0 * i + std::numbers::pi / 4.0)); }},
    {"11 kHz", [](int i) { return float(0.95 * std::sin(2.0 * std::numbers::pi * 11000.0 / kRate * i + 0.3)); }},
    {"DC", [](int) { return 0.5f; }},
    {"silence", [](int) { return 0.0f; }},
    {"full-scale square", [](int i) { return (i / 5) % 2 ? 1.0f : -1.0f; }},
    {"click", [](int i) { return i == 40 ? 1.0f : 0.0f; }},
    {"noise with NaN and infinity",
     [](int i) {
         if (i == 33)
             return std::numeric_limits<float>::quiet_NaN();
         if (i == 90)
             return -std::numeric_limits<float>::infinity();
         return float(std::sin(i * 12.9898) * 43758.5453 - std::floor(std::sin(i * 12.9898) * 43758.5453)) * 1.6f
             - 0.8f;
     }},
};

// The detector's reading frame by frame (one-frame blocks) against the plain
// definition, at each oversampling factor: a vector or piece boundary that lost or
// misplaced a sample, or a tap table in the wrong order, moves these readings.
TEST(PeakLimiter, OversampledPeaksMatchThePlainInterpolatorFrameByFrame)
{
    for (const PeakSignal& signal : kPeakSignals) {
        std::vector<float> x(600);
        for (int i = 0; i < int(x.size()); ++i)
            x[size_t(i)] = signal.sample(i);
        for (int factor : {2, 4, 8}) {
            const std::vector<double> want = plainPeaks(x, factor);
            PeakLimiterConfig config;
            config.overSampling = factor;
            config.ceiling = 0.0;
            TruePeakLimiter limiter(config.tuningAt(kRate));
            limiter.prepare({kRate, 1, 1});
            for (size_t i = 0; i < x.size(); ++i) {
                float v = x[i];
                limiter.process(&v, 1);
                const double got = std::pow(10.0, limiter.inputPeakDB() / 20.0);
                ASSERT_NEAR(got, std::max(want[i], 1e-6), 2e-6 + 1e-5 * want[i])
                    << signal.name << " at " << factor << "x, frame " << i;
            }
        }
    }
    // The readings find what the samples hide: a peak of 1 between samples of 0.707.
    std::vector<float> x(200);
    for (int i = 0; i < 200; ++i)
        x[size_t(i)] = kPeakSignals[0].sample(i);
    PeakLimiterConfig config;
    TruePeakLimiter limiter(config.tuningAt(kRate));
    limiter.prepare({kRate, 1, 200});
    limiter.process(x.data(), 200);
    EXPECT_NEAR(limiter.inputPeakDB(), 0.0, 0.1);
}

// However the sound is cut into blocks, every mode gives the same samples and
// counts the same events: the detector and the gain carry their state across.
TEST(PeakLimiter, BlockSizesLeaveTheOutputUnchanged)
{
    std::vector<float> programme(size_t(kRate) * 2);
    for (size_t i = 0; i < programme.size() / 2; ++i) {
        const double t = double(i) / kRate;
        const double burst = std::fmod(t, 0.25) < 0.08 ? 1.4 : 0.3;
        programme[2 * i] = float(burst * std::sin(2.0 * std::numbers::pi * 11000.0 * t));
        programme[2 * i + 1] = float(0.6 * std::sin(2.0 * std::numbers::pi * 97.0 * t) + 0.1 * std::sin(i * 1.7));
    }
    struct Mode {
        const char* name;
        LimiterMode mode;
        qint64 overSampling;
        bool link;
        LimiterRelease release;
    };
    const Mode modes[] = {
        {"true peak 4x", LimiterMode::truePeak, 4, true, LimiterRelease::fast},
        {"true peak 8x unlinked", LimiterMode::truePeak, 8, false, LimiterRelease::medium},
        {"true peak 2x auto release", LimiterMode::truePeak, 2, true, LimiterRelease::autoRelease},
        {"brick wall", LimiterMode::brickwall, 4, true, LimiterRelease::fast},
        {"sample peak unlinked", LimiterMode::sample, 1, false, LimiterRelease::fast},
        {"clip", LimiterMode::clip, 4, false, LimiterRelease::fast},
    };
    for (const Mode& m : modes) {
        PeakLimiterConfig config;
        config.mode = m.mode;
        config.overSampling = m.overSampling;
        config.linkChannels = m.link;
        config.releaseMode = m.release;
        config.releaseMs = PeakLimiterConfig::presetReleaseMs(m.release);
        config.ceiling = -3.0;
        config.threshold = -6.0;
        std::vector<float> whole;
        std::int64_t events = 0;
        for (int block : {4096, 1, 7, 255, 256, 257, 1000}) {
            TruePeakLimiter limiter(config.tuningAt(kRate));
            limiter.prepare({kRate, 2, block});
            std::vector<float> x = programme;
            for (int at = 0; at < kRate; at += block)
                limiter.process(x.data() + size_t(at) * 2, std::min(block, kRate - at));
            if (whole.empty()) {
                whole = x;
                events = limiter.limitingEvents();
                EXPECT_GT(events, 0) << m.name;
                EXPECT_NE(x, programme) << m.name;
                continue;
            }
            EXPECT_EQ(limiter.limitingEvents(), events) << m.name << " in blocks of " << block;
            for (size_t i = 0; i < x.size(); ++i)
                ASSERT_EQ(x[i], whole[i]) << m.name << " in blocks of " << block << ", sample " << i;
        }
    }
}

} // namespace
} // namespace oryn
