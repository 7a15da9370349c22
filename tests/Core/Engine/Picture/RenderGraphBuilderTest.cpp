/*
 * Checks what a render graph holds after it is built from a timeline, a table of assets and a
 * request: its clips, their files, its length and the graphs nested in it. The helpers build
 * assets that exist only as records, and the request's fileExists callback stands in for the disk,
 * so the tests need no media files. A clip finds its asset by id, and clipAt("a") refers to
 * "asset-a", so the ids given to asset() have to follow that pattern. The last test also draws a
 * frame, to show that a nested graph reaches the renderer.
 */
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Models/Media/MediaAsset.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::clipAt;
using test::ofType;
using test::timelineOf;

MediaAsset asset(const char* id, const char* path)
{
    MediaAsset a;
    a.id = QString::fromLatin1(id);
    a.name = QString::fromLatin1(id);
    a.filePath = QString::fromLatin1(path);
    a.frameRate = 30;
    a.durationFrames = 300;
    return a;
}

// Keyed by the asset's own id, so a later asset with the same id would replace the earlier one.
QHash<QString, MediaAsset> assets(std::initializer_list<MediaAsset> list)
{
    QHash<QString, MediaAsset> out;
    for (const MediaAsset& a : list)
        out.insert(a.id, a);
    return out;
}

RenderGraphBuilder::Request onDisk(QSet<QString> files, QSize size = {64, 36})
{
    RenderGraphBuilder::Request r;
    r.projectSize = size;
    // The set is captured by value, because the callback is called after this function has
    // returned.
    r.fileExists = [files](const QString& path) { return files.contains(path); };
    return r;
}

TEST(RenderGraphBuilder, HoldsTheClipsItsLayersDrawWithTheirFiles)
{
    Clip hidden = clipAt("off", 0, 30, 3);
    hidden.disabled = true;
    const Timeline timeline =
        timelineOf({clipAt("a", 0, 100), clipAt("b", 100, 50)},
                   {clipAt("c", 10, 20, 1), hidden, ofType(clipAt("t", 120, 60, 2), NLEClipType::title)});
    // The file of "asset-off" is left out of the files on disk, so the disabled clip would show up
    // as missing if it were counted.
    const RenderGraph graph =
        RenderGraphBuilder::build(timeline,
                                  assets({asset("asset-a", "/m/a.mov"), asset("asset-b", "/m/b.mov"),
                                          asset("asset-c", "/m/c.mov"), asset("asset-off", "/m/off.mov")}),
                                  onDisk({"/m/a.mov", "/m/b.mov", "/m/c.mov"}));
    // The storyline ends at 100 + 50 = 150, and the title runs to 120 + 60 = 180.
    EXPECT_EQ(graph.lengthFrames(), 180); // the title past the storyline's end
    EXPECT_EQ(QSet<QString>(graph.clips.keyBegin(), graph.clips.keyEnd()), (QSet<QString>{"a", "b", "c", "t"}));
    EXPECT_EQ(graph.clips.value("c").filePath, QStringLiteral("/m/c.mov"));
    EXPECT_TRUE(graph.clips.value("t").filePath.isEmpty());
    EXPECT_TRUE(graph.missingMedia().isEmpty()); // the disabled clip's file does not count
}

TEST(RenderGraphBuilder, MissingMediaNamesTheClips)
{
    Clip gone = clipAt("gone", 10, 20, 1);
    gone.name = QStringLiteral("B-roll 2");
    // Two ways to be missing: "gone" has an asset whose file is not on disk, and "noasset" refers
    // to an asset that is not in the table.
    const Timeline timeline = timelineOf({clipAt("a", 0, 100)}, {gone, clipAt("noasset", 50, 10, 2)});
    const RenderGraph graph = RenderGraphBuilder::build(
        timeline, assets({asset("asset-a", "/m/a.mov"), asset("asset-gone", "/m/gone.mov")}), onDisk({"/m/a.mov"}));
    const QList<RenderClip> missing = graph.missingMedia();
    // Stops the test before the list is indexed below.
    ASSERT_EQ(missing.size(), 2);
    EXPECT_EQ(missing[0].clip.name, QStringLiteral("B-roll 2"));
    EXPECT_EQ(missing[1].clip.id, QStringLiteral("noasset"));
}

TEST(RenderGraphBuilder, ProxiesOnlyWhereAsked)
{
    MediaAsset a = asset("asset-a", "/m/a.mov");
    a.useProxy = true;
    a.proxyFilePath = QStringLiteral("/m/a_proxy.mov");
    const Timeline timeline = timelineOf({clipAt("a", 0, 100)});
    // Both files exist in both requests, so only useProxies decides which one is taken.
    RenderGraphBuilder::Request viewer = onDisk({"/m/a.mov", "/m/a_proxy.mov"});
    viewer.useProxies = true;
    EXPECT_EQ(RenderGraphBuilder::build(timeline, assets({a}), viewer).clips.value("a").filePath,
              QStringLiteral("/m/a_proxy.mov"));
    EXPECT_EQ(RenderGraphBuilder::build(timeline, assets({a}), onDisk({"/m/a.mov", "/m/a_proxy.mov"}))
                  .clips.value("a")
                  .filePath,
              QStringLiteral("/m/a.mov"));
}

TEST(RenderGraphBuilder, CompoundClipsCarryTheirOwnGraph)
{
    Clip compound = ofType(clipAt("cc", 0, 60), NLEClipType::compound);
    compound.editDetails().compoundTimelineId = QStringLiteral("inner");
    // No file exists here, as neither the compound nor the generator inside it needs one.
    RenderGraphBuilder::Request request = onDisk({});
    Timeline inner = timelineOf({ofType(clipAt("g", 0, 60), NLEClipType::generator)});
    inner.primaryStoryline[0].name = QStringLiteral("Color Bars");
    // The key must equal the clip's compoundTimelineId, whereas the built graph is filed under the
    // id of the compound clip, "cc".
    request.compoundTimelines.insert(QStringLiteral("inner"), inner);
    const RenderGraph graph = RenderGraphBuilder::build(timelineOf({compound}), {}, request);
    // A missing key would yield a null pointer, which the next line would dereference.
    ASSERT_TRUE(graph.compounds.contains(QStringLiteral("cc")));
    EXPECT_EQ(graph.compounds.value(QStringLiteral("cc"))->lengthFrames(), 60);
    // Drawn through the compound: the bars of the inner generator.
    RenderGraphRenderer renderer(std::make_shared<const RenderGraph>(graph), QSize(70, 20));
    EXPECT_EQ(renderer.renderFrame(5).pixel(5, 10), qRgb(191, 191, 191));
}

} // namespace
} // namespace oryn
