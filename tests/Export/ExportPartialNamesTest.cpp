#include "Export/TimelineExporter.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/FileNameBytes.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Media/MediaFileInfo.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <semaphore>

namespace oryn {
namespace {

// Long enough for any loaded machine; only reached when an export never gets going.
constexpr std::chrono::seconds kWait{120};

class ExportPartialNames : public ::testing::Test {
protected:
    test::MediaFixtures fixtures{test::fixtureCacheDir()};
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();

    TimelineExportRequest request(double seconds, const QString& output)
    {
        TimelineExportRequest r;
        r.clips = {{fixtures.indexedH264Mp4(), 0, seconds}};
        r.outputPath = output;
        r.renderSizeOverride = QSize(320, 180);
        r.qualityMode = ExportQualityMode::standard;
        return r;
    }

    static QStringList filesIn(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

// A second export to the same file while the first is still stopping: the first
// one's clean-up runs while the second encodes, and must leave the second's
// partial file alone, so the second still delivers its movie.
TEST_F(ExportPartialNames, ASecondExportSurvivesTheCleanUpOfTheFirst)
{
    const QString output = dir->filePath(QStringLiteral("cut.mp4"));
    JobRegistry registry;
    std::binary_semaphore firstEncoding(0), secondEncoding(0), firstMayStop(0), firstStopped(0);

    auto first = registry.start([&, r = request(3, output)](JobContext& context) {
        bool told = false;
        auto result = TimelineExporter::run(
            r,
            [&](float p) {
                if (p > 0 && !told) {
                    told = true;
                    firstEncoding.release();
                    // Stays mid-frame, its partial file open, until the second runs.
                    (void)firstMayStop.try_acquire_for(kWait);
                }
            },
            context.cancelFlag());
        firstStopped.release();
        return result;
    });
    ASSERT_TRUE(firstEncoding.try_acquire_for(kWait));
    first.cancel(); // the user stops it and exports again at once

    auto second = registry.start([&, r = request(1, output)](JobContext& context) {
        bool told = false;
        return TimelineExporter::run(
            r,
            [&](float p) {
                if (p > 0 && !told) {
                    told = true;
                    secondEncoding.release();
                    // The first export cleans up while this one has frames to write.
                    (void)firstStopped.try_acquire_for(kWait);
                }
            },
            context.cancelFlag());
    });
    ASSERT_TRUE(secondEncoding.try_acquire_for(kWait));
    firstMayStop.release();
    first.waitForFinished();
    second.waitForFinished();

    ASSERT_FALSE(first.result());
    EXPECT_EQ(first.result().error(), TimelineExportError::cancelled());
    ASSERT_TRUE(second.result()) << second.result().error().description().toStdString();
    const auto info = loadMediaFileInfo(output);
    ASSERT_TRUE(info);
    EXPECT_NEAR(info->duration->seconds(), 1.0, 0.1); // the second export's movie
    EXPECT_EQ(filesIn(dir->path()), QStringList{QStringLiteral("cut.mp4")});
}

// Names at the file system's limit, in Latin and in CJK letters, in a folder of
// the build's own file system: the movie keeps the name as chosen, and neither
// its partial file nor the atomic writer's temporary name passes the limit.
TEST_F(ExportPartialNames, ANameAtTheByteLimitIsKeptWhileThePartialNameIsShortened)
{
    QTemporaryDir folder(test::buildDir() + QStringLiteral("/long-names-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    if (FileNameBytes::maxIn(folder.path()) != 255)
        GTEST_SKIP() << "the build folder's file system does not take 255-byte names";
    const QString latin = QString(251, u'a') + QStringLiteral(".mp4");
    const QString cjk = QString(83, QChar(0x5F71)) + QStringLiteral("ab.mp4"); // 83 × 3 + 6 bytes
    for (const QString& name : {latin, cjk}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_EQ(QFile::encodeName(name).size(), 255);
        const QString output = folder.filePath(name);
        const auto result = TimelineExporter::run(request(0.5, output));
        ASSERT_TRUE(result) << result.error().description().toStdString();
        EXPECT_TRUE(loadMediaFileInfo(output));

        const QString text = folder.filePath(name.chopped(4) + QStringLiteral(".edl"));
        ASSERT_TRUE(AtomicFile::write(text, "TITLE: x\n"));
        QStringList expected{QFileInfo(output).fileName(), QFileInfo(text).fileName()};
        expected.sort();
        EXPECT_EQ(filesIn(folder.path()), expected);
        QFile::remove(output);
        QFile::remove(text);
    }
}

} // namespace
} // namespace oryn
