#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/ProjectSnapshotStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Organization/ProjectSnapshot/ORYNProjectSnapshotPanel.h"
#include "support/DrawnText.h"
#include "support/HostileNames.h"

#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

using namespace oryn;
using namespace oryn::test;

namespace {

class TimelineSnapshotPanel : public StoreTest {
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
    }
    std::unique_ptr<ORYNProjectSnapshotPanel> makePanel()
    {
        return std::make_unique<ORYNProjectSnapshotPanel>(*store,
                                                          std::make_unique<ProjectSnapshotStore>(package, &jobs),
                                                          [this](const Timeline& t) { store->replaceTimeline(t); });
    }
    void settle(ORYNProjectSnapshotPanel& panel)
    {
        ProjectSnapshotStore& s = panel.snapshotStore();
        while (s.isCapturing() || s.isRestoring()) {
            QEventLoop loop;
            QObject::connect(&s, &ProjectSnapshotStore::changed, &loop, &QEventLoop::quit);
            loop.exec();
        }
        panel.syncNow();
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
    QString labelText(QWidget& panel, const QString& startsWith)
    {
        for (QLabel* label : panel.findChildren<QLabel*>())
            if (label->text().startsWith(startsWith))
                return label->text();
        return {};
    }

    QString out;
    QString package;
    JobRegistry jobs{1};
    std::unique_ptr<EditorStore> store;
};

TEST_F(TimelineSnapshotPanel, CapturesRenamesRestoresAndKeepsSnapshotsAcrossPanels)
{
    auto panel = makePanel();
    panel->syncNow();
    EXPECT_EQ(labelText(*panel, QStringLiteral("0 snapshots")), "0 snapshots");
    render(panel.get(), QStringLiteral("project-snapshot-empty"));

    panel->showCreateSheet();
    panel->findChild<QLineEdit*>()->setText(QStringLiteral("Before colour"));
    render(panel.get(), QStringLiteral("project-snapshot-save-sheet"));
    panel->saveFromSheet(QStringLiteral("Before colour"), QStringLiteral("Rough cut, no grade\nsecond line"));
    settle(*panel);
    const Timeline original = *store->currentTimeline();
    store->replaceTimeline(timeline(QStringLiteral("T1"), {clip(QStringLiteral("z"), 0, 10)}));
    panel->autoSaveNow();
    settle(*panel);
    ASSERT_EQ(panel->snapshotStore().snapshots().size(), 2);
    EXPECT_EQ(labelText(*panel, QStringLiteral("2 snapshots")), "2 snapshots");
    EXPECT_EQ(panel->snapshotStore().snapshots()[0].name, "Auto-save");
    const QString manual = panel->snapshotStore().snapshots()[1].id;
    panel->select(manual);
    panel->requestRestore(manual);
    render(panel.get(), QStringLiteral("project-snapshot-list"));

    panel->confirmRestore();
    settle(*panel);
    EXPECT_EQ(*store->currentTimeline(), original);
    EXPECT_EQ(store->undoStack().last()->name(), "Restore Snapshot");
    store->undo();
    EXPECT_EQ(store->currentTimeline()->primaryStoryline[0].id, "z");

    panel->startRename(manual);
    auto* field = panel->findChild<QLineEdit*>(QStringLiteral("renameSnapshot"));
    ASSERT_NE(field, nullptr);
    field->setText(QStringLiteral("Picture lock"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(panel->snapshotStore().snapshots()[1].name, "Picture lock");

    // A new panel (or a new launch) finds the same snapshots.
    panel.reset();
    auto again = makePanel();
    again->syncNow();
    ASSERT_EQ(again->snapshotStore().snapshots().size(), 2);
    EXPECT_EQ(again->snapshotStore().snapshots()[1].name, "Picture lock");
    again->remove(again->snapshotStore().snapshots()[0].id);
    settle(*again);
    EXPECT_EQ(labelText(*again, QStringLiteral("1 snapshot")), "1 snapshot");
}

TEST_F(TimelineSnapshotPanel, ACaptureThatFailsShowsTheMessage)
{
    // A project that was never saved has no package to keep snapshots in.
    package.clear();
    auto panel = makePanel();
    panel->autoSaveNow();
    settle(*panel);
    EXPECT_EQ(labelText(*panel, QStringLiteral("Save the project first")),
              "Save the project first: snapshots are kept in its package.");
    EXPECT_TRUE(panel->snapshotStore().snapshots().isEmpty());
    render(panel.get(), QStringLiteral("project-snapshot-error"));
    // The menu entry is enabled because the host can build the panel.
    const PanelRegistry& registry = LandedFloatingPanels::registry();
    ASSERT_TRUE(registry.hasFactory(QStringLiteral("showProjectSnapshotPanel")));
    FakeScheduler builtClock;
    JobRegistry builtJobs(1);
    const PanelContext context{*store, builtClock, builtJobs, QStringLiteral("showProjectSnapshotPanel"),
                               [] {},  {},         nullptr};
    std::unique_ptr<QWidget> built(registry.build(context));
    EXPECT_NE(qobject_cast<ORYNProjectSnapshotPanel*>(built.get()), nullptr);
}

} // namespace

// A snapshot's name and notes are kept with the package: its row and the restore
// question show them as data, never as words or lines of their own.
TEST_F(TimelineSnapshotPanel, ASnapshotsNameIsShownAsDataInItsRowAndTheRestoreQuestion)
{
    auto panel = makePanel();
    panel->syncNow();
    panel->saveFromSheet(hostileName(QStringLiteral("snapshot")), hostileName(QStringLiteral("note")));
    settle(*panel);
    ASSERT_EQ(panel->snapshotStore().snapshots().size(), 1);
    EXPECT_EQ(panel->snapshotStore().snapshots()[0].name, hostileName(QStringLiteral("snapshot"))) << "kept exactly";
    panel->requestRestore(panel->snapshotStore().snapshots()[0].id);
    render(panel.get(), QStringLiteral("project-snapshot-hostile-name"));
    const QStringList drawn = DrawnText::of(*panel);
    EXPECT_TRUE(std::any_of(drawn.cbegin(), drawn.cend(), [](const QString& run) {
        return run.contains(QStringLiteral("“Zqsnapshot"));
    })) << "the question names the snapshot";
    EXPECT_TRUE(shownRaw(drawn).isEmpty()) << shownRaw(drawn).join(u'|').toStdString();
}
