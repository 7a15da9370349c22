#include "Export/TimelineExporter.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace oryn {
namespace {

using test::MediaFixtures;

// Noise in every plane is the encoder's worst case: at any quality it fills
// whatever rate it is allowed, so a rate budget that is too loose shows at once.
class ExportSizeLimit : public ::testing::Test {
protected:
    MediaFixtures fixtures{test::fixtureCacheDir()};
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();

    QString noise()
    {
        return fixtures.make("noise_320x240_3s_sound_v1.mp4", [](const QString& out) {
            return MediaFixtures::ffmpeg({"-f",
                                          "lavfi",
                                          "-i",
                                          "nullsrc=s=320x240:r=30:d=3,geq=random(1)*255:random(1)*255:random(1)*255",
                                          "-f",
                                          "lavfi",
                                          "-i",
                                          "sine=f=440:r=48000:d=3",
                                          "-c:v",
                                          "libx264",
                                          "-preset",
                                          "ultrafast",
                                          "-qp",
                                          "0",
                                          "-c:a",
                                          "aac",
                                          "-b:a",
                                          "192k",
                                          "-shortest",
                                          out});
        });
    }

    // High quality (CRF 18) at a fast preset, two encoder threads on any machine.
    TimelineExportRequest request(double seconds)
    {
        TimelineExportRequest r;
        r.clips = {{noise(), 0.0, seconds}};
        r.outputPath = dir->filePath("out.mp4");
        r.renderSizeOverride = QSize(320, 240);
        r.qualityMode = ExportQualityMode::high;
        r.bitrateMode = ExportBitrateMode::low;
        r.encoderSpeedPreset = QStringLiteral("veryfast");
        r.encoderThreads = 2;
        return r;
    }

    static qint64 videoPackets(const QString& path)
    {
        return MediaFixtures::ffprobe(path, "stream=nb_read_packets", {"-count_packets", "-select_streams", "v:0"})
            .toLongLong();
    }

    static qint64 probedSize(const QString& path) { return MediaFixtures::ffprobe(path, "format=size").toLongLong(); }

    QStringList filesLeft() const { return QDir(dir->path()).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(ExportSizeLimit, ANoisySecondAtTheSmallestLimitKeepsEveryFrameWithinIt)
{
    const TimelineExportRequest r = request(1.0);
    const qint64 limit = TimelineExporter::fileLengthLimit(1.0, r.bitrateMode, r.performanceMode);
    ASSERT_EQ(limit, 1'000'000); // the least any export is given
    const auto result = TimelineExporter::run(r);
    ASSERT_TRUE(result) << result.error().description().toStdString();
    EXPECT_EQ(videoPackets(r.outputPath), 30);
    const qint64 size = probedSize(r.outputPath);
    EXPECT_GT(size, 0);
    EXPECT_LE(size, limit);
    EXPECT_NEAR(MediaFixtures::ffprobe(r.outputPath, "format=duration").toDouble(), 1.0, 0.06);
}

TEST_F(ExportSizeLimit, EveryDurationFitsAFixedLimitWithEveryFrame)
{
    constexpr qint64 kLimit = 500'000;
    for (const double seconds : {0.5, 1.0, 3.0}) {
        SCOPED_TRACE(seconds);
        TimelineExportRequest r = request(seconds);
        r.fileLengthLimit = kLimit;
        const auto result = TimelineExporter::run(r);
        ASSERT_TRUE(result) << result.error().description().toStdString();
        EXPECT_EQ(videoPackets(r.outputPath), qint64(std::lround(seconds * 30)));
        const qint64 size = probedSize(r.outputPath);
        EXPECT_GT(size, 0);
        EXPECT_LE(size, kLimit);
        EXPECT_NEAR(MediaFixtures::ffprobe(r.outputPath, "format=duration").toDouble(), seconds, 0.06);
        ASSERT_TRUE(QFile::remove(r.outputPath));
    }
}

TEST_F(ExportSizeLimit, ALimitWithNoRoomForTheProgrammeFailsNamingItAndWritesNothing)
{
    TimelineExportRequest r = request(1.0);
    r.fileLengthLimit = 90'000;
    // What was at the output stays, as with any failed export.
    QFile before(r.outputPath);
    ASSERT_TRUE(before.open(QIODevice::WriteOnly));
    before.write("before");
    before.close();
    const auto result = TimelineExporter::run(r);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().description(),
              "Export failed: A movie of 1.00 s cannot be written within its file length limit of 90000 bytes.");
    EXPECT_EQ(filesLeft(), QStringList{"out.mp4"});
    QFile after(r.outputPath);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), "before");
}

TEST_F(ExportSizeLimit, APeakRateHoldsTheProgrammeAndItsRateBufferWithinTheLimit)
{
    // The rate buffer may start nearly full, so video can take the peak rate for one
    // second more than the programme: that second and the sound come out of the budget.
    struct Case {
        qint64 limit;
        double seconds;
        bool sound;
    };
    for (const Case& c : {Case{1'000'000, 0.5, true}, Case{1'000'000, 4.0, false}, Case{60'000'000, 60.0, true},
                          Case{500'000, 3.0, true}}) {
        SCOPED_TRACE(c.seconds);
        const qint64 frames = qint64(std::ceil(c.seconds * 30));
        const qint64 peak = TimelineExporter::peakVideoBitrate(c.limit, c.seconds, frames, c.sound);
        ASSERT_GE(peak, 100'000);
        const double soundBits = c.sound ? 192'000.0 * c.seconds : 0.0;
        EXPECT_LE(double(peak) * (c.seconds + 1.0) + soundBits, double(c.limit) * 8.0 * 0.85);
    }
    // No room left after the muxer's index, or less than a watchable rate: none.
    EXPECT_EQ(TimelineExporter::peakVideoBitrate(60'000, 1.0, 30, false), 0);
    EXPECT_EQ(TimelineExporter::peakVideoBitrate(90'000, 1.0, 30, true), 0);
    EXPECT_EQ(TimelineExporter::peakVideoBitrate(-1, 1.0, 30, false), 0);
}

} // namespace
} // namespace oryn
