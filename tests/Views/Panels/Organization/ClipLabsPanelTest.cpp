#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Organization/ClipLabsStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Organization/ClipLabs/ORYNClipLabsPanel.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace oryn;
using namespace oryn::test;

namespace {

class ClipLabsPanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        Clip a = clip(QStringLiteral("c1"), 0, 300);
        a.assetId = QStringLiteral("asset-1");
        Project p = project({timeline(QStringLiteral("T"), {a, clip(QStringLiteral("c2"), 300, 300)})});
        MediaAsset asset;
        asset.id = QStringLiteral("asset-1");
        asset.name = QStringLiteral("Interview A");
        p.mediaAssets = {asset};
        store = makeStore(p);
    }

    std::unique_ptr<ORYNClipLabsPanel> open()
    {
        return std::make_unique<ORYNClipLabsPanel>(*store, std::make_unique<ClipLabsStore>(),
                                                   [this](const QList<qint64>& frames) { applied.append(frames); });
    }
    QStringList texts(QWidget& panel, const char* name)
    {
        QStringList list;
        for (QLabel* l : panel.findChildren<QLabel*>(QString::fromLatin1(name)))
            list.append(l->text());
        return list;
    }

    std::unique_ptr<EditorStore> store;
    QList<QList<qint64>> applied;
};

TEST_F(ClipLabsPanel, WithoutASelectedClipWithMediaNothingCanStart)
{
    auto panel = open();
    EXPECT_TRUE(panel->clipName().isEmpty());
    for (const char* name : {"clipLabsAnalyze", "clipLabsAnalyzeClip"})
        EXPECT_FALSE(panel->findChild<QPushButton*>(QString::fromLatin1(name))->isEnabled()) << name;
    store->setSelectedClipIDs({QStringLiteral("c2")}); // no asset of its own
    panel->syncNow();
    EXPECT_FALSE(panel->analyze());
    renderToGallery(panel.get(), QStringLiteral("clip-labs-empty"));
}

TEST_F(ClipLabsPanel, AClipWithoutAGraphShowsTheDefaultReport)
{
    store->setSelectedClipIDs({QStringLiteral("c1")});
    auto panel = open();
    EXPECT_EQ(panel->clipName(), QStringLiteral("Interview A")) << "the clip's own asset";
    ASSERT_TRUE(panel->analyze());
    panel->syncNow();
    EXPECT_EQ(texts(*panel, "emotionName"),
              (QStringList{QStringLiteral("Neutral"), QStringLiteral("Tension"), QStringLiteral("Joy"),
                           QStringLiteral("Calm"), QStringLiteral("Surprise")}));
    EXPECT_EQ(texts(*panel, "emotionValue"),
              (QStringList{QStringLiteral("100%"), QStringLiteral("18%"), QStringLiteral("0%"), QStringLiteral("0%"),
                           QStringLiteral("0%")}));
    EXPECT_EQ(texts(*panel, "sceneTag"), QStringList{QStringLiteral("Unanalyzed")});
    for (const auto& [name, value] : {std::pair{"scoreValueVirality", "16"}, std::pair{"scoreValueHook", "35"},
                                      std::pair{"scoreValueMusic", "16"}, std::pair{"scoreValuePacing", "10"}})
        EXPECT_EQ(texts(*panel, name), QStringList{QString::fromLatin1(value)}) << name;
    EXPECT_TRUE(texts(*panel, "cutChip").isEmpty());
    EXPECT_TRUE(panel->findChild<QWidget*>(QStringLiteral("decayWarning")));
    renderToGallery(panel.get(), QStringLiteral("clip-labs-default-report"));
    panel->findChild<QPushButton*>(QStringLiteral("applySuggestedCuts"))->click();
    EXPECT_EQ(applied, QList<QList<qint64>>{{}});
}

TEST_F(ClipLabsPanel, CutsShowAsSecondsAndTagsWrapOntoMoreRows)
{
    PerceptionGraph g;
    g.quality = {0.9, 0.8, 0.7, 0.8, {}};
    for (int i = 0; i < 5; ++i) {
        PerceptionScene scene;
        scene.id = QString::number(i);
        scene.summary = QStringLiteral("Waterfront panorama%1 sunrise%1").arg(i);
        scene.startFrame = i * 60;
        scene.endFrame = i * 60 + 60;
        scene.mood = QStringLiteral("happy");
        g.scenes.append(scene);
    }
    for (const qint64 frame : {45, 150, 200}) {
        PerceptionBeat b;
        b.frame = frame;
        b.strength = 0.9;
        g.beats.append(b);
    }
    PerceptionShot s;
    s.startFrame = 0;
    s.endFrame = 300;
    s.motionLevel = 0.5;
    s.tensionScore = 0.5;
    g.shots = {s};
    store->analysis().setPerceptionGraph(g);
    store->setSelectedClipIDs({QStringLiteral("c1")});
    auto panel = open();
    ASSERT_TRUE(panel->analyze());
    panel->syncNow();
    EXPECT_EQ(texts(*panel, "cutChip"),
              (QStringList{QStringLiteral("+1.5s"), QStringLiteral("+5.0s"), QStringLiteral("+6.7s")}));
    renderToGallery(panel.get(), QStringLiteral("clip-labs-report"));
    QSet<int> rows;
    for (QLabel* tag : panel->findChildren<QLabel*>(QStringLiteral("sceneTag")))
        rows.insert(tag->y());
    EXPECT_GE(rows.size(), 2) << "six long tags do not fit one row";
    panel->findChild<QPushButton*>(QStringLiteral("applySuggestedCuts"))->click();
    EXPECT_EQ(applied, (QList<QList<qint64>>{{45, 150, 200}}));
}

TEST_F(ClipLabsPanel, WithoutACutHandlerApplyIsOff)
{
    store->setSelectedClipIDs({QStringLiteral("c1")});
    ORYNClipLabsPanel panel(*store, std::make_unique<ClipLabsStore>(), {});
    ASSERT_TRUE(panel.analyze());
    panel.syncNow();
    EXPECT_FALSE(panel.findChild<QPushButton*>(QStringLiteral("applySuggestedCuts"))->isEnabled());
}

} // namespace
