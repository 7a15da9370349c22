/*
 * Drives the scaler panel through its buttons, sliders and text setters and checks the store
 * behind it, the labels and the sections shown. Input changes the configuration in the store,
 * syncNow() brings the widgets in line with it, and Apply hands the configuration to a callback.
 * One test connects that callback to a real editor store and follows it to the undo stack and the
 * clip's effect. The last test checks that the values live in the scaler store and survive the
 * panel.
 */
#include "Core/Store/StoreFixtures.h"

#include "Actions/Apply/PanelApplyContext.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Video/VideoScalerStore.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Video/Scaler/ORYNVideoScalerPanel.h"
#include "Views/Panels/Video/Scaler/VideoScalerEffectWriter.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace test;

// The lookups go by object name, so renaming a widget in the panel breaks these tests even if its
// behaviour stays the same.
class VideoScalerPanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        out = test::buildDir() + u"/ui-gallery"_s;
        QDir().mkpath(out);
    }

    // The panel has to be exposed and its queued layout requests delivered before the two images,
    // at scale 1 and 2, are saved.
    void render(QWidget* panel, const QString& name)
    {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + u"/%1-1x.png"_s.arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + u"/%1-2x.png"_s.arg(name), 2.0, Qt::black));
    }

    // A missing widget is recorded as a failure with its name, but null is still returned. A
    // caller that uses the result directly relies on the widget being there.
    template <class W>
    static W* child(QWidget& panel, const QString& name)
    {
        auto* found = panel.findChild<W*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // Works on a panel that was never shown, and answers false for a missing widget after child()
    // has reported it.
    static bool shown(QWidget& panel, const QString& name)
    {
        QWidget* w = child<QWidget>(panel, name);
        return w && w->isVisibleTo(&panel);
    }

    // Walks the presets in the store's order and reads the "active" property of each chip. The
    // result is a list, so it also reveals two chips lit at once.
    static QStringList activeChips(ORYNVideoScalerPanel& panel)
    {
        QStringList names;
        for (const ScalerTargetPreset& preset : panel.scalerStore().presets())
            if (child<QPushButton>(panel, u"preset-"_s + preset.name)->property("active").toBool())
                names << preset.name;
        return names;
    }

    QString out;
};

TEST_F(VideoScalerPanel, ModesShowTheirSectionsAndChipsFollowTheSize)
{
    ORYNVideoScalerPanel panel(new VideoScalerStore, {});
    panel.syncNow();
    EXPECT_EQ(child<QLabel>(panel, u"aspectRatioLabel"_s)->text(), u"16:9"_s);
    EXPECT_EQ(activeChips(panel), QStringList{u"1080p 16:9"_s});
    EXPECT_EQ(child<QLabel>(panel, u"value-posX"_s)->text(), u"0px"_s);
    EXPECT_EQ(child<QLabel>(panel, u"value-rotation"_s)->text(), u"0.0°"_s);
    EXPECT_TRUE(child<BoundSegmentedPicker>(panel, u"paddingStyle"_s)->segment(0)->isChecked());
    render(&panel, u"video-scaler-fit"_s);

    // One row per mode: which of the scale row, padding section, crop section and run button must
    // be visible.
    struct Case {
        SpatialConformMode mode;
        bool scale, padding, crop, run;
    } const cases[] = {
        {SpatialConformMode::fit, false, true, false, false},
        {SpatialConformMode::fill, false, false, true, false},
        {SpatialConformMode::none, false, false, false, false},
        {SpatialConformMode::custom, true, false, true, false},
        {SpatialConformMode::aiSmart, false, false, false, true},
    };
    for (const Case& c : cases) {
        // The mode's raw value is also the tail of its button's object name, as in "mode-Custom
        // Scale".
        const QString raw = QString::fromUtf8(rawValueView(c.mode).data());
        SCOPED_TRACE(raw.toStdString());
        child<QPushButton>(panel, u"mode-"_s + raw)->click();
        panel.syncNow();
        EXPECT_EQ(panel.scalerStore().config().conformMode, c.mode);
        EXPECT_EQ(shown(panel, u"row-scale"_s), c.scale);
        EXPECT_EQ(shown(panel, u"paddingSection"_s), c.padding);
        EXPECT_EQ(shown(panel, u"cropSection"_s), c.crop);
        EXPECT_EQ(shown(panel, u"runReframe"_s), c.run);
        // The same for each mode: no progress without a run, and the position row stays.
        EXPECT_FALSE(shown(panel, u"reframeProgress"_s));
        EXPECT_TRUE(shown(panel, u"row-posX"_s));
    }

    // One click sets both sides. The label shows them reduced by their common divisor 80: 720 / 80
    // = 9 and 1280 / 80 = 16.
    child<QPushButton>(panel, u"preset-720×1280 9:16 (Story)"_s)->click();
    panel.syncNow();
    EXPECT_EQ(panel.scalerStore().config().targetWidth, 720);
    EXPECT_EQ(panel.scalerStore().config().targetHeight, 1280);
    EXPECT_EQ(child<QLabel>(panel, u"aspectRatioLabel"_s)->text(), u"9:16"_s);
    EXPECT_EQ(activeChips(panel), QStringList{u"720×1280 9:16 (Story)"_s});

    // Typed sizes: whole numbers only; a preset's size typed by hand lights its chip.
    struct Typed {
        QString width;
        qint64 expected;
        QStringList chips;
    } const typed[] = {
        {u"721"_s, 721, {}},
        {u"abc"_s, 721, {}},
        {u"7.5"_s, 721, {}},
        {u"1080"_s, 1080, {}},
    };
    for (const Typed& t : typed) {
        panel.setWidthText(t.width);
        panel.syncNow();
        EXPECT_EQ(panel.scalerStore().config().targetWidth, t.expected) << t.width.toStdString();
        EXPECT_EQ(activeChips(panel), t.chips) << t.width.toStdString();
    }
    // With the width of 1080 typed before, this completes the square preset.
    panel.setHeightText(u"1080"_s);
    panel.syncNow();
    EXPECT_EQ(activeChips(panel), QStringList{u"1080×1080 1:1 (Insta)"_s});
    EXPECT_EQ(child<QLabel>(panel, u"aspectRatioLabel"_s)->text(), u"1:1"_s);
    EXPECT_TRUE(panel.scalerStore().config().maintainAspect) << "the lock is stored only";

    // Crops show as percentages and stop at 50 %.
    child<QPushButton>(panel, u"mode-Custom Scale"_s)->click();
    auto* left = child<BoundSlider>(panel, u"slider-cropLeft"_s);
    // positionOf() turns the value into a slider position. Positions are whole numbers, so the
    // value read back may differ slightly, hence the tolerance.
    left->setValue(left->positionOf(0.25));
    panel.syncNow();
    EXPECT_NEAR(panel.scalerStore().config().cropLeft, 0.25, 1e-3);
    EXPECT_EQ(child<QLabel>(panel, u"value-cropLeft"_s)->text(), u"25%"_s);
    // The end of the slider's range must mean exactly half the width, not the full one.
    left->setValue(left->maximum());
    EXPECT_DOUBLE_EQ(panel.scalerStore().config().cropLeft, 0.5);
    EXPECT_EQ(child<QLabel>(panel, u"value-scale"_s)->text(), u"100%"_s);
    render(&panel, u"video-scaler-custom"_s);
}

TEST_F(VideoScalerPanel, ApplyHandsTheWholeConfigurationAndResetReportsNothing)
{
    std::unique_ptr<EditorStore> store = makeStore(project({timeline(u"T1"_s, {clip(u"c1"_s, 0, 90)})}));
    store->setSelectedClipIDs({u"c1"_s});
    QStringList closed;
    QStringList statuses;
    // Builds a new context on each call; its callbacks add to the two lists, which therefore have
    // to outlive the panel.
    auto context = [&] {
        return PanelApplyContext{*store, u"c1"_s, [&](const QString& m, WorkspaceActionTone) { statuses.append(m); },
                                 [&](const QString& flag) { closed.append(flag); }};
    };
    QList<ScalerConfig> applied;
    // Records the configuration first and then writes it to the clip, so both the handover and its
    // effect on the store can be checked.
    ORYNVideoScalerPanel panel(new VideoScalerStore, [&](const ScalerConfig& config) {
        applied.append(config);
        VideoScalerEffectWriter::write(context(), config);
    });

    ScalerConfig set;
    set.conformMode = SpatialConformMode::fill;
    set.cropTop = 0.2;
    set.posX = -40;
    set.paddingStyle = PaddingStyle::mirror;
    set.scale = 2;
    set.targetWidth = 1080;
    set.targetHeight = 1920;
    panel.scalerStore().setConfig(set);
    // The mode that shows neither crops nor padding still passes every field.
    child<QPushButton>(panel, u"mode-None (Original)"_s)->click();
    child<QPushButton>(panel, u"reset"_s)->click();
    EXPECT_TRUE(applied.isEmpty()) << "Reset reports nothing";
    EXPECT_EQ(panel.scalerStore().config(), ScalerConfig{});
    // Reset has cleared the configuration, so it is set up again before Apply.
    panel.scalerStore().setConfig(set);
    child<QPushButton>(panel, u"mode-None (Original)"_s)->click();
    child<QPushButton>(panel, u"applyScaling"_s)->click();

    ASSERT_EQ(applied.size(), 1);
    // Only the mode differs from what was set: crops, padding style and scale are passed on
    // although the chosen mode does not show them.
    ScalerConfig expected = set;
    expected.conformMode = SpatialConformMode::none;
    EXPECT_EQ(applied.first(), expected);
    // Writing the whole configuration is one undo step. A status message and the request to close
    // the panel go with it.
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), u"Video Scaler"_s);
    EXPECT_EQ(statuses.last(), u"Spatial conform applied (None (Original))."_s);
    EXPECT_EQ(closed, QStringList{u"showVideoScalerPanel"_s});
    // The clip is copied into a local so that the reference to its effects on the next line stays
    // valid to the end of the test.
    const Clip written = *store->selectedClip();
    const QList<Effect>& effects = written.details().effects;
    const auto effect = std::find_if(effects.begin(), effects.end(),
                                     [](const Effect& e) { return e.type == EffectTypeName::spatialConform; });
    // Asserted because the iterator is dereferenced next.
    ASSERT_NE(effect, effects.end());
    EXPECT_TRUE(effect->parameters.contains(u"config"_s));
}

TEST_F(VideoScalerPanel, TheRunButtonRestsWhenARunEndsAndTheStoreOutlivesThePanel)
{
    // The session becomes the store's parent before the panel receives it, so closing the panel
    // must leave the store alive. The session is declared before the second panel and thus
    // destroyed after it, taking the store along.
    auto* store = new VideoScalerStore;
    QObject session;
    store->setParent(&session);
    {
        ORYNVideoScalerPanel panel(store, {});
        child<QPushButton>(panel, u"mode-AI Subject Reframe"_s)->click();
        child<QPushButton>(panel, u"runReframe"_s)->click(); // no context: ends at once
        // The run is already over here; the sync must leave the button enabled and the progress
        // hidden.
        panel.syncNow();
        EXPECT_TRUE(child<QPushButton>(panel, u"runReframe"_s)->isEnabled());
        EXPECT_FALSE(shown(panel, u"reframeProgress"_s));
        render(&panel, u"video-scaler-ai"_s);
    }
    // Reopening shows the last values: the store is the session's.
    EXPECT_EQ(store->config().conformMode, SpatialConformMode::aiSmart);
    // A new panel on the same store must open in the AI mode without a click, which the visible
    // run button shows.
    ORYNVideoScalerPanel again(store, {});
    again.syncNow();
    EXPECT_TRUE(shown(again, u"runReframe"_s));
}

} // namespace
} // namespace oryn
