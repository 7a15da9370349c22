/*
 * Writes edited multicam groups into an editor store and checks the group and the undo stack
 * afterwards. The fixture builds a new store for each test, with one group on one timeline. The
 * tests take a copy of that group, pass changes through MulticamGroupEdits and read the group
 * again from the store. A write that changes something adds an undo step, and a refused one must
 * leave the stack as it was.
 */
#include "Core/Store/MulticamGroupEdits.h"

#include "Core/Engine/Timeline/MulticamEngine.h"
#include "Core/Store/StoreFixtures.h"

namespace oryn::test {
namespace {

// Provides group G with angles A and B, of which A is active.
class MulticamGroupEditsTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        Timeline t = timeline(QStringLiteral("T"), {clip(QStringLiteral("a"), 0, 100)});
        MulticamClipGroup g;
        g.id = QStringLiteral("G");
        g.name = QStringLiteral("Interview");
        for (const char* id : {"A", "B"}) {
            MulticamAngle a;
            a.id = QString::fromUtf8(id);
            a.name = a.id;
            a.cameraLabel = QStringLiteral("CAM ") + a.id;
            g.angles.append(a);
        }
        g.activeAngleID = QStringLiteral("A");
        g.durationFrames = 600;
        t.multicamGroups = {g};
        // Comes last because the project is built from a copy of the timeline; later changes to t
        // would not reach the store.
        store = makeStore(project({t}));
    }
    // Returns a fresh copy, so a group read earlier does not follow later writes. Valid only while
    // G exists.
    MulticamClipGroup current() { return *MulticamGroupEdits::group(*store, QStringLiteral("G")); }
    std::unique_ptr<EditorStore> store;
};

TEST_F(MulticamGroupEditsTest, EachWriteIsOneNamedUndoStep)
{
    const MulticamClipGroup before = current();
    // Removing the active angle takes two writes: the first drops the angle, the second makes B
    // active. That is why a single undo shows one angle left with A still named as active.
    const auto writes = MulticamEngine::removeAngle(before, QStringLiteral("A"));
    ASSERT_EQ(writes.size(), 2);
    for (const auto& g : writes)
        EXPECT_TRUE(MulticamGroupEdits::writeGroup(*store, g));
    ASSERT_EQ(store->undoStack().size(), 2);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Edit Multicam Group"));
    EXPECT_EQ(current().activeAngleID, QStringLiteral("B"));
    store->undo();
    EXPECT_EQ(current().angles.size(), 1);
    EXPECT_EQ(current().activeAngleID, QStringLiteral("A"));
    store->undo();
    // Comparing the JSON forms covers the whole group, not just the fields looked at above.
    EXPECT_EQ(toJson(current()), toJson(before));
    store->redo();
    store->redo();
    EXPECT_EQ(current().activeAngleID, QStringLiteral("B"));
}

TEST_F(MulticamGroupEditsTest, ApplySwitchesAndRefusals)
{
    // The cuts are deliberately out of time order, 300 before 100, so that any sorting would show.
    const QList<MulticamSwitchMarker> cuts{{QStringLiteral("S1"), 300, QStringLiteral("B"), QString()},
                                           {QStringLiteral("S2"), 100, QStringLiteral("A"), QString()}};
    EXPECT_TRUE(MulticamGroupEdits::applySwitches(*store, QStringLiteral("G"), cuts));
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Apply Multicam Switches"));
    EXPECT_EQ(current().switchMarkers, cuts) << "kept in the order given, not sorted";
    // The count is taken after the successful write, as the baseline for the two refusals: the
    // same cuts again and an unknown group.
    const qsizetype steps = store->undoStack().size();
    EXPECT_FALSE(MulticamGroupEdits::applySwitches(*store, QStringLiteral("G"), cuts)) << "no change, no step";
    EXPECT_FALSE(MulticamGroupEdits::applySwitches(*store, QStringLiteral("nope"), cuts));
    EXPECT_EQ(store->undoStack().size(), steps);
}

} // namespace
} // namespace oryn::test
