#include "Export/TimelineExporterPipeline.h"

#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "support/AddressSanitizer.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::MediaFixtures;

/// The most frames the pipeline keeps decoded ahead of the encoder on any machine:
/// four drawn side by side at most, four more decoded ahead of them.
constexpr qint64 kMostFramesInFlight = 8;

Clip clip(const QString& id, const QString& assetId, qint64 start, qint64 duration, qint64 in)
{
    Clip c;
    c.id = id;
    c.assetId = assetId;
    c.type = NLEClipType::video;
    c.timelineStartFrame = start;
    c.durationFrames = duration;
    c.sourceInFrame = in;
    c.sourceOutFrame = in + duration;
    return c;
}

// Stacked lanes of cuts, a clip every `clipFrames`, for `clips` clips: the storyline
// and `lanes - 1` half-size pictures over it, so every frame is drawn rather than
// passed on as decoded.
std::shared_ptr<const RenderGraph> stackedCuts(const QString& path, int clips, qint64 clipFrames, int lanes = 2,
                                               QSize size = QSize(320, 180))
{
    QHash<QString, MediaAsset> assets;
    MediaAsset a;
    a.id = QStringLiteral("A");
    a.filePath = path;
    a.frameRate = 30;
    assets.insert(a.id, a);
    Timeline t;
    t.frameRate = 30;
    for (int i = 0; i < clips; ++i) {
        const qint64 in = (i * 7) % 100;
        t.primaryStoryline.append(clip(QStringLiteral("s%1").arg(i), a.id, i * clipFrames, clipFrames, in));
        for (int lane = 1; lane < lanes; ++lane) {
            Clip over = clip(QStringLiteral("o%1-%2").arg(i).arg(lane), a.id, i * clipFrames, clipFrames, in + 20);
            over.layerIndex = lane;
            over.editDetails().transform.scale = 0.5;
            t.connectedClips.append(over);
        }
    }
    RenderGraphBuilder::Request request;
    request.projectSize = size;
    return std::make_shared<const RenderGraph>(RenderGraphBuilder::build(t, assets, request));
}

// What an export holds is bounded by the frames it keeps in flight, not by the
// programme: a programme eight times as long keeps no more frames decoded ahead of
// the encoder than a short one, and never more than the fixed number, while every
// frame still comes, in order, drawn.
TEST(TimelineExporterPipeline, FramesInFlightStayBoundedHoweverLongTheProgramme)
{
    MediaFixtures fixtures{test::fixtureCacheDir()};
    const QString source = fixtures.indexedH264Mp4();
    ASSERT_FALSE(source.isEmpty());
    constexpr qint64 kClipFrames = 10;
    struct Case {
        const char* name;
        int clips;
    };
    const Case cases[] = {{"short", 3}, {"eight times as long", 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 frames = c.clips * kClipFrames;
        ExportPictures pictures{stackedCuts(source, c.clips, kClipFrames), QSize(320, 180), 0, std::nullopt};
        TimelineExporterPipeline pipeline(Composition{}, MediaTime(1, 30), frames, false, pictures);
        qint64 handed = 0;
        // An encoder that falls behind: after the first frame it takes none until
        // the decoding loop waits for it.
        auto first = pipeline.next();
        ASSERT_TRUE(first);
        ++handed;
        const qint64 held = pipeline.framesAheadOnceDecodingRests();
        EXPECT_GE(held, 1);
        EXPECT_LE(held, kMostFramesInFlight) << "of " << frames << " frames";
        while (auto frame = pipeline.next()) {
            ASSERT_TRUE(frame->failure.isEmpty()) << frame->failure.toStdString();
            ASSERT_EQ(frame->picture.size(), QSize(320, 180)) << "frame " << handed;
            const QImage image = frame->picture.image();
            ASSERT_FALSE(image.isNull()) << "frame " << handed;
            ++handed;
        }
        EXPECT_EQ(handed, frames);
        EXPECT_GE(pipeline.mostFramesAhead(), 1);
        EXPECT_LE(pipeline.mostFramesAhead(), kMostFramesInFlight) << "of " << frames << " frames";
    }
}

// Frames of large stacked pictures are held fewer at once: four 2160p layers put
// some 165 MB of pictures in every frame (four decoded, one finished), so an
// encoder that falls behind finds no more than the pipeline's bytes ahead of it
// waiting, far fewer frames than smaller pictures would fill.
TEST(TimelineExporterPipeline, LargeStackedFramesAreHeldFewerAtOnce)
{
    if (test::kUnderAddressSanitizer)
        GTEST_SKIP() << "2160p pictures by the dozen under the address checker";
    MediaFixtures fixtures{test::fixtureCacheDir()};
    const QSize size(3840, 2160);
    const QString source = fixtures.sizedClip(size.width(), size.height());
    ASSERT_FALSE(source.isEmpty());
    constexpr int kLanes = 4;
    constexpr qint64 kFrames = 12;
    ExportPictures pictures{stackedCuts(source, 4, kFrames / 4, kLanes, size), size, 0, std::nullopt};
    TimelineExporterPipeline pipeline(Composition{}, MediaTime(1, 30), kFrames, false, pictures);
    auto first = pipeline.next();
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->failure.isEmpty()) << first->failure.toStdString();
    const qint64 frameBytes = qint64(size.width()) * size.height() * 4 * (kLanes + 1);
    const qint64 held = pipeline.framesAheadOnceDecodingRests();
    EXPECT_GE(held, 1);
    EXPECT_LE(held, TimelineExporterPipeline::kMostBytesAhead / frameBytes + 1);
    qint64 handed = 1;
    while (auto frame = pipeline.next()) {
        ASSERT_TRUE(frame->failure.isEmpty()) << frame->failure.toStdString();
        ASSERT_EQ(frame->picture.size(), size) << "frame " << handed;
        ++handed;
    }
    EXPECT_EQ(handed, kFrames);
}

} // namespace
} // namespace oryn
