/*
 * Checks the portrait blur panel: its starting settings, the depth estimate and the hand-over of
 * the finished configuration. All settings live in one configuration in the panel's depth-of-field
 * store, which the controls change and the callback receives. The estimate runs as a background
 * job on canned vision answers and only matters for the layers, so settings can be changed and
 * applied without it. Labels and visibility follow the store after syncNow.
 */
#include "Views/Panels/AI/PortraitBlur/ORYNAIPortraitBlurPanel.h"

#include "Core/Store/AIVision/CannedVisionRequests.h"
#include "Views/Components/BoundControls.h"
#include "Views/Panels/AI/ClipVision/ClipVisionPanelTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

namespace oryn::test {
namespace {

// A type of its own only for the suite name; the shared fixture does all the work.
class PortraitBlurPanel : public ClipVisionPanelTest { };

TEST_F(PortraitBlurPanel, ANewPanelShowsTheStartingSettings)
{
    auto store = storeWithClip(std::nullopt);
    ORYNAIPortraitBlurPanel panel(*store, {}, &jobs);
    panel.syncNow();
    EXPECT_EQ(child<QPushButton>(&panel, "estimateButton")->text(), QStringLiteral("Estimate Depth"));
    EXPECT_TRUE(child(&panel, "depthHint")->isVisibleTo(&panel));
    EXPECT_FALSE(child(&panel, "layerCount")->isVisibleTo(&panel));
    // Pairs of label name and expected text. The name is added to the failure message, since one
    // line checks all five.
    const std::pair<const char*, const char*> values[] = {{"focusDepthValue", "30%"},
                                                          {"focusRangeValue", "20%"},
                                                          {"backgroundValue", "20px"},
                                                          {"foregroundValue", "0px"},
                                                          {"edgeFeatherValue", "15px"}};
    for (const auto& [name, text] : values)
        EXPECT_EQ(child<QLabel>(&panel, name)->text(), QString::fromLatin1(text)) << name;
    EXPECT_EQ(child<QComboBox>(&panel, "shapePicker")->currentText(), QStringLiteral("Circle"));
    EXPECT_TRUE(child<QCheckBox>(&panel, "bokehHighlights")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(&panel, "chromaticAberration")->isChecked());
    // The duration belongs to the animated refocus, which starts switched off.
    EXPECT_FALSE(child(&panel, "refocusDurationSlider")->isVisibleTo(&panel));
    render(&panel, QStringLiteral("ai-portrait-blur-empty"));
}

TEST_F(PortraitBlurPanel, EstimatingTheClipShowsProgressThenTheLayers)
{
    auto canned = std::make_shared<CannedVisionRequests>();
    // One person and three salient boxes, 1 + 3 = 4, match the four depth layers expected at the
    // end.
    canned->peopleAnswer = {{QRectF(0.4, 0.2, 0.2, 0.6), 0.9, {}}};
    canned->salientAnswer = {
        {QRectF(0.1, 0.1, 0.1, 0.1), 1, {}}, {QRectF(0.6, 0.1, 0.1, 0.1), 1, {}}, {QRectF(0.8, 0.6, 0.1, 0.1), 1, {}}};
    auto store = storeWithClip(fixtures.indexedH264Mp4());
    ORYNAIPortraitBlurPanel panel(*store, {}, &jobs, canned);
    panel.estimateDepth();
    panel.syncNow();
    // The panel is looked at before the event loop turns, so the run is still at its start: button
    // off, progress shown, 0%.
    EXPECT_FALSE(child<QPushButton>(&panel, "estimateButton")->isEnabled());
    EXPECT_TRUE(child(&panel, "depthProgress")->isVisibleTo(&panel));
    EXPECT_EQ(child<QLabel>(&panel, "depthText")->text(), QStringLiteral("Estimating depth\u2026 0%"));
    render(&panel, QStringLiteral("ai-portrait-blur-working"));
    // The layers come with the job's result, so they can be read only once the store says the
    // estimate has ended.
    settle(panel.dofStore(), [&] { return !panel.dofStore().isEstimatingDepth(); });
    panel.syncNow();
    EXPECT_EQ(child<QLabel>(&panel, "layerCount")->text(), QStringLiteral("4 depth layers"));
    // The same button now offers a repeat, and the hint that asked for a first estimate is gone.
    EXPECT_EQ(child<QPushButton>(&panel, "estimateButton")->text(), QStringLiteral("Re-estimate"));
    EXPECT_FALSE(child(&panel, "depthHint")->isVisibleTo(&panel));
    // Switching the animation on brings out its duration, which starts at 1.5 seconds.
    child<QCheckBox>(&panel, "animateRefocus")->click();
    panel.syncNow();
    EXPECT_TRUE(child(&panel, "refocusDurationSlider")->isVisibleTo(&panel));
    EXPECT_EQ(child<QLabel>(&panel, "refocusDurationValue")->text(), QStringLiteral("1.5s"));
    render(&panel, QStringLiteral("ai-portrait-blur-estimated"));
}

TEST_F(PortraitBlurPanel, TilesChangeOnlyTheStyleAndApplyHandsOverOnce)
{
    auto store = storeWithClip(std::nullopt);
    // Kept outside the panel and declared before it, because the callback appends to it by
    // reference.
    QList<DOFConfig> handed;
    ORYNAIPortraitBlurPanel panel(
        *store, [&](const DOFConfig& c) { handed.append(c); }, &jobs);
    // A copy, so the later clicks don't change it. The expected value differs from it in the style
    // alone, and comparing whole configurations then shows if the tile touched another setting.
    const DOFConfig before = panel.dofStore().config();
    const auto tiles = panel.findChildren<QToolButton*>();
    QToolButton* tiltShift = nullptr;
    // The tiles are found by the text they show, so a change to that text has to be made here too.
    for (QToolButton* t : tiles)
        if (t->text() == QStringLiteral("Tilt-Shift"))
            tiltShift = t;
    ASSERT_NE(tiltShift, nullptr);
    tiltShift->click();
    DOFConfig expected = before;
    expected.style = DOFStyle::tiltShift;
    EXPECT_EQ(panel.dofStore().config(), expected);
    // Entry 0 is "Circle", the starting shape, so entry 1 is a real change.
    child<QComboBox>(&panel, "shapePicker")->setCurrentIndex(1);
    EXPECT_EQ(panel.dofStore().config().bokehShape, QStringLiteral("Hexagon"));
    child<QPushButton>(&panel, "applyButton")->click();
    // One click gives exactly one call, with the configuration as it stands after both changes.
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0], panel.dofStore().config());
    // Applying is over by the time the click returns, with no turn of the event loop, and the
    // button is ready for another go.
    EXPECT_FALSE(panel.dofStore().isApplying());
    panel.syncNow();
    EXPECT_TRUE(child<QPushButton>(&panel, "applyButton")->isEnabled());
}

} // namespace
} // namespace oryn::test
