// Lane mute and solo are heard: a lane that shows muted is silent in the timeline
// mix playback plays and in the exported movie; role mute keeps its rule.
#include "Core/Engine/Audio/MixTestTimeline.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/HeardTimeline.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Store/TimelineViewState.h"
#include "Export/StoreExportRequest.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace oryn {
namespace {

using test::MediaFixtures;

constexpr double kLow = 440; // lane −1
constexpr double kHigh = 1500; // lane −2
constexpr qint64 kFrames = 45; // 1.5 s at 30 fps

// The level in dB (full scale 0) of `frequency` in mono `samples` at 48 kHz, over
// the middle of the sound (Goertzel, Hann-windowed, amplitude-calibrated).
double toneDB(const std::vector<float>& samples, double frequency)
{
    const size_t begin = samples.size() / 4, end = samples.size() * 3 / 4;
    if (end <= begin)
        return -300;
    const double n = double(end - begin);
    double re = 0, im = 0, window = 0;
    for (size_t i = begin; i < end; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i - begin) / (n - 1));
        const double phase = 2 * std::numbers::pi * frequency * double(i) / 48000.0;
        re += w * samples[i] * std::cos(phase);
        im += w * samples[i] * std::sin(phase);
        window += w;
    }
    const double amplitude = 2 * std::hypot(re, im) / window;
    return 20 * std::log10(std::max(amplitude, 1e-15));
}

struct Switches {
    const char* name;
    QSet<qint64> muted;
    QSet<qint64> soloed;
    QSet<QString> mutedRoles;
    QSet<QString> soloedRoles;
    bool lowHeard;
    bool highHeard;
    bool lowExported;
    bool highExported;
};

const Switches kCases[] = {
    {"nothing switched", {}, {}, {}, {}, true, true, true, true},
    {"lane −2 muted", {-2}, {}, {}, {}, true, false, true, false},
    {"lane −1 muted", {-1}, {}, {}, {}, false, true, false, true},
    {"lane −1 soloed", {}, {-1}, {}, {}, true, false, true, false},
    {"lane −2 soloed", {}, {-2}, {}, {}, false, true, false, true},
    {"a soloed lane that is also muted", {-2}, {-2}, {}, {}, false, false, false, false},
    {"the storyline soloed", {}, {0}, {}, {}, false, false, false, false},
    // Role mute silences the export too; role solo is heard in playback only.
    {"music muted", {}, {}, {QStringLiteral("music")}, {}, true, false, true, false},
    {"dialogue soloed", {}, {}, {}, {QStringLiteral("dialogue")}, true, false, true, true},
};

Timeline twoLanes()
{
    Clip low = test::connected(test::soundClip(QStringLiteral("low"), NLEClipType::audio, 0, kFrames,
                                               QStringLiteral("low"), QStringLiteral("dialogue")));
    Clip high = test::connected(test::soundClip(QStringLiteral("high"), NLEClipType::audio, 0, kFrames,
                                                QStringLiteral("high"), QStringLiteral("music")));
    high.layerIndex = -2;
    Timeline t;
    t.id = QStringLiteral("T");
    t.name = QStringLiteral("T");
    t.frameRate = 30;
    t.durationFrames = kFrames;
    t.connectedClips = {low, high};
    return t;
}

void setSwitches(TimelineViewState& view, const Switches& c)
{
    view.setMutedLanes(c.muted);
    view.setSoloedLanes(c.soloed);
    view.setAudioRoleMuted(c.mutedRoles);
    view.setAudioRoleSoloed(c.soloedRoles);
}

QList<float> toneSamples(double frequency, double seconds)
{
    const qint64 frames = qint64(seconds * 48000);
    QList<float> s(frames * 2);
    for (qint64 i = 0; i < frames; ++i)
        s[2 * i] = s[2 * i + 1] = 0.25f * float(std::sin(2 * std::numbers::pi * frequency * double(i) / 48000.0));
    return s;
}

class LaneMuteHeard : public test::StoreTest { };

TEST_F(LaneMuteHeard, TheMixPlaybackPlaysLeavesOutMutedAndUnsoloedLanes)
{
    test::MemorySounds sounds;
    sounds.sounds.insert(QStringLiteral("low"), toneSamples(kLow, 2));
    sounds.sounds.insert(QStringLiteral("high"), toneSamples(kHigh, 2));
    const Timeline timeline = twoLanes();
    for (const Switches& c : kCases) {
        SCOPED_TRACE(c.name);
        TimelineViewState view;
        setSwitches(view, c);
        const Timeline heard =
            HeardTimeline::playback(timeline, {}, HeardTimeline::playbackMutes(timeline, {}, view)).timeline;
        auto mix = test::makeMix(heard, sounds);
        ASSERT_NE(mix, nullptr);
        const qint64 count = kFrames * test::kSamplesPerFrame;
        const QList<float> out = test::renderMix(*mix, 0, count);
        std::vector<float> left;
        for (qint64 i = 0; i < count; ++i)
            left.push_back(out[i * mix->channelCount()]);
        const double low = toneDB(left, kLow), high = toneDB(left, kHigh);
        // A tone at 0.25 reads about −12 dB; a silenced lane leaves nothing at all.
        EXPECT_TRUE(c.lowHeard ? low > -15 : low < -100) << "440 Hz at " << low << " dB";
        EXPECT_TRUE(c.highHeard ? high > -15 : high < -100) << "1500 Hz at " << high << " dB";
    }
}

TEST_F(LaneMuteHeard, TheExportedMovieLeavesOutMutedAndUnsoloedLanes)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const auto tone = [&](const char* name, double frequency) {
        MediaAsset a;
        a.id = QString::fromLatin1(name);
        a.name = a.id;
        a.type = NLEMediaAssetType::audio;
        a.hasAudio = true;
        a.frameRate = 30;
        a.durationFrames = 60;
        a.filePath = fixtures.make(QStringLiteral("lane_mute_%1_v1.wav").arg(a.id), [&](const QString& out) {
            return MediaFixtures::ffmpeg(
                {"-f", "lavfi", "-i", QStringLiteral("sine=frequency=%1:sample_rate=48000:duration=2").arg(frequency),
                 "-c:a", "pcm_f32le", out});
        });
        return a;
    };
    Project p = test::project({twoLanes()});
    p.width = 64;
    p.height = 36;
    p.mediaAssets = {tone("low", kLow), tone("high", kHigh)};
    ASSERT_FALSE(p.mediaAssets.at(0).filePath.isEmpty());
    ASSERT_FALSE(p.mediaAssets.at(1).filePath.isEmpty());
    auto store = makeStore(p);
    const auto dir = test::makeTempDir();
    int index = 0;
    for (const Switches& c : kCases) {
        SCOPED_TRACE(c.name);
        setSwitches(store->viewState(), c);
        auto request = StoreExportRequest::make(*store);
        ASSERT_TRUE(request);
        request->outputPath = dir->filePath(QStringLiteral("lanes-%1.mp4").arg(++index));
        request->frameRate = ExportFrameRate::fps30;
        request->qualityMode = ExportQualityMode::standard;
        const auto result = TimelineExporter::run(*request);
        ASSERT_TRUE(result) << result.error().description().toStdString();
        // The movie's sound as ffmpeg decodes it.
        const QString raw = dir->filePath(QStringLiteral("lanes-%1.f32").arg(index));
        ASSERT_TRUE(MediaFixtures::ffmpeg(
            {"-i", request->outputPath, "-map", "0:a:0", "-ac", "1", "-ar", "48000", "-f", "f32le", raw}));
        QFile file(raw);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        std::vector<float> samples(size_t(bytes.size()) / sizeof(float));
        std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
        const double low = toneDB(samples, kLow), high = toneDB(samples, kHigh);
        // lavfi's sine is at 1/8 (about −18 dB); the coded movie keeps a silenced
        // lane far below that.
        EXPECT_TRUE(c.lowExported ? low > -24 : low < -70) << "440 Hz at " << low << " dB";
        EXPECT_TRUE(c.highExported ? high > -24 : high < -70) << "1500 Hz at " << high << " dB";
    }
}

} // namespace
} // namespace oryn
