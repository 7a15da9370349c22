#include "Views/Panels/Export/Shares/ORYNSharesPanel.h"

#include "Core/Services/RenderQueue.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Export/SharesModel.h"
#include "Platform/Foundation/Job.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/WidgetSnapshot.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace oryn {
namespace {

// The shares panel over a queue whose export worker stands in for the encoder:
// the batch encoder's job runs until stopped, the others write a file at once.
class SharesPanel : public test::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        queue = std::make_unique<RenderQueue>(m_dir->filePath(QStringLiteral("queue")), registry);
        queue->setDefaultOutputFolder(m_dir->filePath(QStringLiteral("Exports")));
        queue->setWorker(RenderJobKind::export_,
                         [](const RenderQueueJob& job, JobContext& context) -> RenderJobOutcome {
                             if (job.name.endsWith(QStringLiteral("Compressor"))) {
                                 context.setProgress(0.456f);
                                 context.waitUntilCancelled();
                                 return std::unexpected(QStringLiteral("Cancelled"));
                             }
                             QFile file(job.outputPath);
                             if (!file.open(QIODevice::WriteOnly))
                                 return std::unexpected(QStringLiteral("cannot write"));
                             file.write(QByteArray(1000, 'x'));
                             return {};
                         });
        model = std::make_unique<SharesModel>(*queue);
        Project p = test::project({test::timeline(QStringLiteral("T1"), {test::clip(QStringLiteral("A"), 0, 90)})});
        p.name = QStringLiteral("Trip");
        store = makeStore(p);
    }
    void TearDown() override
    {
        panel.reset();
        for (const RenderQueueJob& job : QList<RenderQueueJob>(queue->jobs()))
            queue->cancel(job.id);
        model.reset();
        queue.reset();
        registry.waitForIdle();
        StoreTest::TearDown();
    }
    void showPanel()
    {
        panel = std::make_unique<ORYNSharesPanel>(*model, *store);
        panel->show();
        settle([] { return true; });
    }
    bool settle(const std::function<bool()>& done)
    {
        const bool ok = QTest::qWaitFor(done, 600'000);
        QCoreApplication::processEvents(); // a sync already on its way runs first
        panel->syncNow();
        QCoreApplication::processEvents(); // the new rows' deferred show
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return ok;
    }
    template <class T>
    QList<T*> visible(const char* name)
    {
        QList<T*> out;
        for (T* w : panel->findChildren<T*>(QString::fromLatin1(name)))
            if (w->isVisibleTo(panel.get()))
                out.append(w);
        return out;
    }
    QWidget* row(const char* id)
    {
        for (QWidget* w : visible<QWidget>("destinationRow"))
            if (w->property("destinationID").toString() == QLatin1String(id))
                return w;
        return nullptr;
    }
    void save(const QString& name)
    {
        const QString out = test::buildDir() + QStringLiteral("/ui-gallery");
        QDir().mkpath(out);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), out + u'/' + name + QStringLiteral("-1x.png"), 1.0));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), out + u'/' + name + QStringLiteral("-2x.png"), 2.0));
    }

    JobRegistry registry;
    std::unique_ptr<RenderQueue> queue;
    std::unique_ptr<SharesModel> model;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<ORYNSharesPanel> panel;
};

TEST_F(SharesPanel, FirstOpeningShowsTheDestinationsWithTheDefaultSelected)
{
    showPanel();
    EXPECT_EQ(visible<QWidget>("destinationRow").size(), 6);
    const QList<QPushButton*> shareButtons = visible<QPushButton>("rowShareButton");
    ASSERT_EQ(shareButtons.size(), 1);
    EXPECT_TRUE(row("d1")->isAncestorOf(shareButtons.first()));
    EXPECT_EQ(visible<QLabel>("destinationsFooter").first()->text(), QStringLiteral("6 destinations"));
    EXPECT_FALSE(panel->findChild<QPushButton*>(QStringLiteral("addButton"))->isEnabled());
    EXPECT_EQ(visible<QPushButton>("shareNowButton").size(), 1);
    save(QStringLiteral("shares-destinations"));
}

TEST_F(SharesPanel, SharingQueuesTheSelectedDestinationAndTheQueueTabFollowsTheJobs)
{
    showPanel();
    QTest::mouseClick(row("d2"), Qt::LeftButton, {}, QPoint(40, 10));
    settle([] { return true; });
    EXPECT_EQ(model->selectedDest(), QStringLiteral("d2"));
    ASSERT_EQ(visible<QPushButton>("rowShareButton").size(), 1);
    EXPECT_TRUE(row("d2")->isAncestorOf(visible<QPushButton>("rowShareButton").first()));

    visible<QPushButton>("shareNowButton").first()->click();
    settle([] { return true; });
    EXPECT_EQ(visible<QLabel>("destinationsFooter").first()->text(), QStringLiteral("Added to queue: 1080p H.264"));
    EXPECT_EQ(model->activeTab(), SharesModel::ShareTab::destinations);

    QTest::mouseClick(row("d5"), Qt::LeftButton, {}, QPoint(40, 10));
    settle([] { return true; });
    visible<QPushButton>("rowShareButton").first()->click();
    ASSERT_TRUE(settle([&] {
        // The worker reports its progress after the job has started exporting.
        return model->shareQueue().size() == 2 && model->shareQueue()[0].status == ShareStatus::exporting
            && model->shareQueue()[0].progress > 0.45 && model->shareQueue()[1].status == ShareStatus::done;
    }));
    panel->findChild<BoundSegmentedPicker*>(QStringLiteral("tabPicker"))->segment(1)->click();
    settle([] { return true; });
    EXPECT_EQ(model->activeTab(), SharesModel::ShareTab::queue);
    QStringList statuses;
    for (QLabel* l : visible<QLabel>("queueStatus"))
        statuses << l->text();
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("45%"), QStringLiteral("Done")})) << "newest first";
    EXPECT_EQ(visible<QProgressBar>("queueProgress").size(), 1);
    EXPECT_EQ(visible<QLabel>("queueFooter").first()->text(), QStringLiteral("1 exporting…"));
    save(QStringLiteral("shares-queue"));

    // Closing and reopening keeps the tab, the selection and the queue.
    panel.reset();
    showPanel();
    EXPECT_EQ(visible<QLabel>("queueStatus").size(), 2);
    EXPECT_EQ(model->selectedDest(), QStringLiteral("d5"));
}

TEST_F(SharesPanel, AnEmptyQueueSaysHowToShare)
{
    model->setActiveTab(SharesModel::ShareTab::queue);
    showPanel();
    ASSERT_EQ(visible<QWidget>("emptyState").size(), 1);
    EXPECT_EQ(visible<QLabel>("queueFooter").first()->text(), QStringLiteral("Queue idle"));
    save(QStringLiteral("shares-queue-empty"));
}

} // namespace
} // namespace oryn
