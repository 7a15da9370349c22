/*
 * Works the retiming and speed ramp panels mostly through their own controls and checks what they
 * report, what they show and what the effect writers leave on a clip. Controls are found by object
 * name, and label texts are read after syncNow has refreshed the panel. The retiming panel reports
 * its whole settings record as changes are made, while the ramp panel hands over its points only
 * when its apply button is pressed. The tests that use a store pass these reports on to the
 * writers and then count the undo steps.
 */
#include "Core/Models/Effects/EffectTypeName.h"
#include "Views/Panels/Video/MotionPanelsFixture.h"

#include "Actions/Apply/PanelApplyContext.h"
#include "Core/Engine/Timeline/ClipTimeMap.h"
#include "Core/Models/Animation/SpeedPreset.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Motion/RetimingStore.h"
#include "Core/Store/Motion/SpeedRampStore.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Video/Retiming/ORYNVideoRetimingPanel.h"
#include "Views/Panels/Video/Retiming/VideoRetimingEffectWriter.h"
#include "Views/Panels/Video/SpeedRamp/ORYNClipSpeedRampPanel.h"
#include "Views/Panels/Video/SpeedRamp/SpeedRampEffectWriter.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace test;

TEST_F(MotionPanels, RetimingReportsEachChangeOnceAndNothingOnOpening)
{
    ClipRetimingSettings start;
    start.quality = RetimeQuality::frame;
    QList<ClipRetimingSettings> commits;
    // 300 frames at a rate of 30. Each report is collected, so the list's length shows how often
    // the panel spoke.
    ORYNVideoRetimingPanel panel(start, 300, 30, [&](const ClipRetimingSettings& s) { commits.append(s); });
    panel.syncNow();
    EXPECT_TRUE(commits.isEmpty()) << "opening reports nothing";
    EXPECT_FALSE(child<QPushButton>(panel, u"openSpeedRamp"_s)->isEnabled())
        << "without a way to the variable-speed editor its button is disabled";

    // "Normal" on a record that is already normal changes nothing.
    child<QPushButton>(panel, u"preset-Normal"_s)->click();
    EXPECT_TRUE(commits.isEmpty());

    child<QPushButton>(panel, u"preset-2× Fast"_s)->click();
    ASSERT_EQ(commits.size(), 1);
    EXPECT_EQ(commits.last().speed, 2.0);
    // Pitch is preserved to begin with, so one click switches it off.
    child<QCheckBox>(panel, u"pitchToggle"_s)->click();
    ASSERT_EQ(commits.size(), 2);
    EXPECT_FALSE(commits.last().preservePitch);
    EXPECT_EQ(commits.last().speed, 2.0) << "each commit carries the whole record";
    // Emits the picker's signal for its fourth entry, as a choice by hand would. The box's own
    // current index isn't moved by this, so only the panel's handling of the signal is tested.
    child<QComboBox>(panel, u"qualityPicker"_s)->activated(3);
    ASSERT_EQ(commits.size(), 3);
    EXPECT_EQ(commits.last().quality, RetimeQuality::nearestFrame);
    panel.syncNow();
    EXPECT_EQ(child<QLabel>(panel, u"qualityDescription"_s)->text(), u"Snaps to nearest real frame. No blur."_s);
    EXPECT_EQ(child<QLabel>(panel, u"headerSpeed"_s)->text(), u"200%"_s);
    EXPECT_EQ(commits.last().rampInFrames, start.rampInFrames) << "ramps pass through unchanged";
}

// Covers the text path twice: first through setPercentText with a table of texts, then by typing
// into the field.
TEST_F(MotionPanels, RetimingPercentFieldReadsOnlyWholeNumbers)
{
    struct Case {
        QString text;
        double speed;
        QStringList active;
    };
    // A text of digits alone is divided by 100, so 250 becomes 2.5 and 50 becomes 0.5. A space, a
    // percent sign or letters make the whole text unreadable, and the speed stays at 1.0.
    const Case cases[] = {
        {u"250"_s, 2.5, {}},
        {u"50"_s, 0.5, {u"50% Slow"_s}},
        {u"0"_s, 0.0, {u"Freeze Frame"_s}},
        {u"1000"_s, 10.0, {}},
        {u"abc"_s, 1.0, {u"Normal"_s}},
        {u" 250"_s, 1.0, {u"Normal"_s}},
        {u"250 "_s, 1.0, {u"Normal"_s}},
        {u"25%"_s, 1.0, {u"Normal"_s}},
        {u"nan"_s, 1.0, {u"Normal"_s}},
    };
    for (const Case& c : cases) {
        int commits = 0;
        // A new panel for each case, so a refused text is seen to leave the opening speed and not
        // that of the case before.
        ORYNVideoRetimingPanel panel({}, 300, 30, [&](const ClipRetimingSettings&) { ++commits; });
        panel.setPercentText(c.text);
        EXPECT_EQ(panel.settings().speed, c.speed) << c.text.toStdString();
        EXPECT_EQ(activePresets(panel), c.active) << c.text.toStdString();
        EXPECT_FALSE(panel.settings().freezeAtEnd) << "a typed 0 is a freeze without the end freeze";
        // Refused texts must not be reported either: the callback runs only in the cases that end
        // at a speed other than 1.0.
        EXPECT_EQ(commits > 0, c.speed != 1.0) << c.text.toStdString();
    }
    // Typed into the real field, each edit is read as it comes.
    ClipRetimingSettings last;
    ORYNVideoRetimingPanel panel({}, 300, 30, [&](const ClipRetimingSettings& s) { last = s; });
    QLineEdit* field = child<QLineEdit>(panel, u"speedPercent"_s);
    field->setFocus();
    field->selectAll();
    // The first key replaces the selected text, so the field passes through 2 and 25 before it
    // holds 250; only the newest report is kept in last.
    QTest::keyClicks(field, u"250"_s);
    EXPECT_EQ(last.speed, 2.5);
    panel.syncNow();
    EXPECT_EQ(field->text(), u"250"_s) << "the field keeps what is typed";
    // Ten times the speed lies beyond the slider's range. The setting still takes 10.0, as the
    // table above shows, and only the slider stops at its end.
    panel.setPercentText(u"1000"_s);
    panel.syncNow();
    auto* slider = child<BoundSlider>(panel, u"speedSlider"_s);
    EXPECT_EQ(slider->value(), slider->maximum()) << "the slider rests at its upper end";
    EXPECT_DOUBLE_EQ(panel.gaugeArcEnd(), 0.85) << "the gauge is full";
}

TEST_F(MotionPanels, RetimingHighlightsFollowSpeedAndDirection)
{
    struct Case {
        double speed;
        bool reversed;
        QStringList active;
    };
    // Direction counts for the match: 1.0 is Normal forwards and Reverse backwards, and 2.0
    // backwards lights nothing. A speed of 0 is a freeze either way. The match allows a tiny
    // difference: 0.1250004 still lights the 12% preset, 0.1265 does not.
    const Case cases[] = {
        {1.0, false, {u"Normal"_s}},
        {1.0, true, {u"Reverse"_s}},
        {2.0, true, {}},
        {0.0, true, {u"Freeze Frame"_s}},
        {0.1265, false, {}},
        {0.1250004, false, {u"12% Slow"_s}},
        {1.3, false, {}},
        {8.0, false, {u"8× Fast"_s}},
    };
    for (const Case& c : cases) {
        ClipRetimingSettings s;
        s.speed = c.speed;
        s.reversed = c.reversed;
        // Also opens the panel with no input frames and no callback, which it has to bear.
        ORYNVideoRetimingPanel panel(s, 0, 30, {});
        EXPECT_EQ(activePresets(panel), c.active) << c.speed << (c.reversed ? " reversed" : "");
        panel.syncNow();
        EXPECT_EQ(child<QLabel>(panel, u"reversedBadge"_s)->isVisibleTo(&panel), c.reversed);
    }
}

TEST_F(MotionPanels, RetimingDurationsAndFreezeRow)
{
    // 300 frames at 30 per second last 10.00 s; at double speed the output is half of that, 5.00
    // s.
    ORYNVideoRetimingPanel panel({}, 300, 30, {});
    panel.syncNow();
    EXPECT_EQ(child<QLabel>(panel, u"inputDuration"_s)->text(), u"10.00s"_s);
    EXPECT_EQ(child<QLabel>(panel, u"outputDuration"_s)->text(), u"10.00s"_s);
    panel.applyPreset(presetIndex(panel, u"2× Fast"_s));
    panel.syncNow();
    EXPECT_EQ(child<QLabel>(panel, u"outputDuration"_s)->text(), u"5.00s"_s);
    panel.applyPreset(presetIndex(panel, u"Freeze Frame"_s));
    panel.syncNow();
    // The preset's end freeze is 30 frames, one second at this rate.
    EXPECT_EQ(panel.settings().freezeDurationFrames, 30);
    // No length can be had by dividing by a speed of 0, so the output shows the input's 10.00 s.
    EXPECT_EQ(child<QLabel>(panel, u"outputDuration"_s)->text(), u"10.00s"_s);
    EXPECT_EQ(child<QLabel>(panel, u"headerSpeed"_s)->text(), u"Freeze"_s);

    QWidget* row = child<QWidget>(panel, u"freezeRow"_s);
    QSpinBox* frames = child<QSpinBox>(panel, u"freezeFrames"_s);
    EXPECT_TRUE(row->isVisibleTo(&panel)) << "the freeze preset turns on the end freeze";
    // Values outside the limits are pulled to the nearest one and not refused: 0 becomes 1 and 301
    // becomes 300.
    frames->setValue(0);
    EXPECT_EQ(panel.settings().freezeDurationFrames, 1);
    frames->setValue(301);
    EXPECT_EQ(panel.settings().freezeDurationFrames, 300);
    // 45 frames at 30 per second are 1.50 s; the box itself shows the count with an f behind it.
    frames->setValue(45);
    panel.syncNow();
    EXPECT_EQ(frames->text(), u"45f"_s);
    EXPECT_EQ(child<QLabel>(panel, u"freezeSeconds"_s)->text(), u"1.50s"_s);
    child<QCheckBox>(panel, u"freezeToggle"_s)->click();
    panel.syncNow();
    EXPECT_FALSE(row->isVisibleTo(&panel));
    EXPECT_EQ(panel.settings().freezeDurationFrames, 45) << "switching the freeze off keeps its length";

    // No clip and a rate below 1: zero durations, no division by zero.
    ORYNVideoRetimingPanel empty({}, 0, 0.5, {});
    empty.syncNow();
    EXPECT_EQ(child<QLabel>(empty, u"inputDuration"_s)->text(), u"0.00s"_s);
    EXPECT_EQ(child<QLabel>(empty, u"outputDuration"_s)->text(), u"0.00s"_s);
}

TEST_F(MotionPanels, RetimingDragIsOneUndoStepAndThePanelStaysOpen)
{
    // Two clips end to end, with only the first selected and written to.
    std::unique_ptr<EditorStore> store =
        makeStore(project({timeline(u"T1"_s, {clip(u"c1"_s, 0, 90), clip(u"c2"_s, 90, 60)})}));
    store->setSelectedClipIDs({u"c1"_s});
    QStringList closed;
    QStringList statuses;
    // Makes a fresh context for each write. The store and both lists are captured by reference, so
    // they are declared before the panel and outlive it.
    auto context = [&] {
        return PanelApplyContext{*store, u"c1"_s, [&](const QString& m, WorkspaceActionTone) { statuses.append(m); },
                                 [&](const QString& flag) { closed.append(flag); }};
    };
    ORYNVideoRetimingPanel panel(
        RetimingStore::settingsOf(*store->selectedClip()), 90, 30,
        [&](const ClipRetimingSettings& s) { VideoRetimingEffectWriter::write(context(), s); });
    auto* slider = child<BoundSlider>(panel, u"speedSlider"_s);
    // Holding the slider down marks the moves that follow as one drag. Without it, the four values
    // would be separate changes.
    slider->setSliderDown(true);
    for (const double speed : {1.5, 2.0, 3.0, 4.0})
        slider->setValue(slider->positionOf(speed));
    slider->setSliderDown(false);

    ASSERT_EQ(store->undoStack().size(), 1) << "the drag is one step";
    EXPECT_TRUE(store->undoStack().last()->name().startsWith(u"Retime: "_s));
    EXPECT_TRUE(closed.isEmpty()) << "the panel stays open";
    EXPECT_EQ(statuses.last(), u"Retime 4.00× applied."_s);
    // A copy, so the undo and redo below don't alter what is compared later.
    const Clip written = *store->selectedClip();
    // The slider holds whole positions, so a speed sent through positionOf comes back only close
    // to 4; hence the tolerance.
    EXPECT_NEAR(written.details().speed.value_or(0), 4.0, 1e-3) << "the clip's speed is set in the same step";
    const ClipRetimingSettings stored = RetimingStore::settingsOf(written);
    EXPECT_NEAR(stored.speed, 4.0, 1e-3);
    EXPECT_EQ(stored, panel.settings()) << "the clip stores the panel's whole record";

    // A later toggle is a step of its own; undo takes back only that.
    child<QCheckBox>(panel, u"reverseToggle"_s)->click();
    ASSERT_EQ(store->undoStack().size(), 2);
    EXPECT_TRUE(RetimingStore::settingsOf(*store->selectedClip()).reversed);
    store->undo();
    EXPECT_FALSE(RetimingStore::settingsOf(*store->selectedClip()).reversed);
    EXPECT_NEAR(RetimingStore::settingsOf(*store->selectedClip()).speed, 4.0, 1e-3);

    // One undo takes back the whole drag.
    store->undo();
    // With both steps undone the clip has no effect left. The redo then restores the drag, so
    // there is a stored record to reopen.
    EXPECT_TRUE(store->selectedClip()->details().effects.isEmpty());
    store->redo();

    // Reopened on the same clip, the panel shows its stored record.
    ORYNVideoRetimingPanel reopened(RetimingStore::settingsOf(*store->selectedClip()), 90, 30, {});
    reopened.syncNow();
    // Formatted from the stored speed instead of a fixed 400%, as that speed need not be exactly
    // 4.
    EXPECT_EQ(child<QLabel>(reopened, u"headerSpeed"_s)->text(), QString::asprintf("%.0f%%", stored.speed * 100));
}

TEST_F(MotionPanels, RetimingFreezeFrameHoldsTheFirstFrameOverTheClipsLength)
{
    Clip held = clip(u"c1"_s, 0, 90);
    // The source runs from frame 12 to 102, 90 frames like the clip itself. A start other than 0
    // tells the held first frame apart from a map that simply answers 0.
    held.sourceInFrame = 12;
    held.sourceOutFrame = 102;
    std::unique_ptr<EditorStore> store = makeStore(project({timeline(u"T1"_s, {held, clip(u"c2"_s, 90, 60)})}));
    store->setSelectedClipIDs({u"c1"_s});
    QStringList statuses;
    auto context = [&] {
        return PanelApplyContext{*store, u"c1"_s, [&](const QString& m, WorkspaceActionTone) { statuses.append(m); },
                                 [](const QString&) {}};
    };
    ORYNVideoRetimingPanel panel(
        RetimingStore::settingsOf(*store->selectedClip()), 90, 30,
        [&](const ClipRetimingSettings& s) { VideoRetimingEffectWriter::write(context(), s); });
    child<QPushButton>(panel, u"preset-Freeze Frame"_s)->click();

    ASSERT_EQ(store->undoStack().size(), 1) << "the freeze is recorded, not refused";
    const Clip written = *store->selectedClip();
    EXPECT_EQ(written.details().speed, 0.0);
    EXPECT_EQ(written.durationFrames, 90) << "the clip keeps its length";
    // The second clip still starts at 90, so the freeze has not pushed it along.
    EXPECT_EQ(store->currentTimeline()->primaryStoryline[1].timelineStartFrame, 90);
    EXPECT_EQ(RetimingStore::settingsOf(written).speed, 0.0);
    const ClipTimeMap map = ClipTimeMap::of(written, 30, 150);
    // From the first frame to the last, 89, the source must stand still: at speed 0 nothing is
    // added to the start, so the answer is 12 throughout.
    for (const double at : {0.0, 1.0, 45.0, 89.0})
        EXPECT_DOUBLE_EQ(map.sourceFrameAt(at), 12.0) << "frame " << at;
    // A speed below zero is still refused.
    ClipRetimingSettings backwards = panel.settings();
    backwards.speed = -1;
    // Calls the writer directly, past the panel. The undo stack keeps the one step from the
    // freeze.
    VideoRetimingEffectWriter::write(context(), backwards);
    EXPECT_EQ(store->undoStack().size(), 1);
}

TEST_F(MotionPanels, RetimingOpensOnAnUnreadableRecordAtTheClipsSpeed)
{
    Clip c = clip(u"c1"_s, 0, 60);
    // A negative speed on the clip is taken by its size, so -2.0 opens as 2.0; the direction comes
    // from the flag set next.
    c.editDetails().speed = -2.0;
    c.editDetails().reversed = true;
    Effect broken;
    broken.id = u"r"_s;
    broken.type = EffectTypeName::videoRetime;
    // The JSON breaks off after the key and can't be parsed, so the settings have to come from the
    // clip's own speed and direction.
    broken.parameters = {{u"settingsJSON"_s, CodableValue(u"{\"speed\":"_s)}};
    c.editDetails().effects = {broken};
    const ClipRetimingSettings s = RetimingStore::settingsOf(c);
    EXPECT_EQ(s.speed, 2.0);
    EXPECT_TRUE(s.reversed);
}

TEST_F(MotionPanels, RetimingRenders)
{
    // Reversed and with an end freeze, so the badge and the freeze row are in the first picture.
    ClipRetimingSettings s;
    s.speed = 2.0;
    s.reversed = true;
    s.freezeAtEnd = true;
    ORYNVideoRetimingPanel panel(s, 300, 30, {});
    panel.syncNow();
    render(&panel, u"video-retiming-reversed"_s);
    panel.applyPreset(presetIndex(panel, u"50% Slow"_s));
    panel.syncNow();
    render(&panel, u"video-retiming-slow"_s);
    auto* scroll = panel.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // Scrolled to the bottom, so the last picture shows the lower rows that the first two may cut
    // off.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    render(&panel, u"video-retiming-advanced"_s);
}

// Gives one text per point, position before speed, such as "50% 3x". It relies on each row having
// those two labels first, in that order.
QStringList listedTexts(ORYNClipSpeedRampPanel& panel)
{
    QStringList rows;
    for (QWidget* row : panel.findChildren<QWidget*>(u"pointRow"_s)) {
        const QList<QLabel*> labels = row->findChildren<QLabel*>();
        rows << labels.value(0)->text() + u" "_s + labels.value(1)->text();
    }
    return rows;
}

TEST_F(MotionPanels, SpeedRampOpensOnANormalCurveAndEditsItsPoints)
{
    ORYNClipSpeedRampPanel panel({});
    panel.syncNow();
    EXPECT_EQ(panel.averageText(), u"Avg: 100%"_s);
    EXPECT_EQ(listedTexts(panel), (QStringList{u"0% 1x"_s, u"100% 1x"_s}));
    EXPECT_TRUE(child<QWidget>(panel, u"speedCurveEditor"_s)->isVisibleTo(&panel));
    EXPECT_FALSE(child<QWidget>(panel, u"constantSpeedRow"_s)->isVisibleTo(&panel));

    // Minus does nothing while two points are left.
    panel.findChildren<QPushButton*>(u"removeKeyframe"_s).first()->click();
    panel.syncNow();
    EXPECT_EQ(panel.listedPointIDs().size(), 2);

    // The two end points are noted before any are added, to build the expected order below.
    const QString first = panel.listedPointIDs().first(), last = panel.listedPointIDs().last();
    for (int i = 0; i < 3; ++i)
        child<QPushButton>(panel, u"addKeyframe"_s)->click();
    panel.syncNow();
    QStringList added;
    // The store appends new points behind the two it began with, at indexes 2 to 4, while the list
    // on screen goes by position and shows them between the ends.
    for (qsizetype i = 2; i < 5; ++i)
        added << panel.rampStore().keyframes()[i].id;
    EXPECT_EQ(panel.listedPointIDs(), (QStringList{first} + added + QStringList{last}))
        << "points at one position are listed in the order added";
    EXPECT_EQ(listedTexts(panel).mid(1, 3), (QStringList{u"50% 1x"_s, u"50% 1x"_s, u"50% 1x"_s}));

    // A point's slider writes its speed; the label and the average follow.
    QList<BoundSlider*> sliders = panel.findChildren<BoundSlider*>(u"pointSpeed"_s);
    ASSERT_EQ(sliders.size(), 5);
    // Index 1 is the first of the three points at 50%, just after the start point.
    BoundSlider* mid = sliders[1];
    mid->setSliderDown(true);
    mid->setValue(mid->positionOf(3.0));
    mid->setSliderDown(false);
    panel.syncNow();
    // Compares the widget itself: a rebuilt row would have a new slider, and a drag under way
    // would lose the one it holds.
    EXPECT_EQ(panel.findChildren<BoundSlider*>(u"pointSpeed"_s)[1], mid) << "a drag never rebuilds its row";
    EXPECT_EQ(listedTexts(panel)[1], u"50% 3x"_s);
    EXPECT_EQ(panel.averageText(), QString::asprintf("Avg: %.0f%%", panel.rampStore().averageSpeed() * 100));
    // The line above would also pass if neither average had moved, so this one makes sure that it
    // did.
    EXPECT_NE(panel.averageText(), u"Avg: 100%"_s);
}

TEST_F(MotionPanels, SpeedRampPresetsAndModes)
{
    ORYNClipSpeedRampPanel panel({});
    child<QPushButton>(panel, u"preset-Ramp: 100→20→100"_s)->click();
    panel.syncNow();
    // The list shows the slow middle part, 20% by the preset's name, as 0x, since this label gives
    // no decimals.
    EXPECT_EQ(listedTexts(panel), (QStringList{u"0% 1x"_s, u"30% 0x"_s, u"70% 0x"_s, u"100% 1x"_s}));
    // With straight lines between the points, the first and last 30% average 0.6 and add 0.18
    // each, and the middle 40% at 0.2 adds 0.08, together 0.44.
    EXPECT_EQ(panel.averageText(), u"Avg: 44%"_s);
    render(&panel, u"speed-ramp-ramped"_s);

    child<QPushButton>(panel, u"preset-Reverse"_s)->click();
    panel.syncNow();
    EXPECT_EQ(panel.rampStore().mode(), RetimeMode::reverse);
    EXPECT_FALSE(child<QWidget>(panel, u"speedCurveEditor"_s)->isVisibleTo(&panel));
    EXPECT_TRUE(child<QWidget>(panel, u"constantSpeedRow"_s)->isVisibleTo(&panel));
    EXPECT_EQ(child<QLabel>(panel, u"constantSpeedValue"_s)->text(), u"100%"_s);
    // Reverse counts as a negative speed in the average, while the constant speed's own label
    // stays positive.
    EXPECT_EQ(panel.averageText(), u"Avg: -100%"_s);

    // The constant slider moves its label, not the curve's average.
    auto* constant = child<BoundSlider>(panel, u"constantSpeedSlider"_s);
    constant->setValue(constant->positionOf(2.5));
    panel.syncNow();
    EXPECT_EQ(child<QLabel>(panel, u"constantSpeedValue"_s)->text(), u"250%"_s);
    EXPECT_EQ(panel.averageText(), u"Avg: -100%"_s);
    render(&panel, u"speed-ramp-constant"_s);

    child<QPushButton>(panel, u"mode-Variable Speed"_s)->click();
    panel.syncNow();
    EXPECT_TRUE(child<QWidget>(panel, u"speedCurveEditor"_s)->isVisibleTo(&panel));
    EXPECT_EQ(listedTexts(panel).size(), 2) << "the reverse points come back with the mode";
}

TEST_F(MotionPanels, EverySpeedRampPresetShowsWholeInsideItsStrip)
{
    ORYNClipSpeedRampPanel panel({});
    // Shows the panel first, since sizes and positions mean nothing before the layout has run.
    render(&panel, u"speed-ramp-presets"_s);
    auto* strip = child<QWidget>(panel, u"presetScroll"_s);
    ASSERT_NE(strip, nullptr);
    // The strip and the chips are both mapped to the panel's coordinates, so the rectangles can be
    // compared directly.
    const QRect stripArea(strip->mapTo(&panel, QPoint(0, 0)), strip->size());
    EXPECT_TRUE(panel.rect().contains(stripArea));
    // Goes through the enum itself, so a preset added there without a button in the panel fails
    // here.
    for (const auto& preset : EnumTraits<SpeedPreset>::cases) {
        // Read as UTF-8 because preset names hold characters such as the arrow; the result must
        // match the button's object name exactly.
        const QString name = QString::fromUtf8(preset.raw.data(), qsizetype(preset.raw.size()));
        auto* chip = child<QPushButton>(panel, u"preset-"_s + name);
        ASSERT_NE(chip, nullptr);
        EXPECT_TRUE(chip->isVisibleTo(&panel)) << name.toStdString();
        const QRect shown(chip->mapTo(&panel, QPoint(0, 0)), chip->size());
        EXPECT_TRUE(stripArea.contains(shown)) << name.toStdString() << " is cut off";
        // A chip can lie inside the strip and still be squeezed, so its width is checked against
        // what its text needs.
        EXPECT_GE(chip->width(), chip->sizeHint().width()) << name.toStdString();
    }
}

TEST_F(MotionPanels, SpeedRampApplyWritesOneStepWithTheConstantSpeedOnTheClip)
{
    std::unique_ptr<EditorStore> store = makeStore(project({timeline(u"T1"_s, {clip(u"c1"_s, 0, 90)})}));
    QStringList closed;
    // Takes the clip's ID at the moment of the click. The same panel can therefore apply first
    // with no clip and then with c1.
    auto context = [&](const QString& selected) {
        return PanelApplyContext{*store, selected, [](const QString&, WorkspaceActionTone) {},
                                 [&](const QString& flag) { closed.append(flag); }};
    };
    QString selected;
    ORYNClipSpeedRampPanel panel([&](const QList<SpeedRampPoint>& points, RetimeMode mode, bool pitch, double speed) {
        SpeedRampEffectWriter::write(context(selected), points, mode, pitch, speed);
    });
    // The preset sets a curve, the added point extends it, and the switch to constant mode then
    // makes the slider's 0.5 count for the clip. The points are still written along with it.
    child<QPushButton>(panel, u"preset-200% Fast"_s)->click();
    child<QPushButton>(panel, u"addKeyframe"_s)->click();
    child<QPushButton>(panel, u"mode-Constant Speed"_s)->click();
    auto* constant = child<BoundSlider>(panel, u"constantSpeedSlider"_s);
    constant->setValue(constant->positionOf(0.5));
    child<QCheckBox>(panel, u"preservePitch"_s)->click();
    panel.syncNow();

    // Without a clip nothing is written and the panel stays open.
    child<QPushButton>(panel, u"applySpeed"_s)->click();
    EXPECT_TRUE(store->undoStack().isEmpty());
    EXPECT_TRUE(closed.isEmpty());

    selected = u"c1"_s;
    child<QPushButton>(panel, u"applySpeed"_s)->click();
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), u"Speed Ramp (Constant Speed)"_s);
    // The writer asks for the panel to be closed by its flag, and only after a successful write.
    EXPECT_EQ(closed, QStringList{u"showClipSpeedRampPanel"_s});
    const Clip written = store->currentTimeline()->primaryStoryline.first();
    EXPECT_NEAR(written.details().speed.value_or(0), 0.5, 1e-3) << "the constant speed reaches the clip";
    ASSERT_EQ(written.details().effects.size(), 1);
    const Effect& effect = written.details().effects.first();
    EXPECT_EQ(effect.type, EffectTypeName::speedRamp);
    EXPECT_EQ(effect.parameters.value(u"preservePitch"_s), CodableValue(false));
    EXPECT_FALSE(effect.parameters.contains(u"loop"_s));
    // The points are stored as JSON text in a single parameter, so they are decoded again to
    // compare them one by one.
    const auto points =
        decodeValue<QList<SpeedRampPoint>>(effect.parameters.value(u"pointsJSON"_s).asString()->toUtf8());
    ASSERT_TRUE(points.has_value());
    EXPECT_EQ(*points, panel.rampStore().keyframes()) << "the points go as stored, the added one last";
    // Ordered by position, the last point would be the one at the end of the curve; 0.5 shows that
    // the order of adding was kept.
    EXPECT_EQ(points->last().normalizedTime, 0.5);
}

} // namespace
} // namespace oryn
