// The 360°, spatial video and mosaic layout panels: what they show and what
// their buttons do.
#include "Core/Models/Effects/EffectTypeName.h"
#include "Views/Panels/Video/MotionPanelsFixture.h"

#include "Actions/Apply/PanelApplyContext.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Project/Project.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Motion/MotionPathModel.h"
#include "Core/Store/Video/MosaicLayoutStore.h"
#include "Core/Store/Video/SpatialVideoStore.h"
#include "Core/Store/Video/Video360Store.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelSwitch.h"
#include "Views/Components/SliderRow.h"
#include "Views/Panels/Video/Mosaic/MosaicLayoutEffectWriter.h"
#include "Views/Panels/Video/Mosaic/ORYNMosaicLayoutPanel.h"
#include "Views/Panels/Video/MotionPath/ORYNMotionPathPanel.h"
#include "Views/Panels/Video/SpatialVideo/ORYNSpatialVideoPanel.h"
#include "Views/Panels/Video/Video360/ORYN360VideoPanel.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace test;

// Drives one panel from its defaults through edits, a camera reset and an apply. Each edit goes
// through a widget, as a user would make it, and syncNow() runs before labels or row visibility
// are read, so the checks see the state after the edit.
TEST_F(MotionPanels, Video360ReadoutsResetAndApply)
{
    ORYN360VideoPanel panel;
    panel.syncNow();
    // The row name completes the object name: readout(u"Pan"_s) looks up the label "readout-Pan".
    const auto readout = [&](const QString& row) { return child<QLabel>(panel, u"readout-"_s + row)->text(); };
    EXPECT_EQ(QStringList({readout(u"Tilt"_s), readout(u"Pan"_s), readout(u"Roll"_s), readout(u"FOV"_s)}),
              QStringList({u"0°"_s, u"0°"_s, u"0°"_s, u"90°"_s}));
    EXPECT_EQ(child<QLabel>(panel, u"status"_s)->text(), u"360° ready"_s);
    // The opacity row depends on the nadir toggle: hidden here, shown once the toggle below is
    // clicked. isVisibleTo tells whether the row would show if the panel did, so the panel need
    // not be on screen.
    EXPECT_FALSE(child<QWidget>(panel, u"sliderRow-Opacity"_s)->isVisibleTo(&panel));

    auto* pan = child<BoundSlider>(panel, u"slider-Pan"_s);
    // The ends of a slider are positions, not degrees. The readouts below tie them to values: the
    // lowest pan position is -180°, the lowest FOV position is 30°.
    pan->setValue(pan->minimum());
    auto* fov = child<BoundSlider>(panel, u"slider-FOV"_s);
    fov->setValue(fov->minimum());
    child<BoundToggle>(panel, u"nadirToggle"_s)->click();
    child<BoundSegmentedPicker>(panel, u"stereoPicker"_s)->segment(1)->click();
    auto* opacity = child<BoundSlider>(panel, u"slider-Opacity"_s);
    // positionOf turns the value 0.5 into the position that setValue takes; the readout then gives
    // it as 50%.
    opacity->setValue(opacity->positionOf(0.5));
    panel.syncNow();
    EXPECT_EQ(readout(u"Pan"_s), u"-180°"_s);
    EXPECT_EQ(readout(u"FOV"_s), u"30°"_s);
    EXPECT_EQ(readout(u"Opacity"_s), u"50%"_s);
    EXPECT_TRUE(child<QWidget>(panel, u"sliderRow-Opacity"_s)->isVisibleTo(&panel));

    // Reset touches the camera values only: pan goes from -180° back to 0° and FOV from 30° to
    // 90°, while the opacity and the stereo mode picked above must survive.
    child<QPushButton>(panel, u"reset"_s)->click();
    panel.syncNow();
    EXPECT_EQ(readout(u"Pan"_s), u"0°"_s);
    EXPECT_EQ(readout(u"FOV"_s), u"90°"_s);
    EXPECT_EQ(readout(u"Opacity"_s), u"50%"_s) << "the nadir patch keeps its opacity";
    EXPECT_EQ(panel.videoStore().settings().stereoMode, Video360Settings::StereoMode::leftRight);
    EXPECT_EQ(child<QLabel>(panel, u"status"_s)->text(), u"Camera reset"_s);
    // Apply has nothing to write to, as this panel is built without an editor store; the status
    // must say so plainly instead of claiming success.
    child<QPushButton>(panel, u"apply"_s)->click();
    panel.syncNow();
    EXPECT_EQ(child<QLabel>(panel, u"status"_s)->text(),
              u"360° settings kept in this panel; no clip was changed: clips do not take these settings."_s);
    render(&panel, u"video-360"_s);
}

// Follows the source picker through its segments 0, 1 and 2. The depth controls belong to segment
// 1 alone, and the two actions that cannot do their work must explain themselves in the status
// label.
TEST_F(MotionPanels, SpatialVideoFollowsItsSourceAndSaysWhatExportDid)
{
    ORYNSpatialVideoPanel panel;
    panel.syncNow();
    const auto readout = [&](const QString& row) { return child<QLabel>(panel, u"readout-"_s + row)->text(); };
    EXPECT_EQ(QStringList({readout(u"Depth Strength"_s), readout(u"Convergence"_s), readout(u"Parallax Limit"_s),
                           readout(u"IPD (mm)"_s)}),
              QStringList({u"0.70"_s, u"0.50"_s, u"0.05"_s, u"65"_s}));
    // The default source needs no depth estimate, so both the button and its note start hidden.
    EXPECT_FALSE(child<QPushButton>(panel, u"estimateDepth"_s)->isVisibleTo(&panel));
    EXPECT_FALSE(child<QLabel>(panel, u"depthNote"_s)->isVisibleTo(&panel));
    EXPECT_EQ(child<QComboBox>(panel, u"bitratePicker"_s)->currentText(), u"200 Mbps"_s);
    EXPECT_TRUE(child<QLabel>(panel, u"status"_s)->text().isEmpty());

    // The object name ends in the format's display name, the same text that the export status
    // repeats further down.
    child<QPushButton>(panel, u"format-Side by Side (SBS)"_s)->click();
    child<BoundSegmentedPicker>(panel, u"sourcePicker"_s)->segment(1)->click();
    panel.syncNow();
    EXPECT_EQ(panel.spatialStore().config().format, SpatialVideoFormat::side_by_side);
    EXPECT_TRUE(child<QPushButton>(panel, u"estimateDepth"_s)->isVisibleTo(&panel));
    EXPECT_TRUE(child<QLabel>(panel, u"depthNote"_s)->isVisibleTo(&panel));
    // The request ends in a message, not a running job, so the button has to stay enabled
    // afterwards. Only the start of the message is compared, which leaves its ending free to
    // change.
    child<QPushButton>(panel, u"estimateDepth"_s)->click();
    panel.syncNow();
    EXPECT_TRUE(
        child<QLabel>(panel, u"status"_s)->text().startsWith(u"AI depth estimation needs a depth-estimation model"_s));
    EXPECT_TRUE(child<QPushButton>(panel, u"estimateDepth"_s)->isEnabled());

    // The export is clicked with no sync after the source change. Its status must replace the
    // depth message, and the estimate button must hide again.
    child<BoundSegmentedPicker>(panel, u"sourcePicker"_s)->segment(2)->click();
    child<QPushButton>(panel, u"exportSpatial"_s)->click();
    panel.syncNow();
    EXPECT_EQ(child<QLabel>(panel, u"status"_s)->text(),
              u"Spatial conversion to Side by Side (SBS) is not in this build: settings kept, no clip was changed."_s);
    EXPECT_FALSE(child<QPushButton>(panel, u"estimateDepth"_s)->isVisibleTo(&panel));
    // Entry 3 is 400 Mbps. The config is read without a syncNow() in between, so the picker has to
    // write to its store while the index changes.
    child<QComboBox>(panel, u"bitratePicker"_s)->setCurrentIndex(3);
    EXPECT_EQ(panel.spatialStore().config().maxVideoBitrateMbps, 400);
    render(&panel, u"spatial-video"_s);
}

// Covers the whole path of a layout: the panel hands its cells and gap to a callback, the writer
// turns them into an effect on the first clip, and the test reads that effect back from the
// store's timeline.
TEST_F(MotionPanels, MosaicNamesTheProjectsMediaAndAppliesTheCellsAndGapToTheFirstClip)
{
    Project p = project({timeline(u"T1"_s, {clip(u"c1"_s, 0, 90), clip(u"c2"_s, 90, 60)})});
    // One asset for two clips: the first cell can show a name, the second falls back to the dash.
    MediaAsset asset;
    asset.name = u"Interview A"_s;
    p.mediaAssets = {asset};
    std::unique_ptr<EditorStore> store = makeStore(p);
    // The panel's callback captures these lists by reference, so they are declared before the
    // panel and outlive it.
    QStringList statuses;
    QStringList closed;
    QList<qsizetype> handed;
    ORYNMosaicLayoutPanel panel(store.get(), [&](const QList<LayoutCell>& cells, double gap) {
        handed.append(cells.size());
        MosaicLayoutEffectWriter::write(
            PanelApplyContext{*store, QString(), [&](const QString& m, WorkspaceActionTone) { statuses.append(m); },
                              [&](const QString& flag) { closed.append(flag); }},
            cells, gap);
    });
    panel.syncNow();
    QStringList names;
    // One "cellClip" label exists per cell, so the two names also confirm that the default layout
    // has two cells.
    for (QLabel* label : panel.findChildren<QLabel*>(u"cellClip"_s))
        names << label->text();
    EXPECT_EQ(names, QStringList({u"Clip 1: Interview A"_s, u"Clip 2: —"_s}));
    EXPECT_EQ(child<QLabel>(panel, u"previewTitle"_s)->text(), u"Preview — Side by Side"_s);
    EXPECT_TRUE(child<QPushButton>(panel, u"applyLayout"_s)->isEnabled());

    child<QToolButton>(panel, u"tile-Quad"_s)->click();
    auto* gap = child<QSpinBox>(panel, u"gapStepper"_s);
    // The stepper clamps rather than refuses: 25 becomes 20. The later checks use the 6 set after
    // it.
    gap->setValue(25);
    EXPECT_EQ(gap->value(), 20) << "the gap stepper stops at 20";
    gap->setValue(6);
    auto* border = child<QSpinBox>(panel, u"borderStepper"_s);
    // Unlike the gap, this width is for the preview only; the stored cells are checked for 1.0,
    // not 3. text() includes the suffix, hence "3px".
    border->setValue(3);
    panel.syncNow();
    EXPECT_EQ(border->text(), u"3px"_s);
    EXPECT_EQ(panel.layoutStore().cellGap(), 6);
    render(&panel, u"mosaic-layout"_s);

    child<QPushButton>(panel, u"applyLayout"_s)->click();
    // Comparing the whole list checks two things at once: the callback ran exactly once, and it
    // got the four cells of the Quad tile.
    ASSERT_EQ(handed, QList<qsizetype>({4}));
    // This has to be an ASSERT, since last() must not be called on an empty list.
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), u"Mosaic Layout"_s);
    EXPECT_EQ(statuses.last(), u"Mosaic layout applied (4 cells)."_s);
    EXPECT_EQ(closed, QStringList({u"showMosaicLayoutPanel"_s}));
    // Naming the copy keeps the timeline alive to the end of the test, as the effect below is
    // reached through it.
    const Timeline t = *store->currentTimeline();
    const Effect& effect = t.primaryStoryline.first().details().effects.first();
    EXPECT_EQ(effect.type, EffectTypeName::mosaicLayout);
    // The stepper's whole number 6 is stored as the floating-point value 6.0.
    EXPECT_EQ(effect.parameters.value(u"cellGap"_s), CodableValue(6.0));
    QList<LayoutCell> stored;
    // An effect parameter holds a single value, so the cells travel as JSON text. Parsing them
    // back proves that the text is readable as well as present; the size check then guards the
    // access to stored[3].
    ASSERT_TRUE(fromJson(Json::parse(effect.parameters.value(u"cellsJSON"_s).asString()->toStdString()), stored));
    ASSERT_EQ(stored.size(), 4);
    // The last Quad cell starts halfway across, so x is a fraction of the width and not a pixel
    // count.
    EXPECT_EQ(stored[3].x, 0.5);
    EXPECT_EQ(stored[3].borderWidth, 1.0) << "the preview's outline is not written into the cells";

    // With no layout selected there is nothing to hand over, so apply is disabled and the preview
    // block disappears.
    panel.layoutStore().setSelectedLayoutID(std::nullopt);
    panel.syncNow();
    EXPECT_FALSE(child<QPushButton>(panel, u"applyLayout"_s)->isEnabled());
    EXPECT_FALSE(child<QWidget>(panel, u"previewBlock"_s)->isVisibleTo(&panel));
}

// Checks that the list, the sliders, the canvas and the model agree on one selected keyframe, from
// an empty path to two keyframes and back to none.
TEST_F(MotionPanels, MotionPathHandlesListEditorAndAnApplyThatSaysWhatItDid)
{
    ORYNMotionPathPanel panel;
    // The canvas clicks below are in pixels, so the panel gets a fixed size and is shown first to
    // give the canvas a real layout.
    panel.resize(420, 480);
    panel.show();
    panel.syncNow();
    EXPECT_FALSE(child<QWidget>(panel, u"keyframeEditor"_s)->isVisibleTo(&panel));
    EXPECT_FALSE(child<QPushButton>(panel, u"deleteKeyframe"_s)->isEnabled());
    EXPECT_EQ(child<QLabel>(panel, u"status"_s)->text(), u"0 keyframes"_s);

    // Both keyframes start at the centre, and the newer one is selected: the slider change below
    // moves row 1, not row 0.
    child<QPushButton>(panel, u"addKeyframe"_s)->click();
    child<QPushButton>(panel, u"addKeyframe"_s)->click();
    panel.syncNow();
    QList<QLabel*> positions = panel.findChildren<QLabel*>(u"keyframePosition"_s);
    ASSERT_EQ(positions.size(), 2);
    EXPECT_EQ(positions[0]->text(), u"X: +0.00  Y: +0.00"_s);
    EXPECT_TRUE(child<QWidget>(panel, u"keyframeEditor"_s)->isVisibleTo(&panel));
    EXPECT_EQ(child<ORYNSliderRow>(panel, u"slider-Scale"_s)->displayString(), u"1.00×"_s);

    // Position X to its right end moves the handle to the canvas's right edge.
    auto* x = child<ORYNSliderRow>(panel, u"slider-Position X"_s)->slider();
    x->setValue(x->maximum());
    panel.syncNow();
    EXPECT_EQ(panel.findChildren<QLabel*>(u"keyframePosition"_s)[1]->text(), u"X: +1.00  Y: +0.00"_s);
    // A click on the centre picks the first keyframe (the second sits on the right edge).
    const QSizeF canvas = panel.canvas()->size();
    // Canvas pixels map to positions from the centre outwards: half the width is X 0.00 and the
    // full width is X +1.00, both at half height for Y 0.00.
    panel.clickCanvas(QPointF(canvas.width() / 2, canvas.height() / 2));
    EXPECT_EQ(panel.model().selected(), panel.model().keyframes()[0].id);
    panel.clickCanvas(QPointF(canvas.width(), canvas.height() / 2));
    EXPECT_EQ(panel.model().selected(), panel.model().keyframes()[1].id);
    // This corner is far from both handles. A miss must leave the previous selection alone, not
    // clear it.
    panel.clickCanvas(QPointF(3, 3));
    EXPECT_EQ(panel.model().selected(), panel.model().keyframes()[1].id) << "empty canvas selects nothing";

    // Easing applies to the selected keyframe, which is still the second, so its list row changes.
    child<QPushButton>(panel, u"easing-Ease In"_s)->click();
    panel.syncNow();
    EXPECT_EQ(panel.findChildren<QLabel*>(u"keyframeEasing"_s)[1]->text(), u"Ease In"_s);
    // The model is read straight after the click. The second click turns the path on again so that
    // it appears in the rendered picture.
    child<PanelSwitch>(panel, u"showPath"_s)->click();
    EXPECT_FALSE(panel.model().showPath());
    child<PanelSwitch>(panel, u"showPath"_s)->click();
    render(&panel, u"motion-path"_s);

    child<QPushButton>(panel, u"apply"_s)->click();
    panel.syncNow();
    EXPECT_EQ(
        child<QLabel>(panel, u"status"_s)->text(),
        u"Motion path (2 keyframes) kept in this panel; no clip was changed: clips do not take these settings."_s);
    // No sync separates the two clicks, so after the first deletion the button must still be
    // enabled for the second. The panel then ends as it began: no editor, and delete disabled.
    child<QPushButton>(panel, u"deleteKeyframe"_s)->click();
    child<QPushButton>(panel, u"deleteKeyframe"_s)->click();
    panel.syncNow();
    EXPECT_FALSE(child<QWidget>(panel, u"keyframeEditor"_s)->isVisibleTo(&panel));
    EXPECT_FALSE(child<QPushButton>(panel, u"deleteKeyframe"_s)->isEnabled());
}

} // namespace
} // namespace oryn
