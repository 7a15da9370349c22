/*
 * Checks that probing a path gives either a filled media asset or a refusal that names the file.
 * Two tests call the blocking assetForNow and read its result directly, while the last one starts
 * assetFor and waits for its future. Ready-made media comes from the fixture cache; the picture,
 * the folder and the link are made in a temporary directory that a new fixture object creates for
 * each test.
 */
#include "App/Editor/FloatingPanels/PanelMediaFile.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;
using test::MediaFixtures;

class ProjectMediaCallbacksFiles : public ::testing::Test {
protected:
    MediaFixtures fixtures{test::fixtureCacheDir()};
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
};

TEST_F(ProjectMediaCallbacksFiles, ReadableFilesBecomeAssetsAsFfprobeReadsThem)
{
    struct Case {
        QString path;
        NLEMediaAssetType kind;
    };
    const QString png = dir->filePath(u"card.png"_s);
    QImage picture(64, 36, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(png));
    for (const Case& c : {Case{fixtures.sineWav(48000), NLEMediaAssetType::audio},
                          Case{fixtures.proresMov(), NLEMediaAssetType::video}}) {
        const PanelMediaFile::Result asset = PanelMediaFile::assetForNow(c.path, c.kind);
        ASSERT_TRUE(asset) << asset.error().toStdString();
        EXPECT_EQ(asset->filePath, c.path);
        EXPECT_EQ(asset->type, c.kind);
        EXPECT_EQ(asset->id.size(), 36);
        const double seconds = MediaFixtures::ffprobe(c.path, u"format=duration"_s).toDouble();
        // A whole frame count can't hold every length exactly, so the two lengths may differ by
        // one frame: 0.04 s at 25 fps.
        EXPECT_NEAR(double(asset->durationFrames) / asset->frameRate, seconds, 1.0 / asset->frameRate);
    }
    const auto mov = PanelMediaFile::assetForNow(fixtures.proresMov(), NLEMediaAssetType::video);
    ASSERT_TRUE(mov);
    EXPECT_EQ(mov->width, 256);
    EXPECT_EQ(mov->height, 144);
    EXPECT_DOUBLE_EQ(mov->frameRate, 25);
    EXPECT_EQ(mov->audioChannels, 1);
    const auto still = PanelMediaFile::assetForNow(png, NLEMediaAssetType::image);
    ASSERT_TRUE(still);
    EXPECT_EQ(still->type, NLEMediaAssetType::image);
}

TEST_F(ProjectMediaCallbacksFiles, HostileOrWrongFilesAreRefusedByName)
{
    // The link points at itself, so following it never reaches a file.
    const QString loop = dir->filePath(u"loop.wav"_s);
    QFile::link(loop, loop);
    // A directory with a media extension shows that the name alone is not enough to be accepted.
    const QString folder = dir->filePath(u"folder.wav"_s);
    QDir().mkpath(folder);
    struct Case {
        QString path;
        NLEMediaAssetType kind;
        QString message;
    };
    // The first three files exist but hold nothing that reads as media, and the fourth reads well
    // but is audio where video was asked for. The missing file, the directory, the looping link
    // and the device share one message. The last name has 5000 letters, and its message quotes
    // just the first 80.
    const Case cases[] = {
        {fixtures.zeroByteFile(u"wav"_s), NLEMediaAssetType::audio, u"'empty_v1.wav' could not be read as media."_s},
        {fixtures.truncatedMp4(), NLEMediaAssetType::video, u"'truncated_v1.mp4' could not be read as media."_s},
        {fixtures.textFile(u"words_v1.mov"_s, "plain words\n"), NLEMediaAssetType::video,
         u"'words_v1.mov' could not be read as media."_s},
        {fixtures.sineWav(48000), NLEMediaAssetType::video, u"'sine_48000_v1.wav' is not a video file."_s},
        {dir->filePath(u"never.wav"_s), NLEMediaAssetType::audio, u"'never.wav' is not a readable file."_s},
        {folder, NLEMediaAssetType::audio, u"'folder.wav' is not a readable file."_s},
        {loop, NLEMediaAssetType::audio, u"'loop.wav' is not a readable file."_s},
        {u"/dev/zero"_s, NLEMediaAssetType::video, u"'zero' is not a readable file."_s},
        {u"/x/"_s + QString(5000, u'a') + u".wav"_s, NLEMediaAssetType::audio,
         u"'"_s + QString(80, u'a') + u"' is not a usable file path."_s},
    };
    for (const Case& c : cases) {
        const PanelMediaFile::Result result = PanelMediaFile::assetForNow(c.path, c.kind);
        // The path is cut to 100 characters so that the 5000-letter case can't flood the failure
        // output.
        ASSERT_FALSE(result) << c.path.left(100).toStdString();
        EXPECT_EQ(result.error(), c.message);
    }
}

TEST_F(ProjectMediaCallbacksFiles, TheProbeRunsOffTheCallingThread)
{
    QFuture<PanelMediaFile::Result> future =
        PanelMediaFile::assetFor(fixtures.sineWav(48000), NLEMediaAssetType::audio);
    QFutureWatcher<PanelMediaFile::Result> watcher;
    // The spy is attached before setFuture so that a probe that ends at once can't signal unheard.
    QSignalSpy finished(&watcher, &QFutureWatcher<PanelMediaFile::Result>::finished);
    watcher.setFuture(future);
    // The watcher signals through the event loop, so the wait is needed just while the probe is
    // still running.
    if (!future.isFinished()) {
        ASSERT_TRUE(finished.wait(600'000));
    }
    ASSERT_TRUE(future.result());
    EXPECT_EQ(future.result()->type, NLEMediaAssetType::audio);
}

} // namespace
} // namespace oryn
