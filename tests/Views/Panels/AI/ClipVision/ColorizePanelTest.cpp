/*
 * Checks the colorize panel from its empty state through analysis to the hand-over of the chosen
 * settings. The panel takes an editor store, a callback for the result and a job registry, and
 * keeps its state in a colour store that the tests change directly. Widgets show such changes
 * after syncNow, so each check of a label or button follows one. Analysis runs in the background,
 * and settle turns the event loop until the store says it has ended.
 */
#include "Views/Panels/AI/Colorize/ORYNAIColorizePanel.h"

#include "Views/Panels/AI/ClipVision/ClipVisionPanelTest.h"

#include <QMenu>
#include <QPushButton>

namespace oryn::test {
namespace {

// Adds nothing to the shared fixture. The separate type gives these tests a suite name of their
// own.
class AIColorizePanel : public ClipVisionPanelTest { };

TEST_F(AIColorizePanel, StartsEmptyWithColorizeOff)
{
    // The clip is selected but has no asset, so there is no media to analyse.
    auto store = storeWithClip(std::nullopt);
    ORYNAIColorizePanel panel(*store, {}, &jobs);
    panel.syncNow();
    // Both strengths are fractions shown as percentages, and the contrast carries a sign because
    // it is a boost on top of the picture.
    EXPECT_EQ(child<QLabel>(&panel, "saturationValue")->text(), QStringLiteral("80%"));
    EXPECT_EQ(child<QLabel>(&panel, "contrastValue")->text(), QStringLiteral("+10%"));
    EXPECT_TRUE(child(&panel, "hintHelp")->isVisibleTo(&panel));
    EXPECT_FALSE(child(&panel, "analysisResult")->isVisibleTo(&panel));
    EXPECT_FALSE(child<QPushButton>(&panel, "colorizeButton")->isEnabled());
    render(&panel, QStringLiteral("ai-colorize-empty"));
}

TEST_F(AIColorizePanel, WithoutMediaItAsksForAClipAndColorizeStaysOff)
{
    auto store = storeWithClip(std::nullopt);
    ORYNAIColorizePanel panel(*store, {}, &jobs);
    // Without media the analysis ends at once with a message, so there is nothing to wait for.
    panel.analyze();
    panel.syncNow();
    EXPECT_TRUE(shownTexts(&panel).contains(QStringLiteral("Select a clip with media to analyse.")));
    EXPECT_FALSE(child(&panel, "analysisResult")->isVisibleTo(&panel));
    EXPECT_FALSE(child<QPushButton>(&panel, "colorizeButton")->isEnabled());
}

TEST_F(AIColorizePanel, AnalysesTheClipAndHandsOverHintsLookAndStrengths)
{
    auto store = storeWithClip(fixtures.indexedH264Mp4());
    struct Call {
        QList<ColorHint> hints;
        ColorizationStyle style;
        double saturation, contrast;
    };
    // Declared before the panel, because the callback refers to it and the panel must not outlive
    // it.
    QList<Call> calls;
    ORYNAIColorizePanel panel(
        *store,
        [&](const QList<ColorHint>& hints, ColorizationStyle style, double saturation, double contrast) {
            calls.append({hints, style, saturation, contrast});
        },
        &jobs);
    panel.analyze();
    panel.syncNow();
    // The button is off while a run is going, so a second one can't be started from it.
    EXPECT_FALSE(child<QPushButton>(&panel, "analyzeButton")->isEnabled());
    render(&panel, QStringLiteral("ai-colorize-working"));
    settle(panel.colorStore(), [&] { return !panel.colorStore().isAnalyzing(); });
    // Hints, look and contrast are set, but saturation is left alone, so the hand-over below also
    // shows that the starting value gets through.
    panel.colorStore().addHint(QStringLiteral("Sky"));
    panel.colorStore().addHint(QStringLiteral("Skin"));
    panel.colorStore().setSelectedStyle(ColorizationStyle::period1950s);
    panel.colorStore().setContrastBoost(0.5);
    panel.syncNow();
    // The count matches the asset's 150 frames, not the 90 that the clip uses on the timeline.
    EXPECT_EQ(child<QLabel>(&panel, "frameCountText")->text(), QStringLiteral("150 frames \u00b7 ready to colorize"));
    EXPECT_EQ(child<QLabel>(&panel, "contrastValue")->text(), QStringLiteral("+50%"));
    EXPECT_EQ(panel.findChildren<QWidget*>(QStringLiteral("hintRow")).size(), 2);
    render(&panel, QStringLiteral("ai-colorize-results"));

    QPushButton* colorize = child<QPushButton>(&panel, "colorizeButton");
    ASSERT_TRUE(colorize->isEnabled());
    colorize->click();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].hints.size(), 2);
    EXPECT_EQ(calls[0].style, ColorizationStyle::period1950s);
    EXPECT_EQ(calls[0].contrast, 0.5);
    // The callback gets the fraction 0.8, not the 80 shown in the label.
    EXPECT_EQ(calls[0].saturation, 0.8);

    // A hint's remove button takes only its own row away.
    panel.findChildren<QPushButton*>(QStringLiteral("removeHint")).front()->click();
    // The first button belongs to "Sky", which was added first, so "Skin" has to be the one left.
    EXPECT_EQ(panel.colorStore().colorHints().size(), 1);
    EXPECT_EQ(panel.colorStore().colorHints()[0].region, QStringLiteral("Skin"));
}

TEST_F(AIColorizePanel, TheAddHintMenuListsTheRegionsInOrder)
{
    auto store = storeWithClip(std::nullopt);
    ORYNAIColorizePanel panel(*store, {}, &jobs);
    QMenu* menu = child<QPushButton>(&panel, "addHintButton")->menu();
    ASSERT_NE(menu, nullptr);
    QStringList regions;
    for (QAction* action : menu->actions())
        regions.append(action->text());
    EXPECT_EQ(regions, (QStringList{"Foliage", "Road/Pavement", "Skin", "Sky", "Water"}));
    // Entry 3 counting from 0 is "Sky". Choosing it twice gives two hints, so a region may appear
    // more than once.
    menu->actions()[3]->trigger();
    menu->actions()[3]->trigger();
    ASSERT_EQ(panel.colorStore().colorHints().size(), 2);
    EXPECT_EQ(panel.colorStore().colorHints()[1].region, QStringLiteral("Sky"));
}

} // namespace
} // namespace oryn::test
