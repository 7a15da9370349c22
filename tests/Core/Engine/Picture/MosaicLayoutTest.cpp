// A mosaic drawn: each cell shows one of the clips playing, filled into the cell,
// against ffmpeg's xstack of the same sources; bad cells never break the frame.
#include "Core/Engine/EngineTestSupport.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Workspace/LayoutCell.h"
#include "Platform/Foundation/JsonCodec.h"
#include "support/FfmpegFrames.h"
#include "support/ImageCompare.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"
#include "support/TimelinePictures.h"

#include <QDir>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::MediaFixtures;

const QSize kFrame(160, 90);

LayoutCell cell(double x, double y, double w, double h, double border = 0)
{
    LayoutCell c;
    c.x = x;
    c.y = y;
    c.w = w;
    c.h = h;
    c.borderWidth = border;
    return c;
}

Effect mosaic(const QString& cellsJSON, double gap = 0)
{
    Effect e;
    e.id = QStringLiteral("mosaic");
    e.type = EffectTypeName::mosaicLayout;
    e.parameters.insert(QStringLiteral("cellsJSON"), cellsJSON);
    e.parameters.insert(QStringLiteral("cellGap"), CodableValue(gap));
    return e;
}

QString cellsText(const QList<LayoutCell>& cells)
{
    return QString::fromUtf8(encodeValue(cells).value_or("[]"));
}

class MosaicLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const auto& [id, pattern] : {std::pair{"a", "testsrc2"}, {"b", "smptehdbars"}}) {
            const QString path = fixtures.make(
                QStringLiteral("mosaic_%1_160x90_v1.mkv").arg(QLatin1String(pattern)), [&](const QString& out) {
                    return MediaFixtures::ffmpeg({"-f", "lavfi", "-i",
                                                  QStringLiteral("%1=s=160x90:r=30:d=1").arg(QLatin1String(pattern)),
                                                  "-c:v", "ffv1", "-pix_fmt", "bgr0", out});
                });
            ASSERT_FALSE(path.isEmpty());
            MediaAsset asset;
            asset.id = QStringLiteral("asset-") + QLatin1String(id);
            asset.filePath = path;
            asset.frameRate = 30;
            asset.durationFrames = 30;
            asset.width = 160;
            asset.height = 90;
            assets.insert(asset.id, asset);
            paths.append(path);
        }
    }

    QImage drawn(const Effect& layout)
    {
        Clip a = test::clipAt("a", 0, 10);
        a.editDetails().effects.append(layout);
        Clip b = test::clipAt("b", 0, 10, 1);
        test::TimelinePictures pictures(test::timelineOf({a}, {b}), assets, kFrame);
        return pictures.frame(3).convertToFormat(QImage::Format_RGB32);
    }

    MediaFixtures fixtures{test::fixtureCacheDir()};
    QHash<QString, MediaAsset> assets;
    QStringList paths;
};

TEST_F(MosaicLayout, SideBySideMatchesFfmpegXstack)
{
    const QImage ours = drawn(mosaic(cellsText({cell(0, 0, 0.5, 1), cell(0.5, 0, 0.5, 1)})));
    const QImage stacked =
        test::ffmpegFrames(paths[0], kFrame,
                           QStringLiteral("[in]crop=80:90,format=gbrp[a];movie=%1,crop=80:90,"
                                          "format=gbrp[b];[a][b]xstack=inputs=2:layout=0_0|w0_0[out]")
                               .arg(paths[1]))
            .value(3);
    ASSERT_FALSE(stacked.isNull());
    EXPECT_GE(test::psnr(ours, stacked), 40.0);
}

TEST_F(MosaicLayout, GapsBordersNamesAndBadCells)
{
    // Quad with a gap and borders, the second cell naming clip "b": the first cell
    // takes the storyline clip "a", the second "b", and no clip is left for the rest.
    LayoutCell named = cell(0.5, 0, 0.5, 0.5, 1);
    named.assignedClipName = QStringLiteral("b");
    const QList<LayoutCell> quad{cell(0, 0, 0.5, 0.5, 1), named, cell(0, 0.5, 0.5, 0.5, 1),
                                 cell(0.5, 0.5, 0.5, 0.5, 1)};
    const QImage frame = drawn(mosaic(cellsText(quad), 4));
    EXPECT_EQ(frame.pixel(80, 45), qRgb(0, 0, 0)) << "the gap between cells is black";
    EXPECT_EQ(frame.pixel(2, 20), qRgb(255, 255, 255)) << "the border outlines the cell inside the gap";
    EXPECT_EQ(frame.pixel(120, 60), qRgb(0, 0, 0)) << "no clip is left for the fourth cell";
    const QImage bars = test::ffmpegFrames(paths[1], kFrame).value(3);
    EXPECT_NEAR(qGray(frame.pixel(120, 22)), qGray(bars.pixel(80, 45)), 8) << "the named cell shows clip b, filling it";

    // Cells that do not read leave the clips drawn as they are; cells of numbers
    // that are not finite are left out; cells outside the frame are cut at its edge.
    const QImage plain = drawn(mosaic(QStringLiteral("[{\"x\": \"left\"}]")));
    EXPECT_FALSE(plain.isNull());
    Effect nan = mosaic(QStringLiteral("[{\"id\":\"n\",\"x\":0,\"y\":0,\"w\":-1,\"h\":1,\"borderWidth\":0,"
                                       "\"cornerRadius\":0},{\"id\":\"o\",\"x\":-0.5,\"y\":0.5,\"w\":2,\"h\":2,"
                                       "\"borderWidth\":0,\"cornerRadius\":0}]"));
    const QImage cut = drawn(nan);
    EXPECT_EQ(cut.pixel(80, 20), qRgb(0, 0, 0));
    EXPECT_NE(cut.pixel(80, 70), qRgb(0, 0, 0));
}

TEST_F(MosaicLayout, PictureInPictureDrawsTheSecondClipInTheInsetOverTheFirst)
{
    // The catalogue's "PiP — Bottom Right": the full frame first, the inset drawn over it.
    const QImage frame = drawn(mosaic(cellsText({cell(0, 0, 1, 1), cell(0.72, 0.68, 0.26, 0.28)})));
    const QImage a = test::ffmpegFrames(paths[0], kFrame).value(3);
    const QImage bars = test::ffmpegFrames(paths[1], kFrame).value(3);
    ASSERT_FALSE(a.isNull() || bars.isNull());
    const QString gallery = test::buildDir() + QStringLiteral("/ui-gallery");
    QDir().mkpath(gallery);
    EXPECT_TRUE(frame.scaled(kFrame * 4).save(gallery + QStringLiteral("/mosaic-viewer-frame.png")));
    // Outside the inset the first clip fills the frame; the inset's middle is the
    // middle of the second clip.
    for (const QPoint p : {QPoint(20, 20), QPoint(80, 30), QPoint(40, 80)})
        EXPECT_NEAR(qGray(frame.pixel(p)), qGray(a.pixel(p)), 10) << p.x() << "," << p.y();
    EXPECT_NEAR(qGray(frame.pixel(136, 74)), qGray(bars.pixel(80, 45)), 10);
}

} // namespace
} // namespace oryn
