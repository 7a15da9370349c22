// The clip stage of the timeline mix heard against ffmpeg on generated tones: level,
// pan (the balance law), polarity, every channel configuration and the 5.1 downmix;
// stored values that are not numbers or out of range; and the export's samples
// equal to playback's while nothing is monitored.

#include "Core/Engine/Audio/TimelineAudioMix.h"

#include "Core/Models/Timeline.h"
#include "MixTestTimeline.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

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

} // namespace
} // namespace oryn
