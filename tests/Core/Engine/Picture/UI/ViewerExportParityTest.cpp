// The viewer and the export draw one render graph: frames the viewer's renderer
// draws at full quality and frames of the exported movie agree up to codec loss,
// and the renderer agrees with ffmpeg's own filters on the same media.
#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Effects/KeyerParams.h"
#include "Core/Models/Effects/MaskLayer.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Export/TimelineExporter.h"
#include "Platform/Media/VideoFrameGenerator.h"
#include "support/ImageCompare.h"
#include "support/MediaFixtures.h"
#include "support/StoredEffectType.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

using test::MediaFixtures;
using test::psnr;

// A lossless 320×180 (or `size`) clip made by an ffmpeg source filter.
QString lossless(MediaFixtures& fixtures, const QString& name, const QString& source, int seconds)
{
    return fixtures.make(name + QStringLiteral("_v1.mkv"), [&](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i", source, "-t", QString::number(seconds), "-c:v", "ffv1", "-pix_fmt", "yuv444p", out});
    });
}

// PSNR of the luma (BT.709 weights): what a movie's codec keeps at full resolution.
// Its 4:2:0 chroma halves colour detail by design, so colour edges (the bars) are
// not a fault of the drawing.
double lumaPsnr(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 0;
    const auto luma = [](QRgb p) { return 0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p); };
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const double d = luma(a.pixel(x, y)) - luma(b.pixel(x, y));
            sum += d * d;
        }
    const double mse = sum / (double(a.width()) * a.height());
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

// The picture averaged over 8x8 blocks: a movie's 4:2:0 chroma moves colour only
// across a pixel or two at an edge, so the block colours keep every hue and level
// the drawing had; a wrong colour matrix or range shifts them all.
QImage blockColours(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QImage out(rgb.width() / 8, rgb.height() / 8, QImage::Format_RGB32);
    for (int by = 0; by < out.height(); ++by)
        for (int bx = 0; bx < out.width(); ++bx) {
            int r = 0, g = 0, b = 0;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    const QRgb p = rgb.pixel(bx * 8 + x, by * 8 + y);
                    r += qRed(p);
                    g += qGreen(p);
                    b += qBlue(p);
                }
            out.setPixel(bx, by, qRgb((r + 32) / 64, (g + 32) / 64, (b + 32) / 64));
        }
    return out;
}

MediaAsset assetOf(const QString& id, const QString& path, QSize size, qint64 frames)
{
    MediaAsset a;
    a.id = id;
    a.name = id;
    a.filePath = path;
    a.frameRate = 30;
    a.durationFrames = frames;
    a.width = size.width();
    a.height = size.height();
    return a;
}

Clip clipOf(const char* id, const char* asset, qint64 start, qint64 length, qint64 lane = 0)
{
    Clip c = test::clipAt(id, start, length, lane);
    c.assetId = QString::fromLatin1(asset);
    return c;
}

QImage movieFrame(const QString& path, qint64 frame)
{
    auto generator = VideoFrameGenerator::open(path);
    if (!generator)
        return {};
    (*generator)->setTolerance(MediaTime::zero(), MediaTime::zero());
    auto image = (*generator)->copyImage(MediaTime::fromSeconds((double(frame) + 0.5) / 30.0, 90000));
    return image ? image->convertToFormat(QImage::Format_RGB32) : QImage();
}

TEST(ViewerExportParity, ExportedFramesMatchTheViewersRenderer)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString base =
        lossless(fixtures, QStringLiteral("parity_card"),
                 MediaFixtures::drawnGradient(320, 180, 30, 4, {0x3050a0, 0xa06030, 0x6050a0, 0xa09030}, 0.1), 4);
    const QString broll =
        lossless(fixtures, QStringLiteral("parity_broll"), QStringLiteral("smptebars=s=320x180:r=30"), 4);
    ASSERT_FALSE(base.isEmpty());
    ASSERT_FALSE(broll.isEmpty());

    Clip connected = clipOf("broll", "b", 10, 80, 1);
    Transform& t = connected.editDetails().transform;
    t.scale = 0.5;
    t.rotation = 15;
    t.cropLeft = 0.1;
    t.cropBottom = 0.05;
    t.positionX = 40;
    t.cornerPinEnabled = true;
    t.cornerTRX = 12;
    t.cornerTRY = -8;
    Clip title = test::clipAt("title", 20, 70, 2);
    title.type = NLEClipType::title;
    title.assetId.reset();
    title.editDetails().titleText = QStringLiteral("Parity");
    Clip generator = test::clipAt("gen", 0, 100, 3);
    generator.type = NLEClipType::generated;
    generator.assetId.reset();
    generator.name = QStringLiteral("Solid Color");
    generator.editDetails().transform.scale = 0.2;
    generator.editDetails().transform.positionX = -110;
    generator.editDetails().transform.positionY = 55;
    const Timeline timeline = test::timelineOf({clipOf("main", "a", 0, 90)}, {connected, title, generator});
    QHash<QString, MediaAsset> assets;
    assets.insert("a", assetOf("a", base, QSize(320, 180), 120));
    assets.insert("b", assetOf("b", broll, QSize(320, 180), 120));

    RenderGraphBuilder::Request request;
    request.projectSize = QSize(320, 180);
    const auto graph = std::make_shared<const RenderGraph>(RenderGraphBuilder::build(timeline, assets, request));
    EXPECT_EQ(graph->lengthFrames(), 100); // the generator runs past the storyline

    auto dir = test::makeTempDir();
    TimelineExportRequest render;
    render.pictures = graph;
    render.soundTimeline = timeline;
    render.soundAssets = assets;
    render.outputPath = dir->filePath(QStringLiteral("parity.mp4"));
    render.renderSizeOverride = QSize(320, 180);
    render.exactFrameDuration = MediaTime(1, 30);
    render.qualityMode = ExportQualityMode::high;
    const auto result = TimelineExporter::run(render);
    ASSERT_TRUE(result) << qPrintable(result.error().description());

    RenderGraphRenderer viewer(graph, QSize(320, 180));
    for (qint64 frame : {5, 15, 45, 89, 95}) {
        const QImage drawn = viewer.renderFrame(frame);
        const QImage exported = movieFrame(render.outputPath, frame);
        EXPECT_GE(lumaPsnr(drawn, exported), 40.0) << "frame " << frame;
        EXPECT_GE(psnr(blockColours(drawn), blockColours(exported)), 40.0) << "frame " << frame;
        EXPECT_GE(psnr(drawn, exported), 30.0) << "frame " << frame;
    }
    // The movie is as long as the timeline: 100 frames.
    EXPECT_FALSE(movieFrame(render.outputPath, 99).isNull());
}

// A photo on the timeline is drawn for every frame of its clip, fitted into the
// frame like a movie of its size, by the viewer and in the exported movie.
TEST(ViewerExportParity, APhotoIsDrawnForItsWholeClipInViewerAndExport)
{
    auto dir = test::makeTempDir();
    // Red left half, blue right half, a white square: 160×90, the project's shape.
    QImage photo(160, 90, QImage::Format_RGB32);
    photo.fill(qRgb(200, 30, 30));
    for (int y = 0; y < 90; ++y)
        for (int x = 80; x < 160; ++x)
            photo.setPixel(x, y, qRgb(30, 40, 210));
    for (int y = 35; y < 55; ++y)
        for (int x = 70; x < 90; ++x)
            photo.setPixel(x, y, qRgb(255, 255, 255));
    const QString png = dir->filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(photo.save(png));

    MediaAsset still = assetOf("p", png, QSize(), 150);
    still.type = NLEMediaAssetType::image;
    still.frameRate = 0;
    still.width.reset();
    still.height.reset();
    QHash<QString, MediaAsset> assets;
    assets.insert("p", still);
    const Timeline timeline = test::timelineOf({clipOf("photo", "p", 0, 60)});
    RenderGraphBuilder::Request request;
    request.projectSize = QSize(320, 180);
    const auto graph = std::make_shared<const RenderGraph>(RenderGraphBuilder::build(timeline, assets, request));
    EXPECT_TRUE(graph->missingMedia().isEmpty());

    const QImage expected = photo.scaled(320, 180, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    RenderGraphRenderer viewer(graph, QSize(320, 180));
    for (qint64 frame : {0, 30, 59})
        EXPECT_GE(psnr(blockColours(viewer.renderFrame(frame)), blockColours(expected)), 35.0) << "frame " << frame;

    TimelineExportRequest render;
    render.pictures = graph;
    render.outputPath = dir->filePath(QStringLiteral("photo.mp4"));
    render.renderSizeOverride = QSize(320, 180);
    render.exactFrameDuration = MediaTime(1, 30);
    const auto result = TimelineExporter::run(render);
    ASSERT_TRUE(result) << qPrintable(result.error().description());
    for (qint64 frame : {5, 45})
        EXPECT_GE(psnr(blockColours(movieFrame(render.outputPath, frame)), blockColours(expected)), 30.0)
            << "frame " << frame;
}

TEST(ViewerExportParity, MissingMediaFailsTheExportNamingTheClip)
{
    Clip gone = clipOf("gone", "g", 0, 30);
    gone.name = QStringLiteral("Interview B");
    QHash<QString, MediaAsset> assets;
    assets.insert("g", assetOf("g", QStringLiteral("/nonexistent/interview_b.mov"), QSize(320, 180), 30));
    const Timeline timeline = test::timelineOf({gone});
    auto dir = test::makeTempDir();
    TimelineExportRequest render;
    render.pictures = std::make_shared<const RenderGraph>(RenderGraphBuilder::build(timeline, assets, {}));
    render.outputPath = dir->filePath(QStringLiteral("gone.mp4"));
    const auto result = TimelineExporter::run(render);
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().description().contains(QStringLiteral("Interview B")))
        << qPrintable(result.error().description());
    EXPECT_FALSE(QFileInfo::exists(render.outputPath));
}

// The same placement as ffmpeg's own filters on the same lossless media.
TEST(ViewerExportParity, RendererAgreesWithTheFfmpegFiltergraph)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString source =
        lossless(fixtures, QStringLiteral("parity_43_3s"), QStringLiteral("testsrc2=s=240x180:r=30"), 3);
    ASSERT_FALSE(source.isEmpty());
    QHash<QString, MediaAsset> assets;
    assets.insert("s", assetOf("s", source, QSize(240, 180), 90));
    RenderGraphBuilder::Request request;
    request.projectSize = QSize(320, 180);

    const auto draw = [&](const Clip& clip, qint64 frame) {
        const auto graph =
            std::make_shared<const RenderGraph>(RenderGraphBuilder::build(test::timelineOf({clip}), assets, request));
        RenderGraphRenderer renderer(graph, QSize(320, 180));
        return renderer.renderFrame(frame);
    };
    const auto reference = [&](const QString& tag, const QString& filter, int frame) {
        const QString png =
            fixtures.make(QStringLiteral("parity_ref43_%1_%2.png").arg(tag).arg(frame), [&](const QString& out) {
                return MediaFixtures::ffmpeg({"-i", source, "-vf",
                                              QStringLiteral("select=eq(n\\,%1),%2").arg(frame).arg(filter), "-vsync",
                                              "0", "-frames:v", "1", "-f", "image2", "-c:v", "png", out});
            });
        return QImage(png).convertToFormat(QImage::Format_RGB32);
    };
    const auto conformed = [](const char* mode) {
        Clip c = clipOf("c", "s", 0, 60);
        Effect e;
        e.type = EffectTypeName::spatialConform;
        e.parameters.insert(QStringLiteral("mode"), QString::fromLatin1(mode));
        c.editDetails().effects.append(e);
        return c;
    };
    struct Case {
        const char* name;
        Clip clip;
        const char* filter;
        int frame;
        double minimum;
    };
    Clip flipped = clipOf("c", "s", 0, 60);
    flipped.editDetails().transform.flipHorizontal = true;
    Clip cropped = clipOf("c", "s", 0, 60);
    cropped.editDetails().transform.cropLeft = 0.25;
    cropped.editDetails().transform.cropTop = 0.5;
    Clip kenBurns = clipOf("c", "s", 0, 61);
    Effect kb;
    kb.type = EffectTypeName::kenBurns;
    kb.parameters = {{"startScale", 100.0}, {"endScale", 200.0}, {"startX", 0.0},
                     {"startY", 0.0},       {"endX", 0.0},       {"endY", 0.0}};
    kenBurns.editDetails().effects.append(kb);
    const QList<Case> cases{
        {"fit", conformed("fit"), "pad=320:180:40:0", 3, 35},
        {"fill", conformed("fill"), "scale=320:240:flags=bilinear,crop=320:180:0:30", 3, 35},
        {"none", conformed("none"), "pad=320:180:40:0", 3, 35},
        {"flip", flipped, "hflip,pad=320:180:40:0", 3, 35},
        {"crop keeps its place", cropped, "crop=180:90:60:90,pad=320:180:100:90", 3, 35},
        {"Ken Burns first frame", kenBurns, "pad=320:180:40:0", 0, 35},
        {"Ken Burns middle frame", kenBurns, "scale=360:270:flags=bilinear,crop=320:180:20:45", 30, 35},
        {"Ken Burns last frame", kenBurns, "scale=480:360:flags=bilinear,crop=320:180:80:90", 60, 35},
    };
    for (const Case& c : cases) {
        const QImage ours = draw(c.clip, c.frame);
        const QImage theirs = reference(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_')),
                                        QString::fromLatin1(c.filter), c.frame);
        EXPECT_GE(psnr(ours, theirs), c.minimum) << c.name;
    }
}

TEST(ViewerExportParity, IdentityIsBitExactWithThePlainDecode)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString source =
        lossless(fixtures, QStringLiteral("parity_169"), QStringLiteral("testsrc2=s=320x180:r=30"), 2);
    ASSERT_FALSE(source.isEmpty());
    QHash<QString, MediaAsset> assets;
    assets.insert("s", assetOf("s", source, QSize(320, 180), 60));
    RenderGraphBuilder::Request request;
    request.projectSize = QSize(320, 180);
    const auto graph = std::make_shared<const RenderGraph>(
        RenderGraphBuilder::build(test::timelineOf({clipOf("c", "s", 0, 60)}), assets, request));
    RenderGraphRenderer renderer(graph, QSize(320, 180));
    auto plain = VideoFrameGenerator::open(source);
    ASSERT_TRUE(plain);
    (*plain)->setTolerance(MediaTime::zero(), MediaTime::zero());
    (*plain)->setFastConversion(true);
    for (qint64 frame : {0, 7, 31}) {
        const auto decoded = (*plain)->copyImage(MediaTime::fromSeconds((double(frame) + 0.5) / 30.0, 90000));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(renderer.renderFrame(frame), decoded->convertToFormat(QImage::Format_RGB32)) << frame;
    }
}

} // namespace
} // namespace oryn

namespace oryn {
namespace {

Effect effectOf(const char* type, QMap<QString, CodableValue> parameters = {})
{
    Effect e;
    e.type = test::storedEffectType(QString::fromLatin1(type));
    e.parameters = std::move(parameters);
    return e;
}

// Every kind of layer at once: storyline video under a masked grade, a connected
// clip blended by multiply at 60 %, a keyed green-screen layer, a title and a
// generator. The viewer draws each frame exactly as the export hands it to the
// encoder, and the movie holds them all.
TEST(LayeredExportMatchesViewer, EveryLayerDrawsAlikeAndReachesTheMovie)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString base =
        lossless(fixtures, QStringLiteral("layered_card"),
                 MediaFixtures::drawnGradient(320, 180, 30, 4, {0x3050a0, 0xa06030, 0x6050a0, 0xa09030}, 0.1), 4);
    const QString broll =
        lossless(fixtures, QStringLiteral("layered_broll"), QStringLiteral("smptebars=s=320x180:r=30"), 4);
    // A green screen with a skin-coloured subject on it.
    const QString screen = fixtures.make(QStringLiteral("layered_screen_v1.mkv"), [](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i",
                                      "color=c=0x14B43C:s=320x180:r=30:d=4,"
                                      "drawbox=x=120:y=40:w=80:h=100:color=0xC89070:t=fill",
                                      "-c:v", "ffv1", "-pix_fmt", "yuv444p", out});
    });
    ASSERT_FALSE(base.isEmpty() || broll.isEmpty() || screen.isEmpty());

    Clip main = clipOf("main", "a", 0, 90);
    MaskLayer left = MaskLayer::make(MaskType::shape);
    left.centerX = 0.25;
    left.width = 0.5;
    left.height = 1.0;
    left.feather = 12;
    main.editDetails().effects.append(
        effectOf("color_grade",
                 {{QStringLiteral("saturation"), CodableValue(-100.0)},
                  {QStringLiteral("masks"), CodableValue(CodableValue::Array{left.toStored()})},
                  {QStringLiteral("maskCompositeMode"), CodableValue(QStringLiteral("Intersect"))}}));
    Clip multiplied = clipOf("broll", "b", 0, 90, 1);
    multiplied.editDetails().transform.blendMode = QStringLiteral("Multiply");
    multiplied.editDetails().transform.opacity = 0.6;
    Clip keyed = clipOf("keyed", "c", 10, 80, 2);
    KeyerParams key;
    key.keyHue = 135;
    key.hueRange = 30;
    key.softness = 0.05;
    keyed.editDetails().effects.append(key.toEffect());
    keyed.editDetails().transform.scale = 0.6;
    Clip title = test::clipAt("title", 20, 70, 3);
    title.type = NLEClipType::title;
    title.assetId.reset();
    title.editDetails().titleText = QStringLiteral("Layers");
    Clip clouds = test::clipAt("clouds", 0, 90, 4);
    clouds.type = NLEClipType::generated;
    clouds.assetId.reset();
    clouds.editDetails().effects.append(effectOf("gen_clouds"));
    clouds.editDetails().transform.scale = 0.25;
    clouds.editDetails().transform.positionX = 100;
    clouds.editDetails().transform.positionY = 50;
    clouds.editDetails().transform.blendMode = QStringLiteral("screen");
    const Timeline timeline = test::timelineOf({main}, {multiplied, keyed, title, clouds});
    QHash<QString, MediaAsset> assets;
    assets.insert("a", assetOf("a", base, QSize(320, 180), 120));
    assets.insert("b", assetOf("b", broll, QSize(320, 180), 120));
    assets.insert("c", assetOf("c", screen, QSize(320, 180), 120));

    RenderGraphBuilder::Request request;
    request.projectSize = QSize(320, 180);
    const auto graph = std::make_shared<const RenderGraph>(RenderGraphBuilder::build(timeline, assets, request));
    RenderGraphRenderer viewer(graph, QSize(320, 180));
    viewer.setForViewer(true);
    RenderGraphRenderer encoderSide(graph, QSize(320, 180));
    RenderGraphRenderer plain(std::make_shared<const RenderGraph>(RenderGraphBuilder::build(
                                  test::timelineOf({clipOf("main", "a", 0, 90)}), assets, request)),
                              QSize(320, 180));
    for (qint64 frame = 2; frame < 90; frame += 4) {
        const QImage shown = viewer.renderFrame(frame);
        const VideoPicture handed = encoderSide.drawPicture(encoderSide.prepare(frame, true));
        ASSERT_FALSE(handed.isDecodedFrame()) << "every frame here is drawn";
        EXPECT_EQ(shown, handed.image().convertToFormat(QImage::Format_RGB32)) << "frame " << frame;
    }
    // The layers show: the grade's mask keeps the right half in colour, the key
    // lets the storyline through around the subject, the subject stays.
    const QImage mid = viewer.renderFrame(40);
    const QImage under = plain.renderFrame(40);
    EXPECT_NE(mid.pixel(40, 90), under.pixel(40, 90));
    const QRgb subject = mid.pixel(160, 90);
    EXPECT_GT(qRed(subject), qGreen(subject) + 20) << "the keyed layer's subject";
    const QRgb aroundSubject = mid.pixel(110, 60);
    EXPECT_LT(qGreen(aroundSubject), 200) << "no green screen left";

    auto dir = test::makeTempDir();
    TimelineExportRequest render;
    render.pictures = graph;
    render.soundTimeline = timeline;
    render.soundAssets = assets;
    render.outputPath = dir->filePath(QStringLiteral("layered.mp4"));
    render.renderSizeOverride = QSize(320, 180);
    render.exactFrameDuration = MediaTime(1, 30);
    render.qualityMode = ExportQualityMode::high;
    const auto result = TimelineExporter::run(render);
    ASSERT_TRUE(result) << qPrintable(result.error().description());
    for (qint64 frame : {12, 40, 77}) {
        const QImage drawn = viewer.renderFrame(frame);
        const QImage exported = movieFrame(render.outputPath, frame);
        EXPECT_GE(lumaPsnr(drawn, exported), 38.0) << "frame " << frame;
        EXPECT_GE(psnr(blockColours(drawn), blockColours(exported)), 36.0) << "frame " << frame;
    }
}

} // namespace
} // namespace oryn
