// Timecode burn-ins are drawn text, which needs a GUI application's fonts: this
// test runs in the widget test program.
#include "Core/Engine/Playback/TimecodeBurnInPainter.h"
#include "Core/Engine/Timeline/TimecodeEffectEdits.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Export/TimelineExporter.h"

#include "Platform/Media/VideoFrameGenerator.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(ExportTimecodeBurnIn, BurnInsMarkedForTheExportAreDrawnOnIt)
{
    Timeline timeline;
    timeline.frameRate = 30;
    Clip c;
    c.id = QStringLiteral("A");
    c.durationFrames = 60;
    c.sourceOutFrame = 60;
    TimecodeBurnInSettings burnIn;
    burnIn.enabled = true;
    burnIn.showOnFinalExport = true;
    burnIn.fontSize = 48;
    Effect e;
    e.id = QStringLiteral("burn-in");
    e.type = TimecodeEffectEdits::kBurnInType;
    e.parameters = TimecodeEffectEdits::parameters(burnIn);
    c.editDetails().effects = {e};
    timeline.primaryStoryline = {c};
    auto layer = TimecodeOverlayLayer::forTimeline(timeline, TimecodeRenderTarget::finalExport);
    ASSERT_TRUE(layer);

    test::MediaFixtures fixtures(test::fixtureCacheDir());
    auto dir = test::makeTempDir();
    const QString black = fixtures.colourToneMp4("black", 440, 2);
    auto request = [&](const char* name) {
        TimelineExportRequest r;
        r.clips = {{black, 0, 2}};
        r.outputPath = dir->filePath(QString::fromLatin1(name));
        r.renderSizeOverride = QSize(320, 180);
        r.qualityMode = ExportQualityMode::standard;
        return r;
    };
    auto frameAt = [](const QString& path, double seconds) {
        auto g = VideoFrameGenerator::open(path);
        EXPECT_TRUE(g);
        if (!g)
            return QImage();
        (*g)->setTolerance(MediaTime::zero(), MediaTime::zero());
        auto image = (*g)->copyImage(MediaTime::fromSeconds(seconds, 600));
        return image ? *image : QImage();
    };
    const TimelineExportRequest plain = request("plain.mp4");
    ASSERT_TRUE(TimelineExporter::run(plain));
    TimelineExportRequest burnt = request("burnt.mp4");
    burnt.timecodeOverlay = std::make_shared<const TimecodeOverlayLayer>(std::move(*layer));
    ASSERT_TRUE(TimelineExporter::run(burnt));

    // Light text appears in the lower third of the burnt movie only; the top stays black.
    auto lightShare = [](const QImage& image, QRect area) {
        int light = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                light += qGray(image.pixel(x, y)) > 96 ? 1 : 0;
        return double(light) / double(area.width() * area.height());
    };
    const QRect lowerThird(0, 120, 320, 60);
    const QRect top(0, 0, 320, 60);
    const QImage plainFrame = frameAt(plain.outputPath, 1.0);
    const QImage burntFrame = frameAt(burnt.outputPath, 1.0);
    EXPECT_EQ(lightShare(plainFrame, lowerThird), 0.0);
    EXPECT_GT(lightShare(burntFrame, lowerThird), 0.005);
    EXPECT_EQ(lightShare(burntFrame, top), 0.0);
}

} // namespace
} // namespace oryn
