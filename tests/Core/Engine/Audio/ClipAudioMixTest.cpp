// The clip stage of the timeline mix heard against ffmpeg on generated tones: level,
// pan (the balance law), polarity, every channel configuration and the 5.1 downmix;
// stored values that are not numbers or out of range; the export's samples equal
// to playback's while nothing is monitored; and each channel of a four-channel
// recording (left, right, mic, line) delayed on its own before the down-mix, in
// playback, export and the mixdown file alike.

#include "Core/Engine/Audio/AudioMixdown.h"
#include "Core/Engine/Audio/ClipSoundShift.h"
#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Models/Audio/ChannelDelay.h"

#include "Core/Models/Timeline/Timeline.h"
#include "MixTestTimeline.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstring>

namespace oryn {
namespace {

using test::MediaFixtures;

MediaFixtures& fixtures()
{
    static MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

/// Two seconds of 48 kHz float stereo: 440 Hz at 0.3 left, 660 Hz at 0.2 right.
QString stereoTones()
{
    return fixtures().expressionWav(QStringLiteral("clipmix_stereo"),
                                    QStringLiteral("0.3*sin(2*PI*440*t)|0.2*sin(2*PI*660*t)"), 2);
}

/// Two seconds of 5.1 (FL FR C LFE SL SR), a tone of its own on every channel.
QString surroundTones()
{
    return fixtures().expressionWav(QStringLiteral("clipmix_51"),
                                    QStringLiteral("0.2*sin(2*PI*300*t)|0.2*sin(2*PI*500*t)|0.15*sin(2*PI*700*t)|"
                                                   "0.3*sin(2*PI*60*t)|0.1*sin(2*PI*900*t)|0.1*sin(2*PI*1100*t)"),
                                    2, 48000, QStringLiteral("5.1(side)"));
}

/// The file through ffmpeg's `filter` (none: as it is), 48 kHz float stereo, interleaved.
std::vector<float> ffmpegRender(const QString& path, const QString& filter)
{
    const QByteArray key = QCryptographicHash::hash((path + filter).toUtf8(), QCryptographicHash::Md5).toHex();
    const QString raw =
        fixtures().make(QStringLiteral("clipmix_ref_%1.f32").arg(QString::fromLatin1(key)), [&](const QString& out) {
            QStringList args{"-i", path};
            if (!filter.isEmpty())
                args << QStringList{"-af", filter};
            return MediaFixtures::ffmpeg(args + QStringList{"-ac", "2", "-ar", "48000", "-f", "f32le", out});
        });
    QFile file(raw);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    std::vector<float> samples(size_t(bytes.size()) / sizeof(float));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
    return samples;
}

Timeline oneClip(const AudioSettings& audio)
{
    Clip c = test::soundClip(QStringLiteral("c"), NLEClipType::audio, 0, 60, QStringLiteral("s"));
    c.editDetails().audio = audio;
    Timeline t;
    t.id = QStringLiteral("T");
    t.frameRate = 30;
    t.durationFrames = 60;
    t.primaryStoryline = {c};
    return t;
}

/// One second of the clip's mix from 0.25 s, interleaved stereo.
QList<float> heard(const Timeline& timeline, const QString& path,
                   TimelineAudioMixSettings::Purpose purpose = TimelineAudioMixSettings::Purpose::render)
{
    TimelineAudioMix::Input input;
    input.timeline = &timeline;
    input.assetPaths.insert(QStringLiteral("s"), path);
    input.settings.purpose = purpose;
    auto mix = TimelineAudioMix::make(std::move(input));
    EXPECT_TRUE(mix.has_value());
    if (!mix)
        return {};
    (*mix)->prepare(4096);
    return test::renderMix(**mix, 12000, 48000);
}

double maxDifference(const QList<float>& ours, const std::vector<float>& peer, qsizetype from)
{
    double worst = 0;
    for (qsizetype i = 0; i < ours.size(); ++i)
        worst = std::max(worst, std::abs(double(ours[i]) - double(peer[size_t(from + i)])));
    return worst;
}

TEST(ClipAudioMix, LevelPanPolarityAndChannelsMatchFfmpeg)
{
    struct Case {
        const char* name;
        double volume, pan;
        bool invert;
        std::optional<QString> config;
        QString filter;
    } cases[] = {
        {"centre", 1, 0, false, std::nullopt, {}},
        {"pan left", 1, -1, false, std::nullopt, "pan=stereo|c0=c0|c1=0*c1"},
        {"pan right", 1, 1, false, std::nullopt, "pan=stereo|c0=0*c0|c1=c1"},
        {"pan half right", 1, 0.5, false, std::nullopt, "pan=stereo|c0=0.5*c0|c1=c1"},
        {"minus 6 dB", std::pow(10.0, -6.0 / 20), 0, false, std::nullopt, "volume=-6dB"},
        {"polarity", 1, 0, true, std::nullopt, "pan=stereo|c0=-1*c0|c1=-1*c1"},
        {"stereo", 1, 0, false, QStringLiteral("stereo"), {}},
        {"dual mono", 1, 0, false, QStringLiteral("dual_mono"), {}},
        {"left only", 1, 0, false, QStringLiteral("left_only"), "pan=stereo|c0=c0|c1=c0"},
        {"right only", 1, 0, false, QStringLiteral("right_only"), "pan=stereo|c0=c1|c1=c1"},
        {"unknown plays as stereo", 1, 0, false, QStringLiteral("quadraphonic"), {}},
    };
    const QString path = stereoTones();
    for (const Case& c : cases) {
        AudioSettings audio;
        audio.volume = c.volume;
        audio.pan = c.pan;
        audio.phaseInverted = c.invert;
        audio.channelConfig = c.config;
        const QList<float> ours = heard(oneClip(audio), path);
        const std::vector<float> peer = ffmpegRender(path, c.filter);
        ASSERT_GE(peer.size(), size_t(2 * (12000 + 48000))) << c.name;
        EXPECT_LT(maxDifference(ours, peer, 2 * 12000), 1e-4) << c.name;
    }
}

TEST(ClipAudioMix, SurroundPlaysThroughTheItuDownmix)
{
    const QString path = surroundTones();
    AudioSettings audio;
    audio.channelConfig = QStringLiteral("surround_51");
    const QList<float> ours = heard(oneClip(audio), path);
    const std::vector<float> peer =
        ffmpegRender(path, "pan=stereo|c0=c0+0.7071068*c2+0.7071068*c4|c1=c1+0.7071068*c2+0.7071068*c5");
    ASSERT_GE(peer.size(), size_t(2 * 60000));
    EXPECT_LT(maxDifference(ours, peer, 2 * 12000), 1e-4);
    // Left only takes the first channel of the 5.1 file, not the downmix's left.
    audio.channelConfig = QStringLiteral("left_only");
    EXPECT_LT(maxDifference(heard(oneClip(audio), path), ffmpegRender(path, "pan=stereo|c0=c0|c1=c0"), 2 * 12000),
              1e-4);
}

TEST(ClipAudioMix, AnInvertedCopyCancelsTheOriginal)
{
    test::MemorySounds sounds;
    QList<float> tone(48000 * 2 * 2);
    for (qsizetype i = 0; i < tone.size() / 2; ++i)
        tone[2 * i] = tone[2 * i + 1] = float(0.4 * std::sin(2 * std::numbers::pi * 220 * double(i) / 48000));
    sounds.sounds.insert(QStringLiteral("s"), tone);
    Timeline t = oneClip({});
    Clip copy = test::connected(t.primaryStoryline[0]);
    copy.id = QStringLiteral("inverted");
    copy.editDetails().audio.phaseInverted = true;
    t.connectedClips = {copy};
    auto mix = test::makeMix(t, sounds);
    ASSERT_NE(mix, nullptr);
    mix->prepare(4096);
    const QList<float> out = test::renderMix(*mix, 4800, 9600);
    double peak = 0;
    for (float v : out)
        peak = std::max(peak, double(std::abs(v)));
    EXPECT_LT(peak, 1e-6);
}

TEST(ClipAudioMix, StoredValuesThatAreNotNumbersOrOutOfRangeNeverReachTheSum)
{
    const QString path = stereoTones();
    const std::vector<float> asIs = ffmpegRender(path, {});
    AudioSettings bad;
    bad.volume = std::nan("");
    bad.pan = std::nan("");
    EXPECT_LT(maxDifference(heard(oneClip(bad), path), asIs, 2 * 12000), 1e-4);
    bad.volume = 1e300;
    bad.pan = 40;
    const QList<float> loud = heard(oneClip(bad), path);
    for (float v : loud)
        ASSERT_TRUE(std::isfinite(v));
    double right = 0;
    for (qsizetype i = 0; i < loud.size(); i += 2)
        right = std::max(right, double(std::abs(loud[i])));
    EXPECT_EQ(right, 0.0) << "a pan beyond full right is full right";
}

TEST(ClipAudioMix, TheExportHearsWhatPlaybackPlaysWhileNothingIsMonitored)
{
    const QString path = stereoTones();
    AudioSettings audio;
    audio.volume = 0.7;
    audio.pan = -0.3;
    audio.channelConfig = QStringLiteral("right_only");
    const Timeline t = oneClip(audio);
    EXPECT_EQ(heard(t, path, TimelineAudioMixSettings::Purpose::playback),
              heard(t, path, TimelineAudioMixSettings::Purpose::render));
    // A soloed clip is monitoring: the export still carries every clip.
    audio.solo = true;
    Timeline soloed = t;
    soloed.primaryStoryline[0].editDetails().audio.solo = true;
    EXPECT_EQ(heard(soloed, path, TimelineAudioMixSettings::Purpose::render), heard(t, path));
}

/// Four seconds of 48 kHz float with four channels (left, right, mic, line; ffmpeg
/// gives four channels the 4.0 layout), a tone of its own on each that starts at
/// its own time, so a channel's delay shows as its own onset moving.
QString fourChannelTones()
{
    return fixtures().expressionWav(QStringLiteral("clipmix_4ch"),
                                    QStringLiteral("0.2*sin(2*PI*300*t)*gte(t,0.5)|0.2*sin(2*PI*500*t)*gte(t,0.6)|"
                                                   "0.2*sin(2*PI*700*t)*gte(t,0.7)|0.2*sin(2*PI*900*t)*gte(t,0.8)"),
                                    4);
}

Effect channelDelays(double offsetMs, const std::array<double, 4>& ms, const std::array<bool, 4>& on)
{
    const char* names[] = {"Left (Ch 1)", "Right (Ch 2)", "Mic (Ch 3)", "Line (Ch 4)"};
    Json array = Json::array();
    for (size_t k = 0; k < 4; ++k)
        array.push_back(toJson(ChannelDelay{QString::number(k), QString::fromLatin1(names[k]), ms[k], on[k]}));
    Effect e;
    e.id = QStringLiteral("sync");
    e.type = ClipSoundShift::kEffectType;
    e.parameters.insert(QStringLiteral("offsetMs"), CodableValue(offsetMs));
    e.parameters.insert(QStringLiteral("channelDelaysJSON"), CodableValue(QString::fromStdString(array.dump())));
    return e;
}

Timeline fourSeconds(const QList<Effect>& effects, const std::optional<QString>& config = std::nullopt)
{
    Clip c = test::soundClip(QStringLiteral("c"), NLEClipType::audio, 0, 120, QStringLiteral("s"));
    c.editDetails().effects = effects;
    c.editDetails().audio.channelConfig = config;
    Timeline t;
    t.id = QStringLiteral("T");
    t.frameRate = 30;
    t.durationFrames = 120;
    t.primaryStoryline = {c};
    return t;
}

/// `count` frames of the mix from `start`, interleaved stereo.
QList<float> heardFrom(const Timeline& timeline, const QString& path, qint64 start, qint64 count,
                       TimelineAudioMixSettings::Purpose purpose = TimelineAudioMixSettings::Purpose::render)
{
    TimelineAudioMix::Input input;
    input.timeline = &timeline;
    input.assetPaths.insert(QStringLiteral("s"), path);
    input.settings.purpose = purpose;
    auto mix = TimelineAudioMix::make(std::move(input));
    EXPECT_TRUE(mix.has_value());
    if (!mix)
        return {};
    (*mix)->prepare(4096);
    return test::renderMix(**mix, start, count);
}

/// The first frame from `from` at which the left side's level rises past `level`.
qint64 onsetAfter(const QList<float>& interleaved, qint64 from, float level)
{
    for (qint64 i = from; 2 * i < interleaved.size(); ++i)
        if (std::abs(interleaved[2 * i]) > level)
            return i;
    return -1;
}

TEST(ClipAudioMix, EachChannelIsDelayedOnItsOwnBeforeTheDownmix)
{
    const QString path = fourChannelTones();
    struct Case {
        const char* name;
        double offsetMs;
        std::array<double, 4> ms;
        std::array<bool, 4> on;
        const char* peerDelays; ///< ffmpeg's adelay, in samples per channel
        qint64 lead; ///< samples by which ours runs ahead of the peer
        std::optional<QString> config;
    };
    const Case cases[] = {
        {"mic 10 ms", 0, {0, 0, 10, 0}, {true, true, true, true}, "0S|0S|480S|0S", 0, std::nullopt},
        {"mic and line", 0, {0, 0, 10, 20}, {true, true, true, true}, "0S|0S|480S|960S", 0, std::nullopt},
        {"mic ahead of the others", 0, {0, 0, -5, 0}, {true, true, true, true}, "240S|240S|0S|240S", 240, std::nullopt},
        {"offset with every channel apart",
         10,
         {-4, 6, 20, 1},
         {true, true, true, true},
         "288S|768S|1440S|528S",
         0,
         std::nullopt},
        {"a disabled mic delays nothing",
         0,
         {0, 0, 10, 20},
         {true, true, false, true},
         "0S|0S|0S|960S",
         0,
         std::nullopt},
        {"dual mono hears only the first two",
         0,
         {5, 0, 10, 0},
         {true, true, true, true},
         "240S|0S|480S|0S",
         0,
         QStringLiteral("dual_mono")},
    };
    for (const Case& c : cases) {
        const Timeline t = fourSeconds({channelDelays(c.offsetMs, c.ms, c.on)}, c.config);
        QString filter = QStringLiteral("adelay=") + QString::fromLatin1(c.peerDelays);
        if (c.config)
            filter += QStringLiteral(",pan=stereo|c0=c0|c1=c1");
        const std::vector<float> peer = ffmpegRender(path, filter);
        ASSERT_GE(peer.size(), size_t(2 * 4 * 48000)) << c.name;
        // From the start (decoded straight on) and from 2.5 s (the reader seeks there).
        for (const qint64 start : {qint64(12000), qint64(120000)}) {
            const QList<float> ours = heardFrom(t, path, start, 48000);
            ASSERT_EQ(ours.size(), 2 * 48000) << c.name;
            EXPECT_LT(maxDifference(ours, peer, 2 * (start + c.lead)), 1e-4) << c.name << " from " << start;
        }
    }
}

TEST(ClipAudioMix, ADelayedMicArrivesThatManySamplesLaterInPlaybackExportAndTheMixdown)
{
    const QString path = fourChannelTones();
    const Timeline plain = fourSeconds({});
    const Timeline delayed = fourSeconds({channelDelays(0, {0, 0, 10, 0}, {true, true, true, true})});
    // The mic's tone starts at 0.7 s; the left and right tones play on before it.
    const QList<float> before = heardFrom(plain, path, 0, 96000);
    const QList<float> after = heardFrom(delayed, path, 0, 96000);
    ASSERT_EQ(before.size(), after.size());
    const qint64 micOnset = 33600;
    for (qint64 i = 0; i < micOnset; ++i)
        ASSERT_NEAR(before[2 * i], after[2 * i], 1e-6) << "before the mic starts, at " << i;
    // Past the mic's start the delayed copy is the plain one with the mic 480 samples late.
    double louder = 0;
    for (qint64 i = micOnset; i < micOnset + 480; ++i)
        louder = std::max(louder, double(std::abs(before[2 * i] - after[2 * i])));
    EXPECT_GT(louder, 0.05) << "the mic is missing from the delayed copy for 10 ms";
    EXPECT_EQ(onsetAfter(after, 0, 0.01f), onsetAfter(before, 0, 0.01f)) << "the left tone is not moved";

    // Playback and export hear the same samples, and so does the mixdown file.
    EXPECT_EQ(heardFrom(delayed, path, 0, 96000, TimelineAudioMixSettings::Purpose::playback), after);
    auto dir = test::makeTempDir();
    AudioMixdownRequest r;
    r.timeline = delayed;
    r.assetPaths.insert(QStringLiteral("s"), path);
    r.normalize = false;
    r.format = AudioStreamEncoder::Format::wav32f;
    r.destination = dir->filePath(QStringLiteral("mix.wav"));
    std::atomic<bool> cancel{false};
    ASSERT_TRUE(AudioMixdown::run(r, {}, cancel).has_value());
    const std::vector<float> bounced = ffmpegRender(r.destination, {});
    ASSERT_GE(bounced.size(), size_t(2 * 96000));
    EXPECT_LT(maxDifference(after, bounced, 0), 1e-6);
}

} // namespace
} // namespace oryn
