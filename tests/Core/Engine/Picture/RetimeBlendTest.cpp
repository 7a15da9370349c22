// A clip slowed to half speed with frame blending, as the encoder receives it: every
// output frame is made the same way, so a still shot keeps one level from frame to
// frame (no flicker between the frames that pass through and those mixed), as
// ffmpeg's blending interpolation keeps it; on a moving shot each mixed frame lies
// between the two it is made from. Checked through both renderers an export uses
// and through the viewer's pictures.
#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Engine/Timeline/ClipTimeMap.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Platform/Media/CompositionRenderer.h"
#include "Platform/Media/detail/RgbToYuv420.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/frame.h>
}

#include <cmath>
#include <cstdlib>
#include <vector>

namespace oryn::retimeblend {
namespace {

using test::MediaFixtures;

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kSourceFrames = 12;
// Half speed: each source frame is shown once as it is and once mixed with the next.
constexpr int kOutputFrames = 20;

// The three planes of one 4:2:0 picture, one after another.
using Planes = std::vector<uint8_t>;

constexpr size_t kLumaBytes = size_t(kWidth) * kHeight;
constexpr size_t kPlanesBytes = kLumaBytes * 3 / 2;

// `lavfi` (a source of 30 fps, 0.4 s, and its size) losslessly coded in 4:2:0 and tagged BT.709 video range,
// so the decoder's frames can reach an encoder as they are.
QString shot(MediaFixtures& fixtures, const QString& name, const QString& lavfi)
{
    return fixtures.make(name, [&](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", lavfi, "-c:v", "libx264", "-qp", "0", "-pix_fmt", "yuv420p",
                                      "-color_range", "tv", "-colorspace", "bt709", "-color_primaries", "bt709",
                                      "-color_trc", "bt709", out});
    });
}

// What an encoder is given: a decoded frame's planes as they are, an image converted
// as the movie encoder converts it.
Planes planesOf(const VideoPicture& picture)
{
    Planes out(kPlanesBytes);
    uint8_t* y = out.data();
    uint8_t* cb = y + kLumaBytes;
    uint8_t* cr = cb + kLumaBytes / 4;
    if (const AVFrame* f = picture.decodedFrame()) {
        EXPECT_EQ(f->width, kWidth);
        EXPECT_EQ(f->height, kHeight);
        for (int row = 0; row < kHeight; ++row)
            std::copy_n(f->data[0] + row * f->linesize[0], kWidth, y + row * kWidth);
        for (int row = 0; row < kHeight / 2; ++row) {
            std::copy_n(f->data[1] + row * f->linesize[1], kWidth / 2, cb + row * kWidth / 2);
            std::copy_n(f->data[2] + row * f->linesize[2], kWidth / 2, cr + row * kWidth / 2);
        }
        return out;
    }
    const QImage rgb = picture.image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(rgb.size(), QSize(kWidth, kHeight));
    media_detail::rgb32ToYuv420(rgb.constBits(), rgb.bytesPerLine(), kWidth, kHeight, y, kWidth, cb, kWidth / 2, cr,
                                kWidth / 2);
    return out;
}

double meanLuma(const Planes& p)
{
    double sum = 0;
    for (size_t i = 0; i < kLumaBytes; ++i)
        sum += p[i];
    return sum / double(kLumaBytes);
}

// The mean absolute change of luma from one frame to the next, over the sequence.
double frameToFrameDifference(const std::vector<Planes>& frames)
{
    double sum = 0;
    for (size_t f = 1; f < frames.size(); ++f)
        for (size_t i = 0; i < kLumaBytes; ++i)
            sum += std::abs(int(frames[f][i]) - int(frames[f - 1][i]));
    return sum / double(kLumaBytes * (frames.size() - 1));
}

// ffmpeg's blending interpolation of the same half-speed slow motion, as 4:2:0 planes.
std::vector<Planes> peerFrames(const QString& source)
{
    QTemporaryDir dir;
    const QString raw = dir.filePath(QStringLiteral("peer.yuv"));
    if (!MediaFixtures::ffmpeg({"-i", source, "-vf", "setpts=2*PTS,minterpolate=fps=30:mi_mode=blend", "-frames:v",
                                QString::number(kOutputFrames), "-f", "rawvideo", "-pix_fmt", "yuv420p", raw}))
        return {};
    QFile file(raw);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = file.readAll();
    std::vector<Planes> frames;
    for (qsizetype at = 0; at + qsizetype(kPlanesBytes) <= all.size(); at += qsizetype(kPlanesBytes))
        frames.emplace_back(all.begin() + at, all.begin() + at + qsizetype(kPlanesBytes));
    return frames;
}

Timeline halfSpeed()
{
    Clip clip = test::clipAt("c", 0, kOutputFrames);
    clip.assetId = QStringLiteral("s");
    clip.sourceOutFrame = kOutputFrames;
    clip.editDetails().speed = 0.5;
    clip.editDetails().retimerQuality = RetimerQuality::frameBlend;
    Timeline timeline = test::timelineOf({clip});
    timeline.frameRate = 30;
    return timeline;
}

std::shared_ptr<const RenderGraph> graphOf(const QString& source)
{
    MediaAsset asset;
    asset.id = QStringLiteral("s");
    asset.filePath = source;
    asset.frameRate = 30;
    asset.durationFrames = kSourceFrames;
    asset.width = kWidth;
    asset.height = kHeight;
    RenderGraphBuilder::Request request;
    request.projectSize = QSize(kWidth, kHeight);
    return std::make_shared<const RenderGraph>(
        RenderGraphBuilder::build(halfSpeed(), QHash<QString, MediaAsset>{{asset.id, asset}}, request));
}

enum class Path { renderGraph, composition, viewer };

struct PathCase {
    const char* what;
    Path path;
};

const PathCase kPaths[] = {
    {"render graph to an encoder", Path::renderGraph},
    {"composition to an encoder", Path::composition},
    {"viewer pictures", Path::viewer},
};

// The half-speed slow motion of `source` along `path`, frame by frame, as planes.
std::vector<Planes> oursAlong(Path path, const QString& source)
{
    std::vector<Planes> frames;
    if (path == Path::composition) {
        Composition composition;
        CompositionTrack track;
        EXPECT_TRUE(track.insertRetimedRange(source, MediaTime::zero(), MediaTime(kOutputFrames / 2, 30),
                                             MediaTime(kOutputFrames, 30), MediaTime::zero(), false, true));
        composition.videoTracks = {track};
        composition.videoComposition.renderSize = QSize(kWidth, kHeight);
        composition.videoComposition.frameDuration = MediaTime(1, 30);
        CompositionVideoRenderer renderer(std::move(composition));
        for (int f = 0; f < kOutputFrames; ++f)
            frames.push_back(planesOf(renderer.drawFrame(renderer.prepareFrame(MediaTime(f, 30), true))));
        return frames;
    }
    const auto graph = graphOf(source);
    // Odd frames lie halfway between two source frames, even ones on a source frame.
    const ClipTimeMap& time = graph->clips.value(QStringLiteral("c")).time;
    for (int f = 0; f + 1 < kOutputFrames; ++f)
        EXPECT_FLOAT_EQ(time.shownAt(f).weight, f % 2 ? 0.5f : 0.0f) << "frame " << f;
    RenderGraphRenderer renderer(graph, QSize(kWidth, kHeight));
    for (int f = 0; f < kOutputFrames; ++f) {
        if (path == Path::viewer)
            frames.push_back(planesOf(VideoPicture(renderer.renderFrame(f))));
        else
            frames.push_back(planesOf(renderer.drawPicture(renderer.prepare(f, true))));
    }
    return frames;
}

TEST(RetimeBlend, AStillShotKeepsOneLevelOnEveryFrameAsFfmpegBlendingDoes)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString still =
        shot(fixtures, QStringLiteral("retime_still_bars_v1.mp4"), QStringLiteral("smptebars=s=64x48:r=30:d=0.4"));
    ASSERT_FALSE(still.isEmpty());
    const std::vector<Planes> peer = peerFrames(still);
    ASSERT_GE(peer.size(), size_t(kOutputFrames - 2));
    const double peerDifference = frameToFrameDifference(peer);
    for (const PathCase& c : kPaths) {
        const std::vector<Planes> ours = oursAlong(c.path, still);
        ASSERT_EQ(ours.size(), size_t(kOutputFrames)) << c.what;
        const double first = meanLuma(ours.front());
        for (size_t f = 1; f < ours.size(); ++f)
            EXPECT_NEAR(meanLuma(ours[f]), first, 1e-9) << c.what << ", frame " << f;
        EXPECT_LE(frameToFrameDifference(ours), peerDifference + 1e-9) << c.what << "; ffmpeg " << peerDifference;
    }
}

TEST(RetimeBlend, AMixedFrameOfAMovingShotLiesBetweenTheFramesAroundIt)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    // A pan of about seven pixels a frame.
    const QString moving = shot(fixtures, QStringLiteral("retime_moving_card_v2.mp4"),
                                QStringLiteral("testsrc2=s=320x48:r=30:d=0.4,crop=w=64:h=48:x='t*200':y=0"));
    ASSERT_FALSE(moving.isEmpty());
    for (const PathCase& c : kPaths) {
        const std::vector<Planes> ours = oursAlong(c.path, moving);
        ASSERT_EQ(ours.size(), size_t(kOutputFrames)) << c.what;
        // The shot moves: mixing nothing would pass unnoticed otherwise.
        EXPECT_GT(frameToFrameDifference(ours), 1.0) << c.what;
        for (int f = 1; f + 1 < kOutputFrames; f += 2) {
            const Planes& before = ours[size_t(f - 1)];
            const Planes& mixed = ours[size_t(f)];
            const Planes& after = ours[size_t(f + 1)];
            // Through RGB a sample may land one code value off.
            const int slack = c.path == Path::viewer ? 1 : 0;
            int outside = 0;
            double offMean = 0;
            for (size_t i = 0; i < kPlanesBytes; ++i) {
                const int lo = std::min(before[i], after[i]), hi = std::max(before[i], after[i]);
                outside += mixed[i] < lo - slack || mixed[i] > hi + slack;
                offMean += std::abs(mixed[i] - (before[i] + after[i]) / 2.0);
            }
            EXPECT_EQ(outside, 0) << c.what << ", frame " << f;
            EXPECT_LE(offMean / double(kPlanesBytes), 0.5 + slack) << c.what << ", frame " << f;
        }
    }
}

TEST(RetimeBlend, EveryFrameOfAMovingShotIsFfmpegBlendingsSampleForSample)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    // A slow pan of about two pixels a frame: the frames between differ a little
    // from the ones around them, and a mixed frame's level lies between theirs.
    const QString slow = shot(fixtures, QStringLiteral("retime_slow_card_v1.mp4"),
                              QStringLiteral("testsrc2=s=160x48:r=30:d=0.4,crop=w=64:h=48:x='t*60':y=0"));
    ASSERT_FALSE(slow.isEmpty());
    const std::vector<Planes> peer = peerFrames(slow);
    ASSERT_GE(peer.size(), size_t(kOutputFrames - 2));
    for (const PathCase& c : kPaths) {
        if (c.path == Path::viewer)
            continue; // through RGB: held to lying between, above
        const std::vector<Planes> ours = oursAlong(c.path, slow);
        ASSERT_EQ(ours.size(), size_t(kOutputFrames)) << c.what;
        // The last frame lies past the composition's range, which ends on a source frame.
        for (size_t f = 0; f + 1 < ours.size() && f < peer.size(); ++f) {
            int differing = 0;
            for (size_t i = 0; i < kPlanesBytes; ++i)
                differing += ours[f][i] != peer[f][i];
            EXPECT_EQ(differing, 0) << c.what << ", frame " << f;
        }
    }
}

} // namespace
} // namespace oryn::retimeblend
