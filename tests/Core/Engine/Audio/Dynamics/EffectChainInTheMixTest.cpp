// A clip's effect chain heard through the timeline mix, on sound ffmpeg makes:
// each entry does what its settings say, and an entry switched off is not heard.

#include "Core/Engine/Audio/AudioEffectChainCodec.h"
#include "Core/Engine/Audio/AudioMixdown.h"
#include "Core/Engine/Audio/MixTestTimeline.h"
#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Models/Audio/AudioEffectNode.h"
#include "Core/Models/Timeline/Timeline.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <numbers>

namespace oryn {
namespace {

using test::MediaFixtures;

MediaFixtures& fixtures()
{
    // Built on first use and then shared by the tests below, so they all work from one cache
    // directory.
    static MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

/// Three seconds of 48 kHz float stereo made by ffmpeg from one expression of t
/// for both channels.
QString sound(const char* tag, const char* expression)
{
    const QString e = QString::fromLatin1(expression);
    // The bar separates the channel expressions, and repeating the expression makes left and right
    // equal. That is why the measurements below can read the left channel alone.
    return fixtures().expressionWav(QStringLiteral("chain_%1").arg(QString::fromLatin1(tag)), e + QLatin1Char('|') + e,
                                    3);
}

AudioEffectNode entry(AudioEffectType type, std::initializer_list<std::pair<const char*, double>> values,
                      bool enabled = true)
{
    // Starting from the type's default node means a test lists only the parameters it cares about;
    // a listed key replaces the default value.
    AudioEffectNode node = AudioEffectNode::defaultNode(type);
    node.enabled = enabled;
    for (const auto& [key, value] : values)
        node.parameters.insert(QString::fromLatin1(key), value);
    return node;
}

Timeline oneClip(const QList<AudioEffectNode>& nodes)
{
    // 90 frames at 30 frames per second are 3 seconds, the length of the generated sound. The
    // source name "s" has to match the key that heard() and the mixdown test put in assetPaths.
    Clip c = test::soundClip(QStringLiteral("c"), NLEClipType::audio, 0, 90, QStringLiteral("s"));
    AudioEffectChain chain;
    chain.nodes = nodes;
    c.editDetails().effects = AudioEffectChainCodec::withChain({}, chain);
    Timeline t;
    t.id = QStringLiteral("T");
    t.frameRate = 30;
    t.durationFrames = 90;
    t.primaryStoryline = {c};
    return t;
}

// What one render gave: the sound, and the effects the mix reported as not processed, which the
// tests expect to be none.
struct Heard {
    QList<float> samples; ///< interleaved stereo from the clip's start
    QStringList notProcessed;
};

Heard heard(const QString& path, const QList<AudioEffectNode>& nodes,
            TimelineAudioMixSettings::Purpose purpose = TimelineAudioMixSettings::Purpose::render)
{
    // The input holds a pointer to this local timeline, so it has to stay alive until the render
    // below is done.
    const Timeline timeline = oneClip(nodes);
    TimelineAudioMix::Input input;
    input.timeline = &timeline;
    input.assetPaths.insert(QStringLiteral("s"), path);
    input.settings.purpose = purpose;
    auto mix = TimelineAudioMix::make(std::move(input));
    // A function that returns a value can't use ASSERT, so the failure is recorded here and an
    // empty result is returned.
    EXPECT_TRUE(mix.has_value());
    if (!mix)
        return {};
    (*mix)->prepare(4096);
    // Braced initialisers are evaluated left to right, so the report is read after the whole clip
    // has been rendered.
    return {test::renderMix(**mix, 0, 3 * 48000), (*mix)->report().notProcessedEffects};
}

/// The left channel's RMS level in dB over [from, to) seconds.
double levelDB(const QList<float>& s, double from, double to)
{
    double sum = 0;
    // Seconds become frame numbers, and frame i has its left sample at 2 * i. The range 1 to 2.5
    // covers frames 48000 up to but not including 120000, so the render has to reach that far and
    // `to` must be greater than `from`.
    const qsizetype a = qsizetype(from * 48000), b = qsizetype(to * 48000);
    for (qsizetype i = a; i < b; ++i)
        sum += double(s[2 * i]) * double(s[2 * i]);
    // The floor of 1e-30 turns digital silence into -300 dB instead of minus infinity, which keeps
    // differences finite. A sine of amplitude 0.5 has a mean square of 0.125, so it reads about
    // -9.03 dB, 3 dB under its peak.
    return 10 * std::log10(std::max(sum / double(b - a), 1e-30));
}

/// The left channel's amplitude of `hz` (a whole number) over the second from 1 s, in dB.
double toneDB(const QList<float>& s, double hz)
{
    // Correlates one second with a complex tone at hz. Whole-number frequencies complete whole
    // cycles in that second, so other whole-number tones sum to about zero and each tone of a
    // mixture can be measured alone. Starting at 1 s skips the effects' settling, and the samples
    // must run to 2 s.
    std::complex<double> sum;
    for (qsizetype i = 0; i < 48000; ++i) {
        const double phase = 2 * std::numbers::pi * hz * double(i) / 48000.0;
        sum += double(s[2 * (48000 + i)]) * std::complex<double>(std::cos(phase), -std::sin(phase));
    }
    // Doubling the sum's size and dividing by the 48000 frames gives the peak amplitude, whatever
    // the phase: a 0.2 sine reads about -13.98 dB.
    return 20 * std::log10(std::max(2.0 * std::abs(sum) / 48000.0, 1e-30));
}

/// ffmpeg's rendering of the file through `filter`, interleaved 48 kHz float stereo.
QList<float> ffmpegRender(const QString& path, const QString& filter)
{
    // The hash covers both source path and filter, so each pair gets a file name of its own and
    // one case can't pick up another's reference.
    const QByteArray key = QCryptographicHash::hash((path + filter).toUtf8(), QCryptographicHash::Md5).toHex();
    const QString raw =
        fixtures().make(QStringLiteral("chain_ref_%1.f32").arg(QString::fromLatin1(key)), [&](const QString& out) {
            return MediaFixtures::ffmpeg({"-i", path, "-af", filter, "-ac", "2", "-ar", "48000", "-f", "f32le", out});
        });
    QFile file(raw);
    // An unreadable file gives an empty list, which the caller's size check catches before any
    // level is measured.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // Integer division drops a trailing partial sample, and the copy below is sized from the
    // result, so it can't run past either buffer. The raw bytes are copied as they are, which
    // relies on a little-endian host for f32le.
    QList<float> samples(bytes.size() / qsizetype(sizeof(float)));
    std::memcpy(samples.data(), bytes.constData(), size_t(samples.size()) * sizeof(float));
    return samples;
}

TEST(EffectChainMix, TheCompressorPullsALoudToneDownAsFfmpegsCompressorDoes)
{
    const QString path = sound("tone1k", "0.5*sin(2*PI*1000*t)");
    const Heard dry = heard(path, {});
    struct Case {
        double threshold, ratio, makeup;
        const char* tag;
    };
    for (const Case c : {Case{-30, 4, 0, "a"}, Case{-20, 8, 0, "b"}, Case{-30, 2, 6, "c"}}) {
        const Heard wet = heard(path,
                                {entry(AudioEffectType::compressor,
                                       {{"threshold", c.threshold},
                                        {"ratio", c.ratio},
                                        {"attack", 10},
                                        {"release", 100},
                                        {"makeupGain", c.makeup}})});
        EXPECT_TRUE(wet.notProcessed.isEmpty()) << wet.notProcessed.join(QLatin1Char(',')).toStdString();
        // ffmpeg's acompressor takes threshold and makeup as linear factors, so -30 dB becomes
        // 0.031623 and 6 dB becomes 1.995262. knee=1 asks for a hard knee.
        const QString filter = QStringLiteral("acompressor=threshold=%1:ratio=%2:attack=10:release=100:makeup=%3:"
                                              "knee=1:detection=peak:link=maximum")
                                   .arg(std::pow(10.0, c.threshold / 20.0), 0, 'f', 6)
                                   .arg(c.ratio)
                                   .arg(std::pow(10.0, c.makeup / 20.0), 0, 'f', 6);
        const QList<float> peer = ffmpegRender(path, filter);
        ASSERT_GE(peer.size(), 3 * 48000 * 2) << c.tag;
        // Measuring from 1 s leaves the 10 ms attack long finished, so both sides are compared in
        // their steady state.
        const double ours = levelDB(wet.samples, 1, 2.5), theirs = levelDB(peer, 1, 2.5);
        EXPECT_NEAR(ours, theirs, 0.5) << c.tag;
        // The static curve well above the threshold: (level - threshold) × (1 - 1/ratio) off, plus
        // make-up; the peak detector's envelope of a sine rides a little under its peak.
        const double over = 20 * std::log10(0.5) - c.threshold;
        // In case a the peak of -6.02 dB lies 23.98 dB over the threshold, and a ratio of 4 takes
        // off three quarters of that, about 18 dB. In case c a ratio of 2 takes off 12 dB and
        // make-up returns 6, leaving about -6.
        EXPECT_NEAR(ours - levelDB(dry.samples, 1, 2.5), c.makeup - over * (1 - 1 / c.ratio), 1.5) << c.tag;
    }
}

TEST(EffectChainMix, TheGateClosesBelowItsThresholdAndReadsTheOlderKey)
{
    // Loud for the first second and a half, then 46 dB down.
    const QString path = sound("steps", "if(lt(t,1.5),0.5,0.005)*sin(2*PI*440*t)");
    const Heard dry = heard(path, {});
    struct Case {
        const char* key;
        double threshold;
        bool closes;
    };
    // The quiet part peaks at about -46 dB. A threshold of -30 lies above it and closes the gate;
    // -60 lies below it and leaves the gate open.
    for (const Case c : {Case{"threshold", -30, true}, Case{"threshold", -60, false}, Case{"thresholdDB", -30, true}}) {
        AudioEffectNode gate = entry(AudioEffectType::gate, {{"attack", 1}, {"release", 20}, {"hold", 10}});
        // The default threshold has to go first, or the thresholdDB case would hold both keys and
        // not show that the older one is read by itself.
        gate.parameters.remove(QStringLiteral("threshold"));
        gate.parameters.insert(QString::fromLatin1(c.key), c.threshold);
        const Heard wet = heard(path, {gate});
        EXPECT_TRUE(wet.notProcessed.isEmpty());
        // The windows keep clear of the step at 1.5 s: this one ends 0.1 s before it, and the
        // quiet one starts 0.5 s after, well past the 10 ms hold and 20 ms release.
        EXPECT_NEAR(levelDB(wet.samples, 0.5, 1.4), levelDB(dry.samples, 0.5, 1.4), 0.1) << c.key << c.threshold;
        const double quiet = levelDB(wet.samples, 2, 2.9) - levelDB(dry.samples, 2, 2.9);
        if (c.closes)
            EXPECT_LT(quiet, -60) << c.key;
        else
            EXPECT_NEAR(quiet, 0, 0.1);
    }
}

TEST(EffectChainMix, EachEQBandSetsItsGainAtItsFrequency)
{
    // One tone for each band, all at whole frequencies so that toneDB can tell them apart.
    const QString path = sound("three", "0.2*sin(2*PI*40*t)+0.2*sin(2*PI*1500*t)+0.2*sin(2*PI*16000*t)");
    const Heard dry = heard(path, {});
    struct Case {
        const char* gainKey;
        double gain;
        double toneHz; ///< at the bell's centre, deep inside a shelf
    };
    const Case cases[] = {{"midGain", -9, 1500}, {"midGain", 6, 1500},   {"lowGain", 8, 40},
                          {"lowGain", -12, 40},  {"highGain", 5, 16000}, {"highGain", -10, 16000}};
    for (const Case& c : cases) {
        const Heard wet =
            heard(path,
                  {entry(AudioEffectType::eq,
                         {{"lowFreq", 250}, {"midFreq", 1500}, {"highFreq", 3000}, {c.gainKey, c.gain}})});
        // Only one gain is set per case; the other two stay at their defaults, which the flat EQ
        // check below shows to be neutral.
        EXPECT_TRUE(wet.notProcessed.isEmpty()) << wet.notProcessed.join(QLatin1Char(',')).toStdString();
        EXPECT_NEAR(toneDB(wet.samples, c.toneHz) - toneDB(dry.samples, c.toneHz), c.gain, 0.5)
            << c.gainKey << " " << c.gain;
    }
    // A flat EQ leaves every tone as it was.
    const Heard flat = heard(path, {entry(AudioEffectType::eq, {})});
    for (double hz : {40.0, 1500.0, 16000.0})
        EXPECT_NEAR(toneDB(flat.samples, hz), toneDB(dry.samples, hz), 0.05) << hz;
}

TEST(EffectChainMix, TheDeEsserTakesTheBandAboveItsFrequencyDownByAtMostItsReduction)
{
    // The 300 Hz tone lies below the 5 kHz frequency and has to stay; the 10 kHz tone lies above
    // it and is the one to be turned down.
    const QString path = sound("sibilant", "0.3*sin(2*PI*300*t)+0.5*sin(2*PI*10000*t)");
    const Heard dry = heard(path, {});
    struct Case {
        double frequency, threshold, reduction;
        double least, most; ///< how far the 10 kHz tone goes down, dB
    };
    // At -6 dB the 10 kHz tone is far over a threshold of -30, so the drop comes close to the full
    // reduction: 5 to 6.5 dB for 6. Against a threshold of 0 it stays under, so even an allowed 12
    // dB leaves it almost untouched.
    const Case cases[] = {
        {5000, -30, 6, 5.0, 6.5},
        {5000, -30, 3, 2.5, 3.5},
        {5000, -30, 0, -0.05, 0.05},
        {5000, 0, 12, -0.05, 0.8}, // the band stays under the threshold
    };
    for (const Case& c : cases) {
        const Heard wet =
            heard(path,
                  {entry(AudioEffectType::deEsser,
                         {{"frequency", c.frequency}, {"threshold", c.threshold}, {"reduction", c.reduction}})});
        EXPECT_TRUE(wet.notProcessed.isEmpty()) << wet.notProcessed.join(QLatin1Char(',')).toStdString();
        // Dry minus wet, so a positive number means the effect made the tone quieter.
        const double down = toneDB(dry.samples, 10000) - toneDB(wet.samples, 10000);
        EXPECT_GE(down, c.least) << c.reduction << " " << c.threshold;
        EXPECT_LE(down, c.most) << c.reduction << " " << c.threshold;
        EXPECT_NEAR(toneDB(wet.samples, 300), toneDB(dry.samples, 300), 0.3) << c.reduction;
    }
}

TEST(EffectChainMix, NoiseReductionLowersTheNoiseFloorAndLeavesATone)
{
    // A tone for the first second, then only a faint hiss (about -51 dBFS).
    const QString path = sound("hiss", "if(lt(t,1),0.3*sin(2*PI*500*t),0)+0.0045*(2*random(0)-1)");
    const Heard dry = heard(path, {});
    struct Case {
        double reduction, sensitivity;
        double expected; ///< dB of the hiss alone
    };
    // With sensitivity 0.6 the drop is 24 dB times the reduction: 0.5 gives 12 and 1.0 gives 24.
    // With sensitivity 0 the hiss stays, although the reduction is still 0.5.
    for (const Case c : {Case{0.5, 0.6, -12}, Case{1.0, 0.6, -24}, Case{0.5, 0.0, 0}}) {
        const Heard wet = heard(
            path, {entry(AudioEffectType::denoise, {{"reduction", c.reduction}, {"sensitivity", c.sensitivity}})});
        EXPECT_TRUE(wet.notProcessed.isEmpty()) << wet.notProcessed.join(QLatin1Char(',')).toStdString();
        // From 1.5 s on there is only hiss, with half a second after the tone's end for the
        // reduction to settle. The 0.2 to 0.9 s window below holds the tone.
        EXPECT_NEAR(levelDB(wet.samples, 1.5, 3) - levelDB(dry.samples, 1.5, 3), c.expected, 1.5)
            << c.reduction << " " << c.sensitivity;
        EXPECT_NEAR(levelDB(wet.samples, 0.2, 0.9), levelDB(dry.samples, 0.2, 0.9), 0.2) << c.reduction;
    }
}

TEST(EffectChainMix, AnEntrySwitchedOffIsNotHeardAndEveryKindIsHeardWhenOn)
{
    const QString path = sound("tone1k", "0.5*sin(2*PI*1000*t)");
    const Heard dry = heard(path, {});
    // Looping over the enum's cases brings a newly added effect type under this test without an
    // edit here.
    for (AudioEffectType type : allCases<AudioEffectType>()) {
        const Heard off = heard(path, {entry(type, {}, false)});
        // Sample-for-sample equality, with no tolerance: a switched-off entry has to be bypassed,
        // not run with settings that are nearly neutral.
        EXPECT_EQ(off.samples, dry.samples) << rawValue(type).toStdString();
        EXPECT_TRUE(off.notProcessed.isEmpty()) << rawValue(type).toStdString();
        // Only the report is asked here, since default settings may leave the sound as it was, as
        // the flat EQ does.
        const Heard on = heard(path, {entry(type, {})});
        EXPECT_TRUE(on.notProcessed.isEmpty())
            << rawValue(type).toStdString() << on.notProcessed.join(QLatin1Char(',')).toStdString();
    }
    // The export hears what playback plays.
    const QList<AudioEffectNode> chain{entry(AudioEffectType::compressor, {}), entry(AudioEffectType::deEsser, {}),
                                       entry(AudioEffectType::eq, {{"midGain", 4}})};
    // Exact equality again, so processing must not depend on the purpose the mix was made for.
    EXPECT_EQ(heard(path, chain, TimelineAudioMixSettings::Purpose::playback).samples, heard(path, chain).samples);
}

TEST(EffectChainMix, TheMixdownHearsTheChain)
{
    const QString path = sound("tone1k", "0.5*sin(2*PI*1000*t)");
    const QList<AudioEffectNode> chain{entry(AudioEffectType::compressor, {{"threshold", -30}, {"makeupGain", 0}})};
    auto dir = test::makeTempDir();
    // Writes a mixdown to disk and decodes it back to raw samples. Each call needs its own name,
    // because both files are named after it in the shared directory.
    const auto bounce = [&](const QList<AudioEffectNode>& nodes, const QString& name) -> QList<float> {
        AudioMixdownRequest r;
        r.timeline = oneClip(nodes);
        r.assetPaths.insert(QStringLiteral("s"), path);
        // Normalising would set each file's level anew and hide the difference the compressor
        // makes.
        r.normalize = false;
        // 32-bit float output avoids integer rounding, so the file can be held to the 0.1 dB
        // tolerance below.
        r.format = AudioStreamEncoder::Format::wav32f;
        r.destination = dir->filePath(name + QStringLiteral(".wav"));
        std::atomic<bool> cancel{false};
        const auto result = AudioMixdown::run(r, {}, cancel);
        EXPECT_TRUE(result.has_value()) << name.toStdString();
        const QString raw = dir->filePath(name + QStringLiteral(".f32"));
        if (!result || !MediaFixtures::ffmpeg({"-i", r.destination, "-ac", "2", "-f", "f32le", raw}))
            return {};
        QFile file(raw);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        QList<float> samples(bytes.size() / qsizetype(sizeof(float)));
        std::memcpy(samples.data(), bytes.constData(), size_t(samples.size()) * sizeof(float));
        return samples;
    };
    const QList<float> dry = bounce({}, QStringLiteral("dry")), wet = bounce(chain, QStringLiteral("wet"));
    // Three seconds of stereo are 288000 samples. Checking this first also keeps levelDB, which
    // reads up to 2.5 s, inside the lists.
    ASSERT_GE(dry.size(), 3 * 48000 * 2);
    ASSERT_GE(wet.size(), 3 * 48000 * 2);
    const Heard played = heard(path, chain), plain = heard(path, {});
    // Comparing wet minus dry on both paths cancels any fixed gain that one path might add to both
    // of its renders.
    const double bounced = levelDB(wet, 1, 2.5) - levelDB(dry, 1, 2.5);
    EXPECT_NEAR(bounced, levelDB(played.samples, 1, 2.5) - levelDB(plain.samples, 1, 2.5), 0.1);
    // Without this, two paths that both skipped the chain would agree at 0 dB and pass.
    EXPECT_LT(bounced, -10);
}

} // namespace
} // namespace oryn
