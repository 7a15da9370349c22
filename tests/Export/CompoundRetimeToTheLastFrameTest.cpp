// A compound clip at any speed (slowed, sped up, on a ramp) draws and sounds as its
// clips un-nested at that speed, to the last frame and the last sample, in the
// export and in the viewer: every frame's picture, the last one above all (a slowed
// compound's last frame lies between the nested timeline's last frame and the end
// of it, and holds that last frame as a slowed clip holds its media's last one), and
// the sound over the whole retimed clip. Real generated files; the clips play to
// their files' ends (the picture) or within them (the sound: a retimed clip sounds
// its range alone), so no speed reads media past them whether nested or not; one
// compound deep and two.

#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Engine/Audio/TimelineSoundSnapshot.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Engine/Playback/TimelineCompositionPlayerItem.h"
#include "Core/Engine/Playback/TimelinePlayerCache.h"
#include "Core/Engine/Timeline/SetClipSpeedCommand.h"
#include "Core/Models/Animation/SpeedRampPoint.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Export/StoreExportRequest.h"
#include "Platform/Foundation/JsonCodec.h"
#include "support/ImageCompare.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace oryn::compound_retime {
namespace {

using test::MediaFixtures;

constexpr double kFps = 30;
constexpr qint64 kClipFrames = 60;
constexpr QSize kSize(160, 90);
/// The nested clips reach the mix through one more voice at unity: float rounding
/// of a different order of summing only.
constexpr float kSampleTolerance = 1e-5f;

MediaFixtures& fixtures()
{
    static MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

/// Four seconds of moving bars with a tone, 120 frames.
QString movie()
{
    return fixtures().make(QStringLiteral("compound_retime_movie_v1.mkv"), [](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=160x90:r=30", "-f", "lavfi", "-i",
                                      "aevalsrc=0.4*sin(2*PI*440*t)*(0.6+0.4*sin(2*PI*1.7*t)):s=48000:d=4", "-t", "4",
                                      "-c:v", "ffv1", "-pix_fmt", "yuv420p", "-c:a", "pcm_s16le", "-ac", "2", out});
    });
}

Clip clipOf(const char* id, NLEClipType type, const char* asset, qint64 in, const char* role, qint64 lane)
{
    Clip c;
    c.id = QString::fromLatin1(id);
    c.name = c.id;
    c.type = type;
    c.assetId = QString::fromLatin1(asset);
    c.durationFrames = kClipFrames;
    c.sourceInFrame = in;
    c.sourceOutFrame = in + kClipFrames;
    c.editDetails().audio.role = QString::fromLatin1(role);
    if (lane != 0) {
        c.layerIndex = lane;
        c.parentClipId = QStringLiteral("none");
        c.connectionFrame = 0;
    }
    return c;
}

Timeline timelineOf(const QString& id, ClipList storyline, ClipList connected)
{
    Timeline t;
    t.id = id;
    t.name = id;
    t.frameRate = kFps;
    t.primaryStoryline = std::move(storyline);
    t.connectedClips = std::move(connected);
    return t;
}

using Retime = std::function<void(Clip&)>;

/// A compound clip over the whole of the nested timeline `inner`.
Clip compoundOf(const QString& id, const QString& inner)
{
    Clip compound;
    compound.id = id;
    compound.name = id;
    compound.type = NLEClipType::compound;
    compound.durationFrames = kClipFrames;
    compound.sourceOutFrame = kClipFrames;
    compound.editDetails().compoundTimelineId = inner;
    return compound;
}

/// The movie's last two seconds with their sound (dialogue), and music under them
/// (to a second before its file's end); retimed clip by clip, or nested `depth`
/// compound clips deep with the outermost retimed.
Project programme(int depth, const Retime& retime)
{
    Clip picture = clipOf("v", NLEClipType::video, "movie", 60, "dialogue", 0);
    Clip music = clipOf("m", NLEClipType::audio, "music", 15, "music", -1);
    Project p;
    if (depth > 0) {
        QMap<QString, Timeline> nested{{QStringLiteral("n1"), timelineOf(QStringLiteral("n1"), {picture}, {music})}};
        for (int level = 2; level <= depth; ++level) {
            const QString id = QStringLiteral("n%1").arg(level);
            nested.insert(
                id,
                timelineOf(id, {compoundOf(QStringLiteral("c%1").arg(level - 1), QStringLiteral("n%1").arg(level - 1))},
                           {}));
        }
        Clip compound = compoundOf(QStringLiteral("cc"), QStringLiteral("n%1").arg(depth));
        retime(compound);
        p = test::project({timelineOf(QStringLiteral("T"), {compound}, {})});
        p.compoundTimelines = nested;
    } else {
        retime(picture);
        retime(music);
        p = test::project({timelineOf(QStringLiteral("T"), {picture}, {music})});
    }
    MediaAsset m;
    m.id = QStringLiteral("movie");
    m.name = m.id;
    m.type = NLEMediaAssetType::video;
    m.filePath = movie();
    m.frameRate = kFps;
    m.durationFrames = 120;
    m.width = kSize.width();
    m.height = kSize.height();
    m.hasAudio = true;
    m.audioChannels = 2;
    MediaAsset s;
    s.id = QStringLiteral("music");
    s.name = s.id;
    s.type = NLEMediaAssetType::audio;
    s.hasAudio = true;
    s.audioChannels = 2;
    s.durationFrames = 90;
    s.filePath =
        fixtures().expressionWav(QStringLiteral("compound_retime_music"),
                                 QStringLiteral("0.3*sin(2*PI*523*t)|0.3*sin(2*PI*659*t)*abs(cos(2*PI*t))"), 3);
    p.mediaAssets = {m, s};
    return p;
}

/// What one engine shows and plays of the retimed clip: every frame, and the
/// sound over every one of them.
struct Shown {
    QList<QImage> pictures;
    QList<float> sound;
};

QList<float> render(TimelineAudioMix& mix, qint64 frames)
{
    constexpr int kBlock = 1024;
    mix.prepare(kBlock);
    const qint64 length = qint64(std::llround(double(frames) / kFps * TimelineAudioMix::kSampleRate));
    QList<float> out(length * mix.channelCount());
    for (qint64 at = 0; at < length; at += kBlock)
        mix.render(at, int(std::min<qint64>(kBlock, length - at)), out.data() + at * mix.channelCount());
    return out;
}

Shown shownBy(const std::shared_ptr<const RenderGraph>& pictures, const TimelineSoundSnapshot& sound, qint64 frames)
{
    Shown out;
    RenderGraphRenderer drawn(pictures, kSize);
    for (qint64 frame = 0; frame < frames; ++frame)
        out.pictures.append(drawn.renderFrame(frame));
    TimelineAudioMix::Input input;
    input.timeline = &sound.timeline;
    input.nested = sound.nested;
    input.assetPaths = sound.assetPaths;
    input.assetFrames = sound.assetFrames;
    input.post = &sound.post;
    if (auto mix = TimelineAudioMix::make(std::move(input)))
        out.sound = render(**mix, frames);
    return out;
}

Shown exported(const EditorStore& store, qint64 frames)
{
    const std::optional<TimelineExportRequest> request = StoreExportRequest::make(store);
    if (!request || !request->pictures || !request->sound) {
        ADD_FAILURE() << "no export request";
        return {};
    }
    return shownBy(request->pictures, *request->sound, frames);
}

Shown viewed(const EditorStore& store, qint64 frames)
{
    QFuture<TimelinePlayerItemPtr> built = TimelinePlayerCache::compositionBuilder()(
        *store.currentTimeline(), TimelinePlayerCache::indexAssets(store.mediaAssets()),
        store.project()->compoundTimelines.value_or(QMap<QString, Timeline>{}));
    built.waitForFinished();
    const auto item = std::dynamic_pointer_cast<const TimelineCompositionPlayerItem>(built.result());
    if (!item) {
        ADD_FAILURE() << "the player built nothing";
        return {};
    }
    return shownBy(item->pictures(), *item->sound(), frames);
}

Retime atSpeed(double speed)
{
    return [speed](Clip& c) { SetClipSpeedCommand::applyTo(c, speed, false); };
}

/// From half speed to one and a half over the clip: its whole source, the first
/// half of it in frames blended between source frames.
Retime ramp()
{
    return [](Clip& c) {
        QList<SpeedRampPoint> points;
        for (const auto& [at, speed] : {std::pair{0.0, 0.5}, {1.0, 1.5}}) {
            SpeedRampPoint p;
            p.normalizedTime = at;
            p.speedFactor = speed;
            points.append(p);
        }
        Effect e;
        e.id = QStringLiteral("ramp");
        e.type = EffectTypeName::speedRamp;
        e.parameters.insert(QStringLiteral("pointsJSON"), QString::fromUtf8(encodeValue(points).value_or("[]")));
        c.editDetails().effects.append(e);
    };
}

struct RetimeCase {
    const char* name;
    Retime retime;
};

using CompoundRetimeToTheLastFrame = test::StoreTest;

TEST_F(CompoundRetimeToTheLastFrame, ARetimedCompoundDrawsAndSoundsAsItsClipsRetimedToTheEnd)
{
    const RetimeCase cases[] = {
        {"50 %", atSpeed(0.5)},
        {"200 %", atSpeed(2.0)},
        {"a ramp", ramp()},
        {"reversed", atSpeed(-1.0)},
    };
    const std::pair<const char*, std::function<Shown(const EditorStore&, qint64)>> engines[] = {
        {"export", exported},
        {"viewer", viewed},
    };
    for (const auto& [c, depth] : {std::pair{cases[0], 1},
                                   {cases[1], 1},
                                   {cases[2], 1},
                                   {cases[3], 1},
                                   {cases[0], 2},
                                   {cases[1], 2},
                                   {cases[2], 2}}) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(depth == 1 ? "a compound clip" : "a compound clip in a compound clip");
        auto flatStore = makeStore(programme(0, c.retime));
        auto nestedStore = makeStore(programme(depth, c.retime));
        const qint64 frames = nestedStore->currentTimeline()->primaryStoryline.first().durationFrames;
        ASSERT_EQ(frames, flatStore->currentTimeline()->primaryStoryline.first().durationFrames);
        for (const auto& [engine, show] : engines) {
            SCOPED_TRACE(engine);
            const Shown flat = show(*flatStore, frames);
            const Shown nested = show(*nestedStore, frames);
            ASSERT_EQ(nested.pictures.size(), flat.pictures.size());
            ASSERT_EQ(flat.pictures.size(), frames);
            for (qsizetype i = 0; i < flat.pictures.size(); ++i)
                EXPECT_EQ(test::changedPixels(nested.pictures[i], flat.pictures[i]), 0)
                    << "the picture at frame " << i << " of " << frames;
            ASSERT_EQ(nested.sound.size(), flat.sound.size());
            float worst = 0;
            qsizetype worstAt = 0;
            double heard = 0;
            for (qsizetype i = 0; i < flat.sound.size(); ++i) {
                heard += double(flat.sound[i]) * double(flat.sound[i]);
                if (const float d = std::abs(nested.sound[i] - flat.sound[i]); d > worst) {
                    worst = d;
                    worstAt = i;
                }
            }
            EXPECT_GT(heard, 1.0) << "the un-nested clips sound";
            EXPECT_LE(worst, kSampleTolerance)
                << "the sound, worst at sample " << worstAt / 2 << " of " << flat.sound.size() / 2;
        }
    }
}

} // namespace
} // namespace oryn::compound_retime
