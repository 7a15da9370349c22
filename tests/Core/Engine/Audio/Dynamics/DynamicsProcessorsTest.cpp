/*
 * Drives the equaliser, compressor and gate processors directly and compares them with three kinds
 * of reference: closed-form levels, the settings' own static curve, and ffmpeg's filters run on
 * the same audio. A processor is prepared once and then fed consecutive blocks, which it changes
 * in place while its filter and envelope state carries over, so block order matters. Tests that go
 * through AudioEffectRegistry check instead how stored parameters are read and when an effect is
 * reported as not processed.
 */
#include "Core/Engine/Audio/AudioEffectRegistry.h"
#include "Core/Engine/Audio/AudioProcessor.h"
#include "Core/Engine/Audio/Dynamics/CompressorProcessor.h"
#include "Core/Engine/Audio/Dynamics/GateProcessor.h"
#include "Core/Engine/Audio/Dynamics/ParametricEQProcessor.h"
#include "Core/Models/CodableValue.h"
#include "Core/Models/Effects/Effect.h"

#include "Core/Engine/Audio/Repair/RepairTestAudio.h"
#include "Platform/Foundation/JsonCodec.h"
#include "support/StoredEffectType.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace oryn {
namespace {

// Takes the parameters as they are, so a test can store NaN, altered JSON or nothing.
Effect effectOf(const char* type, QMap<QString, CodableValue> parameters)
{
    Effect e;
    e.type = test::storedEffectType(QString::fromLatin1(type));
    e.enabled = true;
    e.parameters = std::move(parameters);
    return e;
}

/// Runs `samples` through a processor in blocks of 512 frames.
void run(AudioProcessor& processor, std::vector<float>& samples, int channels, int rate = 48000)
{
    // Preparing comes first, since coefficients and times depend on the rate. The last block may
    // be shorter than 512 frames.
    processor.prepare({rate, channels});
    const int frames = int(samples.size()) / channels;
    for (int at = 0; at < frames; at += 512)
        processor.process(samples.data() + size_t(at) * size_t(channels), std::min(512, frames - at));
}

// One channel only, starting at phase zero.
std::vector<float> sine(double amplitude, double hz, int frames, int rate = 48000)
{
    std::vector<float> out(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        out[size_t(i)] = float(amplitude * std::sin(2.0 * std::numbers::pi * hz * i / rate));
    return out;
}

double rmsDB(const std::vector<float>& x, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += double(x[i]) * x[i];
    return 10.0 * std::log10(sum / double(to - from));
}

TEST(ParametricEQ, EveryBandTypeMatchesFfmpegsFilterOnNoise)
{
    auto dir = test::makeTempDir();
    const QString source = test::lavfiWavIn(dir->path(), QStringLiteral("noise.wav"), QStringLiteral("eqnoise"),
                                            QStringLiteral("anoisesrc=d=1:c=pink:r=48000:a=0.3:seed=7"));
    // An empty path means that the fixture could not be made.
    ASSERT_FALSE(source.isEmpty());
    const test::ReadBack input = test::readBack(source);
    ASSERT_EQ(input.rate, 48000);

    using Type = EQBand::BandType;
    // Pairs one band with the ffmpeg filter that should equal it. For the shelves q is matched
    // with ffmpeg's slope (t=s), for the other types with its Q (t=q).
    struct Case {
        Type type;
        double frequency, gain, q;
        const char* ffmpeg;
    };
    const Case cases[] = {
        {Type::bell, 1000, 6, 1.0, "equalizer=f=1000:t=q:w=1:g=6"},
        {Type::bell, 3000, -9, 4.0, "equalizer=f=3000:t=q:w=4:g=-9"},
        {Type::highPass, 120, 0, 0.7, "highpass=f=120:t=q:w=0.7"},
        {Type::lowPass, 5000, 0, 1.2, "lowpass=f=5000:t=q:w=1.2"},
        {Type::notch, 2500, 0, 2.0, "bandreject=f=2500:t=q:w=2"},
        {Type::lowShelf, 200, 6, 1.0, "bass=f=200:t=s:w=1:g=6"},
        {Type::lowShelf, 120, -9, 0.5, "bass=f=120:t=s:w=0.5:g=-9"},
        {Type::highShelf, 8000, 4, 1.0, "treble=f=8000:t=s:w=1:g=4"},
        {Type::highShelf, 5000, -6, 0.7, "treble=f=5000:t=s:w=0.7:g=-6"},
    };
    for (const Case& c : cases) {
        const std::vector<float> expected = test::ffmpegFiltered(source, QString::fromLatin1(c.ffmpeg));
        ASSERT_EQ(expected.size(), input.samples.size()) << c.ffmpeg;
        ParametricEQProcessor eq({EQBand{QStringLiteral("t"), true, c.type, c.frequency, c.gain, c.q, {}}});
        // A fresh copy per case, because the processor overwrites its input.
        std::vector<float> ours = input.samples;
        run(eq, ours, input.channels);
        double worst = 0.0;
        // Compares from the first sample on, so the filter's start-up has to match as well as its
        // steady response.
        for (size_t i = 0; i < ours.size(); ++i)
            worst = std::max(worst, double(std::fabs(ours[i] - expected[i])));
        EXPECT_LT(worst, 1e-4) << c.ffmpeg;
    }
}

TEST(ParametricEQ, TheRegistryPlaysStoredBandsAndRefusesBandsThatDoNotRead)
{
    const QByteArray bands = *encodeJson(toJson(QList<EQBand>{
        EQBand{QStringLiteral("b"), true, EQBand::BandType::bell, 1000, -12, 1, QStringLiteral("teal")}}));
    const auto made = AudioEffectRegistry::shared().make(
        effectOf("parametric_eq", {{QStringLiteral("bands"), CodableValue(QString::fromUtf8(bands))}}));
    ASSERT_TRUE(made.processed);
    std::vector<float> tone = sine(0.5, 1000, 48000);
    run(*made.processor, tone, 1);
    // -9.03 - 12 = -21.03 dB, measured over the second half, after the filter has settled.
    EXPECT_NEAR(rmsDB(tone, 24000, 48000), 20 * std::log10(0.5 / std::sqrt(2.0)) - 12.0, 0.1);

    QByteArray broken = bands;
    // Exchanges the stored type name for one that does not read. If the stored spelling changed,
    // nothing would be replaced, the effect would still be processed and the check would fail.
    broken.replace("\"Bell\"", "\"Peak\"");
    EXPECT_FALSE(
        AudioEffectRegistry::shared()
            .make(effectOf("parametric_eq", {{QStringLiteral("bands"), CodableValue(QString::fromUtf8(broken))}}))
            .processed);
    // A missing bands entry is refused too, rather than played as an empty equaliser.
    EXPECT_FALSE(AudioEffectRegistry::shared().make(effectOf("parametric_eq", {})).processed);

    // The inspector's five bands: +6 dB on "mid" lifts 1 kHz by 6 dB.
    const auto inspector =
        AudioEffectRegistry::shared().make(effectOf("audio_eq", {{QStringLiteral("mid"), CodableValue(6.0)}}));
    ASSERT_TRUE(inspector.processed);
    std::vector<float> mid = sine(0.25, 1000, 48000);
    run(*inspector.processor, mid, 1);
    // -15.05 + 6 = -9.05 dB. The tolerance is wider than for the single stored band above.
    EXPECT_NEAR(rmsDB(mid, 24000, 48000), 20 * std::log10(0.25 / std::sqrt(2.0)) + 6.0, 0.3);
}

TEST(ParametricEQ, AbsurdStoredBandsNeverGiveNaNSamples)
{
    using Type = EQBand::BandType;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Besides NaN and infinities, these bands hold frequencies that cross the limit of half the
    // sample rate: 96000 is exactly that limit at 192 kHz, and 23000 lies under it at 48 kHz but
    // over it at 44.1 kHz.
    const QList<EQBand> wild{
        EQBand{QStringLiteral("a"), true, Type::bell, nan, nan, nan, {}},
        EQBand{QStringLiteral("b"), true, Type::lowPass, 96000, 0, -1, {}},
        EQBand{QStringLiteral("c"), true, Type::lowShelf, -5, 400, 0, {}},
        EQBand{QStringLiteral("d"), true, Type::highPass, inf, 0, 1e9, {}},
        EQBand{QStringLiteral("e"), true, Type::notch, 23000, -inf, 0, {}},
    };
    for (int rate : {8000, 44100, 48000, 192000}) {
        ParametricEQProcessor eq(wild);
        // Half a second at each rate; one bad coefficient would spread through the filter's
        // feedback into the samples that follow.
        std::vector<float> x = sine(0.5, 440, rate / 2, rate);
        run(eq, x, 1, rate);
        for (float v : x)
            ASSERT_TRUE(std::isfinite(v)) << rate;
    }
}

TEST(CompressorProcessor, SteadyToneSettlesOnTheStaticCurve)
{
    // The levels lie below the knee, on its lower edge, at the threshold, on its upper edge and
    // above it.
    for (double inputDB : {-40.0, -27.0, -24.0, -21.0, -12.0, -3.0}) {
        CompressorSettings s;
        s.enabled = true;
        // Makeup is part of the curve: at -12 dB in, -24 + 12 / 4 + 2 = -19 dB out.
        s.makeupGain = 2.0;
        const double peak = std::pow(10.0, inputDB / 20.0);
        // A square wave keeps the peak detector steady, so the gain is the curve's.
        std::vector<float> x(48000);
        // The sign flips every 48 samples, so the absolute value is the same throughout.
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = float((i / 48) % 2 ? peak : -peak);
        CompressorProcessor compressor(s);
        run(compressor, x, 1);
        // The last sample comes a full second in, after attack and release have settled.
        const double out = 20.0 * std::log10(std::fabs(double(x.back())));
        EXPECT_NEAR(out, s.transferFunction(inputDB), 0.1) << inputDB;
    }
}

TEST(CompressorProcessor, StaticCurveMatchesFfmpegsAcompressorAcrossTheKnee)
{
    // A square wave climbing in 0.5 s steps through the knee of the defaults
    // (threshold -24 dB, ratio 4, knee 6 dB = a factor of 10^(6/20) for ffmpeg).
    const std::vector<double> levels{-40, -30, -27, -25.5, -24, -22.5, -21, -20, -12, -3};
    QString expression = QStringLiteral("0");
    // Builds the nested expression from the last step inward, so the outermost test is t < 0.5 for
    // the first level; the innermost 0 applies after the last step. The commas are escaped because
    // ffmpeg would otherwise take them as separators between filters.
    for (size_t i = levels.size(); i-- > 0;)
        expression = QStringLiteral("if(lt(t\\,%1)\\,%2\\,%3)")
                         .arg(0.5 * double(i + 1))
                         .arg(std::pow(10.0, levels[i] / 20.0), 0, 'g', 9)
                         .arg(expression);
    auto dir = test::makeTempDir();
    const QString source =
        test::lavfiWavIn(dir->path(), QStringLiteral("steps.wav"), QStringLiteral("compsteps"),
                         QStringLiteral("aevalsrc='(%1)*(2*gte(mod(t*500\\,1)\\,0.5)-1)':s=48000:d=%2")
                             .arg(expression)
                             .arg(0.5 * double(levels.size())));
    ASSERT_FALSE(source.isEmpty());
    const test::ReadBack input = test::readBack(source);
    ASSERT_EQ(input.channels, 1);
    // ffmpeg takes threshold and knee as linear factors: -24 dB is about 0.0631 and 6 dB about
    // 1.995.
    const std::vector<float> reference = test::ffmpegFiltered(
        source,
        QStringLiteral("acompressor=threshold=%1:ratio=4:knee=%2:attack=5:release=80:detection=peak:makeup=1")
            .arg(std::pow(10.0, -24.0 / 20.0), 0, 'g', 9)
            .arg(std::pow(10.0, 6.0 / 20.0), 0, 'g', 9));
    ASSERT_EQ(reference.size(), input.samples.size());

    CompressorSettings s;
    s.enabled = true;
    CompressorProcessor compressor(s);
    std::vector<float> ours = input.samples;
    run(compressor, ours, 1);

    // Peak and not RMS, since the curve is stated for the peak level of the square wave.
    const auto peakDB = [](const std::vector<float>& x, size_t from, size_t to) {
        float peak = 0.0f;
        for (size_t i = from; i < to; ++i)
            peak = std::max(peak, std::fabs(x[i]));
        return 20.0 * std::log10(double(peak));
    };
    for (size_t i = 0; i < levels.size(); ++i) {
        // Half a second per step is 24000 samples at 48 kHz.
        const size_t end = (i + 1) * 24000;
        // Reads the last 0.1 s of the step, when the gain has settled, and ends 10 samples early
        // to stay clear of the next level.
        const double theirs = peakDB(reference, end - 4800, end - 10);
        EXPECT_NEAR(peakDB(ours, end - 4800, end - 10), theirs, 0.5) << levels[i];
        // Holding the curve to ffmpeg as well as the processor shows which of the two is off when
        // they part.
        EXPECT_NEAR(s.transferFunction(levels[i]), theirs, 0.5) << levels[i];
    }
}

TEST(CompressorProcessor, StoredParametersDriveItAndNaNNeverReachesTheOutput)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto made = AudioEffectRegistry::shared().make(
        effectOf("compressor",
                 {{QStringLiteral("enabled"), CodableValue(true)},
                  {QStringLiteral("threshold"), CodableValue(nan)},
                  {QStringLiteral("ratio"), CodableValue(-3.0)},
                  {QStringLiteral("attack"), CodableValue(std::numeric_limits<double>::infinity())},
                  {QStringLiteral("enableLimiter"), CodableValue(true)},
                  {QStringLiteral("limiterCeiling"), CodableValue(nan)},
                  {QStringLiteral("enableGate"), CodableValue(true)}}));
    // Absurd values do not make the registry refuse the record; they have to be brought into range
    // or replaced.
    ASSERT_TRUE(made.processed);
    std::vector<float> x = sine(0.9, 440, 24000);
    // Bad samples in the middle of the stream test the envelope's state too: once NaN, it would
    // spoil the samples after it.
    x[100] = std::numeric_limits<float>::quiet_NaN();
    x[200] = std::numeric_limits<float>::infinity();
    run(*made.processor, x, 1);
    for (float v : x)
        ASSERT_TRUE(std::isfinite(v));
    // The 0.9 tone still has to be compressed after the bad samples, so bypassing the processor
    // would not pass.
    EXPECT_LT(made.processor->gainReductionDB(), 0.0f);

    // A record that is off is reported as not heard.
    EXPECT_FALSE(AudioEffectRegistry::shared()
                     .make(effectOf("compressor", {{QStringLiteral("enabled"), CodableValue(false)}}))
                     .processed);
}

TEST(GateProcessor, OpensAtTheThresholdHoldsThenClosesBelowTheHysteresis)
{
    GateSettings s;
    s.thresholdDB = -20.0;
    // Opens at -20 dB and closes under -20 - 6 = -26 dB, so -23 dB keeps an open gate open but
    // would not open a closed one.
    s.hysteresis = 6.0;
    s.holdMs = 10.0;
    // Less than one sample at 48 kHz, so opening is as good as immediate.
    s.attackMs = 0.01;
    s.releaseMs = 1.0;
    s.rangeDB = -80.0;
    const int rate = 48000;
    // 0.1 s at -30 dB (closed), 0.1 s at -10 dB (opens), 0.1 s at -23 dB (inside
    // the hysteresis: stays open), 0.1 s at -40 dB (closes after the hold).
    const double levels[] = {-30, -10, -23, -40};
    std::vector<float> x;
    for (double level : levels)
        for (int i = 0; i < rate / 10; ++i)
            x.push_back(float(std::pow(10.0, level / 20.0)));
    // Kept because the gate works in place and the gain is output over input.
    std::vector<float> in = x;
    GateProcessor gate(s);
    run(gate, x, 1, rate);
    // The floor of 1e-12 keeps the logarithm finite when the output is exactly zero.
    const auto gainAt = [&](double seconds) {
        const size_t i = size_t(seconds * rate);
        return 20.0 * std::log10(std::max(double(x[i]) / in[i], 1e-12));
    };
    // The range is -80 dB, so a closed gate lowers the sound but need not silence it.
    EXPECT_LT(gainAt(0.05), -70.0);
    EXPECT_NEAR(gainAt(0.101), 0.0, 0.01);
    EXPECT_NEAR(gainAt(0.25), 0.0, 0.01);
    EXPECT_NEAR(gainAt(0.305), 0.0, 0.01); // within the 10 ms hold
    // The level drops at 0.300 s and the hold ends at 0.310 s, which leaves 20 ms for a 1 ms
    // release.
    EXPECT_LT(gainAt(0.330), -70.0); // hold over, released
}

TEST(GateProcessor, LookAheadIsReportedAndTheRecordIsReadStrictly)
{
    GateSettings s;
    s.lookAheadMs = 5.0;
    GateProcessor gate(s);
    gate.prepare({48000, 2});
    // 5 ms at 48 kHz is 240 frames.
    EXPECT_EQ(gate.latencyFrames(), 240);
    s.lookAheadMs = 500.0; // beyond 20 ms is held at 20
    GateProcessor capped(s);
    capped.prepare({48000, 2});
    // 20 ms at 48 kHz is 960 frames.
    EXPECT_EQ(capped.latencyFrames(), 960);

    const QByteArray json = *encodeJson(toJson(GateSettings{}));
    EXPECT_TRUE(
        AudioEffectRegistry::shared()
            .make(effectOf("audio_gate", {{QStringLiteral("settingsJSON"), CodableValue(QString::fromUtf8(json))}}))
            .processed);
    QByteArray lower = json;
    // Only the case of the mode's name changes, so stored names have to match exactly.
    lower.replace("\"Gate\"", "\"gate\"");
    EXPECT_FALSE(
        AudioEffectRegistry::shared()
            .make(effectOf("audio_gate", {{QStringLiteral("settingsJSON"), CodableValue(QString::fromUtf8(lower))}}))
            .processed);
}

} // namespace
} // namespace oryn

namespace oryn {
namespace {

TEST(GateProcessor, DuckerFollowsSidechaincompressOnTheSameKey)
{
    // The key: a square wave climbing in 0.5 s steps from below the threshold;
    // the sound: a steady 1 kHz tone.
    const std::vector<double> keyLevels{-45, -30, -24, -15, -6, -40};
    QString expression = QStringLiteral("0");
    // Nested from the last level inward, as for the compressor steps, so the first level is tested
    // first.
    for (size_t i = keyLevels.size(); i-- > 0;)
        expression = QStringLiteral("if(lt(t\\,%1)\\,%2\\,%3)")
                         .arg(0.5 * double(i + 1))
                         .arg(std::pow(10.0, keyLevels[i] / 20.0), 0, 'g', 9)
                         .arg(expression);
    const double seconds = 0.5 * double(keyLevels.size());
    auto dir = test::makeTempDir();
    const QString keyPath = test::lavfiWavIn(
        dir->path(), QStringLiteral("key.wav"), QStringLiteral("duckkey"),
        QStringLiteral("aevalsrc='(%1)*(2*gte(mod(t*400\\,1)\\,0.5)-1)':s=48000:d=%2").arg(expression).arg(seconds));
    const QString tonePath =
        test::lavfiWavIn(dir->path(), QStringLiteral("tone.wav"), QStringLiteral("ducktone"),
                         QStringLiteral("aevalsrc='0.3*sin(2*PI*1000*t)':s=48000:d=%1").arg(seconds));
    ASSERT_FALSE(keyPath.isEmpty());
    ASSERT_FALSE(tonePath.isEmpty());
    const QString refPath = dir->path() + QStringLiteral("/ducked.f32");
    // The first input is the tone to be ducked, the second the key. The output is raw 32-bit
    // floats without a header, so its bytes can be copied straight into a float vector.
    ASSERT_TRUE(test::MediaFixtures::ffmpeg(
        {"-i", tonePath, "-i", keyPath, "-filter_complex",
         QStringLiteral("[0:a][1:a]sidechaincompress=threshold=%1:ratio=4:attack=5:release=50:knee=1:"
                        "detection=peak:makeup=1:level_sc=1,aformat=sample_fmts=flt")
             .arg(std::pow(10.0, -30.0 / 20.0), 0, 'g', 9),
         "-f", "f32le", refPath}));
    QFile refFile(refPath);
    ASSERT_TRUE(refFile.open(QIODevice::ReadOnly));
    const QByteArray refBytes = refFile.readAll();
    std::vector<float> reference(size_t(refBytes.size()) / sizeof(float));
    std::memcpy(reference.data(), refBytes.constData(), reference.size() * sizeof(float));

    const test::ReadBack key = test::readBack(keyPath);
    test::ReadBack tone = test::readBack(tonePath);
    // Equal lengths let the windows below use the same indices in both signals.
    ASSERT_EQ(reference.size(), tone.samples.size());
    GateSettings s;
    s.mode = GateMode::ducker;
    s.thresholdDB = -30.0;
    s.ratio = 4.0;
    s.attackMs = 5.0;
    s.releaseMs = 50.0;
    // sidechaincompress has neither hold nor hysteresis, so both are switched off for the
    // comparison.
    s.holdMs = 0.0;
    s.hysteresis = 0.0;
    GateProcessor ducker(s);
    ducker.prepare({48000, 1, 512});
    // A reference, so the ducker overwrites the tone that was read back.
    std::vector<float>& ours = tone.samples;
    for (size_t at = 0; at < ours.size(); at += 512) {
        const int n = int(std::min<size_t>(512, ours.size() - at));
        // Tone and key advance by the same offset; a slip between them would move the reduction in
        // time.
        ducker.processKeyed(ours.data() + at, key.samples.data() + at, 1, n);
    }
    const double toneDB = 20 * std::log10(0.3 / std::sqrt(2.0));
    for (size_t i = 0; i < keyLevels.size(); ++i) {
        const size_t end = (i + 1) * 24000;
        // Measures the last 0.1 s of each half-second step, after the 5 ms attack and 50 ms
        // release have settled.
        const double theirs = rmsDB(reference, end - 4800, end);
        EXPECT_NEAR(rmsDB(ours, end - 4800, end), theirs, 0.5) << keyLevels[i];
        // A key of -15 dB is 15 dB over the threshold: 15 * 0.75 = 11.25 dB of reduction. The
        // maximum keeps keys under the threshold at 0; the final -40 dB step also shows the
        // release after the loudest key.
        const double expected = toneDB - std::max(0.0, (keyLevels[i] + 30.0) * 0.75);
        EXPECT_NEAR(rmsDB(ours, end - 4800, end), expected, 0.5) << keyLevels[i];
    }

    // Without a key the ducker leaves the sound alone.
    std::vector<float> plain = sine(0.3, 1000, 4800);
    const std::vector<float> before = plain;
    // The unkeyed call comes after the keyed ones on the same ducker, and the samples have to stay
    // identical.
    ducker.process(plain.data(), int(plain.size()));
    EXPECT_EQ(plain, before);
}

TEST(GateProcessor, DuckerHoldsItsReductionForTheHoldTime)
{
    GateSettings s;
    s.mode = GateMode::ducker;
    s.thresholdDB = -20.0;
    // The key at -6 dB is 13.98 dB over the threshold, and ratio 100 asks for 13.98 * 0.99 = 13.84
    // dB, more than the 12 dB range. The range therefore decides the depth.
    s.ratio = 100.0;
    s.rangeDB = -12.0;
    s.attackMs = 0.01;
    s.releaseMs = 1.0;
    s.holdMs = 100.0;
    s.hysteresis = 0.0;
    GateProcessor ducker(s);
    ducker.prepare({48000, 1, 512});
    // The key is loud for 0.2 s, then silent.
    std::vector<float> key(48000, 0.0f);
    // 9600 samples are 0.2 s; the hold then runs until 0.3 s.
    for (size_t i = 0; i < 9600; ++i)
        key[i] = 0.5f;
    std::vector<float> x(48000, 0.25f);
    // 480 divides 48000 evenly, so no short last block is needed.
    for (size_t at = 0; at < x.size(); at += 480)
        ducker.processKeyed(x.data() + at, key.data() + at, 1, 480);
    // The input is a constant 0.25, so the gain can be read from a single sample.
    const auto gainAt = [&](double t) { return 20.0 * std::log10(double(x[size_t(t * 48000)]) / 0.25); };
    EXPECT_NEAR(gainAt(0.1), -12.0, 0.05); // the range caps the reduction
    EXPECT_NEAR(gainAt(0.29), -12.0, 0.05); // held
    // 50 ms after the hold ends, many times the 1 ms release.
    EXPECT_NEAR(gainAt(0.35), 0.0, 0.05); // hold over, released
}

} // namespace
} // namespace oryn
