// The stems panel's files are taps of the timeline mix: each role's stem is what
// the mix's bus of that role carries (level, fades, pan, speed, effects, a ducker
// keyed by another role, lane mutes), and the stems together are the mixdown.
#include "Core/Engine/Audio/AudioMixdown.h"
#include "Core/Engine/Audio/Dynamics/GateSettings.h"
#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/HeardTimeline.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Store/TimelineViewState.h"
#include "Export/StemsExportRun.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Media/AudioPcmReader.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFutureWatcher>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace oryn::stems_from_the_mix {
namespace {

using test::MediaFixtures;

constexpr double kFps = 30;
constexpr qint64 kSamplesPerFrame = 1600;
constexpr qint64 kLength = 60; // frames: two seconds
constexpr qint64 kMutedFrom = 36; // the muted sfx clip, alone on its stretch of the sfx stem

QString toneFile(const char* name, const char* expression)
{
    static MediaFixtures fixtures(test::fixtureCacheDir());
    return fixtures.make(QString::fromLatin1(name), [expression](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i",
                                      QStringLiteral("aevalsrc=%1:s=48000:d=3").arg(QString::fromLatin1(expression)),
                                      "-c:a", "pcm_f32le", "-f", "wav", out});
    });
}

Clip soundClip(const char* id, qint64 start, qint64 duration, const char* role, qint64 lane)
{
    Clip c;
    c.id = QString::fromLatin1(id);
    c.name = c.id;
    c.type = NLEClipType::audio;
    c.assetId = c.id;
    c.timelineStartFrame = start;
    c.durationFrames = duration;
    c.sourceOutFrame = duration;
    c.editDetails().audio.role = QString::fromLatin1(role);
    if (lane != 0) {
        c.layerIndex = lane;
        c.parentClipId = QStringLiteral("none");
        c.connectionFrame = start;
    }
    return c;
}

/// Dialogue on the storyline, music and two effects clips on lanes below it, each
/// with its own level, fade, pan, speed or effect.
Project project()
{
    Clip dialogue = soundClip("dialogue", 0, 50, "dialogue", 0);
    dialogue.editDetails().audio.volume = 0.7;
    dialogue.editDetails().audio.fadeInFrames = 10;
    dialogue.editDetails().audio.pan = -0.3;
    Clip music = soundClip("music", 5, 55, "music", -1);
    music.editDetails().audio.fadeOutFrames = 15;
    music.editDetails().audio.pan = 0.5;
    music.editDetails().speed = 1.5;
    Effect quieter;
    quieter.type = EffectTypeName::audioGain;
    quieter.enabled = true;
    quieter.parameters = {{QStringLiteral("gainDB"), CodableValue(-6.0)}};
    music.editDetails().effects = {quieter};
    Clip bang = soundClip("bang", 10, 20, "sfx", -2);
    bang.editDetails().audio.volume = 1.4;
    bang.editDetails().audio.fadeOutFrames = 5;
    // Ducked under the dialogue: its stem is ducked as the full mix is, though the
    // dialogue is in a stem of its own.
    GateSettings duck;
    duck.mode = GateMode::ducker;
    duck.thresholdDB = -30.0;
    duck.ratio = 4.0;
    duck.attackMs = 0.01;
    duck.releaseMs = 1.0;
    duck.holdMs = 0.0;
    duck.hysteresis = 0.0;
    Effect ducker;
    ducker.type = EffectTypeName::audioGate;
    ducker.enabled = true;
    ducker.parameters.insert(QStringLiteral("settingsJSON"),
                             CodableValue(QString::fromUtf8(*encodeJson(toJson(duck)))));
    bang.editDetails().effects = {ducker};
    Clip hum = soundClip("hum", kMutedFrom, kLength - kMutedFrom, "sfx", -3);

    Timeline t;
    t.id = QStringLiteral("T");
    t.name = QStringLiteral("T");
    t.frameRate = kFps;
    t.durationFrames = kLength;
    t.primaryStoryline = {dialogue};
    t.connectedClips = {music, bang, hum};

    Project p = test::project({t});
    const std::pair<const char*, const char*> tones[] = {
        {"dialogue", "0.3*sin(2*PI*220*t)|0.25*sin(2*PI*330*t)"},
        {"music", "0.3*sin(2*PI*523*t)|0.3*sin(2*PI*659*t)"},
        {"bang", "0.2*sin(2*PI*1200*t)|0.2*sin(2*PI*1500*t)"},
        {"hum", "0.2*sin(2*PI*90*t)|0.2*sin(2*PI*95*t)"},
    };
    for (const auto& [id, expression] : tones) {
        MediaAsset a;
        a.id = QString::fromLatin1(id);
        a.name = a.id;
        a.type = NLEMediaAssetType::audio;
        a.hasAudio = true;
        a.filePath = toneFile((QStringLiteral("stems_from_mix_%1.wav").arg(a.id)).toUtf8().constData(), expression);
        p.mediaAssets.append(a);
    }
    return p;
}

using Stereo = std::vector<float>; // interleaved L R

Stereo readStereo(const QString& path)
{
    const auto pcm = readPlanarFloat(path);
    if (!pcm || pcm->channels.size() != 2 || pcm->sampleRate != 48000) {
        ADD_FAILURE() << "cannot read " << path.toStdString() << " as 48 kHz stereo";
        return {};
    }
    Stereo out(size_t(pcm->channels[0].size()) * 2);
    for (qsizetype i = 0; i < pcm->channels[0].size(); ++i) {
        out[size_t(2 * i)] = pcm->channels[0][i];
        out[size_t(2 * i + 1)] = pcm->channels[1][i];
    }
    return out;
}

/// What is left of `expected` after taking `got` away, in dB under `expected`'s
/// energy (a longer one's extra samples count against the shorter as silence).
double residualDB(const Stereo& got, const Stereo& expected)
{
    double residual = 0, energy = 0;
    for (size_t i = 0; i < std::max(got.size(), expected.size()); ++i) {
        const double g = i < got.size() ? got[i] : 0.0, e = i < expected.size() ? expected[i] : 0.0;
        residual += (g - e) * (g - e);
        energy += e * e;
    }
    if (energy <= 0)
        return residual <= 0 ? -300 : 300;
    return 10 * std::log10(std::max(residual / energy, 1e-30));
}

double peak(const Stereo& s, qint64 fromFrame, qint64 toFrame)
{
    double p = 0;
    for (qint64 i = fromFrame * kSamplesPerFrame * 2;
         i < std::min<qint64>(toFrame * kSamplesPerFrame * 2, qint64(s.size())); ++i)
        p = std::max(p, double(std::abs(s[size_t(i)])));
    return p;
}

/// Each bus's output (after its fader) over the whole timeline, as the full mix
/// renders it for a movie or a mixdown, by bus id.
QHash<QString, Stereo> busesOf(const Timeline& heard, const QHash<QString, QString>& paths)
{
    TimelineAudioMix::Input input;
    input.timeline = &heard;
    input.assetPaths = paths;
    input.settings.purpose = TimelineAudioMixSettings::Purpose::render;
    auto mix = TimelineAudioMix::make(std::move(input));
    if (!mix) {
        ADD_FAILURE() << mix.error().description().toStdString();
        return {};
    }
    constexpr int kBlock = 1024;
    (*mix)->prepare(kBlock);
    QHash<QString, Stereo> buses;
    std::vector<float> out(kBlock * 2);
    const qint64 length = (*mix)->frameCount();
    for (qint64 at = 0; at < length; at += kBlock) {
        const int n = int(std::min<qint64>(kBlock, length - at));
        (*mix)->render(at, n, out.data());
        for (int b = 0; b < (*mix)->busCount(); ++b) {
            Stereo& bus = buses[(*mix)->busID(b)];
            if (const float* sound = (*mix)->busOutput(b))
                bus.insert(bus.end(), sound, sound + 2 * n);
            else
                bus.insert(bus.end(), size_t(2 * n), 0.0f);
        }
    }
    return buses;
}

class StemsFromTheMix : public test::StoreTest {
protected:
    /// Writes every stem of the store's timeline into a new folder through the
    /// panel's run; the written files by role.
    QHash<QString, QString> exportStems(EditorStore& store, const QString& folder)
    {
        QDir().mkpath(folder);
        const QList<AudioStem> stems = ORYNStemsExporter::buildStems(*store.currentTimeline());
        QObject guard;
        QStringList failures;
        StemsExportReport report;
        report.guard = &guard;
        report.reportDone = [](const QString&) {};
        report.reportFailures = [&](const QString& message) { failures << message; };
        report.closePanel = [] {};
        QFutureWatcher<void> watcher;
        QSignalSpy finished(&watcher, &QFutureWatcher<void>::finished);
        watcher.setFuture(StemsExportRun::start(store, m_jobs, report, stems, StemFormat::wav, folder));
        EXPECT_TRUE(watcher.isFinished() || finished.wait(600'000));
        EXPECT_TRUE(failures.isEmpty()) << failures.join(u' ').toStdString();
        QHash<QString, QString> files;
        for (const AudioStem& s : stems)
            files.insert(s.role, QDir(folder).filePath(s.displayName + QStringLiteral(".wav")));
        return files;
    }

    JobRegistry m_jobs;
};

TEST_F(StemsFromTheMix, EachStemIsItsRoleBusAndTheStemsAddUpToTheMixdown)
{
    const Project p = project();
    for (const MediaAsset& a : p.mediaAssets)
        ASSERT_FALSE(a.filePath.isEmpty()) << "ffmpeg could not make " << a.id.toStdString();
    auto store = makeStore(p);
    store->viewState().setMutedLanes({-3});
    const auto dir = test::makeTempDir();
    const QHash<QString, QString> files = exportStems(*store, dir->filePath(QStringLiteral("muted")));
    ASSERT_EQ(files.size(), 3); // dialogue, music, sfx

    const Timeline heard = HeardTimeline::exported(*store->currentTimeline(), {}, store->viewState()).timeline;
    QHash<QString, QString> paths;
    for (const MediaAsset& a : p.mediaAssets)
        paths.insert(a.id, a.filePath);
    const QHash<QString, Stereo> buses = busesOf(heard, paths);
    const std::pair<const char*, const char*> busOfRole[] = {
        {"dialogue", "bus_dia"}, {"music", "bus_mus"}, {"sfx", "bus_sfx"}};
    QHash<QString, Stereo> stems;
    for (const auto& [role, bus] : busOfRole) {
        SCOPED_TRACE(role);
        const Stereo stem = readStereo(files.value(QString::fromLatin1(role)));
        ASSERT_FALSE(stem.empty());
        // Level, fades, pan, speed and the effect are all in the stem: only the
        // file's 24-bit steps tell it from the bus.
        EXPECT_LT(residualDB(stem, buses.value(QString::fromLatin1(bus))), -90);
        stems.insert(QString::fromLatin1(role), stem);
    }
    // The music plays at 1.5×: its stem is not its file's sound at source level.
    const Stereo source = readStereo(paths.value(QStringLiteral("music")));
    Stereo placed(stems.value(QStringLiteral("music")).size(), 0.0f);
    for (size_t i = 5 * kSamplesPerFrame * 2, k = 0; i < placed.size() && k < source.size(); ++i, ++k)
        placed[i] = source[k];
    EXPECT_GT(residualDB(stems.value(QStringLiteral("music")), placed), -3);

    // The muted lane's clip is silent in its stem, and only it: the sfx clip on
    // the lane that sounds is there.
    EXPECT_LT(peak(stems.value(QStringLiteral("sfx")), kMutedFrom + 1, kLength), 1e-6);
    EXPECT_GT(peak(stems.value(QStringLiteral("sfx")), 12, 28), 0.1);

    AudioMixdownRequest request;
    request.timeline = heard;
    request.assetPaths = paths;
    request.format = AudioStreamEncoder::Format::wav32f;
    request.normalize = false;
    request.destination = dir->filePath(QStringLiteral("mix.wav"));
    std::atomic<bool> cancel{false};
    const auto mixed = AudioMixdown::run(request, {}, cancel);
    ASSERT_TRUE(mixed.has_value()) << mixed.error().message.toStdString();
    const Stereo mixdown = readStereo(request.destination);
    ASSERT_FALSE(mixdown.empty());
    Stereo sum(mixdown.size(), 0.0f);
    for (const Stereo& stem : stems) {
        ASSERT_LE(stem.size(), sum.size());
        for (size_t i = 0; i < stem.size(); ++i)
            sum[i] += stem[i];
    }
    EXPECT_LT(residualDB(sum, mixdown), -60);

    // With the lane heard again, the same stretch of the sfx stem carries its clip.
    store->viewState().setMutedLanes({});
    const QHash<QString, QString> unmuted = exportStems(*store, dir->filePath(QStringLiteral("heard")));
    EXPECT_GT(peak(readStereo(unmuted.value(QStringLiteral("sfx"))), kMutedFrom + 1, kLength), 0.1);
}

} // namespace
} // namespace oryn::stems_from_the_mix
