/*
 * Checks the reverb, delay, flanger and phaser kernels against figures derived from their
 * settings, then the rack that chains such effects. Kernel tests feed an impulse, noise or sine
 * through a kernel, often wrapped in StereoKernelProcessor, and measure the output. Rack tests go
 * through the registry from a stored record to a processor, so reading, order, bypass and output
 * level are tested together. Catalogue names link a rack entry to its processor, and a name that
 * is not in the catalogue yields none.
 */
#include "Core/Engine/Audio/AudioEffectRegistry.h"
#include "Core/Engine/Audio/Effects/EffectsRackProcessor.h"
#include "Core/Engine/Audio/Effects/ReverbProcessor.h"
#include "Core/Engine/Audio/Effects/StereoKernelProcessor.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Dsp/AllpassPhaser.h"
#include "Platform/Dsp/ModulatedDelay.h"
#include "Platform/Dsp/ReverbNetwork.h"
#include "Platform/Dsp/TapDelay.h"

#include "Core/Engine/Audio/Effects/EffectsTestAudio.h"
#include "Core/Engine/Audio/Repair/RepairTestAudio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace oryn {
namespace {

// RT60 from an impulse response: Schroeder's backward integral, the line through
// its -5 and -25 dB points, extended to -60 dB.
double decayTime(const std::vector<float>& response, int channel)
{
    const size_t n = response.size() / 2;
    // The extra last element stays 0, so the backward sum can read energy[i + 1] at the final
    // frame. Each entry ends up holding the energy from its frame to the end.
    std::vector<double> energy(n + 1, 0.0);
    // The index is tested before it is lowered, so the body sees n - 1 down to 0 and the unsigned
    // value never wraps inside it.
    for (size_t i = n; i-- > 0;)
        energy[i] = energy[i + 1] + double(response[2 * i + size_t(channel)]) * response[2 * i + size_t(channel)];
    const auto when = [&](double dB) {
        for (size_t i = 0; i < n; ++i)
            if (10 * std::log10(energy[i] / energy[0]) <= dB)
                return double(i) / 48000.0;
        // A response that never falls this far gives infinity, which fails the caller's comparison
        // instead of passing as a short decay.
        return std::numeric_limits<double>::infinity();
    };
    // From -5 to -25 dB is 20 dB, a third of the 60 wanted. Crossings at 0.1 s and 0.5 s give 3 *
    // 0.4 = 1.2 s.
    return 3.0 * (when(-25.0) - when(-5.0));
}

TEST(EffectsRack, ReverbDecayReadFromTheImpulseResponseIsTheSetDecay)
{
    for (const double t60 : {0.4, 1.0, 2.5, ReverbNetwork::decayForSize(0.5)}) {
        ReverbNetwork reverb;
        ReverbNetwork::Tuning t;
        t.decaySeconds = t60;
        // Without damping the highs fade as fast as the lows, so one broadband decay time
        // describes the whole tail.
        t.damping = 0.0;
        reverb.prepare(48000, t);
        // The buffer outlasts the decay, as a tail cut off early would bend the backward integral:
        // for 0.4 s it holds 1.1 s, or 52800 frames.
        std::vector<float> x(size_t(48000 * (t60 * 1.5 + 0.5)) * 2, 0.0f);
        x[0] = x[1] = 1.0f;
        reverb.process(x.data(), x.data(), int(x.size() / 2));
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_NEAR(decayTime(x, ch), t60, 0.15 * t60) << t60 << " s, channel " << ch;
    }
    EXPECT_NEAR(ReverbNetwork::decayForSize(0.0), 0.3, 1e-9);
    EXPECT_NEAR(ReverbNetwork::decayForSize(1.0), 8.0, 1e-9);
    // A size that is not a number is treated as the middle setting.
    EXPECT_NEAR(ReverbNetwork::decayForSize(std::nan("")), ReverbNetwork::decayForSize(0.5), 1e-9);
}

TEST(EffectsRack, DampingShortensTheHighsAndTheTwoSidesDiffer)
{
    ReverbNetwork reverb;
    ReverbNetwork::Tuning t;
    t.decaySeconds = 2.0;
    t.damping = 1.0;
    reverb.prepare(48000, t);
    std::vector<float> x(size_t(48000 * 3) * 2, 0.0f);
    x[0] = x[1] = 1.0f;
    reverb.process(x.data(), x.data(), int(x.size() / 2));
    // Late in the tail the damped highs have gone before the lows.
    const double lowLate = test::bandDB(x, 2, 0, 48000, 50, 500, 1.0, 1.5);
    const double highLate = test::bandDB(x, 2, 0, 48000, 5000, 12000, 1.0, 1.5);
    EXPECT_GT(lowLate - highLate, 20.0);
    // Both sides received the same impulse, so whatever difference is found here was made by the
    // reverb itself.
    double diff = 0;
    for (size_t i = 0; i < 48000; ++i)
        diff = std::max(diff, double(std::fabs(x[2 * i] - x[2 * i + 1])));
    EXPECT_GT(diff, 1e-3) << "left and right are decorrelated";
}

TEST(EffectsRack, DelayTapsLandExactlyOnTheirSample)
{
    TapDelay::Tuning t;
    t.tapCount = 2;
    // A tap is left delay, right delay and gain. At 48 samples per millisecond, 125 ms is 6000
    // frames and 250 ms is 12000, while both sides of the next tap land at 18000.
    t.taps[0] = {125.0, 250.0, 0.5};
    t.taps[1] = {375.0, 375.0, 0.25};
    t.dry = 1.0;
    StereoKernelProcessor<TapDelay> delay(t);
    std::vector<float> x(48000 * 2, 0.0f);
    x[200] = x[201] = 1.0f; // frame 100
    // Blocks of 333 frames divide neither the delays nor the buffer, so echoes cross block edges
    // and the last block is shorter.
    test::runStereo(delay, x, 333);
    std::vector<std::pair<size_t, float>> expected{{100 * 2, 1.0f},
                                                   {100 * 2 + 1, 1.0f},
                                                   {(100 + 6000) * 2, 0.5f},
                                                   {(100 + 12000) * 2 + 1, 0.5f},
                                                   {(100 + 18000) * 2, 0.25f},
                                                   {(100 + 18000) * 2 + 1, 0.25f}};
    for (size_t i = 0; i < x.size(); ++i) {
        float want = 0.0f;
        for (const auto& [at, v] : expected)
            if (at == i)
                want = v;
        // Exact comparison works since the gains 0.5 and 0.25 are exact in binary and the delays
        // are whole samples. Samples without an entry in the list must be exactly zero.
        ASSERT_EQ(x[i], want) << "sample " << i / 2 << " channel " << i % 2;
    }

    // A ping-pong stereo delay repeats each echo on the other side, one delay later.
    TapDelay::Tuning p;
    p.tapCount = 1;
    p.taps[0] = {100.0, 100.0, 1.0};
    p.feedback = 0.5;
    p.crossFeedback = true;
    p.dry = 0.0;
    StereoKernelProcessor<TapDelay> pingPong(p);
    std::vector<float> y(48000 * 2, 0.0f);
    y[0] = 1.0f; // left only
    test::runStereo(pingPong, y);
    // With no dry sound the first output comes after 100 ms, or 4800 frames, on the left at full
    // level. Each pass through the feedback halves it and changes sides: 0.5 on the right at 9600,
    // then 0.25 on the left at 14400.
    EXPECT_EQ(y[4800 * 2], 1.0f);
    EXPECT_EQ(y[4800 * 2 + 1], 0.0f);
    EXPECT_EQ(y[9600 * 2 + 1], 0.5f);
    EXPECT_EQ(y[9600 * 2], 0.0f);
    EXPECT_EQ(y[14400 * 2], 0.25f);
}

TEST(EffectsRack, MultiTapDelayEqualsFfmpegsAecho)
{
    auto dir = test::makeTempDir();
    const QString source =
        test::lavfiWavIn(dir->path(), QStringLiteral("noise.wav"), QStringLiteral("echonoise"),
                         QStringLiteral("anoisesrc=d=1:c=pink:r=48000:a=0.3:seed=3,pan=stereo|c0=c0|c1=0.5*c0"));
    ASSERT_FALSE(source.isEmpty());
    const test::ReadBack input = test::readBack(source);
    // runStereo takes the samples as interleaved pairs, so a file with another channel count would
    // be misread.
    ASSERT_EQ(input.channels, 2);
    const std::vector<float> expected = test::ffmpegFiltered(
        source, QStringLiteral("aecho=in_gain=1:out_gain=1:delays=125|250|40:decays=0.5|0.35|0.2"));
    // ffmpeg goes on for the longest delay after the input ends.
    ASSERT_GE(expected.size(), input.samples.size());
    // Dry level and feedback keep their defaults. The outputs can match only if those pass the
    // input at full level and add no repeats, as ffmpeg's in_gain of 1 and single echoes do.
    TapDelay::Tuning t;
    t.tapCount = 3;
    t.taps[0] = {125, 125, 0.5};
    t.taps[1] = {250, 250, 0.35};
    t.taps[2] = {40, 40, 0.2};
    StereoKernelProcessor<TapDelay> delay(t);
    std::vector<float> ours = input.samples;
    test::runStereo(delay, ours);
    double worst = 0;
    for (size_t i = 0; i < ours.size(); ++i)
        worst = std::max(worst, double(std::fabs(ours[i] - expected[i])));
    EXPECT_LT(worst, 1e-5);
}

TEST(EffectsRack, FlangerAndPhaserNotchesLieWhereTheirDelayAndStagesPutThem)
{
    // Held still, an equal mix with a 2 ms delay cancels at 250 Hz and doubles at 500 Hz.
    const auto flanger = [] {
        ModulatedDelay::Tuning t;
        t.baseMs = 2.0;
        t.depthMs = 0.0;
        t.rateHz = 0.0;
        t.dry = 0.5;
        t.wet = 0.5;
        return std::make_unique<StereoKernelProcessor<ModulatedDelay>>(t);
    };
    // At 250 Hz half a period is 2 ms, so the delayed copy arrives inverted and cancels the dry
    // half. At 500 Hz it is one full period late and the halves add up to 0 dB.
    EXPECT_LT(test::gainAt(flanger, 250.0), -50.0);
    EXPECT_NEAR(test::gainAt(flanger, 500.0), 0.0, 0.05);
    // A fractional delay (2.01 ms) moves the notch to 1 / (2 × 2.01 ms).
    const auto fractional = [] {
        ModulatedDelay::Tuning t;
        // 2.01 ms is 96.48 samples, so the delay has to read between two samples. The notch moves
        // to about 248.8 Hz, and the limit is looser than for the whole-sample delay.
        t.baseMs = 2.01;
        t.depthMs = 0.0;
        t.rateHz = 0.0;
        t.dry = 0.5;
        t.wet = 0.5;
        return std::make_unique<StereoKernelProcessor<ModulatedDelay>>(t);
    };
    EXPECT_LT(test::gainAt(fractional, 1000.0 / (2 * 2.01)), -30.0);

    // Four stages at break frequency fb cancel where each turns 45° and 135°.
    const auto phaser = [] {
        AllpassPhaser::Tuning t;
        t.rateHz = 0.0;
        t.stereoPhase = 0.0;
        return std::make_unique<StereoKernelProcessor<AllpassPhaser>>(t);
    };
    // With the sweep halted the break frequency rests at the geometric middle of 300 and 3000 Hz,
    // about 949 Hz.
    const double fb = std::sqrt(300.0 * 3000.0);
    // A digital allpass bends the frequency scale by a tangent. The break frequency is mapped
    // through it here, and the arctangent below maps the notch back to hertz.
    const double tb = std::tan(std::numbers::pi * fb / 48000);
    // These are half the turn of one stage: 22.5° stands for 45° and 67.5° for 135°. Four stages
    // then turn 180° or 540°, both of which oppose the dry sound, with notches at about 393 Hz and
    // 2276 Hz.
    for (const double turn : {std::numbers::pi / 8, 3 * std::numbers::pi / 8}) {
        const double notch = std::atan(tb * std::tan(turn)) * 48000 / std::numbers::pi;
        EXPECT_LT(test::gainAt(phaser, notch), -40.0) << notch << " Hz";
    }
    EXPECT_NEAR(test::gainAt(phaser, 20.0), 0.0, 0.1) << "far from the notches the sum is whole";
}

Effect rackEffect(const EffectsRackSettings& rack)
{
    return test::storedEffect(EffectsRackProcessor::kEffectType, rack);
}

// Works on a copy, so the catalogue stays as it was. The id is built from the name to make the
// JSON expected further down predictable. A misspelt name does not fail here but returns a default
// entry.
AudioEffect entry(const char* name, bool on = true)
{
    for (AudioEffect e : AudioEffect::catalogue())
        if (e.name == QLatin1String(name)) {
            e.id = QStringLiteral("E-") + e.name;
            e.enabled = on;
            return e;
        }
    return {};
}

TEST(EffectsRack, TheRackPlaysItsSwitchedOnEntriesInOrderAtItsOutputLevel)
{
    const AudioEffectRegistry& registry = AudioEffectRegistry::shared();
    // Sends an impulse of 0.5 through the stored form of the rack, so each echo shows up as a
    // single sample in the returned second of sound.
    const auto render = [&](const EffectsRackSettings& rack) {
        auto made = registry.make(rackEffect(rack));
        EXPECT_TRUE(made.processed);
        std::vector<float> x(48000 * 2, 0.0f);
        x[0] = x[1] = 0.5f;
        test::runStereo(*made.processor, x);
        return x;
    };
    EffectsRackSettings rack;
    rack.effects = {entry("Gain"), entry("Stereo Delay", false)};
    rack.outputLevel = 6.0;
    std::vector<float> out = render(rack);
    // An output level of 6 dB is a factor of 10^(6/20) = 10^0.3, about 1.995, so 0.5 becomes about
    // 0.998. The Gain entry at its preset adds nothing.
    EXPECT_NEAR(out[0], 0.5 * std::pow(10.0, 0.3), 1e-6);
    EXPECT_EQ(out[12000 * 2], 0.0f) << "a switched-off delay is not heard";

    rack.effects[1].enabled = true;
    out = render(rack);
    EXPECT_NEAR(out[12000 * 2], 0.5 * 0.4 * std::pow(10.0, 0.3), 1e-6) << "the left echo after 250 ms";
    EXPECT_NEAR(out[18000 * 2 + 1], 0.5 * 0.4 * std::pow(10.0, 0.3), 1e-6) << "the right echo after 375 ms";

    // Bypass skips the output level along with the effects, hence exactly 0.5 below.
    rack.masterBypass = true;
    out = render(rack);
    EXPECT_EQ(out[0], 0.5f);
    EXPECT_EQ(out[12000 * 2], 0.0f);

    EffectsRackSettings crowded;
    // A stored rack can list far more entries than should run, so the number of stages built is
    // capped however long the list is.
    for (int i = 0; i < 5000; ++i)
        crowded.effects.append(entry("Reverb"));
    EXPECT_EQ(EffectsRackProcessor(crowded).soundingCount(), EffectsRackProcessor::kMaxStages);

    Effect broken = rackEffect(rack);
    broken.parameters.insert(QStringLiteral("settingsJSON"), CodableValue(QStringLiteral("{\"effects\":[]}")));
    EXPECT_FALSE(registry.make(broken).processed) << "a record that does not read is not guessed";
}

TEST(EffectsRack, TheStoredRackReadsOnlyItsExactForm)
{
    EffectsRackSettings rack;
    rack.effects = {entry("Chorus"), entry("Phaser", false)};
    rack.outputLevel = -3.5;
    // The id, the preset name and the order of the entries belong to the stored form. The
    // comparison is with the exact text, so a reordered key fails as well.
    const Json j = toJson(rack);
    EXPECT_EQ(j.dump(),
              "{\"effects\":[{\"id\":\"E-Chorus\",\"name\":\"Chorus\",\"category\":\"Modulation\","
              "\"enabled\":true,\"presetName\":\"Default\"},{\"id\":\"E-Phaser\",\"name\":\"Phaser\","
              "\"category\":\"Modulation\",\"enabled\":false,\"presetName\":\"Default\"}],"
              "\"outputLevel\":-3.5,\"masterBypass\":false}");
    EffectsRackSettings back;
    ASSERT_TRUE(fromJson(j, back));
    EXPECT_EQ(back, rack);
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
    };
    // The cases aim at both levels, the rack's own keys and those of a single entry: one bad entry
    // makes the whole rack unreadable.
    const Case cases[] = {
        {"missing bypass", [](Json& x) { x.erase("masterBypass"); }},
        {"level as text", [](Json& x) { x["outputLevel"] = "0"; }},
        {"effects not a list", [](Json& x) { x["effects"] = Json::object(); }},
        {"unknown category", [](Json& x) { x["effects"][0]["category"] = "Loud"; }},
        {"category in another case", [](Json& x) { x["effects"][0]["category"] = "modulation"; }},
        {"entry without a name", [](Json& x) { x["effects"][1].erase("name"); }},
        {"enabled as number", [](Json& x) { x["effects"][0]["enabled"] = 1; }},
    };
    for (const Case& c : cases) {
        Json broken = j;
        c.change(broken);
        EffectsRackSettings out;
        EXPECT_FALSE(fromJson(broken, out)) << c.what;
    }
}

TEST(EffectsRack, EveryCatalogueEffectHasAProcessorThatKeepsTheSoundFinite)
{
    ASSERT_EQ(AudioEffect::catalogue().size(), 15);
    for (const AudioEffect& e : AudioEffect::catalogue()) {
        auto processor = EffectsRackProcessor::processorFor(e.name);
        // Stops the test at a missing processor, which is dereferenced just below.
        ASSERT_NE(processor, nullptr) << e.name.toStdString();
        std::vector<float> x = test::stereoNoise(0.9, 24000);
        test::runStereo(*processor, x);
        for (float v : x)
            ASSERT_TRUE(std::isfinite(v)) << e.name.toStdString();
    }
    EXPECT_EQ(EffectsRackProcessor::processorFor(QStringLiteral("Kazoo")), nullptr);
}

TEST(EffectsRack, TheChainsReverbIsHeardAndDamagedNumbersTakeTheDefaults)
{
    Effect e;
    e.type = EffectTypeName::audioReverb;
    // This effect keeps its numbers as separate parameters, not in a settings record. One of them
    // is damaged and the other good, to show that they are judged one by one.
    e.parameters.insert(QStringLiteral("size"), CodableValue(std::nan("")));
    e.parameters.insert(QStringLiteral("dryWet"), CodableValue(0.5));
    auto made = AudioEffectRegistry::shared().make(e);
    ASSERT_TRUE(made.processed);
    const auto* reverb = dynamic_cast<ReverbProcessor*>(made.processor.get());
    ASSERT_NE(reverb, nullptr);
    // The size falls back to the effect's own default of 0.4. decayForSize would have taken NaN as
    // 0.5, so the value must have been replaced before it got there.
    EXPECT_NEAR(reverb->tuning().decaySeconds, ReverbNetwork::decayForSize(0.4), 1e-9);
    EXPECT_DOUBLE_EQ(reverb->mix(), 0.5);
    std::vector<float> x(48000 * 2, 0.0f);
    x[0] = x[1] = 1.0f;
    test::runStereo(*made.processor, x);
    // At frame 0 the tail has not begun, so the sample is the dry share alone: 1.0 * (1 - 0.5).
    EXPECT_NEAR(x[0], 0.5f, 1e-6) << "half the dry sound";
    EXPECT_GT(test::channelDB(x, 0, 4800, 24000), -60.0) << "and a tail";
}

} // namespace
} // namespace oryn
