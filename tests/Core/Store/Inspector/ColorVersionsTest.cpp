// Colour versions through the video tab's callbacks and the real store: a version
// holds the clip's grade, restoring it brings the grade back as one undo step, and
// the stack, secondaries and versions stay with the clip across reselection.

#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/AdvancedColorState.h"
#include "Core/Store/Inspector/ClipColorSessionStore.h"
#include "Core/Store/Inspector/InspectorStoreActions.h"
#include "Core/Store/Inspector/VideoInspectorModel.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

using namespace test;
using C = VideoGradeControl;

// Gives each test a project with clip a at frame 0 and clip b at frame 60, both 60 long, and a
// store that runs on a hand-driven clock, so no test waits for real time.
class ColorVersions : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        store = makeStore(project(
            {timeline(QStringLiteral("T"), {clip(QStringLiteral("a"), 0, 60), clip(QStringLiteral("b"), 60, 60)})}));
        store->setScheduler(clock);
    }

    // Returns a copy, so a clip taken before an edit can be compared with the one after it. The
    // lookup is dereferenced unchecked: the id must be on the current timeline.
    Clip current(const QString& id) const { return *findClip(*store->currentTimeline(), id); }

    // The model starts from a copy of the clip as it is at this moment, while its callbacks act on
    // the store under the given id. Later store changes reach its values through clipChanged.
    std::unique_ptr<VideoInspectorModel> inspect(const QString& id)
    {
        return std::make_unique<VideoInspectorModel>(current(id), std::nullopt,
                                                     InspectorStoreActions::video(*store, id));
    }

    // Moves the clock past the store's merge window, so that the next edit starts its own undo
    // step instead of joining the slider moves before it.
    void pause() { clock.advance(EditorStore::kMergeWindowMs); }

    // Declared before the store, and therefore destroyed after it: the store is handed this clock
    // in SetUp.
    FakeScheduler clock;
    std::unique_ptr<EditorStore> store;
};

TEST_F(ColorVersions, RestoringAVersionBringsBackItsGradeAsOneStep)
{
    auto model = inspect(QStringLiteral("a"));
    const VideoInspectorCallbacks& actions = model->callbacks();
    // Temperature and tint are included on purpose, since a version has to carry white balance as
    // well as the plain sliders.
    const struct {
        C control;
        double value;
    } grade[] = {{C::exposure, 30}, {C::hue, -12}, {C::temperature, 40}, {C::tint, -8}};
    for (const auto& g : grade)
        model->setValue(g.control, g.value);
    pause();
    actions.onSaveColorVersion();
    model->setValue(C::exposure, -50);
    model->setValue(C::temperature, 0);
    pause();
    actions.onSaveColorVersion();
    // Saving again with nothing changed still adds a version, which is why three are expected
    // below, the last two with the same grade.
    actions.onSaveColorVersion();

    // The session is read as a value, so it has to be fetched again after the restore to see the
    // new active version.
    ClipColorSession session = ClipColorSessionStore::of(*store).session(QStringLiteral("a"));
    ASSERT_EQ(session.colorVersions.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(session.colorVersions[i].name, QStringLiteral("Version %1").arg(i + 1));
    // The version saved last becomes the active one; restoring an older one moves the mark back to
    // it without adding or dropping versions.
    EXPECT_EQ(session.activeColorVersionID, session.colorVersions[2].id);
    const ColorVersion first = session.colorVersions[0];
    EXPECT_EQ(first.exposure, 30);
    EXPECT_EQ(first.temperature, 40) << "white balance is captured, not zeros";

    // Here exposure is -50 and temperature 0, while hue and tint still hold their first values.
    // The restore must therefore change two values, to 30 and 40, and keep the other two, all
    // within a single step.
    const Clip before = current(QStringLiteral("a"));
    const qsizetype steps = store->undoStack().size();
    actions.onRestoreColorVersion(first.id);
    ASSERT_EQ(store->undoStack().size(), steps + 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Restore Color Version"));
    const VideoGradeValues restored = VideoGradeValues::stored(current(QStringLiteral("a")));
    for (const auto& g : grade)
        EXPECT_EQ(restored[g.control], g.value);
    // The restore went to the store, not to the model, so the model is given the new clip before
    // its slider value is read.
    model->clipChanged(current(QStringLiteral("a")));
    EXPECT_EQ(model->value(C::exposure), 30) << "the sliders show the restored grade";
    session = ClipColorSessionStore::of(*store).session(QStringLiteral("a"));
    EXPECT_EQ(session.activeColorVersionID, first.id);
    EXPECT_EQ(session.colorVersions.size(), 3);

    store->undo();
    // Compares the whole clip, not just the grade, so a leftover of the restore anywhere in it
    // would show.
    EXPECT_EQ(current(QStringLiteral("a")), before);
}

// Destroys the inspector model between selections: whatever is still there afterwards must live
// with the store and the clip, not in the model.
TEST_F(ColorVersions, TheStackAndVersionsStayWithTheClipAcrossReselection)
{
    const ColorLUT lut{
        QStringLiteral("lut_noir"), QStringLiteral("Noir"), std::nullopt, AdvancedLUTFormat::cube, 1.0, true};
    auto model = inspect(QStringLiteral("a"));
    model->callbacks().onAddLUT(lut);
    // The same LUT is added twice to show that it is stacked, not merged: the two entries get
    // different ids, so one can be addressed without the other.
    model->callbacks().onAddLUT(lut);
    SecondaryColorCorrection skin;
    skin.id = QStringLiteral("s1");
    skin.name = QStringLiteral("Secondary 1");
    skin.qualifierMode = SecondaryQualifierMode::skin;
    ClipColorSessionStore::of(*store).setSecondaries(QStringLiteral("a"), {skin});
    model->callbacks().onSaveColorVersion();
    model.reset();

    auto other = inspect(QStringLiteral("b"));
    // Clip b was never edited, so an entry here would mean that sessions leak from one clip to
    // another.
    EXPECT_TRUE(ClipColorSessionStore::of(*store).session(QStringLiteral("b")).lutStack.entries.isEmpty());
    other.reset();

    const ClipColorSession again = ClipColorSessionStore::of(*store).session(QStringLiteral("a"));
    ASSERT_EQ(again.lutStack.entries.size(), 2);
    EXPECT_NE(again.lutStack.entries[0].id, again.lutStack.entries[1].id);
    EXPECT_TRUE(again.lutStack.entries[1].enabled);
    EXPECT_EQ(again.lutStack.entries[1].intensity, 1.0);
    // Adding entries keeps the id of the empty stack. Stack comparisons such as the one at the end
    // of this test depend on ids staying put.
    EXPECT_EQ(again.lutStack.id, LUTStack::empty().id);
    EXPECT_EQ(again.secondaries.size(), 1);
    ASSERT_EQ(again.colorVersions.size(), 1);

    // Restoring brings back the stack and secondaries saved with the version.
    ClipColorSessionStore::of(*store).setLUTStack(QStringLiteral("a"), LUTStack::empty());
    // Both parts are cleared first; otherwise the comparison after the restore would pass even if
    // it brought nothing back.
    ClipColorSessionStore::of(*store).setSecondaries(QStringLiteral("a"), {});
    ASSERT_TRUE(ClipColorSessionStore::of(*store).restoreVersion(QStringLiteral("a"), again.colorVersions[0].id));
    const ClipColorSession restored = ClipColorSessionStore::of(*store).session(QStringLiteral("a"));
    EXPECT_EQ(restored.lutStack, again.lutStack);
    EXPECT_EQ(restored.secondaries, again.secondaries);
}

// A restore needs a clip that exists and a version that belongs to that clip. When either is
// missing the call returns false, and saving for a deleted clip returns no version; none of them
// adds an undo step.
TEST_F(ColorVersions, AVersionOfAClipThatIsGoneChangesNothing)
{
    auto model = inspect(QStringLiteral("b"));
    model->setValue(C::contrast, 20);
    pause();
    model->callbacks().onSaveColorVersion();
    // The id is read while the clip still exists. value(0) returns a default version if the list
    // is empty, where indexing would be out of range.
    const QString id = ClipColorSessionStore::of(*store).session(QStringLiteral("b")).colorVersions.value(0).id;
    store->deleteClips({QStringLiteral("b")});
    // Counted after the deletion, whose own step must not be mistaken for one made by the refused
    // calls.
    const qsizetype steps = store->undoStack().size();
    EXPECT_FALSE(ClipColorSessionStore::of(*store).restoreVersion(QStringLiteral("b"), id));
    EXPECT_FALSE(ClipColorSessionStore::of(*store).restoreVersion(QStringLiteral("a"), id)) << "not a's version";
    EXPECT_FALSE(ClipColorSessionStore::of(*store).saveVersion(QStringLiteral("b")).has_value());
    EXPECT_EQ(store->undoStack().size(), steps);
}

} // namespace
} // namespace oryn

namespace oryn {
namespace {

// The session store is used directly here, with AdvancedColorState::of reading the clip itself, to
// check that the stack is written into the clip's effects and not just remembered beside them.
TEST_F(ColorVersions, TheClipHoldsTheStackSoThePictureDrawsItAndAVersionBringsItBack)
{
    const ColorLUT lut{
        QStringLiteral("lut_noir"), QStringLiteral("Noir"), std::nullopt, AdvancedLUTFormat::cube, 0.5, true};
    ClipColorSessionStore& sessions = ClipColorSessionStore::of(*store);
    const qsizetype start = store->undoStack().size();
    sessions.addLUT(QStringLiteral("a"), lut);
    ASSERT_EQ(store->undoStack().size(), start + 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Add LUT: Noir"));
    const AdvancedColorState stored = AdvancedColorState::of(current(QStringLiteral("a")));
    ASSERT_EQ(stored.lutStack.entries.size(), 1) << "the clip's own effect holds the stack";
    EXPECT_EQ(stored.lutStack.entries[0].intensity, 0.5);
    EXPECT_EQ(sessions.session(QStringLiteral("a")).lutStack, stored.lutStack);

    // Created after the LUT was added, so the model's copy of the clip already contains the effect
    // that holds the stack.
    auto model = inspect(QStringLiteral("a"));
    model->setValue(C::exposure, 25);
    pause();
    const std::optional<ColorVersion> saved = sessions.saveVersion(QStringLiteral("a"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->lutStack, stored.lutStack);

    // Another look: no LUT, a secondary, another exposure.
    sessions.setLUTStack(QStringLiteral("a"), LUTStack::empty());
    SecondaryColorCorrection skin;
    skin.id = QStringLiteral("s1");
    skin.name = QStringLiteral("Secondary 1");
    sessions.setSecondaries(QStringLiteral("a"), {skin});
    model->setValue(C::exposure, -40);
    pause();
    // This state differs from the saved version in three ways: empty stack, one secondary,
    // exposure -40. It is also what a single undo has to bring back.
    const Clip changed = current(QStringLiteral("a"));
    EXPECT_TRUE(AdvancedColorState::of(changed).lutStack.entries.isEmpty());
    EXPECT_EQ(AdvancedColorState::of(changed).secondaries.size(), 1);

    const qsizetype steps = store->undoStack().size();
    ASSERT_TRUE(sessions.restoreVersion(QStringLiteral("a"), saved->id));
    ASSERT_EQ(store->undoStack().size(), steps + 1) << "grade, stack and secondaries come back as one step";
    const Clip restored = current(QStringLiteral("a"));
    EXPECT_EQ(AdvancedColorState::of(restored).lutStack, stored.lutStack);
    EXPECT_TRUE(AdvancedColorState::of(restored).secondaries.isEmpty());
    EXPECT_EQ(VideoGradeValues::stored(restored)[C::exposure], 25);
    // Each comparison adds 0 or 1. The state has been written several times by now, and a count of
    // 1 shows that a write replaces the clip's effect instead of appending another.
    int effects = 0;
    for (const Effect& e : restored.details().effects)
        effects += e.type == EffectTypeName::advancedColorGrade;
    EXPECT_EQ(effects, 1);

    store->undo();
    EXPECT_EQ(current(QStringLiteral("a")), changed);
}

// A NaN intensity makes the state impossible to encode. writeInto reports this with false and
// leaves its clip alone, and the same stack sent through the session store changes neither the
// clip nor the undo history.
TEST_F(ColorVersions, AStateThatCannotBeEncodedLeavesTheClipAsItWas)
{
    const Clip before = current(QStringLiteral("a"));
    AdvancedColorState state;
    state.addLUT(ColorLUT{QStringLiteral("lut_noir"), QStringLiteral("Noir"), std::nullopt, AdvancedLUTFormat::cube,
                          std::numeric_limits<double>::quiet_NaN(), true});
    // Written into a copy, so that before remains the untouched reference for both halves of the
    // test.
    Clip clip = before;
    EXPECT_FALSE(state.writeInto(clip));
    EXPECT_EQ(clip, before);
    const qsizetype steps = store->undoStack().size();
    ClipColorSessionStore::of(*store).setLUTStack(QStringLiteral("a"), state.lutStack);
    EXPECT_EQ(store->undoStack().size(), steps);
    EXPECT_EQ(current(QStringLiteral("a")), before);
}

} // namespace
} // namespace oryn
