#include "Export/TimelineExporterPipeline.h"

#include "Core/Engine/Picture/RenderGraphBuilder.h"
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

// Two stacked lanes of cuts, a clip every `clipFrames`, for `clips` clips: the
// storyline and a half-size picture over it, so every frame is drawn rather than
// passed on as decoded.
std::shared_ptr<const RenderGraph> stackedCuts(const QString& path, int clips, qint64 clipFrames)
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
        Clip over = clip(QStringLiteral("o%1").arg(i), a.id, i * clipFrames, clipFrames, in + 20);
        over.layerIndex = 1;
        over.editDetails().transform.scale = 0.5;
        t.connectedClips.append(over);
    }
    RenderGraphBuilder::Request request;
    request.projectSize = QSize(320, 180);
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

} // namespace
} // namespace oryn
