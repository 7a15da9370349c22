/*
 * Drives four small timeline controls by clicking their buttons and reading back what their
 * callbacks received. The callbacks append to local lists or counters, which are checked right
 * after the clicks, so the controls have to report during the click itself. Appearance is checked
 * through the look of each button. A recurring rule is that a control shows the inputs it was
 * given and changes them only when its owner passes new ones, with two appearance switches as the
 * exception.
 */
#include "Core/Style/ZODColor.h"
#include "Views/Editor/Timeline/Panel/ORYNDestinationLanePicker.h"
#include "Views/Editor/Timeline/Panel/ORYNSnapOptionsPopover.h"
#include "Views/Editor/Timeline/Panel/ORYNTimelineAppearancePopover.h"
#include "Views/Editor/Timeline/Panel/ORYNTrimSubModeStrip.h"
#include "Views/Editor/Timeline/Panel/PanelButton.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(AppearancePopover, PresetsCloseFirstHeightsSetOrCycle)
{
    // Both popovers below write to this one log, so it is cleared between steps. The order of its
    // entries is part of what is tested.
    QStringList log;
    TimelineAppearanceActions actions;
    actions.onToggleWaveforms = [&] { log << QStringLiteral("waves"); };
    actions.onDismiss = [&] { log << QStringLiteral("dismiss"); };
    actions.onSetClipAppearance = [&](ORYNClipAppearancePreset p) { log << rawValue(p); };
    actions.onCycleClipHeight = [&] { log << QStringLiteral("cycle"); };
    ORYNTimelineAppearancePopover popover(true, true, true, ORYNClipHeightMode::tall, actions);
    EXPECT_EQ(popover.width(), 216);
    // The popover must close before the preset is applied, so the dismissal is logged ahead of the
    // preset name.
    popover.presetButtons()[3]->click();
    EXPECT_EQ(log, QStringList({"dismiss", "Name Only"}));
    log.clear();
    for (PanelButton* height : popover.heightButtons())
        height->click();
    EXPECT_EQ(log, QStringList({"cycle", "cycle", "cycle"})) << "without a setter every height button cycles";

    log.clear();
    // The cycle action stays bound, yet the next check expects "tall" and no "cycle": once a
    // setter exists it takes precedence.
    actions.onSetClipHeight = [&](ORYNClipHeightMode m) { log << rawValue(m); };
    actions.onSetClipAppearance = {};
    ORYNTimelineAppearancePopover bound(false, true, true, ORYNClipHeightMode::tall, actions);
    bound.heightButtons()[2]->click();
    bound.presetButtons()[0]->click();
    EXPECT_EQ(log, QStringList({"tall", "dismiss"}))
        << "the current height again; a preset without its action only closes";

    log.clear();
    // Row 0 reports through its action and keeps its mark until new inputs arrive. Rows 3 and 4
    // hold their own state, so one click each turns them off without a log entry.
    bound.switchRows()[0]->click();
    bound.switchRows()[3]->click();
    bound.switchRows()[4]->click();
    EXPECT_EQ(log, QStringList({"waves"})) << "Transitions and Role Coloring tell nobody";
    EXPECT_FALSE(bound.showTransitions());
    EXPECT_FALSE(bound.roleColoring());
    EXPECT_EQ(bound.switchRows()[0]->look().trailingMark, QStringLiteral("circle")) << "shows its input, not a guess";
}

TEST(SnapOptionsPopover, TargetsReportTheWholeValueWithOneFieldFlipped)
{
    QList<SnapOptions> reported;
    int toggles = 0;
    SnapOptions options; // edges, playhead, markers on; beat grid off
    ORYNSnapOptionsPopover popover(
        false, options, [&] { ++toggles; }, [&](SnapOptions o) { reported.append(o); });
    EXPECT_EQ(popover.width(), 200);
    EXPECT_TRUE(popover.rows()[0]->look().trailingMark.isEmpty()) << "snapping off: no check mark";
    EXPECT_EQ(popover.rows()[0]->look().symbolColor, ZODColor::textDisabled());
    EXPECT_EQ(popover.rows()[1]->look().trailingMark, QStringLiteral("checkmark"));
    // Row 0 is the snapping switch, and the rows after it follow the order of the fields: row 4
    // flips the fourth, giving {true, true, true, true}.
    popover.rows()[4]->click();
    // The expected report has the beat grid off again, although the previous click reported it on.
    // Each report starts from the inputs last set, not from the last report.
    popover.rows()[1]->click();
    // This click goes to the toggle counter, which is why only two values have been reported.
    popover.rows()[0]->click();
    ASSERT_EQ(reported.size(), 2);
    EXPECT_EQ(reported[0], (SnapOptions{true, true, true, true}));
    EXPECT_EQ(reported[1], (SnapOptions{false, true, true, false}));
    EXPECT_EQ(toggles, 1);
    // New inputs replace the base value, so flipping markers now gives a value with that field
    // alone set.
    popover.setInputs(true, SnapOptions{false, false, false, false});
    popover.rows()[3]->click();
    EXPECT_EQ(reported.last(), (SnapOptions{false, false, true, false}));
}

TEST(DestinationLanePicker, TogglesReportNoMinimum)
{
    QList<DestinationLanes> reported;
    ORYNDestinationLanePicker picker(DestinationLanes{}, [&](DestinationLanes l) { reported.append(l); });
    EXPECT_EQ(picker.sizeHint().width(), 76);
    EXPECT_EQ(picker.toggles()[1]->toolTip(), QStringLiteral("A1 enabled — editing operations target this track"));
    // The default lanes are all on, so switching off the middle one reports {true, false, true}.
    picker.toggles()[1]->click();
    EXPECT_EQ(reported.last(), (DestinationLanes{true, false, true}));
    picker.setLanes(DestinationLanes{false, false, true});
    EXPECT_EQ(picker.toggles()[1]->toolTip(), QStringLiteral("A1 disabled — editing operations skip this track"));
    EXPECT_EQ(picker.toggles()[1]->look().textColor, ZODColor::textDisabled());
    EXPECT_FALSE(picker.toggles()[1]->look().fill);
    // This switches off the last lane still on. The result with no lane at all is reported like
    // any other and is not refused.
    picker.toggles()[2]->click();
    EXPECT_EQ(reported.last(), (DestinationLanes{false, false, false}));
}

TEST(TrimSubModeStrip, HighlightAndHelp)
{
    QList<TrimSubMode> reported;
    ORYNTrimSubModeStrip strip(TrimSubMode::roll, [&](TrimSubMode m) { reported.append(m); });
    const PanelButtonLook roll = strip.button(TrimSubMode::roll)->look();
    EXPECT_EQ(roll.textColor, ZODColor::teal());
    EXPECT_EQ(roll.fill, ZODColor::withOpacity(ZODColor::teal(), 0.18));
    EXPECT_EQ(roll.border, ZODColor::withOpacity(ZODColor::teal(), 0.5));
    EXPECT_EQ(strip.button(TrimSubMode::slip)->look().textColor, ZODColor::textSecondary());
    EXPECT_FALSE(strip.button(TrimSubMode::slip)->look().fill);
    EXPECT_EQ(strip.button(TrimSubMode::slide)->toolTip(), QStringLiteral("Slide (Shift+U)"));
    strip.button(TrimSubMode::slip)->click();
    // Setting the mode from outside reports nothing: the two clicks around it account for both
    // entries in the list. The second click shows that the mode already active is reported again.
    strip.setActiveMode(TrimSubMode::slip);
    strip.button(TrimSubMode::slip)->click();
    EXPECT_EQ(reported, (QList<TrimSubMode>{TrimSubMode::slip, TrimSubMode::slip}));
    EXPECT_EQ(strip.button(TrimSubMode::ripple)->look().textColor, ZODColor::textSecondary());
    ORYNTrimSubModeStrip silent(TrimSubMode::ripple, {});
    silent.button(TrimSubMode::roll)->click(); // nothing to report to, nothing happens
    // Ripple still has its active colour after the click on roll, so a click alone does not move
    // the highlight. Its active colour is the primary text colour, where roll uses teal.
    EXPECT_EQ(silent.button(TrimSubMode::ripple)->look().textColor, ZODColor::textPrimary());
}

} // namespace
} // namespace oryn
