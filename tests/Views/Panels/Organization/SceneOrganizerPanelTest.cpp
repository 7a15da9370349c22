#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Organization/SceneOrganizerStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Organization/SceneOrganizer/ORYNSceneOrganizer.h"
#include "Views/Panels/Organization/SceneOrganizer/SceneListModel.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace oryn;
using namespace oryn::test;

namespace {

class SceneOrganizerPanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        store = makeStore(project({timeline(QStringLiteral("T"), {clip(QStringLiteral("a"), 0, 900)})}));
    }
    std::unique_ptr<ORYNSceneOrganizer> open()
    {
        return std::make_unique<ORYNSceneOrganizer>(*store, std::make_unique<SceneOrganizerStore>());
    }
    QString pill(QWidget& panel, const char* name)
    {
        return panel.findChild<QLabel*>(QStringLiteral("stat") + QLatin1String(name))->text();
    }
    void detect(ORYNSceneOrganizer& panel)
    {
        panel.findChild<QPushButton*>(QStringLiteral("sceneDetect"))->click();
        while (panel.organizer().isDetecting())
            QCoreApplication::processEvents();
        panel.syncNow();
    }

    std::unique_ptr<EditorStore> store;
};

TEST_F(SceneOrganizerPanel, ANewPanelCountsNothingAndSaysHowToStart)
{
    auto panel = open();
    EXPECT_EQ(pill(*panel, "Scenes"), QStringLiteral("0"));
    EXPECT_EQ(pill(*panel, "Approved"), QStringLiteral("0/0"));
    EXPECT_EQ(pill(*panel, "Duration"), QStringLiteral("0s"));
    EXPECT_EQ(pill(*panel, "Clips"), QStringLiteral("0"));
    EXPECT_EQ(panel->emptyText(), QStringLiteral("No scenes detected.\nClick Detect to analyze your timeline."));
    renderToGallery(panel.get(), QStringLiteral("scene-organizer-empty"));
}

TEST_F(SceneOrganizerPanel, DetectedScenesAreListedFilteredAndSelected)
{
    PerceptionGraph g;
    const char* moods[] = {"tense", "calm", "energetic", "neutral", "transition"};
    for (int i = 0; i < 5; ++i) {
        PerceptionScene s;
        s.startFrame = i * 600;
        s.endFrame = i * 600 + 600 + i * 30;
        s.summary = QStringLiteral("Scene about part %1 of the interview").arg(i + 1);
        s.mood = QString::fromLatin1(moods[i]);
        g.scenes.append(s);
    }
    store->analysis().setPerceptionGraph(g);
    auto panel = open();
    detect(*panel);
    ASSERT_EQ(panel->organizer().scenes().size(), 5);
    EXPECT_EQ(panel->organizer().scenes()[0].category, SceneCategory::action);
    EXPECT_EQ(panel->organizer().scenes()[2].category, SceneCategory::action);
    EXPECT_EQ(pill(*panel, "Scenes"), QStringLiteral("5"));
    EXPECT_EQ(pill(*panel, "Duration"), QStringLiteral("1m 50s"));
    EXPECT_EQ(panel->list()->model()->rowCount(), 5);
    const QString first = panel->organizer().scenes()[0].id;
    panel->organizer().toggleApprove(first);
    panel->organizer().toggleFlag(panel->organizer().scenes()[1].id);
    panel->syncNow();
    EXPECT_EQ(pill(*panel, "Approved"), QStringLiteral("1/5"));
    renderToGallery(panel.get(), QStringLiteral("scene-organizer-list"));

    const QRect row = panel->list()->visualRect(panel->list()->model()->index(0, 0));
    QTest::mouseClick(panel->list()->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(panel->organizer().selectedSceneId(), first);
    panel->syncNow();
    EXPECT_TRUE(panel->list()->model()->index(0, 0).data(SceneListModel::selectedRole).toBool());
    renderToGallery(panel.get(), QStringLiteral("scene-organizer-selected"));

    const auto chips = panel->findChildren<QPushButton*>(QStringLiteral("sceneChip"));
    ASSERT_EQ(chips.size(), 8);
    chips[1]->click(); // Action
    panel->syncNow();
    EXPECT_EQ(panel->list()->model()->rowCount(), 2);
    panel->organizer().setSearchText(QStringLiteral("NOTHING LIKE THIS"));
    panel->syncNow();
    EXPECT_EQ(panel->emptyText(), QStringLiteral("No scenes match the current filter."));
    EXPECT_EQ(pill(*panel, "Scenes"), QStringLiteral("5")) << "the figures count every card";
    renderToGallery(panel.get(), QStringLiteral("scene-organizer-filtered"));
}

TEST_F(SceneOrganizerPanel, TenThousandScenesRender)
{
    auto panel = open();
    QList<Scene> many;
    for (int i = 0; i < 10000; ++i) {
        Scene s;
        s.id = QString::number(i);
        s.sceneNumber = i + 1;
        s.title = QStringLiteral("Scene %1").arg(i + 1);
        s.endTime = 10;
        many.append(s);
    }
    many[5].endTime = std::numeric_limits<double>::infinity();
    panel->organizer().setScenes(many);
    panel->syncNow();
    EXPECT_EQ(panel->list()->model()->rowCount(), 10000);
    EXPECT_EQ(pill(*panel, "Duration"), QStringLiteral("\u2014"));
    renderToGallery(panel.get(), QStringLiteral("scene-organizer-many"));
}

} // namespace
