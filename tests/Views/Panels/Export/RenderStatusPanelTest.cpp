#include "Views/Panels/Export/RenderStatus/ORYNRenderStatusPanel.h"

#include "Core/Services/RenderQueue.h"
#include "Export/RenderStatusStore.h"
#include "Platform/Foundation/Job.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace oryn {
namespace {

// The render status panel over a real queue: "Running…" jobs run until
// cancelled, "Broken…" ones fail, others write a file.
class RenderStatusPanel : public ::testing::Test {
protected:
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    JobRegistry registry;
    std::unique_ptr<RenderQueue> queue;
    std::unique_ptr<ORYNRenderStatusPanel> panel;
    qint64 cpuNs = 0;
    qint64 wallNs = 0;

    void SetUp() override
    {
        OrynSymbols::installTheme();
        queue = std::make_unique<RenderQueue>(dir->filePath(QStringLiteral("queue")), registry);
        queue->setWorker(RenderJobKind::export_,
                         [](const RenderQueueJob& job, JobContext& context) -> RenderJobOutcome {
                             if (job.name.startsWith(QStringLiteral("Broken")))
                                 return std::unexpected(QStringLiteral("Export failed: The disk is full."));
                             if (job.name.startsWith(QStringLiteral("Running"))) {
                                 context.setProgress(0.456f);
                                 context.waitUntilCancelled();
                                 return std::unexpected(QStringLiteral("Cancelled"));
                             }
                             QFile file(job.outputPath);
                             if (!file.open(QIODevice::WriteOnly))
                                 return std::unexpected(QStringLiteral("cannot write"));
                             file.write(QByteArray(2'400'000, 'x'));
                             return {};
                         });
        const QString cache = dir->filePath(QStringLiteral("RenderCache"));
        QDir().mkpath(cache);
        QFile file(cache + QStringLiteral("/segment.mov"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(3'435'973'837)); // 3.2 GB, sparse
        file.close();
        auto* store = new RenderStatusStore(
            *queue, QStringList{cache},
            RenderStatusStore::Clocks{.cpuNs = [this] { return cpuNs; }, .wallNs = [this] { return wallNs; }});
        panel = std::make_unique<ORYNRenderStatusPanel>(*queue, store);
        panel->show();
    }
    void TearDown() override
    {
        panel.reset();
        queue.reset();
        registry.waitForIdle();
    }
    QString add(const QString& name, RenderJobKind kind = RenderJobKind::export_)
    {
        RenderQueueJob job;
        job.name = name;
        job.kind = kind;
        job.outputPath = dir->filePath(name + QStringLiteral(".mp4"));
        return queue->add(job);
    }
    template <class T>
    QList<T*> all(const char* name)
    {
        return panel->findChildren<T*>(QString::fromLatin1(name));
    }
    template <class T>
    T* one(const char* name)
    {
        T* w = panel->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QStringList texts(const char* name)
    {
        QStringList out;
        for (QLabel* l : all<QLabel>(name))
            out << l->text();
        return out;
    }
    bool settle(const std::function<bool()>& done)
    {
        const bool ok = QTest::qWaitFor(done, 600'000);
        panel->syncNow();
        QCoreApplication::processEvents(); // the new rows' deferred show
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return ok;
    }
    void save(const QString& name)
    {
        const QString out = test::buildDir() + QStringLiteral("/ui-gallery");
        QDir().mkpath(out);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), out + u'/' + name + QStringLiteral("-1x.png"), 1.0));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), out + u'/' + name + QStringLiteral("-2x.png"), 2.0));
    }
};

TEST_F(RenderStatusPanel, ShowsTheQueuesJobsCoresAndCacheAndActsOnThem)
{
    RenderStatusStore& store = panel->renderStore();
    ASSERT_TRUE(settle([&] { return store.diskMeasured(); }));
    EXPECT_TRUE(one<QWidget>("emptyState")->isVisibleTo(panel.get()));
    EXPECT_EQ(one<QLabel>("activityText")->text(), QStringLiteral("Idle"));
    EXPECT_FALSE(one<QPushButton>("clearDoneButton")->isVisibleTo(panel.get()));
    EXPECT_EQ(one<QLabel>("diskText")->text(), QStringLiteral("3.2 GB"));
    EXPECT_EQ(one<QLabel>("coresText")->text(), QStringLiteral("CPU Cores (0/%1)").arg(store.totalCores()));
    EXPECT_FALSE(one<QCheckBox>("backgroundToggle")->isChecked());
    save(QStringLiteral("render-status-empty"));

    const QString done = add(QStringLiteral("Finished Cut"));
    add(QStringLiteral("Broken Master"));
    const QString running = add(QStringLiteral("Running Review"));
    add(QStringLiteral("Waiting Proxies"), RenderJobKind::proxies);
    ASSERT_TRUE(settle([&] { return store.jobs().size() == 4; }));
    EXPECT_EQ(one<QLabel>("activityText")->text(), QStringLiteral("4 active"));

    // Ticking BG Render runs the queue; a second of two busy cores shows as two.
    QTest::mouseClick(one<QCheckBox>("backgroundToggle"), Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_TRUE(queue->isStarted());
    ASSERT_TRUE(settle([&] { return queue->job(running)->progress > 0.4; }));
    cpuNs += 2'000'000'000;
    wallNs += 1'000'000'000;
    store.sampleCores();
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_EQ(texts("jobName"), (QStringList{"Finished Cut", "Broken Master", "Running Review", "Waiting Proxies"}));
    EXPECT_EQ(texts("jobStatus"), (QStringList{"Complete", "Failed", "Rendering", "Queued"}));
    EXPECT_EQ(texts("jobSize"), QStringList{QStringLiteral("· 2.4 MB")});
    EXPECT_EQ(texts("jobError"), QStringList{QStringLiteral("Export failed: The disk is full.")});
    EXPECT_EQ(all<QWidget>("jobProgress").size(), 1);
    EXPECT_EQ(all<QPushButton>("retryButton").size(), 1);
    EXPECT_EQ(all<QPushButton>("cancelButton").size(), 2);
    EXPECT_EQ(one<QLabel>("activityText")->text(), QStringLiteral("2 active"));
    EXPECT_TRUE(one<QPushButton>("clearDoneButton")->isVisibleTo(panel.get()));
    EXPECT_EQ(one<QLabel>("coresText")->text(),
              QStringLiteral("CPU Cores (%1/%2)").arg(std::min(2, store.totalCores())).arg(store.totalCores()));
    save(QStringLiteral("render-status-running"));

    // Unticked: nothing more starts. The cross stops the running job; Retry queues the failed one.
    QTest::mouseClick(one<QCheckBox>("backgroundToggle"), Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_FALSE(queue->isStarted());
    QTest::mouseClick(all<QPushButton>("cancelButton").first(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return queue->job(running)->state == RenderJobState::cancelled; }));
    QTest::mouseClick(all<QPushButton>("retryButton").first(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return store.jobs()[1].state == RenderJobState::queued; }));
    EXPECT_EQ(texts("jobStatus"), (QStringList{"Complete", "Queued", "Cancelled", "Queued"}));

    QTest::mouseClick(one<QPushButton>("clearDoneButton"), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return store.jobs().size() == 2; }));
    EXPECT_EQ(queue->job(done), nullptr);
    EXPECT_EQ(texts("jobName"), (QStringList{"Broken Master", "Waiting Proxies"}));
    EXPECT_FALSE(one<QPushButton>("clearDoneButton")->isVisibleTo(panel.get()));
}

} // namespace
} // namespace oryn
