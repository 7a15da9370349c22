#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/CheckpointStore.h"
#include "Core/Store/History/OpenProjectPackages.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Organization/Checkpoint/ORYNCheckpointPanel.h"

#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace oryn;
using namespace oryn::test;

namespace {

class CheckpointPanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        out = buildDir() + QStringLiteral("/ui-gallery");
        QDir().mkpath(out);
        package = m_dir->path() + QStringLiteral("/Film.orynproj");
        store = makeStore(project(
            {timeline(QStringLiteral("T1"), {clip(QStringLiteral("a"), 0, 60), clip(QStringLiteral("b"), 60, 90)})}));
        checkpoints = std::make_shared<CheckpointStore>(package, &jobs);
    }
    std::unique_ptr<ORYNCheckpointPanel> makePanel()
    {
        return std::make_unique<ORYNCheckpointPanel>(
            *store, checkpoints, [this](const Timeline& t) { CheckpointStore::restoreInto(*store, t); },
            [this](const Timeline& t, const ProjectCheckpoint&) -> CheckpointStore::ForkResult {
                forked = t;
                return QStringLiteral("Film – Lock");
            });
    }
    void settle(ORYNCheckpointPanel& panel)
    {
        while (checkpoints->isBusy()) {
            QEventLoop loop;
            QObject::connect(checkpoints.get(), &CheckpointStore::changed, &loop, &QEventLoop::quit);
            loop.exec();
        }
        panel.syncNow();
    }
    void render(QWidget* panel, const QString& name)
    {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        (void)WidgetSnapshot::render(panel, 1.0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-1x.png").arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-2x.png").arg(name), 2.0, Qt::black));
    }

    QString out;
    QString package;
    JobRegistry jobs{1};
    std::unique_ptr<EditorStore> store;
    std::shared_ptr<CheckpointStore> checkpoints;
    std::optional<Timeline> forked;
};

TEST_F(CheckpointPanel, RecordsRestoresForksAndKeepsTheListAndStatusAcrossPanels)
{
    auto panel = makePanel();
    EXPECT_EQ(panel->footerText(), "0 checkpoints");
    render(panel.get(), QStringLiteral("checkpoint-empty"));

    panel->showNewSheet();
    panel->findChild<QLineEdit*>(QStringLiteral("checkpointName"))->setText(QStringLiteral("Picture lock"));
    panel->findChild<QLineEdit*>(QStringLiteral("checkpointNote"))->setText(QStringLiteral("Before the mix"));
    render(panel.get(), QStringLiteral("checkpoint-sheet"));
    // Cancel keeps what was typed for the next time the sheet opens.
    panel->cancelNewSheet();
    panel->showNewSheet();
    EXPECT_EQ(panel->findChild<QLineEdit*>(QStringLiteral("checkpointName"))->text(), "Picture lock");
    panel->findChild<QPushButton*>(QStringLiteral("saveCheckpoint"))->click();
    settle(*panel);
    EXPECT_EQ(panel->footerText(), "Checkpoint recorded: Picture lock");
    EXPECT_TRUE(panel->findChild<QLineEdit*>(QStringLiteral("checkpointName"))->text().isEmpty());
    const Timeline locked = *store->currentTimeline();
    store->replaceTimeline(timeline(QStringLiteral("T1"), {clip(QStringLiteral("z"), 0, 10)}));
    checkpoints->record(*store->currentTimeline(), 1, QString(), QString(), false);
    settle(*panel);
    ASSERT_EQ(checkpoints->checkpoints().size(), 2);
    const QString lock = checkpoints->checkpoints()[1].id;
    EXPECT_EQ(checkpoints->checkpoints()[1].clipCount, 2);
    panel->select(lock);
    ASSERT_NE(panel->findChild<QPushButton*>(QStringLiteral("restoreCheckpoint")), nullptr);
    render(panel.get(), QStringLiteral("checkpoint-list"));

    panel->findChild<QPushButton*>(QStringLiteral("restoreCheckpoint"))->click();
    settle(*panel);
    EXPECT_EQ(*store->currentTimeline(), locked);
    EXPECT_EQ(store->undoStack().last()->name(), "Restore Checkpoint");
    EXPECT_EQ(panel->footerText(), "Restored checkpoint 'Picture lock'.");
    panel->fork(lock);
    settle(*panel);
    EXPECT_EQ(forked, locked);
    EXPECT_EQ(panel->footerText(), "Forked checkpoint 'Picture lock' into the new project “Film – Lock”.");

    // Another panel over the same store shows the same list and message.
    panel.reset();
    auto again = makePanel();
    EXPECT_EQ(again->footerText(), "Forked checkpoint 'Picture lock' into the new project “Film – Lock”.");
    again->remove(lock);
    settle(*again);
    EXPECT_EQ(again->footerText(), "Checkpoint deleted");
    EXPECT_EQ(checkpoints->checkpoints().size(), 1);

    const PanelRegistry& registry = LandedFloatingPanels::registry();
    ASSERT_TRUE(registry.hasFactory(QStringLiteral("showCheckpointPanel")));
    FakeScheduler builtClock;
    JobRegistry builtJobs(1);
    const PanelContext context{*store, builtClock, builtJobs, QStringLiteral("showCheckpointPanel"),
                               [] {},  {},         nullptr};
    OpenProjectPackages::set(store->project()->id, m_dir->path() + QStringLiteral("/Built.orynproj"));
    std::unique_ptr<QWidget> built(registry.build(context));
    auto* hosted = qobject_cast<ORYNCheckpointPanel*>(built.get());
    ASSERT_NE(hosted, nullptr);
    hosted->checkpointStore().remove(QStringLiteral("none"));
    built.reset();
    // The host's next panel shows the same message: the store stays with the editor.
    built.reset(registry.build(context));
    hosted = qobject_cast<ORYNCheckpointPanel*>(built.get());
    ASSERT_NE(hosted, nullptr);
    EXPECT_EQ(hosted->footerText(), "Checkpoint deleted");
    OpenProjectPackages::set(store->project()->id, QString());
}

} // namespace
