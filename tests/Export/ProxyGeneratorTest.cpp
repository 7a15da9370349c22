/*
 * Checks the generator that makes small QuickTime proxies of video assets and uses them again on
 * later requests. Size rules are tested as plain arithmetic, and real clips are then converted and
 * measured with ffprobe. A request returns a job whose result is the proxy's path, or nothing on
 * failure or when the same asset is already being converted. The file name comes from the asset's
 * id, so the tests also cover relinked assets and ids that are not valid file names.
 */
#include "Export/ProxyGenerator.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Platform/Foundation/JobRegistry.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSemaphore>
#include <QThreadPool>

namespace oryn {
namespace {

using test::MediaFixtures;

// Only the id, name and path are set, so the picture size has to be read from the file.
MediaAsset asset(const QString& id, const QString& path)
{
    MediaAsset a;
    a.id = id;
    a.name = id;
    a.filePath = path;
    return a;
}

/// Progress reports as they arrive, from any thread.
struct Reports {
    QMutex mutex;
    QList<double> values;
    // The callback keeps a pointer to this object, so the object must outlive the job. Tests read
    // the values without the lock, but only after the job's result has been taken.
    ProxyGenerator::Progress callback()
    {
        return [this](double v) {
            QMutexLocker lock(&mutex);
            values.append(v);
        };
    }
};

// The picture is scaled to fit the box, never enlarged, and both sides come out even and at least
// 2. For 1080x1920 the scale is 540 / 1920, which gives a width of 303.75 and so 304; 853 becomes
// 854; 4096x1716 gives a height of 402.2 and so 402. An unknown size of 0x0 takes the whole box.
TEST(ProxyGeneratorTest, ProxiesFitInside960By540AndKeepTheirShape)
{
    struct Case {
        QSize display, proxy;
    } cases[] = {
        {{1920, 1080}, {960, 540}}, {{3840, 2160}, {960, 540}},
        {{1080, 1920}, {304, 540}}, {{320, 180}, {320, 180}}, // never larger than the source
        {{853, 480}, {854, 480}},   {{4096, 1716}, {960, 402}},
        {{0, 0}, {960, 540}},       {{1, 1}, {2, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProxyGenerator::proxySize(c.display), c.proxy) << c.display.width() << "x" << c.display.height();
}

class ProxyGeneratorFilesTest : public ::testing::Test {
protected:
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    MediaFixtures fixtures{test::fixtureCacheDir()};
    JobRegistry jobs;
    // Only named here, not created. It comes before the generator, which takes it in its
    // constructor.
    QString folder = dir->filePath(QStringLiteral("Proxies"));
    ProxyGenerator generator{folder, &jobs};
};

TEST_F(ProxyGeneratorFilesTest, MakesAQuickTimeProxyOnceAndFindsItAgain)
{
    const QString source = fixtures.sizedClip(1920, 1080);
    Reports reports;
    auto job = generator.generate(asset(QStringLiteral("A1"), source), reports.callback());
    // Waits for the job to end, so the file and the reports can be examined afterwards.
    const std::optional<QString> path = job.result();
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, QDir(folder).filePath(QStringLiteral("A1_proxy.mov")));
    EXPECT_EQ(MediaFixtures::ffprobe(*path, QStringLiteral("stream=width,height"), {"-select_streams", "v:0"}),
              QStringLiteral("960\n540"));
    EXPECT_TRUE(MediaFixtures::ffprobe(*path, QStringLiteral("format=format_name")).contains(u"mov"));
    EXPECT_NEAR(MediaFixtures::ffprobe(*path, QStringLiteral("format=duration")).toDouble(),
                MediaFixtures::ffprobe(source, QStringLiteral("format=duration")).toDouble(), 0.05);
    ASSERT_FALSE(reports.values.isEmpty());
    EXPECT_EQ(reports.values.last(), 1.0);
    EXPECT_FALSE(generator.isGenerating(QStringLiteral("A1")));

    // The second request finds the file: one report of 1.0 and no export.
    const QDateTime made = QFileInfo(*path).lastModified();
    Reports again;
    EXPECT_EQ(generator.generate(asset(QStringLiteral("A1"), source), again.callback()).result(), path);
    EXPECT_EQ(again.values, QList<double>{1.0});
    // An unchanged modification time shows that the file was not written again.
    EXPECT_EQ(QFileInfo(*path).lastModified(), made);
}

TEST_F(ProxyGeneratorFilesTest, AnAssetPointedAtAnotherFileGetsAFreshProxy)
{
    const auto first = generator.generate(asset(QStringLiteral("R"), fixtures.sizedClip(1920, 1080))).result();
    ASSERT_TRUE(first);
    // Relinked to portrait media: the landscape proxy from before must not come back.
    const auto second = generator.generate(asset(QStringLiteral("R"), fixtures.sizedClip(1080, 1920))).result();
    // Both requests give the same path because the id is the same, so only the picture size can
    // tell the new proxy from the old one. A file already at that path is therefore not reason
    // enough to reuse it.
    ASSERT_EQ(second, first);
    EXPECT_EQ(MediaFixtures::ffprobe(*second, QStringLiteral("stream=width,height"), {"-select_streams", "v:0"}),
              QStringLiteral("304\n540"));
}

TEST_F(ProxyGeneratorFilesTest, PortraitMediaKeepsItsShape)
{
    const auto path = generator.generate(asset(QStringLiteral("P"), fixtures.sizedClip(1080, 1920))).result();
    ASSERT_TRUE(path);
    EXPECT_EQ(MediaFixtures::ffprobe(*path, QStringLiteral("stream=width,height"), {"-select_streams", "v:0"}),
              QStringLiteral("304\n540"));
}

TEST_F(ProxyGeneratorFilesTest, MissingOrPictureLessSourcesGiveNothingAndLeaveNoFile)
{
    Reports reports;
    EXPECT_FALSE(
        generator.generate(asset(QStringLiteral("M"), dir->filePath(QStringLiteral("gone.mov"))), reports.callback())
            .result());
    EXPECT_TRUE(reports.values.isEmpty());
    // A missing source is refused before the proxy folder is made.
    EXPECT_FALSE(QDir(folder).exists());

    // A sound file opens but has no picture. The id must also be released after the failure, or
    // later requests for it would be refused as duplicates.
    EXPECT_FALSE(generator.generate(asset(QStringLiteral("S"), fixtures.sineWav(48000))).result());
    EXPECT_FALSE(QFile::exists(generator.proxyPath(QStringLiteral("S"))));
    EXPECT_FALSE(generator.isGenerating(QStringLiteral("S")));
}

TEST_F(ProxyGeneratorFilesTest, IdsThatAreNotFileNamesStayInsideTheFolder)
{
    // Parent steps, separators, a line break and an empty id must each give a file directly in the
    // folder, with a name that does not begin with a dot.
    for (const QString& id : {QStringLiteral("../../escape"), QStringLiteral("a/b"), QStringLiteral(".."),
                              QStringLiteral("line\nbreak"), QString()}) {
        const QFileInfo proxy(generator.proxyPath(id));
        EXPECT_EQ(proxy.absolutePath(), QDir(folder).absolutePath()) << id.toStdString();
        EXPECT_FALSE(proxy.fileName().startsWith(u'.')) << id.toStdString();
    }
    // Replacing both kinds of slash with one character would give these two ids the same file, and
    // one asset would then get the other's proxy.
    EXPECT_NE(generator.proxyPath(QStringLiteral("a/b")), generator.proxyPath(QStringLiteral("a\\b")));
}

TEST(ProxyGeneratorQueueTest, ASecondRequestForARunningAssetReturnsNothingAtOnce)
{
    auto dir = test::makeTempDir();
    MediaFixtures fixtures{test::fixtureCacheDir()};
    QThreadPool pool;
    // One thread for each blocking job below, so nothing else can run until they are released.
    pool.setMaxThreadCount(2);
    JobRegistry jobs(pool);
    ProxyGenerator generator(dir->filePath(QStringLiteral("Proxies")), &jobs);
    // Hold both threads so that the first request is admitted but cannot finish.
    QSemaphore release;
    auto blockA = jobs.start([&](JobContext&) { release.acquire(); });
    auto blockB = jobs.start([&](JobContext&) { release.acquire(); });
    const MediaAsset a = asset(QStringLiteral("D"), fixtures.sizedClip(640, 360));
    Reports second;
    // The first request marks the asset as being generated as soon as it is made, although its
    // work can't begin yet; that is what the second one runs into.
    auto first = generator.generate(a, {});
    auto duplicate = generator.generate(a, second.callback());
    EXPECT_TRUE(generator.isGenerating(QStringLiteral("D")));
    // One permit for each blocker. This has to come before any result is asked for, or the wait
    // for the first proxy would never end.
    release.release(2);
    EXPECT_FALSE(duplicate.result());
    EXPECT_TRUE(second.values.isEmpty());
    ASSERT_TRUE(first.result());
    EXPECT_FALSE(generator.isGenerating(QStringLiteral("D")));
    // With the first job over, the asset can be requested again and gives the proxy already made.
    EXPECT_EQ(generator.generate(a, {}).result(), first.result());
}

} // namespace
} // namespace oryn
