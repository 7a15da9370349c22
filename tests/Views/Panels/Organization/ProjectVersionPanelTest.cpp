#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/ProjectVersionArchive.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/ProjectVersionStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Organization/ProjectVersion/ORYNProjectVersionPanel.h"

#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace oryn;
using namespace oryn::test;

namespace {

class ProjectVersionPanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        ProjectVersionArchive::install();
        out = buildDir() + QStringLiteral("/ui-gallery");
        QDir().mkpath(out);
        store = makeStore(project({timeline(QStringLiteral("T1"), {clip(QStringLiteral("a"), 0, 372)})}));
    }
    void TearDown() override
    {
        ProjectVersionStore::setArchive({});
        StoreTest::TearDown();
    }
    std::unique_ptr<ORYNProjectVersionPanel> makePanel()
    {
        return std::make_unique<ORYNProjectVersionPanel>(*store,
                                                         std::make_unique<ProjectVersionStore>(*m_defaults, &jobs),
                                                         [this](const oryn::ProjectVersion& v, const Timeline& branch) {
                                                             restored.append(v.name);
                                                             ProjectVersionStore::addBranch(*store, branch);
                                                         });
    }
    void settle(ORYNProjectVersionPanel& panel)
    {
        while (panel.versionStore().isSaving()) {
            QEventLoop loop;
            QObject::connect(&panel.versionStore(), &ProjectVersionStore::changed, &loop, &QEventLoop::quit);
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
    QStringList restored;
};

TEST_F(ProjectVersionPanel, SavesListsMarksAndRestoresAVersionToANewBranch)
{
    auto panel = makePanel();
    render(panel.get(), QStringLiteral("project-version-empty"));

    panel->showSaveSheet();
    panel->findChild<QLineEdit*>(QStringLiteral("versionName"))->setText(QStringLiteral("Rough"));
    panel->cancelSaveSheet();
    panel->showSaveSheet();
    EXPECT_EQ(panel->findChild<QLineEdit*>(QStringLiteral("versionName"))->text(), "Rough");
    panel->findChild<QLineEdit*>(QStringLiteral("versionName"))->clear();
    render(panel.get(), QStringLiteral("project-version-sheet"));
    panel->saveFromSheet();
    settle(*panel);
    const Timeline first = *store->currentTimeline();
    store->replaceTimeline(timeline(QStringLiteral("T1"), {clip(QStringLiteral("b"), 0, 30)}));
    panel->showSaveSheet();
    panel->findChild<QLineEdit*>(QStringLiteral("versionName"))->setText(QStringLiteral("Colour Pass 2"));
    panel->findChild<QPlainTextEdit*>(QStringLiteral("versionDescription"))
        ->setPlainText(QStringLiteral("Warmer skin tones, crushed blacks in the night scenes"));
    panel->saveFromSheet();
    settle(*panel);
    EXPECT_TRUE(panel->findChild<QLineEdit*>(QStringLiteral("versionName"))->text().isEmpty());
    const QList<oryn::ProjectVersion> list = panel->versionStore().versions(store->project()->id);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].name, "Colour Pass 2");
    EXPECT_EQ(list[1].name, "Version 1");
    panel->toggleMilestone(list[1].id);
    settle(*panel);
    panel->select(list[1].id);
    render(panel.get(), QStringLiteral("project-version-list"));

    panel->findChild<QPushButton*>(QStringLiteral("restoreVersion"))->click();
    EXPECT_EQ(restored, QStringList{"Version 1"});
    ASSERT_EQ(store->project()->timelines.size(), 2);
    EXPECT_EQ(store->currentTimeline()->name, "Version 1 (branch)");
    EXPECT_EQ(store->currentTimeline()->primaryStoryline, first.primaryStoryline);

    // A version saved without a place for timelines holds none, and says so.
    ProjectVersionStore::setArchive({});
    panel->saveFromSheet();
    settle(*panel);
    const QString bare = panel->versionStore().versions(store->project()->id)[0].id;
    panel->restore(bare);
    EXPECT_EQ(panel->statusText(), "This version has no saved timeline.");
    EXPECT_EQ(restored.size(), 1);
    render(panel.get(), QStringLiteral("project-version-no-timeline"));
    panel.reset();
    auto again = makePanel();
    again->syncNow();
    EXPECT_TRUE(again->versionStore().version(list[1].id)->isMilestone);
    again->remove(list[0].id);
    settle(*again);
    EXPECT_EQ(again->versionStore().versions(store->project()->id).size(), 2);

    const PanelRegistry& registry = LandedFloatingPanels::registry();
    ASSERT_TRUE(registry.hasFactory(QStringLiteral("showProjectVersionPanel")));
    FakeScheduler builtClock;
    JobRegistry builtJobs(1);
    const PanelContext context{*store, builtClock, builtJobs, QStringLiteral("showProjectVersionPanel"),
                               [] {},  {},         nullptr};
    std::unique_ptr<QWidget> built(registry.build(context));
    EXPECT_NE(qobject_cast<ORYNProjectVersionPanel*>(built.get()), nullptr);
}

} // namespace
