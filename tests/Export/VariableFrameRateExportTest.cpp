// Exports of ordinary camera and phone footage: variable frame rate shows each
// picture until the next one, every kind of common file exports from its first
// frame, and a damaged file fails an export only where it has no picture at all.

#include "Export/TimelineExporter.h"

#include "Platform/Media/VideoFrameGenerator.h"

#include "support/FootageCorpus.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace oryn {
namespace {

using test::FootageCorpus;
using test::MediaFixtures;

class VariableFrameRateExport : public ::testing::Test {
protected:
    MediaFixtures fixtures{test::fixtureCacheDir()};
    FootageCorpus corpus{fixtures};
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();

    TimelineExportRequest request(QList<TimelineExportClip> clips, const QString& name)
    {
        TimelineExportRequest r;
        r.clips = std::move(clips);
        r.outputPath = dir->filePath(name);
        r.renderSizeOverride = QSize(160, 120);
        r.qualityMode = ExportQualityMode::standard;
        r.frameRate = ExportFrameRate::fps30;
        return r;
    }

    // The exported pictures of frames `count` at 30 fps, from the first.
    static QList<QImage> exportedFrames(const QString& path, int count)
    {
        QList<QImage> frames;
        auto generator = VideoFrameGenerator::open(path);
        EXPECT_TRUE(generator.has_value());
        if (!generator)
            return frames;
        for (int j = 0; j < count; ++j) {
            const auto image = (*generator)->copyImage(MediaTime::fromSeconds((j + 0.5) / 30.0, 90000));
            frames.append(image ? *image : QImage());
        }
        return frames;
    }
};

// After 2 s the phone file has a picture every 0.1 s while each packet says 1/30 s:
// every output frame shows the picture on screen at its time, none is missing.
TEST_F(VariableFrameRateExport, PicturesHoldUntilTheNextOne)
{
    const QString source = corpus.variableFrameRate();
    ASSERT_FALSE(source.isEmpty());
    constexpr double kStart = 1.9;
    auto r = request({{source, kStart, 2.6}}, QStringLiteral("vfr.mp4"));
    const auto result = TimelineExporter::run(r);
    ASSERT_TRUE(result) << result.error().description().toStdString();
    const QList<QImage> frames = exportedFrames(r.outputPath, 21);
    for (int j = 0; j < frames.size(); ++j) {
        // Each output frame shows the source picture on screen at its middle.
        const double t = kStart + (j + 0.5) / 30.0;
        const int expected = t < 2.0 ? int(std::floor(t * 30)) : 60 + int(std::floor((t - 2.0) * 10));
        EXPECT_EQ(MediaFixtures::decodeFrameIndex(frames[j]), expected) << "output frame " << j;
    }
}

TEST_F(VariableFrameRateExport, EveryCommonKindExportsFromItsFirstFrame)
{
    for (const FootageCorpus::Footage& footage : corpus.common()) {
        SCOPED_TRACE(footage.name.toStdString());
        ASSERT_FALSE(footage.path.isEmpty());
        auto r = request({{footage.path, 0.0, 0.5}}, QStringLiteral("short.mp4"));
        const auto result = TimelineExporter::run(r);
        ASSERT_TRUE(result) << result.error().description().toStdString();
        const QImage reference = fixtures.ffmpegFrame(footage.path, 0, {}, footage.videoStream);
        const QList<QImage> frames = exportedFrames(r.outputPath, 1);
        ASSERT_FALSE(frames.first().isNull());
        EXPECT_LE(MediaFixtures::greyDifference(frames.first().convertToFormat(QImage::Format_RGB32), reference), 10.0);
        EXPECT_EQ(MediaFixtures::decodeFrameIndex(frames.first()), MediaFixtures::decodeFrameIndex(reference));
        QFile::remove(r.outputPath);
    }
}

// A damaged cluster leaves a gap that the picture before it fills, so the export
// succeeds; a stream with no picture at all fails it, naming the file and the time.
TEST_F(VariableFrameRateExport, FailsNamingFileAndTimeOnlyWhereNoPictureExists)
{
    const QString damaged = corpus.damagedClusterMkv();
    ASSERT_FALSE(damaged.isEmpty());
    auto whole = request({{damaged, 0.0, 4.0}}, QStringLiteral("damaged.mp4"));
    const auto result = TimelineExporter::run(whole);
    ASSERT_TRUE(result) << result.error().description().toStdString();

    const QString cut = corpus.cutMidGroupTs();
    auto late = request({{cut, 0.0, 1.0}}, QStringLiteral("cut.mp4"));
    const auto cutResult = TimelineExporter::run(late);
    ASSERT_TRUE(cutResult) << cutResult.error().description().toStdString();
    EXPECT_EQ(MediaFixtures::decodeFrameIndex(exportedFrames(late.outputPath, 1).first()), 60);

    const QString undecodable = fixtures.undecodableStream();
    auto broken =
        request({{corpus.variableFrameRate(), 0.0, 0.5}, {undecodable, 0.0, 1.0}}, QStringLiteral("broken.mp4"));
    const auto failed = TimelineExporter::run(broken);
    ASSERT_FALSE(failed);
    // The time is the source time of the first frame asked of it.
    const QRegularExpression message(
        QStringLiteral("^Export failed: %1 at 0\\.0[0-9][0-9] s: The media file could not be decoded\\.$")
            .arg(QRegularExpression::escape(QFileInfo(undecodable).fileName())));
    EXPECT_TRUE(message.match(failed.error().description()).hasMatch()) << failed.error().description().toStdString();
    EXPECT_FALSE(QFileInfo::exists(broken.outputPath));
}

} // namespace
} // namespace oryn
