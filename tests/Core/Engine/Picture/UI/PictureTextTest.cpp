// Pictures with text in them need the GUI application's fonts: these run in the
// widget test program.
#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Picture/LayerNodes.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Engine/Picture/WorkingFrame.h"
#include "Core/Models/Media/MediaAsset.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::clipAt;
using test::ofType;
using test::timelineOf;

// The lambda holds its own copy of the set, so the request can outlive the argument. With an empty
// set every path counts as missing.
RenderGraphBuilder::Request onDisk(QSet<QString> files, QSize size)
{
    RenderGraphBuilder::Request r;
    r.projectSize = size;
    r.fileExists = [files](const QString& path) { return files.contains(path); };
    return r;
}

// Finds the box around the red pixels and compares its centre with the position: 0.25 * 400 = 100
// across and 0.5 * 200 = 100 down.
TEST(LayerNodes, TitleDrawsItsTextAroundItsPosition)
{
    TitleStyle style;
    style.fontSize = 40; // project pixels
    style.posX = 0.25;
    style.posY = 0.5;
    style.colorHex = QStringLiteral("#FF0000");
    // Frame and project have the same size, so a project pixel is a picture pixel. The half
    // context below keeps the project but halves the frame, so a size of 40 becomes 20.
    const NodeContext full{QSize(400, 200), QSizeF(400, 200)};
    const QImage picture = WorkingFrame::toOutput(LayerNodes::title(QStringLiteral("Hi"), style, full));
    QRect ink;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qRed(picture.pixel(x, y)) > 128)
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.center().x(), 100, 12);
    EXPECT_NEAR(ink.center().y(), 100, 12);
    EXPECT_GT(ink.height(), 20); // 40 pixels tall, give or take the font
    // At half scale the text is half as tall.
    const NodeContext half{QSize(200, 100), QSizeF(400, 200)};
    const QImage small = WorkingFrame::toOutput(LayerNodes::title(QStringLiteral("Hi"), style, half));
    QRect smallInk;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            if (qRed(small.pixel(x, y)) > 128)
                smallInk |= QRect(x, y, 1, 1);
    EXPECT_NEAR(smallInk.height(), ink.height() / 2.0, 3);
    // Empty text still gives a picture that can be read, just a transparent one.
    EXPECT_TRUE(LayerNodes::title(QString(), style, full).pixelColor(5, 5).alpha() == 0);
}

TEST(LayerNodes, MissingMediaIsAFullFramePicture)
{
    const QImage picture = WorkingFrame::toOutput(LayerNodes::missingMedia(QSize(320, 180), QStringLiteral("a.mov")));
    EXPECT_EQ(picture.size(), QSize(320, 180));
    EXPECT_EQ(picture.pixel(2, 2), qRgb(60, 12, 16));
}

// No assets are passed and no file exists, so everything on screen has to be drawn. Each pixel
// checked below is picked where one particular layer shows.
TEST(RenderGraphBuilder, DrawsTitlesGeneratorsOverlaysAndMissingMediaWithoutDecoding)
{
    Clip bars = ofType(clipAt("bars", 0, 60), NLEClipType::generated);
    bars.name = QStringLiteral("Color Bars");
    Clip title = ofType(clipAt("t", 0, 60, 1), NLEClipType::title);
    title.editDetails().titleText = QStringLiteral("HELLO");
    Clip small = ofType(clipAt("s", 0, 60, 2), NLEClipType::generated);
    small.name = QStringLiteral("Solid Color");
    // A quarter of 560x320 is 140x80, which when centred covers x 210 to 349 and y 120 to 199. The
    // point at x = 200 therefore lies just outside and shows the bars.
    small.editDetails().transform.scale = 0.25;
    // Starts at frame 30, so frame 10 is drawn without it and frame 40 with it on the top lane.
    Clip gone = clipAt("gone", 30, 30, 3);
    gone.name = QStringLiteral("Lost take");
    RenderGraphBuilder::Request request = onDisk({}, QSize(560, 320));
    request.overlays.append(
        {QStringLiteral("mark"), [](QPainter& p, QSize, qint64) { p.fillRect(QRect(0, 0, 4, 4), Qt::green); }});
    const auto graph = std::make_shared<const RenderGraph>(
        RenderGraphBuilder::build(timelineOf({bars}, {title, small, gone}), {}, request));
    RenderGraphRenderer renderer(graph, QSize(560, 320));
    const RenderGraphRenderer::Prepared early = renderer.prepare(10);
    EXPECT_TRUE(early.failure.isEmpty());
    const QImage frame = renderer.draw(early);
    EXPECT_EQ(frame.pixel(2, 2), qRgb(0, 255, 0)); // overlay last
    EXPECT_EQ(frame.pixel(20, 20), qRgb(191, 191, 191)); // bars
    EXPECT_EQ(frame.pixel(280, 160), qRgb(0, 0, 0)); // the black solid at a quarter size, centred
    EXPECT_EQ(frame.pixel(200, 160), qRgb(0, 191, 191));
    // Counts from row 200, just below the solid. The limit of 220 leaves out the grey bar at 191.
    int white = 0;
    for (int y = 200; y < 320; ++y)
        for (int x = 0; x < 560; ++x)
            white += qRed(frame.pixel(x, y)) > 220 && qGreen(frame.pixel(x, y)) > 220 && qBlue(frame.pixel(x, y)) > 220;
    EXPECT_GT(white, 8); // the title's small text (48 lines of 1080) in the lower part
    const RenderGraphRenderer::Prepared late = renderer.prepare(40);
    // The failure names the clip, yet the prepared frame can still be drawn, with the missing
    // media picture in its place.
    EXPECT_TRUE(late.failure.contains(QStringLiteral("Lost take"))) << qPrintable(late.failure);
    // The point keeps clear of the overlay's 4x4 square at the top left.
    EXPECT_EQ(renderer.draw(late).pixel(2, 300), qRgb(60, 12, 16));
}

} // namespace
} // namespace oryn
