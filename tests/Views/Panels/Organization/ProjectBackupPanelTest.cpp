#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/ProjectBackupStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Organization/ProjectBackup/ORYNProjectBackupPanel.h"

#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

using namespace oryn;
using namespace oryn::test;

namespace {

class TimelineBackupPanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        out = buildDir() + QStringLiteral("/ui-gallery");
        QDir().mkpath(out);
        backups =
            std::make_shared<ProjectBackupStore>(*m_defaults, m_dir->path() + QStringLiteral("/Backups"), clock, &jobs);
        BackupConfig config = backups->config();
        config.destination = BackupDestination::local;
        backups->setConfig(config);
        Project p = project(
            {timeline(QStringLiteral("T1"), {clip(QStringLiteral("a"), 0, 60), clip(QStringLiteral("b"), 60, 90)})});
        p.name = QStringLiteral("Launch: Teaser");
        store = makeStore(p);
    }
    std::unique_ptr<ORYNProjectBackupPanel> makePanel()
    {
        return std::make_unique<ORYNProjectBackupPanel>(
            *store, backups,
            [this] {
                return BackupProject{store->project()->id, store->project()->name,
                                     m_dir->path() + QStringLiteral("/Launch.orynproj")};
            },
            [this](const Timeline& t) { store->replaceTimeline(t); });
    }
    void settle()
    {
        while (backups->isBackingUp() || backups->isRestoring()) {
            QEventLoop loop;
            QObject::connect(backups.get(), &ProjectBackupStore::changed, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }
    void render(QWidget* panel, const QString& name)
    {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Wrapped labels settle their height on the first layout pass.
        (void)WidgetSnapshot::render(panel, 1.0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-1x.png").arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-2x.png").arg(name), 2.0, Qt::black));
    }

    QString out;
    FakeScheduler clock;
    JobRegistry jobs{1};
    std::shared_ptr<ProjectBackupStore> backups;
    std::unique_ptr<EditorStore> store;
};

TEST_F(TimelineBackupPanel, ShowsNoBackupsYetUntilOneIsMade)
{
    auto panel = makePanel();
    panel->syncNow();
    auto* content = panel->findChild<QStackedWidget*>();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->currentIndex(), 0);
    render(panel.get(), QStringLiteral("project-backup-empty"));
}

TEST_F(TimelineBackupPanel, BackUpNowListsTheBackupAndRestoreIsOneUndoStep)
{
    auto panel = makePanel();
    const Timeline original = *store->currentTimeline();
    auto* backUp = panel->findChild<QPushButton*>(QStringLiteral("backUpNow"));
    ASSERT_NE(backUp, nullptr);
    ASSERT_TRUE(backUp->isEnabled());
    backUp->click();
    settle();
    backups->setMilestone(backups->allEntries()[0].id, QStringLiteral("Rough cut"));
    backUp->click();
    settle();
    panel->syncNow();
    ASSERT_EQ(backups->entries(store->project()->id).size(), 2);
    EXPECT_TRUE(panel->statusText().startsWith(u"Backed up “Launch: Teaser” (2 clips"));
    EXPECT_TRUE(QFileInfo(backups->allEntries()[0].filePath).fileName().startsWith(u"Launch- Teaser_"));
    render(panel.get(), QStringLiteral("project-backup-list"));

    // Change the timeline, then restore the newest backup from its row.
    store->replaceTimeline(timeline(QStringLiteral("T1"), {clip(QStringLiteral("z"), 0, 10)}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto restores = panel->findChildren<QPushButton*>(QStringLiteral("restoreBackup"));
    ASSERT_EQ(restores.size(), 2);
    restores.first()->click();
    settle();
    EXPECT_EQ(*store->currentTimeline(), original);
    EXPECT_EQ(store->undoStack().last()->name(), "Restore Snapshot");
    EXPECT_EQ(store->undoStack().size(), 2);
    store->undo();
    EXPECT_EQ(store->currentTimeline()->primaryStoryline.size(), 1);
}

TEST_F(TimelineBackupPanel, TheMenuEntryOpensARealPanel)
{
    // The menu entry is enabled because the host can build the panel.
    const PanelRegistry& registry = LandedFloatingPanels::registry();
    ASSERT_TRUE(registry.hasFactory(QStringLiteral("showProjectBackupPanel")));
    FakeScheduler builtClock;
    JobRegistry builtJobs(1);
    const PanelContext context{*store, builtClock, builtJobs, QStringLiteral("showProjectBackupPanel"),
                               [] {},  {},         nullptr};
    std::unique_ptr<QWidget> built(registry.build(context));
    EXPECT_NE(qobject_cast<ORYNProjectBackupPanel*>(built.get()), nullptr);
}

} // namespace
