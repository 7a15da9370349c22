/*
 * Drives the edits of a clip's effect stack and checks the stored timeline, the undo steps and the
 * messages they leave. The tests start from one fixture state: clip "a" with three effects and
 * clip "b" with none. A handler gets a context naming the inspector's clip, edits through the
 * store, and the tests read the clip back as a fresh copy. Presets go through a separate store
 * kept in the same defaults, so saving them adds no undo step. The drag tests bracket their
 * updates with a shared gesture, which must be ended before the next edit is to count as its own
 * step.
 */
#include "Actions/Handlers/EffectStackHandlers.h"
#include "Actions/HandlerTableFixture.h"
#include "Core/Models/PersistedKeys.h"
#include "Core/Models/Titles/TitleStyle.h"
#include "Core/Store/EditGestures.h"
#include "Core/Store/EffectPresetStore.h"
#include "Core/Store/Inspector/EffectParamRows.h"
#include "Core/Store/Inspector/InfoInspectorInputs.h"
#include "Core/Store/Inspector/InspectorStoreActions.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "support/StoredEffectType.h"

#include <functional>
#include <limits>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

// Builds an enabled effect with a single "amount" parameter. The caller picks the id, so tests can
// name stack entries and tell them from ids the handlers generate.
Effect effect(const QString& id, const QString& type, double amount = 1.0)
{
    Effect e;
    e.id = id;
    e.type = test::storedEffectType(type);
    e.enabled = true;
    e.parameters.insert(u"amount"_s, CodableValue(amount));
    return e;
}

// Ids in stack order, so comparing the list checks order as well as membership.
QStringList idsOf(const Clip& clip)
{
    QStringList result;
    for (const Effect& e : clip.details().effects)
        result.append(e.id);
    return result;
}

// Type names in stack order. They show what the stack holds when the ids are generated and cannot
// be written into a table.
QStringList typesOf(const Clip& clip)
{
    QStringList result;
    for (const Effect& e : clip.details().effects)
        result.append(e.type.name());
    return result;
}

class EffectStackHandlers : public HandlerTableTest {
public:
    void SetUp() override
    {
        HandlerTableTest::SetUp();
        reset();
    }
    // Also called between table rows, to bring back the three-effect stack, an empty undo stack
    // and an empty message list within one test.
    void reset()
    {
        Clip a = clip(u"a"_s, 0, 60);
        // Clip "b" starts where "a" ends, at frame 60, and has no effects, so it serves as the
        // empty-stack case and as a clean target for additions.
        a.editDetails().effects = {effect(u"e1"_s, u"blur"_s), effect(u"e2"_s, u"glow"_s),
                                   effect(u"e3"_s, u"vignette"_s)};
        open(timeline(u"T"_s, {a, clip(u"b"_s, 60, 60)}));
        // Must follow open(), which replaces the store whose defaults the presets are read from.
        presets = std::make_unique<EffectPresetStore>(store->defaults());
        statuses.clear();
    }
    std::unique_ptr<EffectPresetStore> presets;
};

// Runs one handler per row and checks its target, step name, message and resulting stack, then
// undoes and redoes it. A refused row must leave no step and the stack as it was.
TEST_F(EffectStackHandlers, EachHandlerChangesTheStackAsOneNamedStep)
{
    using Run = std::function<void(EffectStackHandlers&, const PanelApplyContext&)>;
    struct Case {
        const char* name;
        QString inspector;
        QSet<QString> selection;
        // Takes the fixture as well as the context because applying by name also needs the preset
        // store, which reset() replaces for each row.
        Run run;
        QString undoName; ///< empty: no step
        // No value means the handler must stay silent, as reordering and updating do.
        std::optional<Status> status;
        // The clip to inspect afterwards. It differs from the inspector's clip when the selection
        // overrides it, and when the inspector names no clip or one that is gone.
        QString clipID;
        QStringList typesAfter;
        QStringList idsAfter; ///< checked when not empty; "*" is any new id
    };
    using H = oryn::EffectStackHandlers;
    const Case cases[] = {
        {"transition name",
         u"a"_s,
         {},
         [](auto& t, auto& c) { H::applyEffect(c, *t.presets, u"Dip To Black"_s); },
         u"Apply Transition: Dip To Black"_s,
         Status{u"Added Dip To Black."_s, WorkspaceActionTone::success},
         u"a"_s,
         // The clip's out transition, not a row of its stack (see TransitionIdsDrawn).
         {u"blur"_s, u"glow"_s, u"vignette"_s},
         {}},
        {"effect name",
         u"a"_s,
         {},
         [](auto& t, auto& c) { H::applyEffect(c, *t.presets, u"Sharpen"_s); },
         u"Add Effect"_s,
         Status{u"Applied Sharpen."_s, WorkspaceActionTone::success},
         u"a"_s,
         {u"blur"_s, u"glow"_s, u"vignette"_s, u"sharpen"_s},
         {}},
        {"selection wins over the inspector",
         u"a"_s,
         {u"b"_s},
         [](auto& t, auto& c) { H::applyEffect(c, *t.presets, u"Sharpen"_s); },
         u"Add Effect"_s,
         Status{u"Applied Sharpen."_s, WorkspaceActionTone::success},
         u"b"_s,
         {u"sharpen"_s},
         {}},
        {"no target",
         {},
         {},
         [](auto& t, auto& c) { H::applyEffect(c, *t.presets, u"Sharpen"_s); },
         {},
         Status{u"Select a clip first."_s, WorkspaceActionTone::blocked},
         u"a"_s,
         {u"blur"_s, u"glow"_s, u"vignette"_s},
         {}},
        {"clip gone",
         u"gone"_s,
         {},
         [](auto&, auto& c) { H::removeEffect(c, u"e1"_s); },
         {},
         Status{u"That clip is no longer in the timeline."_s, WorkspaceActionTone::blocked},
         u"a"_s,
         {u"blur"_s, u"glow"_s, u"vignette"_s},
         {}},
        {"remove",
         u"a"_s,
         {},
         [](auto&, auto& c) { H::removeEffect(c, u"e2"_s); },
         u"Remove Effect"_s,
         Status{u"Effect removed."_s, WorkspaceActionTone::success},
         u"a"_s,
         {u"blur"_s, u"vignette"_s},
         {u"e1"_s, u"e3"_s}},
        {"remove unknown id",
         u"a"_s,
         {},
         [](auto&, auto& c) { H::removeEffect(c, u"zz"_s); },
         u"Remove Effect"_s,
         Status{u"Effect removed."_s, WorkspaceActionTone::success},
         u"a"_s,
         {u"blur"_s, u"glow"_s, u"vignette"_s},
         {}},
        {"disable one",
         u"a"_s,
         {},
         [](auto&, auto& c) { H::setEffectEnabled(c, u"e1"_s, false); },
         u"Disable Effect"_s,
         Status{u"Effect disabled."_s, WorkspaceActionTone::success},
         u"a"_s,
         {u"blur"_s, u"glow"_s, u"vignette"_s},
         {}},
        {"reverse order",
         u"a"_s,
         {},
         [](auto&, auto& c) {
             // A full listing is taken as the new order, so blur, glow, vignette becomes vignette,
             // glow, blur.
             H::reorder(c, {u"e3"_s, u"e2"_s, u"e1"_s});
         },
         u"Reorder Effects"_s,
         std::nullopt,
         u"a"_s,
         {u"vignette"_s, u"glow"_s, u"blur"_s},
         {}},
        {"reorder keeps unlisted effects after the listed",
         u"a"_s,
         {},
         [](auto&, auto& c) { H::reorder(c, {u"e3"_s}); },
         u"Reorder Effects"_s,
         std::nullopt,
         u"a"_s,
         {u"vignette"_s, u"blur"_s, u"glow"_s},
         {}},
        {"reorder with repeats and unknown ids",
         u"a"_s,
         {},
         [](auto&, auto& c) {
             // The first mention of an id fixes its place; the unknown "zz" and the second "e2"
             // are skipped. That leaves e2, e1, and the unlisted e3 follows, so no effect is lost
             // or doubled.
             H::reorder(c, {u"e2"_s, u"zz"_s, u"e2"_s, u"e1"_s});
         },
         u"Reorder Effects"_s,
         std::nullopt,
         u"a"_s,
         {u"glow"_s, u"blur"_s, u"vignette"_s},
         {u"e2"_s, u"e1"_s, u"e3"_s}},
        {"all off with no effects",
         u"b"_s,
         {},
         [](auto&, auto& c) { H::setAllEnabled(c, false); },
         u"Disable All Effects"_s,
         Status{u"All effects disabled."_s, WorkspaceActionTone::success},
         u"b"_s,
         {},
         {}},
        {"update in place",
         u"a"_s,
         {},
         [](auto&, auto& c) { H::updateEffect(c, effect(u"e2"_s, u"bloom"_s, 3)); },
         u"Update Effect"_s,
         std::nullopt,
         u"a"_s,
         {u"blur"_s, u"bloom"_s, u"vignette"_s},
         {}},
        {"update with NaN refused",
         u"a"_s,
         {},
         [](auto&, auto& c) {
             // The whole update is dropped, not just the amount: the type stays glow rather than
             // bloom, with no step and no message.
             H::updateEffect(c, effect(u"e2"_s, u"bloom"_s, std::numeric_limits<double>::quiet_NaN()));
         },
         {},
         std::nullopt,
         u"a"_s,
         {u"blur"_s, u"glow"_s, u"vignette"_s},
         {}},
    };
    for (const Case& c : cases) {
        reset();
        // Set after reset(), since the selection belongs to the store that reset() has just
        // replaced.
        store->setSelectedClipIDs(c.selection);
        // Taken before the handler runs, because the round trip below needs the exact timeline
        // that undo must restore.
        const Timeline before = now();
        c.run(*this, context(c.inspector));
        // The fresh store starts with no steps, so this is the handler's own count. Removing an
        // unknown id or disabling an empty stack still counts as one.
        EXPECT_EQ(steps(), c.undoName.isEmpty() ? 0 : 1) << c.name;
        if (!c.undoName.isEmpty()) {
            EXPECT_EQ(lastStep(), c.undoName) << c.name;
            EXPECT_FALSE(lastStepIsAI()) << c.name;
        }
        EXPECT_EQ(lastStatus(), c.status) << c.name;
        EXPECT_TRUE(closed.isEmpty()) << c.name;
        const Clip after = clipNow(c.clipID);
        EXPECT_EQ(typesOf(after), c.typesAfter) << c.name;
        if (!c.idsAfter.isEmpty()) {
            EXPECT_EQ(idsOf(after), c.idsAfter) << c.name;
        }
        // Left to the end because it undoes and redoes the edit; rows without a step have nothing
        // to undo.
        if (!c.undoName.isEmpty())
            expectRoundTrip(before, c.name);
    }
}

TEST_F(EffectStackHandlers, AddingTheSameNameTwiceGivesTwoIds)
{
    oryn::EffectStackHandlers::applyEffect(context(u"b"_s), *presets, u"Sharpen"_s);
    oryn::EffectStackHandlers::applyEffect(context(u"b"_s), *presets, u"Sharpen"_s);
    const QStringList ids = idsOf(clipNow(u"b"_s));
    ASSERT_EQ(ids.size(), 2);
    EXPECT_NE(ids[0], ids[1]);
    // 36 characters is the length of a UUID written with hyphens and no braces: 32 hex digits and
    // 4 hyphens.
    EXPECT_EQ(ids[0].size(), 36);
}

// Saving copies a clip's stack into the preset list, and applying adds copies to another clip
// under new ids, so later edits by id cannot confuse the two clips' effects.
TEST_F(EffectStackHandlers, APresetKeepsTheStackAndAppliesCopiesWithNewIds)
{
    oryn::EffectStackHandlers::savePreset(context(), *presets, {});
    EXPECT_EQ(lastStatus(), (Status{u"Select a clip first."_s, WorkspaceActionTone::blocked}));
    oryn::EffectStackHandlers::savePreset(context(u"b"_s), *presets, u"Empty"_s);
    EXPECT_EQ(lastStatus()->tone, WorkspaceActionTone::blocked) << "a clip without effects is refused";
    EXPECT_TRUE(presets->presets().isEmpty());

    // Three saves, of which only the second is named. The automatic number counts the named one
    // too, so the last becomes 3, not 2.
    oryn::EffectStackHandlers::savePreset(context(u"a"_s), *presets, {});
    oryn::EffectStackHandlers::savePreset(context(u"a"_s), *presets, u"Interview"_s);
    oryn::EffectStackHandlers::savePreset(context(u"a"_s), *presets, {});
    EXPECT_EQ(lastStatus(), (Status{u"Preset saved."_s, WorkspaceActionTone::success}));
    // The newest preset comes first, and a name given by the user gets " Preset" added.
    EXPECT_EQ(presets->names(), (QStringList{u"ORYN Preset 3"_s, u"Interview Preset"_s, u"ORYN Preset 1"_s}));
    EXPECT_EQ(steps(), 0) << "saving is not an edit";

    // The list outlives the store object: another one over the same defaults reads it.
    EffectPresetStore reread(store->defaults());
    ASSERT_EQ(reread.presets().size(), 3);
    // Index 1 is the middle save, the named one, and it must still hold all three effects of clip
    // "a".
    EXPECT_EQ(reread.presets()[1].effects.size(), 3);

    const Timeline before = now();
    oryn::EffectStackHandlers::applyEffect(context(u"b"_s), *presets, u"Interview Preset"_s);
    EXPECT_EQ(lastStep(), u"Apply Effects Preset"_s);
    EXPECT_EQ(steps(), 1);
    const Clip b = clipNow(u"b"_s);
    EXPECT_EQ(typesOf(b), (QStringList{u"blur"_s, u"glow"_s, u"vignette"_s}));
    for (const QString& id : idsOf(b)) {
        EXPECT_FALSE(idsOf(clipNow(u"a"_s)).contains(id));
        EXPECT_EQ(id.size(), 36);
    }
    // Only the ids are new; the parameter values must come through the preset unchanged.
    EXPECT_EQ(b.details().effects[0].parameters, clipNow(u"a"_s).details().effects[0].parameters);
    expectRoundTrip(before, "preset");
}

// Adds nothing to the fixture; it gives these tests a suite name of their own with the same
// starting state.
class SavedEffectPresets : public EffectStackHandlers { };

// Adding by catalogue name and applying a saved preset are separate calls, so "Glow" can mean the
// glow effect in one and a saved blur in the other.
TEST_F(SavedEffectPresets, ACatalogueNameAddsItsEffectEvenWhenAPresetSharesIt)
{
    oryn::EffectStackHandlers::savePreset(context(u"a"_s), *presets, u"Vignette"_s);
    ASSERT_EQ(presets->names(), QStringList{u"Vignette Preset"_s});
    // A preset saved under a catalogue entry's name stays apart from that entry.
    presets->save(u"Glow"_s, {effect(u"p1"_s, u"blur"_s)});
    oryn::EffectStackHandlers::addEffect(context(u"b"_s), u"Glow"_s);
    EXPECT_EQ(typesOf(clipNow(u"b"_s)), QStringList{u"glow"_s}) << "the glow the tile draws";
    // The preset is appended to the stack, so the glow added before it stays. The result is true
    // here and false for the unknown name below.
    EXPECT_TRUE(oryn::EffectStackHandlers::applySavedPreset(context(u"b"_s), *presets, u"Glow"_s));
    EXPECT_EQ(typesOf(clipNow(u"b"_s)), (QStringList{u"glow"_s, u"blur"_s}));
    EXPECT_FALSE(oryn::EffectStackHandlers::applySavedPreset(context(u"b"_s), *presets, u"Nothing Saved"_s));
    // One step for the added effect and one for the preset; the failed lookup records none.
    EXPECT_EQ(steps(), 2);
}

TEST_F(SavedEffectPresets, ACorruptStoredListReadsAsEmpty)
{
    // Covers text that is not JSON, an object where a list belongs, and a list whose items are not
    // presets.
    for (const char* stored : {"not json", "{\"a\":1}", "[1, \"x\", null]", "\u00ff\u00fe"}) {
        store->defaults().setData(PersistedKeys::effectPresets().name, QByteArray(stored));
        // Created after the bad bytes are written, so that it reads them rather than an earlier
        // list.
        EffectPresetStore reread(store->defaults());
        EXPECT_TRUE(reread.names().isEmpty()) << stored;
        oryn::EffectStackHandlers::applyEffect(context(u"b"_s), reread, u"Sharpen"_s);
    }
    // The store is not reset between rows, so the four picks add up on clip "b".
    EXPECT_EQ(typesOf(clipNow(u"b"_s)).size(), 4) << "every pick adds the tile's effect";
}

class AppliedEffectsStackEdits : public EffectStackHandlers { };

// Updates of one parameter between begin() and end() fold into a single step, whose undo goes back
// to the state before the drag and not to the previous slider value.
TEST_F(AppliedEffectsStackEdits, ASliderDragIsOneStepBackToTheClipAsItWas)
{
    // Time moves only when the test advances this clock, so the pauses between updates are exact
    // and cost no waiting.
    FakeScheduler clock;
    store->setScheduler(clock);
    const Timeline before = now();
    Effect edited = clipNow(u"a"_s).details().effects[1];
    EditGestures::shared().begin();
    for (double v : {10.0, 20.0, 35.5, 50.0}) {
        // Each value is applied to the last edited copy, as a slider would send it, and the key
        // passed below names the parameter being dragged.
        edited = EffectParamRows::withValue(edited, u"radius"_s, v);
        oryn::EffectStackHandlers::updateEffect(context(u"a"_s), edited, u"radius"_s);
        clock.advance(800); // a slow drag still folds: it is one gesture
    }
    EditGestures::shared().end();
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(lastStep(), u"Update Effect"_s);
    EXPECT_EQ(clipNow(u"a"_s).details().effects[1].parameters.value(u"radius"_s), CodableValue(50.0));
    expectRoundTrip(before, "drag");
    // The next drag is a step of its own.
    EditGestures::shared().begin();
    oryn::EffectStackHandlers::updateEffect(context(u"a"_s), EffectParamRows::withValue(edited, u"radius"_s, 5),
                                            u"radius"_s);
    EditGestures::shared().end();
    EXPECT_EQ(steps(), 2);
}

// Reordering, disabling all and enabling all are separate steps, even though the last two touch
// the same flags one right after the other.
TEST_F(AppliedEffectsStackEdits, ReorderAndAllOnOff)
{
    using H = oryn::EffectStackHandlers;
    H::reorder(context(u"a"_s), {u"e3"_s, u"e1"_s, u"e2"_s});
    EXPECT_EQ(idsOf(clipNow(u"a"_s)), (QStringList{u"e3"_s, u"e1"_s, u"e2"_s}));
    H::setAllEnabled(context(u"a"_s), false);
    for (const Effect& e : clipNow(u"a"_s).details().effects)
        EXPECT_FALSE(e.enabled);
    EXPECT_EQ(lastStep(), u"Disable All Effects"_s);
    H::setAllEnabled(context(u"a"_s), true);
    for (const Effect& e : clipNow(u"a"_s).details().effects)
        EXPECT_TRUE(e.enabled);
    EXPECT_EQ(lastStep(), u"Enable All Effects"_s);
    EXPECT_EQ(steps(), 3);
}

class TitleStyleEdits : public EffectStackHandlers { };

// A title style is stored as an effect on the clip. A drag must fold into one step, while button
// presses outside a gesture must not.
TEST_F(TitleStyleEdits, AStyleSliderDragIsOneTitleStyleStep)
{
    FakeScheduler clock;
    store->setScheduler(clock);
    const Timeline before = now();
    const InfoInspectorCallbacks callbacks = InspectorStoreActions::info(*store, u"b"_s);
    // A null clip gives a starting style without reading one from the timeline.
    TitleStyle style = TitleStyle::fromClip(nullptr);
    EditGestures::shared().begin();
    for (double x : {0.1, 0.2, 0.3, 0.9}) {
        style.posX = x;
        // The whole style is sent each time; the key only says which field is being dragged. The
        // button presses below pass an empty key.
        callbacks.onTitleStyleChange(style, u"posX"_s);
        clock.advance(700);
    }
    EditGestures::shared().end();
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(lastStep(), u"Title Style"_s);
    // Kept as a named copy because the style is read through a pointer to it, and its effect id is
    // compared again at the end.
    const Clip b = clipNow(u"b"_s);
    EXPECT_EQ(TitleStyle::fromClip(&b).posX, 0.9);
    expectRoundTrip(before, "drag");
    // Two presses of a style button are two steps, even in quick succession.
    style.bold = true;
    callbacks.onTitleStyleChange(style, {});
    style.bold = false;
    callbacks.onTitleStyleChange(style, {});
    // One step for the drag and one for each press, with no time passing between the presses.
    EXPECT_EQ(steps(), 3);
    const QString firstID = clipNow(u"b"_s).details().effects.last().id;
    EXPECT_EQ(clipNow(u"b"_s).details().effects.size(), 1) << "one title_style effect, its id kept";
    // The copy dates from before the presses, so equal ids show that they rewrote the drag's
    // effect instead of replacing it.
    EXPECT_EQ(firstID, b.details().effects.last().id);
}

} // namespace
} // namespace oryn::test
