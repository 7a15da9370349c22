#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/ClipHistoryStore.h"
#include "Core/Store/History/UndoStepTimes.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Organization/ClipHistory/ORYNClipHistoryPanel.h"

#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace oryn;
using namespace oryn::test;

namespace {

class ClipHistoryPanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        out = buildDir() + QStringLiteral("/ui-gallery");
        QDir().mkpath(out);
        store = makeStore(project(
            {timeline(QStringLiteral("T1"), {clip(QStringLiteral("a"), 0, 60), clip(QStringLiteral("b"), 60, 60)})}));
        UndoStepTimes::of(*store);
    }
    void edit(const QString& name, const std::function<void(Clip&)>& change)
    {
        const Timeline before = *store->currentTimeline();
        Timeline after = before;
        change(after.primaryStoryline[0]);
        store->execute(snapshot(name, before, after));
    }
    void settle(ORYNClipHistoryPanel& panel)
    {
        while (panel.historyStore().isLoading()) {
            QEventLoop loop;
            QObject::connect(&panel.historyStore(), &ClipHistoryStore::changed, &loop, &QEventLoop::quit);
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
    JobRegistry jobs{1};
    std::unique_ptr<EditorStore> store;
};

TEST_F(ClipHistoryPanel, ListsTheSelectedClipsStepsAndRevertsOneAsAnUndoStep)
{
    ORYNClipHistoryPanel panel(*store, std::make_unique<ClipHistoryStore>(QString(), &jobs),
                               [this](const HistoryEntry& e) { ClipHistoryStore::revert(*store, e); });
    settle(panel);
    EXPECT_EQ(panel.headerCount(), "0 states");
    render(&panel, QStringLiteral("clip-history-empty"));

    store->setSelectedClipIDs({QStringLiteral("a")});
    edit(QStringLiteral("Scale"), [](Clip& c) { c.editDetails().transform.scale = 1.25; });
    edit(QStringLiteral("Opacity"), [](Clip& c) { c.editDetails().transform.opacity = 0.5; });
    edit(QStringLiteral("Volume"), [](Clip& c) { c.editDetails().audio.volume = 0.8; });
    edit(QStringLiteral("Rename"), [](Clip& c) { c.name = QStringLiteral("Wide shot"); });
    settle(panel);
    EXPECT_EQ(panel.headerCount(), "4 states");
    panel.historyStore().toggleMilestone(panel.historyStore().entries()[1].id);
    settle(panel);
    render(&panel, QStringLiteral("clip-history-list"));

    const QString scaled = panel.historyStore().entries()[0].id;
    panel.restore(scaled);
    settle(panel);
    EXPECT_EQ(store->undoStack().last()->name(), "Revert Clip");
    EXPECT_EQ(store->currentTimeline()->primaryStoryline[0].details().transform.opacity, 1);
    EXPECT_EQ(store->currentTimeline()->primaryStoryline[0].details().transform.scale, 1.25);
    // The revert is a step of its own, listed as the current state.
    EXPECT_EQ(panel.historyStore().entries().last().description, "Revert Clip");

    panel.historyStore().setMilestonesOnly(true);
    settle(panel);
    EXPECT_EQ(panel.historyStore().filteredEntries().size(), 1);
    render(&panel, QStringLiteral("clip-history-milestones"));

    const PanelRegistry& registry = LandedFloatingPanels::registry();
    ASSERT_TRUE(registry.hasFactory(QStringLiteral("showClipHistoryPanel")));
    FakeScheduler builtClock;
    JobRegistry builtJobs(1);
    const PanelContext context{*store, builtClock, builtJobs, QStringLiteral("showClipHistoryPanel"),
                               [] {},  {},         nullptr};
    std::unique_ptr<QWidget> built(registry.build(context));
    EXPECT_NE(qobject_cast<ORYNClipHistoryPanel*>(built.get()), nullptr);
}

} // namespace
