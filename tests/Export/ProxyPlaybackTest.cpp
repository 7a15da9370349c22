/*
 * Checks which file a media asset plays from, its original or its smaller proxy, first as a bare
 * decision and then on real video. The decision test feeds made-up answers about the disk to
 * ProxyPlayback::choose. The second test makes a proxy with ProxyGenerator, builds a render graph
 * per mode and decodes the file the graph names, since the picture size tells the two files apart.
 * It then exports the same timeline with the proxy switched on and expects the original's size
 * back.
 */
#include "Core/Engine/ProxyPlayback.h"
#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Export/ProxyGenerator.h"
#include "Export/TimelineExporter.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Media/VideoFrameGenerator.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace oryn;

namespace {

// Proxy path and mode stay unset for the tests to fill in. The 30 frames at 30 fps describe one
// second of media.
MediaAsset assetAt(const QString& path)
{
    MediaAsset a;
    a.id = QStringLiteral("asset-a");
    a.name = QStringLiteral("a");
    a.filePath = path;
    a.frameRate = 30;
    a.durationFrames = 30;
    return a;
}

// Decodes a real picture, 0.1 s in. A file that does not open or decode gives an empty size, which
// matches none of the expected sizes, so the caller's comparison fails.
QSize decodedSize(const QString& path)
{
    auto reader = VideoFrameGenerator::open(path);
    if (!reader)
        return {};
    const auto image = (*reader)->copyImage(MediaTime::fromSeconds(0.1));
    return image ? image->size() : QSize();
}

} // namespace

TEST(ProxyPlayback, ModeChoosesTheFile)
{
    const QString original = QStringLiteral("/m/a.mov");
    const QString proxy = QStringLiteral("/p/a_proxy.mov");
    // An unset mode takes the proxy only if the file is there and its marker names this asset's
    // source. `true` ignores the marker: row four plays a proxy marked for another file. `false`
    // keeps the original beside a matching proxy. The warning belongs to `true` without a proxy
    // file, as in row five; an unset mode falls back silently.
    const struct {
        std::optional<bool> mode;
        bool proxyThere;
        bool markerNamesSource;
        bool playsProxy;
        bool warns;
    } cases[] = {
        {std::nullopt, true, true, true, false},   {std::nullopt, true, false, false, false},
        {std::nullopt, false, true, false, false}, {true, true, false, true, false},
        {true, false, true, false, true},          {false, true, true, false, false},
    };
    for (const auto& c : cases) {
        MediaAsset asset = assetAt(original);
        asset.proxyFilePath = proxy;
        asset.useProxy = c.mode;
        // The callbacks answer for the disk: whether a path exists, and which source a proxy's
        // marker names. So none of these paths has to exist.
        const auto choice = ProxyPlayback::choose(
            asset, [&](const QString& path) { return path == proxy ? c.proxyThere : true; },
            [&](const QString&) { return c.markerNamesSource ? original : QStringLiteral("/m/other.mov"); });
        EXPECT_EQ(choice.path, c.playsProxy ? proxy : original);
        EXPECT_EQ(choice.proxy, c.playsProxy);
        EXPECT_EQ(choice.proxyMissing, c.warns);
    }
}

TEST(ProxyPlayback, ViewerDecodesTheProxyAndExportTheOriginal)
{
    test::MediaFixtures fixtures(test::fixtureCacheDir());
    auto dir = test::makeTempDir();
    const QString original = fixtures.testCard1080p(1);
    JobRegistry jobs;
    ProxyGenerator generator(dir->filePath(QStringLiteral("Proxies")), &jobs);
    MediaAsset asset = assetAt(original);
    auto job = generator.generate(asset);
    job.waitForFinished();
    ASSERT_TRUE(job.result().has_value());
    asset.proxyFilePath = *job.result();

    const Timeline timeline = test::timelineOf({test::clipAt("a", 0, 30)});
    RenderGraphBuilder::Request viewer;
    viewer.projectSize = QSize(1920, 1080);
    viewer.useProxies = true;
    const struct {
        std::optional<bool> mode;
        QSize decoded;
    } cases[] = {{true, QSize(960, 540)}, {std::nullopt, QSize(960, 540)}, {false, QSize(1920, 1080)}};
    // The proxy has half the original's width and height. By the rule of the test above, the unset
    // mode reaches it only if the generator also left a marker naming the original.
    for (const auto& c : cases) {
        asset.useProxy = c.mode;
        const RenderGraph graph = RenderGraphBuilder::build(timeline, {{asset.id, asset}}, viewer);
        const QString path = graph.clips.value(QStringLiteral("a")).filePath;
        EXPECT_EQ(decodedSize(path), c.decoded) << path.toStdString();
    }

    // Export builds its pictures without proxies, whatever the mode.
    asset.useProxy = true;
    // `useProxies` keeps its default here, unlike in the viewer request, and that has to outweigh
    // the asset's own mode of true.
    RenderGraphBuilder::Request exportRequest;
    exportRequest.projectSize = QSize(1920, 1080);
    TimelineExportRequest request;
    request.outputPath = dir->filePath(QStringLiteral("out.mp4"));
    request.qualityMode = ExportQualityMode::standard;
    request.pictures =
        std::make_shared<const RenderGraph>(RenderGraphBuilder::build(timeline, {{asset.id, asset}}, exportRequest));
    // Sound travels separately from the pictures, as the timeline and its assets, so the request
    // needs both besides the finished graph.
    request.soundTimeline = timeline;
    request.soundAssets = {{asset.id, asset}};
    EXPECT_EQ(request.pictures->clips.value(QStringLiteral("a")).filePath, original);
    const auto result = TimelineExporter::run(request);
    ASSERT_TRUE(result) << result.error().description().toStdString();
    EXPECT_EQ(test::MediaFixtures::ffprobe(request.outputPath, QStringLiteral("stream=width,height"),
                                           {QStringLiteral("-select_streams"), QStringLiteral("v:0")}),
              test::MediaFixtures::ffprobe(original, QStringLiteral("stream=width,height"),
                                           {QStringLiteral("-select_streams"), QStringLiteral("v:0")}));
}
