/*
 * Drives a SharesModel over a real RenderQueue and checks both the rows it shows and the files
 * that land on disk. The fixture builds the queue and the model for each test, open() makes the
 * one-clip project that shareWith() receives, and waitUntilFinished() runs the event loop until a
 * row ends as done or failed. outputOf() then follows the row's renderJobID to the queue's job, so
 * that probe() can read codec and size from the finished file. A test has to call open() before it
 * shares, because store is null until then.
 */
#include "Export/SharesModel.h"

#include "Core/Services/RenderQueue.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/JobRegistry.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;

namespace oryn {
namespace {

using test::MediaFixtures;

class Shares : public test::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // Both the queue's own folder and the export folder lie under the test's m_dir, so the
        // tests' renders stay out of the user's folders and runs do not see each other's files.
        queue = std::make_unique<RenderQueue>(m_dir->filePath(QStringLiteral("queue")), registry);
        queue->setDefaultOutputFolder(m_dir->filePath(QStringLiteral("Exports")));
        // Stands in for the mail composer: it only records the path, which lets a test check both
        // what was handed over and how often.
        model = std::make_unique<SharesModel>(*queue, [this](const QString& file) { mailed.append(file); });
    }
    void TearDown() override
    {
        // The model was built on *queue, so it goes first. The wait for the registry comes before
        // the base teardown, so that jobs still running end before the base fixture is taken down.
        model.reset();
        queue.reset();
        registry.waitForIdle();
        StoreTest::TearDown();
    }
    // A project "Trip" of one timeline showing `frames` of `file` at 30 fps.
    void open(const QString& file, qint64 frames)
    {
        Clip c = test::clip(QStringLiteral("A"), 0, frames);
        // Has to equal asset.id below: this id is what ties the clip to the media file.
        c.assetId = QStringLiteral("asset");
        Project p = test::project({test::timeline(QStringLiteral("T1"), {c})});
        p.name = QStringLiteral("Trip");
        // Unlike the frame size of any file probed below, so a probed 1920x1080 or 854x480 must
        // come from the destination and not from the project.
        p.width = 320;
        p.height = 180;
        MediaAsset asset;
        asset.id = QStringLiteral("asset");
        asset.name = QStringLiteral("tone");
        asset.filePath = file;
        p.mediaAssets = {asset};
        store = makeStore(p);
    }
    // The bound is for a fault only: on a heavily loaded machine the 4K master alone
    // takes minutes.
    bool waitUntilFinished(int row)
    {
        // qWaitFor() handles events between checks, which lets queued updates reach the model. The
        // list is fetched anew on each check and its size tested before the index is used. The
        // result is false after 600,000 ms, ten minutes.
        return QTest::qWaitFor(
            [&] {
                const auto& items = model->shareQueue();
                return items.size() > row
                    && (items[row].status == ShareStatus::done || items[row].status == ShareStatus::failed);
            },
            600'000);
    }
    // Needs an existing row whose job the queue still holds, as the job is dereferenced directly.
    // Rows are newest first, so a later share moves an earlier one to a higher index.
    QString outputOf(int row) const { return queue->job(model->shareQueue()[row].renderJobID)->outputPath; }
    // Reads the first video stream unless told otherwise; "a:0" picks the first audio stream.
    // Several entries come back one to a line, as in "h264\n1920\n1080".
    static QString probe(const QString& file, const char* entries, const char* stream = "v:0")
    {
        return MediaFixtures::ffprobe(file, QString::fromLatin1(entries),
                                      {QStringLiteral("-select_streams"), QString::fromLatin1(stream)});
    }

    // Declared before the queue that is given it: members are destroyed in reverse order, so the
    // registry outlives both queue and model.
    JobRegistry registry;
    std::unique_ptr<RenderQueue> queue;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<SharesModel> model;
    QStringList mailed;
    MediaFixtures fixtures{test::fixtureCacheDir()};
};

TEST_F(Shares, StartsWithTheSixDestinationsTheFirstSelectedAndAnIdleQueue)
{
    const QList<ShareDestination>& d = model->destinations();
    // Stops the test on a wrong count, since the loop and the checks below index up to d[5].
    ASSERT_EQ(d.size(), 6);
    const QStringList names = {u"4K ProRes"_s, u"1080p H.264"_s, u"YouTube 4K"_s,
                               u"Vimeo HD"_s,  u"Compressor"_s,  u"Email (m4v)"_s};
    for (int i = 0; i < 6; ++i) {
        // Ids count from one, so index 0 is "d1" and index 5 is "d6". The other tests share by
        // these ids.
        EXPECT_EQ(d[i].id, QStringLiteral("d%1").arg(i + 1));
        EXPECT_EQ(d[i].name, names[i]);
    }
    EXPECT_TRUE(d[0].isDefault);
    EXPECT_FALSE(d[5].isEnabled);
    EXPECT_EQ(d[4].settingsSummary, QStringLiteral("ORYNXML handoff"));
    EXPECT_EQ(model->selectedDest(), QStringLiteral("d1"));
    EXPECT_EQ(model->activeTab(), SharesModel::ShareTab::destinations);
    EXPECT_TRUE(model->status().isEmpty());
    // The footer gives the count only while there is no status; after a share it repeats the
    // status text.
    EXPECT_EQ(model->destinationsFooter(), QStringLiteral("6 destinations"));
    EXPECT_EQ(model->queueSummary(), QStringLiteral("Queue idle"));
}

TEST_F(Shares, AFileShareIsARealExportThatTheItemFollowsToItsFile)
{
    const QString source = fixtures.colourToneMp4(QStringLiteral("blue"), 440, 2);
    ASSERT_FALSE(source.isEmpty());
    // A handful of frames: the share checks what is written, not how much.
    open(source, 3);
    model->shareWith(*store, QStringLiteral("d2"));
    ASSERT_EQ(model->shareQueue().size(), 1);
    // A copy, so it keeps the state right after sharing. The finished state has to be read from
    // the model again, as is done below.
    const ShareQueueItem item = model->shareQueue().first();
    // The row carries this fixed wording although the project is named "Trip"; that name turns up
    // in the output file's name instead.
    EXPECT_EQ(item.project, QStringLiteral("Current Project"));
    EXPECT_EQ(item.destination, QStringLiteral("1080p H.264"));
    // The length of a UUID without braces: 32 hex digits and 4 hyphens. The next check adds that
    // its letters are upper case.
    EXPECT_EQ(item.id.size(), 36);
    EXPECT_EQ(item.id, item.id.toUpper());
    EXPECT_EQ(model->status(), QStringLiteral("Added to queue: 1080p H.264"));
    EXPECT_EQ(model->destinationsFooter(), model->status());
    EXPECT_EQ(model->activeTab(), SharesModel::ShareTab::destinations) << "sharing leaves the tab alone";

    ASSERT_TRUE(waitUntilFinished(0)) << "the share never finished";
    const ShareQueueItem done = model->shareQueue().first();
    ASSERT_EQ(done.status, ShareStatus::done) << done.note.toStdString();
    EXPECT_EQ(done.progress, 1.0);
    const QString file = outputOf(0);
    EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("Trip 1080p H.264.mp4"));
    EXPECT_EQ(probe(file, "stream=codec_name,width,height"), QStringLiteral("h264\n1920\n1080"));
    EXPECT_EQ(probe(file, "stream=codec_name", "a:0"), QStringLiteral("aac"));
    EXPECT_TRUE(mailed.isEmpty());
}

TEST_F(Shares, TheProResMasterTheBatchEncoderAndMailEachWriteWhatTheirRowSays)
{
    const QString source = fixtures.colourToneMp4(QStringLiteral("red"), 440, 1);
    ASSERT_FALSE(source.isEmpty());
    // A handful of frames: the 4K master's picture is the work, and three show its
    // codec, profile and size as well as more would.
    open(source, 3);
    // Each share is put in front of the earlier ones, so after all three d1 is at row 2, d5 at row
    // 1 and d6 at row 0. The outputOf() calls below rely on this.
    model->shareWith(*store, QStringLiteral("d1"));
    model->shareWith(*store, QStringLiteral("d5"));
    model->shareWith(*store, QStringLiteral("d6")); // drawn faded, but shared like any other
    ASSERT_EQ(model->shareQueue().size(), 3);
    EXPECT_EQ(model->shareQueue()[0].destination, QStringLiteral("Email (m4v)")) << "newest first";
    EXPECT_EQ(model->shareQueue()[2].destination, QStringLiteral("4K ProRes"));
    for (int row = 0; row < 3; ++row) {
        ASSERT_TRUE(waitUntilFinished(row));
        ASSERT_EQ(model->shareQueue()[row].status, ShareStatus::done) << model->shareQueue()[row].note.toStdString();
    }

    const QString master = outputOf(2);
    EXPECT_EQ(QFileInfo(master).suffix(), QStringLiteral("mov"));
    EXPECT_EQ(probe(master, "stream=codec_name,profile,width,height"), QStringLiteral("prores\nHQ\n4096\n2160"));
    // Only the start is compared, which asks for 24-bit PCM and leaves the byte order open.
    EXPECT_TRUE(probe(master, "stream=codec_name", "a:0").startsWith(QStringLiteral("pcm_s24")));

    const QString batch = outputOf(1);
    EXPECT_EQ(probe(batch, "stream=codec_name,profile"), QStringLiteral("prores\nStandard"));
    // completeBaseName() drops only the last suffix. A destination name may hold a dot: "Trip
    // 1080p H.264.mp4" gives "Trip 1080p H.264", where baseName() would stop at "Trip 1080p H".
    QFile xml(QFileInfo(batch).dir().filePath(QFileInfo(batch).completeBaseName() + QStringLiteral(".orynxml")));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly)) << "the cut goes beside the batch encoder's master";
    const QByteArray text = xml.readAll();
    EXPECT_TRUE(text.contains("<fcpxml"));
    EXPECT_TRUE(text.contains("<asset-clip") && text.contains("name=\"A\"")) << "the cut holds the clip";
    EXPECT_TRUE(text.contains("width=\"320\" height=\"180\"")) << "the cut has the project's frame size";

    const QString small = outputOf(0);
    EXPECT_EQ(QFileInfo(small).suffix(), QStringLiteral("m4v"));
    // A 16:9 picture 480 high would be 853.3 wide; 854 is the next even width.
    EXPECT_EQ(probe(small, "stream=codec_name,width,height"), QStringLiteral("h264\n854\n480"));
    // Comparing the whole list also proves that the other two shares mailed nothing.
    EXPECT_EQ(mailed, QStringList{small}) << "the finished file goes to the mail composer once";
}

TEST_F(Shares, VideoSitesAndUnknownIdsQueueNothingAndSaySo)
{
    // The source is real and the timeline is not empty, so a refusal below can only be due to the
    // destination.
    open(fixtures.colourToneMp4(QStringLiteral("blue"), 440, 1), 15);
    const struct {
        const char* id;
        const char* status;
    } cases[] = {
        {"d3", "YouTube 4K is not connected: nothing was shared."},
        {"d4", "Vimeo HD is not connected: nothing was shared."},
        {"x9", "No share destination “x9”."},
    };
    for (const auto& c : cases) {
        model->shareWith(*store, QString::fromLatin1(c.id));
        EXPECT_TRUE(model->shareQueue().isEmpty()) << c.id;
        // Read as UTF-8 because the last message holds curly quotes, which Latin-1 would turn into
        // other characters.
        EXPECT_EQ(model->status(), QString::fromUtf8(c.status)) << c.id;
    }
    // No rows is not enough: a render job started without a row would show up here.
    EXPECT_TRUE(queue->jobs().isEmpty());
}

TEST_F(Shares, AShareThatCannotRenderFailsWithTheReasonAndAnEmptyTimelineQueuesNothing)
{
    // No file is put at this path. The share is still accepted and gets a row, and the failure is
    // reported on that row rather than by shareWith().
    open(m_dir->filePath(QStringLiteral("missing.mp4")), 15);
    model->shareWith(*store, QStringLiteral("d2"));
    ASSERT_TRUE(waitUntilFinished(0));
    const ShareQueueItem failed = model->shareQueue().first();
    EXPECT_EQ(failed.status, ShareStatus::failed);
    EXPECT_FALSE(failed.note.isEmpty());
    EXPECT_EQ(SharesModel::statusLabel(failed), QStringLiteral("Failed"));

    store = makeStore(test::project({test::timeline(QStringLiteral("T1"), {})}));
    model->shareWith(*store, QStringLiteral("d1"));
    // The one row is the failed share from above, which the model keeps when another store is
    // shared; the empty timeline added none.
    EXPECT_EQ(model->shareQueue().size(), 1);
    EXPECT_EQ(model->status(), QStringLiteral("Nothing to share: the timeline is empty."));
}

TEST_F(Shares, StatusLabelsAndTheExportingCount)
{
    const struct {
        ShareStatus status;
        double progress;
        const char* label;
    } cases[] = {
        {ShareStatus::queued, 0, "Queued"},     {ShareStatus::exporting, 0, "0%"},
        {ShareStatus::exporting, 0.429, "42%"}, {ShareStatus::exporting, 0.999, "99%"},
        {ShareStatus::exporting, 1.0, "100%"},  {ShareStatus::done, 1, "Done"},
        {ShareStatus::failed, 0.3, "Failed"},
    };
    // Percentages are cut, not rounded: 0.429 gives 42% and 0.999 gives 99%, so 100% appears only
    // at full progress. Outside exporting the progress is ignored, as the failed case at 0.3
    // shows.
    for (const auto& c : cases) {
        ShareQueueItem item;
        item.status = c.status;
        item.progress = c.progress;
        EXPECT_EQ(SharesModel::statusLabel(item), QString::fromLatin1(c.label)) << c.progress;
    }
}

} // namespace
} // namespace oryn
