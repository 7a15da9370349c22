// The Effects tab and the title style editor on the offscreen platform: the tab's
// grid, stack, rows and parameter sliders over a real store (each edit one named
// undo step, a drag one step), the TYPOGRAPHY editor's controls, and renders of
// both for review.

#include "Actions/Apply/PanelApply.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Titles/TitleStyle.h"
#include "Core/Store/EditGestures.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Style/InspectorSectionFlags.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Editor/Inspector/ORYNAppliedEffectRow.h"
#include "Views/Editor/Inspector/ORYNAppliedEffectsStack.h"
#include "Views/Editor/Inspector/ORYNEffectParamEditor.h"
#include "Views/Editor/Inspector/ORYNEffectsInspector.h"
#include "Views/Editor/Inspector/ORYNInfoInspector.h"
#include "Views/Editor/Inspector/ORYNInspectorPanel.h"
#include "Views/Editor/Inspector/ORYNMiniSlider.h"
#include "Views/Editor/Inspector/TitleStyleEditor.h"
#include "support/StoredEffectType.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

using namespace test;

// Sends the waiting layout requests and then runs the event loop. It repeats because laying out a
// parent can post new requests for its children. Four rounds is a fixed limit; it does not wait
// until the queue is empty.
void settle()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

void renderTo(QWidget* w, const QString& name)
{
    w->show();
    settle();
    (void)WidgetSnapshot::render(w, 1.0);
    // The first render is thrown away. Drawing can itself set off more layout or events, and these
    // should be done before the saved pictures are taken.
    settle();
    const QString dir = buildDir() + QStringLiteral("/ui-inspector");
    QDir().mkpath(dir);
    for (qreal dpr : {1.0, 2.0})
        EXPECT_TRUE(WidgetSnapshot::savePng(w, dir + QStringLiteral("/%1@%2x.png").arg(name).arg(dpr), dpr,
                                            QColor(44, 44, 46)));
}

// Builds an effect without parameters. The type passes through storedEffectType, and the tests
// hand it both display names such as "Lens Flare" and stored ones such as "color_grade".
Effect effect(const char* id, const char* type, bool enabled = true)
{
    Effect e;
    e.id = QString::fromLatin1(id);
    e.type = test::storedEffectType(QString::fromUtf8(type));
    e.enabled = enabled;
    return e;
}

// The id is "a" each time, so a second setClip with such a clip is a new state of the same clip
// and not a change of selection. The order of the list is the order of the rows.
Clip clipWithEffects(QList<Effect> effects)
{
    Clip c;
    c.id = QStringLiteral("a");
    c.editDetails().effects = std::move(effects);
    return c;
}

/// The callbacks the tab reports to, recorded.
struct Recorder {
    QList<EffectCatalogueEntry> picked;
    QStringList removed;
    QList<std::pair<QString, bool>> toggled;
    QList<QStringList> orders;
    QList<Effect> updates;
    QList<bool> all;
    // The lambdas hold this, so the recorder must outlive the view that gets them; the tests
    // declare it first for that reason. Nothing here edits a clip: a view that reports a change
    // sees no answer until the test calls setClip.
    EffectsInspectorCallbacks callbacks()
    {
        EffectsInspectorCallbacks c;
        c.onEffectSelected = [this](const EffectCatalogueEntry& e) { picked.append(e); };
        c.onEffectRemoved = [this](const QString& id) { removed.append(id); };
        c.onEffectEnabledChange = [this](const QString& id, bool on) { toggled.append({id, on}); };
        c.onEffectsReordered = [this](const QStringList& ids) { orders.append(ids); };
        // The merge key is dropped here; the parameter editor's own test records it.
        c.onUpdateEffect = [this](const Effect& e, const QString&) { updates.append(e); };
        c.onAllEffectsEnabledChange = [this](bool on) { all.append(on); };
        return c;
    }
};

TEST(EffectsInspectorView, WithoutAClipTilesStillPickAndCategoriesReportNothing)
{
    Recorder r;
    ORYNEffectsInspector tab(r.callbacks());
    tab.resize(300, 900);
    tab.setClip(std::nullopt);
    EXPECT_EQ(tab.stack()->emptyLabel()->text(), "Select a clip");
    EXPECT_EQ(tab.stack()->countLabel()->text(), "0");
    // The callback for switching all effects is set, so it is the empty stack that leaves the
    // button out.
    EXPECT_EQ(tab.stack()->allButton(), nullptr);
    EXPECT_EQ(tab.selectedCategory(), "Color Grading Presets");
    EXPECT_EQ(tab.footer()->text(), "10 items");
    renderTo(&tab, QStringLiteral("effects-no-clip"));
    // Tiles count from zero, so this is the fourth of the first category. The pick is reported
    // although there is no clip to put it on.
    QTest::mouseClick(tab.tiles().at(3), Qt::LeftButton);
    ASSERT_EQ(r.picked.size(), 1);
    EXPECT_EQ(r.picked[0].name, "Teal & Orange");
    QTest::mouseClick(tab.categoryButton(QStringLiteral("Blur")), Qt::LeftButton);
    EXPECT_EQ(tab.selectedCategory(), "Blur");
    EXPECT_EQ(r.picked.size(), 1) << "a category click reports nothing";
    EXPECT_TRUE(r.removed.isEmpty() && r.toggled.isEmpty() && r.orders.isEmpty());
}

TEST(EffectsInspectorView, SavedPresetsHeadTheGridAndKeepTheirOrigin)
{
    Recorder r;
    ORYNEffectsInspector tab(r.callbacks());
    tab.setSavedPresets({QStringLiteral("Zoom Blur"), QStringLiteral("Interview Preset")});
    tab.setSelectedCategory(QStringLiteral("Blur"));
    EXPECT_EQ(tab.footer()->text(), "7 items");
    const QList<QAbstractButton*> tiles = tab.tiles();
    ASSERT_EQ(tiles.size(), 7);
    EXPECT_EQ(tiles[0]->toolTip(), "Apply Zoom Blur");
    // Two tiles carry the name "Zoom Blur": the saved preset at index 0 and the catalogue's own at
    // index 6, the last of seven. Their entries differ only in the second field, "saved" against
    // "zb", so that field is what tells the receiver where a pick came from.
    QTest::mouseClick(tiles[0], Qt::LeftButton);
    QTest::mouseClick(tiles[6], Qt::LeftButton);
    ASSERT_EQ(r.picked.size(), 2);
    EXPECT_EQ(r.picked[0], (EffectCatalogueEntry{QStringLiteral("Zoom Blur"), QStringLiteral("saved")}));
    EXPECT_EQ(r.picked[1], (EffectCatalogueEntry{QStringLiteral("Zoom Blur"), QStringLiteral("zb")}));
    EXPECT_NE(tiles[0]->objectName(), tiles[6]->objectName()) << "two tiles of one name stay apart";
    tab.setSelectedCategory(QStringLiteral("Transitions"));
    tab.setClip(clipWithEffects({}));
    EXPECT_EQ(tab.footer()->text(), "10 items");
    renderTo(&tab, QStringLiteral("effects-transitions"));
    QTest::mouseClick(tab.tiles().at(7), Qt::LeftButton);
    EXPECT_EQ(r.picked.last().name, "Zoom Blur");
    // A clip with an empty list has its own text; "Select a clip" is for having no clip at all.
    EXPECT_EQ(tab.stack()->emptyLabel()->text(), "No effects");
}

TEST(AppliedEffectsStack, RowsToggleRemoveReorderAndSwitchAll)
{
    Recorder r;
    ORYNAppliedEffectsStack stack(r.callbacks());
    stack.resize(300, 200);
    stack.show();
    stack.setClip(clipWithEffects(
        {effect("e1", "Lens Flare"), effect("e2", "color_grade"), effect("e3", "cross_dissolve", false)}));
    ASSERT_EQ(stack.rows().size(), 3);
    EXPECT_EQ(stack.countLabel()->text(), "3");
    ASSERT_NE(stack.allButton(), nullptr);
    // One disabled effect is enough for the button to offer enabling: e1 and e2 are on, e3 is off,
    // and the click reports true. It offers disabling once every effect is on, as at the end of
    // this test.
    EXPECT_EQ(stack.allButton()->text(), "Enable All");
    QTest::mouseClick(stack.allButton(), Qt::LeftButton);
    EXPECT_EQ(r.all, QList<bool>{true});
    ORYNAppliedEffectRow* flare = stack.row(QStringLiteral("e1"));
    ORYNAppliedEffectRow* grade = stack.row(QStringLiteral("e2"));
    ORYNAppliedEffectRow* dissolve = stack.row(QStringLiteral("e3"));
    EXPECT_FALSE(flare->expandButton()->isHidden());
    EXPECT_TRUE(grade->expandButton()->isHidden());
    EXPECT_EQ(grade->titleLabel()->text(), "Color Grade");
    EXPECT_EQ(dissolve->typeSymbol(), "rectangle.split.2x1");
    EXPECT_EQ(flare->typeSymbol(), "sparkles");
    // The first entry names the change, not the state: this effect is off, so the menu says
    // "Enable".
    EXPECT_EQ(dissolve->menuTitles(), (QStringList{"Enable", "Remove"}));
    QTest::mouseClick(flare->checkBox(), Qt::LeftButton);
    QTest::mouseClick(dissolve->checkBox(), Qt::LeftButton);
    // A report carries the state asked for. e1 was on and gives false; e3 was off and gives true.
    EXPECT_EQ(r.toggled, (QList<std::pair<QString, bool>>{{"e1", false}, {"e3", true}}));
    QTest::mouseClick(grade->removeButton(), Qt::LeftButton);
    // Removing only reports the id. The row stays until a new clip arrives, which is why the order
    // reported below still contains e2.
    EXPECT_EQ(r.removed, QStringList{"e2"});
    // The last of three dragged to the top: the rows move at once.
    stack.move({2}, 0);
    // The report is the complete new order and not the move itself: taking index 2 to slot 0 turns
    // e1, e2, e3 into e3, e1, e2.
    EXPECT_EQ(r.orders, (QList<QStringList>{{"e3", "e1", "e2"}}));
    EXPECT_EQ(stack.rows().first(), dissolve);
    // The editor's answer in the same order keeps the rows and their state.
    QTest::mouseClick(flare->expandButton(), Qt::LeftButton);
    EXPECT_TRUE(flare->isExpanded());
    stack.setClip(clipWithEffects(
        {effect("e3", "cross_dissolve", false), effect("e1", "Lens Flare"), effect("e2", "color_grade")}));
    // Compares pointers, not contents: the row for an effect id is reused when the clip comes
    // back. A rebuilt row would lose its expanded state and leave flare pointing at a dead widget.
    EXPECT_EQ(stack.row(QStringLiteral("e1")), flare);
    EXPECT_TRUE(flare->isExpanded());
    // Every effect on: the button turns everything off.
    stack.setClip(clipWithEffects({effect("e1", "Lens Flare"), effect("e2", "color_grade")}));
    EXPECT_EQ(stack.allButton()->text(), "Disable All");
    QTest::mouseClick(stack.allButton(), Qt::LeftButton);
    EXPECT_EQ(r.all.last(), false);
    // The new clip no longer has this effect, so the lookup gives null and dissolve must not be
    // used from here on.
    EXPECT_EQ(stack.row(QStringLiteral("e3")), nullptr);
}

TEST(AppliedEffectsStack, DraggingARowByItsGripMovesItAndReportsTheOrder)
{
    Recorder r;
    ORYNAppliedEffectsStack stack(r.callbacks());
    stack.resize(300, 200);
    stack.show();
    stack.setClip(clipWithEffects({effect("e1", "Glow"), effect("e2", "Sharpen"), effect("e3", "Vignette")}));
    // The rows need their final geometry before positions are mapped between them.
    settle();
    QWidget* grip = stack.row(QStringLiteral("e3"))->findChild<QWidget*>(QStringLiteral("grip"));
    ASSERT_NE(grip, nullptr);
    // A point near the top of the first row, expressed in the grip's coordinates. The grip
    // receives both the press and the release, so the target has to be given relative to it even
    // though it lies outside its bounds.
    const QPoint top = grip->mapFromGlobal(stack.row(QStringLiteral("e1"))->mapToGlobal(QPoint(4, 2)));
    QTest::mousePress(grip, Qt::LeftButton, {}, grip->rect().center());
    // No mouse move is sent in between, so the release position alone must be enough to place the
    // row.
    QTest::mouseRelease(grip, Qt::LeftButton, {}, top);
    ASSERT_EQ(r.orders.size(), 1);
    EXPECT_EQ(r.orders[0], (QStringList{"e3", "e1", "e2"}));
    // The stack takes on the new order itself, before any clip comes back from the editor.
    EXPECT_EQ(stack.localEffectIDs(), r.orders[0]);
}

TEST(AppliedEffectsStack, WithoutTheAllCallbackThereIsNoButton)
{
    Recorder r;
    EffectsInspectorCallbacks c = r.callbacks();
    c.onAllEffectsEnabledChange = nullptr;
    ORYNAppliedEffectsStack stack(c);
    // The clip has an effect, so an empty stack cannot be the reason for the missing button.
    stack.setClip(clipWithEffects({effect("e1", "Glow")}));
    EXPECT_EQ(stack.allButton(), nullptr);
}

TEST(EffectParamEditor, SlidersReportTheWholeEffectAndShowStoredValues)
{
    // Three cases in one effect: size is stored beyond the slider's range, amount is stored as an
    // integer, and softness is not stored at all. The effect is also disabled, to show that an
    // edit leaves that flag alone.
    Effect grain = effect("g", "Film Grain", false);
    grain.parameters.insert(QStringLiteral("size"), CodableValue(40.0));
    grain.parameters.insert(QStringLiteral("amount"), CodableValue(qint64(7)));
    QList<std::pair<Effect, QString>> reported;
    ORYNEffectParamEditor editor(grain, [&](const Effect& e, const QString& key) { reported.append({e, key}); });
    // The label gives the stored 40 even though the thumb can go no further than the slider's
    // maximum.
    EXPECT_EQ(editor.valueLabel(QStringLiteral("size"))->text(), "40");
    EXPECT_EQ(editor.valueLabel(QStringLiteral("amount"))->text(), "7");
    // Nothing is stored for softness, so the editor falls back to 20.
    EXPECT_EQ(editor.valueLabel(QStringLiteral("softness"))->text(), "20");
    BoundSlider* size = editor.slider(QStringLiteral("size"));
    EXPECT_EQ(size->value(), size->maximum()) << "a stored value past the range rests the thumb at the end";
    // A slider holds positions, not parameter values. positionOf turns 12 into a position, and the
    // way back may round a little, hence the tolerance below.
    size->setValue(size->positionOf(12));
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0].second, "size");
    EXPECT_EQ(reported[0].first.id, "g");
    EXPECT_FALSE(reported[0].first.enabled);
    EXPECT_NEAR(*reported[0].first.parameters.value(QStringLiteral("size")).asDouble(), 12, 0.01);
    // The report is the whole effect, so the parameters that were not touched must come along
    // unchanged; a receiver that stores it would otherwise lose them.
    EXPECT_EQ(reported[0].first.parameters.value(QStringLiteral("amount")), CodableValue(qint64(7)));
    // Without a callback nothing is reported and the slider shows the stored value again.
    ORYNEffectParamEditor silent(grain, nullptr);
    silent.slider(QStringLiteral("amount"))->setValue(silent.slider(QStringLiteral("amount"))->positionOf(90));
    silent.setEffect(grain);
    EXPECT_EQ(silent.valueLabel(QStringLiteral("amount"))->text(), "7");
}

class EffectsTabInPanel : public StoreTest {
protected:
    // Puts clip "a" with three effects (the last one disabled) in front of a plain clip "b",
    // selects "a" and opens the Effects tab. The base SetUp runs first, before the fixture's
    // helpers and settings are used.
    void SetUp() override
    {
        StoreTest::SetUp();
        Clip a = clip(QStringLiteral("a"), 0, 90);
        a.name = QStringLiteral("Harbour");
        Effect vignette = effect("v", "Vignette");
        vignette.parameters.insert(QStringLiteral("size"), CodableValue(50.0));
        a.editDetails().effects = {vignette, effect("g", "color_grade"), effect("d", "cross_dissolve", false)};
        store = makeStore(project({timeline(QStringLiteral("T1"), {a, clip(QStringLiteral("b"), 90, 60)})}));
        // With the fake clock, time moves only when a test advances it.
        store->setScheduler(clock);
        flags = std::make_unique<InspectorSectionFlags>(m_defaults.get());
        panel = std::make_unique<ORYNInspectorPanel>(*store, Binding<ORYNInspectorTab>::to(tab), clock, flags.get());
        panel->resize(300, 1000);
        panel->show();
        tab = ORYNInspectorTab::effects;
        store->setSelectedClipIDs({QStringLiteral("a")});
        // The tab was changed by writing the bound member directly, so the panel is asked for a
        // sync; syncNow then carries it out without waiting for the clock.
        panel->requestSync();
        panel->syncNow();
    }
    // Looks the clip up in the current timeline on each call and returns a copy, so the result
    // shows the store at that moment and does not follow later edits. The clip must exist, since
    // the lookup is dereferenced unchecked.
    Clip clipNow() const { return *PanelApply::findClip(*store->currentTimeline(), QStringLiteral("a")); }

    // The order of these members matters. The panel is declared last and so destroyed first, while
    // the tab, clock, store and flags it was given still exist.
    ORYNInspectorTab tab = ORYNInspectorTab::info;
    FakeScheduler clock;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<InspectorSectionFlags> flags;
    std::unique_ptr<ORYNInspectorPanel> panel;
};

TEST_F(EffectsTabInPanel, TheTabIsEnabledAndEachEditIsOneStep)
{
    EXPECT_TRUE(panel->tabButton(ORYNInspectorTab::effects)->isEnabled());
    ORYNEffectsInspector* effects = panel->effectsInspector();
    ASSERT_NE(effects, nullptr);
    ASSERT_EQ(effects->stack()->rows().size(), 3);
    const Timeline before = *store->currentTimeline();
    // A parameter drag: one "Update Effect" step back to the clip as it was.
    ORYNAppliedEffectRow* row = effects->stack()->row(QStringLiteral("v"));
    QTest::mouseClick(row->expandButton(), Qt::LeftButton);
    // The test syncs after each action before reading the panel; here the sync comes before the
    // row's parameter editor is looked up.
    panel->syncNow();
    ASSERT_NE(row->paramEditor(), nullptr);
    renderTo(panel.get(), QStringLiteral("effects-three-effects"));
    BoundSlider* size = row->paramEditor()->slider(QStringLiteral("size"));
    // The open gesture joins the three moves into one undo step, although the clock advances by
    // 900 after each of them. The gesture object is shared, so begin needs its matching end, or
    // later edits would still count as part of this drag.
    EditGestures::shared().begin();
    for (double v : {55.0, 60.0, 70.0}) {
        size->setValue(size->positionOf(v));
        panel->syncNow();
        clock.advance(900);
    }
    EditGestures::shared().end();
    EXPECT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), "Update Effect");
    // The step holds the last value of the drag, 70, within the rounding of the slider's
    // positions.
    EXPECT_NEAR(*clipNow().details().effects[0].parameters.value(QStringLiteral("size")).asDouble(), 70, 0.02);
    EXPECT_EQ(effects->stack()->row(QStringLiteral("v")), row) << "the dragged row survives the redraws";
    store->undo();
    // Compares the whole timeline, so one undo must bring size back to 50 and leave nothing else
    // changed.
    EXPECT_EQ(*store->currentTimeline(), before);
    panel->syncNow();

    QTest::mouseClick(effects->stack()->row(QStringLiteral("d"))->checkBox(), Qt::LeftButton);
    panel->syncNow();
    EXPECT_EQ(store->undoStack().last()->name(), "Enable Effect");
    // A grading preset is a colour grade, and the clip's own grade is the one drawn:
    // the tile adds nothing rather than a second grade that would not show.
    const qsizetype steps = store->undoStack().size();
    QTest::mouseClick(effects->tiles().at(0), Qt::LeftButton);
    panel->syncNow();
    EXPECT_EQ(store->undoStack().size(), steps);
    EXPECT_EQ(effects->stack()->rows().size(), 3);
    // A blur tile adds the blur its node draws, not an effect named after the tile.
    effects->setSelectedCategory(QStringLiteral("Blur"));
    panel->syncNow();
    QTest::mouseClick(effects->tiles().at(0), Qt::LeftButton);
    panel->syncNow();
    EXPECT_EQ(store->undoStack().last()->name(), "Add Effect");
    EXPECT_EQ(clipNow().details().effects.last().type, EffectTypeName::gaussianBlur);
    // Three effects from the setup and the blur make four; the grading tile added none.
    EXPECT_EQ(effects->stack()->rows().size(), 4);
    // The cross dissolve was switched on above, so by now the button disables instead of enabling.
    QTest::mouseClick(effects->stack()->allButton(), Qt::LeftButton);
    panel->syncNow();
    EXPECT_EQ(store->undoStack().last()->name(), "Disable All Effects");
    // Another clip gets a fresh tab on the first category.
    effects->setSelectedCategory(QStringLiteral("Blur"));
    store->setSelectedClipIDs({QStringLiteral("b")});
    panel->syncNow();
    // The inspector is fetched again, because the pointer in effects belongs to the tab of the
    // previous clip.
    ASSERT_NE(panel->effectsInspector(), nullptr);
    EXPECT_EQ(panel->effectsInspector()->selectedCategory(), "Color Grading Presets");
}

// Holds an editor whose reports are collected. Each report adds one entry to written and one to
// keys, so the last entries of both belong to the same change.
class TypographyEditor : public ::testing::Test {
protected:
    void make(const TitleStyle& style)
    {
        // The font families are passed in, so the menu does not depend on the fonts installed on
        // the machine.
        editor = std::make_unique<TitleStyleEditor>(
            QStringList{QStringLiteral("DejaVu Sans"), QStringLiteral("HelveticaNeue"), QStringLiteral("Nimbus Sans")},
            [this](const TitleStyle& s, const QString& key) {
                written.append(s);
                keys.append(key);
            });
        editor->setStyle(style);
        // The height is taken after the style is set, because the style decides which parts are
        // visible.
        editor->resize(276, editor->sizeHint().height());
    }
    std::unique_ptr<TitleStyleEditor> editor;
    QList<TitleStyle> written;
    QStringList keys;
};

TEST_F(TypographyEditor, DefaultsShowAsThePartsSayAndButtonsChangeOneField)
{
    make(TitleStyle());
    EXPECT_EQ(editor->fontMenu()->currentText(), "HelveticaNeue");
    EXPECT_EQ(editor->sizeField()->text(), "72");
    // In the build accessors true stands for the build in, as the menu further down shows by
    // setting buildIn. The default style has no build, so there is no duration to show.
    EXPECT_TRUE(editor->buildReadout(true)->isHidden());
    EXPECT_TRUE(editor->buildSlider(false)->isHidden());
    EXPECT_EQ(editor->spacingReadout(QStringLiteral("Tracking"))->text(), "+0%");
    EXPECT_EQ(editor->spacingReadout(QStringLiteral("Baseline"))->text(), "+0 pt");
    EXPECT_TRUE(editor->spacingReset(QStringLiteral("Tracking"))->isHidden());
    // For the groups, true is the shadow and false the outline. Both are off by default, so their
    // bodies are closed.
    EXPECT_TRUE(editor->groupBody(true)->isHidden());
    EXPECT_TRUE(editor->groupBody(false)->isHidden());
    EXPECT_TRUE(editor->backgroundOpacity()->isHidden());
    EXPECT_TRUE(written.isEmpty()) << "showing a style writes nothing";
    EXPECT_LE(editor->minimumSizeHint().width(), 256) << "fits the inspector column";
    renderTo(editor.get(), QStringLiteral("typography-default"));

    editor->styleButton(QStringLiteral("B"))->click();
    ASSERT_EQ(written.size(), 1);
    TitleStyle expected;
    expected.bold = true;
    // Compares the complete style with a default one that is only bold, which proves that the
    // button changed no other field.
    EXPECT_EQ(written.last(), expected);
    EXPECT_EQ(keys.last(), "") << "a press is a step of its own";
    editor->alignmentButton(QStringLiteral("left"))->click();
    EXPECT_EQ(written.last().alignment, "left");
    // Emitting the signal stands in for the user's choice. It does not move the combo box's own
    // index, so the editor has to use the index it is sent; entry 2 is the blur.
    editor->backgroundMenu()->activated(2);
    EXPECT_EQ(written.last().backgroundStyle, "blur");
    EXPECT_FALSE(editor->backgroundOpacity()->isHidden());
    editor->buildMenu(true)->activated(1);
    EXPECT_EQ(written.last().buildIn, "fade");
    EXPECT_EQ(editor->buildReadout(true)->text(), "0.5s");
    // Sizes outside 8…400 do not reach the style.
    for (const char* typed : {"500", "4", "big"}) {
        // Setting the text alone commits nothing, so commitSize follows. 500 is too large, 4 too
        // small and "big" is no number; after each, the last style written still has size 72.
        editor->sizeField()->setText(QString::fromLatin1(typed));
        editor->commitSize();
        EXPECT_EQ(written.last().fontSize, 72) << typed;
    }
    editor->sizeField()->setText(QStringLiteral("120"));
    editor->commitSize();
    EXPECT_EQ(written.last().fontSize, 120);
    EXPECT_EQ(written.last().animation, "none") << "no control touches the animation id";
}

TEST_F(TypographyEditor, ShadowAndOutlineGroupsAndTheirReadouts)
{
    make(TitleStyle());
    editor->groupHeader(true)->click();
    // The header is also the switch: opening the group turns the shadow on.
    EXPECT_TRUE(written.last().shadowEnabled);
    EXPECT_FALSE(editor->groupBody(true)->isHidden());
    EXPECT_EQ(editor->hexText(QStringLiteral("shadowColor"))->text(), "#000000");
    EXPECT_EQ(editor->readout(QStringLiteral("shadowOpacity"))->text(), "75%");
    EXPECT_EQ(editor->readout(QStringLiteral("shadowBlur"))->text(), "5");
    EXPECT_EQ(editor->readout(QStringLiteral("shadowAngle"))->text(), QString::fromUtf8("315°"));
    EXPECT_EQ(editor->readout(QStringLiteral("shadowDistance"))->text(), "5");
    editor->groupHeader(false)->click();
    EXPECT_EQ(editor->readout(QStringLiteral("outlineWidth"))->text(), "2 pt");
    // Starts from the editor's last report, so both groups stay on while some stored values are
    // made unusable.
    TitleStyle styled = written.last();
    styled.shadowColor = QStringLiteral("#1a2b3c");
    styled.colorHex = QStringLiteral("not a colour");
    // Neither value can be shown as a number. The readouts must give a dash for both instead of
    // formatting them.
    styled.shadowOpacity = std::numeric_limits<double>::quiet_NaN();
    styled.shadowAngle = std::numeric_limits<double>::infinity();
    editor->setStyle(styled);
    // Only the display is in upper case. The stored text keeps its form, as the check for
    // "#1a2b3c" further down shows.
    EXPECT_EQ(editor->hexText(QStringLiteral("shadowColor"))->text(), "#1A2B3C");
    EXPECT_EQ(editor->hexText(QStringLiteral("colorHex"))->text(), "NOT A COLOUR");
    // Text that is no colour is still displayed as typed, in upper case, while the well falls back
    // to white.
    EXPECT_EQ(editor->wellColour(QStringLiteral("colorHex")), QColor(255, 255, 255));
    EXPECT_EQ(editor->readout(QStringLiteral("shadowOpacity"))->text(), QString::fromUtf8("—"));
    EXPECT_EQ(editor->readout(QStringLiteral("shadowAngle"))->text(), QString::fromUtf8("—"));
    // Back to usable values before the editing goes on, since the later reports and the saved
    // picture build on this style.
    styled.shadowOpacity = 0.75;
    styled.shadowAngle = 315;
    styled.colorHex = QStringLiteral("#FFD60A");
    editor->setStyle(styled);
    editor->pickColour(QStringLiteral("outlineColor"), QColor(255, 0, 0, 128));
    EXPECT_EQ(written.last().outlineColor, "#FF0000") << "opacity from the well is not kept";
    // Closing keeps the group's settings.
    editor->groupHeader(true)->click();
    EXPECT_FALSE(written.last().shadowEnabled);
    EXPECT_EQ(written.last().shadowColor, "#1a2b3c");
    // Opened again so that the picture shows both groups, and so that the blur slider is moved
    // with the shadow on.
    editor->groupHeader(true)->click();
    renderTo(editor.get(), QStringLiteral("typography-shadow-outline"));
    // A slider's moves carry the field as their merge key.
    BoundSlider* blur = editor->slider(QStringLiteral("shadowBlur"));
    blur->setValue(blur->positionOf(12));
    EXPECT_EQ(keys.last(), "shadowBlur");
    EXPECT_NEAR(written.last().shadowBlur, 12, 0.01);
}

TEST_F(TypographyEditor, TheInfoTabShowsTypographyForTitlesOnly)
{
    ORYNInfoInspector info;
    QList<std::pair<TitleStyle, QString>> changes;
    InfoInspectorCallbacks callbacks;
    callbacks.onTitleStyleChange = [&](const TitleStyle& s, const QString& k) { changes.append({s, k}); };
    info.setCallbacks(callbacks);
    Clip title;
    title.id = QStringLiteral("t");
    title.type = NLEClipType::title;
    TitleStyle stored;
    stored.fontSize = 96;
    // A title keeps its style as one of the clip's effects, and the inspector has to read it back
    // from there.
    title.editDetails().effects = {stored.toEffect(QStringLiteral("s"))};
    InfoInspectorInputs inputs;
    inputs.clip = title;
    info.setInputs(inputs);
    // The new inputs are applied by the sync, so sections and editor are read only after it.
    info.syncNow();
    EXPECT_TRUE(info.visibleSections().contains(QStringLiteral("TYPOGRAPHY")));
    EXPECT_EQ(info.titleStyleEditor()->style().fontSize, 96);
    info.titleStyleEditor()->styleButton(QStringLiteral("I"))->click();
    ASSERT_EQ(changes.size(), 1);
    EXPECT_TRUE(changes[0].first.italic);
    // The edit starts from the clip's stored style: a report built from the defaults would carry
    // size 72 instead of 96.
    EXPECT_EQ(changes[0].first.fontSize, 96);
    // Only the type changes and the style effect stays on the clip, so it is the type that decides
    // whether the section appears.
    inputs.clip->type = NLEClipType::video;
    info.setInputs(inputs);
    info.syncNow();
    EXPECT_FALSE(info.visibleSections().contains(QStringLiteral("TYPOGRAPHY")));
    // Compares the list with a sorted copy of itself, so it must already be in QString's default
    // order. An empty list passes as well, which keeps the check independent of the installed
    // fonts.
    EXPECT_TRUE(TitleStyleEditor::installedFamilies() == [] {
        QStringList f = TitleStyleEditor::installedFamilies();
        std::sort(f.begin(), f.end());
        return f;
    }());
}

} // namespace
} // namespace oryn
