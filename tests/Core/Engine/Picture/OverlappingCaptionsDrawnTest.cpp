// Captions of several lanes that show at once are stacked on the viewer's frame
// and on the exported movie alike: both draw through the one subtitle overlay.
#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Engine/Picture/SubtitleClips.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Export/TimelineExporter.h"
#include "Platform/Media/VideoFrameGenerator.h"
#include "support/ImageCompare.h"
#include "support/MediaFixtures.h"
#include "support/StoredEffectType.h"
#include "support/TestSupport.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace oryn::overlapping_captions_test {
namespace {

using test::MediaFixtures;

// The asset, the timeline, the export's frame duration and the sampling times in movieFrame all
// use this rate, so a frame number means the same instant in each of them.
constexpr int kRate = 30;

/// A caption clip on `lane` drawn in one pure colour, without outline.
Clip caption(const char* id, qint64 start, qint64 length, qint64 lane, const char* text, QColor color)
{
    Clip c = test::clipAt(id, start, length, lane);
    c.type = NLEClipType::title;
    // A caption is drawn from its text alone, so the asset that clipAt gives the clip is dropped.
    c.assetId.reset();
    c.editDetails().titleText = QString::fromUtf8(text);
    c.editDetails().semanticRole = QStringLiteral("caption");
    Effect style;
    style.id = QStringLiteral("fx");
    style.type = test::storedEffectType(QStringLiteral("caption_burn"));
    // An outline would ink pixels in a second colour, and colourBounds finds a caption only by its
    // one text colour.
    style.parameters = {{QStringLiteral("hasOutline"), false},
                        {QStringLiteral("fontName"), QStringLiteral("DejaVu Sans")},
                        {QStringLiteral("textColor"),
                         CodableValue(QMap<QString, CodableValue>{
                             {"r", color.redF()}, {"g", color.greenF()}, {"b", color.blueF()}, {"a", 1.0}})}};
    c.editDetails().effects.append(style);
    return c;
}

QImage movieFrame(const QString& path, qint64 frame)
{
    // Gives a null image when the movie cannot be opened or the frame cannot be read. Zero
    // tolerance asks for the exact frame instead of a nearby one that is cheaper to decode.
    auto generator = VideoFrameGenerator::open(path);
    if (!generator)
        return {};
    (*generator)->setTolerance(MediaTime::zero(), MediaTime::zero());
    // Aims at the middle of the frame, so rounding cannot tip the time into a neighbour. Frame 25
    // lasts from 0.833 s to 0.867 s and is asked for at 25.5 / 30 = 0.85 s.
    auto image = (*generator)->copyImage(MediaTime::fromSeconds((double(frame) + 0.5) / kRate, 90000));
    return image ? image->convertToFormat(QImage::Format_RGB32) : QImage();
}

/// Where each pure colour inks the frame, over the dark ground of the base clip.
QList<QRect> colourBounds(const QImage& frame, const QList<QColor>& colours)
{
    // The rectangles start out null, and uniting a null rectangle with a pixel gives just that
    // pixel. A colour that is never met therefore stays empty, which the test reads as a caption
    // that does not show.
    QList<QRect> bounds(colours.size());
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb p = frame.pixel(x, y);
            for (qsizetype k = 0; k < colours.size(); ++k) {
                const QColor& c = colours[k];
                // The tolerance takes in the softening by the drawing and still keeps the colours
                // apart. Any two caption colours differ by 215 in at least one channel, more than
                // 60 + 60, so a pixel matches one at most. Each caption colour also has a channel
                // at 255, while the ground's stay at 96 (0x60) or below.
                const bool match = std::abs(qRed(p) - c.red()) < 60 && std::abs(qGreen(p) - c.green()) < 60
                    && std::abs(qBlue(p) - c.blue()) < 60;
                if (match)
                    bounds[k] |= QRect(x, y, 1, 1);
            }
        }
    return bounds;
}

TEST(OverlappingCuesStacked, TheViewerAndTheExportStackCaptionsOfSeveralLanes)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    // The base is stored losslessly and with full chroma, so the source file adds no coding loss
    // of its own to the comparison at the end.
    const QString base = fixtures.make(QStringLiteral("burnin_base_v2.mkv"), [](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i",
             MediaFixtures::drawnGradient(640, 360, 30, 3, {0x203050, 0x504020, 0x304060, 0x605030}, 0.1), "-c:v",
             "ffv1", "-pix_fmt", "yuv444p", out});
    });
    ASSERT_FALSE(base.isEmpty());
    MediaAsset asset;
    asset.id = QStringLiteral("a");
    asset.filePath = base;
    asset.frameRate = kRate;
    asset.durationFrames = 90;
    asset.width = 640;
    asset.height = 360;
    Clip main = test::clipAt("main", 0, 90);
    main.assetId = asset.id;
    const QList<QColor> colours{QColor(255, 40, 40), QColor(40, 255, 40), QColor(255, 255, 40), QColor(40, 255, 255)};
    // Four captions, each a lane of its own, the lanes not in the order of time.
    const QList<Clip> captions{caption("c1", 10, 70, 3, "First to start", colours[0]),
                               caption("c2", 20, 60, 6, "Second to start", colours[1]),
                               caption("c3", 30, 50, 4, "Third to start", colours[2]),
                               caption("c4", 40, 40, 5, "Fourth to start", colours[3])};
    // The captions start at frames 10, 20, 30 and 40 and all end at frame 80, so their number on
    // screen grows by one every ten frames.
    Timeline timeline = test::timelineOf({main}, captions);
    timeline.frameRate = kRate;
    const QHash<QString, MediaAsset> assets{{asset.id, asset}};
    const QSize size(640, 360);
    RenderGraphBuilder::Request request;
    request.projectSize = size;
    // The viewer and the export share this one immutable graph, so a difference between their
    // pictures comes from drawing or encoding and not from two separate builds.
    const auto graph = std::make_shared<const RenderGraph>(RenderGraphBuilder::build(timeline, assets, request));

    // One overlay draws the captions, and its painting is its pieces: the path the
    // viewer paints by and the path an export over decoded frames lays on.
    const auto overlay = std::find_if(graph->overlays.begin(), graph->overlays.end(), [](const RenderOverlay& o) {
        return o.name == QLatin1String(SubtitleClips::kOverlayName);
    });
    // Must stop the test here, because the iterator is dereferenced below.
    ASSERT_NE(overlay, graph->overlays.end());
    // Both canvases have the same format and start fully transparent, so comparing them covers the
    // alpha of the captions as well as their colour.
    QImage painted(size, QImage::Format_ARGB32_Premultiplied), laid(size, QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    laid.fill(Qt::transparent);
    {
        // The inner block ends both painters before their images are compared.
        QPainter p(&painted);
        overlay->paint(p, size, 50);
        QPainter q(&laid);
        const auto pieces = overlay->pieces(size, 50);
        // At frame 50 all four captions show, and each is expected as a piece of its own.
        EXPECT_EQ(pieces.size(), 4);
        for (const auto& [image, at] : pieces)
            q.drawImage(at, image);
    }
    EXPECT_EQ(painted, laid);

    auto dir = test::makeTempDir();
    TimelineExportRequest render;
    render.pictures = graph;
    render.outputPath = dir->filePath(QStringLiteral("stacked.mp4"));
    render.renderSizeOverride = size;
    render.exactFrameDuration = MediaTime(1, kRate);
    render.qualityMode = ExportQualityMode::high;
    const auto result = TimelineExporter::run(render);
    ASSERT_TRUE(result) << qPrintable(result.error().description());

    // Draws at the export's size, so both pictures can be compared pixel by pixel without scaling.
    RenderGraphRenderer viewer(graph, size);
    for (const qint64 frame : {25, 35, 50}) {
        // Counts the captions that have started: frame 25 has two, frame 35 three and frame 50
        // four. The colours are listed in order of start, so the first `showing` of them are the
        // ones on screen.
        const int showing = frame >= 40 ? 4 : frame >= 30 ? 3 : 2;
        const QImage drawn = viewer.renderFrame(frame).convertToFormat(QImage::Format_RGB32);
        const QList<QRect> bounds = colourBounds(drawn, colours.mid(0, showing));
        for (qsizetype i = 0; i < showing; ++i) {
            // An empty rectangle intersects nothing, so without this stop a missing caption would
            // pass the overlap check below.
            ASSERT_FALSE(bounds[i].isEmpty()) << "frame " << frame << ": caption " << i << " shows";
            for (qsizetype j = i + 1; j < showing; ++j)
                EXPECT_FALSE(bounds[i].intersects(bounds[j]))
                    << "frame " << frame << ": captions " << i << " and " << j << " share ink";
            if (i > 0) {
                // Rows count downwards, so a bottom smaller than the earlier caption's top means
                // higher on the frame. The order follows the start and not the lane: at frame 35
                // the third caption (lane 4) must stand above the second (lane 6).
                EXPECT_LT(bounds[i].bottom(), bounds[i - 1].top()) << "frame " << frame << ": later above";
            }
        }
        const QImage exported = movieFrame(render.outputPath, frame);
        // The movie is lossily encoded, so equality cannot be asked for. 38 dB allows a mean
        // squared error of about 10, far less than a caption in another place would cause.
        EXPECT_GE(test::psnr(drawn, exported), 38.0) << "frame " << frame << ": the export shows what the viewer does";
        // This looks at the whole test so far, so after one failed expectation the pictures of
        // later frames are saved too. A failed ASSERT leaves the test before reaching this point.
        if (::testing::Test::HasFailure()) {
            drawn.save(test::buildDir() + QStringLiteral("/stacked-viewer-%1.png").arg(frame));
            exported.save(test::buildDir() + QStringLiteral("/stacked-export-%1.png").arg(frame));
        }
    }
}

} // namespace
} // namespace oryn::overlapping_captions_test
