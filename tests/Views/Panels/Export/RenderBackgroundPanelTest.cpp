#include "Views/Panels/Export/RenderBackground/ORYNRenderBackgroundPanel.h"

#include "Core/Services/RenderQueue.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Export/RenderBackgroundStore.h"
#include "Platform/Foundation/Job.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelSwitch.h"
#include "support/MediaFixtures.h"
#include "support/PanelShots.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>

using namespace Qt::StringLiterals;

namespace oryn {
namespace {

// The background tasks panel over a real queue. Thumbnail tasks stand in for
// long work: they run until stopped; the others are real.
class RenderBackgroundPanel : public test::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        queue = std::make_unique<RenderQueue>(m_dir->filePath(u"queue"_s), registry);
        queue->setWorker(RenderJobKind::thumbnails, [](const RenderQueueJob&, JobContext& context) -> RenderJobOutcome {
            context.setProgress(0.37f);
            context.waitUntilCancelled();
            return std::unexpected(u"Cancelled"_s);
        });
        Clip a = test::clip(u"A"_s, 0, 30);
        a.assetId = u"asset"_s;
        Project p = test::project({test::timeline(u"T1"_s, {a})});
        MediaAsset asset;
        asset.id = u"asset"_s;
        asset.name = u"tone"_s;
        asset.filePath = fixtures.colourToneMp4(u"orange"_s, 440, 2);
        p.mediaAssets = {asset};
        store = makeStore(p);
        RenderBackgroundFolders folders;
        folders.renderCache = m_dir->filePath(u"RenderCache"_s);
        folders.proxies = m_dir->filePath(u"Proxies"_s);
        panel = std::make_unique<ORYNRenderBackgroundPanel>(new RenderBackgroundStore(*queue, store.get(), folders));
        panel->show();
    }
    void TearDown() override
    {
        panel.reset();
        store.reset();
        queue.reset();
        registry.waitForIdle();
        StoreTest::TearDown();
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
        panel->syncNow();
        const bool ok = test::settlePanel(done);
        panel->syncNow();
        return ok;
    }
    void choose(const QString& entry)
    {
        QMenu* menu = one<QPushButton>("addTaskButton")->menu();
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (action->text() == entry)
                return action->trigger();
        ADD_FAILURE() << "no menu entry " << entry.toStdString();
    }
    void save(const QString& name) { test::savePanelShots(panel.get(), name); }

    JobRegistry registry;
    std::unique_ptr<RenderQueue> queue;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<ORYNRenderBackgroundPanel> panel;
    test::MediaFixtures fixtures{test::fixtureCacheDir()};
};

TEST_F(RenderBackgroundPanel, ANewPanelShowsTheDefaultsAndAnEmptyQueue)
{
    EXPECT_EQ(one<QLabel>("taskCount")->text(), u"0 tasks"_s);
    EXPECT_FALSE(one<QWidget>("spinner")->isVisibleTo(panel.get()));
    EXPECT_TRUE(one<PanelSwitch>("backgroundRenderingSwitch")->isChecked());
    EXPECT_EQ(one<QSlider>("coresSlider")->value(), 4);
    EXPECT_EQ(one<QLabel>("coresValue")->text(), u"4"_s);
    EXPECT_EQ(one<QComboBox>("qualityPicker")->currentText(), u"High"_s);
    EXPECT_TRUE(all<QWidget>("taskRow").isEmpty());
    EXPECT_TRUE(one<QLabel>("statusText")->text().isEmpty());
    EXPECT_FALSE(one<QPushButton>("startButton")->isEnabled());
    QStringList entries;
    for (QAction* action : one<QPushButton>("addTaskButton")->menu()->actions())
        entries << action->text();
    EXPECT_EQ(entries,
              (QStringList{u"Optimized Media"_s, u"Render All"_s, u"Render Selection"_s, u"Clear Rendered"_s,
                           u"Update Thumbnails"_s, u"Create Proxies"_s}));
    save(u"render-background-empty"_s);

    one<QSlider>("coresSlider")->setValue(9);
    one<QComboBox>("qualityPicker")->setCurrentText(u"Draft"_s);
    RenderBackgroundStore& s = panel->backgroundStore();
    EXPECT_EQ(s.renderCPUCores(), 9);
    EXPECT_EQ(s.renderQuality(), u"Draft"_s);
    EXPECT_TRUE(queue->jobs().isEmpty()) << "options start nothing";
}

TEST_F(RenderBackgroundPanel, TasksRunPauseAndGoFromTheirRows)
{
    RenderBackgroundStore& s = panel->backgroundStore();
    QTest::mouseClick(one<PanelSwitch>("backgroundRenderingSwitch"), Qt::LeftButton);
    ASSERT_FALSE(s.backgroundRenderEnabled());

    choose(u"Render Selection"_s);
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_EQ(one<QLabel>("statusText")->text(), u"Select the clips to render first."_s);
    choose(u"Update Thumbnails"_s);
    choose(u"Clear Rendered"_s);
    ASSERT_TRUE(settle([&] { return s.tasks().size() == 2; }));
    EXPECT_EQ(one<QLabel>("taskCount")->text(), u"2 tasks"_s);
    EXPECT_EQ(one<QLabel>("statusText")->text(), u"Task added to queue"_s);
    EXPECT_TRUE(one<QPushButton>("startButton")->isEnabled());
    EXPECT_FALSE(queue->isStarted());

    QTest::mouseClick(one<QPushButton>("startButton"), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return s.tasks()[0].status == RenderStatus::processing && s.tasks()[0].progress > 0.3; }));
    EXPECT_TRUE(one<QPushButton>("pauseButton")->isVisibleTo(panel.get()));
    EXPECT_FALSE(one<QPushButton>("startButton")->isVisibleTo(panel.get()));
    EXPECT_TRUE(one<QWidget>("spinner")->isVisibleTo(panel.get()));
    EXPECT_EQ(texts("taskTrailing"), QStringList{u"37%"_s});
    EXPECT_EQ(all<QProgressBar>("taskProgress").size(), 1);
    QList<QWidget*> rows = all<QWidget>("taskRow");
    ASSERT_EQ(rows.size(), 2);
    std::unique_ptr<QMenu> busy(panel->contextMenuFor(s.tasks()[0].id, panel.get()));
    EXPECT_TRUE(busy->actions().isEmpty()) << "a processing task has no Remove";
    save(u"render-background-running"_s);

    QTest::mouseClick(one<QPushButton>("pauseButton"), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return s.tasks()[0].status == RenderStatus::paused; }));
    EXPECT_EQ(one<QLabel>("statusText")->text(), u"Queue paused"_s);
    EXPECT_TRUE(texts("taskTrailing").isEmpty());
    EXPECT_TRUE(all<QProgressBar>("taskProgress").isEmpty());
    EXPECT_TRUE(one<QPushButton>("startButton")->isEnabled());

    std::unique_ptr<QMenu> waiting(panel->contextMenuFor(s.tasks()[1].id, panel.get()));
    ASSERT_EQ(waiting->actions().size(), 1);
    EXPECT_EQ(waiting->actions()[0]->text(), u"Remove"_s);
    waiting->actions()[0]->trigger();
    ASSERT_TRUE(settle([&] { return s.tasks().size() == 1; }));
    EXPECT_EQ(one<QLabel>("taskCount")->text(), u"1 task"_s);
    save(u"render-background-paused"_s);
}

} // namespace
} // namespace oryn
