// The broadcast-safe limiter: its knee and chroma limit on pictures, its place at
// the end of a clip's chain, and the levels of a movie exported through it.
#include "Core/Engine/Picture/BroadcastSafeNode.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "Core/Engine/Analysis/BroadcastSafeCheck.h"
#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/LayerNodes.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Export/TimelineExporter.h"
#include "Platform/Media/detail/RgbToYuv420.h"
#include "support/MediaFixtures.h"
#include "support/StoredEffectType.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace oryn {
namespace {

using test::MediaFixtures;

double luma(QRgb p)
{
    return (0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p)) / 255.0;
}

QRgb limited(QRgb colour, const char* standard, double strength, bool reduceWhite = false)
{
    const EffectNode* node = EffectNodeRegistry::shared().find(QStringLiteral("broadcast_safe"));
    EXPECT_NE(node, nullptr);
    if (!node)
        return colour;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(colour);
    EffectValues values;
    values.insert(QStringLiteral("standard"), QString::fromUtf8(standard));
    values.insert(QStringLiteral("strength"), strength);
    values.insert(QStringLiteral("reduceWhite"), reduceWhite);
    return BroadcastSafeNode::limit(picture, *node, values).pixel(1, 1);
}

TEST(BroadcastSafeLimiter, KneeAndChromaLimitPerStandard)
{
    struct Case {
        QRgb in;
        const char* standard;
        double strength;
        double minLuma, maxLuma;
    };
    const Case cases[] = {
        {qRgb(255, 255, 255), "Rec. 709 (HD)", 1.0, 0.95, 0.99}, // white rolls off below full scale
        {qRgb(255, 255, 255), "Rec. 709 (HD)", 0.0, 1.0, 1.0}, // no strength, no change
        {qRgb(128, 128, 128), "Rec. 709 (HD)", 1.0, 0.49, 0.52}, // mid grey untouched
        {qRgb(0, 0, 0), "Rec. 709 (HD)", 1.0, 0.02, 0.05}, // black just above the floor
        {qRgb(0, 0, 0), "NTSC (Analog)", 1.0, 0.075, 0.12}, // lifted to the setup
        {qRgb(0, 0, 0), "NTSC (Analog)", 0.5, 0.04, 0.065}, // half way
        {qRgb(10, 10, 10), "PAL (Analog)", 1.0, 0.075, 0.12},
    };
    for (const Case& c : cases) {
        const QRgb out = limited(c.in, c.standard, c.strength);
        SCOPED_TRACE(testing::Message() << c.standard << " " << qRed(c.in) << " strength " << c.strength);
        EXPECT_GE(luma(out), c.minLuma - 1e-3);
        EXPECT_LE(luma(out), c.maxLuma + 1e-3);
    }
    // Yellow is too hot for a composite signal: pulled in under 120 IRE, its hue kept.
    const QRgb yellow = limited(qRgb(255, 255, 0), "NTSC (Analog)", 1.0);
    const double y = luma(yellow);
    const double u = 0.492 * (qBlue(yellow) / 255.0 - y);
    const double v = 0.877 * (qRed(yellow) / 255.0 - y);
    EXPECT_LE(y + std::hypot(u, v), 1.2 + 0.01);
    EXPECT_GT(qRed(yellow), qBlue(yellow));
    // The digital standards keep nearly all of an in-gamut yellow's chroma.
    const QRgb digital = limited(qRgb(255, 255, 0), "Rec. 709 (HD)", 1.0);
    EXPECT_GT(qRed(digital) - qBlue(digital), 200);
    // Reduce white is a plain limit: nothing within the range moves.
    EXPECT_EQ(limited(qRgb(250, 250, 250), "Rec. 709 (HD)", 0.2, true), qRgb(250, 250, 250));
}

TEST(BroadcastSafeLimiter, LeavesTheEncoderRoomInsideTheVideoRange)
{
    // The hottest colours, limited and converted to 8-bit 4:2:0 as the exporter
    // does, stay far enough inside 16…235 (luma) and 16…240 (chroma) that the
    // ringing of H.264 at the high quality around their edges stays legal.
    constexpr int kLumaRoom = 9;
    constexpr int kChromaRoom = 18;
    const QRgb hottest[] = {
        qRgb(255, 255, 255), qRgb(0, 0, 0),     qRgb(255, 0, 0),   qRgb(0, 255, 0),     qRgb(0, 0, 255),
        qRgb(255, 255, 0),   qRgb(0, 255, 255), qRgb(255, 0, 255), qRgb(250, 250, 250), qRgb(6, 6, 6),
    };
    for (const QRgb colour : hottest) {
        SCOPED_TRACE(testing::Message() << std::hex << colour);
        const QRgb out = limited(colour, "Rec. 709 (HD)", 1.0);
        QImage picture(2, 2, QImage::Format_RGB32);
        picture.fill(out);
        std::array<uint8_t, 4> y{};
        uint8_t cb = 0, cr = 0;
        media_detail::rgb32ToYuv420(picture.constBits(), picture.bytesPerLine(), 2, 2, y.data(), 2, &cb, 1, &cr, 1);
        EXPECT_GE(y[0], 16 + kLumaRoom);
        EXPECT_LE(y[0], 235 - kLumaRoom);
        for (const int c : {int(cb), int(cr)}) {
            EXPECT_GE(c, 16 + kChromaRoom);
            EXPECT_LE(c, 240 - kChromaRoom);
        }
    }
}

TEST(BroadcastSafeLimiter, DrawsLastWhateverTheStackOrder)
{
    // An effect after the limiter in the stack paints the picture black; the
    // limiter still draws last, so black stands at the NTSC setup.
    EffectNodeRegistry registry;
    ASSERT_TRUE(registry.add(BroadcastSafeNode::node()));
    EffectNode paint;
    paint.type = QStringLiteral("test_paint_black");
    paint.kernel = [](const QList<QImage>& inputs, const EffectValues&, const NodeContext&) {
        QImage out = inputs.value(0);
        out.fill(Qt::black);
        return out;
    };
    ASSERT_TRUE(registry.add(paint));
    Effect limiter;
    limiter.type = EffectTypeName::broadcastSafe;
    limiter.parameters.insert(QStringLiteral("standard"), QStringLiteral("NTSC (Analog)"));
    Effect black;
    black.type = test::storedEffectType(paint.type);
    QImage picture(8, 8, QImage::Format_RGBA64_Premultiplied);
    picture.fill(Qt::white);
    NodeContext context;
    context.frameSize = picture.size();
    const QImage out = LayerNodes::applyEffects(picture, {limiter, black}, false, context, registry);
    EXPECT_GE(luma(out.convertToFormat(QImage::Format_RGB32).pixel(2, 2)), 0.074);
}

// signalstats of every frame of `path`, by key.
QMap<QString, QList<double>> signalstats(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"),
                  {"-nostdin", "-v", "error", "-i", path, "-vf", "signalstats=stat=brng,metadata=print:file=-", "-f",
                   "null", "-"});
    process.waitForFinished(-1);
    QMap<QString, QList<double>> values;
    const QRegularExpression line(QStringLiteral("lavfi\\.signalstats\\.([A-Z]+)=([-0-9.e]+)"));
    auto it = line.globalMatch(QString::fromUtf8(process.readAllStandardOutput()));
    while (it.hasNext()) {
        const auto m = it.next();
        values[m.captured(1)].append(m.captured(2).toDouble());
    }
    return values;
}

TEST(BroadcastSafeLimiter, AnExportThroughTheLimiterHasLegalLevels)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString hot = fixtures.lavfiH264(
        QStringLiteral("bs_hot2"),
        QStringLiteral("testsrc2=s=320x180:r=30:d=3,boxblur=2:1,format=yuv420p,lutyuv=y='clip(val*1.3-"
                       "30,0,255)':u='clip((val-128)*1.6+128,0,255)'"));
    ASSERT_FALSE(hot.isEmpty());
    MediaAsset asset;
    asset.id = QStringLiteral("hot");
    asset.name = asset.id;
    asset.filePath = hot;
    asset.frameRate = 30;
    asset.durationFrames = 90;
    asset.width = 320;
    asset.height = 180;
    QHash<QString, MediaAsset> assets{{asset.id, asset}};

    const auto exported = [&](const QList<Effect>& effects, const QString& name, int encoderThreads) {
        Clip clip = test::clipAt("c", 0, 60);
        clip.assetId = asset.id;
        clip.editDetails().effects = effects;
        const Timeline timeline = test::timelineOf({clip});
        RenderGraphBuilder::Request request;
        request.projectSize = QSize(320, 180);
        auto dir = test::makeTempDir();
        TimelineExportRequest render;
        render.pictures = std::make_shared<const RenderGraph>(RenderGraphBuilder::build(timeline, assets, request));
        render.soundTimeline = timeline;
        render.soundAssets = assets;
        render.outputPath = test::buildDir() + QStringLiteral("/broadcast-safe-%1.mp4").arg(name);
        render.renderSizeOverride = QSize(320, 180);
        render.exactFrameDuration = MediaTime(1, 30);
        render.qualityMode = ExportQualityMode::high;
        render.encoderThreads = encoderThreads;
        const auto result = TimelineExporter::run(render);
        EXPECT_TRUE(result) << qPrintable(result ? QString() : result.error().description());
        return signalstats(render.outputPath);
    };

    // Untouched, the source's super-whites and sub-blacks reach the movie.
    const auto raw = exported({}, QStringLiteral("off"), 4);
    ASSERT_EQ(raw[QStringLiteral("BRNG")].size(), 60);
    const QList<double> rawPeaks = raw.value(QStringLiteral("YMAX"));
    ASSERT_FALSE(rawPeaks.isEmpty());
    EXPECT_GT(*std::max_element(rawPeaks.begin(), rawPeaks.end()), 235);

    Effect limiter;
    limiter.id = QStringLiteral("broadcast_safe_c");
    limiter.type = EffectTypeName::broadcastSafe;
    limiter.parameters.insert(QStringLiteral("standard"), QStringLiteral("Rec. 709 (HD)"));
    limiter.parameters.insert(QStringLiteral("strength"), 1.0);
    // x264 rings differently with each number of threads it runs, and left to
    // itself it runs one and a half per core it may use. The counts it picks on
    // one, two, three, four and eight cores (1, 3, 4, 6, 12), and 2, are each
    // exported here, so what is checked does not hang on the machine's cores.
    for (const int threads : {1, 2, 3, 4, 6, 12}) {
        SCOPED_TRACE(testing::Message() << threads << " encoder threads");
        const auto safe = exported({limiter}, QStringLiteral("on-%1").arg(threads), threads);
        ASSERT_EQ(safe[QStringLiteral("BRNG")].size(), 60);
        for (int n = 0; n < 60; ++n) {
            EXPECT_EQ(safe[QStringLiteral("BRNG")][n], 0.0) << "frame " << n;
            EXPECT_GE(safe[QStringLiteral("YMIN")][n], 16) << "frame " << n;
            EXPECT_LE(safe[QStringLiteral("YMAX")][n], 235) << "frame " << n;
        }
    }
}

} // namespace
} // namespace oryn
