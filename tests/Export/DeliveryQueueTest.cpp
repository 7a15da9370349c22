#include "Export/DeliveryQueueStore.h"

#include "Core/Services/RenderQueue.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/JobRegistry.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace oryn {
namespace {

class DeliveryQueue : public test::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        queue = std::make_unique<RenderQueue>(m_dir->filePath(QStringLiteral("queue")), registry);
    }
    void TearDown() override
    {
        delivery.reset();
        queue.reset();
        registry.waitForIdle();
        StoreTest::TearDown();
    }
    void open(const QString& file, qint64 frames)
    {
        Clip c = test::clip(QStringLiteral("A"), 0, frames);
        c.assetId = QStringLiteral("asset");
        Project p = test::project({test::timeline(QStringLiteral("T1"), {c})});
        p.width = 320; // the master is drawn at the project's size
        p.height = 180;
        MediaAsset asset;
        asset.id = QStringLiteral("asset");
        asset.filePath = file;
        p.mediaAssets = {asset};
        store = makeStore(p);
        delivery = std::make_unique<DeliveryQueueStore>(*queue, *store);
        delivery->setHome(m_dir->filePath(QStringLiteral("home")));
    }
    DeliveryJobStatus statusOf(int i) const { return delivery->jobs()[i].status; }
    bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 600'000); }

    JobRegistry registry;
    std::unique_ptr<RenderQueue> queue;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<DeliveryQueueStore> delivery;
    test::MediaFixtures fixtures{test::fixtureCacheDir()};
};

TEST_F(DeliveryQueue, NewDeliveriesWaitNumberedUntilTheQueueStarts)
{
    open(m_dir->filePath(QStringLiteral("unused.mov")), 30);
    EXPECT_TRUE(delivery->jobs().isEmpty());
    EXPECT_EQ(delivery->selectedPreset(), DeliveryPreset::youtube1080);
    EXPECT_EQ(delivery->outputPath(), m_dir->filePath(QStringLiteral("home/Desktop/Exports")));
    EXPECT_FALSE(delivery->isQueueRunning());
    EXPECT_EQ(delivery->queueStats(), DeliveryQueueStats{});

    delivery->setSelectedPreset(DeliveryPreset::tiktok);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(delivery->addJob());
    QCoreApplication::processEvents();
    ASSERT_EQ(delivery->jobs().size(), 3);
    EXPECT_TRUE(QFileInfo(delivery->outputPath()).isDir());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(delivery->jobs()[i].name, QStringLiteral("Export_%1").arg(i + 1, 3, 10, QChar(u'0')));
        EXPECT_EQ(delivery->jobs()[i].preset, DeliveryPreset::tiktok);
        EXPECT_EQ(statusOf(i), DeliveryJobStatus::queued);
        EXPECT_EQ(delivery->jobs()[i].estimatedSeconds, 1);
    }
    EXPECT_EQ(queue->runningCount(), 0);
    EXPECT_EQ(delivery->queueStats(), (DeliveryQueueStats{3, 0, 0, 0}));

    // The number follows the count, the file stays distinct.
    delivery->removeJob(delivery->jobs()[0].id);
    ASSERT_TRUE(delivery->addJob());
    EXPECT_EQ(delivery->jobs().last().name, QStringLiteral("Export_003"));
    EXPECT_NE(delivery->jobs().last().outputPath, delivery->jobs()[1].outputPath);

    // Each kind of file gets its own extension.
    delivery->setSelectedPreset(DeliveryPreset::archiveProRes);
    ASSERT_TRUE(delivery->addJob());
    EXPECT_TRUE(delivery->jobs().last().outputPath.endsWith(QStringLiteral(".mov")));
    delivery->setSelectedPreset(DeliveryPreset::audioPodcast);
    ASSERT_TRUE(delivery->addJob());
    EXPECT_TRUE(delivery->jobs().last().outputPath.endsWith(QStringLiteral(".m4a")));
}

TEST_F(DeliveryQueue, TheArchiveIsProRes4444AndThePodcastALoudnessNormalisedAacFile)
{
    const QString source = fixtures.colourToneMp4(QStringLiteral("green"), 440, 2);
    ASSERT_FALSE(source.isEmpty());
    open(source, 60);
    delivery->setSelectedPreset(DeliveryPreset::archiveProRes);
    ASSERT_TRUE(delivery->addJob(QStringLiteral("Archive")));
    delivery->setSelectedPreset(DeliveryPreset::audioPodcast);
    ASSERT_TRUE(delivery->addJob(QStringLiteral("Podcast")));
    delivery->startQueue();
    ASSERT_TRUE(waitFor([&] { return delivery->queueStats().done + delivery->queueStats().failed == 2; }));
    ASSERT_EQ(delivery->queueStats().done, 2)
        << delivery->jobs()[0].errorMessage.toStdString() << " / " << delivery->jobs()[1].errorMessage.toStdString();
    const QString archive = delivery->jobs()[0].outputPath;
    EXPECT_EQ(test::MediaFixtures::ffprobe(archive, QStringLiteral("stream=codec_name,profile,width,height"),
                                           {"-select_streams", "v:0"}),
              QStringLiteral("prores\n4444\n320\n180"));
    EXPECT_EQ(test::MediaFixtures::ffprobe(archive, QStringLiteral("stream=codec_name"), {"-select_streams", "a:0"}),
              QStringLiteral("pcm_s24le"));
    const QString podcast = delivery->jobs()[1].outputPath;
    EXPECT_TRUE(test::MediaFixtures::ffprobe(podcast, QStringLiteral("stream=codec_type"), {})
                == QStringLiteral("audio"))
        << "sound only";
    EXPECT_EQ(test::MediaFixtures::ffprobe(podcast, QStringLiteral("stream=codec_name,sample_rate"), {}),
              QStringLiteral("aac\n48000"));
    EXPECT_NEAR(test::MediaFixtures::ffprobe(podcast, QStringLiteral("format=duration"), {}).toDouble(), 2.0, 0.1);
}

TEST_F(DeliveryQueue, StartRendersEachDeliveryToAMeasuredFileInItsPresetsShape)
{
    const QString source = fixtures.colourToneMp4(QStringLiteral("green"), 440, 1);
    ASSERT_FALSE(source.isEmpty());
    open(source, 30);
    delivery->setSelectedPreset(DeliveryPreset::instagram);
    ASSERT_TRUE(delivery->addJob());
    delivery->setSelectedPreset(DeliveryPreset::masterH265);
    ASSERT_TRUE(delivery->addJob(QStringLiteral("Master")));
    delivery->startQueue();
    EXPECT_TRUE(delivery->isQueueRunning());
    ASSERT_TRUE(waitFor([&] { return delivery->queueStats().done + delivery->queueStats().failed == 2; }));
    ASSERT_EQ(delivery->queueStats().done, 2) << delivery->jobs()[1].errorMessage.toStdString();
    EXPECT_FALSE(delivery->isQueueRunning());
    const DeliveryJob& square = delivery->jobs()[0];
    EXPECT_EQ(test::MediaFixtures::ffprobe(square.outputPath, QStringLiteral("stream=width,height"),
                                           {"-select_streams", "v:0"}),
              QStringLiteral("1080\n1080"));
    EXPECT_EQ(square.fileSizeMB, std::max<qint64>(1, std::llround(QFileInfo(square.outputPath).size() / 1e6)));
    ASSERT_TRUE(square.startTime && square.endTime);
    EXPECT_LE(*square.startTime, *square.endTime);
    EXPECT_EQ(test::MediaFixtures::ffprobe(delivery->jobs()[1].outputPath, QStringLiteral("stream=codec_name"),
                                           {"-select_streams", "v:0"}),
              QStringLiteral("hevc"));
}

TEST_F(DeliveryQueue, PauseCancelAndRetryFollowTheStateTable)
{
    const QString source = fixtures.silentH264Mp4(20);
    ASSERT_FALSE(source.isEmpty());
    open(source, 600);
    ASSERT_TRUE(delivery->addJob());
    ASSERT_TRUE(delivery->addJob());
    delivery->startQueue();
    ASSERT_TRUE(waitFor([&] { return statusOf(0) == DeliveryJobStatus::rendering; }));
    EXPECT_EQ(statusOf(1), DeliveryJobStatus::queued);
    EXPECT_EQ(delivery->queueStats().running, 1);

    // Closing the panel leaves the run going; the next panel sees it running.
    delivery = std::make_unique<DeliveryQueueStore>(*queue, *store);
    delivery->setHome(m_dir->filePath(QStringLiteral("home")));
    EXPECT_TRUE(delivery->isQueueRunning());
    EXPECT_EQ(statusOf(0), DeliveryJobStatus::rendering);

    delivery->pauseQueue();
    ASSERT_TRUE(waitFor([&] { return statusOf(0) == DeliveryJobStatus::paused; }));
    EXPECT_FALSE(delivery->isQueueRunning());
    EXPECT_EQ(statusOf(1), DeliveryJobStatus::queued);
    delivery->removeJob(delivery->jobs()[1].id);
    ASSERT_EQ(delivery->jobs().size(), 1);

    delivery->startQueue();
    ASSERT_TRUE(waitFor([&] { return statusOf(0) == DeliveryJobStatus::rendering; }));
    delivery->removeJob(delivery->jobs()[0].id); // a rendering job stays
    EXPECT_EQ(delivery->jobs().size(), 1);
    delivery->cancelJob(delivery->jobs()[0].id);
    ASSERT_TRUE(waitFor([&] { return statusOf(0) == DeliveryJobStatus::cancelled; }));
    EXPECT_FALSE(delivery->isQueueRunning());
    EXPECT_TRUE(QDir(delivery->outputPath()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());

    delivery->retryJob(delivery->jobs()[0].id);
    QCoreApplication::processEvents();
    EXPECT_EQ(statusOf(0), DeliveryJobStatus::queued);
    EXPECT_EQ(delivery->jobs()[0].progress, 0.0);
    EXPECT_EQ(queue->runningCount(), 0) << "a retry does not start the queue";
}

TEST_F(DeliveryQueue, EachPresetEncodesAsItsNameSays)
{
    const struct {
        DeliveryPreset preset;
        std::optional<QSize> size;
        bool available;
    } cases[] = {
        {DeliveryPreset::youtube4K, QSize(3840, 2160), true}, {DeliveryPreset::youtube1080, QSize(1920, 1080), true},
        {DeliveryPreset::instagram, QSize(1080, 1080), true}, {DeliveryPreset::instagramStory, QSize(1080, 1920), true},
        {DeliveryPreset::tiktok, QSize(1080, 1920), true},    {DeliveryPreset::broadcast, QSize(1920, 1080), true},
        {DeliveryPreset::archiveProRes, std::nullopt, true},  {DeliveryPreset::audioPodcast, std::nullopt, true},
        {DeliveryPreset::custom, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.preset).toStdString());
        EXPECT_EQ(DeliveryQueueStore::settingsOf(c.preset).renderSize, c.size);
        EXPECT_EQ(DeliveryQueueStore::isAvailable(c.preset), c.available);
    }
    const auto archive = DeliveryQueueStore::settingsOf(DeliveryPreset::archiveProRes);
    ASSERT_TRUE(archive.advanced);
    EXPECT_EQ(archive.advanced->videoCodec, AdvancedExportConfig::VideoCodec::prores4444);
    EXPECT_EQ(DeliveryQueueStore::settingsOf(DeliveryPreset::audioPodcast).audioOnlyLUFS,
              DeliveryQueueStore::kPodcastLUFS);
    const auto master = DeliveryQueueStore::settingsOf(DeliveryPreset::masterH265);
    ASSERT_TRUE(master.advanced);
    EXPECT_EQ(master.advanced->videoCodec, AdvancedExportConfig::VideoCodec::h265);
    EXPECT_EQ(rawValue(DeliveryPreset::custom), QStringLiteral("Custom\u2026"));
}

} // namespace
} // namespace oryn
