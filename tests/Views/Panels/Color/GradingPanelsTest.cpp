// The colour grading panels on the editor's store: they open on the selected
// clip's values, stay open, and every gesture is one named undo step.
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/StoreFixtures.h"

#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/Handlers/EffectStackHandlers.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Timeline/DedicatedEffect.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Store/ColorGradePresetStore.h"
#include "Core/Store/EditGestureHold.h"
#include "Core/Store/EditorStore.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/SliderRow.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Color/ColorBoard/ORYNColorBoardPanel.h"
#include "Views/Panels/Color/ColorFinale/ColorFinaleApply.h"
#include "Views/Panels/Color/ColorFinale/ORYNColorFinalePanel.h"
#include "Views/Panels/Color/ColorWheels/ORYNColorWheelPanel.h"
#include "Views/Panels/Color/GradePresetLibrary/ORYNColorGradePresetPanel.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace test;

// Fixture and tests that drive the grading panels against a real EditorStore holding two clips, c1
// selected. A panel hands its change to a callback, the callback writes it through an effect
// writer row with context(), and the store's timelineChanged signal brings the clip's stored
// values back into the panel. Undo reaches an open panel by the same way back, so the tests
// compare panel state with clip state after both edits and undos. Status messages and close
// requests are collected in lists, which lets a test show that a panel did not ask to close. The
// render tests write pictures and compare no pixels.
class GradingPanels : public StoreTest {
protected:
    // The base SetUp() runs first, since the store is built from what the base fixture provides.
    // Selecting c1 is a precondition for the rest: the panel builders and the checks dereference
    // selectedClip() without testing it.
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        out = test::buildDir() + u"/ui-gallery"_s;
        QDir().mkpath(out);
        store = makeStore(project({timeline(u"T1"_s, {clip(u"c1"_s, 0, 90), clip(u"c2"_s, 90, 60)})}));
        store->setSelectedClipIDs({u"c1"_s});
    }

    // Built anew for each write and always aimed at c1, whatever is selected at that moment. The
    // lambdas capture the fixture, so statuses and closed keep growing through a whole test, and
    // checks read the last entry or an empty list.
    PanelApplyContext context()
    {
        return PanelApplyContext{*store, u"c1"_s, [this](const QString& m, WorkspaceActionTone) { statuses.append(m); },
                                 [this](const QString& flag) { closed.append(flag); }};
    }

    // Waits for the window to be exposed and then delivers pending layout requests, so the picture
    // shows the final geometry. The ASSERT leaves this helper alone; the calling test goes on
    // after it. One name gives two files, at scale 1 and scale 2.
    void render(QWidget* panel, const QString& name)
    {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + u"/%1-1x.png"_s.arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + u"/%1-2x.png"_s.arg(name), 2.0, Qt::black));
    }

    // The board panel as the host builds it, writing through the "colorBoard" row.
    std::unique_ptr<ORYNColorBoardPanel> boardPanel()
    {
        const Clip c = *store->selectedClip();
        // The panel starts from what the clip stores. A clip without a stored mode opens on the
        // colour mode.
        auto panel = std::make_unique<ORYNColorBoardPanel>(
            ColorBoardStore::storedPucks(c), ColorBoardStore::storedMode(c).value_or(ColorBoardMode::color),
            [this](const ColorBoardStore& board, bool continuous) {
                // A local copy of the row: coalesces is set for this one write and the registered
                // row stays as it was. A continuous change may merge into the running undo step,
                // which is how a drag with many moves ends as one entry.
                EffectWriterRow writer = *EffectWriterRows::find(u"colorBoard"_s);
                writer.coalesces = continuous;
                EffectWriterRows::apply(context(), writer, board.argument());
            });
        // The panel is the connection's context object, so Qt drops the connection when the panel
        // is destroyed and the raw pointer p is not used after that. This matters because the
        // store outlives the panels a test builds.
        QObject::connect(store.get(), &EditorStore::timelineChanged, panel.get(), [this, p = panel.get()] {
            p->showPucks(ColorBoardStore::storedPucks(*store->selectedClip()));
        });
        return panel;
    }

    // Works as boardPanel() does, with regions in place of pucks, the "colorWheels" row as the
    // writer, and no mode to restore.
    std::unique_ptr<ORYNColorWheelPanel> wheelPanel()
    {
        auto panel =
            std::make_unique<ORYNColorWheelPanel>(ColorWheelStore::storedRegions(*store->selectedClip()),
                                                  [this](const ColorWheelStore& wheels, bool continuous) {
                                                      EffectWriterRow writer =
                                                          *EffectWriterRows::find(u"colorWheels"_s);
                                                      writer.coalesces = continuous;
                                                      EffectWriterRows::apply(context(), writer, wheels.argument());
                                                  });
        QObject::connect(store.get(), &EditorStore::timelineChanged, panel.get(), [this, p = panel.get()] {
            p->showRegions(ColorWheelStore::storedRegions(*store->selectedClip()));
        });
        return panel;
    }

    // Plays one gesture: press, a move for each point, release at the last point again. The path
    // must hold at least one point, since last() on an empty list is not allowed.
    static void drag(ORYNColorBoardPanel& panel, QPointF from, QList<QPointF> path)
    {
        panel.pressBoard(from);
        for (const QPointF& p : path)
            panel.moveBoard(p);
        panel.releaseBoard(path.last());
    }

    std::unique_ptr<EditorStore> store;
    QStringList statuses;
    QStringList closed;
    QString out;
};

TEST_F(GradingPanels, ABoardDragIsOneUndoStepAndThePanelStaysOpen)
{
    auto panel = boardPanel();
    panel->resize(400, 360);
    // A fixed board size makes the pointer positions computable: (200, 80) is the exact centre of
    // 400 by 160, where the neutral pucks lie on top of each other.
    panel->board()->resize(400, 160);
    // The press at the centre takes the top puck: Highlights.
    drag(*panel, {200, 80}, {{180, 60}, {120, 40}, {0, 0}, {-20, -30}});
    EXPECT_EQ(panel->boardStore().selectedPuckTonal(), ColorBoardTonal::highlights);
    // Four moves and a release went through the callback path, the last to (-20, -30), outside the
    // board. The puck is held at the edge there, so both its coordinates end at 0.
    ASSERT_EQ(store->undoStack().size(), 1) << "the drag is one step";
    EXPECT_EQ(store->undoStack().last()->name(), u"Color Board"_s);
    EXPECT_TRUE(closed.isEmpty()) << "the panel stays open";
    // The readout is a widget text, so the panel is synced first; the puck state in boardStore()
    // is read directly.
    panel->syncNow();
    EXPECT_EQ(panel->readoutText(), u"Highlights · H:0° S:-100%"_s);

    // Another mode's drag keeps the first mode's pucks on the clip.
    panel->modeButton(ColorBoardMode::exposure)->click();
    // Master is chosen by its button, yet the press at the centre again takes the top puck. The
    // stored change below is therefore found on Highlights.
    panel->tonalButton(ColorBoardTonal::master)->click();
    drag(*panel, {200, 80}, {{200, 100}, {200, 120}});
    ASSERT_EQ(store->undoStack().size(), 2);
    const auto stored = ColorBoardStore::storedPucks(*store->selectedClip());
    EXPECT_EQ(stored.value(ColorBoardMode::color).value(ColorBoardTonal::highlights).x, 0);
    // The drag ends at y = 120 on a board 160 high: 120 / 160 = 0.75, measured from the top, with
    // 0.5 as the neutral centre.
    EXPECT_DOUBLE_EQ(stored.value(ColorBoardMode::exposure).value(ColorBoardTonal::highlights).y, 0.75);
    EXPECT_EQ(stored, panel->boardStore().pucks());

    // Undo takes back the second drag and the panel follows the clip.
    store->undo();
    // Only the exposure drag is undone: that mode is neutral again while the colour mode keeps its
    // Highlights puck at y = 0. Both values arrive through showPucks().
    EXPECT_EQ(panel->boardStore().pucks().value(ColorBoardMode::exposure),
              neutralColorBoardPucks(ColorBoardMode::exposure));
    EXPECT_EQ(panel->boardStore().pucks().value(ColorBoardMode::color).value(ColorBoardTonal::highlights).y, 0);

    // A reopened panel shows every mode where it was left.
    auto reopened = boardPanel();
    EXPECT_EQ(reopened->boardStore().pucks(), panel->boardStore().pucks());
}

TEST_F(GradingPanels, ABoardTapOnlySelectsAndResetAllIsOneStep)
{
    auto panel = boardPanel();
    panel->resize(400, 360);
    panel->board()->resize(400, 160);
    // The move is 5 across and 4 down, about 6.4 points in all, and so stays under the threshold
    // of 10. The press has still changed the selected puck.
    drag(*panel, {200, 80}, {{205, 84}});
    EXPECT_EQ(panel->boardStore().selectedPuckTonal(), ColorBoardTonal::highlights);
    EXPECT_TRUE(store->undoStack().isEmpty()) << "a press that moves less than 10 points hands nothing over";

    drag(*panel, {200, 80}, {{300, 20}});
    // Changing the mode is a view change and adds no undo step: two drags with a mode change
    // between them give a stack of two.
    panel->modeButton(ColorBoardMode::saturation)->click();
    drag(*panel, {200, 80}, {{300, 150}});
    ASSERT_EQ(store->undoStack().size(), 2);
    panel->resetAllButton()->click();
    ASSERT_EQ(store->undoStack().size(), 3) << "Reset All is one step";
    // Checked on the clip and over all modes, because the reset must also clear the colour mode's
    // drag, although saturation is the mode on show.
    for (ColorBoardMode mode : kAllColorBoardModes)
        EXPECT_EQ(ColorBoardStore::storedPucks(*store->selectedClip()).value(mode), neutralColorBoardPucks(mode));
    EXPECT_EQ(panel->boardStore().selectedPuckTonal(), ColorBoardTonal::highlights) << "the selection stays";
}

TEST_F(GradingPanels, BoardRenders)
{
    auto panel = boardPanel();
    // The board is not given a fixed size here, so these points stand for no exact puck values.
    // The drag is there for the pictures.
    drag(*panel, {200, 80}, {{100, 40}, {60, 30}});
    for (ColorBoardMode mode : kAllColorBoardModes) {
        panel->modeButton(mode)->click();
        panel->syncNow();
        render(panel.get(), u"color-board-"_s + colorBoardModeName(mode).toLower());
    }
}

TEST_F(GradingPanels, AWheelDragOrASliderDragIsOneStepAndResetAllIsOne)
{
    auto panel = wheelPanel();
    // Right of the centre is hue 0, below it 90; outside the wheel the saturation stays 1.
    panel->pressWheel(0, {45, 45});
    // The wheel's centre is (45, 45). The first two points lie to its right at hue 0, and the last
    // is 155 points straight below, which gives hue 90 with the saturation held at 1.
    for (const QPointF p : {QPointF(60, 45), QPointF(90, 45), QPointF(45, 200)})
        panel->moveWheel(0, p);
    panel->releaseWheel(0, {45, 200});
    ASSERT_EQ(store->undoStack().size(), 1) << "the wheel drag is one step";
    EXPECT_EQ(store->undoStack().last()->name(), u"Color Wheels"_s);
    EXPECT_TRUE(closed.isEmpty());
    panel->syncNow();
    EXPECT_EQ(panel->readout(0)->text(), u"H:90° S:100%"_s);
    EXPECT_EQ(panel->wheelStore().activeRegion(), 0);

    // Another region than the one dragged on the wheel, so the later checks also show that writing
    // region 1 keeps the hue stored for region 0.
    BoundSlider* slider = panel->brightnessSlider(1);
    // The down state marks the start and end of the drag. The three values set in between belong
    // to one gesture and must end as one undo step.
    slider->setSliderDown(true);
    for (double v : {-0.1, -0.2, -0.35})
        slider->setValue(slider->positionOf(v));
    slider->setSliderDown(false);
    ASSERT_EQ(store->undoStack().size(), 2) << "the slider drag is one step";
    panel->syncNow();
    EXPECT_EQ(panel->brightnessValue(1)->text(), u"-0.35"_s);
    const auto stored = ColorWheelStore::storedRegions(*store->selectedClip());
    EXPECT_NEAR(stored[0].hue, 90, 1e-9);
    // The slider works in whole positions, so -0.35 comes back as the nearest step and needs a
    // wider tolerance than the hue, which is computed from the pointer.
    EXPECT_NEAR(stored[1].brightness, -0.35, 1e-3);

    panel->resetAllButton()->click();
    ASSERT_EQ(store->undoStack().size(), 3) << "Reset All is one step";
    EXPECT_EQ(ColorWheelStore::storedRegions(*store->selectedClip()), ColorWheelStore::neutralRegions());
    panel->resetAllButton()->click();
    EXPECT_EQ(store->undoStack().size(), 3) << "a reset that changes nothing records nothing";

    // Takes back the one effective reset, so the wheel and the slider change return together.
    store->undo();
    EXPECT_NEAR(panel->wheelStore().region(1).brightness, -0.35, 1e-3) << "the panel follows the clip";
    auto reopened = wheelPanel();
    EXPECT_EQ(reopened->wheelStore().regions(), panel->wheelStore().regions());
}

TEST_F(GradingPanels, WheelRenders)
{
    auto panel = wheelPanel();
    // A press and a release with no move between them; the release point alone carries the new
    // position. Regions 0 and 2 are set on the wheel and region 1 by its slider, which gives the
    // picture both kinds of change.
    panel->pressWheel(0, {45, 45});
    panel->releaseWheel(0, {20, 70});
    panel->pressWheel(2, {45, 45});
    panel->releaseWheel(2, {80, 30});
    BoundSlider* slider = panel->brightnessSlider(1);
    slider->setValue(slider->positionOf(-0.35));
    panel->syncNow();
    render(panel.get(), u"color-wheels"_s);
}

TEST_F(GradingPanels, FinaleNodesAreTheClipsColourEffectsAndApplyIsOneStep)
{
    // Give c1 a grade and a board, c2 nothing.
    auto board = boardPanel();
    // Moves the puck in the panel's own store, without a pointer gesture; the Apply button then
    // hands the board to the clip.
    board->boardStore().movePuck(ColorBoardTonal::shadows, 0.6, 0.4);
    board->applyButton()->click();
    store->setClipsColorGrade({u"c1"_s}, 10, 0, 0);
    // The preparation has already filled the undo stack, so the counts below are relative to this
    // base.
    const qsizetype steps = store->undoStack().size();
    ColorFinaleActions actions;
    actions.onToggle = [this](const QString& id, bool on) { EffectStackHandlers::setEffectEnabled(context(), id, on); };
    actions.onApply = [this](const ColorFinaleModel& m) { return ColorFinaleApply::apply(context(), m); };
    ORYNColorFinalePanel panel(std::move(actions));
    // Rebuilds the node list from the selected clip. Connecting does not call it, hence the direct
    // call for the first fill; later changes of the timeline run it through the signal.
    const auto reload = [&] { panel.model().setGrades(ColorFinaleModel::nodesOf(*store->selectedClip())); };
    QObject::connect(store.get(), &EditorStore::timelineChanged, &panel, reload);
    reload();
    panel.syncNow();
    ASSERT_EQ(panel.nodeRows().size(), 2);
    EXPECT_EQ(panel.activeLabel()->text(), u"2 active"_s);
    EXPECT_EQ(panel.statusLabel()->text(), u"Ready"_s);

    // A tick switches the effect off as one step.
    panel.nodeRows().first()->findChild<QPushButton*>(u"tick"_s)->click();
    panel.syncNow();
    ASSERT_EQ(store->undoStack().size(), steps + 1);
    // Kept to show at the end that the first node is still the same one after an apply and an
    // undo.
    const QString first = panel.model().grades().first().id;
    EXPECT_FALSE(store->selectedClip()->details().effects.first().enabled);
    EXPECT_EQ(panel.activeLabel()->text(), u"1 active"_s);

    // Apply with nothing changed says so and records nothing.
    panel.applyButton()->click();
    panel.syncNow();
    EXPECT_EQ(store->undoStack().size(), steps + 1);
    EXPECT_EQ(panel.statusLabel()->text(), u"The global adjustments are neutral; nothing was applied."_s);

    // Exposure +1 EV to every clip: one step "Color Finale".
    panel.model().exposure = 1;
    // Extends the apply beyond the selected clip: c2, which has no grade so far, must receive one
    // too.
    panel.model().applyToAll = true;
    panel.applyButton()->click();
    panel.syncNow();
    ASSERT_EQ(store->undoStack().size(), steps + 2);
    EXPECT_EQ(store->undoStack().last()->name(), u"Color Finale"_s);
    EXPECT_EQ(panel.statusLabel()->text(), u"Color finale applied (1 nodes active)"_s);
    // A copy of the timeline, so the clips and effects looked at below do not depend on later
    // changes in the store.
    const Timeline graded = *store->currentTimeline();
    for (const Clip& clip : graded.primaryStoryline) {
        const Effect* grade = EffectNodeRegistry::firstEnabled(clip.details().effects, EffectTypeName::colorGrade);
        ASSERT_TRUE(grade) << clip.id.toStdString();
        // One EV is stored as 50. c1 already had an exposure of 10, giving 10 + 50 = 60, while c2
        // starts from nothing and gets 50. The adjustment is added to an existing grade and does
        // not replace it.
        EXPECT_DOUBLE_EQ(CodableNumber::in(grade->parameters, u"exposure"_s), clip.id == u"c1" ? 60.0 : 50.0);
    }
    store->undo();
    EXPECT_EQ(store->undoStack().size(), steps + 1);
    // The second clip, c2, loses the grade it was given, so the single undo covers both clips. The
    // earlier tick remains as the last step on the stack.
    EXPECT_FALSE(EffectNodeRegistry::firstEnabled(store->currentTimeline()->primaryStoryline[1].details().effects,
                                                  EffectTypeName::colorGrade));
    EXPECT_EQ(first, panel.model().grades().first().id);
    render(&panel, u"color-finale"_s);
}

TEST_F(GradingPanels, PresetsApplyAsOneStepAndSavedOnesAreKeptForTheNextPanel)
{
    QStringList errors;
    QString chosen;
    // A factory, since two panels are built and each takes its own set of actions. The lambdas
    // refer to errors and chosen, which are declared before the panels and so outlive them.
    const auto actions = [&] {
        GradePresetPanelActions a;
        a.onApplyPreset = [this](const ClipColorGradePreset& p) {
            EffectWriterRows::apply(context(), u"gradePreset"_s, toJson(p));
        };
        a.onSaveCurrentGrade = [] {
            ClipColorGradePreset grade;
            grade.contrast = 0.25;
            return grade;
        };
        // Stands in for the file dialog. It reads chosen at the moment of the click, so a path
        // assigned later in the test is the one imported.
        a.chooseFile = [&] { return chosen; };
        a.onError = [&](const QString& m) { errors.append(m); };
        return a;
    };
    const auto presets = std::make_shared<ColorGradePresetStore>(*m_defaults);
    ORYNColorGradePresetPanel panel(presets, actions());
    panel.syncNow();
    ASSERT_EQ(panel.tiles().size(), 15);
    EXPECT_FALSE(panel.tiles().first()->findChild<QPushButton*>(u"delete"_s)) << "built-ins have no bin";
    EXPECT_FALSE(panel.previewBox()->isEnabled()) << "no preview without a viewer to show it";

    // "Apply" on a tile: one step that names the preset; the panel stays.
    panel.tiles()[6]->findChild<QPushButton*>(u"apply"_s)->click();
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), u"Grade Preset: Moody Blue"_s);
    EXPECT_EQ(statuses.last(), u"Preset 'Moody Blue' applied."_s);
    EXPECT_TRUE(closed.isEmpty());

    // Save through the sheet: the new preset is the first tile, with a bin.
    panel.saveButton()->click();
    // The sheet opens with an empty name, and saving is blocked until one is typed.
    EXPECT_FALSE(panel.sheetSaveButton()->isEnabled());
    QTest::keyClicks(panel.saveNameField(), u"Punchy"_s);
    panel.syncNow();
    ASSERT_TRUE(panel.sheetSaveButton()->isEnabled());
    panel.sheetSaveButton()->click();
    panel.syncNow();
    // The 15 built-in presets plus the saved one.
    ASSERT_EQ(panel.tiles().size(), 16);
    EXPECT_TRUE(panel.tiles().first()->findChild<QPushButton*>(u"delete"_s));
    EXPECT_TRUE(panel.saveNameField()->text().isEmpty());

    // A damaged import says why and adds nothing.
    chosen = m_dir->path() + u"/broken.oryncg"_s;
    QFile broken(chosen);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Well-formed JSON whose name is a number where text is needed: the import has to fail on the
    // content, not on the syntax. Closing the file afterwards flushes it before the panel reads
    // it.
    broken.write("{\"name\": 3}");
    broken.close();
    panel.importButton()->click();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith(u"This file is not a grade preset: "_s));

    // Favourites and the saved preset are there for a new panel.
    panel.tiles()[1]->findChild<QPushButton*>(u"favorite"_s)->click();
    // A second store object over the same defaults. Whatever the new panel knows has come through
    // the saved defaults and not through memory shared with the first panel.
    ORYNColorGradePresetPanel next(std::make_shared<ColorGradePresetStore>(*m_defaults), actions());
    next.favoritesButton()->click();
    next.syncNow();
    ASSERT_EQ(next.tiles().size(), 1);
    EXPECT_EQ(next.library().filteredPresets().first().name, u"Orange & Teal"_s);
    // The second click switches the favourites filter off, so that the category chip alone decides
    // which tiles are left.
    next.favoritesButton()->click();
    next.categoryChip(ClipColorGradePreset::GradeCategory::myPresets)->click();
    next.syncNow();
    ASSERT_EQ(next.tiles().size(), 1);
    EXPECT_EQ(next.library().filteredPresets().first().name, u"Punchy"_s);
    // The chip without a category shows all presets again. One is then selected to have a selected
    // tile in the picture.
    next.categoryChip(std::nullopt)->click();
    next.library().setSelectedID(next.library().filteredPresets()[1].id);
    next.syncNow();
    render(&next, u"grade-presets"_s);
    next.categoryChip(ClipColorGradePreset::GradeCategory::myPresets)->click();
    next.syncNow();
    render(&next, u"grade-presets-my-presets"_s);
}

} // namespace
} // namespace oryn
