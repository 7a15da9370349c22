/*
 * Checks the creative effects in two ways. Most tests store a settings record as an effect on one
 * clip, render a timeline holding just that clip and compare the mix with ffmpeg, with a
 * separately run reverb or with worked arithmetic. Others run a processor directly over a buffer,
 * which suits effects that need no clip window. Sound is interleaved stereo at 48 kHz, so channel
 * 0 of sample frame t sits at index 2 * t. The last tests cover damaged numbers, refused entries
 * and the exact JSON form.
 */
#include "Core/Engine/Audio/AudioEffectRegistry.h"
#include "Core/Engine/Audio/Effects/AudioCreativeEffectSettings.h"
#include "Core/Engine/Audio/Effects/CreativeAudioProcessor.h"
#include "Core/Engine/Audio/MixTestTimeline.h"
#include "Platform/Dsp/ReverbNetwork.h"

#include "Core/Engine/Audio/Effects/EffectsTestAudio.h"
#include "Core/Engine/Audio/Repair/RepairTestAudio.h"
#include "support/StoredEffectType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

using test::kSamplesPerFrame;

// The defaults can carry a weaker intensity, such as 0.7 for Bit Crush, so it is overwritten here.
// At 1.0 the tests compare against the effect alone, with no share of the untouched sound.
AudioCreativeEffectSettings entry(AudioCreativeEffect effect, double intensity = 1.0)
{
    AudioCreativeEffectSettings s = AudioCreativeEffectSettings::make(effect);
    s.intensity = intensity;
    return s;
}

// The effect is named twice, in the type string after the prefix and in the record's effectType.
// Both come from the same value here because the registry refuses an entry where they disagree.
Effect creativeEffect(const AudioCreativeEffectSettings& s)
{
    return test::storedEffect(
        test::storedEffectType(QLatin1String(CreativeAudioProcessor::kTypePrefix) + rawValue(s.effectType)), s);
}

/// The mix of one clip of `sound` (frames at 48 kHz) with the creative entry on it.
std::vector<float> mixedWith(const QList<float>& sound, const AudioCreativeEffectSettings& s,
                             std::optional<double> bpm = std::nullopt, qint64 from = 0)
{
    test::MemorySounds sounds;
    sounds.sounds.insert(QStringLiteral("s"), sound);
    // These are timeline frames, not sample frames. At 30 frames a second one spans 1600 samples,
    // so 96000 floats are 48000 sample frames and give 30. The division drops a partial last
    // frame, so use lengths that are whole multiples or the render comes back shorter than the
    // sound.
    const qint64 frames = sound.size() / 2 / kSamplesPerFrame;
    Clip clip = test::soundClip("c", NLEClipType::audio, 0, frames, "s");
    clip.editDetails().effects.append(creativeEffect(s));
    Timeline t;
    t.id = QStringLiteral("t");
    t.frameRate = 30;
    t.bpm = bpm;
    t.primaryStoryline.append(clip);
    auto mix = test::makeMix(t, sounds);
    // An effect the mix could not process counts as a failure too, and the result is then empty.
    // Callers have to check the size before they index into it.
    if (!mix || !mix->report().notProcessedEffects.isEmpty())
        return {};
    return test::toVector(test::renderMix(*mix, from, frames * kSamplesPerFrame - from));
}

QList<float> toList(const std::vector<float>& v)
{
    return QList<float>(v.begin(), v.end());
}

// Frequency of channel 0 over [from, to) frames from its rising zero crossings.
double frequencyOf(const std::vector<float>& x, qint64 from, qint64 to)
{
    // A negative value means no crossing has been found yet; real positions are zero or more.
    double first = -1, last = -1;
    int count = 0;
    for (qint64 i = from + 1; i < to; ++i) {
        const float a = x[size_t(2 * (i - 1))], b = x[size_t(2 * i)];
        if (a < 0 && b >= 0) {
            // The line between the two samples gives the crossing a fractional position. With a =
            // -0.1 at sample 10 and b = 0.3 at 11 it lies at 10 + 0.1 / 0.4 = 10.25.
            const double at = double(i - 1) + double(-a) / double(b - a);
            if (first < 0)
                first = at;
            last = at;
            ++count;
        }
    }
    // A count of n crossings encloses n - 1 periods: 5 crossings spread over 480 samples give 4 *
    // 48000 / 480 = 400 Hz. With fewer than two there is no period to measure and the answer is 0.
    return count > 1 ? (count - 1) * 48000.0 / (last - first) : 0.0;
}

TEST(CreativeAudio, ReverseEqualsFfmpegsAreverseFromAnyPlaceInTheClip)
{
    auto dir = test::makeTempDir();
    // The right channel is the left at -0.5, so a reversal that ran over single floats instead of
    // stereo frames would swap the sides and miss the expected samples.
    const QString source =
        test::lavfiWavIn(dir->path(), QStringLiteral("noise.wav"), QStringLiteral("revnoise"),
                         QStringLiteral("anoisesrc=d=1:c=pink:r=48000:a=0.3:seed=11,pan=stereo|c0=c0|c1=-0.5*c0"));
    ASSERT_FALSE(source.isEmpty());
    const test::ReadBack input = test::readBack(source);
    ASSERT_EQ(input.frames(), 48000);
    const std::vector<float> expected = test::ffmpegFiltered(source, QStringLiteral("areverse"));
    ASSERT_EQ(expected.size(), input.samples.size());
    const std::vector<float> ours = mixedWith(toList(input.samples), entry(AudioCreativeEffect::reverse));
    ASSERT_EQ(ours.size(), expected.size());
    double worst = 0;
    for (size_t i = 0; i < ours.size(); ++i)
        worst = std::max(worst, double(std::fabs(ours[i] - expected[i])));
    EXPECT_LT(worst, 1e-6);
    // Started in the middle it plays the same.
    const std::vector<float> late = mixedWith(toList(input.samples), entry(AudioCreativeEffect::reverse), {}, 30001);
    // 30001 is no multiple of 1600, so this render begins inside a timeline frame. It leaves 48000
    // - 30001 = 17999 sample frames, or 35998 floats.
    ASSERT_EQ(late.size(), expected.size() - 30001 * 2);
    EXPECT_NEAR(late[0], expected[30001 * 2], 1e-6);
    EXPECT_NEAR(late.back(), expected.back(), 1e-6);

    // Half intensity is half of each.
    const std::vector<float> half = mixedWith(toList(input.samples), entry(AudioCreativeEffect::reverse, 0.5));
    // Index 2000 is the left sample of frame 1000, whose reversed partner is frame 48000 - 1 -
    // 1000 = 46999.
    EXPECT_NEAR(half[2000], 0.5 * (input.samples[2000] + expected[2000]), 1e-6);
}

TEST(CreativeAudio, StutterReplaysTheBeatsFirstSliceAndSilencesTheGap)
{
    // A ramp, so every frame says where it came from.
    QList<float> ramp(48000 * 2 * 2);
    // Neighbouring frames differ by 1 / 96000, about 1e-5. The 1e-6 tolerance below therefore
    // catches a slice that is off by a single frame.
    for (qsizetype i = 0; i < ramp.size() / 2; ++i)
        ramp[2 * i] = ramp[2 * i + 1] = float(i) / 96000.0f;
    struct Case {
        std::optional<double> bpm;
        qint64 slice; // frames
    };
    // A slice is an eighth of a beat. At 120 bpm a beat is 24000 frames and a slice 3000; a
    // timeline without a tempo is expected to act as 60 bpm, with 48000 and 6000.
    for (const Case c : {Case{120.0, 3000}, Case{std::nullopt, 6000}}) {
        const std::vector<float> out = mixedWith(ramp, entry(AudioCreativeEffect::stutter), c.bpm);
        ASSERT_FALSE(out.empty());
        const qint64 beat = c.slice * 8;
        // The first 70 % of each slice sounds and the rest is the gap: 2100 of 3000 frames, or
        // 4200 of 6000.
        const qint64 played = qint64(std::llround(c.slice * 0.7));
        for (const qint64 t : {beat + 2 * c.slice + 500, 3 * c.slice + 200, beat + 7 * c.slice + played - 200}) {
            // Rounds t down to the start of its beat. For a slice of 3000, t = 30500 gives group
            // 24000 and offset 30500 % 3000 = 500, so the output there must be ramp frame 24500.
            const qint64 group = (t / beat) * beat;
            EXPECT_NEAR(out[size_t(2 * t)], ramp[2 * (group + t % c.slice)], 1e-6) << t;
        }
        EXPECT_EQ(out[size_t(2 * (beat + c.slice + played + 10))], 0.0f) << "the gap is silent";
        // The last frame before the next slice starts, so the gap is silent up to its end.
        EXPECT_EQ(out[size_t(2 * (beat + 2 * c.slice - 1))], 0.0f);
    }
}

TEST(CreativeAudio, PitchRampMovesFromItsStartToItsEndOverTheClipWithTheLengthKept)
{
    QList<float> sine(48000 * 4 * 2);
    for (qsizetype i = 0; i < sine.size() / 2; ++i)
        sine[2 * i] = sine[2 * i + 1] = float(0.4 * std::sin(2 * std::numbers::pi * 440.0 * double(i) / 48000));
    // The default ramp runs linearly in semitones, so at 1 s of 4 it stands at -6 + 12 / 4 = -3,
    // about 370 Hz, and at 3 s at +3, about 523 Hz. Each window is 0.1 s wide, in which the pitch
    // moves 0.3 semitones; the 2 % tolerance is about 0.34.
    const std::vector<float> out = mixedWith(sine, entry(AudioCreativeEffect::pitchRamp));
    ASSERT_EQ(out.size(), size_t(sine.size()));
    // -6 st at the start, +6 at the end: -3 st at 1 s, +3 st at 3 s.
    EXPECT_NEAR(frequencyOf(out, 48000 - 2400, 48000 + 2400), 440.0 * std::exp2(-3.0 / 12), 440.0 * 0.02);
    EXPECT_NEAR(frequencyOf(out, 3 * 48000 - 2400, 3 * 48000 + 2400), 440.0 * std::exp2(3.0 / 12), 440.0 * 0.02);
    // The sine itself lies near -11 dB. A shifter that used up its source too early would leave
    // these last 0.1 s silent and fall far below -20.
    EXPECT_GT(test::channelDB(out, 0, 4 * 48000 - 4800, 4 * 48000), -20.0) << "sound to the clip's last frames";
}

TEST(CreativeAudio, ReverseReverbSwellsUpToTheSoundAndStopsThere)
{
    QList<float> click(48000 * 4 * 2, 0.0f);
    const qint64 at = 2 * 48000 + 123;
    click[2 * at] = click[2 * at + 1] = 1.0f;
    const std::vector<float> out = mixedWith(click, entry(AudioCreativeEffect::reverseReverb));
    ASSERT_FALSE(out.empty());
    // The swell: the reverb's impulse response played backwards, ending on the click.
    ReverbNetwork reverb;
    // This tuning has to equal what the effect uses by default. If those defaults change, the
    // numbers here must change with them or the comparison below fails.
    ReverbNetwork::Tuning t;
    t.decaySeconds = 1.5;
    t.damping = 0.4;
    reverb.prepare(48000, t);
    // One second of response is enough, as the furthest sample compared is 30000 frames from the
    // click.
    std::vector<float> response(size_t(48000) * 2, 0.0f);
    response[0] = response[1] = 1.0f;
    reverb.process(response.data(), response.data(), 48000);
    for (const qint64 k : {0LL, 1500LL, 9000LL, 30000LL})
        EXPECT_NEAR(out[size_t(2 * (at - k))], response[size_t(2 * k)], 1e-6) << k;
    EXPECT_LT(test::channelDB(out, 0, at - 48000, at - 24000), test::channelDB(out, 0, at - 12000, at)) << "rising";
    // channelDB adds 1e-30 to the mean power, so pure silence reads -300 dB. A limit of -200
    // therefore demands practically zero samples.
    EXPECT_LT(test::channelDB(out, 0, at + 10, at + 48000), -200.0) << "nothing after the sound";
}

TEST(CreativeAudio, TelephoneKeepsTheBandBetweenItsCutsAtMinus3dB)
{
    // gainAt calls this once per measurement, so each sine meets a new processor with no filter
    // state left from the one before.
    const auto telephone = [] {
        return std::make_unique<CreativeAudioProcessor>(entry(AudioCreativeEffect::telephone));
    };
    // The cuts are judged relative to the level at 1 kHz, so a constant gain in the effect does
    // not matter. gainAt's default amplitude of 0.01 stays far below the soft clipping, which
    // would otherwise distort the reading.
    const double centre = test::gainAt(telephone, 1000.0);
    // The -3 dB points within 5 % of 300 Hz and 3,400 Hz.
    EXPECT_LT(test::gainAt(telephone, 300 * 0.95) - centre, -3.0);
    EXPECT_GT(test::gainAt(telephone, 300 * 1.05) - centre, -3.0);
    EXPECT_GT(test::gainAt(telephone, 3400 * 0.95) - centre, -3.0);
    EXPECT_LT(test::gainAt(telephone, 3400 * 1.05) - centre, -3.0);
    // Loud sound is clipped softly: at most 1 / drive.
    auto loud = telephone();
    std::vector<float> x = test::stereoSine(1.0, 1000, 24000);
    test::runStereo(*loud, x);
    // A drive of 1.8 puts the ceiling at about 0.556, well under the input's peak of 1.0. The
    // extra 1e-6 allows for float rounding.
    EXPECT_LE(*std::max_element(x.begin(), x.end()), 1.0f / 1.8f + 1e-6f);

    // The radio's band is narrower than the full range.
    const auto radio = [] { return std::make_unique<CreativeAudioProcessor>(entry(AudioCreativeEffect::radioVoice)); };
    EXPECT_LT(test::gainAt(radio, 100.0, 0.2) - test::gainAt(radio, 1200.0, 0.2), -12.0);
    EXPECT_LT(test::gainAt(radio, 12000.0, 0.2) - test::gainAt(radio, 1200.0, 0.2), -12.0);
}

TEST(CreativeAudio, CharacterEffectsKeepTheirBandsAndCutTheRest)
{
    struct Case {
        AudioCreativeEffect effect;
        double keptHz, cutHz, atLeastDB;
    };
    // Megaphone appears twice because its band is checked on both sides, at 100 Hz below and 12
    // kHz above. The last number is the least difference in dB between the kept and the cut tone.
    const Case cases[] = {
        {AudioCreativeEffect::underwater, 200, 4000, 20},
        {AudioCreativeEffect::megaphone, 1800, 100, 12},
        {AudioCreativeEffect::megaphone, 1800, 12000, 12},
        {AudioCreativeEffect::telephone, 1000, 8000, 12},
    };
    for (const Case& c : cases) {
        const auto make = [&] { return std::make_unique<CreativeAudioProcessor>(entry(c.effect)); };
        EXPECT_GT(test::gainAt(make, c.keptHz, 0.05) - test::gainAt(make, c.cutHz, 0.05), c.atLeastDB)
            << rawValue(c.effect).toStdString() << " " << c.cutHz;
    }
}

TEST(CreativeAudio, VinylScratchWobblesTheSpeedAroundTheClipsOwn)
{
    QList<float> sine(48000 * 3 * 2);
    for (qsizetype i = 0; i < sine.size() / 2; ++i)
        sine[2 * i] = sine[2 * i + 1] = float(0.4 * std::sin(2 * std::numbers::pi * 1000.0 * double(i) / 48000));
    const std::vector<float> out = mixedWith(sine, entry(AudioCreativeEffect::vinylScratch));
    ASSERT_EQ(out.size(), size_t(sine.size()));
    // The level stays the clip's; within a turn of the 3 Hz wobble the speed runs
    // well above and below the clip's own.
    EXPECT_NEAR(test::channelDB(out, 0, 48000, 96000), test::channelDB(test::toVector(sine), 0, 48000, 96000), 1.0);
    // These starting values fail both checks at the end if no window yields a frequency.
    double lowest = 1e9, highest = 0;
    // One turn at 3 Hz lasts 16000 frames, and the loop steps through it in windows of 480. At the
    // clip's own speed such a window holds ten periods of the 1 kHz sine, while a window too slow
    // to show two crossings returns 0 and is skipped.
    for (qint64 at = 48000; at < 48000 + 16000; at += 480) {
        const double f = frequencyOf(out, at, at + 480);
        if (f > 0) {
            lowest = std::min(lowest, f);
            highest = std::max(highest, f);
        }
    }
    EXPECT_GT(highest, 1600.0);
    EXPECT_LT(lowest, 600.0);
}

TEST(CreativeAudio, BitCrushHoldsAndQuantisesTheSamples)
{
    AudioCreativeEffectSettings s = entry(AudioCreativeEffect::bitCrush);
    // Four bits give 8 steps per unit, and a reduction of 0.75 keeps one frame in four. Frame 6
    // thus repeats frame 4, and a sample of 0.3 becomes round(2.4) / 8 = 0.25.
    s.params = {{QStringLiteral("bits"), 4}, {QStringLiteral("sampleRateReduction"), 0.75}};
    CreativeAudioProcessor crush(s);
    std::vector<float> x = test::stereoNoise(0.8, 4800);
    // runStereo overwrites its buffer, so the input is copied first.
    const std::vector<float> in = x;
    test::runStereo(crush, x, 100);
    for (size_t i = 0; i < x.size() / 2; ++i) {
        const size_t held = i / 4 * 4;
        // Exact equality holds because scaling by 8, a power of two, adds no rounding error.
        EXPECT_EQ(x[2 * i], std::round(in[2 * held] * 8.0f) / 8.0f) << i;
    }
}

TEST(CreativeAudio, EveryEffectSoundsAndDamagedParametersNeverMakeNaN)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Walks the enum itself, so an effect added to it is tested without a change here.
    for (const AudioCreativeEffect e : allCases<AudioCreativeEffect>()) {
        // Numbers no control writes, stored and read back, and not-a-number ones.
        for (const double damaged : {nan, 1e300, -1e300}) {
            AudioCreativeEffectSettings s = entry(e);
            s.rate = damaged;
            s.intensity = damaged;
            for (auto it = s.params.begin(); it != s.params.end(); ++it)
                *it = damaged;
            std::unique_ptr<AudioProcessor> processor;
            // JSON has no form for NaN, so that case cannot go through a stored record and is
            // handed straight to the processor. The huge values are finite doubles, though far
            // beyond the range of a float, and take the stored path.
            if (std::isfinite(damaged)) {
                auto made = AudioEffectRegistry::shared().make(creativeEffect(s));
                ASSERT_TRUE(made.processed) << rawValue(e).toStdString();
                processor = std::move(made.processor);
            } else {
                processor = std::make_unique<CreativeAudioProcessor>(s);
            }
            // Offline, without the clip's window, every effect still gives finite sound.
            std::vector<float> x = test::stereoNoise(0.5, 24000);
            test::runStereo(*processor, x);
            for (float v : x)
                ASSERT_TRUE(std::isfinite(v)) << rawValue(e).toStdString() << " " << damaged;
        }
        // In the mix the sound changes.
        QList<float> noise = toList(test::stereoNoise(0.3, 48000 * 2, 5));
        const std::vector<float> heard = mixedWith(noise, entry(e));
        ASSERT_EQ(heard.size(), size_t(noise.size())) << rawValue(e).toStdString();
        double diff = 0;
        for (size_t i = 0; i < heard.size(); ++i) {
            ASSERT_TRUE(std::isfinite(heard[i])) << rawValue(e).toStdString();
            diff = std::max(diff, double(std::fabs(heard[i] - noise[qsizetype(i)])));
        }
        // Guards against an effect that is accepted but passes the sound through unchanged.
        EXPECT_GT(diff, 0.01) << rawValue(e).toStdString();
    }
}

TEST(CreativeAudio, EntriesThatDoNotReadOrAreOffAreNotHeard)
{
    const AudioEffectRegistry& registry = AudioEffectRegistry::shared();
    AudioCreativeEffectSettings off = entry(AudioCreativeEffect::telephone);
    off.enabled = false;
    EXPECT_FALSE(registry.make(creativeEffect(off)).processed);
    Effect other = creativeEffect(entry(AudioCreativeEffect::telephone));
    // The type now says Megaphone while the record inside still says Telephone.
    other.type = test::storedEffectType(QStringLiteral("audio_creative_Megaphone"));
    EXPECT_FALSE(registry.make(other).processed) << "the record names another effect";
    Effect broken = creativeEffect(entry(AudioCreativeEffect::telephone));
    // Replaces the record with JSON that parses but lacks the other keys. The entry is refused; it
    // does not fall back to defaults as an entry without a record does.
    broken.parameters.insert(QStringLiteral("settingsJSON"), CodableValue(QStringLiteral("{\"id\":\"x\"}")));
    EXPECT_FALSE(registry.make(broken).processed);
    Effect plain;
    plain.type = test::storedEffectType(QStringLiteral("audio_creative_Bit Crush"));
    plain.parameters.insert(QStringLiteral("intensity"), CodableValue(0.25));
    auto made = registry.make(plain);
    ASSERT_TRUE(made.processed) << "without a record: the defaults at the stored intensity";
    // The cast is to a reference, so a processor of another class throws and fails the test.
    EXPECT_DOUBLE_EQ(dynamic_cast<CreativeAudioProcessor&>(*made.processor).settings().intensity, 0.25);
}

TEST(CreativeAudio, TheEntryRecordReadsOnlyItsExactForm)
{
    const AudioCreativeEffectSettings s = AudioCreativeEffectSettings::make(AudioCreativeEffect::bitCrush);
    EXPECT_EQ(s.id.size(), 36);
    EXPECT_EQ(s.id, s.id.toUpper());
    const Json j = toJson(s);
    // Comparing the dumped text pins the key order and the number format as well, such as 1.0 and
    // not 1.
    EXPECT_EQ(j.dump(),
              "{\"id\":\"" + s.id.toStdString()
                  + "\",\"effectType\":\"Bit Crush\",\"intensity\":0.7,\"rate\":1.0,\"enabled\":true,"
                    "\"params\":{\"bits\":8.0,\"sampleRateReduction\":0.5}}");
    AudioCreativeEffectSettings back;
    ASSERT_TRUE(fromJson(j, back));
    EXPECT_EQ(back, s);
    EXPECT_TRUE(toJson(AudioCreativeEffectSettings::make(AudioCreativeEffect::reverse))["params"].empty());
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
    };
    // Each case spoils one thing in a fresh copy of a record that was just read successfully, so a
    // refusal can be due to that change alone.
    const Case cases[] = {
        {"missing key", [](Json& x) { x.erase("rate"); }},
        {"effect in another case", [](Json& x) { x["effectType"] = "bit crush"; }},
        {"unknown effect", [](Json& x) { x["effectType"] = "Kazoo"; }},
        {"intensity as text", [](Json& x) { x["intensity"] = "0.7"; }},
        {"enabled as number", [](Json& x) { x["enabled"] = 1; }},
        {"a param as text", [](Json& x) { x["params"]["bits"] = "8"; }},
    };
    for (const Case& c : cases) {
        Json broken = j;
        c.change(broken);
        AudioCreativeEffectSettings out;
        EXPECT_FALSE(fromJson(broken, out)) << c.what;
    }
}

} // namespace
} // namespace oryn
