/*
 * Runs the export, batch and delivery queue panels over one real render queue whose worker is
 * replaced by a script that picks an outcome from the job's name. Each test creates a single
 * panel, and the shared helpers work on whichever one exists. Jobs run in the background while the
 * test goes on, so a test waits for a state in the queue or the panel's model, then has the panel
 * sync before it reads any widget. Job names and their order are therefore part of each test's
 * logic.
 */
#include "Views/Panels/Export/BatchExport/ORYNBatchExportPanel.h"
#include "Views/Panels/Export/DeliveryQueue/ORYNDeliveryQueuePanel.h"
#include "Views/Panels/Export/ExportQueue/ORYNExportQueuePanel.h"

#include "Core/Services/RenderQueue.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Export/BatchExportStore.h"
#include "Export/DeliveryQueueStore.h"
#include "Export/ExportQueueModel.h"
#include "Export/QueuedExport.h"
#include "Platform/Foundation/Job.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace oryn {
namespace {

// The queue panels over a queue whose export worker stands in for the encoder:
// "Running…" jobs run until stopped, "Broken…" ones fail, others write a file.
class QueuePanels : public test::StoreTest {
protected:
    // Builds the queue in the test's own directory and installs the worker before any job can be
    // added.
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        queue = std::make_unique<RenderQueue>(m_dir->filePath(QStringLiteral("queue")), registry);
        queue->setDefaultOutputFolder(m_dir->filePath(QStringLiteral("Exports")));
        // The worker opens its output with QFile, which does not create missing folders, so the
        // export folder has to exist first.
        QDir().mkpath(queue->defaultOutputFolder());
        queue->setWorker(RenderJobKind::export_,
                         [](const RenderQueueJob& job, JobContext& context) -> RenderJobOutcome {
                             if (job.name.startsWith(QStringLiteral("Broken")))
                                 return std::unexpected(QStringLiteral("Export failed: The disk is full."));
                             if (job.name.startsWith(QStringLiteral("Running"))) {
                                 // Tests wait for a progress above 0.4 to know that this point has
                                 // been reached. The delivery panel later shows the 0.456 as
                                 // "46%".
                                 context.setProgress(0.456f);
                                 // Holds the job here until it is cancelled, which gives tests a
                                 // steady running state and keeps the jobs behind it waiting.
                                 context.waitUntilCancelled();
                                 return std::unexpected(QStringLiteral("Cancelled"));
                             }
                             QFile file(job.outputPath);
                             if (!file.open(QIODevice::WriteOnly))
                                 return std::unexpected(QStringLiteral("cannot write"));
                             // The size is visible in the panels: 2,400,000 bytes appear as "2.4
                             // MB" in the export queue and as "2 MB" in the delivery queue.
                             file.write(QByteArray(2'400'000, 'x'));
                             return {};
                         });
        store =
            makeStore(test::project({test::timeline(QStringLiteral("T1"), {test::clip(QStringLiteral("A"), 0, 90)})}));
    }
    // The panels refer to the queue, so they go first, and the queue goes before the registry it
    // was given. Waiting for the registry to be idle makes sure that no worker is still running
    // when the base class cleans up.
    void TearDown() override
    {
        panel.reset();
        batchPanel.reset();
        deliveryPanel.reset();
        queue.reset();
        registry.waitForIdle();
        StoreTest::TearDown();
    }
    // Adds a one-clip export and returns its id for later lookups. The name serves both as the
    // file name and as the key by which the worker picks an outcome. The clip's range of 0 to 252
    // is 4 × 60 + 12 seconds, shown as "4:12".
    QString queueExport(const QString& name)
    {
        QueuedExportSettings settings;
        settings.renderSize = QSize(1920, 1080);
        return queue->add(QueuedExport::fromClips({{QStringLiteral("/media/a.mov"), 0, 252}},
                                                  queue->defaultOutputFolder() + u'/' + name + QStringLiteral(".mp4"),
                                                  settings, name));
    }
    // Returns the first panel that exists. A test should create only one, and must do so before it
    // calls a helper that searches or saves.
    QWidget* shown() const
    {
        if (panel)
            return panel.get();
        if (batchPanel)
            return batchPanel.get();
        return deliveryPanel.get();
    }
    template <class T>
    QList<T*> all(const char* name)
    {
        return shown()->findChildren<T*>(QString::fromLatin1(name));
    }
    // Finds a single widget in the current panel. A missing one is reported by name, and the
    // caller then gets null. When several rows use the name, this returns just one of them, so
    // all() is the helper for rows.
    template <class T>
    T* one(const char* name)
    {
        T* w = shown()->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Texts come in the order in which the labels are found, and tests compare them with the order
    // of the rows. Hidden labels are included.
    QStringList texts(const char* name)
    {
        QStringList out;
        for (QLabel* l : all<QLabel>(name))
            out << l->text();
        return out;
    }
    // Waits for the condition, then brings the panel's widgets in line with it. Conditions should
    // look at the queue or a model, because the widgets may lag behind until the sync. The result
    // is returned so that callers can assert on it, and a timeout still leaves the panel synced.
    bool settle(const std::function<bool()>& done)
    {
        const bool ok = QTest::qWaitFor(done, 600'000);
        if (panel)
            panel->syncNow();
        if (batchPanel)
            batchPanel->syncNow();
        if (deliveryPanel)
            deliveryPanel->syncNow();
        QCoreApplication::processEvents(); // the new rows' deferred show
        // Carries out pending layouts now, so that new rows have their final geometry before they
        // are clicked or saved.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return ok;
    }
    // Saves the current panel at single and double scale under the build directory.
    void save(const QString& name)
    {
        const QString out = test::buildDir() + QStringLiteral("/ui-gallery");
        QDir().mkpath(out);
        EXPECT_TRUE(WidgetSnapshot::savePng(shown(), out + u'/' + name + QStringLiteral("-1x.png"), 1.0));
        EXPECT_TRUE(WidgetSnapshot::savePng(shown(), out + u'/' + name + QStringLiteral("-2x.png"), 2.0));
    }

    // Declared first because the queue is constructed with it, so it is also destroyed after
    // everything else.
    JobRegistry registry;
    std::unique_ptr<RenderQueue> queue;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<ORYNExportQueuePanel> panel;
    std::unique_ptr<ORYNBatchExportPanel> batchPanel;
    std::unique_ptr<ORYNDeliveryQueuePanel> deliveryPanel;
};

TEST_F(QueuePanels, ExportQueueShowsTheQueuesExportsAsTheyRun)
{
    panel = std::make_unique<ORYNExportQueuePanel>(*queue, *store);
    panel->show();
    // The condition is already true, so this call serves only to sync and lay out the panel.
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_TRUE(panel->findChild<QWidget*>(QStringLiteral("emptyState"))->isVisibleTo(panel.get()));
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("summaryText"))->text(),
              QStringLiteral("0 encoding · 0 queued · 0 done"));
    save(QStringLiteral("export-queue-empty"));

    // The order produces all four states at once: the first export finishes, the second fails, the
    // third holds the worker and the fourth has to wait behind it.
    queueExport(QStringLiteral("Finished Cut"));
    queueExport(QStringLiteral("Broken Master"));
    const QString running = queueExport(QStringLiteral("Running Review"));
    queueExport(QStringLiteral("Waiting Trailer"));
    // The state alone is not enough, because a job can count as running before its worker has
    // reported any progress.
    ASSERT_TRUE(settle(
        [&] { return queue->job(running)->state == RenderJobState::running && queue->job(running)->progress > 0.4; }));
    ASSERT_EQ(all<QLabel>("jobName").size(), 4);
    QStringList words;
    for (QLabel* l : all<QLabel>("jobStatus"))
        words << l->text();
    EXPECT_EQ(words, (QStringList{"Done", "Failed", "Encoding", "Queued"}));
    // The finished row gives the size of the written file, while the waiting one has no file yet
    // and shows a dash.
    EXPECT_EQ(all<QLabel>("jobDetails").first()->text(), QStringLiteral("H.264 1080p · 4:12 · 2.4 MB"));
    EXPECT_EQ(all<QLabel>("jobDetails").last()->text(), QStringLiteral("H.264 1080p · 4:12 · —"));
    EXPECT_EQ(all<QLabel>("jobError").first()->text(), QStringLiteral("Export failed: The disk is full."));
    // Of the four rows, only the failed one offers a retry and only the running one has a progress
    // bar.
    EXPECT_EQ(all<QPushButton>("retryButton").size(), 1);
    EXPECT_EQ(all<QWidget>("jobProgress").size(), 1);
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("encodingText"))->text(), QStringLiteral("1 encoding"));
    EXPECT_FALSE(panel->findChild<QWidget*>(QStringLiteral("emptyState"))->isVisibleTo(panel.get()));
    save(QStringLiteral("export-queue-running"));

    // Retry puts the failed row back in the queue; the cross stops the running one.
    QTest::mouseClick(all<QPushButton>("retryButton").first(), Qt::LeftButton);
    // The retried job keeps its place at index 1 and stays queued, since the running export still
    // holds the worker.
    ASSERT_TRUE(settle([&] { return panel->model().jobs()[1].status == ExportJobStatus::queued; }));
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("summaryText"))->text(), QStringLiteral("Retrying job"));
    EXPECT_TRUE(all<QPushButton>("retryButton").isEmpty());
    QTest::mouseClick(all<QPushButton>("removeButton")[2], Qt::LeftButton);
    // Stopping the job also removes its row, so four rows become three and "Waiting Trailer" moves
    // from index 3 to 2. Once it is done, the retried job ahead of it must have had its second run
    // as well.
    ASSERT_TRUE(settle([&] {
        return queue->job(running) == nullptr && panel->model().jobs().size() == 3
            && panel->model().jobs()[2].status == ExportJobStatus::done;
    }));
    EXPECT_EQ(all<QLabel>("jobName").size(), 3);
    EXPECT_EQ(panel->model().jobs()[1].status, ExportJobStatus::failed); // ran again after the stop
}

TEST_F(QueuePanels, BatchExportHoldsJobsUntilExportAllAndCancelSkipsTheRest)
{
    batchPanel = std::make_unique<ORYNBatchExportPanel>(*queue, *store);
    batchPanel->show();
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_FALSE(one<QPushButton>("exportAllButton")->isEnabled());
    EXPECT_EQ(one<QLabel>("pendingCount")->text(), QStringLiteral("0"));
    EXPECT_FALSE(one<QLabel>("failedCount")->isVisibleTo(batchPanel.get()));
    EXPECT_EQ(one<QLabel>("destinationText")->text(), queue->defaultOutputFolder());

    one<QLineEdit>("nameField")->setText(QStringLiteral("Intro"));
    QTest::mouseClick(one<QPushButton>("addButton"), Qt::LeftButton);
    // Adding a job empties the name field. The next click therefore adds a job without a name,
    // which gets its number in the list: "Export 2".
    EXPECT_TRUE(one<QLineEdit>("nameField")->text().isEmpty());
    // The preset stays selected after a job is added. Index 2 therefore applies to both "Export 2"
    // and "Broken Teaser", until index 1 is chosen for the last two.
    one<QComboBox>("presetPicker")->setCurrentIndex(2);
    QTest::mouseClick(one<QPushButton>("addButton"), Qt::LeftButton);
    one<QLineEdit>("nameField")->setText(QStringLiteral("Broken Teaser"));
    QTest::mouseClick(one<QPushButton>("addButton"), Qt::LeftButton);
    one<QLineEdit>("nameField")->setText(QStringLiteral("Running Story"));
    one<QComboBox>("presetPicker")->setCurrentIndex(1);
    QTest::mouseClick(one<QPushButton>("addButton"), Qt::LeftButton);
    one<QLineEdit>("nameField")->setText(QStringLiteral("Outro"));
    QTest::mouseClick(one<QPushButton>("addButton"), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return batchPanel->batchStore().jobs().size() == 5; }));
    EXPECT_EQ(texts("jobName"), (QStringList{"Intro", "Export 2", "Broken Teaser", "Running Story", "Outro"}));
    EXPECT_EQ(texts("jobSubtitle")[1], QStringLiteral("square1x1 · 1080x1080"));
    EXPECT_EQ(texts("jobStatus"), (QStringList{"Pending", "Pending", "Pending", "Pending", "Pending"}));
    EXPECT_TRUE(one<QPushButton>("exportAllButton")->isEnabled());
    // Gives a job that was started too early the chance to show up before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(queue->runningCount(), 0) << "held until Export All";

    // Moves "Outro" from index 4 to 3. "Running Story" becomes the last job, so all others can end
    // before it blocks the batch.
    QTest::mouseClick(all<QPushButton>("moveUpButton")[4], Qt::LeftButton); // Outro before Running Story
    ASSERT_TRUE(settle([&] { return batchPanel->batchStore().jobs()[3].name == QStringLiteral("Outro"); }));
    QTest::mouseClick(one<QPushButton>("exportAllButton"), Qt::LeftButton);
    // Index 4 is the blocking job, so reaching it means that the four before it have ended.
    ASSERT_TRUE(settle([&] { return batchPanel->batchStore().currentJobIndex() == 4; }));
    // The failure in the middle does not stop the batch. Three complete, one failed and one
    // running account for all five jobs.
    EXPECT_EQ(texts("jobStatus"), (QStringList{"Complete", "Complete", "Failed", "Complete", "Running"}));
    EXPECT_EQ(one<QLabel>("doneCount")->text(), QStringLiteral("3"));
    EXPECT_EQ(one<QLabel>("failedCount")->text(), QStringLiteral("1"));
    EXPECT_TRUE(one<QPushButton>("cancelButton")->isVisibleTo(batchPanel.get()));
    EXPECT_EQ(all<QWidget>("jobProgress").size(), 1);
    EXPECT_EQ(texts("jobError"), QStringList{QStringLiteral("Export failed: The disk is full.")});
    save(QStringLiteral("batch-export-running"));

    QTest::mouseClick(one<QPushButton>("cancelButton"), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return !batchPanel->batchStore().isRunning(); }));
    // A job that is cancelled while running ends as "Skipped", not as failed.
    EXPECT_EQ(texts("jobStatus").last(), QStringLiteral("Skipped"));
    // Nothing is pending any more, so there is nothing left to export.
    EXPECT_FALSE(one<QPushButton>("exportAllButton")->isEnabled());
    save(QStringLiteral("batch-export-finished"));
}

TEST_F(QueuePanels, DeliveryQueueCountsRendersAndOffersWhatEachStateAllows)
{
    deliveryPanel = std::make_unique<ORYNDeliveryQueuePanel>(*queue, *store);
    // Points the store's home into the test's directory before any job is added.
    deliveryPanel->deliveryStore().setHome(m_dir->filePath(QStringLiteral("home")));
    deliveryPanel->show();
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_EQ(one<QLabel>("jobCount")->text(), QStringLiteral("0 jobs"));
    EXPECT_FALSE(one<QPushButton>("startButton")->isEnabled());
    EXPECT_EQ(one<QComboBox>("presetPicker")->currentText(), QStringLiteral("YouTube 1080p"));

    DeliveryQueueStore& d = deliveryPanel->deliveryStore();
    // The first word of each name decides its outcome: "Broken" fails, "Running" blocks, and the
    // other two write a file when their turn comes.
    for (const char* name : {"Finished Short", "Broken Reel", "Running Master", "Waiting Story"})
        ASSERT_TRUE(d.addJob(QString::fromLatin1(name)));
    ASSERT_TRUE(settle([&] { return d.jobs().size() == 4; }));
    EXPECT_EQ(one<QLabel>("jobCount")->text(), QStringLiteral("4 jobs"));
    EXPECT_TRUE(one<QPushButton>("startButton")->isEnabled());
    QTest::mouseClick(one<QPushButton>("startButton"), Qt::LeftButton);
    ASSERT_TRUE(
        settle([&] { return d.jobs()[2].status == DeliveryJobStatus::rendering && d.jobs()[2].progress > 0.4; }));
    // Just one percentage and one size are expected over four rows: the running job has the first
    // and the finished job the second.
    EXPECT_EQ(texts("jobPercent"), QStringList{QStringLiteral("46%")});
    EXPECT_EQ(texts("jobSize"), QStringList{QStringLiteral("2 MB")});
    EXPECT_EQ(one<QLabel>("statTotal")->text(), QStringLiteral("4"));
    EXPECT_EQ(one<QLabel>("statDone")->text(), QStringLiteral("1"));
    EXPECT_EQ(one<QLabel>("statRunning")->text(), QStringLiteral("1"));
    EXPECT_EQ(one<QLabel>("statFailed")->text(), QStringLiteral("1"));
    EXPECT_TRUE(one<QPushButton>("pauseButton")->isVisibleTo(deliveryPanel.get()));
    // Clicks near the row's top left corner, not at the centre that QTest uses when no position is
    // given.
    QTest::mouseClick(all<QWidget>("jobRow")[1], Qt::LeftButton, {}, QPoint(40, 8));
    ASSERT_TRUE(settle([&] { return d.selectedJobId() == d.jobs()[1].id; }));
    save(QStringLiteral("delivery-queue-running"));

    // Lists the menu entries offered for a row. The menu is created without a parent, so the
    // unique_ptr has to delete it.
    const auto entries = [&](int row) {
        QStringList out;
        std::unique_ptr<QMenu> menu(deliveryPanel->contextMenuFor(d.jobs()[row], nullptr));
        for (QAction* a : menu->actions())
            out << a->text();
        return out;
    };
    // The entries follow the state: a finished job can only be removed, a failed one also retried,
    // a running one only cancelled, and a waiting one cancelled or removed.
    EXPECT_EQ(entries(0), QStringList{QStringLiteral("Remove")});
    EXPECT_EQ(entries(1), (QStringList{QStringLiteral("Retry"), QStringLiteral("Remove")}));
    EXPECT_EQ(entries(2), QStringList{QStringLiteral("Cancel")});
    EXPECT_EQ(entries(3), (QStringList{QStringLiteral("Cancel"), QStringLiteral("Remove")}));

    QTest::mouseClick(one<QPushButton>("pauseButton"), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return d.jobs()[2].status == DeliveryJobStatus::paused; }));
    // Once paused, the same row swaps Cancel for Remove, and the start button is on view again so
    // that the queue can be resumed.
    EXPECT_EQ(entries(2), QStringList{QStringLiteral("Remove")});
    EXPECT_TRUE(one<QPushButton>("startButton")->isVisibleTo(deliveryPanel.get()));
    save(QStringLiteral("delivery-queue-paused"));
}

} // namespace
} // namespace oryn
