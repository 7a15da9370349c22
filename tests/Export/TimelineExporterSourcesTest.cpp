// Exports of awkward sources, each checked against ffmpeg's decode of the source
// and of the exported file: portrait and tiny pictures, streams without an index,
// non-square pixels, sizes an encoder cannot take, pictures that do not decode.

#include "Export/TimelineExporter.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace oryn {
namespace {

using test::MediaFixtures;

class TimelineExporterSourcesTest : public ::testing::Test {
protected:
    MediaFixtures fixtures{test::fixtureCacheDir()};
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();

    TimelineExportRequest request(QList<TimelineExportClip> clips, const QString& name)
    {
        TimelineExportRequest r;
        r.clips = std::move(clips);
        r.outputPath = dir->filePath(name);
        r.renderSizeOverride = QSize(320, 180);
        r.qualityMode = ExportQualityMode::standard;
        r.frameRate = ExportFrameRate::fps30;
        return r;
    }

    // Mean grey level of a column of the picture.
    static double columnGrey(const QImage& image, int x)
    {
        double sum = 0;
        for (int y = 0; y < image.height(); ++y)
            sum += qGray(image.pixel(x, y));
        return sum / image.height();
    }
};

// The fast conversion the export uses once wrote past the end of each picture at
// these widths (heap corruption); run under AddressSanitizer this fails on any
// stray write.
TEST_F(TimelineExporterSourcesTest, PortraitAndTinyPicturesExportWhole)
{
    for (const QSize size : {QSize(1080, 1920), QSize(2, 2), QSize(1918, 8), QSize(360, 8), QSize(30, 8)}) {
        const QString source = fixtures.sizedClip(size.width(), size.height());
        ASSERT_FALSE(source.isEmpty());
        const QString name = QStringLiteral("sized_%1x%2.mp4").arg(size.width()).arg(size.height());
        const auto result = TimelineExporter::run(request({{source, 0.0, 0.1}}, name));
        ASSERT_TRUE(result) << result.error().description().toStdString();
        const QImage exported = fixtures.ffmpegFrame(dir->filePath(name), 1);
        const QImage expected = fixtures.ffmpegFrame(source, 1, QSize(320, 180));
        EXPECT_LT(MediaFixtures::greyDifference(exported, expected), 12.0) << size.width() << "x" << size.height();
    }
}

// Streams without an index once exported black for seconds near their start and
// end. Every exported frame must be the source frame at its time: the frames
// spell their own numbers.
TEST_F(TimelineExporterSourcesTest, StreamsWithoutAnIndexExportEveryFrame)
{
    for (const char* kind : {"ts", "m2ts", "mpg", "wrap"}) {
        const QString source = fixtures.indexedStream(QString::fromLatin1(kind));
        ASSERT_FALSE(source.isEmpty());
        const QString name = QStringLiteral("stream_%1.mp4").arg(QString::fromLatin1(kind));
        // The end first, then the start: output frames 0…26 are source frames
        // 60…86, output frames 27…56 are source frames 0…29.
        const auto result = TimelineExporter::run(request({{source, 2.0, 2.9}, {source, 0.0, 1.0}}, name));
        ASSERT_TRUE(result) << kind << ": " << result.error().description().toStdString();
        for (const auto& [out, in] : {std::pair{0, 60}, {13, 73}, {26, 86}, {27, 0}, {28, 1}, {56, 29}}) {
            const QImage frame = fixtures.ffmpegFrame(dir->filePath(name), out);
            EXPECT_EQ(MediaFixtures::decodeFrameIndex(frame.scaled(320, 180)), in) << kind << " output frame " << out;
        }
    }
}

// Non-square pixels: anamorphic 16:9 fills a 16:9 frame (no pillarbox); 4:3 DVD
// video is pillarboxed to 240 × 180 as ffmpeg fits it.
TEST_F(TimelineExporterSourcesTest, NonSquarePixelsFitInTheirDisplayShape)
{
    struct Case {
        int num, den;
        bool pillarboxed;
    };
    for (const Case& c : {Case{32, 27, false}, Case{8, 9, true}}) {
        const QString source = fixtures.anamorphicClip(c.num, c.den);
        const QString name = QStringLiteral("anamorphic_%1_%2.mp4").arg(c.num).arg(c.den);
        const auto result = TimelineExporter::run(request({{source, 0.0, 0.1}}, name));
        ASSERT_TRUE(result) << result.error().description().toStdString();
        const QImage exported = fixtures.ffmpegFrame(dir->filePath(name), 1);
        const QImage expected = fixtures.ffmpegFrame(source, 1, QSize(320, 180));
        EXPECT_LT(MediaFixtures::greyDifference(exported, expected), 8.0) << c.num << ":" << c.den;
        if (c.pillarboxed)
            EXPECT_LT(columnGrey(exported, 20), 20.0);
        else
            EXPECT_GT(columnGrey(exported, 2), 40.0) << "16:9 material must not be pillarboxed";
    }
}

TEST_F(TimelineExporterSourcesTest, OddRenderSizesAreRefusedWithTheReason)
{
    for (const QSize size : {QSize(321, 180), QSize(320, 181), QSize(1, 1)}) {
        auto r = request({{fixtures.indexedH264Mp4(), 0.0, 0.5}}, QStringLiteral("odd.mp4"));
        r.renderSizeOverride = size;
        const auto result = TimelineExporter::run(r);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().kind, TimelineExportError::Kind::exportFailed);
        EXPECT_TRUE(
            result.error().description().contains(QStringLiteral("%1 × %2").arg(size.width()).arg(size.height())))
            << result.error().description().toStdString();
        EXPECT_FALSE(QFileInfo::exists(r.outputPath));
    }
}

// A stream that names its codec and size but whose pictures cannot be decoded is
// never exported as black: the export fails and names the file.
TEST_F(TimelineExporterSourcesTest, UndecodablePicturesFailTheExport)
{
    const QString source = fixtures.undecodableStream();
    ASSERT_FALSE(source.isEmpty());
    // ffmpeg decodes no picture from it either.
    EXPECT_TRUE(fixtures.ffmpegFrame(source, 0).isNull());
    auto r = request({{fixtures.indexedH264Mp4(), 0.0, 0.5}, {source, 0.0, 1.0}}, QStringLiteral("broken.mp4"));
    const auto result = TimelineExporter::run(r);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, TimelineExportError::Kind::exportFailed);
    EXPECT_TRUE(result.error().description().contains(QFileInfo(source).fileName()))
        << result.error().description().toStdString();
    EXPECT_FALSE(QFileInfo::exists(r.outputPath));
}

} // namespace
} // namespace oryn
