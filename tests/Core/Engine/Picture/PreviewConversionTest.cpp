// Only the viewer's renderer takes the one-pass conversion of its half-size
// preview; the export's renderer converts through the scaler as before.

#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Platform/Media/VideoFrameGenerator.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::MediaFixtures;

constexpr QSize kSource(640, 360);
// Exactly half of kSource in both directions, the case in which the two conversions are expected
// to differ.
constexpr QSize kPreview(320, 180);

QString source()
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    // One second at 30 fps gives the 30 frames that graphOf declares for the asset and its clip.
    return fixtures.make(QStringLiteral("preview_conversion_640x360_v1.mp4"), [](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=640x360:rate=30:duration=1", "-c:v",
                                      "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-colorspace", "bt709",
                                      out});
    });
}

std::shared_ptr<const RenderGraph> graphOf(const QString& path)
{
    MediaAsset asset;
    asset.id = QStringLiteral("s");
    asset.name = asset.id;
    asset.filePath = path;
    asset.frameRate = 30;
    asset.durationFrames = 30;
    asset.width = kSource.width();
    asset.height = kSource.height();
    Clip c = test::clipAt("c", 0, 30);
    c.assetId = asset.id;
    RenderGraphBuilder::Request request;
    // The project keeps the source's size while the tests' renderers draw at kPreview, so the
    // halving happens in the renderer and not in the graph.
    request.projectSize = kSource;
    return std::make_shared<const RenderGraph>(
        RenderGraphBuilder::build(test::timelineOf({c}), {{asset.id, asset}}, request));
}

// The picture a plain generator gives of `frame` at the preview size.
QImage decoded(const QString& path, qint64 frame, bool preview)
{
    // This is the reference for the tests: apart from the preview flag, both variants are set up
    // identically. A null image means that the file or the frame could not be read.
    auto generator = VideoFrameGenerator::open(path);
    if (!generator)
        return {};
    (*generator)->setTolerance(MediaTime::zero(), MediaTime::zero());
    (*generator)->setFastConversion(true);
    (*generator)->setPreviewConversion(preview);
    (*generator)->setMaximumSize(kPreview);
    // Half a frame is added to hit the middle of the frame: frame 9 is asked for at 9.5 / 30 s,
    // clear of both its edges.
    auto image = (*generator)->copyImage(MediaTime::fromSeconds((double(frame) + 0.5) / 30.0, 90000));
    return image ? image->convertToFormat(QImage::Format_RGB32) : QImage();
}

TEST(PreviewConversion, OnlyTheViewersRendererConvertsInOnePass)
{
    const QString path = source();
    ASSERT_FALSE(path.isEmpty());
    const auto graph = graphOf(path);
    RenderGraphRenderer viewer(graph, kPreview);
    viewer.setForViewer(true);
    viewer.setReadAhead(4); // pictures decoded ahead on helpers convert alike
    RenderGraphRenderer exporter(graph, kPreview);
    // Frames 0 to 3 run forward, where reading ahead can serve them, while 9 and 20 jump past the
    // four pictures read ahead.
    for (const qint64 frame : {0, 1, 2, 3, 9, 20}) {
        const QImage preview = decoded(path, frame, true);
        const QImage scaled = decoded(path, frame, false);
        ASSERT_FALSE(preview.isNull() || scaled.isNull()) << frame;
        // If both conversions gave the same picture, the two expectations below would hold
        // whichever one a renderer used.
        ASSERT_NE(preview, scaled) << "the two conversions are told apart";
        EXPECT_EQ(viewer.renderFrame(frame), preview) << frame;
        EXPECT_EQ(exporter.renderFrame(frame), scaled) << frame;
    }
}

// A renderer that becomes the viewer's after it has drawn (its decoders open)
// converts the viewer's way from then on, and back.
TEST(PreviewConversion, ARendererTurnedViewerConvertsAsTheViewerFromThen)
{
    const QString path = source();
    ASSERT_FALSE(path.isEmpty());
    RenderGraphRenderer renderer(graphOf(path), kPreview);
    // Drawing once before the switch opens the decoder with the scaler's conversion, so the change
    // has to reach a decoder already in use.
    EXPECT_EQ(renderer.renderFrame(4), decoded(path, 4, false));
    renderer.setForViewer(true);
    EXPECT_EQ(renderer.renderFrame(4), decoded(path, 4, true)) << "the picture kept from before is not given again";
    // Frame 5 has not been asked for before, so this checks fresh decoding after the switch, where
    // the line above checks a repeated frame.
    EXPECT_EQ(renderer.renderFrame(5), decoded(path, 5, true));
    renderer.setForViewer(false);
    // The way back is checked on a new frame as well, so no picture drawn earlier can answer for
    // it.
    EXPECT_EQ(renderer.renderFrame(6), decoded(path, 6, false));
}

} // namespace
} // namespace oryn
