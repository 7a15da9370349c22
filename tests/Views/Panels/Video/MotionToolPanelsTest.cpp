// The keyframe animator and the timelapse panel: what they show, what they hand
// to the editor and the steps the editor records.
#include "Core/Models/Effects/EffectTypeName.h"
#include "Views/Panels/Video/MotionPanelsFixture.h"

#include "Actions/Apply/PanelApplyContext.h"
#include "Core/Engine/Picture/ClipMotion.h"
#include "Core/Models/Animation/MotionPathNode.h"
#include "Core/Models/Video/TimelapseSettings.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Motion/CustomMotionStore.h"
#include "Core/Store/Motion/KeyframeAnimatorStore.h"
#include "Core/Store/Motion/TimelapseStore.h"
#include "Views/Components/BoundControls.h"
#include "Views/Panels/Video/CustomMotion/CustomMotionEffectWriter.h"
#include "Views/Panels/Video/CustomMotion/ORYNCustomMotionPanel.h"
#include "Views/Panels/Video/KeyframeAnimator/KeyframeAnimatorEffectWriter.h"
#include "Views/Panels/Video/KeyframeAnimator/ORYNKeyframeAnimator.h"
#include "Views/Panels/Video/Timelapse/ORYNTimelapsePanel.h"
#include "Views/Panels/Video/Timelapse/TimelapseEffectWriter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace test;

// The colour a chip's look gives its text, whatever the look's spelling.
QColor chipText(QPushButton* chip)
{
    chip->ensurePolished();
    return chip->palette().color(QPalette::ButtonText);
}

QStringList texts(QWidget& panel, const QString& name)
{
    QStringList out;
    for (QLabel* label : panel.findChildren<QLabel*>(name))
        if (label->isVisibleTo(&panel) || !panel.isVisible())
            out << label->text();
    return out;
}

struct Recorder {
    std::unique_ptr<EditorStore>& store;
    QStringList statuses;
    QStringList closed;
    PanelApplyContext context()
    {
        return PanelApplyContext{*store,
                                 store->selectedClipIDs().isEmpty() ? QString() : *store->selectedClipIDs().begin(),
                                 [this](const QString& m, WorkspaceActionTone) { statuses.append(m); },
                                 [this](const QString& flag) { closed.append(flag); }};
    }
};

TEST_F(MotionPanels, KeyframeAnimatorOpensOnTheClipAndAppliesItsCurvesAsOneStep)
{
    std::unique_ptr<EditorStore> store =
        makeStore(project({timeline(u"T1"_s, {clip(u"c1"_s, 0, 90), clip(u"c2"_s, 90, 60)})}));
    store->setSelectedClipIDs({u"c1"_s});
    Recorder recorder{store};
    auto* anim = new KeyframeAnimatorStore;
    anim->openOn(*store);
    ORYNKeyframeAnimator panel(store.get(), anim, [&](const QList<AnimCurve>& curves) {
        KeyframeAnimatorEffectWriter::write(recorder.context(), curves);
    });
    panel.syncNow();

    // A fresh animator: scale selected without a curve, opacity's curve made.
    EXPECT_EQ(chipText(child<QPushButton>(panel, u"paramChip-Scale"_s)), QColor(Qt::black));
    EXPECT_TRUE(panel.findChildren<QWidget*>(u"keyframeRow"_s).isEmpty());
    EXPECT_EQ(child<QLabel>(panel, u"activeValue"_s)->text(), u"100.0%"_s);
    EXPECT_EQ(child<QLabel>(panel, u"playheadReadout"_s)->text(), u"t = 0%"_s);
    EXPECT_TRUE(child<QPushButton>(panel, u"applyAnimation"_s)->isEnabled());

    // Rotation: its chip makes the curve; a keyframe at the playhead; values in degrees.
    child<QPushButton>(panel, u"paramChip-Rotation"_s)->click();
    panel.syncNow();
    EXPECT_EQ(texts(panel, u"keyframeTime"_s), QStringList({u"0%"_s, u"100%"_s}));
    EXPECT_EQ(texts(panel, u"keyframeValue"_s), QStringList({u"0.0°"_s, u"0.0°"_s}));
    anim->setCurrentTime(0.5);
    child<QPushButton>(panel, u"addKeyframe"_s)->click();
    panel.syncNow();
    EXPECT_EQ(texts(panel, u"keyframeTime"_s), QStringList({u"0%"_s, u"50%"_s, u"100%"_s}));
    EXPECT_EQ(child<QLabel>(panel, u"playheadReadout"_s)->text(), u"t = 50%"_s);

    // A drag past the ends of the curve area holds the playhead at 0 and 1.
    panel.scrubTo(-50);
    EXPECT_EQ(anim->currentTime(), 0.0);
    panel.scrubTo(1e6);
    EXPECT_EQ(anim->currentTime(), 1.0);

    // Interpolation of the middle row, then Apply.
    QList<QComboBox*> pickers = panel.findChildren<QComboBox*>(u"interpolationPicker"_s);
    ASSERT_EQ(pickers.size(), 3);
    pickers[1]->activated(4);
    panel.syncNow();
    const auto curve = anim->selectedCurve(); // kept alive for the loop
    ASSERT_TRUE(curve);
    const QString middle = curve->sortedKeyframes()[1].id;
    for (const AnimKeyframe& k : curve->keyframes)
        EXPECT_EQ(k.interpolation, k.id == middle ? InterpolationType::hold : InterpolationType::ease);
    child<QPushButton>(panel, u"applyAnimation"_s)->click();

    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), u"Keyframe Animation"_s);
    EXPECT_EQ(recorder.statuses.last(), u"Animation keyframes applied (2 params)."_s);
    EXPECT_EQ(recorder.closed, QStringList({u"showKeyframeEditor"_s}));
    const QList<AnimCurve> stored = KeyframeAnimatorStore::storedCurves(*store->selectedClip());
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].param, AnimatableParam::opacity);
    EXPECT_EQ(stored[1].param, AnimatableParam::rotation);
    EXPECT_EQ(stored[1].keyframes, anim->curves()[1].keyframes) << "ids, times, values and easing";

    // Selecting the other clip shows that clip's curves, so Apply can never write
    // the first clip's onto it.
    store->setSelectedClipIDs({u"c2"_s});
    panel.syncNow();
    ASSERT_EQ(anim->curves().size(), 1);
    EXPECT_EQ(anim->curves()[0].param, AnimatableParam::opacity);
    EXPECT_TRUE(panel.findChildren<QWidget*>(u"keyframeRow"_s).isEmpty()) << "rotation has no curve on this clip";
    store->setSelectedClipIDs({u"c1"_s});
    panel.syncNow();
    EXPECT_EQ(anim->curves().size(), 2) << "back on the first clip its applied curves return";

    anim->setSelectedParam(AnimatableParam::rotation);
    anim->setCurrentTime(0.25);
    anim->setSelectedKeyframeID(middle);
    panel.resize(400, 360);
    render(&panel, u"keyframe-animator"_s);
}

TEST_F(MotionPanels, KeyframeAnimatorDeleteKeepsTwoKeyframes)
{
    ORYNKeyframeAnimator panel(nullptr, new KeyframeAnimatorStore, {});
    child<QPushButton>(panel, u"paramChip-Position X"_s)->click();
    panel.syncNow();
    ASSERT_EQ(panel.findChildren<QPushButton*>(u"deleteKeyframe"_s).size(), 2);
    panel.findChildren<QPushButton*>(u"deleteKeyframe"_s).first()->click();
    panel.syncNow();
    EXPECT_EQ(texts(panel, u"keyframeTime"_s).size(), 2) << "two keyframes stay";
    EXPECT_EQ(texts(panel, u"keyframeValue"_s), QStringList({u"0.0px"_s, u"0.0px"_s}));
    EXPECT_TRUE(child<QPushButton>(panel, u"applyAnimation"_s)->isEnabled());
}

TEST_F(MotionPanels, TimelapseShowsItsReadoutsAndAppliesOneStepWithTheClipsSpeed)
{
    Clip source = clip(u"c1"_s, 0, 900);
    source.name = u"Harbour dusk"_s;
    std::unique_ptr<EditorStore> store = makeStore(project({timeline(u"T1"_s, {source})}));
    store->setSelectedClipIDs({u"c1"_s});
    Recorder recorder{store};
    ORYNTimelapsePanel panel(store.get(),
                             [&](const TimelapseSettings& s) { TimelapseEffectWriter::write(recorder.context(), s); });
    panel.syncNow();
    EXPECT_EQ(child<QLabel>(panel, u"clipName"_s)->text(), u"Harbour dusk"_s);
    EXPECT_EQ(child<QLabel>(panel, u"tile-Source"_s)->text(), u"30s"_s) << "the clip's own 30 s";
    EXPECT_EQ(child<QLabel>(panel, u"tile-Speed"_s)->text(), u"10x"_s);
    EXPECT_EQ(child<QLabel>(panel, u"tile-Output"_s)->text(), u"3.0s"_s);
    EXPECT_EQ(child<QLabel>(panel, u"tile-FPS"_s)->text(), u"24"_s);
    EXPECT_FALSE(child<QWidget>(panel, u"amountRow"_s)->isVisibleTo(&panel));
    EXPECT_TRUE(child<QWidget>(panel, u"strengthRow"_s)->isVisibleTo(&panel));
    EXPECT_FALSE(child<QPushButton>(panel, u"previewTimelapse"_s)->isEnabled());

    child<QPushButton>(panel, u"speedChip-600×"_s)->click();
    child<QComboBox>(panel, u"modePicker"_s)->setCurrentIndex(2);
    child<BoundToggle>(panel, u"motionBlurToggle"_s)->click();
    child<BoundStepper>(panel, u"rampIn"_s)->setValue(1.5);
    panel.syncNow();
    EXPECT_EQ(child<QLabel>(panel, u"speedLabel"_s)->text(), u"600x (1min→0.1s)"_s);
    EXPECT_EQ(child<QLabel>(panel, u"rampInCaption"_s)->text(), u"2s"_s);
    EXPECT_TRUE(child<QWidget>(panel, u"amountRow"_s)->isVisibleTo(&panel));
    render(&panel, u"timelapse"_s);

    child<QPushButton>(panel, u"applyTimelapse"_s)->click();
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), u"Timelapse"_s);
    EXPECT_EQ(recorder.statuses.last(), u"Timelapse applied."_s);
    EXPECT_EQ(recorder.closed, QStringList({u"showTimelapsePanel"_s}));
    const Clip written = *store->selectedClip();
    EXPECT_NEAR(written.details().speed.value_or(0), 600, 1e-9) << "the speed is the clip's in the same step";
    EXPECT_TRUE(written.details().reversed.value_or(false)) << "reverse timelapse runs backwards";
    ASSERT_EQ(written.details().effects.size(), 1);
    const Effect& effect = written.details().effects[0];
    EXPECT_EQ(effect.type, EffectTypeName::timelapse);
    EXPECT_EQ(effect.parameters.value(u"mode"_s), CodableValue(u"Reverse Timelapse"_s));
    EXPECT_EQ(effect.parameters.size(), 11);
    store->undo();
    EXPECT_TRUE(store->selectedClip()->details().effects.isEmpty());
}

TEST_F(MotionPanels, CustomMotionStartsLinearDrawsNodesAndAppliesAPathTheClipFollows)
{
    std::unique_ptr<EditorStore> store = makeStore(project({timeline(u"T1"_s, {clip(u"c1"_s, 0, 91)})}));
    store->setSelectedClipIDs({u"c1"_s});
    Recorder recorder{store};
    QList<QList<MotionPathNode>> applied;
    ORYNCustomMotionPanel panel([&](const QList<MotionPathNode>& nodes, const CustomMotionOptions& options) {
        applied.append(nodes);
        CustomMotionEffectWriter::write(recorder.context(), nodes, options);
    });
    panel.resize(480, 540);
    panel.syncNow();
    EXPECT_EQ(texts(panel, u"nodeTime"_s), QStringList({u"0%"_s, u"100%"_s}));
    EXPECT_EQ(texts(panel, u"nodePosition"_s), QStringList({u"X:5 Y:50"_s, u"X:95 Y:50"_s}));
    EXPECT_EQ(chipText(child<QPushButton>(panel, u"preset-Linear L→R"_s)), QColor(Qt::black));

    // Bounce: its second and fourth nodes are not eased.
    child<QPushButton>(panel, u"preset-Bounce"_s)->click();
    panel.syncNow();
    EXPECT_EQ(texts(panel, u"nodeTime"_s), QStringList({u"0%"_s, u"33%"_s, u"66%"_s, u"100%"_s}));
    QList<QCheckBox*> easeIn = panel.findChildren<QCheckBox*>(u"easeIn"_s);
    ASSERT_EQ(easeIn.size(), 4);
    EXPECT_EQ(
        QList<bool>({easeIn[0]->isChecked(), easeIn[1]->isChecked(), easeIn[2]->isChecked(), easeIn[3]->isChecked()}),
        QList<bool>({true, false, true, false}));

    // Clear, then draw: one node leaves Apply off, the second turns it on.
    child<QPushButton>(panel, u"clearPath"_s)->click();
    panel.syncNow();
    EXPECT_FALSE(child<QPushButton>(panel, u"applyMotionPath"_s)->isEnabled());
    const QSizeF canvas = panel.canvas()->size();
    panel.endCanvasDrag(QPointF(canvas.width() / 2, canvas.height() / 2));
    EXPECT_TRUE(panel.motionStore().nodes().isEmpty()) << "outside draw mode a drag adds nothing";
    child<QCheckBox>(panel, u"drawMode"_s)->click();
    panel.endCanvasDrag(QPointF(canvas.width() / 2, canvas.height() / 2));
    panel.syncNow();
    EXPECT_EQ(texts(panel, u"nodePosition"_s), QStringList({u"X:50 Y:50"_s}));
    EXPECT_FALSE(child<QPushButton>(panel, u"applyMotionPath"_s)->isEnabled());

    // The linear path with loops, back and forth, applied as one step.
    child<QPushButton>(panel, u"preset-Linear L→R"_s)->click();
    child<QCheckBox>(panel, u"loopToggle"_s)->click();
    panel.syncNow();
    EXPECT_TRUE(child<QWidget>(panel, u"loopCountRow"_s)->isVisibleTo(&panel));
    child<QSpinBox>(panel, u"loopCount"_s)->setValue(2);
    child<QCheckBox>(panel, u"reverseToggle"_s)->click();
    panel.syncNow();
    render(&panel, u"custom-motion"_s);
    child<QPushButton>(panel, u"applyMotionPath"_s)->click();

    ASSERT_EQ(applied.size(), 1);
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), u"Custom Motion (2 nodes)"_s);
    EXPECT_EQ(recorder.statuses.last(), u"Custom motion applied."_s);
    EXPECT_EQ(recorder.closed, QStringList({u"showCustomMotionPanel"_s}));
    const Clip moved = *store->selectedClip();
    const Effect& effect = moved.details().effects.first();
    EXPECT_EQ(effect.parameters.value(u"reverseOnLoop"_s), CodableValue(true));
    EXPECT_EQ(effect.parameters.value(u"loopCount"_s).kind() == CodableValue::Kind::string, false);
    // Two passes, the second backwards: left at the start and at the end, right
    // half way.
    const QSizeF frame(1920, 1080);
    const double start = ClipMotion::transformAt(moved, 0, frame).positionX;
    const double middle = ClipMotion::transformAt(moved, 45, frame).positionX;
    const double end = ClipMotion::transformAt(moved, 90, frame).positionX;
    EXPECT_LT(start, -800);
    EXPECT_GT(middle, 800);
    EXPECT_NEAR(end, start, 1.0);
}

} // namespace
} // namespace oryn
