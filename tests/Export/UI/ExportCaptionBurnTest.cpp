// Captions are drawn text, which needs a GUI application's fonts: this test runs
// in the widget test program.
#include "Export/TimelineExporter.h"

#include "Platform/Media/VideoFrameGenerator.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(ExportCaptionBurn, CaptionAndWashArePresentInTheFrames)
{
    test::MediaFixtures fixtures(test::fixtureCacheDir());
    auto dir = test::makeTempDir();
    TimelineExportRequest r;
    r.clips = {{fixtures.colourToneMp4("black", 440, 1), 0, 1}};
    r.outputPath = dir->filePath("captioned.mp4");
    r.renderSizeOverride = QSize(640, 360);
    r.qualityMode = ExportQualityMode::standard;
    ExportCreativeSettings creative;
    creative.captions = {true, "HELLO WORLD", ExportCaptionStyle::highlight, ExportCaptionPosition::bottom};
    creative.autoColor = {true, ExportColorLook::amber, 1.0};
    r.creativeSettings = creative;
    ASSERT_TRUE(TimelineExporter::run(r));
    auto g = VideoFrameGenerator::open(r.outputPath);
    ASSERT_TRUE(g);
    const QImage frame = *(*g)->copyImage(MediaTime::fromSeconds(0.5));
    // The wash tints the black picture amber (opacity 0.26).
    const QRgb top = frame.pixel(320, 40);
    EXPECT_GT(qRed(top), qBlue(top) + 20);
    // The caption box (yellow) sits above the bottom 14 %; its text is dark on it.
    int yellow = 0, dark = 0;
    for (int x = 100; x < 540; ++x) {
        const QRgb p = frame.pixel(x, 360 - 50 - 35);
        if (qRed(p) > 200 && qGreen(p) > 160 && qBlue(p) < 120)
            ++yellow;
        else if (qGray(p) < 90)
            ++dark;
    }
    EXPECT_GT(yellow, 100);
    EXPECT_GT(dark, 5);
}

} // namespace
} // namespace oryn
