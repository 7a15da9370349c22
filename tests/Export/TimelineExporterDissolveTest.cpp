#include "Export/TimelineExporter.h"

#include "Platform/Media/VideoFrameGenerator.h"
#include "support/ImageCompare.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

using test::MediaFixtures;
using test::psnr;

constexpr int kFps = 30;
// Two 2 s clips with a 0.5 s dissolve: frames 45 to 59 mix both pictures.
constexpr int kFirstMixed = 45;
constexpr int kLastMixed = 59;

class TimelineExporterDissolveTest : public ::testing::Test {
protected:
    MediaFixtures fixtures{test::fixtureCacheDir()};
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();

    QString exportDissolve(const QString& a, const QString& b)
    {
        TimelineExportRequest r;
        r.clips = {{a, 0, 2}, {b, 0, 2, TimelineTransitionStyle::crossfadeMedium}};
        r.outputPath = dir->filePath("dissolve.mp4");
        r.renderSizeOverride = QSize(320, 180);
        r.frameRate = ExportFrameRate::fps30;
        r.qualityMode = ExportQualityMode::high;
        const auto result = TimelineExporter::run(r);
        EXPECT_TRUE(result) << result.error().description().toStdString();
        return r.outputPath;
    }

    // Every frame of a file, in order.
    static QList<QImage> frames(const QString& path, int count)
    {
        QList<QImage> out;
        auto g = VideoFrameGenerator::open(path);
        EXPECT_TRUE(g);
        if (!g)
            return out;
        (*g)->setTolerance(MediaTime::zero(), MediaTime::zero());
        for (int n = 0; n < count; ++n) {
            auto image = (*g)->copyImage(MediaTime(2 * n + 1, 2 * kFps));
            out.append(image ? image->convertToFormat(QImage::Format_RGB32) : QImage());
        }
        return out;
    }
};

// A dissolve between two equal pictures shows that picture throughout: nothing
// darkens at the midpoint.
TEST_F(TimelineExporterDissolveTest, EqualPicturesKeepTheirBrightnessThroughTheDissolve)
{
    for (const QString colour : {"white", "gray", "0x3060C0"}) {
        const QString clip = fixtures.colourToneMp4(colour, 440, 2);
        const QList<QImage> out = frames(exportDissolve(clip, clip), kLastMixed + 5);
        ASSERT_EQ(out.size(), kLastMixed + 5);
        const QRgb before = out[30].pixel(160, 90);
        for (int n = kFirstMixed - 2; n <= kLastMixed + 2; ++n) {
            const QRgb p = out[n].pixel(160, 90);
            EXPECT_NEAR(qRed(p), qRed(before), 2) << colour.toStdString() << " frame " << n;
            EXPECT_NEAR(qGreen(p), qGreen(before), 2) << colour.toStdString() << " frame " << n;
            EXPECT_NEAR(qBlue(p), qBlue(before), 2) << colour.toStdString() << " frame " << n;
        }
    }
}

// Every frame inside the dissolve matches ffmpeg's fade transition of the same two
// clips, frame for frame: p·incoming + (1 − p)·outgoing, p from the frame's start.
// 30 dB leaves room for our lossy encoding (about 34–40 dB here); a dissolve that
// also faded the outgoing picture towards black loses a quarter of it mid-way and
// scores far lower.
TEST_F(TimelineExporterDissolveTest, FramesMatchAReferenceCrossDissolve)
{
    // Pictures made in RGB, so every colour is one an RGB mix can reach (a mix of
    // YUV samples outside that range would differ from any RGB mix).
    auto pattern = [&](const QString& name, const QString& filters) {
        return fixtures.make(QStringLiteral("dissolve_%1_v1.mp4").arg(name), [filters](const QString& out) {
            return MediaFixtures::ffmpeg(
                {"-f", "lavfi", "-i",
                 QStringLiteral("testsrc2=size=320x180:rate=30:duration=2,format=rgb24%1").arg(filters), "-c:v",
                 "libx264", "-preset", "veryfast", "-qp", "0", "-pix_fmt", "yuv420p", out});
        });
    };
    const QString a = pattern("pattern", ""), b = pattern("negated", ",negate,vflip");
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    const QString reference = dir->filePath("xfade.mp4");
    ASSERT_TRUE(MediaFixtures::ffmpeg({"-i", a, "-i", b, "-filter_complex",
                                       "[0:v][1:v]xfade=transition=fade:duration=0.5:offset=1.5,format=yuv420p", "-c:v",
                                       "libx264", "-preset", "veryfast", "-qp", "0", reference}));
    const int count = 3 * kFps + kFps / 2;
    const QList<QImage> ours = frames(exportDissolve(a, b), count);
    const QList<QImage> theirs = frames(reference, count);
    ASSERT_EQ(ours.size(), count);
    double worstInside = 99;
    for (int n = kFirstMixed; n <= kLastMixed; ++n) {
        const double db = psnr(ours[n], theirs[n]);
        worstInside = std::min(worstInside, db);
        EXPECT_GT(db, 30.0) << "frame " << n;
    }
    for (int n : {10, 40, 70, 100})
        EXPECT_GT(psnr(ours[n], theirs[n]), 30.0) << "frame " << n;
    RecordProperty("worst_psnr_inside_dissolve", QString::number(worstInside, 'f', 1).toStdString());
}

} // namespace
} // namespace oryn
