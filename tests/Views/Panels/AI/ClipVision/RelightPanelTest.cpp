/*
 * Works the relight panel through its own buttons and canvas, then checks the labels, the panel's
 * store and the arguments its callback receives. A widget is read after syncNow has carried the
 * store's state over to it. Depth analysis ends some time after it is started, so the long test
 * syncs once to see it working and again after settle has waited for it. The handler passed to the
 * constructor is the way out for the lights, and the tests that never apply pass an empty one.
 */
#include "Views/Panels/AI/Relight/ORYNAIRelightPanel.h"

#include "Core/Store/AIVision/CannedVisionRequests.h"
#include "Views/Panels/AI/ClipVision/ClipVisionPanelTest.h"
#include "Views/Panels/AI/Relight/RelightCanvas.h"

#include <QCheckBox>
#include <QPushButton>

namespace oryn::test {
namespace {

class AIRelightPanel : public ClipVisionPanelTest { };

TEST_F(AIRelightPanel, StartsWithTheKeyLightAndTheDepthHint)
{
    auto store = storeWithClip(std::nullopt);
    ORYNAIRelightPanel panel(*store, {}, &jobs);
    panel.syncNow();
    EXPECT_EQ(panel.findChildren<QWidget*>(QStringLiteral("lightRow")).size(), 1);
    EXPECT_EQ(child<QLabel>(&panel, "lightTemperature")->text(), QStringLiteral("5200K"));
    EXPECT_EQ(child<QLabel>(&panel, "fillValue")->text(), QStringLiteral("30%"));
    EXPECT_EQ(child<QLabel>(&panel, "ambientValue")->text(), QStringLiteral("10%"));
    EXPECT_TRUE(child(&panel, "depthHint")->isVisibleTo(&panel));
    EXPECT_TRUE(child<QPushButton>(&panel, "applyButton")->isEnabled());
    render(&panel, QStringLiteral("ai-relight-empty"));
    // Without media the analysis says so and the hint stays.
    panel.analyzeDepth();
    panel.syncNow();
    EXPECT_FALSE(panel.relightStore().depthEstimated());
    EXPECT_TRUE(shownTexts(&panel).contains(QStringLiteral("Select a clip with media to analyse.")));
}

TEST_F(AIRelightPanel, ThreeLightsAnalysedDraggedAndHandedOver)
{
    auto canned = std::make_shared<CannedVisionRequests>();
    canned->peopleAnswer = {{QRectF(0.4, 0.2, 0.2, 0.6), 0.9, {}}};
    auto store = storeWithClip(fixtures.indexedH264Mp4());
    QList<std::tuple<QList<LightSource>, double, double>> calls;
    ORYNAIRelightPanel panel(
        *store,
        [&](const QList<LightSource>& lights, double fill, double ambient) {
            calls.append({lights, fill, ambient});
        },
        &jobs, canned);
    // The two new rows follow the key light, so from here index 0 is the key, 1 the rim and 2 the
    // area light. The preset comes after them and must keep all three rows.
    child<QPushButton>(&panel, "addRimLight")->click();
    child<QPushButton>(&panel, "addArea")->click();
    panel.relightStore().applyPreset(RelightPreset::golden);
    panel.analyzeDepth();
    // Synced before settle, as the progress display can only be seen while the analysis still
    // runs.
    panel.syncNow();
    EXPECT_TRUE(child(&panel, "analysisProgress")->isVisibleTo(&panel));
    render(&panel, QStringLiteral("ai-relight-working"));
    settle(panel.relightStore(), [&] { return !panel.relightStore().isAnalyzing(); });
    panel.syncNow();
    EXPECT_TRUE(panel.relightStore().depthEstimated());
    EXPECT_FALSE(child(&panel, "depthHint")->isVisibleTo(&panel));
    ASSERT_EQ(panel.findChildren<QWidget*>(QStringLiteral("lightRow")).size(), 3);
    EXPECT_EQ(panel.findChildren<QLabel*>(QStringLiteral("lightTemperature"))[0]->text(), QStringLiteral("3200K"));

    // Drag the key light (at 0.85 w, 0.7 h) to the left edge and up.
    panel.show();
    // The press point is worked out from the canvas size, so the window has to be laid out and on
    // screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    RelightCanvas* canvas = panel.canvas();
    const QPoint key(int(canvas->width() * 0.85), int(canvas->height() * 0.7));
    QTest::mousePress(canvas, Qt::LeftButton, {}, key);
    // Four pixels stay below the drag threshold, so the light must not have moved at all and the
    // exact comparison with 0.85 holds.
    QTest::mouseMove(canvas, key + QPoint(-4, 0));
    EXPECT_EQ(panel.relightStore().lights()[0].positionX, 0.85) << "a drag counts once it has moved 10 points";
    QTest::mouseMove(canvas, QPoint(int(canvas->width() * 0.2), 30));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(int(canvas->width() * 0.2), 30));
    EXPECT_NEAR(panel.relightStore().lights()[0].positionX, 0.2, 0.01);
    // Positions are fractions of the canvas counted from the top left, so 30 pixels down gives
    // 0.25 on a canvas about 120 high.
    EXPECT_NEAR(panel.relightStore().lights()[0].positionY, 0.25, 0.01);
    EXPECT_EQ(panel.relightStore().selectedLightID(), panel.relightStore().lights()[0].id);
    panel.findChildren<QCheckBox*>(QStringLiteral("lightEnabled"))[1]->click();
    panel.syncNow();
    render(&panel, QStringLiteral("ai-relight-three-lights"));

    child<QPushButton>(&panel, "applyButton")->click();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(std::get<0>(calls[0]).size(), 3);
    // A light that is switched off is still handed over, with its flag cleared, so the receiver
    // gets three lights and not two.
    EXPECT_FALSE(std::get<0>(calls[0])[1].isEnabled);
    EXPECT_EQ(std::get<1>(calls[0]), 0.3);
    EXPECT_EQ(std::get<2>(calls[0]), 0.1);
}

TEST_F(AIRelightPanel, TheLastRowCannotBeRemoved)
{
    auto store = storeWithClip(std::nullopt);
    ORYNAIRelightPanel panel(*store, {}, &jobs);
    child<QPushButton>(&panel, "removeLight")->click();
    panel.syncNow();
    EXPECT_EQ(panel.findChildren<QWidget*>(QStringLiteral("lightRow")).size(), 1);
}

} // namespace
} // namespace oryn::test
